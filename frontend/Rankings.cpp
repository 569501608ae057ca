#include "frontend/Rankings.h"

#include "frontend/FrontendGlobals.h"
#include "platform/fs/PlatformFileSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kRankingLineLength = 254;
constexpr int kSectionValueLines = 3;

// One line of at most kRankingLineLength characters, without its line feed. The rest of a longer
// line is skipped, so it never reads as a line of its own. False at the end of the file.
bool ReadRankingLine(FILE* file, char (&line)[kRankingLineLength + 1]) {
    if (!std::fgets(line, sizeof line, file)) return false;
    char* end = std::strchr(line, '\n');
    if (end) {
        *end = 0;
        return true;
    }
    for (int c = std::fgetc(file); c != EOF && c != '\n'; c = std::fgetc(file)) {
    }
    return true;
}

bool EqualIgnoringCase(const char* a, const std::string& b) {
    const size_t length = std::strlen(a);
    if (length != b.size()) return false;
    for (size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Copies value into a field, cut to leave room for the terminator, and zero-fills the rest.
template <size_t kSize>
void CopyValue(char (&field)[kSize], const char* value) {
    const size_t length = std::min(std::strlen(value), kSize - 1);
    std::memset(field, 0, kSize);
    std::memcpy(field, value, length);
}

// Reads a section's three value lines into settings, each as it comes. False at the first line
// that is missing or has no '=', leaving the values read before it in place.
bool ReadSectionValues(FILE* file, RankingSettings& settings) {
    char line[kRankingLineLength + 1];
    for (int i = 0; i < kSectionValueLines; ++i) {
        if (!ReadRankingLine(file, line)) return false;
        const char* equals = std::strchr(line, '=');
        if (!equals) return false;
        const char* value = equals + 1;
        if (i == 0) {
            settings.rankingFlag = value[0] == '1' ? 1 : 0;
        } else if (i == 1) {
            CopyValue(settings.firstText, value);
        } else {
            CopyValue(settings.secondText, value);
        }
    }
    return true;
}

}  // namespace

void LoadRankingSettings(const char* heroName) {
    RankingSettings hero = {};
    RankingSettings defaults = {};
    SetRankingSettings(hero);

    const char* name = heroName ? heroName : "";
    const std::string heroHeader = "[" + std::string(name).substr(0, kRankingLineLength) + "]";
    const std::string defaultHeader = kRankingsDefaultHeader;

    FILE* file = PlatformFopen(kRankingsFile, "r");
    if (!file) return;
    bool found = false;
    char line[kRankingLineLength + 1];
    while (ReadRankingLine(file, line)) {
        if (line[0] != '[') continue;
        if (EqualIgnoringCase(line, defaultHeader)) {
            if (!ReadSectionValues(file, defaults)) break;
        } else if (EqualIgnoringCase(line, heroHeader)) {
            if (!ReadSectionValues(file, hero)) break;
            found = true;
        }
    }
    std::fclose(file);
    SetRankingSettings(found ? hero : defaults);
}

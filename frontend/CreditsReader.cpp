/*
 * Reads the credits forward from the file's current position, one group per call, and tells the
 * caller through the returned kind when to stop.
 */
#include "frontend/CreditsReader.h"

#include <cstring>

namespace {

constexpr int kSecondHeading = 4;

// One line of at most 259 characters; false at the end of the file.
bool ReadLine(FILE* file, std::string& out) {
    // The limit includes the line end, so text beyond 258 characters spills into the next read and
    // shifts the group.
    char line[kCreditsLineLength + 1];
    if (std::fgets(line, sizeof line, file) == nullptr) {
        out.clear();
        return false;
    }
    StripLineEnd(line);
    out = line;
    return true;
}

}  // namespace

void StripLineEnd(char* line) {
    if (line == nullptr) return;
    size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = '\0';
}

CreditsGroupKind ReadCreditsGroup(FILE* file, std::array<std::string, kCreditsGroupLines>& lines) {
    for (std::string& line : lines) line.clear();
    if (file == nullptr || !ReadLine(file, lines[0]) || lines[0] == kCreditsEnd) {
        lines[0].clear();
        return CreditsGroupKind::kEnd;
    }
    // Failed reads can be ignored, since each leaves its line empty.
    for (int i = 1; i < kCreditsGroupLines; ++i) (void)ReadLine(file, lines[static_cast<size_t>(i)]);
    if (lines[kSecondHeading] == kCreditsEnd) {
        for (int i = kSecondHeading; i < kCreditsGroupLines; ++i) lines[static_cast<size_t>(i)].clear();
        return CreditsGroupKind::kLastGroup;
    }
    return CreditsGroupKind::kGroup;
}

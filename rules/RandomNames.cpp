/*
 * Builds a random name from a naming-set file. BuildName reads the rules, draws one by its
 * threshold and joins a random entry from each section the rule names. The open, the rules and the
 * sections can each fail; the output is then left empty and GetRandomName writes the fixed name
 * instead.
 */
#include "rules/RandomNames.h"

#include "engine/core/GameState.h"

#include <cstring>

#include "engine/core/GameClock.h"
#include "platform/fs/PlatformFileSystem.h"
#include "rules/NamingSet.h"

char gRandomName[kRandomNameLength + 1] = {};
GAME_STATE(gRandomName);

namespace {

constexpr const char* kRulesSection = "[RULES]";
constexpr int16_t kLastThreshold = 100;
constexpr int32_t kMostEntries = 32767;   // the die has 16-bit sides

void AppendPiece(char* out, const char* piece) {
    const size_t used = std::strlen(out);
    // Pieces are joined without a separator; once the name is full, further ones are dropped.
    if (used >= static_cast<size_t>(kRandomNameLength)) return;
    std::strncat(out, piece, static_cast<size_t>(kRandomNameLength) - used);
}

// Up to ten rules; false when the file ends inside them.
bool ReadRules(FILE* file, NamingRule (&rules)[kMaxNamingRules], int& count) {
    count = 0;
    char line[kNamingRuleLineLength + 1];
    while (count < kMaxNamingRules) {
        if (!ReadNamingLine(file, line, kNamingRuleLineLength)) return false;
        if (std::strlen(line) <= static_cast<size_t>(kNamingShortLineLength)) continue;
        if (line[0] == '[') break;
        // A line that does not parse leaves count alone, so the next line reuses its slot.
        if (ParseNamingRule(line, rules[count])) ++count;
    }
    return true;
}

bool BuildName(FILE* file, char* out) {
    if (!FindNamingSection(file, kRulesSection)) return false;
    NamingRule rules[kMaxNamingRules];
    int count = 0;
    if (!ReadRules(file, rules, count) || count == 0) return false;

    // Raising the last threshold to 100 lets every roll find a rule even if the file's figures
    // stop short.
    rules[count - 1].threshold = kLastThreshold;
    const int32_t r = RollDice(1, 100, -1);
    int chosen = 0;
    for (int i = 0; i < count; ++i) {
        // With thresholds 40 and 100, a roll of 39 takes the first rule and 40 the second.
        if (rules[i].threshold > r) {
            chosen = i;
            break;
        }
    }

    for (const char* section : rules[chosen].sections) {
        if (section[0] == '\0') continue;
        // A section missing from the file fails the whole name, while one without entries only
        // adds nothing.
        if (!FindNamingSection(file, section)) return false;
        int32_t entries = CountNamingEntries(file);
        if (entries == 0) continue;
        if (entries > kMostEntries) entries = kMostEntries;
        const int32_t k = RollDice(1, static_cast<int16_t>(entries), -1);
        // Counting moved the file position past the entries, so the section must be found again.
        if (!FindNamingSection(file, section)) return false;
        char entry[kNamingEntryLength + 1];
        ReadNamingEntry(file, k, entry);
        AppendPiece(out, entry);
    }
    return true;
}

}  // namespace

bool ReadNamingSetFrom(FILE* file, char* out) {
    out[0] = '\0';
    if (file == nullptr) return false;
    if (BuildName(file, out)) return true;
    // BuildName may have appended some pieces before it failed.
    out[0] = '\0';
    return false;
}

bool ReadNamingSet(const char* path, char* out) {
    out[0] = '\0';
    FILE* file = PlatformFopen(path, "r");
    if (file == nullptr) return false;
    const bool built = ReadNamingSetFrom(file, out);
    std::fclose(file);
    return built;
}

const char* GetRandomName(int set) {
    if (set < 0 || set >= kNamingSetCount || !ReadNamingSet(gNamingSets[set], gRandomName)) {
        std::strcpy(gRandomName, kFallbackRandomName);
    }
    return gRandomName;
}

/*
 * Looks a code up in one of three tables and writes its texts into the caller's buffers. The
 * public functions differ only in the table they pass to Describe, which picks the second line by
 * the local player's race and has FillThirdLine put a race word into the third.
 */
#include "gameui/TypeDescriptions.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/GameText.h"
#include "gameui/TypeDescriptionTables.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kTextLength = kDescriptionBufferSize - 1;

// Gives -1 when the local player is not a valid side; the race checks further on then choose the
// plain texts.
int LocalRace() { return IsValidSide(gLocalPlayer) ? gSides[gLocalPlayer].race : -1; }

const TypeDescriptionEntry* FindEntry(std::span<const TypeDescriptionEntry> table, uint32_t code) {
    for (const TypeDescriptionEntry& entry : table) {
        if (MakeFourCharCode(entry.code) == code) return &entry;
    }
    return nullptr;
}

// A line read from the language folder may have been edited by hand: only a text with exactly
// one "%s" (and any "%%") goes to printf, so a stray conversion never reads a missing argument.
bool TakesOneWord(const char* format) {
    // "%s at 100%%" passes. "%d", "%5s", a lone '%' at the end and a text with two "%s" are all
    // refused.
    int words = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') continue;
        if (p[1] == '%') {
            ++p;
        } else if (p[1] == 's') {
            ++words;
            ++p;
        } else {
            return false;
        }
    }
    return words == 1;
}

void FillThirdLine(const TypeDescriptionEntry& entry, int race, char* out) {
    if (entry.word == kNoRaceWord) {
        GetGameText(entry.lines[2], out, kTextLength);
        return;
    }
    const char* format = GetGameText(entry.lines[2]);
    const int32_t wordLine = RaceWordLine(entry.word, race);
    // Without a race the word is empty, so the line is still shown, with nothing in the word's
    // place.
    const char* word = wordLine >= 0 ? GetGameText(wordLine) : "";
    if (TakesOneWord(format)) {
        std::snprintf(out, kDescriptionBufferSize, format, word);
    } else {
        // A line that fails the check is copied as it stands, with any "%s" left visible.
        GetGameText(entry.lines[2], out, kTextLength);
    }
}

bool Describe(std::span<const TypeDescriptionEntry> table, uint32_t code, char* title, char* line1, char* line2) {
    // Emptying comes before the lookup, so an unknown code leaves no older text behind.
    for (char* out : {title, line1, line2}) {
        if (out) out[0] = '\0';
    }
    const TypeDescriptionEntry* entry = FindEntry(table, code);
    if (entry == nullptr) return false;
    const int race = LocalRace();
    if (title) GetGameText(entry->lines[0], title, kTextLength);
    if (line1) {
        // The race range is tested before the shift, which a negative count would make undefined.
        // A mask of 5 selects races 0 and 2.
        const bool raceChosen = entry->raceLine != 0 && race >= 0 && race < kRaceCount && (entry->raceMask >> race & 1) != 0;
        GetGameText(raceChosen ? entry->raceLine : entry->lines[1], line1, kTextLength);
    }
    if (line2) FillThirdLine(*entry, race, line2);
    return true;
}

}  // namespace

int32_t RaceWordLine(uint8_t word, int race) {
    // Guards the nine-entry word tables against an index outside them.
    if (race < 0 || race >= kRaceCount) return -1;
    switch (word) {
        case kRaceGroupWord: return kRaceGroupLines[race];
        case kRaceNameWord: return kRaceNameLines[race];
        case kAlignmentWord: return kAlignmentLines[race];
        default: return -1;
    }
}

bool DescribeUnitType(uint32_t code, char* title, char* line1, char* line2) {
    return Describe(kUnitDescriptions, code, title, line1, line2);
}

bool DescribeBuildingType(uint32_t code, char* title, char* line1, char* line2) {
    return Describe(kBuildingDescriptions, code, title, line1, line2);
}

bool DescribePowerType(uint32_t code, char* title, char* line1, char* line2) {
    return Describe(kPowerDescriptions, code, title, line1, line2);
}

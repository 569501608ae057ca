#include "rules/Side.h"

#include "rules/FourCharCode.h"
#include "rules/ResearchState.h"
#include "world/SideRecord.h"

#include <algorithm>

namespace {

constexpr int kRaceCount = 9;
constexpr int16_t kRaceMaskBothMustMatch = 0x40;

}  // namespace

bool Side::RaceMatchesMask(int16_t side, int16_t mask) {
    if (!IsValidSide(side)) return false;
    const int race = gSides[side].race;
    if (race < 0 || race >= kRaceCount) return false;
    const bool column = (mask & (1 << (race % 3))) != 0;
    const bool row = (mask & (1 << (3 + race / 3))) != 0;
    return (mask & kRaceMaskBothMustMatch) ? (column && row) : (column || row);
}

uint8_t Side::GetResearchLevel(int16_t side, uint32_t code) {
    if (!IsValidSide(side)) return 0;
    // The count travels in saved games, so it is kept inside the list.
    const int count = std::clamp<int>(gResearchCounts[side], 0, kResearchDoneSlots);
    const uint32_t* done = gResearchDone[side];
    const bool family = FourCharCodeChar(code, 0) == 'P' && FourCharCodeChar(code, 3) == 'X';
    if (!family) {
        return std::find(done, done + count, code) != done + count ? 1 : 0;
    }
    const uint32_t familyStem = code & 0x00FFFFFFu;
    int level = 0;
    for (int i = 0; i < count; ++i) {
        if ((done[i] & 0x00FFFFFFu) != familyStem) continue;
        const int doneLevel = FourCharCodeLevel(done[i]);
        if (doneLevel >= 0) level = std::max(level, doneLevel + 1);
    }
    return static_cast<uint8_t>(level);
}

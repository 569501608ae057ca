/*
 * Finds an upgrade code's position in the local side's race list by a linear search. The first
 * match wins, and 0 means either the first entry or no match.
 */
#include "gameui/RaceCodeIndex.h"

#include "gameui/RaceCodeTables.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"

std::span<const uint32_t> RaceCodeList(int race) {
    if (race < 0 || race >= kRaceCodeListCount) return {};
    return kRaceCodeLists[race];
}

int16_t GetRaceCodeIndex(uint32_t code) {
    if (!IsValidSide(gLocalPlayer)) return 0;
    const std::span<const uint32_t> list = RaceCodeList(gSides[gLocalPlayer].race);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == code) return static_cast<int16_t>(i);
    }
    return 0;
}

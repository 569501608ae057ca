/*
 * Keeps running totals per side in one global table; recording adds to it until the frozen flag is
 * set, and a reset clears both.
 */
#include "scenario/ResourceStatistics.h"

#include "engine/core/GameState.h"
#include "net/PlayerState.h"

SideResourceTotals gResourceStatistics[kSideCount] = {};
GAME_STATE(gResourceStatistics);
uint8_t gStatisticsFrozen = 0;
GAME_STATE(gStatisticsFrozen);

bool RecordResourceStatistic(int player, int resource, uint8_t isIncome, int32_t amount) {
    // Must come first, since player indexes the arrays below.
    if (!IsValidSide(player) || resource < 0 || resource >= kResourceCount) return false;
    if (gStatisticsFrozen != 0 || gSides[player].active == 0 || gPlayerOut[player] != 0) return false;
    SideResourceTotals& totals = gResourceStatistics[player];
    int32_t& total = isIncome == 1 ? totals.income[resource] : totals.spending[resource];
    // Added as unsigned, so an overflow wraps round instead of being undefined.
    total = static_cast<int32_t>(static_cast<uint32_t>(total) + static_cast<uint32_t>(amount));
    return true;
}

void ResetResourceStatistics() {
    for (SideResourceTotals& totals : gResourceStatistics) totals = {};
    gStatisticsFrozen = 0;
}

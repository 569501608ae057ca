#pragma once
// Per-side totals of the resources gained and spent during a game, shown on the statistics
// screen after it.

#include <cstdint>

#include "rules/SideRecord.h"

struct SideResourceTotals {
    int32_t income[kResourceCount];
    int32_t spending[kResourceCount];
};

extern SideResourceTotals gResourceStatistics[kSideCount];
// Set while the statistics must not change (after the game has been decided).
extern uint8_t gStatisticsFrozen;

// Adds amount to the player's income (isIncome 1) or spending (otherwise) of the resource.
// Counts nothing while frozen, for an inactive or defeated side, or for a side or resource out of
// range. Returns whether it counted.
bool RecordResourceStatistic(int player, int resource, uint8_t isIncome, int32_t amount);

void ResetResourceStatistics();

#pragma once
// Periodic income: every 4000 ms of game time each active player side collects what its objects
// produce. Other sides receive it at once; the local side receives it in sixteen steps, one every
// 250 ms, so its counters climb smoothly.

#include <cstdint>

#include "rules/ResourceAmounts.h"

inline constexpr int32_t kIncomePeriodMs = 4000;
inline constexpr int kIncomeSlotCount = 16;
inline constexpr int32_t kIncomeStepMs = kIncomePeriodMs / kIncomeSlotCount;

struct PendingIncomeSlot {
    uint8_t paid;
    int32_t dueTimeMs;   // game clock
    int16_t amounts[kResourceCount];
};

// The local side's income still to be paid, in due-time order.
extern PendingIncomeSlot gPendingIncome[kIncomeSlotCount];
// Set by the first spread; cleared only by ResetResourceLimits.
extern uint8_t gPendingIncomeFilled;
// Game clock time of the next collection; 0 collects at the next call.
extern int32_t gNextIncomeCollectionMs;

// Pays the local side's slots that are due by nowMs, then collects once for every period that
// has ended. Does nothing while the game is not running.
void DeliverPendingIncome(int32_t nowMs);

// Empties the slots and restarts the collection schedule (part of ResetResourceLimits).
void ClearPendingIncome();

/*
 * Collects resource income on a fixed game-clock schedule and pays the local side's share in small
 * steps. DeliverPendingIncome drives it: slots already due are paid, CollectOnce runs for the
 * periods that have passed, and SpreadLocalIncome divides what the local side gained over the
 * slots. The slots and the next collection time are saved game state, so a restored game goes on
 * in mid-spread.
 */
#include "rules/Income.h"

#include "engine/core/GameState.h"

#include <algorithm>
#include <limits>

#include "net/PlayerState.h"
#include "net/SideSync.h"
#include "rules/Resources.h"
#include "scenario/GameMode.h"
#include "scenario/GameRunState.h"
#include "world/ObjectManager.h"

PendingIncomeSlot gPendingIncome[kIncomeSlotCount] = {};
GAME_STATE(gPendingIncome);
uint8_t gPendingIncomeFilled = 0;
GAME_STATE(gPendingIncomeFilled);
int32_t gNextIncomeCollectionMs = 0;
GAME_STATE(gNextIncomeCollectionMs);

namespace {

constexpr int kAtLimitFlag = 1;
constexpr int kCollectionMode = 2;

// The game clock may wrap in very long sessions; times are added and compared modulo 2^32.
int32_t WrapAddMs(int32_t time, int32_t delta) {
    return static_cast<int32_t>(static_cast<uint32_t>(time) + static_cast<uint32_t>(delta));
}

// The signed difference keeps the order right across the wrap: a time of -2147483648 is 1 ms later
// than 2147483647.
bool IsLater(int32_t time, int32_t than) {
    return static_cast<int32_t>(static_cast<uint32_t>(time) - static_cast<uint32_t>(than)) > 0;
}

struct LocalIncome {
    int32_t totals[kResourceCount] = {};
    bool collected = false;
};

void PayDueSlots(int32_t nowMs) {
    int32_t sum[kResourceCount] = {};
    for (PendingIncomeSlot& slot : gPendingIncome) {
        if (slot.paid) continue;
        // Slots are stored in due-time order, so the first one still in the future ends the
        // search.
        if (IsLater(slot.dueTimeMs, nowMs)) break;
        slot.paid = 1;
        for (int r = 0; r < kResourceCount; ++r) sum[r] += slot.amounts[r];
    }
    ResourceAmounts payment = {};
    // The narrowing loses nothing, because the slots of one spread add up to a total already
    // clamped to 16 bits.
    for (int r = 0; r < kResourceCount; ++r) payment.amounts[r] = static_cast<int16_t>(sum[r]);
    AddResources(gLocalPlayer, payment);
}

void CollectOnce(LocalIncome& local) {
    const bool multiplayer = gGameMode == kGameModeMultiplayer;
    for (int side = 0; side < kPlayerSideCount; ++side) {
        if (gSides[side].active == 0 || gPlayerOut[side] != 0) continue;
        // The others see the amounts before this period's income, as the sender saw them.
        if (multiplayer && IsPlayerLocallyControlled(side)) SendSideResources(side);
        ResourceAmounts income = {};
        if (gObjects != nullptr) {
            ResourceAmounts limits = {};
            gObjects->SumResourceRates(side, income, limits, kAtLimitFlag, kCollectionMode);
            // SpreadLocalIncome reads these limits, so collection has to come before the spread.
            gResourceLimits[side] = limits;
        }
        if (side == gLocalPlayer) {
            // Totals add up over several overdue periods and are then spread once.
            for (int r = 0; r < kResourceCount; ++r) local.totals[r] += income.amounts[r];
            local.collected = true;
        } else {
            AddResources(side, income);
        }
    }
    if (multiplayer) SendUnitSyncBatch();
}

void SpreadLocalIncome(LocalIncome& local, int32_t nowMs) {
    // Sixteenths of the last collection that are not yet due stay owed: they join this spread
    // rather than being overwritten by it.
    if (gPendingIncomeFilled) {
        for (const PendingIncomeSlot& slot : gPendingIncome) {
            if (slot.paid) continue;
            for (int r = 0; r < kResourceCount; ++r) local.totals[r] += slot.amounts[r];
        }
    }
    const SideRecord& side = gSides[gLocalPlayer];
    const ResourceAmounts& limits = gResourceLimits[gLocalPlayer];
    for (int r = 0; r < kResourceCount; ++r) {
        int32_t& total = local.totals[r];
        // Income is cut to the room left: with 990 held, a limit of 1000 and 50 to come, 10
        // remain. A side already over its limit gets 0.
        if (side.resources[r] + total > limits.amounts[r]) total = std::max(limits.amounts[r] - side.resources[r], 0);
        total = std::clamp<int32_t>(total, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
    }
    gPendingIncomeFilled = 1;
    for (int k = 0; k < kIncomeSlotCount; ++k) {
        PendingIncomeSlot& slot = gPendingIncome[k];
        slot.paid = 0;
        slot.dueTimeMs = WrapAddMs(nowMs, kIncomeStepMs * (k + 1));
        for (int r = 0; r < kResourceCount; ++r) {
            const int32_t total = local.totals[r];
            // Differences of running shares lose nothing to rounding: a total of 20 gives 1, 1, 1,
            // 2 four times over. The 16-bit clamp above keeps the products within 32 bits.
            slot.amounts[r] = static_cast<int16_t>((k + 1) * total / kIncomeSlotCount - k * total / kIncomeSlotCount);
        }
    }
}

}  // namespace

void DeliverPendingIncome(int32_t nowMs) {
    if (gGameRunState < kGameRunRunning) return;
    // Due slots are paid before any collection; otherwise the spread would count them as still
    // owed and delay them again.
    if (gPendingIncomeFilled) PayDueSlots(nowMs);

    LocalIncome local;
    for (;;) {
        if (gNextIncomeCollectionMs == 0) {
            gNextIncomeCollectionMs = WrapAddMs(nowMs, kIncomePeriodMs);
        } else if (!IsLater(nowMs, gNextIncomeCollectionMs)) {
            break;
        } else {
            // Stepping from the old due time rather than from nowMs keeps the rhythm. With 4000
            // due and nowMs at 9000, two collections run and the next is due at 12000.
            gNextIncomeCollectionMs = WrapAddMs(gNextIncomeCollectionMs, kIncomePeriodMs);
        }
        CollectOnce(local);
    }
    if (local.collected) SpreadLocalIncome(local, nowMs);
}

void ClearPendingIncome() {
    for (PendingIncomeSlot& slot : gPendingIncome) slot = {};
    gPendingIncomeFilled = 0;
    gNextIncomeCollectionMs = 0;
}

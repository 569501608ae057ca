#include "rules/Resources.h"

#include "engine/core/GameState.h"

#include <algorithm>
#include <limits>

#include "map/Map.h"
#include "net/PlayerState.h"
#include "rules/Income.h"
#include "rules/ResourceFlow.h"
#include "rules/ResourcesTables.h"
#include "scenario/GameRunState.h"
#include "scenario/ResourceStatistics.h"

ResourceAmounts gResourceLimits[kSideCount] = {};
GAME_STATE(gResourceLimits);

namespace {

constexpr int kFirstResource = 0;
constexpr int kThirdResource = 2;

int16_t Saturate16(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

bool ResourcesMayChange(int player) {
    return gGameRunState >= kGameRunRunning && IsValidSide(player);
}

void MarkCounter(int player, int resource) {
    if (player == gLocalPlayer && gMap != nullptr) gMap->InvalidateResourceCounters(kResourceCounterOf[resource]);
}

void RecordFlow(int player, const ResourceAmounts& changes, uint8_t kind) {
    if (!IsPlayerLocallyControlled(player)) return;
    ResourceFlowRecord record = {};
    for (int r = 0; r < kResourceCount; ++r) record.amounts[r] = changes.amounts[r];
    record.side = static_cast<int16_t>(player);
    record.kind = kind;
    RecordResourceFlow(record);
}

// Takes amount from one resource, never below 0; returns what was taken.
int16_t TakeResource(int player, int resource, int16_t amount) {
    int16_t& held = gSides[player].resources[resource];
    const int32_t old = held;
    // A negative amount from a careless caller must not wrap a large holding round to negative.
    held = Saturate16(std::max<int32_t>(old - amount, 0));
    MarkCounter(player, resource);
    return Saturate16(old - held);
}

void SpendOneResource(int player, int resource, int16_t amount) {
    if (!ResourcesMayChange(player)) return;
    ResourceAmounts taken = {};
    taken.amounts[resource] = TakeResource(player, resource, amount);
    RecordFlow(player, taken, kResourceFlowSpending);
}

}  // namespace

void ResetResourceLimits() {
    ClearPendingIncome();
    for (ResourceAmounts& limits : gResourceLimits) {
        for (int16_t& limit : limits.amounts) limit = kBaseResourceLimit;
    }
}

void SetStartingResources(SideRecord& side, int player) {
    const bool known = side.startingResourceLevel >= 0 && side.startingResourceLevel < kStartingResourceLevels;
    const StartingResourceRow& row = kStartingResources[known ? side.startingResourceLevel : kStartingResourceLevels];
    side.resources[0] = row.firstResource;
    for (int r = 1; r < kResourceCount; ++r) side.resources[r] = row.otherResources;
    for (int r = 0; r < kResourceCount; ++r) RecordResourceStatistic(player, r, 1, side.resources[r]);
}

ResourceAmounts* GetResourceLimits(int player) {
    return IsValidSide(player) ? &gResourceLimits[player] : nullptr;
}

void AddResources(int player, const ResourceAmounts& amounts) {
    if (!ResourcesMayChange(player)) return;
    ResourceAmounts gains = {};
    for (int r : kResourceVisitOrder) {
        if (amounts.amounts[r] == 0) continue;
        int16_t& held = gSides[player].resources[r];
        const int32_t old = held;
        const int32_t capped = std::min<int32_t>(old + amounts.amounts[r], gResourceLimits[player].amounts[r]);
        held = Saturate16(capped);
        gains.amounts[r] = Saturate16(held - old);
        MarkCounter(player, r);
    }
    RecordFlow(player, gains, kResourceFlowGains);
}

void SpendResources(int player, const ResourceAmounts& amounts) {
    if (!ResourcesMayChange(player)) return;
    ResourceAmounts taken = {};
    for (int r : kResourceVisitOrder) {
        if (amounts.amounts[r] == 0) continue;
        taken.amounts[r] = TakeResource(player, r, amounts.amounts[r]);
    }
    RecordFlow(player, taken, kResourceFlowSpending);
}

void SpendFirstResource(int player, int16_t amount) { SpendOneResource(player, kFirstResource, amount); }

void SpendThirdResource(int player, int16_t amount) { SpendOneResource(player, kThirdResource, amount); }

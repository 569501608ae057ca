#include "rules/ResourceFlow.h"

#include "engine/core/GameState.h"
#include "net/GameMessage.h"
#include "net/MessageRecord.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformClock.h"
#include "rules/ResourcesTables.h"
#include "scenario/ResourceStatistics.h"

namespace {

constexpr ResourceFlowRecord FlowEntry(int16_t side, uint8_t kind) { return {{0, 0, 0, 0}, side, kind, 0}; }

int16_t Wrap16(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

// The platform clock wraps, so times are added and compared modulo 2^32.
int32_t WrapAddMs(int32_t time, int32_t delta) {
    return static_cast<int32_t>(static_cast<uint32_t>(time) + static_cast<uint32_t>(delta));
}

bool IsEarlier(int32_t time, int32_t than) {
    return static_cast<int32_t>(static_cast<uint32_t>(time) - static_cast<uint32_t>(than)) < 0;
}

}  // namespace

ResourceFlowRecord gResourceGains[kSideCount] = {
    FlowEntry(0, kResourceFlowGains), FlowEntry(1, kResourceFlowGains), FlowEntry(2, kResourceFlowGains),
    FlowEntry(3, kResourceFlowGains), FlowEntry(4, kResourceFlowGains), FlowEntry(5, kResourceFlowGains),
    FlowEntry(6, kResourceFlowGains)};
GAME_STATE(gResourceGains);
ResourceFlowRecord gResourceSpending[kSideCount] = {
    FlowEntry(0, kResourceFlowSpending), FlowEntry(1, kResourceFlowSpending), FlowEntry(2, kResourceFlowSpending),
    FlowEntry(3, kResourceFlowSpending), FlowEntry(4, kResourceFlowSpending), FlowEntry(5, kResourceFlowSpending),
    FlowEntry(6, kResourceFlowSpending)};
GAME_STATE(gResourceSpending);
uint8_t gResourceGainsChanged[kSideCount] = {};
GAME_STATE(gResourceGainsChanged);
uint8_t gResourceSpendingChanged[kSideCount] = {};
GAME_STATE(gResourceSpendingChanged);
int32_t gResourceFlowTimerMs = 0;
GAME_STATE(gResourceFlowTimerMs);
GameMessageExecutor gResourceFlowExecutor = ApplyResourceFlow;

void RecordResourceFlow(const ResourceFlowRecord& record) {
    if (!IsValidSide(record.side)) return;
    const bool spending = record.kind == kResourceFlowSpending;
    ResourceFlowRecord& total = spending ? gResourceSpending[record.side] : gResourceGains[record.side];
    (spending ? gResourceSpendingChanged : gResourceGainsChanged)[record.side] = 1;
    for (int r = 0; r < kResourceCount; ++r) total.amounts[r] = Wrap16(total.amounts[r] + record.amounts[r]);

    const int32_t now = static_cast<int32_t>(PlatformTimeMs());
    if (gResourceFlowTimerMs == 0) {
        gResourceFlowTimerMs = WrapAddMs(now, kResourceFlowPeriodMs);
        return;
    }
    if (IsEarlier(now, gResourceFlowTimerMs)) return;

    for (int side = 0; side < kSideCount; ++side) {
        if (gResourceGainsChanged[side]) SendToAllThrough(gResourceGains[side], gResourceFlowExecutor);
        if (gResourceSpendingChanged[side]) SendToAllThrough(gResourceSpending[side], gResourceFlowExecutor);
    }
    ResetResourceFlow(true);
    gResourceFlowTimerMs = WrapAddMs(now, kResourceFlowPeriodMs);
}

void ResetResourceFlow(bool keepTimer) {
    if (!keepTimer) gResourceFlowTimerMs = 0;
    for (int side = 0; side < kSideCount; ++side) {
        gResourceGainsChanged[side] = 0;
        gResourceSpendingChanged[side] = 0;
        gResourceGains[side] = FlowEntry(static_cast<int16_t>(side), kResourceFlowGains);
        gResourceSpending[side] = FlowEntry(static_cast<int16_t>(side), kResourceFlowSpending);
    }
}

void ApplyResourceFlow(GameMessage* message) {
    if (message == nullptr || message->header.type != kResourceFlowMessage) return;
    const ResourceFlowRecord record = ResourceFlowRecord::Decode(message->payload);
    // The side comes from another machine: check it before it indexes anything.
    if (!IsValidSide(record.side)) return;
    if (gSides[record.side].active != 1 || gPlayerOut[record.side] != 0) return;
    for (int r : kResourceVisitOrder) {
        if (record.amounts[r] != 0) RecordResourceStatistic(record.side, r, record.kind, record.amounts[r]);
    }
}

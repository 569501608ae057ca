#pragma once
// Gains and payments of the sides this machine controls, summed and published every five
// seconds of wall-clock time as kResourceFlowMessage, from which every machine keeps the same
// per-side resource statistics.

#include <cstdint>

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"
#include "rules/SideRecord.h"

inline constexpr uint16_t kResourceFlowMessage = 598;
inline constexpr int kResourceFlowRecordSize = 12;
inline constexpr uint8_t kResourceFlowSpending = 0;
inline constexpr uint8_t kResourceFlowGains = 1;
inline constexpr int32_t kResourceFlowPeriodMs = 5000;

struct ResourceFlowRecord {
    static constexpr uint16_t kType = kResourceFlowMessage;
    static constexpr bool kUrgent = true;

    int16_t amounts[kResourceCount];
    int16_t side;    // 0-6
    uint8_t kind;    // kResourceFlowGains or kResourceFlowSpending
    uint8_t zero;

    using Layout = RecordLayout<ResourceFlowRecord, kResourceFlowRecordSize, Field<&ResourceFlowRecord::amounts, 0>,
                                Field<&ResourceFlowRecord::side, 8>, Field<&ResourceFlowRecord::kind, 10>,
                                Field<&ResourceFlowRecord::zero, 11>>;
    void Encode(uint8_t out[kResourceFlowRecordSize]) const { Layout::Encode(*this, out); }
    static ResourceFlowRecord Decode(const uint8_t in[kResourceFlowRecordSize]) { return Layout::Decode(in); }
};

// One record per side, side and kind fixed in place, with a changed flag per side.
extern ResourceFlowRecord gResourceGains[kSideCount];
extern ResourceFlowRecord gResourceSpending[kSideCount];
extern uint8_t gResourceGainsChanged[kSideCount];
extern uint8_t gResourceSpendingChanged[kSideCount];
// Platform clock time of the next publication; 0 until the first record starts the period.
extern int32_t gResourceFlowTimerMs;

// Runs the published records on this machine; the session sends them to the others, whose
// executor hands kResourceFlowMessage to ApplyResourceFlow as well.
extern GameMessageExecutor gResourceFlowExecutor;

// Adds the record to its side's gains or spending; once the period has passed sends every
// changed record (gains before spending, sides in order) and starts the next period. Records of
// a side outside 0-6 are dropped.
void RecordResourceFlow(const ResourceFlowRecord& record);

// Empties both tables; clears the timer too unless keepTimer.
void ResetResourceFlow(bool keepTimer);

// Handler of kResourceFlowMessage on every machine: feeds the side's statistics with each nonzero amount,
// unless the side is out of range, inactive or out of the game.
void ApplyResourceFlow(GameMessage* message);

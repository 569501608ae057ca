#pragma once
// Game message 516, a timed boost of level 0-2 on a list of units: to every player, urgent. Every
// machine starts the boost on each listed unit it has.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"
#include "net/UnitListRecord.h"

#include <cstdint>

inline constexpr uint16_t kTimedBoostMessage = 516;
inline constexpr int kTimedBoostRecordSize = kUnitListRecordSize + 1;
inline constexpr uint8_t kHighestBoostLevel = 2;

struct TimedBoostRecord {
    static constexpr uint16_t kType = kTimedBoostMessage;
    static constexpr bool kUrgent = true;

    UnitListRecord units;
    uint8_t level = 0;

    using Layout = RecordLayout<TimedBoostRecord, kTimedBoostRecordSize,
                                NestedField<&TimedBoostRecord::units, 0, UnitListRecord::Layout>,
                                Field<&TimedBoostRecord::level, kUnitListRecordSize>>;
    void Encode(uint8_t out[kTimedBoostRecordSize]) const { Layout::Encode(*this, out); }
    static TimedBoostRecord Decode(const uint8_t in[kTimedBoostRecordSize]) { return Layout::Decode(in); }
};

// Handler of 516: a bad list or a level above 2 drops the message; units not here are skipped.
void ApplyTimedBoost(GameMessage* message);

#pragma once
// Game message 516, a timed boost on a list of units: 195 bytes {the unit list (194 bytes); u8
// level 0-2}. Every machine starts the boost on each listed unit it has.

#include "net/NetSession.h"
#include "net/UnitListRecord.h"

#include <cstdint>

inline constexpr uint16_t kTimedBoostMessage = 516;
inline constexpr int kTimedBoostRecordSize = kUnitListRecordSize + 1;
inline constexpr uint8_t kHighestBoostLevel = 2;

struct TimedBoostRecord {
    UnitListRecord units;
    uint8_t level = 0;

    void Encode(uint8_t out[kTimedBoostRecordSize]) const;
    static TimedBoostRecord Decode(const uint8_t in[kTimedBoostRecordSize]);
};

// Sends 516 to every player, urgent.
void SendTimedBoost(const TimedBoostRecord& record);
// Handler of 516: a bad list or a level above 2 drops the message; units not here are skipped.
void ApplyTimedBoostList(GameMessage* message);

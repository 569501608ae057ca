#pragma once
// Game message 523, units leave a tower: 13 bytes, to everyone, urgent; only the host acts on it.
//   u32: bits 0-13 tower id, 14-21 cell x, 22-29 cell y, 30 the tower is falling, 31 zero.
//   u8: bits 0-2 the tower's owner, 3-5 the number n of units (1-4), 6-7 zero.
//   4 x i16: the unit ids, the first n used (the others -1).
// The host answers with 524 per unit, or with 525 per unit when the tower is falling.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kUngarrisonMessage = 523;
inline constexpr int kUngarrisonRecordSize = 13;
inline constexpr int kUngarrisonMaxUnits = 4;

struct UngarrisonRecord {
    static constexpr uint16_t kType = kUngarrisonMessage;
    static constexpr bool kUrgent = true;
    static constexpr int kSize = kUngarrisonRecordSize;

    int16_t towerId = 0;
    uint8_t x = 0;
    uint8_t y = 0;
    uint8_t falling = 0;
    uint8_t owner = 0;
    uint8_t count = 0;
    int16_t unitIds[kUngarrisonMaxUnits] = {-1, -1, -1, -1};

    void Encode(uint8_t out[kUngarrisonRecordSize]) const;
    static UngarrisonRecord Decode(const uint8_t in[kUngarrisonRecordSize]);
};

void SendUngarrison(const UngarrisonRecord& record);
// Handler of 523, host only: a count of 0 or above 4, a cell off the map, a tower that is not a
// building of the owner, or a unit that is not garrisoned in it drops the message.
void ApplyUngarrison(GameMessage* message);

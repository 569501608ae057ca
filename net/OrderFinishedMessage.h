#pragma once
// Game message 525, a unit's order ends where it stands again: 4 bytes, to everyone, urgent.
//   u32: bits 0-13 unit id, 14-21 cell x, 22-29 cell y, 30-31 zero.
// The host sends it for each unit of a falling tower: the unit comes out near the cell without
// the tower being touched.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kOrderFinishedMessage = 525;
inline constexpr int kOrderFinishedRecordSize = 4;

struct OrderFinishedRecord {
    static constexpr uint16_t kType = kOrderFinishedMessage;
    static constexpr bool kUrgent = true;
    static constexpr int kSize = kOrderFinishedRecordSize;

    int16_t unitId = 0;
    uint8_t x = 0;
    uint8_t y = 0;

    void Encode(uint8_t out[kOrderFinishedRecordSize]) const;
    static OrderFinishedRecord Decode(const uint8_t in[kOrderFinishedRecordSize]);
};

void SendOrderFinished(const OrderFinishedRecord& record);
// Handler of 525: an id that names no unit or a cell off the map drops the message.
void ApplyOrderFinished(GameMessage* message);

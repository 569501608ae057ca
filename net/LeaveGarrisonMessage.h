#pragma once
// Game message 524, one unit leaves a garrison: 6 bytes, to everyone, urgent.
//   u32: bits 0-13 tower id, 14-16 the tower's owner, 17-30 unit id, 31 zero.
//   u8 cell x, u8 cell y: a free cell the host found near the tower.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kLeaveGarrisonMessage = 524;
inline constexpr int kLeaveGarrisonRecordSize = 6;

struct LeaveGarrisonRecord {
    static constexpr uint16_t kType = kLeaveGarrisonMessage;
    static constexpr bool kUrgent = true;
    static constexpr int kSize = kLeaveGarrisonRecordSize;

    int16_t towerId = 0;
    uint8_t owner = 0;
    int16_t unitId = 0;
    uint8_t x = 0;
    uint8_t y = 0;

    void Encode(uint8_t out[kLeaveGarrisonRecordSize]) const;
    static LeaveGarrisonRecord Decode(const uint8_t in[kLeaveGarrisonRecordSize]);
};

void SendLeaveGarrison(const LeaveGarrisonRecord& record);
// Handler of 524: the unit must be garrisoned in the tower named, the cell on the map.
void ApplyLeaveGarrison(GameMessage* message);
// Handler of 522 (UnitAtBuildingMessage.h holds its record): the unit enters the tower, which
// must be a building of a side with garrison places; a unit of another owner is refused.
void ApplyGarrison(GameMessage* message);

#pragma once
// Game message 508, a unit's status: 12 bytes {i16 unit id; i32 player (its high half is the
// conditions word, 0: none); i16 hit points; i32 sequence, the sender's system time in ms}. A
// killer that eats the livestock it killed heals and is cured of poison and disease everywhere.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kUnitStatusMessage = 508;
inline constexpr int kUnitStatusRecordSize = 12;

struct UnitStatusRecord {
    int16_t id = 0;
    int32_t player = 0;
    int16_t hitPoints = 0;
    int32_t sequence = 0;

    void Encode(uint8_t out[kUnitStatusRecordSize]) const;
    static UnitStatusRecord Decode(const uint8_t in[kUnitStatusRecordSize]);
};

// Sends 508 to every player, urgent.
void SendUnitStatus(const UnitStatusRecord& record);
// Handler of 508: a newer sequence sets the hit points (within 0 .. the maximum) and tells the
// panel; poison and disease are cured in every case. A player outside 0-6, an id that is not a
// unit of that player, or negative hit points drop the message.
void ApplyUnitStatus(GameMessage* message);

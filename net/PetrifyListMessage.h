#pragma once
// Game message 526, petrify a list of units: 200 bytes {the unit list (194 bytes); i16 attacker's
// player; i16 attacker id; i16 reward}. Every machine turns each listed unit it has to stone,
// the attacker (when it still exists) counting as its killer; a non-zero reward then goes to the
// attacker's player as resource 3.

#include "net/NetSession.h"
#include "net/UnitListRecord.h"

#include <cstdint>

inline constexpr uint16_t kPetrifyListMessage = 526;
inline constexpr int kPetrifyListRecordSize = kUnitListRecordSize + 6;
static_assert(kPetrifyListRecordSize == 200);

struct PetrifyListRecord {
    UnitListRecord units;
    int16_t attackerPlayer = 0;
    int16_t attackerId = -1;
    int16_t reward = 0;

    void Encode(uint8_t out[kPetrifyListRecordSize]) const;
    static PetrifyListRecord Decode(const uint8_t in[kPetrifyListRecordSize]);
};

// Sends 526 to every player, urgent.
void SendPetrifyList(const PetrifyListRecord& record);
// Handler of 526: a bad list, an attacker's player that is no side or a negative reward drops the
// message; units not here are skipped.
void ApplyPetrifyList(GameMessage* message);

#pragma once
// Game message 506, a unit's hit points set by its own healing (life drain): 8 bytes {i16 unit
// id; u16 bits 0-3 player (signed), bits 4-15 hit points; u32 sequence}. The sequence is the
// sender's system clock in ms and shares the unit's hit-point sequence with message 312.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kHitPointUpdateMessage = 506;
inline constexpr int kHitPointUpdateRecordSize = 8;
// Twelve bits of hit points; larger values saturate.
inline constexpr int16_t kHitPointUpdateMaxHitPoints = 4095;

struct HitPointUpdateRecord {
    static constexpr uint16_t kType = kHitPointUpdateMessage;
    static constexpr bool kUrgent = false;
    static constexpr int kSize = kHitPointUpdateRecordSize;

    int16_t id = 0;
    int16_t player = 0;        // -8..7 as the four bits carry it
    int16_t hitPoints = 0;     // 0..4095
    int32_t sequence = 0;

    void Encode(uint8_t out[kHitPointUpdateRecordSize]) const;
    static HitPointUpdateRecord Decode(const uint8_t in[kHitPointUpdateRecordSize]);
};

// Sends 506 to every player, not urgent.
void SendHitPointUpdate(const HitPointUpdateRecord& record);
// Handler of 506: a player that is no side, no hit points or an id that names no unit drops the
// message; an update not newer than the unit's last changes nothing.
void ApplyHitPointUpdate(GameMessage* message);

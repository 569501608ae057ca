#pragma once
// Game message 311, an attack starts: 16 bytes, four little-endian u32 words.
//   A: bits 0-13 attacker id, 14-27 target id (low 14 bits each), 28-31 attacker's player.
//   B: bits 0-9 attack value (the resolved damage of a melee blow, else the attack's damage),
//      10-17 the attacker sprite's sequence number, 18-25 the outcome byte of the resolution,
//      26-31 the rate of the attack animation (the attacker's current speed).
//   C: bytes attacker tile x, attacker tile y, target tile x, target tile y.
//   D: bits 0-6 a d100 roll, 7-12 the missile parameter (the attack's range), 13-15 the facing,
//      16-18 the hit grade, 19-21 target's player, 22-25 the attack style (the damage kind),
//      26-31 zero.
// Every field a sender packs saturates at its width instead of wrapping.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kAttackStartMessage = 311;
inline constexpr int kAttackStartRecordSize = 16;
inline constexpr uint16_t kAttackIdMask = 0x3FFF;
inline constexpr int32_t kAttackMaxValue = 1023;
inline constexpr int32_t kAttackMaxRate = 63;
inline constexpr int32_t kAttackMaxMissileParameter = 63;
inline constexpr int32_t kAttackMaxStyle = 15;

struct AttackStartRecord {
    static constexpr uint16_t kType = kAttackStartMessage;
    static constexpr bool kUrgent = false;
    static constexpr int kSize = kAttackStartRecordSize;

    uint16_t attackerId = 0;
    uint16_t targetId = 0;
    uint8_t attackerPlayer = 0;
    uint16_t value = 0;
    uint8_t sequence = 0;
    uint8_t outcome = 0;
    uint8_t rate = 0;
    uint8_t attackerTileX = 0;
    uint8_t attackerTileY = 0;
    uint8_t targetTileX = 0;
    uint8_t targetTileY = 0;
    uint8_t roll = 0;
    uint8_t missileParameter = 0;
    uint8_t facing = 0;
    uint8_t grade = 0;
    uint8_t targetPlayer = 0;
    uint8_t attackStyle = 0;

    void Encode(uint8_t out[kAttackStartRecordSize]) const;
    static AttackStartRecord Decode(const uint8_t in[kAttackStartRecordSize]);
};

// Sends 311 to every player, not urgent.
void SendAttackStart(const AttackStartRecord& record);
// Handler of 311: players above 6, ids that name nothing, a roll above 100 or a tile off the map
// drop the message. A unit attacker replays the blow; towers shoot with the buildings' code.
void ApplyAttackStart(GameMessage* message);

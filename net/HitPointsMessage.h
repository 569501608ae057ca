#pragma once
// Game message 312, hit points after a hit: 15 bytes {i16 damaged object id; u8 its player; u8
// attacker's player; i16 attacker id; i16 hit points after the hit; i16 damage; u32 sequence;
// u8 no-damage flag}. The host decides damage and sends it; every machine then runs the same
// reaction. The sequence is the sender's system clock in ms, so a machine that receives an older
// update after a newer one keeps the newer. A hit without an attacker names the object itself.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kHitPointsMessage = 312;
inline constexpr int kHitPointsRecordSize = 15;

struct HitPointsRecord {
    static constexpr uint16_t kType = kHitPointsMessage;
    static constexpr bool kUrgent = false;

    int16_t id = 0;
    uint8_t owner = 0;
    uint8_t attackerOwner = 0;
    int16_t attackerId = 0;
    int16_t hitPoints = 0;
    int16_t damage = 0;
    int32_t sequence = 0;
    uint8_t noDamage = 0;      // buildings: the host applies no damage

    using Layout = RecordLayout<HitPointsRecord, kHitPointsRecordSize, Field<&HitPointsRecord::id, 0>,
                                Field<&HitPointsRecord::owner, 2>, Field<&HitPointsRecord::attackerOwner, 3>,
                                Field<&HitPointsRecord::attackerId, 4>, Field<&HitPointsRecord::hitPoints, 6>,
                                Field<&HitPointsRecord::damage, 8>, Field<&HitPointsRecord::sequence, 10>,
                                Field<&HitPointsRecord::noDamage, 14>>;
    void Encode(uint8_t out[kHitPointsRecordSize]) const { Layout::Encode(*this, out); }
    static HitPointsRecord Decode(const uint8_t in[kHitPointsRecordSize]) { return Layout::Decode(in); }
};

// Handler of 312. Both objects must exist here and the damaged one must not be dead; an attacker
// that no longer exists counts as none, so a shot still lands after its archer fell.
void ApplyHitPoints(GameMessage* message);

#pragma once
// Game message 280, a cast order: 28 bytes {i16 spell; i16 caster's player; i32 caster's id;
// i16 level; the target's bytes 0-3; 2 bytes never read; the target's bytes 4-15}. To everyone;
// every machine queues the cast on its copy of the caster, and the machine that runs the caster
// (or every machine, for a failed cast) casts it at the cast frame.

#include "net/NetSession.h"
#include "world/Spell.h"

#include <cstdint>

inline constexpr uint16_t kCastOrderMessage = 280;
inline constexpr int kCastOrderRecordSize = 28;
// -1: the sender's success roll failed; 3: a level-2 summon at a portal.
inline constexpr int16_t kCastLevelFailed = -1;
inline constexpr int16_t kCastLevelHighest = 3;

struct CastOrderRecord {
    int16_t spell = 0;
    int16_t player = 0;
    int32_t casterId = -1;
    int16_t level = 0;
    CastTarget target{-1, 0, 0, 0, 0, 0};

    void Encode(uint8_t out[kCastOrderRecordSize]) const;
    static CastOrderRecord Decode(const uint8_t in[kCastOrderRecordSize]);
    // Spell 0-84, level -1..3, a side's player, a target cell on the map for the spells aimed at
    // one, and a choice 0-3 for the spells that take one.
    bool IsWellFormed() const;
};

// Sends the order to every player (it runs here at once too).
void SendCastOrder(const CastOrderRecord& record);

// Handler of 280: a refused record or a caster that is not a unit here is dropped and counted.
void ApplyCastSpellOrder(GameMessage* message);

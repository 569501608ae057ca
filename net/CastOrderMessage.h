#pragma once
// Game message 280, a cast order. To everyone, not urgent; every machine queues the cast on its
// copy of the caster, and the machine that runs the caster (or every machine, for a failed cast)
// casts it at the cast frame.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"
#include "world/Spell.h"

#include <cstdint>

inline constexpr uint16_t kCastOrderMessage = 280;
inline constexpr int kCastOrderRecordSize = 28;
// -1: the sender's success roll failed; 3: a level-2 summon at a portal.
inline constexpr int16_t kCastLevelFailed = -1;
inline constexpr int16_t kCastLevelHighest = 3;

// The target as the order carries it: two bytes that are never read split its first four bytes
// from the rest.
using CastOrderTargetLayout =
    RecordLayout<CastTarget, 18, Field<&CastTarget::reserved0, 0>, Field<&CastTarget::reserved1, 2>, Reserved<4, 2>,
                 Field<&CastTarget::value, 6>, Field<&CastTarget::x, 10>, Field<&CastTarget::y, 12>,
                 Field<&CastTarget::second, 14>>;

struct CastOrderRecord {
    static constexpr uint16_t kType = kCastOrderMessage;
    static constexpr bool kUrgent = false;

    int16_t spell = 0;
    int16_t player = 0;
    int32_t casterId = -1;
    int16_t level = 0;
    CastTarget target{-1, 0, 0, 0, 0, 0};

    using Layout = RecordLayout<CastOrderRecord, kCastOrderRecordSize, Field<&CastOrderRecord::spell, 0>,
                                Field<&CastOrderRecord::player, 2>, Field<&CastOrderRecord::casterId, 4>,
                                Field<&CastOrderRecord::level, 8>,
                                NestedField<&CastOrderRecord::target, 10, CastOrderTargetLayout>>;
    void Encode(uint8_t out[kCastOrderRecordSize]) const { Layout::Encode(*this, out); }
    static CastOrderRecord Decode(const uint8_t in[kCastOrderRecordSize]) { return Layout::Decode(in); }
    // Spell 0-84, level -1..3, a side's player, a target cell on the map for the spells aimed at
    // one, and a choice 0-3 for the spells that take one.
    bool IsWellFormed() const;
};

// Handler of 280: a refused record or a caster that is not a unit here is dropped and counted.
void ApplyCastOrder(GameMessage* message);

#pragma once
// Game message 261, a unit's special (conversion) animation at a tile: to every player, not
// urgent. Every machine plays it, through the sprite-action slots where it does not run the
// unit.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kSpecialAnimationMessage = 261;
inline constexpr int kSpecialAnimationRecordSize = 4;

struct SpecialAnimationRecord {
    static constexpr uint16_t kType = kSpecialAnimationMessage;
    static constexpr bool kUrgent = false;

    int16_t id = 0;
    uint8_t tileX = 0;
    uint8_t tileY = 0;

    using Layout = RecordLayout<SpecialAnimationRecord, kSpecialAnimationRecordSize,
                                Field<&SpecialAnimationRecord::id, 0>, Field<&SpecialAnimationRecord::tileX, 2>,
                                Field<&SpecialAnimationRecord::tileY, 3>>;
    void Encode(uint8_t out[kSpecialAnimationRecordSize]) const { Layout::Encode(*this, out); }
    static SpecialAnimationRecord Decode(const uint8_t in[kSpecialAnimationRecordSize]) { return Layout::Decode(in); }
};

// Handler of 261: an id that names no unit drops the message.
void ApplySpecialAnimation(GameMessage* message);

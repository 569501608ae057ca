#pragma once
// Game message 261, a unit's special (conversion) animation: 4 bytes {i16 unit id; u8 tile x;
// u8 tile y}. Every machine plays it, through the sprite-action slots where it does not run the
// unit.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kSpecialAnimationMessage = 261;
inline constexpr int kSpecialAnimationRecordSize = 4;

struct SpecialAnimationRecord {
    int16_t id = 0;
    uint8_t tileX = 0;
    uint8_t tileY = 0;

    void Encode(uint8_t out[kSpecialAnimationRecordSize]) const;
    static SpecialAnimationRecord Decode(const uint8_t in[kSpecialAnimationRecordSize]);
};

// Sends 261 to every player, not urgent.
void SendSpecialAnimation(const SpecialAnimationRecord& record);
// Handler of 261: an id that names no unit drops the message.
void ApplySpecialAnimation(GameMessage* message);

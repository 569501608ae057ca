#pragma once
// Game message 527, an effect at a point: 8 bytes {i16 tile x; i16 tile y; i16 map pixel x; i16
// map pixel y}. A blow of special type 4 sends the base point of its target; every machine shows
// a one-shot "EZ43" there.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kEffectAtPointMessage = 527;
inline constexpr int kEffectAtPointRecordSize = 8;

struct EffectAtPointRecord {
    int16_t tileX = 0;
    int16_t tileY = 0;
    int16_t pixelX = 0;
    int16_t pixelY = 0;

    void Encode(uint8_t out[kEffectAtPointRecordSize]) const;
    static EffectAtPointRecord Decode(const uint8_t in[kEffectAtPointRecordSize]);
};

// Sends 527 to every player, not urgent.
void SendEffectAtPoint(const EffectAtPointRecord& record);
// Handler of 527: a tile off the map, or a point more than two tiles from it, drops the message.
void ApplyEffectAtPoint(GameMessage* message);

#pragma once
// Game message 527, an effect at a point: a tile and the map pixel within it. A blow of special
// type 4 sends the base point of its target to everyone, not urgent; every machine shows a
// one-shot "EZ43" there.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kEffectAtPointMessage = 527;
inline constexpr int kEffectAtPointRecordSize = 8;

struct EffectAtPointRecord {
    static constexpr uint16_t kType = kEffectAtPointMessage;
    static constexpr bool kUrgent = false;

    int16_t tileX = 0;
    int16_t tileY = 0;
    int16_t pixelX = 0;
    int16_t pixelY = 0;

    using Layout = RecordLayout<EffectAtPointRecord, kEffectAtPointRecordSize, Field<&EffectAtPointRecord::tileX, 0>,
                                Field<&EffectAtPointRecord::tileY, 2>, Field<&EffectAtPointRecord::pixelX, 4>,
                                Field<&EffectAtPointRecord::pixelY, 6>>;
    void Encode(uint8_t out[kEffectAtPointRecordSize]) const { Layout::Encode(*this, out); }
    static EffectAtPointRecord Decode(const uint8_t in[kEffectAtPointRecordSize]) { return Layout::Decode(in); }
};

// Handler of 527: a tile off the map, or a point more than two tiles from it, drops the message.
void ApplyEffectAtPoint(GameMessage* message);

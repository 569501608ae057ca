#pragma once
// Game message 406, a map item's owner value: sent to every player, urgent. A hero's item
// exchange claims a pile with 1, so no other hero opens it, and releases it with 0.

#include "engine/core/RecordLayout.h"

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kMapItemOwnerMessage = 406;
inline constexpr int kMapItemOwnerRecordSize = 5;

struct MapItemOwnerRecord {
    static constexpr uint16_t kType = kMapItemOwnerMessage;
    static constexpr bool kUrgent = true;

    uint8_t ownerValue = 0;
    int32_t id = 0;

    using Layout = RecordLayout<MapItemOwnerRecord, kMapItemOwnerRecordSize, Field<&MapItemOwnerRecord::ownerValue, 0>,
                                Field<&MapItemOwnerRecord::id, 1>>;
    void Encode(uint8_t out[kMapItemOwnerRecordSize]) const { Layout::Encode(*this, out); }
    static MapItemOwnerRecord Decode(const uint8_t in[kMapItemOwnerRecordSize]) { return Layout::Decode(in); }
};

void SendMapItemOwner(int32_t id, uint8_t ownerValue);
// Handler of 406: a negative id is ignored; an owner value other than 0 or 1 or an id of something
// other than a map item is dropped and counted; a neutral id that names nothing yet is held.
void ApplyMapItemOwner(GameMessage* message);

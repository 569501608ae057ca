#pragma once
// Game message 406, a map item's owner value: 5 bytes {u8 owner value; i32 map item id}. A hero's
// item exchange claims a pile with 1, so no other hero opens it, and releases it with 0.

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kMapItemOwnerMessage = 406;
inline constexpr int kMapItemOwnerRecordSize = 5;

struct MapItemOwnerRecord {
    uint8_t ownerValue = 0;
    int32_t id = 0;

    void Encode(uint8_t out[kMapItemOwnerRecordSize]) const;
    static MapItemOwnerRecord Decode(const uint8_t in[kMapItemOwnerRecordSize]);
};

// Sends 406 to every player, urgent.
void SendMapItemOwner(int32_t id, uint8_t ownerValue);
// Handler of 406: a negative id is ignored; an owner value other than 0 or 1 or an id of something
// other than a map item is dropped and counted; a neutral id that names nothing yet is held.
void ApplyMapItemOwner(GameMessage* message);

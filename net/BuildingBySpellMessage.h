#pragma once
// Game message 505, a building made by a spell or an event: 36 bytes {i32 object id (-1 asks the
// host); i16 player; i16 unused; u32 building code; i16 tile x; i16 tile y; 12 bytes unused; u32
// effect code (0 none); i32 lifetime in ms (0 permanent)}. The host gives a request an id when
// the building fits at the tile and sends it to everyone; every machine then builds it finished.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kBuildingBySpellMessage = 505;
inline constexpr int kBuildingBySpellRecordSize = 36;

struct BuildingBySpellRecord {
    int32_t id = -1;
    int16_t player = 0;
    uint32_t code = 0;
    int16_t tileX = 0;
    int16_t tileY = 0;
    uint32_t effectCode = 0;
    int32_t lifetimeMs = 0;

    void Encode(uint8_t out[kBuildingBySpellRecordSize]) const;
    static BuildingBySpellRecord Decode(const uint8_t in[kBuildingBySpellRecordSize]);
    // An owner 0-6, a building type's code, a tile on the map, an id of -1 or more and a lifetime
    // of 0 or more.
    bool IsValid() const;
};

// The host's part of a request: only when the building fits at the tile and the owner has an id
// left, the record with that id goes to everyone.
void SendBuildingBySpellWithNewId(BuildingBySpellRecord record);

// Handler of 505.
void ApplyBuildingBySpell(GameMessage* message);

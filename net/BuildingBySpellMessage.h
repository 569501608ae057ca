#pragma once
// Game message 505, a building made by a spell or an event. An id of -1 asks the host, which
// gives the request an id when the building fits at the tile and sends it to everyone, urgent;
// every machine then builds it finished, with the effect (if any) shown at its tile.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kBuildingBySpellMessage = 505;
inline constexpr int kBuildingBySpellRecordSize = 36;

struct BuildingBySpellRecord {
    static constexpr uint16_t kType = kBuildingBySpellMessage;
    static constexpr bool kUrgent = true;

    int32_t id = -1;
    int16_t player = 0;
    uint32_t code = 0;
    int16_t tileX = 0;
    int16_t tileY = 0;
    uint32_t effectCode = 0;   // 0 none
    int32_t lifetimeMs = 0;    // 0 permanent

    using Layout = RecordLayout<BuildingBySpellRecord, kBuildingBySpellRecordSize,
                                Field<&BuildingBySpellRecord::id, 0>, Field<&BuildingBySpellRecord::player, 4>,
                                Reserved<6, 2>, Field<&BuildingBySpellRecord::code, 8>,
                                Field<&BuildingBySpellRecord::tileX, 12>, Field<&BuildingBySpellRecord::tileY, 14>,
                                Reserved<16, 12>, Field<&BuildingBySpellRecord::effectCode, 28>,
                                Field<&BuildingBySpellRecord::lifetimeMs, 32>>;
    void Encode(uint8_t out[kBuildingBySpellRecordSize]) const { Layout::Encode(*this, out); }
    static BuildingBySpellRecord Decode(const uint8_t in[kBuildingBySpellRecordSize]) { return Layout::Decode(in); }
    // An owner 0-6, a building type's code, a tile on the map, an id of -1 or more and a lifetime
    // of 0 or more.
    bool IsValid() const;
};

// The host's part of a request: only when the building fits at the tile and the owner has an id
// left, the record with that id goes to everyone.
void SendBuildingBySpellWithNewId(BuildingBySpellRecord record);

// Handler of 505.
void ApplyBuildingBySpell(GameMessage* message);

#pragma once
// Game message 501, an object is replaced by a unit of another type (a building raising its unit):
// 19 bytes {i16 old object id; u8 player; i16 new id (-1 asks the host); u32 new unit code; u8
// tile x; u8 tile y; i16 cost[4] in the order of resources 0, 1, 2, 3}. The host gives a request
// the player's next id and sends it to everyone; every machine then takes the old object out,
// makes the new unit there and pays.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kMorphReplaceMessage = 501;
inline constexpr int kMorphReplaceRecordSize = 19;

struct MorphReplaceRecord {
    static constexpr uint16_t kType = kMorphReplaceMessage;
    static constexpr bool kUrgent = true;

    int16_t oldId = -1;
    uint8_t player = 0;
    int16_t newId = -1;
    uint32_t code = 0;
    uint8_t tileX = 0;
    uint8_t tileY = 0;
    int16_t costs[4] = {};

    using R = MorphReplaceRecord;
    using Layout = RecordLayout<R, kMorphReplaceRecordSize, Field<&R::oldId, 0>, Field<&R::player, 2>,
                                Field<&R::newId, 3>, Field<&R::code, 5>, Field<&R::tileX, 9>, Field<&R::tileY, 10>,
                                Field<&R::costs, 11>>;
    void Encode(uint8_t out[kMorphReplaceRecordSize]) const { Layout::Encode(*this, out); }
    static MorphReplaceRecord Decode(const uint8_t in[kMorphReplaceRecordSize]) { return Layout::Decode(in); }
    // An owner 0-6, a unit type's code, a tile on the map, costs of 0 or more and a new id of -1
    // or one in the owner's block.
    [[nodiscard]] bool IsValid() const;
};

// The host's part of a request: the old object must be the player's and in play; with an id left
// for the player the record goes to everyone.
void SendMorphReplaceWithNewId(MorphReplaceRecord record);

// Handler of 501.
void ApplyMorphReplace(GameMessage* message);

#pragma once
// Game message 500, a unit becomes a unit of another type: 19 bytes {i16 old unit id; i16 new id
// (-1 asks the host); u8 bits 0-3 player, bit 4 the morph sound; u32 new unit code; u8 tile x;
// u8 tile y; i16 cost[4] in the order of resources 0, 1, 2, 3}. The host gives a request the
// player's next id and sends it to everyone; every machine then replaces the unit and pays.

#include "net/NetSession.h"
#include "rules/ResourceAmounts.h"

#include <cstdint>

inline constexpr uint16_t kMorphMessage = 500;
inline constexpr int kMorphRecordSize = 19;
inline constexpr uint8_t kMorphPlayerMask = 0x0F;
inline constexpr uint8_t kMorphSoundBit = 0x10;

struct MorphRecord {
    static constexpr uint16_t kType = kMorphMessage;
    static constexpr bool kUrgent = true;
    static constexpr int kSize = kMorphRecordSize;

    int16_t oldId = -1;
    int16_t newId = -1;
    uint8_t player = 0;       // bits 0-3 of the flags byte
    bool sound = false;       // bit 4
    uint32_t code = 0;
    uint8_t tileX = 0;
    uint8_t tileY = 0;
    int16_t costs[4] = {};

    void Encode(uint8_t out[kMorphRecordSize]) const;
    static MorphRecord Decode(const uint8_t in[kMorphRecordSize]);
    // An owner 0-6 with no other flag bits, a unit type's code, a tile on the map, costs of 0 or
    // more and a new id of -1 or one in the owner's block.
    bool IsValid() const;
};

// The host's part of a request: the old unit must be the player's living unit; with an id left
// for the player the record goes to everyone.
void SendMorphWithNewId(MorphRecord record);

// Handler of 500.
void ApplyMorph(GameMessage* message);

// A computer player's morph of one of its units: a request (500, new id -1, with the morph sound)
// to the host, priced by the side's cost of newCode from the unit's type. Nothing, and false, when
// the unit is not the player's, is inside a building or a transport, when the side holds less
// than any of the four amounts (each resource against its own), or when newCode has no price.
bool SendMorphCommand(int16_t player, int32_t unitId, uint32_t newCode, const ResourceAmounts& amounts);

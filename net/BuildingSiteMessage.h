#pragma once
// Game message 270, a building site laid down by a builder: 25 bytes {i16 building id, -1 asks the
// host; u32 building code; 4 x i16 costs of resources 0-3; i32 build time in ms; u32 bits 0-2
// owner, bits 16-29 the builder's id (low 14 bits); u8 anchor x (middle column); u8 anchor y
// (top row); u8 0}. Sent to the host, which gives the site an id and sends it to everyone.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kBuildingSiteMessage = 270;
inline constexpr int kBuildingSiteRecordSize = 25;
// Unit ids travel in 14 bits: the id table holds 14000.
inline constexpr uint32_t kPackedUnitIdMask = 0x3FFF;

struct BuildingSiteRecord {
    static constexpr uint16_t kType = kBuildingSiteMessage;
    static constexpr bool kUrgent = true;
    static constexpr int kSize = kBuildingSiteRecordSize;

    int16_t id = -1;
    uint32_t code = 0;
    int16_t costs[4] = {};
    int32_t buildTimeMs = 0;
    int16_t player = 0;
    int16_t builderId = 0;
    uint8_t anchorX = 0;
    uint8_t anchorY = 0;

    void Encode(uint8_t out[kBuildingSiteRecordSize]) const;
    static BuildingSiteRecord Decode(const uint8_t in[kBuildingSiteRecordSize]);
    // What a handler may act on: an owner 0-6, a building type's code, costs of 0 or more, a build
    // time above 0 (the site's progress divides by it) and an anchor on the map.
    bool IsValid() const;
};

// To the host, urgent (executed here at once; only the host acts while the id is -1).
void SendBuildingSiteToHost(const BuildingSiteRecord& record);
// On the host: when the site still fits at its anchor (the builder not counting as in the way)
// and the owner has an id left, sends the record with that id to everyone; else nothing.
void SendBuildingPlacementWithNewId(BuildingSiteRecord record);
// The handler: the host answers a request; with an id every machine lays the site down with its
// builder inside, and the machine that runs the owner pays for it.
void ApplyBuildingSite(GameMessage* message);

#pragma once
// Game message 252, a building becomes its upgrade: 12 bytes {i32 building id; i32 owner; u32 new
// building code}. Sent to everyone, urgent, by the building when its upgrade product completes.

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kBuildingRetypeMessage = 252;
inline constexpr int kBuildingRetypeRecordSize = 12;

struct BuildingRetypeRecord {
    int32_t buildingId = -1;
    int32_t owner = 0;
    uint32_t code = 0;

    void Encode(uint8_t out[kBuildingRetypeRecordSize]) const;
    static BuildingRetypeRecord Decode(const uint8_t in[kBuildingRetypeRecordSize]);
};

void SendBuildingRetype(int32_t buildingId, int16_t owner, uint32_t code);

// Handler of 252: the building named by id and owner takes the new type, a level and 100 hit
// points more. An owner outside 0-6, a code of no building type or an id that names no building
// of that owner is dropped and counted; the building's own code changes nothing.
void ApplyUnitRetype(GameMessage* message);

#pragma once
// Game message 252, a building becomes its upgrade. Sent to everyone, urgent, by the building when
// its upgrade product completes.

#include "engine/core/RecordLayout.h"

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kBuildingRetypeMessage = 252;
inline constexpr int kBuildingRetypeRecordSize = 12;

struct BuildingRetypeRecord {
    static constexpr uint16_t kType = kBuildingRetypeMessage;
    static constexpr bool kUrgent = true;

    int32_t buildingId = -1;
    int32_t owner = 0;
    uint32_t code = 0;   // the new building type

    using Layout = RecordLayout<BuildingRetypeRecord, kBuildingRetypeRecordSize,
                                Field<&BuildingRetypeRecord::buildingId, 0>, Field<&BuildingRetypeRecord::owner, 4>,
                                Field<&BuildingRetypeRecord::code, 8>>;
    void Encode(uint8_t out[kBuildingRetypeRecordSize]) const { Layout::Encode(*this, out); }
    static BuildingRetypeRecord Decode(const uint8_t in[kBuildingRetypeRecordSize]) { return Layout::Decode(in); }
};

void SendBuildingRetype(int32_t buildingId, int16_t owner, uint32_t code);

// Handler of 252: the building named by id and owner takes the new type, a level and 100 hit
// points more. An owner outside 0-6, a code of no building type or an id that names no building
// of that owner is dropped and counted; the building's own code changes nothing.
void ApplyBuildingRetype(GameMessage* message);

#pragma once
// Game message 323, building owner sync: the host's word that a building changed hands, stamped
// with the sender's platform time in ms. To everyone, not urgent; every machine applies it.

#include "engine/core/RecordLayout.h"

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kBuildingOwnerSyncMessage = 323;
inline constexpr int kBuildingOwnerSyncRecordSize = 10;

struct BuildingOwnerSyncRecord {
    static constexpr uint16_t kType = kBuildingOwnerSyncMessage;
    static constexpr bool kUrgent = false;

    int32_t id;
    int16_t newOwner;
    int32_t time;

    using Layout = RecordLayout<BuildingOwnerSyncRecord, kBuildingOwnerSyncRecordSize,
                                Field<&BuildingOwnerSyncRecord::id, 0>, Field<&BuildingOwnerSyncRecord::newOwner, 4>,
                                Field<&BuildingOwnerSyncRecord::time, 6>>;
    void Encode(uint8_t out[kBuildingOwnerSyncRecordSize]) const { Layout::Encode(*this, out); }
    static BuildingOwnerSyncRecord Decode(const uint8_t in[kBuildingOwnerSyncRecordSize]) { return Layout::Decode(in); }
};

// Sends 323 stamped with the current platform time.
void SendBuildingOwnerSync(int32_t buildingId, int16_t newOwner);
// Handler of 323: an id that names no building here or an owner outside 0-6 drops the message.
// The building takes the new owner (lists, id, tech counts, statistics, capture goals); its
// production, conversion and held mark end.
void ApplyBuildingOwnerSync(GameMessage* message);

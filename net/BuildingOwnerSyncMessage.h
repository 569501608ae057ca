#pragma once
// Game message 323, building owner sync: 10 bytes {i32 building id; i16 new owner; i32 the
// sender's platform time in ms}. The host's word that a building changed hands; every machine
// applies it.

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kBuildingOwnerSyncMessage = 323;
inline constexpr int kBuildingOwnerSyncRecordSize = 10;

struct BuildingOwnerSyncRecord {
    int32_t id;
    int16_t newOwner;
    int32_t time;

    void Encode(uint8_t out[kBuildingOwnerSyncRecordSize]) const;
    static BuildingOwnerSyncRecord Decode(const uint8_t in[kBuildingOwnerSyncRecordSize]);
};

// Sends 323 to every player, stamped with the current platform time.
void SendBuildingOwnerSync(int32_t buildingId, int16_t newOwner);
// Handler of 323: an id that names no building here or an owner outside 0-6 drops the message.
// The building takes the new owner (lists, id, tech counts, statistics, capture goals); its
// production, conversion and held mark end.
void ApplyBuildingOwnerSync(GameMessage* message);

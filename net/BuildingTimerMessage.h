#pragma once
// Game message 273, the host's word that the work on a building is done: 14 bytes {i32 building
// id; i32 owner; i16 hit points; i32 the sender's wall clock in ms}. To everyone, urgent.

#include <cstdint>

class Building;
struct GameMessage;

inline constexpr uint16_t kBuildingTimerMessage = 273;
inline constexpr int kBuildingTimerRecordSize = 14;

struct BuildingTimerRecord {
    int32_t buildingId = -1;
    int32_t owner = 0;
    int16_t hitPoints = 0;
    int32_t senderClockMs = 0;

    void Encode(uint8_t out[kBuildingTimerRecordSize]) const;
    static BuildingTimerRecord Decode(const uint8_t in[kBuildingTimerRecordSize]);
};

// The host's hit points of the building go with the message.
void SendBuildingTimer(const Building& building);

// Handler of 273: a building with work pending takes the hit points (0 up to its maximum) and
// finishes its work. A building without work pending changes nothing; an owner outside 0-6,
// negative hit points or an id that names no building of that owner is dropped and counted.
void ApplyBuildingTimer(GameMessage* message);

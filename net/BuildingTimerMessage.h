#pragma once
// Game message 273, the host's word that the work on a building is done, with the building's hit
// points there and the sender's wall clock in ms. To everyone, urgent.

#include "engine/core/RecordLayout.h"

#include <cstdint>

class Building;
struct GameMessage;

inline constexpr uint16_t kBuildingTimerMessage = 273;
inline constexpr int kBuildingTimerRecordSize = 14;

struct BuildingTimerRecord {
    static constexpr uint16_t kType = kBuildingTimerMessage;
    static constexpr bool kUrgent = true;

    int32_t buildingId = -1;
    int32_t owner = 0;
    int16_t hitPoints = 0;
    int32_t senderClockMs = 0;

    using Layout = RecordLayout<BuildingTimerRecord, kBuildingTimerRecordSize,
                                Field<&BuildingTimerRecord::buildingId, 0>, Field<&BuildingTimerRecord::owner, 4>,
                                Field<&BuildingTimerRecord::hitPoints, 8>,
                                Field<&BuildingTimerRecord::senderClockMs, 10>>;
    void Encode(uint8_t out[kBuildingTimerRecordSize]) const { Layout::Encode(*this, out); }
    static BuildingTimerRecord Decode(const uint8_t in[kBuildingTimerRecordSize]) { return Layout::Decode(in); }
};

// The host's hit points of the building go with the message.
void SendBuildingTimer(const Building& building);

// Handler of 273: a building with work pending takes the hit points (0 up to its maximum) and
// finishes its work. A building without work pending changes nothing; an owner outside 0-6,
// negative hit points or an id that names no building of that owner is dropped and counted.
void ApplyBuildingTimer(GameMessage* message);

#pragma once
// Game messages 276 (a unit joins a building's work crew) and 522 (a unit enters a tower as its
// garrison) share one 4-byte layout: a u32 with bits 0-13 the unit id, bits 14-17 the unit's
// owner, bits 18-31 the building id. Both go to everyone, not urgent.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kWorkCrewMessage = 276;
inline constexpr uint16_t kGarrisonMessage = 522;
inline constexpr int kUnitAtBuildingRecordSize = 4;

struct UnitAtBuildingRecord {
    static constexpr int kSize = kUnitAtBuildingRecordSize;

    int16_t unitId = 0;
    int16_t player = 0;
    int16_t buildingId = 0;

    void Encode(uint8_t out[kUnitAtBuildingRecordSize]) const;
    static UnitAtBuildingRecord Decode(const uint8_t in[kUnitAtBuildingRecordSize]);
    // An owner 0-6; the ids are the handler's to look up.
    bool IsValid() const;
};

void SendWorkCrewJoin(const UnitAtBuildingRecord& record);
// The handler of 276: the unit leaves play for good and adds its work value to the crew of a
// building of its owner that yields resources, at most 8.
void ApplyWorkCrew(GameMessage* message);
void SendGarrisonEnter(const UnitAtBuildingRecord& record);

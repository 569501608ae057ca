/*
 * Packs and unpacks the leave message and applies both directions of garrison traffic, a unit
 * leaving a tower and a unit entering one. Each handler checks the decoded values, looks up unit
 * and building, then checks the garrison state. A failure at any step counts the message as
 * dropped before anything has changed.
 */
#include "net/LeaveGarrisonMessage.h"

#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/ObjectCreation.h"
#include "net/UnitAtBuildingMessage.h"
#include "rules/SideRecord.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

namespace {

constexpr uint32_t kIdMask = 0x3FFF;

}  // namespace

// Tower 5, owner 2 and unit 9 give 5 + (2 << 14) + (9 << 17) = 0x128005. Ids outside 0 to 16383
// lose their upper bits here: -1 comes back as 16383.
void LeaveGarrisonRecord::Encode(uint8_t out[kLeaveGarrisonRecordSize]) const {
    const uint32_t head = (static_cast<uint32_t>(towerId) & kIdMask) | (static_cast<uint32_t>(owner & 0x7) << 14) |
                          ((static_cast<uint32_t>(unitId) & kIdMask) << 17);
    StoreU32(out, head);
    out[4] = x;
    out[5] = y;
}

LeaveGarrisonRecord LeaveGarrisonRecord::Decode(const uint8_t in[kLeaveGarrisonRecordSize]) {
    const uint32_t head = LoadU32(in);
    LeaveGarrisonRecord record;
    record.towerId = static_cast<int16_t>(head & kIdMask);
    record.owner = static_cast<uint8_t>((head >> 14) & 0x7);
    record.unitId = static_cast<int16_t>((head >> 17) & kIdMask);
    record.x = in[4];
    record.y = in[5];
    return record;
}

void SendLeaveGarrison(const LeaveGarrisonRecord& record) {
    SendToAll(record);
}

void ApplyLeaveGarrison(GameMessage* message) {
    const LeaveGarrisonRecord r = LeaveGarrisonRecord::Decode(message->payload);
    // Both coordinates are unsigned bytes, so only the upper bounds need a test.
    const bool onMap = gMap != nullptr && r.x < gMap->WidthInTiles() && r.y < gMap->HeightInTiles();
    if (!IsValidSide(r.owner) || !onMap || gObjects == nullptr || !ValidateObjectId(r.towerId) ||
        !ValidateObjectId(r.unitId)) {
        CountDroppedMessage();
        return;
    }
    Building* building = gObjects->FindBuilding(r.towerId, r.owner);
    Unit* unit = gObjects->FindUnit(r.unitId);
    if (building == nullptr || unit == nullptr || !unit->IsGarrisoned()) {
        CountDroppedMessage();
        return;
    }
    bool inside = false;
    // IsGarrisoned does not tell which building holds the unit, so this tower's own list must name
    // it. The second bound stops the loop at kGarrisonCapacity entries even if the crew count is
    // larger.
    for (int i = 0; i < building->GetCrew() && i < kGarrisonCapacity; ++i) {
        if (building->Garrison()[i] == r.unitId) inside = true;
    }
    if (!inside) {
        CountDroppedMessage();
        return;
    }
    building->UngarrisonUnit(unit, r.x, r.y);
}

void ApplyGarrison(GameMessage* message) {
    const UnitAtBuildingRecord r = UnitAtBuildingRecord::Decode(message->payload);
    if (!r.IsValid() || gObjects == nullptr || !ValidateObjectId(r.unitId) || !ValidateObjectId(r.buildingId)) {
        CountDroppedMessage();
        return;
    }
    Unit* unit = gObjects->FindUnit(r.unitId, r.player);
    Building* tower = gObjects->FindBuilding(r.buildingId, r.player);
    // Refusing a unit that is already garrisoned keeps a repeated message from entering it twice.
    if (unit == nullptr || tower == nullptr || tower->GetGarrisonCapacity(false) == 0 || unit->IsGarrisoned()) {
        CountDroppedMessage();
        return;
    }
    tower->GarrisonUnit(unit);
}

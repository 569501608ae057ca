#include "net/BuildingTimerMessage.h"

#include "engine/core/LittleEndian.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "platform/win/PlatformClock.h"
#include "rules/SideRecord.h"
#include "world/Building.h"
#include "world/ObjectManager.h"

#include <algorithm>

void BuildingTimerRecord::Encode(uint8_t out[kBuildingTimerRecordSize]) const {
    StoreI32(out + 0, buildingId);
    StoreI32(out + 4, owner);
    StoreI16(out + 8, hitPoints);
    StoreI32(out + 10, senderClockMs);
}

BuildingTimerRecord BuildingTimerRecord::Decode(const uint8_t in[kBuildingTimerRecordSize]) {
    BuildingTimerRecord record;
    record.buildingId = LoadI32(in + 0);
    record.owner = LoadI32(in + 4);
    record.hitPoints = LoadI16(in + 8);
    record.senderClockMs = LoadI32(in + 10);
    return record;
}

void SendBuildingTimer(const Building& building) {
    BuildingTimerRecord record;
    record.buildingId = building.GetId();
    record.owner = building.GetOwner();
    record.hitPoints = building.GetHitPoints();
    record.senderClockMs = static_cast<int32_t>(PlatformTimeMs());
    uint8_t payload[kBuildingTimerRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kBuildingTimerMessage, payload, kBuildingTimerRecordSize, true);
}

void ApplyBuildingTimer(GameMessage* message) {
    const BuildingTimerRecord record = BuildingTimerRecord::Decode(message->payload);
    if (record.owner < 0 || record.owner >= kSideCount || record.hitPoints < 0 || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    GameObject* object = gObjects->FindById(record.buildingId, record.owner);
    if (object == nullptr || object->GetKind() != kObjectKindBuilding) {
        CountDroppedMessage();
        return;
    }
    auto* building = static_cast<Building*>(object);
    if (!building->IsWorkPending()) return;
    BuildingStats& stats = building->Stats();
    stats.hitPoints = std::min(record.hitPoints, std::max<int16_t>(stats.maxHitPoints, 1));
    building->FinishWork();
}

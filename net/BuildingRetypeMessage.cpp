#include "net/BuildingRetypeMessage.h"

#include "engine/core/LittleEndian.h"
#include "map/BuildingSprite.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "rules/TypeLookup.h"
#include "scenario/GameStatistics.h"
#include "world/Building.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"

#include <algorithm>
#include <limits>

namespace {

// What an upgrade adds to the hit points and to their maximum.
constexpr int32_t kUpgradeHitPoints = 100;

int16_t AddSaturated(int16_t value, int32_t amount) {
    return static_cast<int16_t>(std::min<int32_t>(value + amount, std::numeric_limits<int16_t>::max()));
}

}  // namespace

void BuildingRetypeRecord::Encode(uint8_t out[kBuildingRetypeRecordSize]) const {
    StoreI32(out + 0, buildingId);
    StoreI32(out + 4, owner);
    StoreU32(out + 8, code);
}

BuildingRetypeRecord BuildingRetypeRecord::Decode(const uint8_t in[kBuildingRetypeRecordSize]) {
    BuildingRetypeRecord record;
    record.buildingId = LoadI32(in + 0);
    record.owner = LoadI32(in + 4);
    record.code = LoadU32(in + 8);
    return record;
}

void SendBuildingRetype(int32_t buildingId, int16_t owner, uint32_t code) {
    const BuildingRetypeRecord record{buildingId, owner, code};
    uint8_t payload[kBuildingRetypeRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kBuildingRetypeMessage, payload, kBuildingRetypeRecordSize, true);
}

void ApplyUnitRetype(GameMessage* message) {
    const BuildingRetypeRecord record = BuildingRetypeRecord::Decode(message->payload);
    const int16_t typeIndex = FindBuildingTypeIndex(record.code);
    if (record.owner < 0 || record.owner >= kSideCount || typeIndex < 0 || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    GameObject* object = gObjects->FindById(record.buildingId, record.owner);
    if (object == nullptr || object->GetKind() != kObjectKindBuilding || object->GetSprite() == nullptr) {
        CountDroppedMessage();
        return;
    }
    auto* building = static_cast<Building*>(object);
    MapSprite* sprite = building->GetSprite();
    if (sprite->GetCode() == record.code) return;
    BuildingStats& stats = building->Stats();
    // The level byte of the statistics counts the upgrades.
    ++stats.flag58;
    // Test worlds give buildings plain sprites; only a building sprite changes its pictures.
    if (auto* pictures = dynamic_cast<BuildingSprite*>(sprite)) pictures->SetBuildingType(record.code);
    stats.typeIndex = typeIndex;
    stats.maxHitPoints = AddSaturated(stats.maxHitPoints, kUpgradeHitPoints);
    stats.hitPoints = AddSaturated(stats.hitPoints, kUpgradeHitPoints);
    building->UnlinkFromPlayerList();
    building->LinkToPlayerList();
    sprite->Invalidate();
    (void)RecordBuildingStatistic(typeIndex, kBuildingEventUpgraded, building->GetOwner(), -1);
    gInterfaceHooks->ObjectChanged(building->GetOwner(), building->GetId());
}

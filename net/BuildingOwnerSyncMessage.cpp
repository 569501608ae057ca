#include "net/BuildingOwnerSyncMessage.h"

#include "audio/MusicManager.h"
#include "engine/core/LittleEndian.h"
#include "map/MapSprite.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformClock.h"
#include "rules/Side.h"
#include "rules/SideRecord.h"
#include "scenario/GameStatistics.h"
#include "world/Building.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/Quest.h"

namespace {

constexpr int kCapturedMusicCue = 8;
// The capture goal of the quests.
constexpr int16_t kCaptureGoalEvent = 2;

}  // namespace

void BuildingOwnerSyncRecord::Encode(uint8_t out[kBuildingOwnerSyncRecordSize]) const {
    StoreI32(out, id);
    StoreI16(out + 4, newOwner);
    StoreI32(out + 6, time);
}

BuildingOwnerSyncRecord BuildingOwnerSyncRecord::Decode(const uint8_t in[kBuildingOwnerSyncRecordSize]) {
    return BuildingOwnerSyncRecord{LoadI32(in), LoadI16(in + 4), LoadI32(in + 6)};
}

void SendBuildingOwnerSync(int32_t buildingId, int16_t newOwner) {
    const BuildingOwnerSyncRecord record{buildingId, newOwner, static_cast<int32_t>(PlatformTimeMs())};
    uint8_t payload[kBuildingOwnerSyncRecordSize];
    record.Encode(payload);
    SendGameMessageToAll(kBuildingOwnerSyncMessage, payload, kBuildingOwnerSyncRecordSize, false);
}

void ApplyBuildingOwnerSync(GameMessage* message) {
    const BuildingOwnerSyncRecord record = BuildingOwnerSyncRecord::Decode(message->payload);
    GameObject* object =
        ValidateObjectId(record.id) && gObjects != nullptr ? gObjects->FindById(record.id) : nullptr;
    if (object == nullptr || object->GetKind() != kObjectKindBuilding || !IsValidSide(record.newOwner)) {
        CountDroppedMessage();
        return;
    }
    auto* building = static_cast<Building*>(object);
    const int16_t formerOwner = building->GetOwner();
    // The host's answer reaches its own machine too; a building already handed over stays.
    if (formerOwner == record.newOwner || building->GetState() == kObjectStateDead) return;
    Quest::CheckGoal(kCaptureGoalEvent, record.newOwner, building);
    const bool working = building->IsWorkPending();
    const uint32_t code = building->GetCode();
    building->HandOverTo(record.newOwner);
    Side::RemoveBuilding(formerOwner, code);
    Side::AddBuilding(record.newOwner, code);
    const int16_t typeIndex = building->Stats().typeIndex;
    (void)RecordBuildingStatistic(typeIndex, kBuildingEventCaptured, record.newOwner, formerOwner);
    if (!working) {
        (void)RecordBuildingStatistic(typeIndex, kBuildingEventLost, formerOwner, record.newOwner);
        (void)RecordBuildingStatistic(typeIndex, kBuildingEventMade, record.newOwner, formerOwner);
    }
    if (building->GetSprite() != nullptr) building->GetSprite()->Invalidate();
    gInterfaceHooks->ObjectChanged(formerOwner, building->GetId());
    gInterfaceHooks->ObjectChanged(record.newOwner, building->GetId());
    if (record.newOwner == gLocalPlayer) PlayMusicCue(kCapturedMusicCue);
}

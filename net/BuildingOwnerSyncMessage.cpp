/*
 * Announces a change of a building's owner and carries it out on each receiving machine. The
 * handler reads what it needs of the old state, hands the building over, and then moves the type
 * counts, statistics and interface panels from the former owner to the new one. A second message
 * naming the same owner changes nothing.
 */
#include "net/BuildingOwnerSyncMessage.h"

#include "audio/MusicManager.h"
#include "map/MapSprite.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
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

void SendBuildingOwnerSync(int32_t buildingId, int16_t newOwner) {
    SendToAll(BuildingOwnerSyncRecord{buildingId, newOwner, static_cast<int32_t>(PlatformTimeMs())});
}

void ApplyBuildingOwnerSync(GameMessage* message) {
    const BuildingOwnerSyncRecord record = BuildingOwnerSyncRecord::Decode(message->payload);
    Building* building =
        ValidateObjectId(record.id) && gObjects != nullptr ? gObjects->FindBuilding(record.id) : nullptr;
    if (building == nullptr || !IsValidSide(record.newOwner)) {
        CountDroppedMessage();
        return;
    }
    const int16_t formerOwner = building->GetOwner();
    // The host's answer reaches its own machine too; a building already handed over stays.
    if (formerOwner == record.newOwner || building->GetState() == kObjectStateDead) return;
    // The goal is checked while the building still belongs to its former owner.
    Quest::CheckGoal(kCaptureGoalEvent, record.newOwner, building);
    // Read before HandOverTo, which ends the building's work; afterwards the statistics could not
    // tell whether it had been finished.
    const bool working = building->IsWorkPending();
    const uint32_t code = building->GetCode();
    building->HandOverTo(record.newOwner);
    Side::RemoveBuilding(formerOwner, code);
    Side::AddBuilding(record.newOwner, code);
    const int16_t typeIndex = building->Stats().typeIndex;
    (void)RecordBuildingStatistic(typeIndex, kBuildingEventCaptured, record.newOwner, formerOwner);
    // An unfinished building counts only as captured. If player 2 takes a finished one from player
    // 5, it also counts as lost for 5 and made for 2.
    if (!working) {
        (void)RecordBuildingStatistic(typeIndex, kBuildingEventLost, formerOwner, record.newOwner);
        (void)RecordBuildingStatistic(typeIndex, kBuildingEventMade, record.newOwner, formerOwner);
    }
    if (building->GetSprite() != nullptr) building->GetSprite()->Invalidate();
    gInterfaceHooks->ObjectChanged(PanelEvent::Removed, formerOwner, building->GetId());
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, record.newOwner, building->GetId());
    // The cue sounds only on the machine of the player who gained the building.
    if (record.newOwner == gLocalPlayer) PlayMusicCue(kCapturedMusicCue);
}

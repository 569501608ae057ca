/*
 * Sends a building's id, owner and hit points when its work is done, and on receipt brings the
 * matching building to those hit points before finishing its work.
 */
#include "net/BuildingTimerMessage.h"

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "platform/win/PlatformClock.h"
#include "rules/SideRecord.h"
#include "world/Building.h"
#include "world/ObjectManager.h"

#include <algorithm>

void SendBuildingTimer(const Building& building) {
    BuildingTimerRecord record;
    record.buildingId = building.GetId();
    record.owner = building.GetOwner();
    record.hitPoints = building.GetHitPoints();
    record.senderClockMs = static_cast<int32_t>(PlatformTimeMs());
    SendToAll(record);
}

void ApplyBuildingTimer(GameMessage* message) {
    const BuildingTimerRecord record = BuildingTimerRecord::Decode(message->payload);
    if (record.owner < 0 || record.owner >= kSideCount || record.hitPoints < 0 || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    Building* building = gObjects->FindBuilding(record.buildingId, record.owner);
    if (building == nullptr) {
        CountDroppedMessage();
        return;
    }
    // Not counted as dropped: the message is well formed, the building just has no work to finish.
    if (!building->IsWorkPending()) return;
    BuildingStats& stats = building->Stats();
    // With a maximum of 600, a record of 900 gives 600 and one of 450 stays 450. A maximum of 0 or
    // less counts as 1.
    stats.hitPoints = std::min(record.hitPoints, std::max<int16_t>(stats.maxHitPoints, 1));
    building->FinishWork();
}

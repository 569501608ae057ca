/*
 * Upgrades a building in place: the object and its id stay, while its pictures, type index, hit
 * points and list entry follow the new type code. The sprite's code tells whether the upgrade has
 * already been applied.
 */
#include "net/BuildingRetypeMessage.h"

#include "map/BuildingSprite.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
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

// The sum is formed in 32 bits and then capped: 32700 + 100 becomes 32767 instead of wrapping to a
// negative number.
int16_t AddSaturated(int16_t value, int32_t amount) {
    return static_cast<int16_t>(std::min<int32_t>(value + amount, std::numeric_limits<int16_t>::max()));
}

}  // namespace

void SendBuildingRetype(int32_t buildingId, int16_t owner, uint32_t code) {
    SendToAll(BuildingRetypeRecord{buildingId, owner, code});
}

void ApplyBuildingRetype(GameMessage* message) {
    const BuildingRetypeRecord record = BuildingRetypeRecord::Decode(message->payload);
    const int16_t typeIndex = FindBuildingTypeIndex(record.code);
    if (record.owner < 0 || record.owner >= kSideCount || typeIndex < 0 || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    Building* building = gObjects->FindBuilding(record.buildingId, record.owner);
    if (building == nullptr || building->GetSprite() == nullptr) {
        CountDroppedMessage();
        return;
    }
    MapSprite* sprite = building->GetSprite();
    // A repeated message stops here, so the level and hit points are not raised twice.
    if (sprite->GetCode() == record.code) return;
    BuildingStats& stats = building->Stats();
    // The level byte of the statistics counts the upgrades.
    ++stats.flag58;
    // Test worlds give buildings plain sprites; only a building sprite changes its pictures.
    if (auto* pictures = dynamic_cast<BuildingSprite*>(sprite)) pictures->SetBuildingType(record.code);
    stats.typeIndex = typeIndex;
    stats.maxHitPoints = AddSaturated(stats.maxHitPoints, kUpgradeHitPoints);
    // Both values rise alike, so damage is kept: 300 of 500 becomes 400 of 600.
    stats.hitPoints = AddSaturated(stats.hitPoints, kUpgradeHitPoints);
    // The building is linked into its owner's list afresh after the type index has changed.
    building->UnlinkFromPlayerList();
    building->LinkToPlayerList();
    sprite->Invalidate();
    (void)RecordBuildingStatistic(typeIndex, kBuildingEventUpgraded, building->GetOwner(), -1);
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, building->GetOwner(), building->GetId());
}

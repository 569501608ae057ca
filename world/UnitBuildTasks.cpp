// What a unit does on reaching the place of a task order: lay down the site, start building or
// repairing, join a work crew, enter a tower. Each only tests and sends the message that every
// machine applies; the building's side of them lies with the building.

#include "world/Unit.h"

#include "engine/core/GameClock.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/UnitSoundEvents.h"
#include "net/BuildingSiteMessage.h"
#include "net/BuildingWorkMessage.h"
#include "net/MessageRecord.h"
#include "net/PlayerState.h"
#include "net/UnitAtBuildingMessage.h"
#include "platform/win/PlatformClock.h"
#include "rules/BuildOptions.h"
#include "rules/BuildingType.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "scenario/GameWorldState.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/PlacementChecks.h"

#include <cstdlib>

namespace {

// The build menus searched for the site's costs, in this order: race buildings, the second
// list, towers and walls.
constexpr int16_t kBuildMenus[] = {2, 4, 8};
constexpr int16_t kSoundCannotPlace = 14;
constexpr int32_t kMsPerSecond = 1000;
// Announcements of a short resource, by resource 0-3.
constexpr int16_t kShortAnnouncement[kResourceCount] = {17, 19, 20, 18};
constexpr int32_t kWorkCrewLimit = 8;
constexpr int16_t kGarrisonLimit = 4;
constexpr int32_t kGarrisonReach = 5;

Building* FindBuilding(int32_t id) { return gObjects != nullptr ? gObjects->FindBuilding(id) : nullptr; }

}  // namespace

bool Unit::PlaceBuilding(uint32_t code, int32_t x, int32_t y) {
    const BuildingType* type = FindBuildingType(code);
    if (type == nullptr || !IsValidSide(mOwner)) return false;
    const int32_t anchorY = y - ((type->footprintHeight - 1) >> 1);

    BuildOption menu[kUnitBuildListCapacity] = {};
    const BuildOption* entry = nullptr;
    for (int16_t category : kBuildMenus) {
        const int16_t count = GetCommands(category, menu, 0);
        for (int16_t i = 0; i < count && entry == nullptr; ++i) {
            if (menu[i].code == code) entry = &menu[i];
        }
        if (entry != nullptr) break;
    }
    // A build time of 0 would give the site a zero span to divide its progress by.
    if (entry == nullptr || entry->buildTime <= 0) return false;

    const bool local = mOwner == gLocalPlayer;
    int32_t px = 0;
    int32_t py = 0;
    if (gMap != nullptr) gMap->TileToViewPixel(x, anchorY, &px, &py);
    if (!CanPlaceObject(code, px, py, this, local)) {
        if (local) PostUnitSoundEvent(mSprite, 1, kSoundCannotPlace);
        return false;
    }

    if (gComputerPlayer[mOwner] == 0) {
        const int16_t* stock = gSides[mOwner].resources;
        bool affordable = true;
        for (int r : {2, 1, 0}) {
            if (stock[r] >= entry->costs[r]) continue;
            if (local && gScene != nullptr) (void)gScene->PlayAnnouncement(kShortAnnouncement[r]);
            affordable = false;
        }
        if (stock[3] < entry->costs[3]) {
            if (local && gScene != nullptr) (void)gScene->PlayAnnouncement(kShortAnnouncement[3]);
            return false;
        }
        if (!affordable) return false;
    }

    BuildingSiteRecord site;
    site.id = -1;
    site.code = code;
    for (int r = 0; r < kResourceCount; ++r) site.costs[r] = entry->costs[r];
    site.buildTimeMs = entry->buildTime * kMsPerSecond;
    site.player = mOwner;
    site.builderId = static_cast<int16_t>(mId);
    site.anchorX = static_cast<uint8_t>(x);
    site.anchorY = static_cast<uint8_t>(anchorY);
    SendBuildingSiteToHost(site);
    return true;
}

bool Unit::StartRepair(int16_t player, int32_t buildingId, int32_t x, int32_t y) {
    (void)player;
    (void)x;
    (void)y;
    Building* building = FindBuilding(buildingId);
    if (building == nullptr || !building->IsWorkPending() || building->GetWorker() != nullptr) return false;
    const int32_t total = building->GetWorkEnd() - building->GetWorkStart();
    // A site without a span has nothing to continue; its message would carry a zero divisor.
    if (total <= 0) return false;
    const int16_t percent = building->GetWorkPercent();
    BuildingWorkRecord work;
    work.buildingId = buildingId;
    work.hitPoints = building->GetHitPoints();
    work.spriteFrame = static_cast<int16_t>(building->GetSprite() != nullptr ? building->GetSprite()->frame : 0);
    work.remainingMs = static_cast<int32_t>(static_cast<int64_t>(total) * (100 - percent) / 100);
    work.totalMs = total;
    work.release = 0;
    work.senderClockMs = static_cast<int32_t>(PlatformTimeMs());
    work.workerId = mId;
    work.percent = static_cast<uint8_t>(percent < 0 ? 0 : (percent > 100 ? 100 : percent));
    SendToAll(work);
    return true;
}

bool Unit::StartWorkAt(int16_t player, int32_t buildingId, int32_t x, int32_t y) {
    (void)x;
    (void)y;
    Building* building = FindBuilding(buildingId);
    if (building == nullptr || !building->YieldsResources()) return false;
    // Another player's site: the unit stands by it, its order done.
    if (building->GetOwner() != player) return true;
    if (building->GetCrew() >= kWorkCrewLimit) return false;
    UnitAtBuildingRecord join;
    join.unitId = static_cast<int16_t>(mId);
    join.player = mOwner;
    join.buildingId = static_cast<int16_t>(buildingId);
    SendWorkCrewJoin(join);
    return true;
}

bool Unit::StartGarrison(int16_t player, int32_t towerId, int32_t x, int32_t y) {
    (void)x;
    (void)y;
    Building* tower = FindBuilding(towerId);
    if (tower == nullptr || tower->GetGarrisonCapacity(true) == 0 || tower->GetOwner() != player ||
        tower->GetCrew() >= kGarrisonLimit || mSprite == nullptr || tower->GetSprite() == nullptr) {
        return false;
    }
    const MapSprite* own = mSprite;
    const MapSprite* at = tower->GetSprite();
    if (std::abs(own->GetTileColumn() - at->GetTileColumn()) > kGarrisonReach ||
        std::abs(own->GetTileRow() - at->GetTileRow()) > kGarrisonReach) {
        return false;
    }
    UnitAtBuildingRecord enter;
    enter.unitId = static_cast<int16_t>(mId);
    enter.player = mOwner;
    enter.buildingId = static_cast<int16_t>(towerId);
    SendGarrisonEnter(enter);
    return true;
}

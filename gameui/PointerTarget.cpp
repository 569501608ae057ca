/*
 * Finds what lies under a screen point and which command that object offers the selected units.
 * The flow starts with LocatePointer: ObjectUnderPointer picks its scene filter from the tile's
 * fog flags, and OwnObjectCommand then matches the object against the leading unit's abilities.
 * The selection tests read the current selection and the local player on each call, so no state is
 * held between calls.
 */
#include "gameui/PointerTarget.h"

#include "gameui/PlayerCommand.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "net/PlayerState.h"
#include "rules/AbilityMask.h"
#include "rules/Alliances.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

namespace {

constexpr uint32_t kAbilityEatsLivestock = 0x00000080;  // bit 7
constexpr int16_t kWorkCrewLimit = 8;
constexpr int16_t kGarrisonLimit = 4;

}  // namespace

PointerTile LocatePointer(int32_t x, int32_t y) {
    PointerTile tile;
    // Without a map the default tile comes back, (0, 0) with both flags clear, which reads as a
    // visible tile.
    if (gMap == nullptr) return tile;
    gMap->ScreenToTile(x, y, &tile.x, &tile.y);
    if (gFogOfWar != nullptr) {
        tile.unexplored = gFogOfWar->IsShroudEnabled() && !gFogOfWar->IsTileExplored(tile.x, tile.y);
        tile.fogged = gFogOfWar->IsFogEnabled() && !gFogOfWar->IsTileVisible(tile.x, tile.y);
    }
    return tile;
}

GameObject* FirstObjectAt(int32_t x, int32_t y, uint32_t filter) {
    if (gScene == nullptr || gMap == nullptr) return nullptr;
    MapSprite* found[kSceneNearestCandidates] = {};
    if (gScene->CollectSpritesAtPoint(x, y, filter, found, 0) <= 0 || found[0] == nullptr) return nullptr;
    return found[0]->owner;
}

GameObject* ObjectUnderPointer(int32_t x, int32_t y, const PointerTile& tile) {
    if (tile.unexplored) return nullptr;
    if (tile.fogged) {
        if (GameObject* building = FirstObjectAt(x, y, kOthersSeenBuildings)) return building;
        // Neither fogged filter carries the allied bit (9), so an ally's unit on a fogged tile is
        // not found.
        return FirstObjectAt(x, y, kOwnLiveObjects);
    }
    return FirstObjectAt(x, y, kAnyLiveObject);
}

GameObject* FirstSelectedObject() { return gObjects != nullptr ? gObjects->GetFirstSelected() : nullptr; }

bool IsLocalPlayers(const GameObject* object) { return object != nullptr && object->GetOwner() == gLocalPlayer; }

bool SelectionIsOwnUnits() {
    const GameObject* first = FirstSelectedObject();
    return first != nullptr && first->GetKind() == kObjectKindUnit && IsLocalPlayers(first);
}

bool IsAlliedWithLocal(const GameObject* object) {
    return object != nullptr && !IsLocalPlayers(object) && IsAllyOf(gLocalPlayer, object->GetOwner());
}

bool TakesConstructionWork(const GameObject& object) {
    const Building* building = ObjectCast<Building>(&object);
    return building != nullptr && building->IsWorkPending() && building->GetWorker() == nullptr;
}

// The first match wins, so a damaged mine sends a builder to repair before work is considered.
// Both limits read the same crew count: with 5 inside, a worker is still offered work (below 8),
// but no unit is offered the garrison (4 or more). Ownership is not tested here.
int16_t OwnObjectCommand(const Unit& first, const GameObject& object) {
    if (const Building* building = ObjectCast<Building>(&object)) {
        if (TakesConstructionWork(object) && first.GetBuildPower() != 0) return kCommandRepair;
        if (building->YieldsResources() && building->GetCrew() < kWorkCrewLimit && first.GetWorkerKind() != 0) {
            return kCommandWork;
        }
        if (building->GetGarrisonCapacity(false) > 0 && building->GetCrew() < kGarrisonLimit &&
            first.CanBoardTransport()) {
            return kCommandGarrison;
        }
    }
    const Unit* unit = ObjectCast<Unit>(&object);
    if (unit == nullptr) return kCommandNone;
    if ((first.GetAbilityMask() & kAbilityEatsLivestock) != 0 && unit->IsLivestock()) return kCommandAttack;
    // The leading unit may have neither bit, while the object must be a transport.
    if ((first.GetAbilityMask() & (kAbilityAirborne | kAbilityNoTransport)) == 0 &&
        (unit->GetAbilityMask() & kAbilityTransport) != 0) {
        return kCommandBoard;
    }
    return kCommandNone;
}

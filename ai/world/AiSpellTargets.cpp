/*
 * Weighs the units and buildings in a square of map tiles and uses that to decide whether a caster
 * should cast by itself. CountUnitsInSquare walks the objects of each side in turn and drops those
 * that fail the position, hiding, kind, side, health or type test. AiShouldAutoCast only fills in
 * a query around the caster and asks whether anything was found.
 */
#include "ai/world/AiSpellTargets.h"

#include "engine/core/FourCharCode.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "rules/Alliances.h"
#include "rules/SideRecord.h"
#include "world/Building.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

#include <algorithm>

namespace {

constexpr int32_t kAutoCastHalfSize = 14;
constexpr uint32_t kMarkedFlag = uint32_t{1} << 27;
constexpr int32_t kHitPointsPerWeight = 32;

bool IsInsideSomething(const GameObject& object) {
    if (object.IsHidden()) return true;
    const Unit* unit = ObjectCast<Unit>(&object);
    return unit != nullptr && (unit->IsAboard() || unit->IsGarrisoned());
}

bool IsResourceBuilding(const GameObject& object) {
    const MapSprite* sprite = object.GetSprite();
    return object.GetKind() == kObjectKindBuilding && sprite != nullptr &&
           FourCharCodeChar(sprite->GetCode(), 1) == 'R';
}

// The side's own objects count as friends without asking for an alliance. Any filter other than
// all or friends selects the enemies.
bool PassesSide(const SquareCount& query, int16_t owner) {
    if (query.sideFilter == kCountAllSides) return true;
    const bool friendly = owner == query.side || IsAllyOf(query.side, owner);
    return query.sideFilter == kCountFriends ? friendly : !friendly;
}

bool PassesKind(const SquareCount& query, const GameObject& object) {
    const int16_t kind = object.GetKind();
    if (kind != kObjectKindUnit && kind != kObjectKindBuilding) return false;
    if (query.kindFilter == kCountUnits) return kind == kObjectKindUnit;
    if (query.kindFilter == kCountBuildings) return kind == kObjectKindBuilding;
    return true;
}

// With a maximum of 100, an object at 40 passes as wounded and alive, one at 100 as full and
// alive, one at 0 as dead.
bool PassesHealth(const SquareCount& query, const GameObject& object) {
    const int16_t hitPoints = object.GetHitPoints();
    const int16_t maximum = object.GetMaxHitPoints(1);
    switch (query.healthFilter) {
        case kCountDead: return hitPoints <= 0;
        case kCountWounded: return hitPoints > 0 && hitPoints < maximum;
        case kCountFullHealth: return hitPoints >= maximum;
        case kCountAlive: return hitPoints > 0;
        default: return true;
    }
}

// The mark is a bit in a Unit's ability mask, so a building never passes the marked filter.
bool PassesType(const SquareCount& query, const GameObject& object) {
    if (query.typeFilter != kCountMarked) return true;
    const Unit* unit = ObjectCast<Unit>(&object);
    return unit != nullptr && (unit->GetAbilityMask() & kMarkedFlag) != 0;
}

}  // namespace

int32_t CountUnitsInSquare(const SquareCount& query, GameObject** last) {
    if (last != nullptr) *last = nullptr;
    if (gObjects == nullptr) return 0;
    // Both edges belong to the square: a half size of 14 spans 29 tiles each way before the map's
    // borders cut it.
    int32_t left = query.centreX - query.halfSize;
    int32_t top = query.centreY - query.halfSize;
    int32_t right = query.centreX + query.halfSize;
    int32_t bottom = query.centreY + query.halfSize;
    if (gMap != nullptr) {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, gMap->WidthInTiles() - 1);
        bottom = std::min(bottom, gMap->HeightInTiles() - 1);
    }
    int32_t count = 0;
    for (int player = 0; player < kSideCount; ++player) {
        for (GameObject* object = gObjects->FirstObjectOf(player); object != nullptr;
             object = object->GetNextOfPlayer()) {
            const MapSprite* sprite = object->GetSprite();
            if (sprite == nullptr) continue;
            const int32_t x = sprite->GetTileColumn();
            const int32_t y = sprite->GetTileRow();
            if (x < left || x > right || y < top || y > bottom) continue;
            if (IsInsideSomething(*object) || IsResourceBuilding(*object)) continue;
            if (!PassesKind(query, *object) || !PassesSide(query, object->GetOwner())) continue;
            if (!PassesHealth(query, *object) || !PassesType(query, *object)) continue;
            // The result is a weight, not a number of objects: each adds 1, plus 1 for every full
            // 32 maximum hit points, so 100 gives 1 + 3 = 4.
            count += 1 + object->GetMaxHitPoints(1) / kHitPointsPerWeight;
            // Ends up as the last match in walking order, which says nothing about its distance
            // from the centre.
            if (last != nullptr) *last = object;
            if (query.stopAt > 0 && count >= query.stopAt) return count;
        }
    }
    return count;
}

bool AiShouldAutoCast(const GameObject* caster) {
    if (caster == nullptr || caster->GetSprite() == nullptr) return false;
    SquareCount query;
    query.centreX = caster->GetSprite()->GetTileColumn();
    query.centreY = caster->GetSprite()->GetTileRow();
    query.halfSize = kAutoCastHalfSize;
    query.side = caster->GetOwner();
    query.sideFilter = kCountEnemies;
    query.kindFilter = kCountUnits;
    query.healthFilter = kCountAlive;
    query.typeFilter = kCountMarked;
    // One match already settles the answer, so the walk stops there. The caster cannot match
    // itself, because its own side is never an enemy.
    query.stopAt = 1;
    return CountUnitsInSquare(query) > 0;
}

/*
 * Answers what stands in a footprint and whether a mover may stand there, and reads or writes the
 * per-cell areas, regions, item piles and reservations. The two placement tests check the ground
 * terrain first, then gather raw ids with CollectOccupants and reduce them to one entry per object
 * through the objects' marks. The resulting list can be narrowed to a player's blockers or
 * searched for a hostile one. The marks live on the shared objects, so one test must finish before
 * another starts.
 */
#include "world/PathGrid.h"

#include "map/Map.h"
#include "net/NetSession.h"
#include "rules/Alliances.h"
#include "rules/TerrainMoveCost.h"
#include "scenario/EventSystem.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"
#include "world/PathSearch.h"
#include "world/Unit.h"

namespace {

constexpr int32_t kWaterGroundType = 3;

// An offline game hosts itself.
bool IsHostingMachine() {
    return gNetSession == nullptr || !gNetSession->IsInSession() || gNetSession->IsHost();
}

void Append(OccupantList& list, int16_t id) {
    if (list.count < kOccupantListCapacity) list.ids[list.count++] = id;
}

GameObject* ObjectOfId(int16_t id) { return gObjects != nullptr ? gObjects->FindById(id, -1) : nullptr; }

int16_t ListedId(const GameObject* object) {
    if (object == nullptr) return -1;
    const int16_t kind = object->GetKind();
    if (kind != kObjectKindUnit && kind != kObjectKindBuilding) return -1;
    return static_cast<int16_t>(object->GetId());
}

}  // namespace

// --- footprint occupants ---

void PathGrid::CollectOccupants(int32_t x, int32_t y, int32_t size, int32_t layer, OccupantList& out,
                                const GameObject* excludedA, const GameObject* excludedB) const {
    out.count = 0;
    // The anchor is in the bottom row, and for size 2 in the left column: at (10, 10) size 2
    // covers columns 10-11 and rows 9-10, size 3 covers columns 9-11 and rows 8-10.
    const int32_t left = x - (size - 1) / 2;
    for (int32_t row = y - size + 1; row <= y; ++row) {
        for (int32_t column = left; column < left + size; ++column) {
            const PathCell* cell = CellAt(column, row, layer);
            if (cell == nullptr) continue;
            GameObject* occupant = cell->occupant;
            if (occupant == nullptr) {
                if ((cell->flags & kCellOccupied) != 0) Append(out, -1);
                continue;
            }
            if (occupant == excludedA || occupant == excludedB) continue;
            // Clears the mark on each object met, so the placement tests can use mark 1 for
            // "already listed". An object covering several cells is appended once per cell here;
            // those tests weed out the repeats.
            occupant->SetMark(0);
            Append(out, ListedId(occupant));
        }
    }
}

// False with an empty list means the terrain refused; false with entries names what stands in the
// way. Units are passed over, as are ids that no longer resolve to an object, while each -1 stays
// and blocks.
bool PathGrid::CanStandIgnoringUnits(int32_t x, int32_t y, int32_t size, int32_t movementKind, OccupantList& list,
                                     const GameObject* excludedA, const GameObject* excludedB) const {
    const int32_t layer = SplitMovementKind(movementKind);
    if (layer == kGroundLayer && !IsTerrainFootprintOk(x, y, movementKind, size)) {
        list.count = 0;
        return false;
    }
    OccupantList all;
    CollectOccupants(x, y, size, layer, all, excludedA, excludedB);
    list.count = 0;
    for (int i = 0; i < all.count; ++i) {
        if (all.ids[i] == -1) {
            Append(list, -1);
            continue;
        }
        GameObject* object = ObjectOfId(all.ids[i]);
        // A building under four cells of the footprint arrives four times: the first sets its mark
        // to 1, the other three are skipped.
        if (object == nullptr || object->GetKind() == kObjectKindUnit || object->GetMark() != 0) continue;
        object->SetMark(1);
        Append(list, all.ids[i]);
    }
    return list.count == 0;
}

// Unlike CanStandIgnoringUnits, units block here too, and so does an id whose object cannot be
// found.
bool PathGrid::CanStandAt(int32_t x, int32_t y, int32_t size, int32_t movementKind, OccupantList& list,
                          const GameObject* excludedA, const GameObject* excludedB) const {
    const int32_t layer = SplitMovementKind(movementKind);
    if (layer == kGroundLayer && !IsTerrainFootprintOk(x, y, movementKind, size)) {
        list.count = 0;
        return false;
    }
    OccupantList all;
    CollectOccupants(x, y, size, layer, all, excludedA, excludedB);
    list.count = 0;
    for (int i = 0; i < all.count; ++i) {
        if (all.ids[i] == -1) {
            Append(list, -1);
            continue;
        }
        GameObject* object = ObjectOfId(all.ids[i]);
        // An id whose object is gone still took the cell: it counts once.
        if (object == nullptr) {
            bool listed = false;
            for (int j = 0; j < list.count; ++j) listed = listed || list.ids[j] == all.ids[i];
            if (!listed) Append(list, all.ids[i]);
            continue;
        }
        if (object->GetMark() != 0) continue;
        object->SetMark(1);
        Append(list, all.ids[i]);
    }
    return list.count == 0;
}

// Keeps buildings, the -1 entries and units whose BlocksPathOf holds for the player. The result is
// built in a local list first, so out and list may be the same object.
void PathGrid::KeepStationaryBlockers(OccupantList& out, const OccupantList& list, int16_t player) {
    OccupantList kept;
    for (int i = 0; i < list.count; ++i) {
        if (list.ids[i] == -1) {
            Append(kept, -1);
            continue;
        }
        GameObject* object = ObjectOfId(list.ids[i]);
        if (object == nullptr) continue;
        const Unit* unit = ObjectCast<Unit>(object);
        if (unit == nullptr || unit->BlocksPathOf(player)) {
            Append(kept, list.ids[i]);
        }
    }
    out = kept;
}

// A listed target wins at once, before its state or owner is looked at. Otherwise the last hostile
// object in list order that is not dead is returned, since each match overwrites the one before;
// null when there is none.
GameObject* PathGrid::FindHostileBlocker(const OccupantList& list, GameObject* target, int16_t player) {
    if (target != nullptr) {
        for (int i = 0; i < list.count; ++i) {
            if (list.ids[i] != -1 && list.ids[i] == target->GetId()) return target;
        }
    }
    GameObject* found = nullptr;
    for (int i = 0; i < list.count; ++i) {
        if (list.ids[i] == -1) continue;
        GameObject* object = ObjectOfId(list.ids[i]);
        if (object == nullptr || object->GetState() == kObjectStateDead) continue;
        // A player's own objects are never hostile to it, whatever the alliance table holds.
        if (object->GetOwner() != player && !IsAllyOf(object->GetOwner(), player)) found = object;
    }
    return found;
}

// --- other queries ---

bool PathGrid::IsCellFreeFor(int32_t x, int32_t y, int32_t mode) const {
    if (mode == 1) {
        const PathCell* cell = CellAt(x, y, kAirLayer);
        return cell != nullptr && (cell->flags & kCellOccupied) == 0;
    }
    const PathCell* cell = CellAt(x, y, kGroundLayer);
    if (cell == nullptr || (cell->flags & kCellOccupied) != 0 || mMap == nullptr) return false;
    if (mode == 0) return mMap->TerrainClassAt(x, y) >= 1;
    if (mode != 2) return false;
    // The neighbours must lie inside the map, so edge cells are refused: with a width of 64,
    // columns 1 to 62 pass.
    if (x < 1 || y < 1 || x > mWidth - 2 || y > mHeight - 2) return false;
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            if (mMap->TerrainTypeAt(x + dx, y + dy) != kWaterGroundType) return false;
        }
    }
    return true;
}

void PathGrid::SetRegionSlot(int32_t x, int32_t y, SectorRegion* region, int32_t slot) {
    if (slot < 1 || slot > kMaxFootprintSize) return;
    if (mCreated && Contains(x, y)) mRegionSlots[slot - 1][static_cast<size_t>(y) * mStride + x] = region;
}

bool PathGrid::SetCellArea(int32_t x, int32_t y, int16_t area, int32_t layer) {
    if (PathCell* cell = CellAt(x, y, layer == kAirLayer ? kAirLayer : kGroundLayer)) cell->areaId = area;
    return true;
}

bool PathGrid::CheckAreaEntered(int16_t player, int32_t x, int32_t y, MapSprite* sprite, int32_t fromX,
                                int32_t fromY, int32_t layer) const {
    if (!IsHostingMachine()) return false;
    const PathCell* cell = CellAt(x, y, layer);
    if (cell == nullptr || cell->areaId == kNoArea) return false;
    // (-1, -1) stands for no previous cell. A move within one area raises nothing; a previous cell
    // off the grid counts as coming from outside.
    if (fromX != -1 || fromY != -1) {
        const PathCell* from = CellAt(fromX, fromY, layer);
        if (from != nullptr && from->areaId == cell->areaId) return false;
    }
    if (gEventSystem != nullptr) gEventSystem->CheckCondition(player, cell->areaId, sprite);
    return true;
}

int32_t PathGrid::GetCellCost(int32_t x, int32_t y, int32_t size, int32_t movementKind) const {
    if (!IsCellOpen(x, y, size, movementKind)) return 0;
    const PathCell* cell = CellAt(x, y, SplitMovementKind(movementKind));
    // IsCellOpen also says yes for the exempt cell and for sizes outside 1 to 3, even off the
    // grid, so the cell needs its own null test.
    if (cell == nullptr) return 0;
    // A reserved site, a building, a feature or an item on the anchor closes it; a unit does not.
    if ((cell->flags & kCellOccupied) != 0 &&
        (cell->occupant == nullptr || cell->occupant->GetKind() != kObjectKindUnit)) {
        return 0;
    }
    const int16_t cost = GetTerrainMoveCost(movementKind, PathSearch::GetTerrainKind(x, y));
    // 0 is reserved for a closed anchor, so a table cost of 0 or less on open ground is raised to
    // 1.
    return cost > 0 ? cost : 1;
}

MapItem* PathGrid::GetItemPile(int32_t x, int32_t y) const {
    const PathCell* cell = CellAt(x, y, kGroundLayer);
    return cell != nullptr ? cell->itemPile : nullptr;
}

void PathGrid::SetItemPile(int32_t x, int32_t y, MapItem* item) {
    if (PathCell* cell = CellAt(x, y, kGroundLayer)) cell->itemPile = item;
}

bool PathGrid::IsSiteReserved(int32_t x, int32_t y) const {
    const PathCell* cell = CellAt(x, y, kGroundLayer);
    return cell != nullptr && cell->siteReserved != 0;
}

void PathGrid::SetSiteReserved(int32_t x, int32_t y, bool reserved) {
    if (PathCell* cell = CellAt(x, y, kGroundLayer)) cell->siteReserved = reserved ? 1 : 0;
}

/*
 * Builds item piles on the map and tells where piles lie or may lie. LayMapItem ties together a
 * sprite, a MapItem, the neutral object list and the ground cell's itemPile pointer, which
 * MapItemAt later reads back. FindCellForNewPile reserves nothing, so its answer holds only until
 * the grid changes.
 */
#include "engine/sprites/SpriteSet.h"
#include "map/ItemSprite.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "world/MapItem.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"

#include <cstdlib>
#include <cstring>

static_assert(kMapItemSpriteCode == MakeSpriteCode("IMAP"));

namespace {

// Without a path grid no cell qualifies. The bounds test comes before CellAt, so the search may
// pass tiles beyond the map's edge.
bool TakesNewPile(int32_t x, int32_t y) {
    if (gPathGrid == nullptr || !IsPileTile(x, y)) return false;
    const PathCell* cell = gPathGrid->CellAt(x, y, kGroundLayer);
    return cell != nullptr && cell->itemPile == nullptr && gPathGrid->IsCellFree(x, y, 1, 0);
}

}  // namespace

bool IsPileTile(int32_t tileX, int32_t tileY) {
    if (tileX < 0 || tileY < 0) return false;
    if (gMap != nullptr && (tileX >= gMap->WidthInTiles() || tileY >= gMap->HeightInTiles())) return false;
    return gPathGrid == nullptr || (tileX < gPathGrid->Width() && tileY < gPathGrid->Height());
}

MapItemRecord EmptyMapItemRecord(int32_t tileX, int32_t tileY) {
    MapItemRecord record;
    std::memset(&record, 0, sizeof record);
    // Has to follow the memset, which would wipe the marks again.
    for (ItemRecord& entry : record.entries) entry.presence = kItemEmptyRecord;
    record.entryCount = 0;
    record.hidden = 1;
    record.tileX = tileX;
    record.tileY = tileY;
    return record;
}

MapItem* LayMapItem(const MapItemRecord& record, const MapItemPicture& picture, int32_t id) {
    // Tested before the two allocations, so a refused tile leaves nothing to free.
    if (!IsPileTile(record.tileX, record.tileY)) return nullptr;
    auto* sprite = new ItemSprite(kMapItemSpriteCode, picture.action, picture.facing, picture.frame, -1);
    auto* item = new MapItem(record, sprite, id);
    sprite->SetOwner(item);
    sprite->PlaceAtTile(record.tileX, record.tileY, item);
    // The scene has a filed sprite's owner take its cells; a world without a scene does it here.
    if (gScene == nullptr) item->OccupyCells(0);
    if (gObjects != nullptr) {
        if (id != kTakeSerialId) gObjects->RegisterObject(item);
        // The neutral list owns the pile, as it owns the editor's and the scenario's.
        item->LinkToPlayerList();
    }
    if (gPathGrid != nullptr) {
        PathCell* cell = gPathGrid->CellAt(record.tileX, record.tileY, kGroundLayer);
        // A second pile on a cell stays in the world, but the cell keeps pointing at the first.
        if (cell != nullptr && cell->itemPile == nullptr) cell->itemPile = item;
    }
    return item;
}

MapItem* MapItemAt(int32_t tileX, int32_t tileY) {
    if (gPathGrid == nullptr || !IsPileTile(tileX, tileY)) return nullptr;
    const PathCell* cell = gPathGrid->CellAt(tileX, tileY, kGroundLayer);
    return cell != nullptr ? cell->itemPile : nullptr;
}

bool FindCellForNewPile(int32_t x, int32_t y, int32_t& outX, int32_t& outY) {
    for (int32_t radius = 0; radius <= kPileSearchRadius; ++radius) {
        for (int32_t cy = y - radius; cy <= y + radius; ++cy) {
            for (int32_t cx = x - radius; cx <= x + radius; ++cx) {
                // Skips the inside of the square, which smaller radii have covered: radius 1 tests
                // 8 cells, radius 2 tests 16. Radius 0 tests (x, y) itself, under the same
                // conditions as the rest.
                if (std::abs(cx - x) != radius && std::abs(cy - y) != radius) continue;
                if (!TakesNewPile(cx, cy)) continue;
                outX = cx;
                outY = cy;
                return true;
            }
        }
    }
    // outX and outY are left as they were.
    return false;
}

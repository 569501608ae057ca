// The building's cells on the path grid. Each cell adds the building weight (16) to the
// clearance counters, not a unit's 1, so searches that plan through crowds of units still see a
// building as closed.

#include "world/Building.h"

#include "ai/world/SectorMap.h"
#include "map/Map.h"
#include "map/MapPopup.h"
#include "map/MapSprite.h"
#include "rules/ObjectRemoval.h"
#include "world/MapItem.h"
#include "rules/GameDataTables.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"

#include <algorithm>

namespace {

// Centred on the sprite's tile and hanging downward from its row; set mask bits leave cells out.
template <typename Visit>
bool ForEachFootprintCell(const Building& building, Visit visit, int32_t* left = nullptr, int32_t* top = nullptr,
                          int32_t* width = nullptr, int32_t* height = nullptr) {
    // Calls visit for each unmasked cell of the footprint, then reports the bounding rectangle. A
    // false result means no cell was visited and the output pointers were left as they were.
    const MapSprite* sprite = building.GetSprite();
    const int16_t index = building.Stats().typeIndex;
    if (sprite == nullptr || index < 0 || index >= kBuildingTypeSlots) return false;
    const BuildingType& type = gBuildingTypes[index];
    // The caps hold the loops inside the mask: the height cap keeps rows[row] within its array,
    // and the width is limited before it serves as a bit shift.
    const int32_t w = std::min<int32_t>(type.footprintWidth, kMaxFootprintCells);
    const int32_t h = std::min<int32_t>(type.footprintHeight, kFootprintMaskRows);
    // An even width puts its extra cell on the right. With the sprite in column 10, width 3 covers
    // columns 9 to 11 and width 4 covers 9 to 12.
    const int32_t x0 = sprite->GetTileColumn() - (w - 1) / 2;
    const int32_t y0 = sprite->GetTileRow();
    for (int32_t row = 0; row < h; ++row) {
        for (int32_t column = 0; column < w; ++column) {
            if ((type.footprintRows.rows[row] >> column) & 1u) continue;
            visit(x0 + column, y0 + row);
        }
    }
    if (left != nullptr) *left = x0;
    if (top != nullptr) *top = y0;
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
    return true;
}

}  // namespace

void Building::MarkFootprintCells() {
    if (gPathGrid == nullptr) return;
    ForEachFootprintCell(*this, [this](int32_t x, int32_t y) {
        PathCell* cell = gPathGrid->CellAt(x, y, kGroundLayer);
        // Cells already held, even by this building, are skipped, so a second call does not add
        // the weight twice.
        if (cell == nullptr || cell->occupant != nullptr) return;
        gPathGrid->SetOccupant(x, y, kGroundLayer, this);
        cell->flags |= kCellOccupied;
        gPathGrid->AddBuildingOccupancy(x, y);
    });
}

// The cells are worked out again from the sprite's present tile and the present type, so this has
// to run before either changes, or the old cells stay taken.
void Building::ClearFootprintCells() {
    if (gPathGrid == nullptr) return;
    ForEachFootprintCell(*this, [this](int32_t x, int32_t y) {
        PathCell* cell = gPathGrid->CellAt(x, y, kGroundLayer);
        // Only cells this building holds are released, which keeps one removal for each weight
        // added.
        if (cell == nullptr || cell->occupant != this) return;
        gPathGrid->SetOccupant(x, y, kGroundLayer, nullptr);
        cell->flags = static_cast<uint8_t>(cell->flags & ~kCellOccupied);
        gPathGrid->RemoveBuildingOccupancy(x, y);
    });
}

void Building::OccupyCells(int32_t) {
    // The object must be the one registered under its id before it may take cells.
    if (gPathGrid == nullptr || gObjects == nullptr || gObjects->FindById(mId, -1) != this) return;
    bool itemDestroyed = false;
    ForEachFootprintCell(*this, [this, &itemDestroyed](int32_t x, int32_t y) {
        PathCell* cell = gPathGrid->CellAt(x, y, kGroundLayer);
        if (cell == nullptr || cell->occupant != nullptr) return;
        gPathGrid->SetOccupant(x, y, kGroundLayer, this);
        cell->flags |= kCellOccupied;
        gPathGrid->AddBuildingOccupancy(x, y);
        if (MapItem* item = cell->itemPile) {
            // The pile is unlinked before it is destroyed, so the cell never points at a dead
            // item.
            cell->itemPile = nullptr;
            DestroyGameObject(item);
            itemDestroyed = true;
        }
    });
    // The exchange panel may show an item that is gone now.
    if (itemDestroyed && gMap != nullptr && gMap->Popup() != nullptr &&
        gMap->Popup()->PanelKind() == kItemExchangePanelKind) {
        gMap->ClosePopup();
    }
    // The empty visitor fetches only the rectangle, masked cells included. The rebuild comes after
    // the cell changes.
    int32_t left = 0, top = 0, width = 0, height = 0;
    if (gSectorMap != nullptr && ForEachFootprintCell(*this, [](int32_t, int32_t) {}, &left, &top, &width, &height)) {
        gSectorMap->RebuildArea(left, top, width, height);
    }
}

void Building::ClearFootprint() {
    // The cells are freed first, so the sector rebuild follows the change to the grid.
    ClearFootprintCells();
    int32_t left = 0, top = 0, width = 0, height = 0;
    if (gSectorMap != nullptr && ForEachFootprintCell(*this, [](int32_t, int32_t) {}, &left, &top, &width, &height)) {
        gSectorMap->RebuildArea(left, top, width, height);
    }
}

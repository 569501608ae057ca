// The unit's cells on the path grid. The cells taken are remembered, so that a unit whose sprite
// is already gone (the world deletes the sprite first) still leaves exactly what it held.

#include "world/Unit.h"

#include "map/MapSprite.h"
#include "rules/GameDataTables.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"

#include <algorithm>

namespace {

// The defaults describe a walker on one tile, which is what a unit without a type record is taken
// for.
struct UnitFootprint {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 1;
    int32_t height = 1;
    int32_t movementKind = kMoveWalk;
};

// Centred on the sprite's tile and hanging upward from its row.
bool FootprintOf(const Unit& unit, UnitFootprint& out) {
    const MapSprite* sprite = unit.GetSprite();
    if (sprite == nullptr) return false;
    if (const UnitType* type = unit.Type()) {
        out.width = std::max<int32_t>(1, type->footprintWidth);
        out.height = std::max<int32_t>(1, type->footprintHeight);
        out.movementKind = type->movementClass;
    }
    // An even width puts its spare column on the right: at column 10, width 3 covers 9 to 11 and
    // width 4 covers 9 to 12. At row 20, height 2 covers rows 19 and 20.
    out.left = sprite->GetTileColumn() - (out.width - 1) / 2;
    out.top = sprite->GetTileRow() - out.height + 1;
    return true;
}

void LeaveCells(const Unit& unit, const UnitFootprint& footprint) {
    const int32_t layer = PathGrid::SplitMovementKind(footprint.movementKind);
    for (int32_t y = footprint.top; y < footprint.top + footprint.height; ++y) {
        for (int32_t x = footprint.left; x < footprint.left + footprint.width; ++x) {
            PathCell* cell = gPathGrid->CellAt(x, y, layer);
            // Only cells that name this unit are given up, so a neighbour inside the rectangle
            // keeps its own. Since the occupant is cleared here, a second pass over the same cells
            // does nothing and each count is taken back once.
            if (cell == nullptr || cell->occupant != &unit) continue;
            gPathGrid->SetOccupant(x, y, layer, nullptr);
            cell->flags = static_cast<uint8_t>(cell->flags & ~kCellOccupied);
            gPathGrid->RemoveOccupancy(x, y, footprint.movementKind);
        }
    }
}

}  // namespace

void Unit::OccupyCells(int32_t) {
    // The id must still lead to this very unit, so one that was unregistered cannot take cells
    // again.
    if (gPathGrid == nullptr || gObjects == nullptr || mId < 0 || gObjects->FindById(mId, -1) != this) return;
    if (IsHidden() || GetState() == kObjectStateDead || GetHitPoints() <= 0) return;
    UnitFootprint footprint;
    if (!FootprintOf(*this, footprint)) return;
    const int32_t layer = PathGrid::SplitMovementKind(footprint.movementKind);
    for (int32_t y = footprint.top; y < footprint.top + footprint.height; ++y) {
        for (int32_t x = footprint.left; x < footprint.left + footprint.width; ++x) {
            PathCell* cell = gPathGrid->CellAt(x, y, layer);
            // A taken cell is skipped, even if this unit holds it already, so repeated calls do
            // not raise the occupancy count twice.
            if (cell == nullptr || cell->occupant != nullptr) continue;
            gPathGrid->SetOccupant(x, y, layer, this);
            cell->flags |= kCellOccupied;
            gPathGrid->AddOccupancy(x, y, footprint.movementKind);
        }
    }
    // The whole rectangle is remembered, skipped cells included, as LeaveCells checks the occupant
    // anyway. It replaces the last one, so a unit that has moved must clear its old cells before
    // it occupies new ones.
    mHeldLeft = footprint.left;
    mHeldTop = footprint.top;
    mHeldWidth = footprint.width;
    mHeldHeight = footprint.height;
    mHeldMovementKind = footprint.movementKind;
}

// Clears the rectangle under the sprite and then the remembered one; they differ if the sprite has
// moved, and without a sprite only the second is left.
void Unit::ClearFootprint() {
    if (gPathGrid == nullptr) return;
    UnitFootprint footprint;
    if (FootprintOf(*this, footprint)) LeaveCells(*this, footprint);
    ClearHeldCells();
}

void Unit::ClearHeldCells() {
    if (gPathGrid != nullptr && mHeldWidth > 0) {
        UnitFootprint held;
        held.left = mHeldLeft;
        held.top = mHeldTop;
        held.width = mHeldWidth;
        held.height = mHeldHeight;
        held.movementKind = mHeldMovementKind;
        LeaveCells(*this, held);
    }
    // Width 0 means that nothing is held.
    mHeldWidth = 0;
}

/*
 * Holds what path finding and sight need to know about each map cell: its occupant, clearance
 * counters, terrain bits and sight height, with separate ground and air layers for occupants and
 * counters. Create allocates the planes, and later calls work on them until Free. Occupants and
 * clearance are kept apart: Occupy and Vacate change the first, the Add and Remove occupancy calls
 * the second, and neither updates the other. Terrain bits share a plane with the counters, so
 * ClearClearance wipes both and ApplyTerrainBlocking must run again after it.
 */
#include "world/PathGrid.h"

#include "ai/world/SectorMap.h"
#include "engine/core/GameState.h"
#include "rules/TerrainMoveCost.h"
#include "map/Map.h"
#include "world/GameObject.h"
#include "world/MapFeature.h"
#include "world/PathSearch.h"

#include <algorithm>
#include <new>

PathGrid* gPathGrid = nullptr;
GAME_STATE(gPathGrid);

namespace {

// For sizes of zero and up: 64 becomes 73 / 10 * 10 = 70, and 70 stays 70.
int32_t RoundUpToTen(int32_t value) { return (value + 9) / 10 * 10; }

}  // namespace

void PathGrid::Init() {
    mExemptX = -1;
    mExemptY = -1;
    mCreated = false;
    Free();
}

bool PathGrid::Create(Map* map, int32_t width, int32_t height) {
    // A grid that exists is kept as it is, whatever map and size are passed. To change maps, call
    // Free or Init first.
    if (mCreated) return true;
    if (map == nullptr || width <= 0 || height <= 0) return false;
    const int32_t stride = RoundUpToTen(width);
    const int32_t rows = RoundUpToTen(height);
    const size_t cells = static_cast<size_t>(stride) * rows;
    for (int i = 0; i < 2; ++i) {
        mLayers[i].reset(new (std::nothrow) PathCell[cells]);
        mPass[i].reset(new (std::nothrow) PassCell[cells]);
        if (!mLayers[i] || !mPass[i]) {
            Free();
            return false;
        }
    }
    for (auto& plane : mRegionSlots) {
        // The trailing parentheses zero the array, so each slot starts as a null region pointer.
        plane.reset(new (std::nothrow) SectorRegion*[cells]());
        if (!plane) {
            Free();
            return false;
        }
    }
    // Rounded up, so that a partly filled run at the end of a row still has its byte.
    mRunsPerRow = (stride + kOccupantRunCells - 1) >> kOccupantRunShift;
    for (auto& counts : mOccupantRuns) {
        counts.reset(new (std::nothrow) uint8_t[static_cast<size_t>(mRunsPerRow) * rows]());
        if (!counts) {
            Free();
            return false;
        }
    }
    mSight.reset(new (std::nothrow) uint8_t[cells]());
    if (!mSight) {
        Free();
        return false;
    }
    mMap = map;
    mWidth = width;
    mHeight = height;
    mStride = stride;
    mRows = rows;
    // Must be set before the calls below, because ClearClearance returns at once on a grid that is
    // not created.
    mCreated = true;
    ClearClearance();
    RefreshAllSightHeights();
    // The terrain cache and the sector map belong to the map the last grid was made for; both
    // are built again on their next use.
    PathSearch::MarkTerrainStale();
    if (gSectorMap != nullptr) gSectorMap->Discard();
    return true;
}

// The width, height, stride and rows keep their last values, so mCreated is what tells whether the
// planes exist.
void PathGrid::Free() {
    for (int i = 0; i < 2; ++i) {
        mLayers[i].reset();
        mPass[i].reset();
    }
    for (auto& plane : mRegionSlots) plane.reset();
    for (auto& counts : mOccupantRuns) counts.reset();
    mRunsPerRow = 0;
    mSight.reset();
    mCreated = false;
}

// --- copies ---

PathGridPlanes PathGrid::CopyPlanes() const {
    // The copied cells hold plain occupant pointers, so a copy is of use only while those objects
    // live. The region slots are not included.
    PathGridPlanes planes;
    if (!mCreated) return planes;
    const size_t cells = static_cast<size_t>(mStride) * mRows;
    const size_t runs = static_cast<size_t>(mRunsPerRow) * mRows;
    planes.stride = mStride;
    planes.rows = mRows;
    for (int i = 0; i < 2; ++i) {
        planes.cells[i].assign(mLayers[i].get(), mLayers[i].get() + cells);
        planes.pass[i].assign(mPass[i].get(), mPass[i].get() + cells);
        planes.occupantRuns[i].assign(mOccupantRuns[i].get(), mOccupantRuns[i].get() + runs);
    }
    planes.sight.assign(mSight.get(), mSight.get() + cells);
    return planes;
}

bool PathGrid::RestorePlanes(const PathGridPlanes& planes) {
    if (!mCreated || planes.stride != mStride || planes.rows != mRows) return false;
    const size_t cells = static_cast<size_t>(mStride) * mRows;
    const size_t runs = static_cast<size_t>(mRunsPerRow) * mRows;
    // Every plane's size is checked before the first copy, so a mismatch leaves the grid as it was
    // and not half restored.
    for (int i = 0; i < 2; ++i) {
        const bool whole =
            planes.cells[i].size() == cells && planes.pass[i].size() == cells && planes.occupantRuns[i].size() == runs;
        if (!whole) return false;
    }
    if (planes.sight.size() != cells) return false;
    for (int i = 0; i < 2; ++i) {
        std::copy(planes.cells[i].begin(), planes.cells[i].end(), mLayers[i].get());
        std::copy(planes.pass[i].begin(), planes.pass[i].end(), mPass[i].get());
        std::copy(planes.occupantRuns[i].begin(), planes.occupantRuns[i].end(), mOccupantRuns[i].get());
    }
    std::copy(planes.sight.begin(), planes.sight.end(), mSight.get());
    return true;
}

// --- occupants ---

void PathGrid::SetOccupant(PathCell& cell, int32_t x, int32_t y, int32_t layer, GameObject* occupant) {
    // Stored first, because WorkOutSightHeight below reads the occupant back from the ground
    // layer. The cell passed in must be the one at x, y and layer. The occupied flag is left to
    // the caller.
    cell.occupant = occupant;
    uint8_t& run =
        mOccupantRuns[layer == kAirLayer ? 1 : 0][static_cast<size_t>(y) * mRunsPerRow + (x >> kOccupantRunShift)];
    // Each cell has its own bit in the run's byte, so emptying one cell leaves the marks of its
    // neighbours.
    const auto bit = static_cast<uint8_t>(1u << (x & (kOccupantRunCells - 1)));
    run = static_cast<uint8_t>(occupant != nullptr ? run | bit : run & ~bit);
    // The sight plane covers the map's cells, not the row padding.
    if (layer != kAirLayer && x < mWidth && y < mHeight) {
        mSight[static_cast<size_t>(y) * mStride + x] = WorkOutSightHeight(x, y);
    }
}

// Replaces whatever occupant the cell had without asking. Cells for which CellAt gives null are
// ignored.
void PathGrid::Occupy(int32_t x, int32_t y, int32_t layer, GameObject* occupant) {
    PathCell* cell = CellAt(x, y, layer);
    if (cell == nullptr) return;
    SetOccupant(*cell, x, y, layer, occupant);
    cell->flags |= kCellOccupied;
}

// Empties the cell whoever stands there, so a caller must know that the cell is still its own.
void PathGrid::Vacate(int32_t x, int32_t y, int32_t layer) {
    PathCell* cell = CellAt(x, y, layer);
    if (cell == nullptr) return;
    SetOccupant(*cell, x, y, layer, nullptr);
    cell->flags = static_cast<uint8_t>(cell->flags & ~kCellOccupied);
}

// Clears both layers in bulk and works out the sight heights once at the end, since map features
// no longer add to them. The marks set by MarkBlocked go too, as they use the same flag.
void PathGrid::ClearOccupants() {
    if (!mCreated) return;
    const size_t cells = static_cast<size_t>(mStride) * mRows;
    for (auto& layer : mLayers) {
        for (size_t i = 0; i < cells; ++i) {
            layer[i].occupant = nullptr;
            layer[i].flags = static_cast<uint8_t>(layer[i].flags & ~kCellOccupied);
        }
    }
    for (auto& counts : mOccupantRuns) std::fill_n(counts.get(), static_cast<size_t>(mRunsPerRow) * mRows, 0);
    RefreshAllSightHeights();
}

void PathGrid::RemoveOccupant(const GameObject* object) {
    if (!mCreated || object == nullptr) return;
    for (int32_t layer = kGroundLayer; layer <= kAirLayer; ++layer) {
        PathCell* cells = mLayers[layer].get();
        // An object may cover several cells, so the whole layer is searched, row padding included.
        // This costs far more than Vacate on a known cell.
        for (int32_t y = 0; y < mRows; ++y) {
            for (int32_t x = 0; x < mStride; ++x) {
                PathCell& cell = cells[static_cast<size_t>(y) * mStride + x];
                if (cell.occupant == object) SetOccupant(cell, x, y, layer, nullptr);
            }
        }
    }
}

// --- sight heights ---

uint8_t PathGrid::WorkOutSightHeight(int32_t x, int32_t y) const {
    int32_t height = mMap != nullptr ? mMap->BaseHeightAt(x, y) : 0;
    const GameObject* occupant = mLayers[0][static_cast<size_t>(y) * mStride + x].occupant;
    // Only a map feature raises the height; units and buildings add nothing. A base of 3 with a
    // feature of 2 gives 5.
    if (const MapFeature* feature = ObjectCast<MapFeature>(occupant)) height += feature->GetSightHeight();
    // Piece heights are bytes and feature heights at most 6; only a byte near its top saturates.
    return static_cast<uint8_t>(std::clamp(height, 0, 255));
}

void PathGrid::RefreshSightHeights(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!mCreated) return;
    // The rectangle is clipped to the map: x = -1 with width 3 refreshes columns 0 and 1.
    const int32_t x0 = std::max(0, x);
    const int32_t y0 = std::max(0, y);
    const int32_t x1 = std::min(mWidth, x + width);
    const int32_t y1 = std::min(mHeight, y + height);
    for (int32_t row = y0; row < y1; ++row) {
        for (int32_t column = x0; column < x1; ++column) {
            mSight[static_cast<size_t>(row) * mStride + column] = WorkOutSightHeight(column, row);
        }
    }
}

// Sets the flag without naming an occupant. IsCellOccupied reports such a cell as occupied
// whichever kinds the caller counts.
void PathGrid::MarkBlocked(int32_t x, int32_t y, int32_t width, int32_t height) {
    for (int32_t row = y; row < y + height; ++row) {
        for (int32_t column = x; column < x + width; ++column) {
            if (PathCell* cell = CellAt(column, row, kGroundLayer)) cell->flags |= kCellOccupied;
        }
    }
}

bool PathGrid::IsCellOccupied(int32_t x, int32_t y, int32_t layer, bool countUnits, bool countBuildings,
                              const GameObject* excludedA, const GameObject* excludedB) const {
    const PathCell* cell = CellAt(x, y, layer);
    if (cell == nullptr || (cell->flags & kCellOccupied) == 0) return false;
    const GameObject* occupant = cell->occupant;
    // Flagged but without an occupant: blocked for everyone, so the exclusions and kind switches
    // below don't apply.
    if (occupant == nullptr) return true;
    if (occupant == excludedA || occupant == excludedB) return false;
    const int16_t kind = occupant->GetKind();
    if (kind == kObjectKindBuilding && !countBuildings) return false;
    if (kind == kObjectKindUnit && !countUnits) return false;
    // Reached by units and buildings that are being counted, and by occupants of any other kind,
    // which always count.
    return true;
}

// --- counters and terrain bits ---

void PathGrid::ChangeClearance(int32_t x, int32_t y, int32_t layer, int32_t delta) {
    if (!mCreated || !Contains(x, y)) return;
    // The anchors whose footprint covers (x, y): footprints hang upward from their anchor row
    // and are centred on its column, so the anchors lie on and below the cell.
    PassCell* plane = mPass[layer == kAirLayer ? 1 : 0].get();
    auto change = [&](int32_t ax, int32_t ay, int slot) {
        if (!Contains(ax, ay)) return;
        PassCell& cell = plane[static_cast<size_t>(ay) * mStride + ax];
        // The sum wraps at 256, so a matching removal always restores the old value. An unmatched
        // one does not: -1 on a counter of 0 gives 255. Each change must therefore be undone with
        // the same cell, layer and amount.
        cell.clearance[slot] = static_cast<uint8_t>(cell.clearance[slot] + delta);
    };
    // Slots 2, 1 and 0 serve footprints of size 3, 2 and 1. For cell (5, 5), size 3 anchors are
    // columns 4 to 6 in rows 5 to 7, and size 2 anchors are columns 4 and 5 in rows 5 and 6. One
    // counter at an anchor thus sums up its whole footprint.
    for (int32_t ay = y; ay <= y + 2; ++ay) {
        for (int32_t ax = x - 1; ax <= x + 1; ++ax) change(ax, ay, 2);
    }
    for (int32_t ay = y; ay <= y + 1; ++ay) {
        for (int32_t ax = x - 1; ax <= x; ++ax) change(ax, ay, 1);
    }
    change(x, y, 0);
}

void PathGrid::AddOccupancy(int32_t x, int32_t y, int32_t movementKind) {
    ChangeClearance(x, y, SplitMovementKind(movementKind), kUnitClearance);
}

// The movement kind picks the layer, so it must be the one given to AddOccupancy, or the wrong
// plane is changed.
void PathGrid::RemoveOccupancy(int32_t x, int32_t y, int32_t movementKind) {
    ChangeClearance(x, y, SplitMovementKind(movementKind), -kUnitClearance);
}

void PathGrid::AddBuildingOccupancy(int32_t x, int32_t y) { ChangeClearance(x, y, kGroundLayer, kBuildingClearance); }

// Pairs with AddBuildingOccupancy only, since units are counted with a different constant.
void PathGrid::RemoveBuildingOccupancy(int32_t x, int32_t y) {
    ChangeClearance(x, y, kGroundLayer, -kBuildingClearance);
}

// Spreads bits over the same anchors as ChangeClearance, on the ground plane only. Bits are only
// ever added: one anchor may owe its bit to several blocked cells, so a single cell can't be taken
// back.
void PathGrid::SetTerrainBits(int32_t x, int32_t y, uint8_t size1, uint8_t size2, uint8_t size3) {
    if (!mCreated || !Contains(x, y)) return;
    PassCell* plane = mPass[0].get();
    auto mark = [&](int32_t ax, int32_t ay, uint8_t bits) {
        if (Contains(ax, ay)) plane[static_cast<size_t>(ay) * mStride + ax].terrainBits |= bits;
    };
    for (int32_t ay = y; ay <= y + 2; ++ay) {
        for (int32_t ax = x - 1; ax <= x + 1; ++ax) mark(ax, ay, size3);
    }
    for (int32_t ay = y; ay <= y + 1; ++ay) {
        for (int32_t ax = x - 1; ax <= x; ++ax) mark(ax, ay, size2);
    }
    mark(x, y, size1);
}

// The low three bits mean blocked for walkers of size 1, 2 and 3. Blocking (5, 5) sets 0x04 at
// anchor (6, 7), whose size 3 footprint spans columns 5 to 7 and rows 5 to 7.
void PathGrid::MarkGroundBlocked(int32_t x, int32_t y) { SetTerrainBits(x, y, 0x01, 0x02, 0x04); }

void PathGrid::MarkWaterBlocked(int32_t x, int32_t y) { SetTerrainBits(x, y, 0x08, 0x10, 0x20); }

// Each value joins the ground and water bits of one size: 0x01 | 0x08 = 0x09, 0x02 | 0x10 = 0x12,
// 0x04 | 0x20 = 0x24.
void PathGrid::MarkStaticBlocked(int32_t x, int32_t y) { SetTerrainBits(x, y, 0x09, 0x12, 0x24); }

void PathGrid::ApplyTerrainBlocking() {
    if (!mCreated) return;
    for (int32_t y = 0; y < mHeight; ++y) {
        for (int32_t x = 0; x < mWidth; ++x) {
            const int32_t kind = PathSearch::GetTerrainKind(x, y);
            // A cost equal to the limit can still be entered. The two tests are independent, so a
            // cell may end up blocked for walking and for water movement alike.
            if (GetTerrainMoveCost(kMoveWalk, kind) > kMaxEnterableMoveCost) MarkGroundBlocked(x, y);
            if (GetTerrainMoveCost(kMoveWater, kind) > kMaxEnterableMoveCost) MarkWaterBlocked(x, y);
        }
    }
}

// Resets counters and terrain bits on both layers. Occupancy still in force has to be added again,
// or its later removal would wrap the counters.
void PathGrid::ClearClearance() {
    if (!mCreated) return;
    const size_t cells = static_cast<size_t>(mStride) * mRows;
    for (auto& plane : mPass) {
        for (size_t i = 0; i < cells; ++i) plane[i] = PassCell{};
    }
}

// --- passability ---

bool PathGrid::IsTerrainFootprintOk(int32_t x, int32_t y, int32_t movementClass, int32_t size) const {
    // The anchor is the bottom row: size 3 at (10, 20) covers columns 9 to 11 and rows 18 to 20.
    // For size 2 the left column is x itself, so the footprint reaches one column to the right.
    const int32_t left = x - (size - 1) / 2;
    for (int32_t row = y - size + 1; row <= y; ++row) {
        for (int32_t column = left; column < left + size; ++column) {
            // Cells outside the grid are skipped and do not block, so a footprint over the edge
            // can pass. A caller that cares about the edge must test it separately.
            if (!Contains(column, row)) continue;
            if (GetTerrainMoveCost(movementClass, PathSearch::GetTerrainKind(column, row)) > kMaxEnterableMoveCost) {
                return false;
            }
        }
    }
    return true;
}

/*
 * Splits the map's interior into connected areas of one terrain class and records which areas
 * touch, and keeps for each cell the length of the clear, level run starting there and going east.
 * Area labels and site reservations live in the shared path grid, while area records and clearance
 * live in the sector map. Reserving or freeing a site changes the grid first and then recomputes
 * the clearance around it, since clearance reads the reservations.
 */
#include "ai/world/SectorMap.h"

#include "map/Map.h"
#include "world/GameObject.h"
#include "world/PathGrid.h"
#include "world/PathSearch.h"

#include <algorithm>

// --- land and water areas ---

void SectorMap::LabelAreas() {
    PathGrid& grid = *gPathGrid;
    mAreas.clear();
    // Clears old labels over the whole map, border included. Neither the scan nor the fill enters
    // the outermost ring, so those cells stay kAreaUnlabelled.
    for (int32_t y = 0; y < mHeight; ++y) {
        for (int32_t x = 0; x < mWidth; ++x) grid.CellAt(x, y, kGroundLayer)->areaByte = kAreaUnlabelled;
    }
    for (int32_t x = 1; x <= mWidth - 2; ++x) {
        for (int32_t y = 1; y <= mHeight - 2; ++y) {
            PathCell* cell = grid.CellAt(x, y, kGroundLayer);
            if (cell->areaByte != kAreaUnlabelled) continue;
            const uint8_t terrainClass = TerrainClassOfKind(PathSearch::GetTerrainKind(x, y));
            if (terrainClass == kTerrainClassImpassable) {
                cell->areaByte = kAreaImpassable;
                continue;
            }
            // Past the last id an area can only be told apart as reaching nothing: it is labelled
            // like impassable ground, which no squad takes for a land route.
            const bool recorded = static_cast<int32_t>(mAreas.size()) < kMaxAreas;
            const uint8_t id = recorded ? static_cast<uint8_t>(mAreas.size()) : kAreaImpassable;
            if (recorded) {
                AreaRecord record;
                record.id = id;
                // The record's position in mAreas equals its id; Area() and the adjacency updates
                // index by id and rely on this.
                record.terrainClass = terrainClass;
                mAreas.push_back(record);
            }
            cell->areaByte = id;
            mFillStack.clear();
            mFillStack.push_back(PackCell(x, y));
            // Flood fill over all eight neighbours, so cells touching only at a corner join one
            // area. An explicit stack keeps large areas from recursing deeply. An area without a
            // record is filled too, otherwise the outer scan would start again at each of its
            // cells.
            while (!mFillStack.empty()) {
                const uint32_t at = mFillStack.back();
                mFillStack.pop_back();
                for (int32_t dy = -1; dy <= 1; ++dy) {
                    for (int32_t dx = -1; dx <= 1; ++dx) {
                        const int32_t nx = CellX(at) + dx;
                        const int32_t ny = CellY(at) + dy;
                        if ((dx == 0 && dy == 0) || nx < 1 || ny < 1 || nx > mWidth - 2 || ny > mHeight - 2) continue;
                        PathCell* next = grid.CellAt(nx, ny, kGroundLayer);
                        const uint8_t nextClass = TerrainClassOfKind(PathSearch::GetTerrainKind(nx, ny));
                        if (next->areaByte == kAreaUnlabelled && nextClass == terrainClass) {
                            // Labelled when pushed, not when popped, so a cell enters the stack at
                            // most once.
                            next->areaByte = id;
                            mFillStack.push_back(PackCell(nx, ny));
                        } else if (recorded && next->areaByte < kAreaImpassable && next->areaByte != id) {
                            // Contact is noted by whichever area is filled later. If area 0 meets
                            // unlabelled water, nothing is recorded; when that water becomes area
                            // 1, its fill meets byte 0 and sets both directions. Bytes below
                            // kAreaImpassable serve as indexes into mAreas, so both marker values
                            // must stay out of that range.
                            mAreas[id].adjacent[next->areaByte] = 1;
                            mAreas[next->areaByte].adjacent[id] = 1;
                        }
                    }
                }
            }
        }
    }
}

const AreaRecord* SectorMap::Area(int32_t id) const {
    // Null for an id without a record, which includes the impassable marker. The pointer lasts
    // only until LabelAreas rebuilds the vector.
    if (id < 0 || id >= static_cast<int32_t>(mAreas.size())) return nullptr;
    return &mAreas[static_cast<size_t>(id)];
}

// --- clearance runs ---

int16_t SectorMap::ClearanceAt(int32_t x, int32_t y) const {
    // Outside the map, or while the field is empty, the answer is 0, the same as for a blocked
    // cell.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || mClearance.empty()) return 0;
    return mClearance[static_cast<size_t>(y) * mWidth + x];
}

void SectorMap::UpdateClearance(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (gPathGrid == nullptr || mClearance.empty()) return;
    PathGrid& grid = *gPathGrid;
    const Map* map = grid.GetMap();
    auto blocked = [&](int32_t cx, int32_t cy) {
        const PathCell* cell = grid.CellAt(cx, cy, kGroundLayer);
        if (cell == nullptr) return true;
        // A cell occupied by a unit still counts as clear. Any other occupant blocks it, and so
        // does an occupied flag with no occupant.
        if ((cell->flags & kCellOccupied) != 0 &&
            (cell->occupant == nullptr || cell->occupant->GetKind() != kObjectKindUnit)) {
            return true;
        }
        return TerrainClassOfKind(PathSearch::GetTerrainKind(cx, cy)) != kTerrainClassLand;
    };
    // Without a map all heights read 0, so height never ends a run.
    auto heightAt = [&](int32_t cx, int32_t cy) { return map != nullptr ? map->TerrainHeightAt(cx, cy) : 0; };
    // A cell's value depends on the cells east of it, so a change also alters values to the west
    // of the rectangle. Starting 15 columns early is enough only while kMaxClearanceRun is at most
    // 16.
    const int32_t x0 = std::max(0, x - 15);
    const int32_t x1 = std::min(mWidth - 1, x + width - 1);
    const int32_t y0 = std::max(0, y);
    const int32_t y1 = std::min(mHeight - 1, y + height - 1);
    for (int32_t row = y0; row <= y1; ++row) {
        int16_t* out = &mClearance[static_cast<size_t>(row) * mWidth];
        int32_t column = x0;
        while (column <= x1) {
            if (blocked(column, row)) {
                out[column++] = 0;
                continue;
            }
            const int32_t level = heightAt(column, row);
            int32_t run = 1;
            // May read and write beyond x1, because a run must be followed to its true end for its
            // values to be right.
            while (column + run <= mWidth - 2 && !blocked(column + run, row) && !grid.IsSiteReserved(column + run, row) &&
                   heightAt(column + run, row) == level) {
                ++run;
            }
            // Each cell stores what is left of the run from itself: a run of 4 gives 4, 3, 2, 1,
            // each capped at kMaxClearanceRun.
            for (int32_t k = 0; k < run; ++k) out[column + k] = static_cast<int16_t>(std::min<int32_t>(run - k, kMaxClearanceRun));
            column += run;
        }
    }
}

// --- site reservations ---

bool SectorMap::OccupyArea(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (gPathGrid == nullptr) return false;
    bool allFree = true;
    for (int32_t row = std::max(1, y); row <= std::min(mHeight - 2, y + height - 1); ++row) {
        for (int32_t column = std::max(1, x); column <= std::min(mWidth - 2, x + width - 1); ++column) {
            // Must read the old flag before the next line sets it. A cell already reserved makes
            // the result false, but the whole rectangle is still reserved and nothing is rolled
            // back.
            allFree = allFree && !gPathGrid->IsSiteReserved(column, row);
            gPathGrid->SetSiteReserved(column, row, true);
        }
    }
    UpdateClearance(x, y, width, height);
    return allFree;
}

void SectorMap::FreeArea(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (gPathGrid == nullptr) return;
    for (int32_t row = std::max(1, y); row <= std::min(mHeight - 2, y + height - 1); ++row) {
        for (int32_t column = std::max(1, x); column <= std::min(mWidth - 2, x + width - 1); ++column) {
            // The reservation is a flag, not a count: where two sites overlap, freeing one also
            // frees the shared cells.
            gPathGrid->SetSiteReserved(column, row, false);
        }
    }
    UpdateClearance(x, y, width, height);
}

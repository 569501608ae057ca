/*
 * Turns a pair of cells into the list of cells to walk, and serves the terrain kind of a cell from
 * a table built on first use. A search lifts the mover and whatever occupies the goal off the
 * grid, opens cells from buckets ordered by f, traces the moves back from the goal and then puts
 * the footprints back. Its tables carry over to the next search, with stale contents told apart by
 * the generation number and the highest bucket used. Both the plain path and a detour come through
 * here; they differ in where the cells are written.
 */
#include "world/PathSearch.h"

#include "ai/world/SectorMap.h"
#include "engine/core/GameState.h"
#include "map/Map.h"
#include "world/Building.h"
#include "world/PathSearchStorage.h"
#include "world/Unit.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

PathSearchStorage gSearchStorage;
// The search tables are scratch; only the cache's validity and the detour throttle outlive a search.
GAME_STATE(gSearchStorage.terrainValid);
GAME_STATE(gSearchStorage.nextDetourTime);
GAME_STATE(gSearchStorage.detourTimeSet);

// Counts the steps between two cells on an open grid, where a diagonal move costs the same as a
// straight one: from (2, 3) to (7, 5) it is max(5, 2) = 5.
int32_t Chebyshev(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return std::max(std::abs(x1 - x0), std::abs(y1 - y0)); }

// The neighbour order every machine visits.
constexpr int32_t kNeighbourDx[8] = {-1, 1, -1, 1, -1, 1, 0, 0};
// Diagonals come first, then the horizontal and the vertical moves. The index into these tables is
// what gAndMove keeps in its three low bits, and the trace back from the goal subtracts the same
// offsets, so both tables must change together.
constexpr int32_t kNeighbourDy[8] = {-1, -1, 1, 1, 0, 0, -1, 1};

// What the search took off the grid at its goal, to put back afterwards.
struct LiftedGoal {
    // At most one of the two is set, since the building test runs only when the occupant is not a
    // unit.
    Unit* unit = nullptr;
    Building* building = nullptr;
};

}  // namespace

PathSearchStorage& SearchStorage() { return gSearchStorage; }

// --- terrain kind cache ---

int32_t PathSearch::GetTerrainKind(int32_t x, int32_t y) {
    PathSearchStorage& storage = gSearchStorage;
    // The build gives up without a created grid, so the flag is tested again before anything is
    // read.
    if (!storage.terrainValid) BuildTerrainCache();
    if (gPathGrid == nullptr || !storage.terrainValid) return kBorderTerrainKind;
    if (x < 1 || y < 1 || x > gPathGrid->Width() - 2 || y > gPathGrid->Height() - 2) return kBorderTerrainKind;
    // The table has 256 entries a side; on a larger map a y of 256 would read the first entry of
    // column x + 1.
    if (x >= kSearchTableSide || y >= kSearchTableSide) return kBorderTerrainKind;
    return storage.terrainKinds[TerrainIndex(x, y)];
}

void PathSearch::BuildTerrainCache() {
    PathSearchStorage& storage = gSearchStorage;
    if (storage.terrainValid || gPathGrid == nullptr || !gPathGrid->IsCreated()) return;
    const Map* map = gPathGrid->GetMap() != nullptr ? gPathGrid->GetMap() : gMap;
    const int32_t width = std::min(gPathGrid->Width(), kSearchTableSide);
    const int32_t height = std::min(gPathGrid->Height(), kSearchTableSide);
    // The outer ring and the entries past the map are skipped by the loops below and keep this
    // kind.
    std::fill(std::begin(storage.terrainKinds), std::end(storage.terrainKinds), kBorderTerrainKind);
    for (int32_t x = 1; x <= width - 2; ++x) {
        for (int32_t y = 1; y <= height - 2; ++y) {
            uint8_t kind = kBorderTerrainKind;
            if (map != nullptr && map->TerrainClassAt(x, y) != 0) kind = static_cast<uint8_t>(map->TerrainTypeAt(x, y));
            storage.terrainKinds[TerrainIndex(x, y)] = kind;
        }
    }
    // Valid before the grid and the sector map read it back.
    storage.terrainValid = true;
    // Were the flag still false, a GetTerrainKind call made from here on would enter this build
    // again.
    gPathGrid->ApplyTerrainBlocking();
    if (gSectorMap == nullptr) gSectorMap = new SectorMap;
    if (!gSectorMap->IsBuilt()) gSectorMap->Build();
    storage.nextRegionStamp = 0;
}

// The flag must drop first, because the build returns at once while it is set. Without a created
// grid it stays false, and the next GetTerrainKind tries again.
void PathSearch::InvalidateTerrain() {
    gSearchStorage.terrainValid = false;
    BuildTerrainCache();
}

void PathSearch::MarkTerrainStale() { gSearchStorage.terrainValid = false; }

// Clearing the flag is enough: Detour ignores nextDetourTime until it has set both again.
void PathSearch::ResetDetourThrottle() { gSearchStorage.detourTimeSet = false; }

// --- the grid search ---

bool PathSearch::FineSearch(uint32_t from, uint32_t to, bool avoidUnits, int32_t fLimit, std::vector<uint32_t>* buffer,
                            int16_t* length) {
    PathSearchStorage& storage = gSearchStorage;
    // After generation 65535 the records are wiped and counting resumes at 1. Without the wipe,
    // old records would match a reused number and their cells would be skipped as already seen.
    if (storage.generation == kLastSearchGeneration) {
        for (SearchCell& record : storage.cells) record.generation = 0;
        storage.generation = 0;
    }
    ++storage.generation;
    storage.poolCount = 0;
    // An empty path counts as success. This return comes before any footprint is lifted, so there
    // is nothing to restore.
    if (from == to) {
        if (buffer != nullptr) {
            buffer->clear();
            if (length != nullptr) *length = 0;
        } else {
            mPathCells.clear();
            mPathLength = 0;
        }
        return true;
    }
    PathGrid& grid = *gPathGrid;
    const int32_t tx = CellX(to);
    const int32_t ty = CellY(to);
    const int32_t layer = PathGrid::SplitMovementKind(mMovementKind);

    // From here on every way out must pass the restoring lines at the end, so the search loop
    // leaves by break and never by return.
    if (mMover != nullptr) mMover->ClearFootprint();
    LiftedGoal lifted;
    if (const PathCell* goalCell = grid.CellAt(tx, ty, layer); goalCell != nullptr && goalCell->occupant != nullptr) {
        GameObject* occupant = goalCell->occupant;
        if ((lifted.unit = ObjectCast<Unit>(occupant)) != nullptr) {
            lifted.unit->ClearFootprint();
        } else if ((lifted.building = ObjectCast<Building>(occupant)) != nullptr) {
            lifted.building->ClearFootprintCells();
        }
    }
    grid.SetExemptCell(tx, ty);

    // Only the range the last search used needs a reset. The mark starts at the last bucket, so
    // the first search clears them all.
    for (int32_t i = 0; i <= storage.highestBucket; ++i) storage.bucketHeads[i] = -1;
    const uint16_t generation = storage.generation;
    const int32_t size = mFootprintSize;
    const int32_t kind = mMovementKind;
    const int32_t bucketLimit = avoidUnits ? kBucketLimitAvoidingUnits : kBucketLimitIgnoringUnits;
    const bool sizeInRange = size >= 1 && size <= kMaxFootprintSize;
    // The passability tests of the grid, taken apart once for the whole search.
    const int32_t lastColumn = mWidth - 2;
    const int32_t lastRow = mHeight - 2;
    const PassCell* plane = grid.PassPlane(layer);
    const size_t stride = static_cast<size_t>(grid.Stride());
    uint8_t closingBits = 0;
    bool bothClose = false;
    // A neighbour's counters and terrain bits are read as one word: a cell is closed when the word
    // has a bit of the mask (a building, or any unit while avoiding them, in the footprint's
    // counter; or a closing terrain bit), an amphibious mover also when both of its terrain bits are.
    static_assert(sizeof(PassCell) == 4 && offsetof(PassCell, terrainBits) == 3);
    static_assert(std::endian::native == std::endian::little);
    uint32_t closedMask = 0;
    uint32_t bothMask = 0;
    if (sizeInRange) {
        // Walker bits take bits 0 to 2 by footprint size and water bits 3 to 5: for size 2, walker
        // is 0x02 and water 0x10.
        const uint8_t walker = static_cast<uint8_t>(1u << (size - 1));
        const uint8_t water = static_cast<uint8_t>(walker << 3);
        if (kind == kMoveWater) {
            closingBits = water;
        } else if (kind == kMoveAmphibious) {
            closingBits = static_cast<uint8_t>(walker | water);
            bothClose = true;
        } else if (kind != kMoveFly) {
            closingBits = walker;
        }
        // Byte size - 1 of the word is the footprint's counter and the top byte the terrain bits.
        // A size 2 walker avoiding units gets 0xFF00 | 0x02000000 = 0x0200FF00; when units are
        // ignored, 0xF000 lets counts below 0x10 pass.
        closedMask = (avoidUnits ? 0xFFu : 0xF0u) << (8 * (size - 1));
        if (bothClose) {
            bothMask = static_cast<uint32_t>(closingBits) << 24;
        } else {
            closedMask |= static_cast<uint32_t>(closingBits) << 24;
        }
    }
    static_assert(kBuildingClearance == 0x10, "a counter of a building or more has a bit of 0xF0");
    int32_t searchStep[8];
    ptrdiff_t passStep[8];
    for (int i = 0; i < 8; ++i) {
        searchStep[i] = SearchIndex(kNeighbourDx[i], kNeighbourDy[i]);
        passStep[i] = static_cast<ptrdiff_t>(kNeighbourDy[i]) * static_cast<ptrdiff_t>(stride) + kNeighbourDx[i];
    }
    // The working tables in locals, so stores into one do not make the compiler read the others'
    // addresses and the counters back.
    int32_t* const heads = storage.bucketHeads;
    SearchCell* const records = storage.cells;
    OpenNode* const pool = storage.pool;
    int32_t poolCount = 0;
    int32_t highest = 0;
    // The newest node becomes the bucket's head, so nodes pushed last are visited first. A cell's
    // record is marked before its push, so it enters the pool once at most.
    auto push = [&](uint32_t cell, int32_t f) {
        pool[poolCount] = OpenNode{cell, heads[f]};
        heads[f] = poolCount++;
        highest = std::max(highest, f);
    };

    const int32_t fx = CellX(from);
    const int32_t fy = CellY(from);
    records[SearchIndex(fx, fy)] = SearchCell{generation, 0};
    // The distance counts double, which pulls the search toward the goal at the price of some
    // longer paths: f is g + 2 * distance, here with g = 0.
    int32_t f = 2 * Chebyshev(fx, fy, tx, ty);
    push(from, f);
    const int32_t goalIndex = SearchIndex(tx, ty);

    bool found = false;
    while (true) {
        // A limit of 0 means none. With a limit of 90, a goal 46 cells away starts at f = 92 and
        // fails before any neighbour is opened.
        if (fLimit != 0 && f > fLimit) break;
        for (int32_t n = heads[f]; n != -1; n = pool[n].next) {
            const uint32_t cell = pool[n].cell;
            if (cell == to) {
                found = true;
                break;
            }
            const int32_t x = CellX(cell);
            const int32_t y = CellY(cell);
            const int32_t here = SearchIndex(x, y);
            const PassCell* herePass = plane + static_cast<size_t>(y) * stride + x;
            const int32_t g = (records[here].gAndMove >> kSearchMoveBits) + 1;
            // Away from the border every neighbour lies inside.
            const bool inside = x > 1 && y > 1 && x < lastColumn && y < lastRow;
            for (int i = 0; i < 8; ++i) {
                const int32_t nx = x + kNeighbourDx[i];
                const int32_t ny = y + kNeighbourDy[i];
                if (!inside && (nx < 1 || ny < 1 || nx > lastColumn || ny > lastRow)) continue;
                const int32_t index = here + searchStep[i];
                SearchCell& record = records[index];
                if (record.generation == generation) continue;
                // Marking before the passability test keeps a closed cell from being tested again
                // from its other neighbours. It also fixes the parent: the first cell to reach a
                // neighbour keeps it, even if a shorter way turns up later.
                record.generation = generation;
                // The goal is the exempt cell; footprints outside 1-3 have empty masks and pass.
                if (index != goalIndex) {
                    uint32_t word;
                    std::memcpy(&word, herePass + passStep[i], sizeof word);
                    if ((word & closedMask) != 0 || (bothMask != 0 && (word & bothMask) == bothMask)) continue;
                }
                // With g = 5 and move 3 the record holds 5 << 3 | 3 = 43.
                record.gAndMove = static_cast<uint16_t>(g << kSearchMoveBits | i);
                push(PackCell(nx, ny), g + 2 * Chebyshev(nx, ny, tx, ty));
                // Each leg opens cells no search has read lately: fetch the rows above and below
                // the new node while it waits in its bucket.
                const PassCell* nextPass = herePass + passStep[i];
                __builtin_prefetch(&records[index - kSearchTableSide]);
                __builtin_prefetch(&records[index + kSearchTableSide]);
                __builtin_prefetch(nextPass - stride);
                __builtin_prefetch(nextPass + stride);
            }
        }
        if (found) break;
        // One step changes the distance by at most 1, so f changes by -1, +1 or +3. No node lands
        // in the bucket being walked, so emptying it loses nothing, and the next bucket can be no
        // lower than f - 1.
        heads[f] = -1;
        int32_t nextBucket = std::max(0, f - 1);
        while (nextBucket <= highest && heads[nextBucket] == -1) ++nextBucket;
        // Either no open node is left or the next bucket has reached the limit; both end without a
        // path. The limit also keeps later pushes, at most 3 higher, inside the bucket table.
        if (nextBucket > highest || nextBucket >= bucketLimit) break;
        f = nextBucket;
    }
    storage.poolCount = poolCount;
    storage.highestBucket = std::max(highest, 0);

    bool written = false;
    if (found) {
        // The goal's g is the step count, so the list ends with the goal and leaves out the start.
        // Undoing each record's move gives the cell before it: move 1 (+1, -1) into (7, 4) came
        // from (6, 5).
        const int32_t count = storage.cells[SearchIndex(tx, ty)].gAndMove >> kSearchMoveBits;
        std::vector<uint32_t> fresh;
        std::vector<uint32_t>& out = buffer != nullptr ? *buffer : fresh;
        out.assign(static_cast<size_t>(count), 0);
        int32_t x = tx;
        int32_t y = ty;
        for (int32_t i = count - 1; i >= 0; --i) {
            out[static_cast<size_t>(i)] = PackCell(x, y);
            const int32_t move = storage.cells[SearchIndex(x, y)].gAndMove & ((1 << kSearchMoveBits) - 1);
            x -= kNeighbourDx[move];
            y -= kNeighbourDy[move];
        }
        if (buffer != nullptr) {
            if (length != nullptr) *length = static_cast<int16_t>(count);
        } else {
            mPathCells.swap(fresh);
            mPathLength = static_cast<int16_t>(count);
        }
        mDetourFailures = 0;
        written = true;
    }

    // This runs whether or not a path was found; otherwise the mover and the goal's occupant would
    // stay missing from the grid.
    if (mMover != nullptr) mMover->OccupyCells(0);
    if (lifted.unit != nullptr) lifted.unit->OccupyCells(0);
    if (lifted.building != nullptr) lifted.building->MarkFootprintCells();
    grid.ClearExemptCell();
    return written;
}

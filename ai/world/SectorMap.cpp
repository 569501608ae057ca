/*
 * Turns the cells of gPathGrid into a graph of regions and floods that graph for the path search.
 * BuildSector and GrowRegion write region pointers into the grid's slots, LinkSectors reads those
 * slots back to find touching regions, and FloodFill walks the resulting links. The sector records
 * own the regions; grid slots, links, parents and flood buckets hold raw pointers, so none of
 * these may be followed once its region is freed. Flood results live in the regions themselves,
 * one set per size class, and last until the next flood of that class. FindNearestRegion reads
 * them, so a flood has to come first.
 */
#include "ai/world/SectorMap.h"

#include "engine/core/GameState.h"
#include "platform/win/PlatformClock.h"
#include "world/PathGrid.h"
#include "world/PathSearch.h"

#include <algorithm>
#include <cstdlib>

SectorMap* gSectorMap = nullptr;
GAME_STATE(gSectorMap);

namespace {

constexpr int32_t kSpiralSectorLimit = 500;
// Sectors the spiral in FindNearestRegion still visits after its first hit, places off the map
// included.
constexpr int32_t kSpiralStepsAfterFirst = 9;

int32_t SystemTimeMs() { return static_cast<int32_t>(PlatformTimeMs()); }

// Approximates the straight-line distance without a square root: offsets 6 and -4 give 6 + 4 / 2 =
// 8.
int32_t DistanceMeasure(int32_t dx, int32_t dy) {
    dx = std::abs(dx);
    dy = std::abs(dy);
    return std::max(dx, dy) + std::min(dx, dy) / 2;
}

}  // namespace

// Any kind not listed here counts as land.
uint8_t SectorMap::TerrainClassOfKind(int32_t kind) {
    if (kind == 3 || kind == 5) return kTerrainClassWater;
    if (kind == 10 || kind == 12) return kTerrainClassImpassable;
    return kTerrainClassLand;
}

bool SectorMap::CanCross(int32_t movementClass, uint8_t terrainClass) {
    switch (movementClass) {
    case kMoveWalk:
        return terrainClass == kTerrainClassLand;
    case kMoveFly:
        return true;
    case kMoveWater:
        return terrainClass == kTerrainClassWater;
    case kMoveAmphibious:
        return terrainClass != kTerrainClassImpassable;
    default:
        return false;
    }
}

// Layers lie one after another, each with room for the largest map: size class 2, sector 5 is
// record 1024 + 5 = 1029. The index is tested against that room, not against the sectors the
// current map has.
SectorRecord* SectorMap::Record(int32_t sectorIndex, int32_t sizeClass) {
    if (sizeClass < 1 || sizeClass > kSectorLayers || sectorIndex < 0 || sectorIndex >= kSectorRecordsPerLayer) {
        return nullptr;
    }
    return &mRecords[static_cast<size_t>(sizeClass - 1) * kSectorRecordsPerLayer + sectorIndex];
}

const SectorRecord* SectorMap::Record(int32_t sectorIndex, int32_t sizeClass) const {
    return const_cast<SectorMap*>(this)->Record(sectorIndex, sizeClass);
}

// The answer -1 stands both for a sector not built yet and for an index or size class out of
// range.
int32_t SectorMap::SectorBuildTime(int32_t sectorIndex, int32_t sizeClass) const {
    const SectorRecord* record = Record(sectorIndex, sizeClass);
    return record != nullptr ? record->buildTime : -1;
}

const std::vector<std::unique_ptr<SectorRegion>>* SectorMap::RegionsOf(int32_t sectorIndex, int32_t sizeClass) const {
    const SectorRecord* record = Record(sectorIndex, sizeClass);
    return record != nullptr ? &record->regions : nullptr;
}

// --- life cycle ---

void SectorMap::Build() {
    if (mBuilt || gPathGrid == nullptr || !gPathGrid->IsCreated()) return;
    PathGrid& grid = *gPathGrid;
    mWidth = grid.Width();
    mHeight = grid.Height();
    // Rounds up so a partial sector at the edge counts: 100 cells give 107 / 8 = 13 sectors. The
    // cap keeps every index inside the records.
    mSectorsPerRow = std::min((mWidth + kSectorCells - 1) / kSectorCells, kMaxSectorsPerSide);
    mSectorRows = std::min((mHeight + kSectorCells - 1) / kSectorCells, kMaxSectorsPerSide);
    for (SectorRecord& record : mRecords) {
        record.regions.clear();
        record.buildTime = -1;
    }
    // Must be set before RebuildArea, which calls Build again while the flag is clear; the two
    // would otherwise call each other without end.
    mBuilt = true;
    RebuildArea(0, 0, mWidth, mHeight);
    for (int32_t y = 0; y < mHeight; ++y) {
        for (int32_t x = 0; x < mWidth; ++x) grid.SetSiteReserved(x, y, false);
    }
    mClearance.assign(static_cast<size_t>(mWidth) * mHeight, 0);
    UpdateClearance(0, 0, mWidth, mHeight);
    mFloodTarget = -1;
    LabelAreas();
}

// The grid's slots are emptied before Discard frees the regions, since they would otherwise keep
// pointers to freed memory. The destructor comes through here too.
void SectorMap::Clear() {
    if (gPathGrid != nullptr && gPathGrid->IsCreated()) {
        for (int32_t y = 0; y < gPathGrid->Height(); ++y) {
            for (int32_t x = 0; x < gPathGrid->Width(); ++x) {
                for (int32_t slot = 1; slot <= kSectorLayers; ++slot) gPathGrid->SetRegionSlot(x, y, nullptr, slot);
            }
        }
    }
    Discard();
}

// The map's size, areas and clearance runs keep their old values until the next Build; only the
// regions, their build times and the flag are reset.
void SectorMap::Discard() {
    for (SectorRecord& record : mRecords) {
        record.regions.clear();
        record.buildTime = -1;
    }
    mBuilt = false;
}

void SectorMap::RebuildArea(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!mBuilt) {
        Build();
        return;
    }
    if (gPathGrid == nullptr || width <= 0 || height <= 0) return;
    // Turns the cell rectangle into an inclusive range of sectors, cut to the map. For x = 6 and
    // width = 4 the cells 6 to 9 touch sectors 0 and 1.
    const int32_t sx0 = std::max(0, x) / kSectorCells;
    const int32_t sx1 = std::min(std::min(x + width - 1, mWidth - 1) / kSectorCells, mSectorsPerRow - 1);
    const int32_t sy0 = std::max(0, y) / kSectorCells;
    const int32_t sy1 = std::min(std::min(y + height - 1, mHeight - 1) / kSectorCells, mSectorRows - 1);
    if (sx0 > sx1 || sy0 > sy1) return;
    // Flood parents that point into the sectors about to be rebuilt would dangle.
    for (int32_t layer = 1; layer <= kSectorLayers; ++layer) {
        for (int32_t index = 0; index < mSectorsPerRow * mSectorRows; ++index) {
            for (const auto& region : Record(index, layer)->regions) {
                const SectorRegion* parent = region->parent;
                if (parent == nullptr) continue;
                const int32_t column = parent->sectorIndex % mSectorsPerRow;
                const int32_t row = parent->sectorIndex / mSectorsPerRow;
                // Only the parent is dropped. The distance stays, so FindNearestRegion still takes
                // the region as reached until the next flood.
                if (column >= sx0 && column <= sx1 && row >= sy0 && row <= sy1) region->parent = nullptr;
            }
        }
    }
    const int32_t now = SystemTimeMs();
    for (int32_t sizeClass = 1; sizeClass <= kSectorLayers; ++sizeClass) {
        for (int32_t sy = sy0; sy <= sy1; ++sy) {
            for (int32_t sx = sx0; sx <= sx1; ++sx) BuildSector(sx, sy, sizeClass, now);
        }
    }
    // The ring round the rebuilt sectors held links to regions that are now freed. One ring is
    // enough, because links join only regions with touching cells, which lie in the same or
    // adjacent sectors.
    LinkSectors(std::max(0, sx0 - 1), std::max(0, sy0 - 1), std::min(mSectorsPerRow - 1, sx1 + 1),
                std::min(mSectorRows - 1, sy1 + 1));
}

// --- regions ---

void SectorMap::BuildSector(int32_t sx, int32_t sy, int32_t sizeClass, int32_t now) {
    PathGrid& grid = *gPathGrid;
    const int32_t sectorIndex = sy * mSectorsPerRow + sx;
    SectorRecord* record = Record(sectorIndex, sizeClass);
    // Emptied first because a filled slot means "already in a region" to the loops below and to
    // GrowRegion. This covers the map's edge cells too, which the later bounds leave out.
    for (int32_t y = sy * kSectorCells; y < std::min(mHeight, (sy + 1) * kSectorCells); ++y) {
        for (int32_t x = sx * kSectorCells; x < std::min(mWidth, (sx + 1) * kSectorCells); ++x) {
            grid.SetRegionSlot(x, y, nullptr, sizeClass);
        }
    }
    record->regions.clear();
    // The outermost ring of map cells never gets a region, so LinkSectors can look at all eight
    // neighbours of a region's cell without leaving the grid. On a map 128 cells wide, sector
    // column 0 covers x 1 to 7 and column 15 covers 120 to 126.
    const int32_t x0 = std::max(sx * kSectorCells, 1);
    const int32_t x1 = std::min(sx * kSectorCells + kSectorCells - 1, mWidth - 2);
    const int32_t y0 = std::max(sy * kSectorCells, 1);
    const int32_t y1 = std::min(sy * kSectorCells + kSectorCells - 1, mHeight - 2);
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            // An earlier region of this sector has already grown over this cell.
            if (grid.GetRegionSlot(x, y, sizeClass) != nullptr) continue;
            const int32_t kind = PathSearch::GetTerrainKind(x, y);
            const uint8_t terrainClass = TerrainClassOfKind(kind);
            int32_t movementClass;
            if (terrainClass == kTerrainClassLand) {
                movementClass = kMoveWalk;
            } else if (terrainClass == kTerrainClassWater) {
                movementClass = kMoveWater;
            } else {
                continue;
            }
            if (!grid.IsCellPassable(x, y, sizeClass, movementClass)) continue;
            auto region = std::make_unique<SectorRegion>();
            region->terrainKind = static_cast<uint8_t>(kind);
            // The centre of the sector, not of the region's own cells: column 3 gives 3 * 8 + 4 =
            // 28. All regions of a sector share it, and FloodFill compares these centres to price
            // a step.
            region->centreX = static_cast<int16_t>(sx * kSectorCells + kSectorCells / 2);
            region->centreY = static_cast<int16_t>(sy * kSectorCells + kSectorCells / 2);
            // Equals the region's index in the record. A sector has 64 cells, so the number fits
            // its byte.
            region->number = static_cast<uint8_t>(record->regions.size());
            region->sectorIndex = static_cast<int16_t>(sectorIndex);
            // A cell that is passable for this class but costs 0 starts an occupied region
            // instead, tied to the occupant found on the ground layer.
            const bool open = grid.GetCellCost(x, y, sizeClass, movementClass) != 0;
            if (!open) {
                region->terrainKind = kOccupiedRegionKind;
                region->occupant = grid.CellAt(x, y, kGroundLayer)->occupant;
            }
            // The region sits on the heap behind a unique_ptr, so this address holds when the
            // vector grows. Grid slots and links depend on that.
            SectorRegion* raw = region.get();
            record->regions.push_back(std::move(region));
            // The first cell is claimed before growing, otherwise the fill would come back and
            // take it a second time.
            grid.SetRegionSlot(x, y, raw, sizeClass);
            GrowRegion(raw, x, y, sx, sy, sizeClass, movementClass, open);
        }
    }
    record->buildTime = now;
}

// Fills outwards from the first cell in eight directions with an explicit stack. A cell gets its
// slot when it is pushed, so it is pushed once at most. The bounds stop the fill at the sector's
// edge; ground that goes on beyond it becomes another region, joined later by LinkSectors.
void SectorMap::GrowRegion(SectorRegion* region, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t sizeClass,
                           int32_t movementClass, bool open) {
    PathGrid& grid = *gPathGrid;
    const int32_t x0 = std::max(sx * kSectorCells, 1);
    const int32_t x1 = std::min(sx * kSectorCells + kSectorCells - 1, mWidth - 2);
    const int32_t y0 = std::max(sy * kSectorCells, 1);
    const int32_t y1 = std::min(sy * kSectorCells + kSectorCells - 1, mHeight - 2);
    mFillStack.clear();
    mFillStack.push_back(PackCell(x, y));
    while (!mFillStack.empty()) {
        const uint32_t cell = mFillStack.back();
        mFillStack.pop_back();
        const int32_t cx = CellX(cell);
        const int32_t cy = CellY(cell);
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                const int32_t nx = cx + dx;
                const int32_t ny = cy + dy;
                if ((dx == 0 && dy == 0) || nx < x0 || nx > x1 || ny < y0 || ny > y1) continue;
                if (grid.GetRegionSlot(nx, ny, sizeClass) != nullptr) continue;
                const bool free = grid.GetCellCost(nx, ny, sizeClass, movementClass) != 0;
                bool take;
                if (open) {
                    take = free;
                } else {
                    // Occupied cells join only when they share the occupant, so two objects side
                    // by side give two regions.
                    take = !free && grid.IsCellPassable(nx, ny, sizeClass, movementClass) &&
                           grid.CellAt(nx, ny, kGroundLayer)->occupant == region->occupant;
                }
                if (!take) continue;
                grid.SetRegionSlot(nx, ny, region, sizeClass);
                mFillStack.push_back(PackCell(nx, ny));
            }
        }
    }
}

// Each region gathers links from its own cells only, so both sides of a border must be in the
// range for both to be renewed. Land and water regions are linked as well; FloodFill decides which
// links a mover can use.
void SectorMap::LinkSectors(int32_t sx0, int32_t sy0, int32_t sx1, int32_t sy1) {
    PathGrid& grid = *gPathGrid;
    for (int32_t sizeClass = 1; sizeClass <= kSectorLayers; ++sizeClass) {
        for (int32_t sy = sy0; sy <= sy1; ++sy) {
            for (int32_t sx = sx0; sx <= sx1; ++sx) {
                for (const auto& region : Record(sy * mSectorsPerRow + sx, sizeClass)->regions) region->neighbours.clear();
            }
        }
    }
    for (int32_t sizeClass = 1; sizeClass <= kSectorLayers; ++sizeClass) {
        for (int32_t sy = sy0; sy <= sy1; ++sy) {
            for (int32_t sx = sx0; sx <= sx1; ++sx) {
                const int32_t y1 = std::min(sy * kSectorCells + kSectorCells - 1, mHeight - 2);
                const int32_t x1 = std::min(sx * kSectorCells + kSectorCells - 1, mWidth - 2);
                for (int32_t y = std::max(1, sy * kSectorCells); y <= y1; ++y) {
                    for (int32_t x = std::max(1, sx * kSectorCells); x <= x1; ++x) {
                        SectorRegion* region = grid.GetRegionSlot(x, y, sizeClass);
                        if (region == nullptr) continue;
                        for (int32_t dy = -1; dy <= 1; ++dy) {
                            for (int32_t dx = -1; dx <= 1; ++dx) {
                                if (dx == 0 && dy == 0) continue;
                                SectorRegion* other = grid.GetRegionSlot(x + dx, y + dy, sizeClass);
                                if (other == nullptr || other == region) continue;
                                auto& links = region->neighbours;
                                // Two regions along a shared edge meet at many cell pairs, so the
                                // search keeps each link single.
                                if (std::find(links.begin(), links.end(), other) == links.end()) links.push_back(other);
                            }
                        }
                    }
                }
            }
        }
    }
}

// --- flood fill ---

void SectorMap::ResetFlood(int32_t sizeClass) {
    // Resets one size class and leaves the flood results of the others alone. The path search's
    // marks and stamps on these regions go as well.
    for (int32_t index = 0; index < mSectorsPerRow * mSectorRows; ++index) {
        const SectorRecord* record = Record(index, sizeClass);
        if (record == nullptr) return;
        for (const auto& region : record->regions) {
            region->distance = kUnreached;
            region->parent = nullptr;
            region->onPath = 0;
            region->spare = 0;
            region->stamp = 0;
        }
    }
}

// A shortest-path search with four buckets used in turn, where bucket i % 4 holds the regions at
// search distance i. Steps cost 2 or 3, so waiting regions lie at most three buckets ahead and
// distances never mix in one bucket. The bound limits which regions are expanded, not which are
// reached: with a maximum of 10, a region expanded at 10 can still give a neighbour 13.
void SectorMap::FloodFill(SectorRegion* start, int32_t movementClass, int32_t sizeClass, int32_t maxDistance,
                          int32_t maxStrength, int32_t strengthSide, const SectorRegion* stopAt) {
    ResetFlood(sizeClass);
    // A flood that ended early leaves regions waiting here, and a rebuild may have freed them
    // since.
    for (auto& bucket : mBuckets) {
        bucket.clear();
        bucket.reserve(kFloodBucketStartCapacity);
    }
    mLargestBucket = 0;
    if (start == nullptr) return;
    // Marks the start as reached, although its neighbours are counted from 0; the start has no
    // parent, which ends every chain.
    start->distance = 1;
    if (start == stopAt) return;
    mBuckets[0].push_back(start);
    std::vector<SectorRegion*>& current = mFloodCurrent;
    current.clear();
    int32_t emptyInRow = 0;
    for (int32_t i = 0; maxDistance == -1 || i <= maxDistance; ++i) {
        std::vector<SectorRegion*>& bucket = mBuckets[static_cast<size_t>(i % kFloodBucketCount)];
        if (bucket.empty()) {
            // Four empty buckets in a row mean that nothing is waiting anywhere.
            if (++emptyInRow == kFloodBucketCount) break;
            continue;
        }
        // New regions go two or three buckets ahead, never into this one, so it can be emptied
        // before its regions are expanded. Swapping keeps the storage of both vectors for reuse.
        current.swap(bucket);
        bucket.clear();
        for (SectorRegion* region : current) {
            for (SectorRegion* next : region->neighbours) {
                if (maxStrength != -1) {
                    const int32_t index = (next->centreY >> 4) * mSectorsPerRow + (next->centreX >> 4);
                    if (GetFloodStrength(strengthSide, index) > maxStrength) continue;
                }
                // The first distance given is already the shortest: expanding at i gives at most i
                // + 3, and anything expanded later gives at least (i + 1) + 2.
                if (next->distance != kUnreached) continue;
                if (next->terrainKind != kOccupiedRegionKind &&
                    !CanCross(movementClass, TerrainClassOfKind(next->terrainKind))) {
                    continue;
                }
                // From centre (28, 12) a step to (36, 12) costs 2 and a diagonal one to (36, 20)
                // costs 3. Regions of one sector share a centre and cost 2.
                const int32_t step = (next->centreX == region->centreX || next->centreY == region->centreY) ? 2 : 3;
                next->distance = static_cast<int16_t>(i + step);
                next->parent = region;
                // A region's distance and parent are final once given.
                if (next == stopAt) return;
                // An occupied region gets a distance and a parent, so a path can lead up to it,
                // but only fliers go on through it.
                if (next->terrainKind == kOccupiedRegionKind && movementClass != kMoveFly) continue;
                std::vector<SectorRegion*>& target = mBuckets[static_cast<size_t>((i + step) % kFloodBucketCount)];
                target.push_back(next);
                // Regions live apart on the heap: fetch the new one's links while it waits.
                __builtin_prefetch(next->neighbours.data());
                mLargestBucket = std::max(mLargestBucket, target.size());
            }
        }
        current.clear();
        emptyInRow = 0;
    }
}

// --- lookups ---

SectorRegion* SectorMap::FindRegion(int32_t sectorIndex, int32_t number, int32_t sizeClass) const {
    if (sectorIndex < 0 || sectorIndex >= mSectorsPerRow * mSectorRows) return nullptr;
    const SectorRecord* record = Record(sectorIndex, sizeClass);
    if (record == nullptr) return nullptr;
    for (const auto& region : record->regions) {
        if (region->number == number) return region.get();
    }
    return nullptr;
}

SectorRegion* SectorMap::FindRegionById(int32_t column, int32_t row, int32_t number, int32_t sizeClass) const {
    // The column needs its own test, since a column too large would slip into the next row: with
    // 16 sectors per row, column 16 of row 2 gives index 48, which is column 0 of row 3.
    if (column < 0 || row < 0 || column >= mSectorsPerRow || row >= mSectorRows) return nullptr;
    return FindRegion(row * mSectorsPerRow + column, number, sizeClass);
}

// Walks a square spiral of sectors out from the cell and compares the reached regions it meets.
// Both fields of the answer stay -1 when it meets none.
RegionRef SectorMap::FindNearestRegion(int32_t x, int32_t y, int32_t sizeClass) const {
    RegionRef answer;
    if (gPathGrid == nullptr || sizeClass < 1 || sizeClass > kSectorLayers) return answer;
    if (const SectorRegion* own = gPathGrid->GetRegionSlot(x, y, sizeClass); own != nullptr && own->distance != kUnreached) {
        // With 16 sectors per row, index 35 is packed as row 2, column 3.
        answer.sector = (own->sectorIndex / mSectorsPerRow) << 16 | (own->sectorIndex % mSectorsPerRow);
        answer.number = own->number;
        return answer;
    }
    int32_t sx = x / kSectorCells;
    int32_t sy = y / kSectorCells;
    int32_t examined = 0;
    int32_t answerSector = -1;
    int32_t answerMeasure = 0;
    int32_t stepsAfterFirst = -1;
    // Once a leg is this long the spiral has gone round the whole map.
    const int32_t longestLeg = 2 * std::max(mSectorsPerRow, mSectorRows) + 2;
    static constexpr int32_t kLegDx[4] = {1, 0, -1, 0};
    static constexpr int32_t kLegDy[4] = {0, 1, 0, -1};
    int32_t leg = 0;
    int32_t legLength = 1;
    int32_t walked = 0;
    while (true) {
        if (sx >= 0 && sy >= 0 && sx < mSectorsPerRow && sy < mSectorRows) {
            const int32_t index = sy * mSectorsPerRow + sx;
            for (const auto& region : Record(index, sizeClass)->regions) {
                if (region->distance == kUnreached) continue;
                const int32_t measure = DistanceMeasure(region->centreX - x, region->centreY - y);
                // Regions of a sector share its centre, so the first reached one stands for them
                // all. A later sector wins only when strictly nearer.
                if (answerSector == -1 || (index != answerSector && measure < answerMeasure)) {
                    if (answerSector == -1) stepsAfterFirst = 0;
                    answerSector = index;
                    answerMeasure = measure;
                    answer.sector = sy << 16 | sx;
                    answer.number = region->number;
                }
            }
            if (++examined >= kSpiralSectorLimit) break;
        }
        // The first hit need not be the nearest, so the walk goes on a little. From cell (8, 4)
        // the sector to the right is met first at measure 12, while the one to the left, at
        // measure 4, comes four steps later.
        if (stepsAfterFirst >= 0 && stepsAfterFirst++ >= kSpiralStepsAfterFirst) break;
        sx += kLegDx[leg];
        sy += kLegDy[leg];
        if (++walked == legLength) {
            walked = 0;
            leg = (leg + 1) % 4;
            // Legs grow after every second turn, running 1, 1, 2, 2, 3, 3 sectors, which makes the
            // spiral cover each place once.
            if (leg == 0 || leg == 2) ++legLength;
            if (legLength > longestLeg) break;
        }
    }
    return answer;
}

// --- strength grid ---

void SectorMap::UpdateStrength() {
    const uint32_t now = PlatformTimeMs();
    // Compared by difference, so the refresh goes on when the 32-bit system time wraps.
    if (mStrengthRefreshes != 0 && static_cast<int32_t>(now - mNextStrengthRefresh) <= 0) return;
    mNextStrengthRefresh = now + kStrengthRefreshMs;
    ++mStrengthRefreshes;
}

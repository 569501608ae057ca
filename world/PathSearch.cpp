/*
 * Plans a unit's route in two stages and hands it out leg by leg. For a ground mover, FindPath
 * floods the sector map's regions from the start, turns the parent chain of the goal's region into
 * waypoints and lets PlanNextLeg run the fine cell search to a point a few regions ahead. Fliers
 * skip the regions and cut the way to the goal into straight legs. The flood's results live in
 * shared region records, so the chain must be read before another flood runs.
 */
#include "world/PathSearch.h"

#include "ai/world/SectorMap.h"
#include "map/MapSprite.h"
#include "platform/win/PlatformClock.h"
#include "rules/AttackValues.h"
#include "rules/GameDataTables.h"
#include "rules/TerrainMoveCost.h"
#include "scenario/GameWorldState.h"
#include "world/PathSearchStorage.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t kRingStartBest = 1000;
constexpr int32_t kWaypointsAheadOfLeg = 4;
constexpr int32_t kNoStrengthSide = 255;
// A chain longer than the waypoint room keeps its regions nearest the start; these records at
// the goal end send the search back to plan again from wherever the mover then stands.
constexpr int32_t kStaleTailRecords = kWaypointsAheadOfLeg + 1;

int32_t Chebyshev(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return std::max(std::abs(x1 - x0), std::abs(y1 - y0)); }

int32_t Sign(int32_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

int32_t SystemTimeMs() { return static_cast<int32_t>(PlatformTimeMs()); }

}  // namespace

PathSearch::PathSearch(Unit* mover) : mMover(mover) {
    BuildTerrainCache();
    if (mover != nullptr) {
        const int16_t index = mover->Stats().typeIndex;
        if (index >= 0 && index < kUnitTypeSlots) mMoverType = &gUnitTypes[index];
    }
    if (mMoverType != nullptr) {
        mMovementKind = mMoverType->movementClass;
        mFootprintSize = std::max<int32_t>(1, mMoverType->footprintHeight);
    }
    if (gPathGrid != nullptr) {
        mWidth = gPathGrid->Width();
        mHeight = gPathGrid->Height();
    }
}

void PathSearch::Free() {
    mPathCells.clear();
    mPathCells.shrink_to_fit();
    mPathLength = 0;
}

// mPathIndex is one past the cell last reached, so 3 means the mover is at mPathCells[2]; at 0
// nothing has been walked and the start stands in.
uint32_t PathSearch::CurrentCell() const {
    if (mPathIndex > 0 && mPathIndex - 1 < static_cast<int32_t>(mPathCells.size())) {
        return mPathCells[static_cast<size_t>(mPathIndex - 1)];
    }
    return mStart;
}

uint32_t PathSearch::MoverMapCell() const {
    const MapSprite* sprite = mMover != nullptr ? mMover->GetSprite() : nullptr;
    if (sprite == nullptr) return CurrentCell();
    return PackCell(sprite->GetTileColumn(), sprite->GetTileRow());
}

void PathSearch::SetStart(int32_t x, int32_t y, bool replan, int32_t value) {
    const uint32_t cell = PackCell(x, y);
    if (cell == mStart) return;
    mStart = cell;
    if (replan) Plan(value);
}

// Compares with mGoal as the last plan left it, and FindPath may have moved that to a cell the
// mover can stand on. Asking for the same blocked cell again can therefore plan anew.
void PathSearch::SetGoal(int32_t x, int32_t y, bool replan, int32_t value) {
    const uint32_t cell = PackCell(x, y);
    if (cell == mGoal) return;
    mGoal = cell;
    if (replan) Plan(value);
}

bool PathSearch::Plan(int32_t value) {
    const bool found = FindPath(mStart, mGoal, nullptr, nullptr, false, 0);
    mPathIndex = 0;
    return found;
}

bool PathSearch::Retarget(int32_t x, int32_t y) {
    if (mPathCells.empty()) return false;
    if (!FindPath(CurrentCell(), PackCell(x, y), nullptr, nullptr, false, 0)) return false;
    mDetourFailures = 0;
    return true;
}

// With cells null the search plans the mover's own route and records start and goal in the
// members. Avoiding units or setting a limit asks for one fine search over the whole distance,
// without flood, waypoints or legs. Equal ends succeed with length 0.
bool PathSearch::FindPath(uint32_t from, uint32_t to, std::vector<uint32_t>* cells, int16_t* length, bool avoidUnits,
                          int32_t fLimit) {
    if (gPathGrid == nullptr || !IsInner(CellX(from), CellY(from)) || !IsInner(CellX(to), CellY(to))) return false;
    if (cells == nullptr) {
        mStart = from;
        mGoal = to;
    }
    if (from == to) {
        if (cells == nullptr) {
            mPathIndex = 0;
            mPathLength = 0;
            mPathCells.clear();
        } else if (length != nullptr) {
            *length = 0;
        }
        return true;
    }
    const bool flier = mMovementKind == kMoveFly;
    SectorRegion* startRegion = gPathGrid->GetRegionSlot(CellX(from), CellY(from), mFootprintSize);
    if (!flier && startRegion == nullptr) return false;
    if (avoidUnits || fLimit != 0) return FineSearch(from, to, avoidUnits, fLimit, cells, length);
    const int32_t range = ApproachRange();
    if (!flier) {
        if (gSectorMap == nullptr) return false;
        const int16_t owner = mMover != nullptr ? mMover->GetOwner() : kNoStrengthSide;
        const bool computer = owner >= 0 && owner < kSideCount && gComputerPlayer[owner] != 0;
        // The plan reads the flood along the goal region's chain only, unless it weighs the cells
        // in range of a target by their flood distance; an unreachable goal floods everything.
        const SectorRegion* stopAt =
            range > 1 ? nullptr : gPathGrid->GetRegionSlot(CellX(to), CellY(to), mFootprintSize);
        // Has to come before ApproachAtRange and BuildWaypoints: the first reads each region's
        // flood distance, the second its parent link. The owner is passed only for a computer
        // player; any other mover floods with kNoStrengthSide.
        gSectorMap->FloodFill(startRegion, mMovementKind, mFootprintSize, -1, -1, computer ? owner : kNoStrengthSide,
                              stopAt);
        gSectorMap->SetFloodTarget(mMover != nullptr ? mMover->GetId() : -1);
    }
    if (range > 1) ApproachAtRange(from, to, range);
    if (flier) {
        // With the index at 0 CurrentCell gives the new start; otherwise the leg could begin on a
        // cell of the old path.
        mPathIndex = 0;
        mWaypointCount = 0;
        mLegsLeft = 0;
        mLegGoal = to;
        return PlanNextLeg();
    }
    const RegionRef near = gSectorMap->FindNearestRegion(CellX(to), CellY(to), mFootprintSize);
    if (near.sector == -1) return false;
    uint32_t aim = 0;
    if (!FindCellInRegion(to, near.sector & 0xFFFF, near.sector >> 16, near.number, aim)) return false;
    if (aim == from) {
        mPathIndex = 0;
        mPathLength = 0;
        mPathCells.clear();
        mLegsLeft = 0;
        return true;
    }
    mGoal = aim;
    mGoalRegion = gPathGrid->GetRegionSlot(CellX(aim), CellY(aim), mFootprintSize);
    if (!BuildWaypoints()) return false;
    mLegsLeft = mWaypointCount;
    return PlanNextLeg();
}

int32_t PathSearch::ApproachRange() const {
    if (mTargetObject == nullptr || mMover == nullptr) return 0;
    AttackValues attack{};
    mMover->GetAttackValues(attack, 1);
    return attack.range;
}

// Walks the square ring of cells exactly range away from the goal: range 3 round (20, 20) takes
// the border of columns and rows 17 to 23. The cell nearest the start wins and ties keep the first
// found. If no cell fits, the goal stays as it was.
void PathSearch::ApproachAtRange(uint32_t from, uint32_t& to, int32_t range) {
    const bool flier = mMovementKind == kMoveFly;
    const int32_t tx = CellX(to);
    const int32_t ty = CellY(to);
    int32_t bestFlood = kRingStartBest;
    int32_t bestDistance = kRingStartBest;
    bool taken = false;
    uint32_t best = to;
    auto consider = [&](int32_t x, int32_t y) {
        if (!IsInner(x, y)) return;
        if (!gPathGrid->CanStandIgnoringUnits(x, y, mFootprintSize, mMovementKind, mOccupantList, mMover, nullptr)) return;
        const SectorRegion* region = nullptr;
        if (!flier) {
            region = gPathGrid->GetRegionSlot(x, y, mFootprintSize);
            // A ring cell close to the start but in a region far along the flood is passed over,
            // as the walk there would be long. After a cell at flood distance 4 is taken, one at 5
            // can still replace it, one at 6 cannot.
            if (region == nullptr || region->distance == kUnreached || region->distance > bestFlood + 1) return;
        }
        const int32_t distance = Chebyshev(x, y, CellX(from), CellY(from));
        if (distance < bestDistance) {
            bestDistance = distance;
            if (region != nullptr) bestFlood = region->distance;
            best = PackCell(x, y);
            taken = true;
        }
    };
    for (int32_t x = tx - range; x <= tx + range; ++x) consider(x, ty - range);
    for (int32_t x = tx - range; x <= tx + range; ++x) consider(x, ty + range);
    for (int32_t y = ty - range; y <= ty + range; ++y) consider(tx - range, y);
    for (int32_t y = ty - range; y <= ty + range; ++y) consider(tx + range, y);
    if (taken) {
        to = best;
        mGoal = best;
    }
}

// The chain runs from the goal region back towards the start, so waypoint 0 belongs to the goal
// end and the highest index to the start end; PlanNextLeg counts down through them.
bool PathSearch::BuildWaypoints() {
    std::vector<const SectorRegion*> chain;
    // A flood's parents form a tree; the bound only guards against a damaged one.
    const size_t guard = static_cast<size_t>(kSectorLayers) * kSectorRecordsPerLayer * kSectorCells * kSectorCells;
    for (SectorRegion* region = mGoalRegion; region != nullptr && chain.size() < guard; region = region->parent) {
        region->onPath = 1;
        chain.push_back(region);
    }
    const int32_t now = SystemTimeMs();
    mWaypointCount = 0;
    size_t first = 0;
    if (chain.size() > static_cast<size_t>(kWaypointCapacity)) {
        // PlanNextLeg steps down by 4 and reads no waypoint at index 0 or below, so it lands on
        // one of indices 1 to 4 before it would aim at the goal. A chain two longer than the room
        // loses the seven regions nearest the goal to these five records.
        for (int32_t i = 0; i < kStaleTailRecords; ++i) mWaypoints[static_cast<size_t>(mWaypointCount++)] = Waypoint{0, 0, -1};
        first = chain.size() - (kWaypointCapacity - kStaleTailRecords);
    }
    for (size_t i = first; i < chain.size(); ++i) {
        mWaypoints[static_cast<size_t>(mWaypointCount++)] = Waypoint{chain[i]->number, chain[i]->sectorIndex, now};
    }
    return mWaypointCount > 0;
}

bool PathSearch::FindCellInRegion(uint32_t point, int32_t sectorColumn, int32_t sectorRow, int32_t regionNumber,
                                  uint32_t& out) {
    if (gSectorMap == nullptr) return false;
    SectorRegion* region = gSectorMap->FindRegionById(sectorColumn, sectorRow, regionNumber, mFootprintSize);
    if (region == nullptr) return false;
    PathSearchStorage& storage = SearchStorage();
    // A fresh stamp marks the region and its enterable neighbours without clearing the marks of
    // earlier calls; 0 is skipped on wrap-around, so no call uses it.
    if (++storage.nextRegionStamp == 0) storage.nextRegionStamp = 1;
    const uint32_t stamp = storage.nextRegionStamp;
    region->stamp = stamp;
    for (SectorRegion* next : region->neighbours) {
        if (next->terrainKind == kOccupiedRegionKind ||
            GetTerrainMoveCost(mMovementKind, next->terrainKind) < kMaxEnterableMoveCost) {
            next->stamp = stamp;
        }
    }
    // The window spans at most 19 cells a side and stays off the map's outermost cells: for sector
    // column 0 it runs from 1 to 19, or to mWidth - 2 on a narrower map.
    const int32_t x0 = std::max(1, sectorColumn * kSectorCells - 5);
    const int32_t x1 = std::min(x0 + 18, mWidth - 2);
    const int32_t y0 = std::max(1, sectorRow * kSectorCells - 5);
    const int32_t y1 = std::min(y0 + 18, mHeight - 2);
    // The first qualifying cell of the window in column order, replaced only by a strictly nearer
    // one: the nearest, and among the nearest the one of the lowest column, then row. Rings of
    // growing distance round the point, each walked in that order, find it without looking at
    // the whole window.
    const int32_t px = CellX(point);
    const int32_t py = CellY(point);
    const int32_t farthest = std::max({std::abs(x0 - px), std::abs(x1 - px), std::abs(y0 - py), std::abs(y1 - py)});
    auto qualifies = [&](int32_t x, int32_t y) {
        const SectorRegion* cellRegion = gPathGrid->GetRegionSlot(x, y, mFootprintSize);
        return cellRegion != nullptr && cellRegion->stamp == stamp &&
               gPathGrid->CanStandIgnoringUnits(x, y, mFootprintSize, mMovementKind, mOccupantList, mTargetObject,
                                                nullptr);
    };
    // Round (10, 10), ring 2 checks columns 8 and 12 over rows 8 to 12, and columns 9 to 11 at
    // rows 8 and 12 only. For a point outside the window the first rings are empty until one
    // reaches it.
    for (int32_t d = 0; d <= farthest; ++d) {
        for (int32_t x = std::max(x0, px - d); x <= std::min(x1, px + d); ++x) {
            if (std::abs(x - px) == d) {
                // A side of the ring: the whole column.
                for (int32_t y = std::max(y0, py - d); y <= std::min(y1, py + d); ++y) {
                    if (qualifies(x, y)) {
                        out = PackCell(x, y);
                        return true;
                    }
                }
                continue;
            }
            // Inside the ring's sides: its top and bottom cells only.
            for (int32_t y : {py - d, py + d}) {
                if (y < y0 || y > y1) continue;
                if (qualifies(x, y)) {
                    out = PackCell(x, y);
                    return true;
                }
            }
        }
    }
    return false;
}

bool PathSearch::PlanNextLeg() {
    const uint32_t current = CurrentCell();
    if (mMovementKind == kMoveFly) {
        const int32_t x = CellX(current);
        const int32_t y = CellY(current);
        const int32_t dx = CellX(mGoal) - x;
        const int32_t dy = CellY(mGoal) - y;
        uint32_t legGoal = mGoal;
        if (std::max(std::abs(dx), std::abs(dy)) <= kFlierLegCells) {
            mLegsLeft = 0;
        } else {
            mLegsLeft = 1;
            if (dx == 0) {
                legGoal = PackCell(x, y + kFlierLegCells * Sign(dy));
            } else if (dy == 0) {
                legGoal = PackCell(x + kFlierLegCells * Sign(dx), y);
            } else if (std::abs(dx) > std::abs(dy)) {
                const int32_t f = kFlierLegCells * Sign(dx);
                // Multiplies before dividing, since dy / dx alone would truncate to 0. For a goal
                // four columns left per row down, f and dx are both negative, and the row moves
                // down by a quarter of the leg.
                legGoal = PackCell(x + f, y + f * dy / dx);
            } else {
                const int32_t f = kFlierLegCells * Sign(dy);
                legGoal = PackCell(x + f * dx / dy, y + f);
            }
        }
        mStart = current;
        mPathIndex = 0;
        mLegGoal = legGoal;
        if (FineSearch(current, legGoal, false, kLegFLimit, nullptr, nullptr)) return true;
        // The old leg's cells are behind the mover now: none is walked again.
        mPathCells.clear();
        mPathLength = 0;
        return false;
    }
    // A chain of 10 regions gives w = 6, then 2, then -2: two legs aim at waypoints 6 and 2, the
    // third at the goal itself. Chains of four or fewer go straight to the goal.
    const int32_t w = mLegsLeft - kWaypointsAheadOfLeg;
    uint32_t legGoal = mGoal;
    if (w > 0) {
        if (gSectorMap == nullptr || w >= mWaypointCount) return false;
        const Waypoint& waypoint = mWaypoints[static_cast<size_t>(w)];
        SectorRegion* region = waypoint.time == -1
                                   ? nullptr
                                   : gSectorMap->FindRegion(waypoint.sectorIndex, waypoint.regionNumber, mFootprintSize);
        // A sector built at or after the moment the waypoint was recorded makes it stale, equal
        // times included, as the recorded region number may no longer mean the same place.
        const bool stale = waypoint.time == -1 || region == nullptr ||
                           waypoint.time <= gSectorMap->SectorBuildTime(waypoint.sectorIndex, mFootprintSize);
        if (stale && !mReplanning) {
            // FindPath ends in PlanNextLeg again; the flag lets that inner call go on with a stale
            // but existing region instead of replanning without end. The new plan starts from the
            // sprite's map cell, not from the path's own position.
            mReplanning = true;
            const bool found = FindPath(MoverMapCell(), mGoal, nullptr, nullptr, false, 0);
            mReplanning = false;
            return found;
        }
        if (region == nullptr) return false;
        const int32_t stride = gSectorMap->SectorsPerRow();
        if (!FindCellInRegion(PackCell(region->centreX, region->centreY), waypoint.sectorIndex % stride,
                              waypoint.sectorIndex / stride, region->number, legGoal)) {
            return false;
        }
    }
    if (!FineSearch(current, legGoal, false, kLegFLimit, nullptr, nullptr)) return false;
    // These members change only after the search succeeded, so after a failed one a new call still
    // aims at the same waypoint.
    mStart = current;
    mLegGoal = legGoal;
    mPathIndex = 0;
    mLegsLeft = static_cast<int16_t>(std::max(w, 0));
    return true;
}

// ObjectManager::FindFreeCell: the spiral search for the nearest cell where an object of a
// footprint and movement kind can stand, used wherever units are placed, unloaded or let out.

#include "world/ObjectManager.h"

#include "ai/world/SectorMap.h"
#include "map/Map.h"
#include "rules/TerrainMoveCost.h"
#include "world/PathGrid.h"
#include "world/PathSearch.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Tries the asked cell first, then walks an outward square spiral around it, prices each cell that
// passes and returns the cheapest. A single test decides whether a cell will do: grid bounds,
// occupants, terrain cost, region reach and the footprint. When regions are wanted, the flood fill
// has to run before the first test, because the test reads the distances it leaves in the regions.
// A result of -1, -1 means that there is no grid or that the spiral found nothing.
constexpr int32_t kSpiralStepLimit = 300;
constexpr int32_t kStepsAfterFirstCandidate = 11;

// A null list means that no cell is taken, whatever the count says.
bool IsTaken(int32_t x, int32_t y, const FreeCell* taken, int32_t takenCount) {
    for (int32_t i = 0; taken != nullptr && i < takenCount; ++i) {
        if (taken[i].x == x && taken[i].y == y) return true;
    }
    return false;
}

}  // namespace

FreeCell ObjectManager::FindFreeCell(int32_t x, int32_t y, int32_t movementClass, const FreeCell* avoid,
                                     int32_t avoidCount, int32_t useRegions, const FreeCell* origin, int32_t size) {
    const FreeCell none{-1, -1};
    if (gPathGrid == nullptr || !gPathGrid->IsCreated()) return none;
    PathGrid& grid = *gPathGrid;
    if (size == -1) size = 1;
    const int32_t layer = PathGrid::SplitMovementKind(movementClass);

    // Regions count only when this call flooded from the origin: older flood distances belong
    // to somebody else's search.
    bool regions = false;
    // Fliers skip the flood, so their cells are never rejected for region reach.
    if (useRegions != 0 && movementClass != kMoveFly) {
        int32_t ox = x;
        int32_t oy = y;
        // An origin of -1, -1 counts as not given, and the flood then starts from the asked cell.
        if (origin != nullptr && !(origin->x == -1 && origin->y == -1)) {
            ox = origin->x;
            oy = origin->y;
        }
        SectorRegion* start = grid.GetRegionSlot(ox, oy, size);
        if (start != nullptr && gSectorMap != nullptr) {
            gSectorMap->FloodFill(start, movementClass, size, -1, -1, 255);
            gSectorMap->SetFloodTarget(-1);
            regions = true;
        }
    }

    OccupantList list;
    // A region the flood did not reach (-1) is out of reach, whatever stands there.
    auto standable = [&](int32_t cx, int32_t cy) {
        // The spiral walks over the map's edge without stopping, so each cell has to pass the
        // bounds test before the grid is asked about it.
        if (!grid.Contains(cx, cy)) return false;
        if (grid.IsCellOccupied(cx, cy, layer, false, true, nullptr, nullptr)) return false;
        if (GetTerrainMoveCost(movementClass, PathSearch::GetTerrainKind(cx, cy)) > kMaxEnterableMoveCost) return false;
        if (regions) {
            const SectorRegion* region = grid.GetRegionSlot(cx, cy, size);
            if (region == nullptr || region->distance == kUnreached) return false;
        }
        return grid.CanStandAt(cx, cy, size, movementClass, list, nullptr, nullptr);
    };
    // The avoid list is consulted only in the spiral, so the asked cell is returned here even when
    // it is listed.
    if (standable(x, y)) return FreeCell{static_cast<int16_t>(x), static_cast<int16_t>(y)};

    const Map* map = grid.GetMap();
    auto heightAt = [&](int32_t cx, int32_t cy) { return map != nullptr ? map->TerrainHeightAt(cx, cy) : 0; };
    const int32_t baseHeight = heightAt(x, y);
    static constexpr int32_t kLegDx[4] = {1, 0, -1, 0};
    static constexpr int32_t kLegDy[4] = {0, 1, 0, -1};
    int32_t cx = x;
    int32_t cy = y;
    int32_t leg = 0;
    int32_t legLength = 1;
    int32_t walked = 0;
    int32_t stepsSinceFirst = -1;
    FreeCell best = none;
    int32_t bestCost = 0;
    for (int32_t step = 1;; ++step) {
        cx += kLegDx[leg];
        cy += kLegDy[leg];
        // Legs run right, down, left, up with lengths 1, 1, 2, 2, 3, 3 and so on: the length grows
        // after each second turn. The ring at distance 8 is complete after 288 steps, so 300 steps
        // reach just into the ninth.
        if (++walked == legLength) {
            walked = 0;
            leg = (leg + 1) % 4;
            if (leg == 0 || leg == 2) ++legLength;
        }
        if (standable(cx, cy) && !IsTaken(cx, cy, avoid, avoidCount)) {
            const int32_t dx = std::abs(cx - x);
            const int32_t dy = std::abs(cy - y);
            const int32_t dh = std::abs(heightAt(cx, cy) - baseHeight);
            // A straight cell costs 2, a diagonal one 3 and a level of height 8. For dx 3, dy 1
            // and dh 1 the cost is 1 + 2 * (3 + 4) = 15.
            const int32_t cost = std::min(dx, dy) + 2 * (std::max(dx, dy) + 4 * dh);
            // Equal costs keep the earlier cell of the spiral.
            if (best.x == -1 || cost < bestCost) {
                best = FreeCell{static_cast<int16_t>(cx), static_cast<int16_t>(cy)};
                bestCost = cost;
                if (stepsSinceFirst < 0) stepsSinceFirst = 0;
            }
        }
        if (stepsSinceFirst >= 0) {
            // The step that finds the first candidate already counts as one, so exactly 11 more
            // cells are tried after it. A later, cheaper candidate does not restart the count.
            if (++stepsSinceFirst > kStepsAfterFirstCandidate) break;
        } else if (step >= kSpiralStepLimit) {
            break;
        }
    }
    return best;
}

// The sector map: regions per sector and footprint size against the path grid, occupied regions
// of buildings (and none of standing units), the flood fill against a breadth-first walk of the
// region graph, flood bounds, nearest regions, the sector stride of wide maps, local rebuilds,
// land and water areas, clearance runs and site reservations.

#include "tests/world/PathTestWorld.h"

#include <deque>
#include <random>
#include <set>

namespace pathtest {
namespace {

std::vector<std::string> Field(int32_t width, int32_t height, char fill = '.') {
    return std::vector<std::string>(static_cast<size_t>(height), std::string(static_cast<size_t>(width), fill));
}

class SectorMapTest : public PathTestWorld {
protected:
    SectorRegion* RegionAt(int32_t x, int32_t y, int32_t size = 1) const { return mGrid->GetRegionSlot(x, y, size); }

    // Every region of a footprint size, sector by sector.
    std::vector<SectorRegion*> AllRegions(int32_t size) const {
        std::vector<SectorRegion*> out;
        for (int32_t i = 0; i < gSectorMap->SectorsPerRow() * gSectorMap->SectorRows(); ++i) {
            for (const auto& region : *gSectorMap->RegionsOf(i, size)) out.push_back(region.get());
        }
        return out;
    }

    // The regions a flood of the movement class must reach: a plain breadth-first walk of the
    // links, passing occupied regions only for fliers.
    static std::set<const SectorRegion*> Reachable(const SectorRegion* start, int32_t movementClass) {
        std::set<const SectorRegion*> seen{start};
        std::deque<const SectorRegion*> todo{start};
        while (!todo.empty()) {
            const SectorRegion* region = todo.front();
            todo.pop_front();
            for (const SectorRegion* next : region->neighbours) {
                if (seen.count(next) != 0) continue;
                const bool occupied = next->terrainKind == kOccupiedRegionKind;
                if (!occupied && !SectorMap::CanCross(movementClass, SectorMap::TerrainClassOfKind(next->terrainKind))) {
                    continue;
                }
                seen.insert(next);
                if (!occupied || movementClass == kMoveFly) todo.push_back(next);
            }
        }
        return seen;
    }
};

// Cells share a region exactly when they lie in one sector and are joined there through cells
// of the same kind (open or occupied by the same object).
TEST_F(SectorMapTest, RegionsAreTheConnectedCellsOfEachSector) {
    BuildWorld({
        "................",
        "....#...........",
        "....#....~~~....",
        "....#....~~~....",
        "....#...........",
        "....#...........",
        "....#...........",
        "....#...........",
        "....#...........",
        "................",
        "................",
        "....TTTTT.......",
        "................",
        "................",
        "................",
        "................",
    });
    // The rock wall splits sector (0, 0) in two; the water is a region of its own.
    EXPECT_NE(RegionAt(2, 3), RegionAt(6, 3));
    EXPECT_EQ(RegionAt(2, 3), RegionAt(3, 7));
    EXPECT_EQ(RegionAt(4, 3), nullptr) << "impassable cells have no region";
    EXPECT_EQ(RegionAt(0, 3), nullptr) << "nor do border cells";
    SectorRegion* water = RegionAt(10, 3);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->terrainKind, 3);
    EXPECT_NE(water, RegionAt(12, 3));
    EXPECT_EQ(RegionAt(12, 3)->terrainKind, 2);
    // Numbers count up in creation order, centres are the sectors'.
    EXPECT_EQ(RegionAt(2, 3)->number, 0);
    EXPECT_EQ(RegionAt(6, 3)->number, 1);
    EXPECT_EQ(RegionAt(12, 3)->centreX, 12);
    EXPECT_EQ(RegionAt(12, 3)->centreY, 4);
    // Footprints hang upward from their anchors: below the trees a size-2 mover's regions start
    // one row further down, a size-3's two.
    EXPECT_NE(RegionAt(6, 12, 1), nullptr);
    EXPECT_EQ(RegionAt(6, 12, 2), nullptr);
    EXPECT_NE(RegionAt(6, 13, 2), nullptr);
    EXPECT_EQ(RegionAt(6, 13, 3), nullptr);
    EXPECT_NE(RegionAt(6, 14, 3), nullptr);
    EXPECT_NE(RegionAt(6, 10, 3), nullptr) << "above them nothing changes";
    // Sectors touching across a border are linked, both ways.
    SectorRegion* left = RegionAt(6, 3);
    SectorRegion* right = RegionAt(12, 6);
    EXPECT_NE(std::find(left->neighbours.begin(), left->neighbours.end(), right), left->neighbours.end());
    EXPECT_NE(std::find(right->neighbours.begin(), right->neighbours.end(), left), right->neighbours.end());
}

TEST_F(SectorMapTest, BuildingsMakeOccupiedRegionsAndStandingUnitsDoNot) {
    BuildWorld(Field(24, 16));
    for (int32_t x = 2; x < 22; x += 2) AddUnit(kWalker1, 0, x, 4);
    const size_t before = gSectorMap->RegionsOf(0, 1)->size();
    gSectorMap->RebuildArea(0, 0, 24, 16);
    EXPECT_EQ(gSectorMap->RegionsOf(0, 1)->size(), before) << "units leave the regions alone";
    EXPECT_EQ(RegionAt(2, 4), RegionAt(3, 4));

    Building* building = AddBuilding(1, 12, 9, 3, 2);
    SectorRegion* under = RegionAt(12, 9);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->terrainKind, kOccupiedRegionKind);
    EXPECT_EQ(under->occupant, building);
    EXPECT_EQ(RegionAt(11, 10), under) << "the building's cells form one region";
    EXPECT_NE(RegionAt(14, 9)->terrainKind, kOccupiedRegionKind);

    // Fliers pass an occupied region, walkers stop at it.
    BuildWorld({
        "........................",
        "........................",
        "........................",
        "........................",
        "........................",
        "........................",
        "........................",
        "........................",
        "########.....###########",
        "........................",
        "........................",
        "........................",
        "........................",
        "........................",
        "........................",
        "........................",
    });
    AddBuilding(1, 10, 8, 5, 1);
    SectorRegion* north = RegionAt(4, 4);
    SectorRegion* south = RegionAt(4, 12);
    gSectorMap->FloodFill(north, kMoveWalk, 1, -1, -1, 255);
    EXPECT_EQ(south->distance, kUnreached);
    EXPECT_NE(RegionAt(10, 8)->distance, kUnreached) << "the occupied region itself is marked";
    gSectorMap->FloodFill(north, kMoveFly, 1, -1, -1, 255);
    EXPECT_NE(south->distance, kUnreached);
}

// Random forests and ponds: the flood reaches exactly what a breadth-first walk of the links
// reaches, every reached region's parent is a neighbour reached one or two steps closer, and the
// distances grow by 2 across a side and 3 across a corner.
TEST_F(SectorMapTest, FloodReachesWhatTheLinksReach) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        std::vector<std::string> rows = Field(48, 40);
        for (int32_t y = 0; y < 40; ++y) {
            for (int32_t x = 0; x < 48; ++x) {
                const uint32_t roll = random() % 100;
                if (roll < 35) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'T';
            }
        }
        for (int32_t y = 20; y < 30; ++y) {
            for (int32_t x = 10; x < 20; ++x) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '~';
        }
        BuildWorld(rows);
        for (int32_t movementClass : {kMoveWalk, kMoveWater, kMoveAmphibious, kMoveFly}) {
            for (int32_t size : {1, 2}) {
                const std::vector<SectorRegion*> regions = AllRegions(size);
                ASSERT_FALSE(regions.empty());
                SectorRegion* start = regions[random() % regions.size()];
                gSectorMap->FloodFill(start, movementClass, size, -1, -1, 255);
                const std::set<const SectorRegion*> expected = Reachable(start, movementClass);
                for (const SectorRegion* region : regions) {
                    ASSERT_EQ(region->distance != kUnreached, expected.count(region) != 0)
                        << "seed " << seed << " class " << movementClass << " size " << size;
                    if (region == start) {
                        EXPECT_EQ(region->distance, 1);
                        continue;
                    }
                    if (region->distance == kUnreached) continue;
                    const SectorRegion* parent = region->parent;
                    ASSERT_NE(parent, nullptr);
                    // The start counts 1 but spreads from step 0.
                    const bool straight = parent->centreX == region->centreX || parent->centreY == region->centreY;
                    const int32_t base = parent == start ? 0 : parent->distance;
                    EXPECT_EQ(region->distance, base + (straight ? 2 : 3));
                }
            }
        }
    }
}

// A flood that stops at a region gives that region the distance and the chain of parents the
// whole flood gives it, for goals near and far, reachable or not.
TEST_F(SectorMapTest, FloodStoppingAtARegionKeepsItsChain) {
    std::mt19937 random(105);
    std::vector<std::string> rows = Field(64, 48);
    for (int32_t y = 0; y < 48; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            if (random() % 100 < 30) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'T';
        }
    }
    for (int32_t y = 8; y < 40; ++y) rows[static_cast<size_t>(y)][30] = '~';
    BuildWorld(rows);
    auto chainOf = [](const SectorRegion* region) {
        std::vector<std::pair<const SectorRegion*, int16_t>> chain;
        for (; region != nullptr; region = region->parent) chain.emplace_back(region, region->distance);
        return chain;
    };
    for (int32_t movementClass : {kMoveWalk, kMoveFly}) {
        const std::vector<SectorRegion*> regions = AllRegions(1);
        for (int trial = 0; trial < 40; ++trial) {
            SectorRegion* start = regions[random() % regions.size()];
            const SectorRegion* goal = regions[random() % regions.size()];
            gSectorMap->FloodFill(start, movementClass, 1, -1, -1, 255);
            const auto whole = chainOf(goal);
            const int16_t distance = goal->distance;
            gSectorMap->FloodFill(start, movementClass, 1, -1, -1, 255, goal);
            ASSERT_EQ(goal->distance, distance) << "class " << movementClass << " trial " << trial;
            ASSERT_EQ(chainOf(goal), whole) << "class " << movementClass << " trial " << trial;
        }
    }
}

TEST_F(SectorMapTest, FloodBoundAndNearestRegion) {
    BuildWorld(Field(40, 40));
    SectorRegion* start = RegionAt(20, 20);
    gSectorMap->FloodFill(start, kMoveWalk, 1, 0, -1, 255);
    EXPECT_EQ(start->distance, 1);
    EXPECT_EQ(RegionAt(28, 20)->distance, 2) << "a side neighbour";
    EXPECT_EQ(RegionAt(28, 28)->distance, 3) << "a corner neighbour";
    EXPECT_EQ(RegionAt(36, 20)->distance, kUnreached) << "nothing expanded past the bound";

    // A cell whose own region was not reached answers the nearest reached one.
    BuildWorld({
        "........................................",
        "........................................",
        "........................................",
        "........................................",
        "........................................",
        "........................................",
        "........................................",
        "........................................",
        "########################################",
        "########################################",
        "########################################",
        "########################################",
        "########################################",
        "########################################",
        "########################################",
        "########################################",
        "........................................",
        "........................................",
        "........................................",
        "........................................",
    });
    gSectorMap->FloodFill(RegionAt(4, 4), kMoveWalk, 1, -1, -1, 255);
    RegionRef own = gSectorMap->FindNearestRegion(12, 4, 1);
    EXPECT_EQ(own.sector, (0 << 16) | 1);
    RegionRef nearest = gSectorMap->FindNearestRegion(27, 18, 1);
    EXPECT_EQ(nearest.sector, (0 << 16) | 3) << "the reached sector above it";
    EXPECT_EQ(nearest.number, 0);
    gSectorMap->ResetFlood(1);
    RegionRef none = gSectorMap->FindNearestRegion(27, 18, 1);
    EXPECT_EQ(none.sector, -1);
    EXPECT_EQ(none.number, -1);
}

// A map twice as wide as high: every sector index decodes with the stride it was made with.
TEST_F(SectorMapTest, WideMapsUseOneSectorStride) {
    BuildWorld(Field(128, 64));
    EXPECT_EQ(gSectorMap->SectorsPerRow(), 16);
    EXPECT_EQ(gSectorMap->SectorRows(), 8);
    std::set<int32_t> indexes;
    for (int32_t sy = 0; sy < 8; ++sy) {
        for (int32_t sx = 0; sx < 16; ++sx) {
            SectorRegion* region = gSectorMap->FindRegionById(sx, sy, 0, 1);
            ASSERT_NE(region, nullptr) << sx << ", " << sy;
            EXPECT_EQ(region->centreX, sx * 8 + 4);
            EXPECT_EQ(region->centreY, sy * 8 + 4);
            EXPECT_EQ(region->sectorIndex % gSectorMap->SectorsPerRow(), sx);
            EXPECT_EQ(region->sectorIndex / gSectorMap->SectorsPerRow(), sy);
            EXPECT_TRUE(indexes.insert(region->sectorIndex).second) << "indexes never collide";
            EXPECT_EQ(RegionAt(sx * 8 + 4, sy * 8 + 4), region);
        }
    }
    EXPECT_EQ(gSectorMap->FindRegionById(16, 0, 0, 1), nullptr);
    EXPECT_EQ(gSectorMap->FindRegion(16 * 8, 0, 1), nullptr);
}

// A rebuild renews only the touched sectors, stamps their build time, and relinks the ring.
TEST_F(SectorMapTest, LocalRebuildAfterABuilding) {
    BuildWorld(Field(48, 48));
    const int32_t built = gSectorMap->SectorBuildTime(0, 1);
    SectorRegion* far = RegionAt(40, 40);
    mClock.Advance(50);
    AddBuilding(1, 20, 20, 2, 2);
    const int32_t stride = gSectorMap->SectorsPerRow();
    EXPECT_EQ(gSectorMap->SectorBuildTime(2 * stride + 2, 1), built + 50);
    EXPECT_EQ(gSectorMap->SectorBuildTime(2 * stride + 2, 2), built + 50);
    EXPECT_EQ(gSectorMap->SectorBuildTime(0, 1), built) << "sectors away from it are kept";
    EXPECT_EQ(RegionAt(40, 40), far);
    // The new regions are linked with their unchanged neighbours.
    SectorRegion* west = RegionAt(12, 20);
    SectorRegion* open = RegionAt(17, 20);
    ASSERT_NE(open, nullptr);
    EXPECT_NE(std::find(west->neighbours.begin(), west->neighbours.end(), open), west->neighbours.end());
    gSectorMap->FloodFill(west, kMoveWalk, 1, -1, -1, 255);
    EXPECT_NE(RegionAt(23, 23)->distance, kUnreached);
}

TEST_F(SectorMapTest, LandAndWaterAreasTouch) {
    BuildWorld({
        "................",
        "....~~~~........",
        "....~~~~........",
        "....~~~~....##..",
        "............##..",
        "............##..",
        "............##..",
        "............##..",
        "............##..",
        "............##..",
        "............##..",
        "............##..",
        "............##..",
        "............##..",
        "............##..",
        "................",
    });
    const PathCell* land = mGrid->CellAt(2, 8, kGroundLayer);
    const PathCell* water = mGrid->CellAt(5, 2, kGroundLayer);
    const PathCell* rock = mGrid->CellAt(12, 8, kGroundLayer);
    EXPECT_EQ(land->areaByte, 0);
    EXPECT_EQ(water->areaByte, 1);
    EXPECT_EQ(rock->areaByte, kAreaImpassable);
    EXPECT_EQ(mGrid->CellAt(14, 8, kGroundLayer)->areaByte, 0) << "joined round the rock's end";
    EXPECT_EQ(mGrid->CellAt(0, 8, kGroundLayer)->areaByte, kAreaUnlabelled) << "border cells get no area";
    ASSERT_EQ(gSectorMap->AreaCount(), 2);
    EXPECT_EQ(gSectorMap->Area(1)->terrainClass, kTerrainClassWater);
    EXPECT_EQ(gSectorMap->Area(0)->adjacent[1], 1);
    EXPECT_EQ(gSectorMap->Area(1)->adjacent[0], 1);
}

TEST_F(SectorMapTest, ClearanceRunsAndReservations) {
    BuildWorld({
        "......................",
        "......................",
        ".....~................",
        "......................",
        "..........^^..........",
        "......................",
    });
    EXPECT_EQ(gSectorMap->ClearanceAt(1, 2), 4) << "four cells to the water";
    EXPECT_EQ(gSectorMap->ClearanceAt(4, 2), 1);
    EXPECT_EQ(gSectorMap->ClearanceAt(5, 2), 0);
    EXPECT_EQ(gSectorMap->ClearanceAt(1, 1), 16) << "runs longer than 16 count 16";
    EXPECT_EQ(gSectorMap->ClearanceAt(20, 1), 1) << "the last cell before the border";
    EXPECT_EQ(gSectorMap->ClearanceAt(9, 4), 1) << "a run stops where the height changes";
    EXPECT_EQ(gSectorMap->ClearanceAt(10, 4), 2);

    EXPECT_TRUE(gSectorMap->OccupyArea(8, 1, 3, 2));
    EXPECT_TRUE(mGrid->IsSiteReserved(8, 1));
    EXPECT_TRUE(mGrid->IsSiteReserved(10, 2));
    EXPECT_EQ(gSectorMap->ClearanceAt(1, 1), 7) << "runs stop at a reserved cell";
    EXPECT_EQ(gSectorMap->ClearanceAt(6, 1), 2);
    EXPECT_FALSE(gSectorMap->OccupyArea(10, 2, 2, 1)) << "one cell was reserved already";
    gSectorMap->FreeArea(8, 1, 4, 2);
    EXPECT_FALSE(mGrid->IsSiteReserved(10, 2));
    EXPECT_EQ(gSectorMap->ClearanceAt(6, 1), 15);
    EXPECT_TRUE(gSectorMap->OccupyArea(-5, 0, 6, 1)) << "clamped inside the border";
    EXPECT_FALSE(mGrid->IsSiteReserved(0, 0));
}

// A wavefront through a large forest may hold more regions of one distance than the 200 a
// bucket was made for; the buckets grow, and the flood reaches everything the links reach.
TEST_F(SectorMapTest, FloodThroughALargeForestReachesWhatTheLinksReach) {
    std::mt19937 random(256);
    std::vector<std::string> rows = Field(256, 256);
    for (auto& row : rows) {
        for (char& c : row) c = random() % 100 < 40 ? 'T' : '.';
    }
    BuildWorld(rows);
    SectorRegion* start = nullptr;
    for (int32_t x = 120; start == nullptr && x < 136; ++x) start = RegionAt(x, 128);
    ASSERT_NE(start, nullptr);
    gSectorMap->FloodFill(start, kMoveWalk, 1, -1, -1, 255);
    RecordProperty("largest_flood_bucket", static_cast<int>(gSectorMap->LargestFloodBucket()));
    const std::set<const SectorRegion*> expected = Reachable(start, kMoveWalk);
    size_t reached = 0;
    for (const SectorRegion* region : AllRegions(1)) {
        ASSERT_EQ(region->distance != kUnreached, expected.count(region) != 0);
        reached += region->distance != kUnreached;
    }
    EXPECT_GT(reached, 1000u);
}

}  // namespace
}  // namespace pathtest

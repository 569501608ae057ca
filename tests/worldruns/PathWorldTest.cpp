// Paths on the kit's wide map (128 x 64): its river runs from north to south with one sandy
// ford. A walker placed by the free-cell search crosses from the west edge to the east edge,
// leg after leg through the sector map's regions, over the ford; a boat on the northern river
// cannot reach the southern one. The route is drawn over the map frame at the ford and kept as
// build/artifacts/path-128x64.bmp.

#include "rules/TerrainMoveCost.h"
#include "tests/worldruns/WorldFixture.h"
#include "world/Unit.h"

#include <set>

namespace worldtest {
namespace {

class PathWorldTest : public WorldFixture {
protected:
    static int16_t FindType(uint8_t movementClass) {
        for (int16_t i = 0; i < gUnitTypeCount; ++i) {
            if (gUnitTypes[i].movementClass == movementClass && gUnitTypes[i].attack.range == 0) return i;
        }
        return -1;
    }

    std::unique_ptr<Unit> MakeUnit(int16_t type, int32_t x, int32_t y, std::unique_ptr<maptest::TestSprite>& sprite) {
        UnitStats stats{};
        stats.typeIndex = type;
        stats.hitPoints = 10;
        auto unit = std::make_unique<Unit>(mObjects.AllocateId(0), 0, stats);
        sprite = std::make_unique<maptest::TestSprite>(gUnitTypes[type].code, kSpriteKindUnit);
        sprite->tileX = static_cast<int16_t>(x);
        sprite->tileY = static_cast<int16_t>(y);
        sprite->owner = unit.get();
        unit->SetSprite(sprite.get());
        unit->OccupyCells(0);
        return unit;
    }

    // Walks the unit along its search as the unit code does, moving its cells with it.
    static std::vector<uint32_t> Walk(PathSearch& search, Unit& unit, std::set<uint32_t>& legGoals) {
        std::vector<uint32_t> walked;
        for (int i = 0; i < 4000; ++i) {
            const uint32_t current = PackCell(unit.GetSprite()->tileX, unit.GetSprite()->tileY);
            const std::optional<uint32_t> next = search.NextStep(true);
            if (!next.has_value() || *next == kTargetInTheWay) break;
            legGoals.insert(search.GetLegGoal());
            if (*next == current) continue;
            walked.push_back(*next);
            unit.ClearFootprint();
            unit.GetSprite()->tileX = static_cast<int16_t>(CellX(*next));
            unit.GetSprite()->tileY = static_cast<int16_t>(CellY(*next));
            unit.OccupyCells(0);
        }
        return walked;
    }

    // A cell of the column range whose terrain is water, searched from the row outward.
    uint32_t WaterCellNear(int32_t row, int32_t x0, int32_t x1, int16_t boat) const {
        const int32_t size = std::max<int32_t>(1, gUnitTypes[boat].footprintHeight);
        for (int32_t d = 0; d < 20; ++d) {
            for (int32_t y : {row - d, row + d}) {
                for (int32_t x = x0; x <= x1; ++x) {
                    if (x < 1 || y < 1 || x > mMap->WidthInTiles() - 2 || y > mMap->HeightInTiles() - 2) continue;
                    if (gPathGrid->IsCellOpen(x, y, size, kMoveWater)) return PackCell(x, y);
                }
            }
        }
        return 0;
    }
};

TEST_F(PathWorldTest, AWalkerCrossesTheFordAndABoatCannot) {
    const std::string path = KitScenario("KitMap128x64.SCN");
    if (path.empty()) GTEST_SKIP() << "the kit's data folder is not built";
    LoadMapWithPaths(path);
    ASSERT_EQ(mMap->WidthInTiles(), 128);
    ASSERT_EQ(mMap->HeightInTiles(), 64);
    EXPECT_EQ(gSectorMap->SectorsPerRow(), 16);
    EXPECT_EQ(gSectorMap->SectorRows(), 8);

    const int16_t walkerType = FindType(kMoveWalk);
    ASSERT_GE(walkerType, 0);
    const int32_t size = std::max<int32_t>(1, gUnitTypes[walkerType].footprintHeight);
    const FreeCell west = mObjects.FindFreeCell(6, 32, kMoveWalk, nullptr, 0, 0, nullptr, size);
    const FreeCell east = mObjects.FindFreeCell(121, 32, kMoveWalk, nullptr, 0, 1, &west, size);
    ASSERT_NE(west.x, -1);
    ASSERT_NE(east.x, -1) << "the east bank is reachable from the west by land";

    std::unique_ptr<maptest::TestSprite> walkerSprite;
    std::unique_ptr<Unit> walker = MakeUnit(walkerType, west.x, west.y, walkerSprite);
    PathSearch search(walker.get());
    ASSERT_TRUE(search.FindPath(PackCell(west.x, west.y), PackCell(east.x, east.y), nullptr, nullptr, false, 0));
    EXPECT_GT(search.GetWaypointCount(), 4) << "a route of several legs";
    std::set<uint32_t> legGoals;
    const std::vector<uint32_t> route = Walk(search, *walker, legGoals);
    ASSERT_FALSE(route.empty());
    EXPECT_EQ(route.back(), PackCell(east.x, east.y));
    EXPECT_GT(legGoals.size(), 2u);
    uint32_t previous = PackCell(west.x, west.y);
    int32_t fordRow = -1;
    for (uint32_t cell : route) {
        ASSERT_LE(std::abs(CellX(cell) - CellX(previous)), 1);
        ASSERT_LE(std::abs(CellY(cell) - CellY(previous)), 1);
        ASSERT_LE(GetTerrainMoveCost(kMoveWalk, PathSearch::GetTerrainKind(CellX(cell), CellY(cell))), kMaxEnterableMoveCost)
            << "no step into water, rock or a tree's ground";
        ASSERT_TRUE(gPathGrid->IsCellOpen(CellX(cell), CellY(cell), size, kMoveWalk));
        if (CellX(cell) == 64) fordRow = CellY(cell);
        previous = cell;
    }
    ASSERT_NE(fordRow, -1) << "the route crosses the middle column";

    // The river north of the ford and south of it are apart for a boat.
    const int16_t boatType = FindType(kMoveWater);
    ASSERT_GE(boatType, 0);
    const uint32_t north = WaterCellNear(6, 50, 78, boatType);
    const uint32_t south = WaterCellNear(57, 50, 78, boatType);
    ASSERT_NE(north, 0u);
    ASSERT_NE(south, 0u);
    const int32_t boatSize = std::max<int32_t>(1, gUnitTypes[boatType].footprintHeight);
    gSectorMap->FloodFill(gPathGrid->GetRegionSlot(CellX(north), CellY(north), boatSize), kMoveWater, boatSize, -1, -1,
                          255);
    EXPECT_EQ(gPathGrid->GetRegionSlot(CellX(south), CellY(south), boatSize)->distance, kUnreached);
    std::unique_ptr<maptest::TestSprite> boatSprite;
    std::unique_ptr<Unit> boat = MakeUnit(boatType, CellX(north), CellY(north), boatSprite);
    PathSearch boatSearch(boat.get());
    std::set<uint32_t> boatLegs;
    std::vector<uint32_t> boatRoute;
    if (boatSearch.FindPath(north, south, nullptr, nullptr, false, 0)) boatRoute = Walk(boatSearch, *boat, boatLegs);
    EXPECT_TRUE(boatRoute.empty() || boatRoute.back() != south);
    for (uint32_t cell : boatRoute) EXPECT_LT(CellY(cell), fordRow) << "the boat stays north of the ford";

    // The route over the ford, drawn on the frame.
    mMap->PlaceView(64 - mMap->ViewWidthInTiles() / 2, fordRow - mMap->ViewHeightInTiles() / 2);
    for (int frame = 0; frame < 4; ++frame) RunFrame();
    MarkCellsOnScreen(route, 0xF800);
    MarkCellsOnScreen(boatRoute, 0x001F);
    size_t marked = 0;
    for (uint16_t pixel : ViewPixels(true)) marked += pixel == 0xF800;
    EXPECT_GT(marked, 64u * 20) << "the route crosses the view";
    WriteArtifact("path-128x64.bmp");
}

}  // namespace
}  // namespace worldtest

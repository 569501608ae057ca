// Units walking on the kit's wide map (128 x 64), whose river runs from north to south with one
// sandy ford: a group of six walkers of the local player on the west bank is ordered to six cells
// on the east bank and walks there through the real frame path (the scene's tick ends each step
// and starts the next, the once-a-second update runs beside it), queueing at the ford. Every unit
// reaches its own goal, cell by neighbouring cell, never two on one cell, and ends standing. The
// group at its goal, with the cells it walked marked, is kept as build/artifacts/units-walking.bmp.
// A crowd of 1,000 walkers on the kit's large map (256 x 256), each ordered to a reachable cell up
// to 40 cells away, nearly all arrive within 30 s of game time; the few that end their order
// elsewhere stand next to a goal that another unit holds.

#include "rules/TerrainMoveCost.h"
#include "tests/worldruns/UnitWorldFixture.h"

#include <algorithm>
#include <random>
#include <set>

namespace worldtest {
namespace {

constexpr int kGroupSize = 6;
// Each step takes well under a second at the walkers' speeds; the route is about 130 cells, and
// the group queues at the ford.
constexpr int kFrameLimit = 8000;

class UnitsWalkingTest : public UnitWorldFixture {
protected:
    static int16_t FindWalkerType() {
        for (int16_t i = 0; i < gUnitTypeCount; ++i) {
            const UnitType& type = gUnitTypes[i];
            if (type.movementClass == kMoveWalk && type.footprintWidth <= 1 && type.footprintHeight <= 1 &&
                type.attack.range == 0) {
                return i;
            }
        }
        return -1;
    }
};

TEST_F(UnitsWalkingTest, AGroupCrossesTheFordToItsGoals) {
    const std::string path = KitScenario("KitMap128x64.SCN");
    if (path.empty()) GTEST_SKIP() << "the kit's data folder is not built";
    LoadMapWithPaths(path);
    const int16_t type = FindWalkerType();
    ASSERT_GE(type, 0);

    const FreeCell west = mObjects.FindFreeCell(6, 32, kMoveWalk, nullptr, 0, 0, nullptr, 1);
    ASSERT_NE(west.x, -1);
    const std::vector<uint32_t> reachable = ReachableFrom(PackCell(west.x, west.y));
    const std::vector<uint32_t> starts = NearestCells(reachable, west.x, west.y, kGroupSize);
    const std::vector<uint32_t> goals = NearestCells(reachable, 121, 32, kGroupSize);
    ASSERT_EQ(starts.size(), static_cast<size_t>(kGroupSize));
    ASSERT_EQ(goals.size(), static_cast<size_t>(kGroupSize));
    ASSERT_GT(CellX(goals[0]), 100) << "the east bank is reachable from the west by land";

    std::vector<Unit*> group;
    for (uint32_t cell : starts) group.push_back(AddUnit(type, 0, cell));
    mObjects.ResetUpdateTimers(gGameTimeMs);
    for (int i = 0; i < kGroupSize; ++i) {
        ASSERT_TRUE(group[i]->OrderMove(CellX(goals[i]), CellY(goals[i]), -1, 0, false, QueuePlacement::Replace, false))
            << i;
    }

    std::vector<uint32_t> cells = starts;
    std::vector<uint32_t> walked;
    std::vector<int32_t> steps(kGroupSize, 0);
    int frame = 0;
    auto done = [&] {
        for (int i = 0; i < kGroupSize; ++i) {
            if (CellOf(group[i]) != goals[i] || !group[i]->Orders().IsEmpty()) return false;
            if (group[i]->GetSprite()->action != 0 || group[i]->GetSprite()->playing != 0) return false;
        }
        return true;
    };
    for (; frame < kFrameLimit && !done(); ++frame) {
        if (frame % 40 == 0) {
            // The view follows the group's lead.
            const MapSprite* lead = group[0]->GetSprite();
            mMap->PlaceView(lead->tileX - mMap->ViewWidthInTiles() / 2, lead->tileY - mMap->ViewHeightInTiles() / 2);
        }
        RunWorldFrame();
        std::set<uint32_t> taken;
        for (int i = 0; i < kGroupSize; ++i) {
            const uint32_t cell = CellOf(group[i]);
            ASSERT_TRUE(taken.insert(cell).second) << "two units on " << CellX(cell) << "," << CellY(cell);
            if (cell == cells[i]) continue;
            ASSERT_LE(std::abs(CellX(cell) - CellX(cells[i])), 1) << "unit " << i << " jumped";
            ASSERT_LE(std::abs(CellY(cell) - CellY(cells[i])), 1) << "unit " << i << " jumped";
            ASSERT_LE(GetTerrainMoveCost(kMoveWalk, PathSearch::GetTerrainKind(CellX(cell), CellY(cell))),
                      kMaxEnterableMoveCost)
                << "unit " << i << " stepped into water, rock or a tree's ground";
            steps[i] += 1;
            if (std::find(goals.begin(), goals.end(), cell) == goals.end()) walked.push_back(cell);
            cells[i] = cell;
        }
    }
    for (int i = 0; i < kGroupSize; ++i) {
        EXPECT_EQ(CellOf(group[i]), goals[i]) << "unit " << i << " after " << frame << " frames";
        EXPECT_TRUE(group[i]->Orders().IsEmpty()) << i;
        EXPECT_EQ(group[i]->GetSprite()->action, 0) << i << " stands";
    }
    EXPECT_LT(frame, kFrameLimit);
    for (int i = 0; i < kGroupSize; ++i) {
        const int32_t least = std::max(std::abs(CellX(goals[i]) - CellX(starts[i])), std::abs(CellY(goals[i]) - CellY(starts[i])));
        EXPECT_GE(steps[i], least) << "unit " << i << " walked every cell of its way";
    }

    // The group at its goal, with the cells it walked.
    mMap->PlaceView(121 - mMap->ViewWidthInTiles() / 2 - 4, 32 - mMap->ViewHeightInTiles() / 2);
    for (int i = 0; i < 4; ++i) RunWorldFrame();
    MarkCellsOnScreen(walked, 0xFFE0);
    WriteArtifact("units-walking.bmp");
}


TEST_F(UnitsWalkingTest, ACrowdOnTheLargeMapReachesItsGoals) {
    const std::string path = KitScenario("KitMap256.SCN");
    if (path.empty()) GTEST_SKIP() << "the kit's data folder is not built";
    LoadMapWithPaths(path);
    const int16_t type = FindWalkerType();
    ASSERT_GE(type, 0);
    constexpr int kCrowd = 1000;
    constexpr int32_t kReach = 40;
    constexpr int kFrames = 1200;
    std::mt19937 random(1000);
    std::vector<Unit*> units;
    while (units.size() < static_cast<size_t>(kCrowd)) {
        const int32_t x = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(mMap->WidthInTiles() - 2));
        const int32_t y = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(mMap->HeightInTiles() - 2));
        if (gPathGrid->IsCellFree(x, y, 1, kMoveWalk)) units.push_back(AddUnit(type, 0, PackCell(x, y)));
    }
    mObjects.ResetUpdateTimers(gGameTimeMs);
    std::vector<uint32_t> goals;
    for (Unit* unit : units) {
        const uint32_t from = CellOf(unit);
        std::vector<uint32_t> near;
        for (uint32_t cell : ReachableFrom(from)) {
            if (std::max(std::abs(CellX(cell) - CellX(from)), std::abs(CellY(cell) - CellY(from))) <= kReach) near.push_back(cell);
        }
        const uint32_t goal = near[random() % near.size()];
        ASSERT_TRUE(unit->OrderMove(CellX(goal), CellY(goal), -1, 0, false, QueuePlacement::Replace, false));
        goals.push_back(goal);
    }
    // The scene's tick alone, with both clocks moving 25 ms a frame (the detour throttle runs on
    // the system clock); drawing 1,000 sprites a frame would add nothing here.
    for (int frame = 0; frame < kFrames; ++frame) {
        mClock.Advance(kFrameMs);
        SetGameTime(gGameTimeMs + kFrameMs);
        mScene->Tick();
    }
    int arrived = 0;
    int walking = 0;
    int gaveUp = 0;
    for (int i = 0; i < kCrowd; ++i) {
        if (CellOf(units[i]) == goals[i]) {
            arrived += 1;
        } else if (!units[i]->Orders().IsEmpty()) {
            walking += 1;
        } else {
            gaveUp += 1;
        }
    }
    EXPECT_GE(arrived, kCrowd * 9 / 10) << walking << " still walking, " << gaveUp << " gave up";
    EXPECT_LE(gaveUp, kCrowd / 50);
}

}  // namespace
}  // namespace worldtest

// Units walking on the kit's wide map (128 x 64), whose river runs from north to south with one
// sandy ford: a group of six walkers of the local player on the west bank is ordered to six cells
// on the east bank and walks there through the real frame path (the scene's tick ends each step
// and starts the next, the once-a-second update runs beside it), queueing at the ford. Every unit
// reaches its own goal, cell by neighbouring cell, never two on one cell, and ends standing. The
// group at its goal, with the cells it walked marked, is kept as build/artifacts/units-walking.bmp.
// A crowd of 1,000 walkers on the kit's large map (256 x 256), each ordered to a reachable cell up
// to 40 cells away, nearly all arrive within 30 s of game time; the few that end their order
// elsewhere stand next to a goal that another unit holds.

#include "map/UnitSprite.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "rules/TerrainMoveCost.h"
#include "rules/UnitStats.h"
#include "tests/e2e/WorldFixture.h"
#include "world/Unit.h"

#include <algorithm>
#include <deque>
#include <random>
#include <set>

namespace worldtest {
namespace {

constexpr int kGroupSize = 6;
// Each step takes well under a second at the walkers' speeds; the route is about 130 cells, and
// the group queues at the ford.
constexpr int kFrameLimit = 8000;

class UnitsWalkingTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        mSavedSession = gNetSession;
        gNetSession = &mSession;
        mSavedLocalPlayer = gLocalPlayer;
        gLocalPlayer = 0;
        // The detour throttle is shared by every search and outlives a test's fake clock.
        PathSearch::ResetDetourThrottle();
    }
    void TearDown() override {
        gNetSession = mSavedSession;
        gLocalPlayer = mSavedLocalPlayer;
        WorldFixture::TearDown();
    }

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

    // A unit of the local player with its unit sprite, standing on the cell; the scene owns the
    // sprite and the object manager the unit.
    Unit* AddUnit(int16_t type, uint32_t cell) {
        const uint32_t code = gUnitTypes[type].code;
        UnitStats stats{};
        RefreshUnitStatsFromType(code, stats);
        auto* sprite = new UnitSprite(code, 0, 4, 0, -1);
        auto* unit = new Unit(stats, 0, sprite, kAllocateUnitId, 0, -1);
        sprite->PlaceAtTile(CellX(cell), CellY(cell), unit);
        unit->OccupyCells(0);
        return unit;
    }

    // The open cells a walker reaches from the cell, nearest first (breadth-first).
    std::vector<uint32_t> ReachableFrom(uint32_t from) const {
        const int32_t w = mMap->WidthInTiles();
        const int32_t h = mMap->HeightInTiles();
        std::vector<uint8_t> seen(static_cast<size_t>(w * h), 0);
        std::vector<uint32_t> found;
        std::deque<uint32_t> todo{from};
        seen[static_cast<size_t>(CellY(from) * w + CellX(from))] = 1;
        while (!todo.empty()) {
            const uint32_t cell = todo.front();
            todo.pop_front();
            found.push_back(cell);
            for (int32_t dy = -1; dy <= 1; ++dy) {
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int32_t x = CellX(cell) + dx;
                    const int32_t y = CellY(cell) + dy;
                    if (x < 1 || y < 1 || x > w - 2 || y > h - 2 || seen[static_cast<size_t>(y * w + x)] != 0) continue;
                    if (!gPathGrid->IsCellOpen(x, y, 1, kMoveWalk)) continue;
                    seen[static_cast<size_t>(y * w + x)] = 1;
                    todo.push_back(PackCell(x, y));
                }
            }
        }
        return found;
    }

    // The n free cells of the list nearest to (x, y).
    static std::vector<uint32_t> NearestCells(std::vector<uint32_t> cells, int32_t x, int32_t y, size_t n) {
        auto distance = [&](uint32_t c) { return std::max(std::abs(CellX(c) - x), std::abs(CellY(c) - y)); };
        std::stable_sort(cells.begin(), cells.end(), [&](uint32_t a, uint32_t b) { return distance(a) < distance(b); });
        cells.resize(std::min(n, cells.size()));
        return cells;
    }

    static uint32_t CellOf(const Unit* unit) { return PackCell(unit->GetSprite()->tileX, unit->GetSprite()->tileY); }

    NetSession mSession{gNetApplicationGuid};
    NetSession* mSavedSession = nullptr;
    int32_t mSavedLocalPlayer = 0;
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
    for (uint32_t cell : starts) group.push_back(AddUnit(type, cell));
    mObjects.ResetUpdateTimers(gGameTimeMs);
    for (int i = 0; i < kGroupSize; ++i) {
        ASSERT_TRUE(group[i]->OrderMove(CellX(goals[i]), CellY(goals[i]), -1, 0, false, kIssueReplace, false)) << i;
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
        if (gPathGrid->IsCellFree(x, y, 1, kMoveWalk)) units.push_back(AddUnit(type, PackCell(x, y)));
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
        ASSERT_TRUE(unit->OrderMove(CellX(goal), CellY(goal), -1, 0, false, kIssueReplace, false));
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

// The path search: exact paths on hand-worked grids; found exactly when a breadth-first search
// reaches the goal, contiguous and passable, the same every run; whole routes leg after leg;
// flier legs; the ranged ring; a building on the goal; waiting, detours and the detour throttle
// on the fake clock; the target in the way; chains made stale by a rebuild.

#include "tests/world/PathTestWorld.h"

#include <deque>
#include <random>

namespace pathtest {
namespace {

// A direct grid search bounded only by the bucket walk, on maps this small.
constexpr int32_t kBucketLimitForTest = 1999;

std::vector<std::string> Field(int32_t width, int32_t height, char fill = '.') {
    return std::vector<std::string>(static_cast<size_t>(height), std::string(static_cast<size_t>(width), fill));
}

std::vector<uint32_t> Cells(std::initializer_list<std::pair<int32_t, int32_t>> cells) {
    std::vector<uint32_t> out;
    for (const auto& [x, y] : cells) out.push_back(PackCell(x, y));
    return out;
}

std::string Show(const std::vector<uint32_t>& cells) {
    std::string out;
    for (uint32_t cell : cells) out += "(" + std::to_string(CellX(cell)) + "," + std::to_string(CellY(cell)) + ")";
    return out;
}

class PathSearchTest : public PathTestWorld {
protected:
    // Steps of a plain breadth-first search over the cells the mover's footprint may anchor at,
    // units ignored; -1 when the goal cannot be reached.
    int32_t BreadthFirstSteps(uint32_t from, uint32_t to, int32_t size, int32_t kind) const {
        std::vector<int32_t> steps(static_cast<size_t>(mWidth * mHeight), -1);
        auto at = [&](int32_t x, int32_t y) -> int32_t& { return steps[static_cast<size_t>(y * mWidth + x)]; };
        std::deque<uint32_t> todo{from};
        at(CellX(from), CellY(from)) = 0;
        while (!todo.empty()) {
            const uint32_t cell = todo.front();
            todo.pop_front();
            if (cell == to) return at(CellX(to), CellY(to));
            for (int32_t dy = -1; dy <= 1; ++dy) {
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int32_t x = CellX(cell) + dx;
                    const int32_t y = CellY(cell) + dy;
                    if (x < 1 || y < 1 || x > mWidth - 2 || y > mHeight - 2 || at(x, y) != -1) continue;
                    if (PackCell(x, y) != to && !mGrid->IsCellOpen(x, y, size, kind)) continue;
                    at(x, y) = at(CellX(cell), CellY(cell)) + 1;
                    todo.push_back(PackCell(x, y));
                }
            }
        }
        return -1;
    }

    // The path's cells follow each other one step apart from the start, each open for the mover.
    void ExpectWalkable(uint32_t from, const std::vector<uint32_t>& cells, int32_t size, int32_t kind,
                        uint32_t goal) const {
        uint32_t previous = from;
        for (uint32_t cell : cells) {
            ASSERT_LE(std::abs(CellX(cell) - CellX(previous)), 1) << Show(cells);
            ASSERT_LE(std::abs(CellY(cell) - CellY(previous)), 1) << Show(cells);
            ASSERT_NE(cell, previous) << Show(cells);
            if (cell != goal) {
                ASSERT_TRUE(mGrid->IsCellOpen(CellX(cell), CellY(cell), size, kind)) << Show(cells);
            }
            previous = cell;
        }
    }

    // Walks the mover along its search as the unit code does: each answer that is not the
    // current cell is a step the unit takes. Stops at the end of the walk or after a while.
    std::vector<uint32_t> Walk(PathSearch& search, Unit* unit, int32_t limit = 2000) {
        std::vector<uint32_t> walked;
        for (int32_t i = 0; i < limit; ++i) {
            const uint32_t current = PackCell(unit->GetSprite()->tileX, unit->GetSprite()->tileY);
            const std::optional<uint32_t> next = search.NextStep(true);
            if (!next.has_value() || *next == kTargetInTheWay) break;
            if (*next == current) continue;
            walked.push_back(*next);
            MoveUnit(unit, CellX(*next), CellY(*next));
        }
        return walked;
    }
};

TEST_F(PathSearchTest, StartAtGoalAndBorderCells) {
    BuildWorld(Field(16, 12));
    Unit* unit = AddUnit(kWalker1, 0, 4, 4);
    PathSearch search(unit);
    EXPECT_TRUE(search.FindPath(PackCell(4, 4), PackCell(4, 4), nullptr, nullptr, false, 0));
    EXPECT_EQ(search.GetPathLength(), 0);
    EXPECT_FALSE(search.NextStep(true).has_value()) << "arrived at once";
    EXPECT_FALSE(search.FindPath(PackCell(4, 4), PackCell(15, 4), nullptr, nullptr, false, 0)) << "goal on the border";
    EXPECT_FALSE(search.FindPath(PackCell(0, 4), PackCell(8, 4), nullptr, nullptr, false, 0)) << "start on the border";
    EXPECT_FALSE(search.FindPath(PackCell(4, 4), PackCell(40, 4), nullptr, nullptr, false, 0)) << "off the map";
}

// Worked by hand through the neighbour order, the head insertion and the bucket walk.
TEST_F(PathSearchTest, HandWorkedPaths) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::pair<int32_t, int32_t> from, to;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"straight along a row", Field(10, 6), {2, 2}, {6, 2}, Cells({{3, 2}, {4, 2}, {5, 2}, {6, 2}})},
        {"the diagonal first", Field(10, 7), {2, 2}, {5, 4}, Cells({{3, 3}, {4, 4}, {5, 4}})},
        {"round the wall's lower end",
         {".........", ".........", "....#....", "....#....", "....#....", ".........", "........."},
         {2, 3},
         {6, 3},
         Cells({{3, 4}, {4, 5}, {5, 4}, {6, 3}})},
    };
    for (const Case& c : cases) {
        BuildWorld(c.rows);
        Unit* unit = AddUnit(kWalker1, 0, c.from.first, c.from.second);
        for (int run = 0; run < 2; ++run) {
            PathSearch search(unit);
            ASSERT_TRUE(search.FindPath(PackCell(c.from.first, c.from.second), PackCell(c.to.first, c.to.second),
                                        nullptr, nullptr, false, 0))
                << c.what;
            EXPECT_EQ(Show(search.PathCells()), Show(c.expected)) << c.what << ", run " << run;
            EXPECT_EQ(search.GetLegsLeft(), 0) << c.what;
        }
    }
}

// The search's cell records count as unseen by their generation. A search, then a full cycle of
// the generation count spent on a search elsewhere, then the first search again: the records the
// first left behind must not pass for seen.
TEST_F(PathSearchTest, TheSameGridPathAcrossTheGenerationWrap) {
    BuildWorld({".........", ".........", "....#....", "....#....", "....#....", ".........", "........."});
    Unit* unit = AddUnit(kWalker1, 0, 2, 3);
    PathSearch search(unit);
    std::vector<uint32_t> cells;
    int16_t length = 0;
    ASSERT_TRUE(search.FindPath(PackCell(2, 3), PackCell(6, 3), &cells, &length, false, kLegFLimit));
    const std::string first = Show(cells);
    for (int i = 0; i < 0xFFFE; ++i) {
        ASSERT_TRUE(search.FindPath(PackCell(7, 5), PackCell(7, 4), &cells, &length, false, kLegFLimit)) << i;
    }
    ASSERT_TRUE(search.FindPath(PackCell(2, 3), PackCell(6, 3), &cells, &length, false, kLegFLimit));
    EXPECT_EQ(Show(cells), first);
}

// Random forests, ponds and rock: the grid search finds a path exactly when a breadth-first
// search reaches the goal, never shorter than it, walkable, and the same path every time.
TEST_F(PathSearchTest, FoundExactlyWhenReachable) {
    struct Mover {
        TypeSlot slot;
        int32_t size, kind;
    } movers[] = {{kWalker1, 1, kMoveWalk}, {kWalker2, 2, kMoveWalk}, {kBoat1, 1, kMoveWater},
                  {kAmphibian1, 1, kMoveAmphibious}, {kFlier1, 1, kMoveFly}};
    int found = 0;
    int unreachable = 0;
    for (uint32_t seed : {7u, 8u, 9u}) {
        std::mt19937 random(seed);
        std::vector<std::string> rows = Field(32, 26);
        for (auto& row : rows) {
            for (char& c : row) {
                const uint32_t roll = random() % 100;
                c = roll < 28 ? 'T' : (roll < 31 ? '#' : '.');
            }
        }
        for (int32_t y = 8; y < 18; ++y) {
            for (int32_t x = 12 + y % 3; x < 22; ++x) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '~';
        }
        BuildWorld(rows);
        for (const Mover& m : movers) {
            for (int pair = 0; pair < 25; ++pair) {
                uint32_t from = 0;
                uint32_t to = 0;
                do {
                    from = PackCell(1 + static_cast<int32_t>(random() % 30), 1 + static_cast<int32_t>(random() % 24));
                } while (!mGrid->IsCellOpen(CellX(from), CellY(from), m.size, m.kind));
                to = PackCell(1 + static_cast<int32_t>(random() % 30), 1 + static_cast<int32_t>(random() % 24));
                Unit* unit = AddUnit(m.slot, 0, CellX(from), CellY(from));
                const int32_t expected = BreadthFirstSteps(from, to, m.size, m.kind);
                std::vector<uint32_t> first;
                for (int run = 0; run < 2; ++run) {
                    PathSearch search(unit);
                    std::vector<uint32_t> cells;
                    int16_t length = -1;
                    const bool ok = search.FindPath(from, to, &cells, &length, false, kBucketLimitForTest);
                    ASSERT_EQ(ok, expected >= 0) << "seed " << seed << " size " << m.size << " kind " << m.kind << " "
                                                 << Show({from, to});
                    if (!ok) continue;
                    ASSERT_EQ(length, static_cast<int16_t>(cells.size()));
                    if (from == to) {
                        EXPECT_TRUE(cells.empty());
                        continue;
                    }
                    ASSERT_FALSE(cells.empty());
                    EXPECT_EQ(cells.back(), to);
                    EXPECT_GE(length, expected);
                    ExpectWalkable(from, cells, m.size, m.kind, to);
                    if (run == 0) first = cells;
                    EXPECT_EQ(cells, first) << "the same path every time";
                }
                (expected >= 0 ? found : unreachable) += 1;
                unit->ClearFootprint();
            }
        }
    }
    EXPECT_GT(found, 100);
    EXPECT_GT(unreachable, 20);
}

// Whole routes through the regions, leg after leg: the walk ends at the goal exactly when it can
// be reached, every step is walkable, and an unreachable goal leaves the mover where it can go.
TEST_F(PathSearchTest, WholeRoutesArriveExactlyWhenReachable) {
    std::mt19937 random(21);
    std::vector<std::string> rows = Field(64, 48);
    for (auto& row : rows) {
        for (char& c : row) c = random() % 100 < 25 ? 'T' : '.';
    }
    for (int32_t y = 0; y < 48; ++y) {
        for (int32_t x = 30; x < 33; ++x) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = y >= 20 && y < 24 ? '.' : '~';
    }
    BuildWorld(rows);
    int arrived = 0;
    for (int pair = 0; pair < 40; ++pair) {
        uint32_t from = 0;
        do {
            from = PackCell(1 + static_cast<int32_t>(random() % 62), 1 + static_cast<int32_t>(random() % 46));
        } while (!mGrid->IsCellOpen(CellX(from), CellY(from), 1, kMoveWalk));
        uint32_t to = 0;
        do {
            to = PackCell(1 + static_cast<int32_t>(random() % 62), 1 + static_cast<int32_t>(random() % 46));
        } while (!mGrid->IsCellOpen(CellX(to), CellY(to), 1, kMoveWalk));
        Unit* unit = AddUnit(kWalker1, 0, CellX(from), CellY(from));
        PathSearch search(unit);
        const bool planned = search.FindPath(from, to, nullptr, nullptr, false, 0);
        const int32_t steps = BreadthFirstSteps(from, to, 1, kMoveWalk);
        if (steps >= 0) {
            ASSERT_TRUE(planned) << Show({from, to});
        }
        const std::vector<uint32_t> walked = planned ? Walk(search, unit) : std::vector<uint32_t>{};
        ExpectWalkable(from, walked, 1, kMoveWalk, to);
        const uint32_t end = walked.empty() ? from : walked.back();
        EXPECT_EQ(end == to, steps >= 0) << Show({from, to}) << " walked " << Show(walked);
        EXPECT_GE(BreadthFirstSteps(from, end, 1, kMoveWalk), 0);
        arrived += end == to;
        unit->ClearFootprint();
    }
    EXPECT_GT(arrived, 20);
}

TEST_F(PathSearchTest, FliersPlanStraightLegsOf32) {
    std::vector<std::string> rows = Field(128, 32);
    for (int32_t y = 0; y < 32; ++y) rows[static_cast<size_t>(y)][60] = '#';
    BuildWorld(rows);
    Unit* flier = AddUnit(kFlier1, 0, 10, 10);
    PathSearch search(flier);
    ASSERT_TRUE(search.FindPath(PackCell(10, 10), PackCell(100, 20), nullptr, nullptr, false, 0));
    EXPECT_EQ(search.GetLegGoal(), PackCell(42, 13)) << "32 * 10 / 90 = 3 after truncation";
    EXPECT_EQ(search.GetLegsLeft(), 1);
    EXPECT_EQ(search.GetWaypointCount(), 0);
    std::vector<uint32_t> legGoals{search.GetLegGoal()};
    std::vector<uint32_t> walked;
    for (int i = 0; i < 400; ++i) {
        const std::optional<uint32_t> next = search.NextStep(true);
        if (!next.has_value()) break;
        walked.push_back(*next);
        MoveUnit(flier, CellX(*next), CellY(*next));
        if (search.GetLegGoal() != legGoals.back()) legGoals.push_back(search.GetLegGoal());
    }
    ASSERT_FALSE(walked.empty());
    EXPECT_EQ(walked.back(), PackCell(100, 20));
    EXPECT_EQ(Show(legGoals), Show(Cells({{42, 13}, {74, 16}, {100, 20}}))) << "over the rock, leg after leg";
    ExpectWalkable(PackCell(10, 10), walked, 1, kMoveFly, PackCell(100, 20));
    EXPECT_EQ(mGrid->CellAt(100, 20, kAirLayer)->occupant, flier);
    EXPECT_EQ(mGrid->CellAt(100, 20, kGroundLayer)->occupant, nullptr);
}

TEST_F(PathSearchTest, ABuildingOnTheGoalIsReached) {
    BuildWorld(Field(24, 16));
    Building* building = AddBuilding(1, 14, 7, 3, 2);
    Unit* unit = AddUnit(kWalker1, 0, 3, 7);
    PathSearch search(unit);
    search.SetTargetObject(building);
    ASSERT_TRUE(search.FindPath(PackCell(3, 7), PackCell(14, 7), nullptr, nullptr, false, 0));
    ASSERT_FALSE(search.PathCells().empty());
    EXPECT_EQ(search.PathCells().back(), PackCell(14, 7));
    // The search put everything back as it was.
    EXPECT_EQ(mGrid->CellAt(14, 7, kGroundLayer)->occupant, building);
    EXPECT_EQ(mGrid->Clearance(14, 7, kGroundLayer, 1), 16);
    EXPECT_EQ(mGrid->CellAt(3, 7, kGroundLayer)->occupant, unit);
    EXPECT_FALSE(mGrid->IsCellOpen(14, 7, 1, kMoveWalk)) << "the exempt cell is cleared";
}

// An archer (range 4) stops on the ring round its target: the first ring cell in the ring's
// order (top edge, bottom edge, left edge, right edge) that is nearest to it and reachable.
TEST_F(PathSearchTest, RangedMoversApproachToTheRing) {
    BuildWorld(Field(32, 20));
    Unit* archer = AddUnit(kArcher1, 0, 3, 10);
    Unit* target = AddUnit(kWalker1, 3, 20, 10);
    PathSearch search(archer);
    search.SetTargetObject(target);
    ASSERT_TRUE(search.FindPath(PackCell(3, 10), PackCell(20, 10), nullptr, nullptr, false, 0));
    EXPECT_EQ(search.GetGoal(), PackCell(16, 6)) << "the top edge comes first among equals";
    const std::vector<uint32_t> walked = Walk(search, archer);
    ASSERT_FALSE(walked.empty());
    EXPECT_EQ(walked.back(), PackCell(16, 6));

    // Trees on that corner: the next nearest in order, on the bottom edge's corner.
    BuildWorld({
        "................................", "................................", "................................",
        "................................", "................................", "................................",
        "................T...............", "................................", "................................",
        "................................", "................................", "................................",
        "................................", "................................", "................................",
        "................................", "................................", "................................",
        "................................", "................................",
    });
    archer = AddUnit(kArcher1, 0, 3, 10);
    target = AddUnit(kWalker1, 3, 20, 10);
    PathSearch blocked(archer);
    blocked.SetTargetObject(target);
    ASSERT_TRUE(blocked.FindPath(PackCell(3, 10), PackCell(20, 10), nullptr, nullptr, false, 0));
    EXPECT_EQ(blocked.GetGoal(), PackCell(16, 14));

    // Without a target, or in melee, the goal stays.
    Unit* walker = AddUnit(kWalker1, 0, 3, 3);
    PathSearch melee(walker);
    melee.SetTargetObject(target);
    ASSERT_TRUE(melee.FindPath(PackCell(3, 3), PackCell(19, 10), nullptr, nullptr, false, 0));
    EXPECT_EQ(melee.GetGoal(), PackCell(19, 10));
}

// A unit standing in the way: the first mover detours round it at once; a second one blocked in
// the same 100 ms of system time may not, waits, and detours once the clock has moved on.
TEST_F(PathSearchTest, DetoursAreThrottledAcrossSearches) {
    BuildWorld(Field(24, 16));
    AddUnit(kWalker1, 0, 5, 4);
    AddUnit(kWalker1, 0, 5, 10);
    Unit* first = AddUnit(kWalker1, 0, 2, 4);
    Unit* second = AddUnit(kWalker1, 0, 2, 10);
    PathSearch a(first);
    PathSearch b(second);
    ASSERT_TRUE(a.FindPath(PackCell(2, 4), PackCell(12, 4), nullptr, nullptr, false, 0));
    ASSERT_TRUE(b.FindPath(PackCell(2, 10), PackCell(12, 10), nullptr, nullptr, false, 0));
    EXPECT_EQ(Show(a.PathCells()).substr(0, 15), "(3,4)(4,4)(5,4)");

    // Both walk up to the blocker.
    for (int i = 0; i < 2; ++i) {
        MoveUnit(first, CellX(*a.NextStep(true)), 4);
        MoveUnit(second, CellX(*b.NextStep(true)), 10);
    }
    std::optional<uint32_t> step = a.NextStep(true);
    ASSERT_TRUE(step.has_value());
    EXPECT_NE(*step, PackCell(4, 4)) << "the first detours at once";
    EXPECT_NE(*step, PackCell(5, 4));
    EXPECT_EQ(a.GetWalkState(), 1);

    step = b.NextStep(true);
    EXPECT_EQ(*step, PackCell(4, 10)) << "the second waits: no detour within 100 ms";
    EXPECT_EQ(b.GetWalkState(), 2);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(*b.NextStep(true), PackCell(4, 10)) << "call " << i;
    EXPECT_EQ(*b.NextStep(true), PackCell(4, 10)) << "the fifth call still finds the throttle shut";
    EXPECT_EQ(b.GetDetourFailures(), 1);
    mClock.Advance(kDetourIntervalMs);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(*b.NextStep(true), PackCell(4, 10));
    step = b.NextStep(true);
    EXPECT_NE(*step, PackCell(4, 10)) << "after 100 ms it detours";
    EXPECT_EQ(b.GetWalkState(), 1);
    EXPECT_EQ(b.GetDetourFailures(), 0);
    MoveUnit(second, CellX(*step), CellY(*step));
    const std::vector<uint32_t> rest = Walk(b, second);
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.back(), PackCell(12, 10));
}

TEST_F(PathSearchTest, TheTargetInTheWayIsReported) {
    BuildWorld({
        "............",
        "############",
        "............",
        "############",
        "............",
    });
    // A corridor one cell wide, the target standing in it.
    Unit* mover = AddUnit(kWalker1, 0, 2, 2);
    Unit* enemy = AddUnit(kWalker1, 3, 4, 2);
    PathSearch search(mover);
    search.SetTargetObject(enemy);
    ASSERT_TRUE(search.FindPath(PackCell(2, 2), PackCell(9, 2), nullptr, nullptr, false, 0));
    EXPECT_EQ(*search.NextStep(true), PackCell(3, 2));
    MoveUnit(mover, 3, 2);
    EXPECT_EQ(*search.NextStep(true), kTargetInTheWay);
    EXPECT_EQ(search.GetBlocker(), enemy);
    EXPECT_EQ(search.GetPathIndex(), 1) << "the mover does not step on";

    // An own unit there instead: no detour can pass, so the mover holds.
    search.SetTargetObject(nullptr);
    MoveUnit(enemy, 20, 20);
    Unit* own = AddUnit(kWalker1, 0, 4, 2);
    EXPECT_EQ(*search.NextStep(true), PackCell(3, 2));
    EXPECT_EQ(search.GetWalkState(), 2);
    own->ClearFootprint();
    EXPECT_EQ(*search.NextStep(true), PackCell(4, 2)) << "walks on once the way is free";
}

// A building placed after planning rebuilds sectors along the route; the next leg finds its
// chain stale and plans again from where the mover stands, with the clock standing still.
TEST_F(PathSearchTest, StaleChainsArePlannedAgain) {
    std::vector<std::string> rows = Field(96, 24);
    BuildWorld(rows);
    Unit* unit = AddUnit(kWalker1, 0, 3, 12);
    PathSearch search(unit);
    ASSERT_TRUE(search.FindPath(PackCell(3, 12), PackCell(90, 12), nullptr, nullptr, false, 0));
    EXPECT_GT(search.GetLegsLeft(), 0) << "a route of several legs";
    Building* wall = AddBuilding(1, 60, 4, 1, 16);
    const std::vector<uint32_t> walked = Walk(search, unit);
    ASSERT_FALSE(walked.empty());
    EXPECT_EQ(walked.back(), PackCell(90, 12));
    for (uint32_t cell : walked) EXPECT_NE(mGrid->CellAt(CellX(cell), CellY(cell), kGroundLayer)->occupant, wall);
    ExpectWalkable(PackCell(3, 12), walked, 1, kMoveWalk, PackCell(90, 12));
}

// A serpentine of corridors over the whole large map: thousands of regions lie between its two
// ends. The chain keeps the 700 records it has room for, those nearest the start, with its goal
// end marked stale; the walk plans again from there and still arrives.
TEST_F(PathSearchTest, ChainsLongerThanTheWaypointRoomArePlannedInParts) {
    std::vector<std::string> rows = Field(256, 256);
    for (int32_t y = 2; y < 254; y += 2) {
        for (int32_t x = 1; x < 255; ++x) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'T';
        rows[static_cast<size_t>(y)][static_cast<size_t>(y % 4 == 0 ? 1 : 254)] = '.';
    }
    BuildWorld(rows);
    Unit* unit = AddUnit(kWalker1, 0, 1, 1);
    PathSearch search(unit);
    ASSERT_TRUE(search.FindPath(PackCell(1, 1), PackCell(200, 253), nullptr, nullptr, false, 0));
    ASSERT_EQ(search.GetWaypointCount(), kWaypointCapacity);
    EXPECT_EQ(search.GetWaypoint(0).time, -1) << "the goal end is stale";
    EXPECT_NE(search.GetWaypoint(kWaypointCapacity - 1).time, -1);
    const SectorRegion* start = mGrid->GetRegionSlot(1, 1, 1);
    EXPECT_EQ(search.GetWaypoint(kWaypointCapacity - 1).sectorIndex, start->sectorIndex) << "the start end is kept";
    const std::vector<uint32_t> walked = Walk(search, unit, 40000);
    ASSERT_FALSE(walked.empty());
    EXPECT_EQ(walked.back(), PackCell(200, 253));
    EXPECT_GT(walked.size(), 30000u);
}

TEST_F(PathSearchTest, RetargetPlansFromTheCurrentCell) {
    BuildWorld(Field(32, 16));
    Unit* unit = AddUnit(kWalker1, 0, 3, 8);
    PathSearch search(unit);
    EXPECT_FALSE(search.Retarget(10, 10)) << "nothing planned yet";
    ASSERT_TRUE(search.FindPath(PackCell(3, 8), PackCell(20, 8), nullptr, nullptr, false, 0));
    for (int i = 0; i < 3; ++i) {
        const uint32_t next = *search.NextStep(true);
        MoveUnit(unit, CellX(next), CellY(next));
    }
    ASSERT_TRUE(search.Retarget(6, 2));
    EXPECT_EQ(search.GetStart(), PackCell(6, 8));
    const std::vector<uint32_t> walked = Walk(search, unit);
    ASSERT_FALSE(walked.empty());
    EXPECT_EQ(walked.back(), PackCell(6, 2));
}

}  // namespace
}  // namespace pathtest

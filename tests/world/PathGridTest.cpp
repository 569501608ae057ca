// The path grid: clearance counters against sums over footprints, passability by movement kind
// and size, the exempt cell, occupant lists and blockers, the spell placement test, event areas
// and the sector map's cell cost.

#include "map/Scene.h"
#include "rules/Alliances.h"
#include "scenario/EventSystem.h"
#include "tests/world/PathTestWorld.h"

#include <random>

namespace pathtest {
namespace {

// Small maps are drawn as rows of characters, units and buildings are put on them, and the grid's
// answers are compared with values worked out from footprints or listed in tables. A cell carries
// an occupant and a mark, while separate clearance counters hold sums for mover sizes 1 to 3, and
// ground and air have their own of each. Several calls change only one of these, so the tests
// check them apart. Coordinates are column then row, counted from 0 at the top left.
std::vector<std::string> Field(int32_t width, int32_t height, char fill = '.') {
    return std::vector<std::string>(static_cast<size_t>(height), std::string(static_cast<size_t>(width), fill));
}

// Adds nothing to PathTestWorld, which supplies the map, the grid and the calls that place
// objects; the subclass gives these tests a suite name of their own.
class PathGridTest : public PathTestWorld {};

// Every counter is the sum over its anchor's footprint of 1 per unit cell and 16 per building
// cell, whatever order units and buildings came and went in; once all have left, all are 0.
TEST_F(PathGridTest, CountersAreFootprintSumsOfUnitsAndBuildings) {
    BuildWorld(Field(24, 20));
    // The fixed seed gives the same sequence of numbers on every run.
    std::mt19937 random(15);
    std::vector<Unit*> units;
    for (int i = 0; i < 40; ++i) {
        const TypeSlot slot = static_cast<TypeSlot>(random() % 3);
        // On this 24 by 20 map the anchors fall in columns 1 to 22 and rows 1 to 18, which keeps
        // them off the outermost cells.
        units.push_back(AddUnit(slot, 0, 1 + static_cast<int32_t>(random() % 22), 1 + static_cast<int32_t>(random() % 18)));
    }
    std::vector<Building*> buildings;
    for (int i = 0; i < 4; ++i) {
        // The two sizes run 1 by 2, 2 by 3, 3 by 1 and 1 by 2, so wide and tall footprints both
        // occur.
        buildings.push_back(AddBuilding(1, 3 + static_cast<int32_t>(random() % 18), 2 + static_cast<int32_t>(random() % 14),
                                        static_cast<uint8_t>(1 + i % 3), static_cast<uint8_t>(1 + (i + 1) % 3)));
    }
    // Some leave again and come back elsewhere, as walking units do.
    for (int i = 0; i < 15; ++i) MoveUnit(units[static_cast<size_t>(i)], 1 + (i * 7) % 22, 1 + (i * 5) % 18);

    // Recomputes a cell's share from its occupant alone, without looking at the counters. A cell
    // off the map counts 0, which matters because footprints near the edge reach outside: size 3
    // at (0, 0) starts at column -1 and row -2.
    auto weight = [&](int32_t x, int32_t y) {
        const PathCell* cell = mGrid->CellAt(x, y, kGroundLayer);
        if (cell == nullptr || cell->occupant == nullptr) return 0;
        return cell->occupant->GetKind() == kObjectKindUnit ? 1 : 16;
    };
    // Checks every anchor and size against the current occupants. A failed ASSERT in here leaves
    // only the lambda, so the rest of the test still runs.
    auto expectSums = [&](const char* when) {
        for (int32_t y = 0; y < mHeight; ++y) {
            for (int32_t x = 0; x < mWidth; ++x) {
                for (int32_t s = 1; s <= 3; ++s) {
                    int expected = 0;
                    // The footprint hangs upward from the anchor row and is centred on its column,
                    // with the spare column of an even size on the right. At (10, 10) size 2
                    // covers columns 10 to 11 and rows 9 to 10, size 3 columns 9 to 11 and rows 8
                    // to 10.
                    for (int32_t fy = y - s + 1; fy <= y; ++fy) {
                        for (int32_t fx = x - (s - 1) / 2; fx < x - (s - 1) / 2 + s; ++fx) expected += weight(fx, fy);
                    }
                    ASSERT_EQ(mGrid->Clearance(x, y, kGroundLayer, s), expected)
                        << when << " at (" << x << ", " << y << ") size " << s;
                }
            }
        }
    };
    expectSums("with everything placed");
    for (Unit* unit : units) unit->ClearFootprint();
    for (Building* building : buildings) building->ClearFootprintCells();
    // No cell has an occupant now, so every expected sum is 0, and a counter that was raised and
    // not lowered again is caught.
    expectSums("after everything left");
    // The counters are only part of the cleanup: occupant and mark must be gone from each cell as
    // well.
    for (int32_t y = 0; y < mHeight; ++y) {
        for (int32_t x = 0; x < mWidth; ++x) {
            EXPECT_EQ(mGrid->CellAt(x, y, kGroundLayer)->occupant, nullptr);
            EXPECT_EQ(mGrid->CellAt(x, y, kGroundLayer)->flags & kCellOccupied, 0);
        }
    }
}

TEST_F(PathGridTest, MoverFootprintsCentreOnTheAnchorAndHangUpward) {
    BuildWorld(Field(20, 20));
    struct Case {
        // The rectangle of cells each size should cover from anchor (10, 10), with both ends
        // included.
        TypeSlot slot;
        int32_t left, top, right, bottom;
    } cases[] = {{kWalker1, 10, 10, 10, 10}, {kWalker2, 10, 9, 11, 10}, {kWalker3, 9, 8, 11, 10}};
    for (const Case& c : cases) {
        Unit* unit = AddUnit(c.slot, 0, 10, 10);
        // The scan goes beyond the largest footprint on every side, so a cell claimed by mistake
        // is found as well as one that was missed.
        for (int32_t y = 6; y <= 13; ++y) {
            for (int32_t x = 6; x <= 13; ++x) {
                const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                EXPECT_EQ(mGrid->CellAt(x, y, kGroundLayer)->occupant == unit, inside)
                    << "size " << gUnitTypes[c.slot].footprintHeight << " at (" << x << ", " << y << ")";
            }
        }
        // The next size uses the same anchor, so this one has to leave first.
        unit->ClearFootprint();
    }
    // A flier takes the air layer and leaves the ground alone.
    Unit* flier = AddUnit(kFlier1, 0, 4, 4);
    EXPECT_EQ(mGrid->CellAt(4, 4, kAirLayer)->occupant, flier);
    EXPECT_EQ(mGrid->CellAt(4, 4, kGroundLayer)->occupant, nullptr);
    // Each layer has its own counters, so a walker's test at this cell does not notice the flier.
    EXPECT_EQ(mGrid->Clearance(4, 4, kAirLayer, 1), 1);
    EXPECT_EQ(mGrid->Clearance(4, 4, kGroundLayer, 1), 0);
}

TEST_F(PathGridTest, OpenIgnoresUnitsAndFreeDoesNot) {
    BuildWorld(Field(12, 12));
    AddBuilding(1, 5, 5, 1, 1);
    Unit* unit = AddUnit(kWalker1, 0, 8, 8);
    // A building cell weighs 16 and a unit cell 1. A footprint has at most nine cells, so with one
    // unit per cell units alone add up to 9 at most, and a sum of 16 or more means a building.
    EXPECT_EQ(mGrid->Clearance(5, 5, kGroundLayer, 1), 16);
    EXPECT_FALSE(mGrid->IsCellOpen(5, 5, 1, kMoveWalk));
    EXPECT_FALSE(mGrid->IsCellFree(5, 5, 1, kMoveWalk));
    EXPECT_EQ(mGrid->Clearance(8, 8, kGroundLayer, 1), 1);
    // The sum is 1, from a unit only. Open accepts that, while Free needs a sum of 0.
    EXPECT_TRUE(mGrid->IsCellOpen(8, 8, 1, kMoveWalk));
    EXPECT_FALSE(mGrid->IsCellFree(8, 8, 1, kMoveWalk));
    // A size-2 anchor whose footprint reaches the building is closed, one beside it is not.
    EXPECT_FALSE(mGrid->IsCellOpen(5, 6, 2, kMoveWalk));
    // This footprint covers columns 7 to 8 and rows 5 to 6 and misses the building at (5, 5). The
    // one anchored at (5, 6) covers columns 5 to 6 and the same rows, and so includes it.
    EXPECT_TRUE(mGrid->IsCellOpen(7, 6, 2, kMoveWalk));
    // The exempt cell is open for every test, building or not; sizes outside 1-3 always pass.
    mGrid->SetExemptCell(5, 5);
    EXPECT_TRUE(mGrid->IsCellOpen(5, 5, 1, kMoveWalk));
    EXPECT_TRUE(mGrid->IsCellFree(5, 5, 1, kMoveWalk));
    EXPECT_TRUE(mGrid->IsCellPassable(5, 5, 1, kMoveWalk));
    // The exemption has to go before the size check below, or the building's cell would pass
    // because of it and the check would prove nothing.
    mGrid->ClearExemptCell();
    // Counters exist for sizes 1 to 3 only, so size 4 passes even on the building.
    EXPECT_TRUE(mGrid->IsCellOpen(5, 5, 4, kMoveWalk));
    unit->ClearFootprint();
    EXPECT_TRUE(mGrid->IsCellFree(8, 8, 1, kMoveWalk));
}

TEST_F(PathGridTest, TerrainClosesCellsByMovementKindAndSize) {
    // Dots are grass, tildes water, the hash rock and T a tree. Water fills columns 2 to 4 of rows
    // 2 to 4, the rock is at (8, 3) and the tree at (10, 5).
    BuildWorld({
        "............",
        "............",
        "..~~~.......",
        "..~~~...#...",
        "..~~~.......",
        "..........T.",
        "............",
        "............",
    });
    // The larger sizes follow from the footprint rule. Size 2 at (1, 3) covers columns 1 to 2 and
    // touches water; at (3, 5) it covers rows 4 to 5 and touches the last water row, while at (3,
    // 6) it covers rows 5 to 6 and is clear. Size 3 at (5, 4) starts at column 4, still water, but
    // at (6, 4) it starts at column 5.
    struct Case {
        int32_t x, y, size, kind;
        bool passable;
        const char* what;
    } cases[] = {
        {3, 3, 1, kMoveWalk, false, "walker on water"},
        {6, 3, 1, kMoveWalk, true, "walker on grass"},
        {1, 3, 2, kMoveWalk, false, "size-2 walker whose footprint reaches the water"},
        {5, 3, 2, kMoveWalk, true, "size-2 walker beside the water"},
        {5, 4, 3, kMoveWalk, false, "size-3 walker reaching the water"},
        {6, 4, 3, kMoveWalk, true, "size-3 walker beside the water"},
        {3, 6, 2, kMoveWalk, true, "size-2 walker below the water: footprints hang upward"},
        {3, 5, 2, kMoveWalk, false, "size-2 walker whose top row is the water's last"},
        {3, 3, 1, kMoveWater, true, "boat on water"},
        {6, 3, 1, kMoveWater, false, "boat on grass"},
        {3, 3, 1, kMoveAmphibious, true, "amphibian on water"},
        {6, 3, 1, kMoveAmphibious, true, "amphibian on grass"},
        {8, 3, 1, kMoveAmphibious, false, "amphibian on rock"},
        {10, 5, 1, kMoveAmphibious, false, "amphibian at a tree"},
        {10, 5, 1, kMoveWater, false, "boat at a tree"},
        {8, 3, 1, kMoveFly, true, "flier over rock"},
        {10, 5, 3, kMoveFly, true, "flier over a tree"},
        {0, 3, 1, kMoveWalk, false, "walker on the border"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mGrid->IsCellPassable(c.x, c.y, c.size, c.kind), c.passable) << c.what;
        // No unit or building stands on this map, so terrain alone decides and both calls must
        // agree.
        EXPECT_EQ(mGrid->IsCellOpen(c.x, c.y, c.size, c.kind), c.passable) << c.what;
    }
    // This call takes the movement kind before the size, the reverse of the calls above.
    EXPECT_TRUE(mGrid->IsTerrainFootprintOk(6, 6, kMoveWalk, 2));
    EXPECT_FALSE(mGrid->IsTerrainFootprintOk(1, 3, kMoveWalk, 2));
    // For a boat the whole footprint must be water: columns 3 to 4, rows 2 to 3.
    EXPECT_TRUE(mGrid->IsTerrainFootprintOk(3, 3, kMoveWater, 2));
}

TEST_F(PathGridTest, OccupiedCellsCountByWhatStandsThere) {
    BuildWorld(Field(12, 12));
    Unit* unit = AddUnit(kWalker1, 0, 2, 2);
    Building* building = AddBuilding(1, 5, 2, 1, 1);
    // Blocks a strip two cells wide and one high, columns 8 and 9, without putting an object
    // there.
    mGrid->MarkBlocked(8, 2, 2, 1);
    // The flags say whether units and buildings count, and the excluded object is overlooked where
    // it stands. Blocked cells 8 and 9 have no occupant to filter, so they count as occupied even
    // with both flags off. Column 10 is empty.
    struct Case {
        int32_t x;
        bool units, buildings;
        const GameObject* excluded;
        bool occupied;
    } cases[] = {
        {2, true, true, nullptr, true},      {2, false, true, nullptr, false}, {2, true, true, unit, false},
        {5, true, true, nullptr, true},      {5, true, false, nullptr, false}, {5, true, true, building, false},
        {8, false, false, nullptr, true},    {9, false, false, nullptr, true}, {10, true, true, nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mGrid->IsCellOccupied(c.x, 2, kGroundLayer, c.units, c.buildings, c.excluded, nullptr), c.occupied)
            << "column " << c.x;
    }
    // Removing an occupant keeps the mark, clearing all occupants drops both.
    mGrid->RemoveOccupant(unit);
    EXPECT_EQ(mGrid->CellAt(2, 2, kGroundLayer)->occupant, nullptr);
    // With the occupant gone and the mark left, the cell looks like a blocked one, so it counts as
    // occupied even though neither units nor buildings are asked for.
    EXPECT_TRUE(mGrid->IsCellOccupied(2, 2, kGroundLayer, false, false, nullptr, nullptr));
    mGrid->ClearOccupants();
    EXPECT_FALSE(mGrid->IsCellOccupied(8, 2, kGroundLayer, true, true, nullptr, nullptr));
    // Clearing the occupants does not lower the building's 16, so code that needs zero counters
    // has to reset them separately.
    EXPECT_EQ(mGrid->Clearance(5, 2, kGroundLayer, 1), 16) << "counters stay";
}

TEST_F(PathGridTest, OccupantListsAndBlockers) {
    BuildWorld(Field(16, 12));
    Unit* friendA = AddUnit(kWalker1, 0, 4, 4);
    Unit* friendB = AddUnit(kWalker1, 0, 5, 4);
    Building* wall = AddBuilding(2, 5, 5, 2, 1);
    Unit* enemy = AddUnit(kWalker1, 3, 9, 4);
    Unit* ally = AddUnit(kWalker1, 4, 10, 4);
    // The alliance table is global, so it is zeroed before use and again at the end, to keep this
    // test's setting out of others. The one entry set makes side 4 an ally of side 0.
    std::memset(gAlliances, 0, sizeof gAlliances);
    gAlliances[4][0] = 1;
    // One list serves all the calls below. Each call fills it anew, as the count of 1 after the
    // larger results shows.
    OccupantList list;

    // A 3x3 footprint over both friends and two cells of the building lists the building once.
    EXPECT_FALSE(mGrid->CanStandIgnoringUnits(5, 5, 3, kMoveWalk, list, nullptr, nullptr));
    // Size 3 at (5, 5) covers columns 4 to 6 and rows 3 to 5: the units at (4, 4) and (5, 4), and
    // the building's cells (5, 5) and (6, 5). Units are left out of this list, and the two
    // building cells give one entry.
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.ids[0], wall->GetId());
    EXPECT_FALSE(mGrid->CanStandAt(5, 5, 3, kMoveWalk, list, nullptr, nullptr));
    EXPECT_EQ(list.count, 3) << "each of the two units and the building once";
    // Size 2 at (5, 4) covers columns 5 to 6 and rows 3 to 4, which holds only the unit at (5, 4),
    // so the mover fits once units are ignored.
    EXPECT_TRUE(mGrid->CanStandIgnoringUnits(5, 4, 2, kMoveWalk, list, nullptr, nullptr)) << "units only";
    EXPECT_FALSE(mGrid->CanStandAt(5, 4, 2, kMoveWalk, list, nullptr, nullptr));
    EXPECT_TRUE(mGrid->CanStandAt(5, 4, 2, kMoveWalk, list, friendA, friendB)) << "both excluded";
    mGrid->MarkBlocked(12, 8, 1, 1);
    EXPECT_FALSE(mGrid->CanStandIgnoringUnits(12, 8, 1, kMoveWalk, list, nullptr, nullptr));
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.ids[0], -1) << "a reserved site has no occupant";

    // Filled by hand, so the order is known: own unit, enemy, ally, then -1 for a blocked cell
    // without an occupant.
    OccupantList blockers;
    blockers.count = 4;
    blockers.ids[0] = static_cast<int16_t>(friendA->GetId());
    blockers.ids[1] = static_cast<int16_t>(enemy->GetId());
    blockers.ids[2] = static_cast<int16_t>(ally->GetId());
    blockers.ids[3] = -1;
    EXPECT_EQ(PathGrid::FindHostileBlocker(blockers, nullptr, 0), enemy);
    // The ally stands behind the enemy in the list and is no enemy itself, yet as the given target
    // it is returned before either rule applies.
    EXPECT_EQ(PathGrid::FindHostileBlocker(blockers, ally, 0), ally) << "the target itself comes first";
    blockers.count = 1;
    EXPECT_EQ(PathGrid::FindHostileBlocker(blockers, nullptr, 0), nullptr) << "own units are no enemies";
    blockers.count = 4;
    OccupantList stationary;
    PathGrid::KeepStationaryBlockers(stationary, blockers, 0);
    // The -1 entry is kept too, since a blocked cell cannot step aside.
    EXPECT_EQ(stationary.count, 4) << "no unit is known to step aside yet";
    // Replaces the enemy's id with one that no object has. Own unit, ally and -1 remain, which
    // makes 3, so a missing object is treated differently from -1.
    blockers.ids[1] = 1999;
    PathGrid::KeepStationaryBlockers(stationary, blockers, 0);
    EXPECT_EQ(stationary.count, 3) << "a missing object is dropped";
    std::memset(gAlliances, 0, sizeof gAlliances);
}

// The third argument selects what is asked: 0 for the ground, 1 for the air, and 2 for water in
// the whole 3 by 3 block round the cell. Water here fills columns 1 to 4 of rows 1 to 3, so the
// block round (2, 2) just fits, while the one round (4, 2) takes in column 5.
TEST_F(PathGridTest, CellsFreeForPlacedCreatures) {
    BuildWorld({
        "..........",
        ".~~~~.....",
        ".~~~~.....",
        ".~~~~.....",
        "..........",
        "..........",
    });
    EXPECT_TRUE(mGrid->IsCellFreeFor(2, 2, 2)) << "a 3x3 of water round it";
    EXPECT_FALSE(mGrid->IsCellFreeFor(4, 2, 2)) << "the 3x3 reaches the shore";
    EXPECT_TRUE(mGrid->IsCellFreeFor(7, 4, 0));
    AddUnit(kWalker1, 0, 7, 4);
    EXPECT_FALSE(mGrid->IsCellFreeFor(7, 4, 0));
    EXPECT_TRUE(mGrid->IsCellFreeFor(7, 4, 1)) << "the air above is free";
    // Puts a flier over the walker in the same cell, which closes the air without any change on
    // the ground.
    AddUnit(kFlier1, 0, 7, 4);
    EXPECT_FALSE(mGrid->IsCellFreeFor(7, 4, 1));
    EXPECT_FALSE(mGrid->IsCellFreeFor(0, 0, 2)) << "the map's edge";
}

// Stands in for the event system and notes who triggered which event instead of evaluating a
// condition, so a test can count the calls.
class RecordingEvents : public EventSystem {
public:
    // The sprite is not recorded; the tests here pass null for it.
    void CheckCondition(int16_t player, int16_t eventIndex, MapSprite* sprite) override {
        calls.push_back({player, eventIndex});
    }
    std::vector<std::pair<int16_t, int16_t>> calls;
};

TEST_F(PathGridTest, EnteringAnEventAreaChecksItsConditionOnce) {
    BuildWorld(Field(12, 12));
    RecordingEvents events;
    // The grid reaches the event system through this global pointer, so the recorder must be in
    // place before the first check.
    gEventSystem = &events;
    // Gives columns 4 to 6 of row 5 area 7 in layer 0.
    for (int32_t x = 4; x <= 6; ++x) EXPECT_TRUE(mGrid->SetCellArea(x, 5, 7, 0));
    // The arguments are player, new cell, sprite, previous cell and layer. A check runs when the
    // new cell has an area that the previous cell did not share.
    EXPECT_TRUE(mGrid->CheckAreaEntered(2, 4, 5, nullptr, 3, 5, 0)) << "from outside";
    EXPECT_FALSE(mGrid->CheckAreaEntered(2, 5, 5, nullptr, 4, 5, 0)) << "within the area";
    EXPECT_TRUE(mGrid->CheckAreaEntered(2, 6, 5, nullptr, -1, -1, 0)) << "no previous cell";
    EXPECT_FALSE(mGrid->CheckAreaEntered(2, 7, 5, nullptr, 6, 5, 0)) << "no area";
    EXPECT_FALSE(mGrid->CheckAreaEntered(2, 40, 5, nullptr, 6, 5, 0)) << "off the map";
    EXPECT_FALSE(mGrid->CheckAreaEntered(2, 5, 5, nullptr, 3, 5, 1)) << "the air layer has its own areas";
    // The recorder is a local object, so the global must not outlive it. The checks above are
    // EXPECTs and not ASSERTs, so this line is reached even when one of them fails.
    gEventSystem = nullptr;
    // Six moves give two calls: the one from outside the area and the one with no previous cell.
    // The others must return false and stay silent as well.
    ASSERT_EQ(events.calls.size(), 2u);
    // The area number reaches the event system as the event index.
    EXPECT_EQ(events.calls[0], (std::pair<int16_t, int16_t>{2, 7}));
}

// A cost of 0 means closed and a positive one passable. Units may move away again, so they leave
// the cost positive, while buildings, blocked sites and unsuitable terrain close the cell.
TEST_F(PathGridTest, CellCostClosesBuildingsAndSitesButNotUnits) {
    BuildWorld({
        "..........",
        "..........",
        "..~.......",
        "..........",
        "..........",
    });
    AddUnit(kWalker1, 0, 5, 2);
    AddBuilding(1, 7, 2, 1, 1);
    mGrid->MarkBlocked(4, 3, 1, 1);
    EXPECT_GT(mGrid->GetCellCost(5, 2, 1, kMoveWalk), 0) << "a standing unit";
    EXPECT_EQ(mGrid->GetCellCost(7, 2, 1, kMoveWalk), 0) << "a building";
    EXPECT_EQ(mGrid->GetCellCost(4, 3, 1, kMoveWalk), 0) << "a reserved site";
    EXPECT_EQ(mGrid->GetCellCost(2, 2, 1, kMoveWalk), 0) << "water for a walker";
    // The same water cell that is closed to the walker above is open to a boat, so the cost
    // depends on the movement kind.
    EXPECT_GT(mGrid->GetCellCost(2, 2, 1, kMoveWater), 0);
    EXPECT_EQ(mGrid->GetCellCost(8, 3, 2, kMoveWalk), 0) << "a size-2 footprint reaching the building";
    EXPECT_EQ(mGrid->GetRegionSlot(5, 2, 0), nullptr) << "slot 0 does not exist";
}

// The scene's refresh gives standing units the cell under their tile again (occupant and mark,
// counters untouched); walking, hidden and dead units are left alone; fliers use the air layer.
TEST_F(PathGridTest, StandingUnitsClaimTheirCellAgain) {
    BuildWorld(Field(16, 12));
    Scene scene(12);
    Unit* standing = AddUnit(kWalker1, 0, 3, 3);
    Unit* walking = AddUnit(kWalker1, 0, 6, 3);
    Unit* flier = AddUnit(kFlier1, 0, 9, 3);
    Unit* hidden = AddUnit(kWalker1, 0, 12, 3);
    Unit* dead = AddUnit(kWalker1, 0, 13, 5);
    // A nonzero action is what makes this unit count as walking; its position stays the same.
    walking->GetSprite()->action = 1;
    hidden->SetHidden(true);
    dead->Stats().hitPoints = 0;
    // Every unit is put in the scene's rows and loses its cell, so an occupant seen after the
    // refresh can only have come from the refresh. Vacate leaves the counters alone, which the
    // clearance check below relies on.
    for (Unit* unit : {standing, walking, flier, hidden, dead}) {
        scene.InsertInRow(unit->GetSprite());
        const int32_t layer = unit == flier ? kAirLayer : kGroundLayer;
        mGrid->Vacate(unit->GetSprite()->tileX, unit->GetSprite()->tileY, layer);
    }
    scene.RefreshUnitCells();
    EXPECT_EQ(mGrid->CellAt(3, 3, kGroundLayer)->occupant, standing);
    // An exact comparison: the mark is back and no other flag has been set with it.
    EXPECT_EQ(mGrid->CellAt(3, 3, kGroundLayer)->flags, kCellOccupied);
    EXPECT_EQ(mGrid->Clearance(3, 3, kGroundLayer, 1), 1) << "the counters stay as they were";
    EXPECT_EQ(mGrid->CellAt(6, 3, kGroundLayer)->occupant, nullptr) << "walking";
    EXPECT_EQ(mGrid->CellAt(9, 3, kAirLayer)->occupant, flier);
    EXPECT_EQ(mGrid->CellAt(9, 3, kGroundLayer)->occupant, nullptr);
    EXPECT_EQ(mGrid->CellAt(12, 3, kGroundLayer)->occupant, nullptr) << "hidden";
    EXPECT_EQ(mGrid->CellAt(13, 5, kGroundLayer)->occupant, nullptr) << "no hit points left";
    // The scene is destroyed when the test body ends, while the units still belong to the fixture,
    // so their sprites leave its rows first.
    for (Unit* unit : {standing, walking, flier, hidden, dead}) scene.RemoveFromRow(unit->GetSprite());
}

// A copy of the planes puts back occupants, counters, terrain bits, reservations and occupant
// marks changed since; planes of another size, or cut short, are refused and change nothing.
TEST_F(PathGridTest, RestoredPlanesMatchTheCopy) {
    BuildWorld(Field(16, 12));
    Unit* unit = AddUnit(kWalker1, 0, 3, 3);
    const PathGridPlanes copy = mGrid->CopyPlanes();
    // A layer is stored as full rows of Stride() cells, so its size follows from the stride and
    // not from the map width.
    ASSERT_EQ(copy.cells[0].size(), static_cast<size_t>(mGrid->Stride()) * copy.rows);
    const uint8_t openBits = mGrid->TerrainBits(10, 5);

    // Vacate and Occupy change the occupant and its mark, RemoveOccupancy and AddOccupancy the
    // counters. Both kinds are used on each layer here, so the restore has to bring back each of
    // these planes.
    mGrid->Vacate(3, 3, kGroundLayer);
    mGrid->RemoveOccupancy(3, 3, kMoveWalk);
    mGrid->Occupy(8, 8, kAirLayer, unit);
    mGrid->AddOccupancy(8, 8, kMoveFly);
    mGrid->MarkStaticBlocked(10, 5);
    // Makes sure the terrain really changed; otherwise the comparison after the restore would pass
    // without anything having been restored.
    ASSERT_NE(mGrid->TerrainBits(10, 5), openBits);
    mGrid->SetSiteReserved(2, 2, true);
    const PathGridPlanes changed = mGrid->CopyPlanes();

    // Takes a new copy and compares it plane by plane. Cells, counters and occupant marks exist
    // once per layer, the sight heights once for the whole map.
    auto expectPlanes = [&](const PathGridPlanes& expected, const char* when) {
        const PathGridPlanes now = mGrid->CopyPlanes();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(now.cells[i], expected.cells[i]) << when << ", layer " << i;
            EXPECT_EQ(now.pass[i], expected.pass[i]) << when << ", layer " << i;
            EXPECT_EQ(now.occupantRuns[i], expected.occupantRuns[i]) << when << ", layer " << i;
        }
        EXPECT_EQ(now.sight, expected.sight) << when;
    };
    // Each case damages one dimension or the length of one plane, and together they touch every
    // kind of plane in the copy.
    struct Broken {
        const char* what;
        void (*spoil)(PathGridPlanes&);
    } broken[] = {
        {"more rows", [](PathGridPlanes& p) { p.rows += 10; }},
        {"another stride", [](PathGridPlanes& p) { p.stride -= 1; }},
        {"a short air layer", [](PathGridPlanes& p) { p.cells[1].pop_back(); }},
        {"short counters", [](PathGridPlanes& p) { p.pass[0].resize(4); }},
        {"no occupant marks", [](PathGridPlanes& p) { p.occupantRuns[1].clear(); }},
        {"long sight heights", [](PathGridPlanes& p) { p.sight.push_back(0); }},
    };
    for (const Broken& b : broken) {
        // A fresh copy for each case, so damage from an earlier one cannot be the reason for a
        // refusal.
        PathGridPlanes planes = copy;
        b.spoil(planes);
        EXPECT_FALSE(mGrid->RestorePlanes(planes)) << b.what;
        // Compared with the changed state and not with the copy: a restore that wrote some planes
        // before noticing the damage would bring back old values and fail here. All sizes must
        // therefore be checked before anything is written.
        expectPlanes(changed, b.what);
    }

    ASSERT_TRUE(mGrid->RestorePlanes(copy));
    expectPlanes(copy, "restored");
    // From here on each change made above is checked through the grid's ordinary calls as well, so
    // the test does not depend on CopyPlanes alone.
    EXPECT_EQ(mGrid->CellAt(3, 3, kGroundLayer)->occupant, unit);
    EXPECT_EQ(mGrid->Clearance(3, 3, kGroundLayer, 1), 1);
    EXPECT_EQ(mGrid->CellAt(8, 8, kAirLayer)->occupant, nullptr);
    EXPECT_EQ(mGrid->Clearance(8, 8, kAirLayer, 1), 0);
    EXPECT_EQ(mGrid->TerrainBits(10, 5), openBits);
    EXPECT_FALSE(mGrid->IsSiteReserved(2, 2));

    // A grid that was never created has no planes: its copy is empty, and a copy from a real map
    // does not fit it and is refused.
    PathGrid uncreated;
    EXPECT_TRUE(uncreated.CopyPlanes().sight.empty());
    EXPECT_FALSE(uncreated.RestorePlanes(copy));
}

}  // namespace
}  // namespace pathtest

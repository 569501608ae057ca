// Group moves and formations: where each unit of a group is sent, in which slot order, at which
// pace, how a selected tower takes an attack order, and how far patrols scatter.

#include "engine/core/GameClock.h"
#include "net/PlayerState.h"
#include "rules/AbilityMask.h"
#include "rules/FormationTable.h"
#include "tests/world/PathTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using pathtest::kWalker1;

const std::vector<std::string> kOpen(64, std::string(64, '.'));

class GroupMovesTest : public pathtest::PathTestWorld {
protected:
    void SetUp() override {
        PathTestWorld::SetUp();
        gLocalPlayer = 0;
        gUnitTypes[kWalker1].attackTargets = 3;
        gUnitTypes[kWalker1].attack.damage = 5;
        BuildWorld(kOpen);
    }
    void TearDown() override {
        ClearSelection();
        PathTestWorld::TearDown();
    }

    // Empties the selection without the panel updates of ObjectManager::ClearSelection.
    void ClearSelection() {
        while (GameObject* head = mObjects.GetFirstSelected()) mObjects.RemoveFromSelection(head);
    }

    // A walker with its own range, combat and speed, in the formation given.
    Unit* Walker(int32_t x, int32_t y, int16_t range = 0, int16_t combat = 1, int16_t speed = 10,
                 uint8_t shape = kFormationBlock, uint8_t facing = 4) {
        Unit* unit = AddUnit(kWalker1, 0, x, y);
        unit->Stats().attack.range = range;
        unit->Stats().combat = combat;
        unit->Stats().armor = speed;
        unit->SetFormationShape(shape);
        unit->SetFormationFacing(facing);
        return unit;
    }

    // The selection in the order given (the manager pushes at the head).
    void Select(const std::vector<Unit*>& units) {
        for (auto it = units.rbegin(); it != units.rend(); ++it) mObjects.AddToSelection(*it);
    }

    static std::pair<int, int> Goal(const Unit* unit) {
        const OrderNode* head = unit->Orders().Head();
        if (head == nullptr) return {-1, -1};
        return {head->x, head->y};
    }
};

// Four shape-0 units round (50, 50): facing 4 uses the table as it stands, facing 0 mirrors it;
// the longest range takes slot 0.
TEST_F(GroupMovesTest, BlockOfFourFacingDownAndUp) {
    struct Case {
        uint8_t facing;
        std::pair<int, int> bySlot[4];
    } cases[] = {
        {4, {{51, 49}, {49, 49}, {51, 51}, {49, 51}}},
        {0, {{49, 51}, {51, 51}, {49, 49}, {51, 49}}},
    };
    for (const Case& c : cases) {
        // Chain order differs from slot order: ranges 1, 3, 0, 2.
        Unit* a = Walker(48, 47, 1, 1, 10, kFormationBlock, c.facing);
        Unit* b = Walker(49, 47, 3, 1, 10, kFormationBlock, c.facing);
        Unit* d = Walker(50, 47, 0, 1, 10, kFormationBlock, c.facing);
        Unit* e = Walker(51, 47, 2, 1, 10, kFormationBlock, c.facing);
        Select({a, b, d, e});
        mObjects.MoveGroup(50, 50, false, nullptr, QueuePlacement::Replace, true);
        EXPECT_EQ(Goal(b), c.bySlot[0]) << "facing " << int{c.facing};
        EXPECT_EQ(Goal(e), c.bySlot[1]) << "facing " << int{c.facing};
        EXPECT_EQ(Goal(a), c.bySlot[2]) << "facing " << int{c.facing};
        EXPECT_EQ(Goal(d), c.bySlot[3]) << "facing " << int{c.facing};
        // The target was too near to turn the formation.
        EXPECT_EQ(a->Formation().facing, c.facing);
        ClearSelection();
        ShutDownWorld();
        BuildWorld(kOpen);
    }
}

TEST_F(GroupMovesTest, OneUnitGoesToTheTargetInEveryShapeAndFacing) {
    Unit* unit = Walker(10, 10);
    for (uint8_t shape = 0; shape < kFormationShapeCount; ++shape) {
        for (int32_t facing = 0; facing < 8; ++facing) {
            FreeCell cell{-1, -1};
            ASSERT_TRUE(mObjects.PlanFormation(30, 33, &cell, shape, facing, unit));
            EXPECT_EQ(cell.x, 30) << "shape " << int{shape} << " facing " << facing;
            EXPECT_EQ(cell.y, 33) << "shape " << int{shape} << " facing " << facing;
        }
        unit->SetFormationShape(shape);
        mObjects.MoveGroup(30, 33, true, unit, QueuePlacement::Replace, true);
        EXPECT_EQ(Goal(unit), std::make_pair(30, 33)) << "shape " << int{shape};
    }
}

// The cell of each facing against the offset turned by an independent rotation: the straight
// facings rotate the table's frame (facing 4) by quarter turns; the diagonal ones turn the
// mirrored offset by the facing's angle and shrink it by the square root of two.
TEST_F(GroupMovesTest, FacingsAgainstARotation) {
    std::vector<Unit*> group;
    for (int16_t i = 0; i < 9; ++i) group.push_back(Walker(5 + i, 5, static_cast<int16_t>(20 - i)));
    Select(group);
    const double pi = std::acos(-1.0);
    for (int32_t facing = 0; facing < 8; ++facing) {
        FreeCell cells[32] = {};
        ASSERT_TRUE(mObjects.PlanFormation(40, 40, cells, kFormationBlock, facing, nullptr));
        const double angle = (4 - facing) * pi / 4;
        const bool diagonal = facing % 2 == 1;
        for (int32_t slot = 0; slot < 9; ++slot) {
            const FormationOffset o = GetFormationOffset(kFormationBlock, 9, slot);
            const double p = diagonal ? -o.dx : o.dx;
            const double q = o.dy;
            const double scale = diagonal ? std::sqrt(0.5) : 1.0;
            const long ex = std::lround(scale * (p * std::cos(angle) - q * std::sin(angle)));
            const long ey = std::lround(scale * (p * std::sin(angle) + q * std::cos(angle)));
            EXPECT_EQ(cells[slot].x - 40, ex) << "facing " << facing << " slot " << slot;
            EXPECT_EQ(cells[slot].y - 40, ey) << "facing " << facing << " slot " << slot;
        }
        // The front rank (the last slots) stands on the side the facing points to.
        static constexpr int kFrontX[8] = {0, -1, -1, -1, 0, 1, 1, 1};
        static constexpr int kFrontY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
        const int32_t frontX = cells[8].x - cells[2].x;
        const int32_t frontY = cells[8].y - cells[2].y;
        EXPECT_EQ(frontX == 0 ? 0 : frontX / std::abs(frontX), kFrontX[facing]) << "facing " << facing;
        EXPECT_EQ(frontY == 0 ? 0 : frontY / std::abs(frontY), kFrontY[facing]) << "facing " << facing;
    }
    // Odd offsets halve toward minus infinity: block of four at facing 1.
    std::vector<Unit*> four(group.begin(), group.begin() + 4);
    ClearSelection();
    Select(four);
    FreeCell cells[32] = {};
    ASSERT_TRUE(mObjects.PlanFormation(50, 50, cells, kFormationBlock, 1, nullptr));
    const std::pair<int, int> expected[4] = {{51, 51}, {50, 52}, {50, 50}, {49, 51}};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(std::make_pair(int{cells[i].x}, int{cells[i].y}), expected[i]);
}

// Slots go to the longest range, then the lowest combat, then the first in the chain; the line
// of five has one x per slot (54, 46, 52, 48, 50 round x 50).
TEST_F(GroupMovesTest, SlotOrderByRangeThenCombatThenChain) {
    static constexpr int kSlotX[5] = {54, 46, 52, 48, 50};
    struct Case {
        const char* name;
        int16_t range[5];
        int16_t combat[5];
        int slotOf[5];
    } cases[] = {
        {"range", {0, 4, 2, 4, 1}, {1, 1, 1, 1, 1}, {4, 0, 2, 1, 3}},
        {"combat", {2, 2, 2, 2, 2}, {5, 3, 9, 3, 1}, {3, 1, 4, 2, 0}},
        {"range before combat", {1, 0, 1, 0, 0}, {9, 1, 2, 0, 1}, {1, 3, 0, 2, 4}},
        {"chain", {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<Unit*> group;
        for (int i = 0; i < 5; ++i) group.push_back(Walker(10 + i, 10, c.range[i], c.combat[i]));
        Select(group);
        FreeCell cells[32] = {};
        ASSERT_TRUE(mObjects.PlanFormation(50, 20, cells, kFormationLine, 4, group[0]));
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(cells[i].x, kSlotX[c.slotOf[i]]) << c.name << " unit " << i;
            EXPECT_EQ(cells[i].y, 20) << c.name << " unit " << i;
        }
        ClearSelection();
    }
}

TEST_F(GroupMovesTest, KeepPaceGivesEveryOrderTheSlowestSpeed) {
    struct Case {
        bool keepPace;
        int16_t speeds[3];
        int16_t expected;
    } cases[] = {
        {true, {9, 4, 7}, 4},
        {false, {9, 4, 7}, -1},
        // Nobody below 50: no common pace.
        {true, {50, 60, 55}, -1},
        {true, {50, 49, 55}, 49},
    };
    for (const Case& c : cases) {
        std::vector<Unit*> group;
        for (int i = 0; i < 3; ++i) group.push_back(Walker(10 + i, 10, 0, 1, c.speeds[i]));
        Select(group);
        mObjects.MoveGroup(14, 12, c.keepPace, nullptr, QueuePlacement::Replace, true);
        for (Unit* unit : group) {
            ASSERT_NE(unit->Orders().Head(), nullptr);
            EXPECT_EQ(unit->Orders().Head()->groupSpeed, c.expected) << "speeds " << c.speeds[0];
            EXPECT_EQ(unit->Orders().Head()->mode, kOrderModeFixed);
        }
        // Attacks take the same pace.
        Unit* enemy = AddUnit(kWalker1, 1, 30, 30);
        mObjects.AttackWithGroup(enemy, nullptr, c.keepPace, kOrderModeFixed, false, QueuePlacement::Replace);
        for (Unit* unit : group) {
            ASSERT_NE(unit->Orders().Head(), nullptr);
            EXPECT_EQ(unit->Orders().Head()->kind, kOrderAttack);
            EXPECT_EQ(unit->Orders().Head()->groupSpeed, c.expected);
        }
        ClearSelection();
        ShutDownWorld();
        BuildWorld(kOpen);
    }
}

TEST_F(GroupMovesTest, MoveTurnsTowardADistantTargetAndFollowsTheLeader) {
    // The leader is the unit of highest damage, the first one on a tie.
    Unit* a = Walker(10, 10, 0, 1, 10, kFormationLine, 4);
    Unit* b = Walker(11, 10, 0, 1, 10, kFormationBlock, 4);
    Unit* c = Walker(12, 10, 0, 1, 10, kFormationWedge, 4);
    a->Stats().attack.damage = 3;
    b->Stats().attack.damage = 7;
    c->Stats().attack.damage = 7;
    Select({a, b, c});
    EXPECT_EQ(mObjects.GetFormationLeader(nullptr), b);
    EXPECT_EQ(mObjects.GetNthInGroup(2, nullptr), c);
    EXPECT_EQ(mObjects.GetNthInGroup(3, nullptr), nullptr);
    // Due right of the group's centre (11, 10): the formation turns to facing 6, in the leader's
    // shape (block of three: (0,-1) (1,1) (-1,1) turned to (x + Q, y - P)).
    mObjects.MoveGroup(40, 10, false, nullptr, QueuePlacement::Replace, false);
    for (Unit* unit : {a, b, c}) {
        EXPECT_EQ(unit->Formation().facing, 6);
        EXPECT_EQ(unit->Formation().shape, kFormationBlock);
        EXPECT_EQ(unit->Orders().Head()->mode, kOrderModeResumable);
    }
    EXPECT_EQ(Goal(a), std::make_pair(39, 10));
    EXPECT_EQ(Goal(b), std::make_pair(41, 9));
    EXPECT_EQ(Goal(c), std::make_pair(41, 11));
}

TEST_F(GroupMovesTest, GroupsThatCannotMove) {
    // Empty selection, a chain headed by a building, a group past the table's 32.
    mObjects.MoveGroup(20, 20, true, nullptr, QueuePlacement::Replace, true);
    EXPECT_EQ(mObjects.GetFormationLeader(nullptr), nullptr);
    Building* keep = AddBuilding(0, 30, 30, 2, 2);
    Unit* unit = Walker(10, 10);
    mObjects.AddToSelection(unit);
    mObjects.AddToSelection(keep);
    FreeCell cells[33] = {};
    EXPECT_FALSE(mObjects.PlanFormation(20, 20, cells, kFormationBlock, 4, nullptr));
    EXPECT_EQ(mObjects.GetFormationLeader(nullptr), nullptr);
    mObjects.MoveGroup(20, 20, true, nullptr, QueuePlacement::Replace, true);
    EXPECT_TRUE(unit->Orders().IsEmpty());
    ClearSelection();
    EXPECT_FALSE(mObjects.PlanFormation(20, 20, cells, kFormationShapeCount, 4, unit));
    EXPECT_FALSE(mObjects.PlanFormation(20, 20, cells, kFormationBlock, 8, unit));
    std::vector<Unit*> many;
    for (int i = 0; i < 33; ++i) many.push_back(Walker(i, 12));
    Select(many);
    EXPECT_FALSE(mObjects.PlanFormation(20, 20, cells, kFormationBlock, 4, nullptr));
    mObjects.RemoveFromSelection(many.back());
    EXPECT_TRUE(mObjects.PlanFormation(20, 20, cells, kFormationBlock, 4, nullptr));
}

// A selected tower takes the target only when its attack class reaches it: bit 0 ground units
// (ability bit 21 clear) and buildings, bit 1 fliers.
TEST_F(GroupMovesTest, TowerBranchAcceptsByAttackClass) {
    Unit* walker = AddUnit(kWalker1, 1, 20, 20);
    Unit* flier = AddUnit(kWalker1, 1, 22, 20);
    flier->SetAbilityMask(kAbilityAirborne);
    Building* enemyHall = AddBuilding(1, 40, 40, 2, 2);
    struct Case {
        int16_t attackClass;
        GameObject* target;
        bool accepted;
    } cases[] = {
        {1, walker, true}, {1, flier, false}, {1, enemyHall, true}, {2, walker, false},
        {2, flier, true},  {2, enemyHall, false}, {3, walker, true}, {3, flier, true},
        {3, enemyHall, true}, {0, walker, false},
    };
    for (const Case& c : cases) {
        Building* tower = AddBuilding(0, 30, 30, 1, 1);
        gBuildingTypes[tower->Stats().typeIndex].attackTargets = c.attackClass;
        mObjects.AddToSelection(tower);
        mObjects.AttackWithGroup(c.target, nullptr, true, kOrderModeFixed, false, QueuePlacement::Replace);
        EXPECT_EQ(tower->IsTargetOrdered(), c.accepted) << "class " << c.attackClass << " target " << c.target->GetId();
        if (c.accepted) {
            EXPECT_EQ(tower->GetTowerTarget(), c.target);
        }
        mObjects.RemoveFromSelection(tower);
    }
    // A tower never hands its target to the units behind it in the selection.
    Unit* own = Walker(10, 10);
    Building* tower = AddBuilding(0, 30, 34, 1, 1);
    gBuildingTypes[tower->Stats().typeIndex].attackTargets = 3;
    mObjects.AddToSelection(own);
    mObjects.AddToSelection(tower);
    mObjects.AttackWithGroup(walker, nullptr, false, kOrderModeFixed, false, QueuePlacement::Replace);
    EXPECT_TRUE(tower->IsTargetOrdered());
    EXPECT_TRUE(own->Orders().IsEmpty());
}

// The first unit patrols the exact points, the next eight within one cell, the next thirteen
// within two, the rest within three; each scattered point costs two draws.
TEST_F(GroupMovesTest, PatrolScatterBounds) {
    std::vector<Unit*> group;
    for (int i = 0; i < 32; ++i) group.push_back(Walker(10 + i % 16, 40 + i / 16));
    Select(group);
    const uint32_t points[] = {PackCell(20, 20), PackCell(40, 30), PackCell(30, 10)};
    gRandomUnseeded = 0;
    SeedRandom(1234);
    ASSERT_TRUE(mObjects.PatrolGroup(points, 3));
    const uint16_t after = NextRandom();
    SeedRandom(1234);
    for (int i = 0; i < 32 * 3 * 2; ++i) (void)NextRandom();
    EXPECT_EQ(NextRandom(), after);

    int32_t widest = 0;
    for (size_t i = 0; i < group.size(); ++i) {
        const int32_t bound = i == 0 ? 0 : (i <= 8 ? 1 : (i <= 21 ? 2 : 3));
        const OrderNode* leg = group[i]->Orders().Head();
        for (const uint32_t point : points) {
            ASSERT_NE(leg, nullptr) << "unit " << i;
            EXPECT_EQ(leg->kind, kOrderPatrol);
            const int32_t dx = std::abs(leg->x - CellX(point));
            const int32_t dy = std::abs(leg->y - CellY(point));
            EXPECT_LE(dx, bound) << "unit " << i;
            EXPECT_LE(dy, bound) << "unit " << i;
            if (i >= 22) widest = std::max({widest, dx, dy});
            leg = leg->next;
        }
    }
    EXPECT_EQ(widest, 3);
    // Not without a unit at the head of the selection.
    ClearSelection();
    EXPECT_FALSE(mObjects.PatrolGroup(points, 3));
}

TEST_F(GroupMovesTest, PatrolPointsStayInsideTheMap) {
    std::vector<Unit*> group;
    for (int i = 0; i < 32; ++i) group.push_back(Walker(10 + i % 16, 40 + i / 16));
    Select(group);
    // Paths run on the cells inside the border ring.
    const uint32_t corner[] = {PackCell(1, 1), PackCell(62, 62)};
    gRandomUnseeded = 0;
    SeedRandom(99);
    ASSERT_TRUE(mObjects.PatrolGroup(corner, 2));
    for (const Unit* unit : group) {
        EXPECT_EQ(unit->Orders().Count(), 2) << unit->GetId();
        for (const OrderNode* leg = unit->Orders().Head(); leg != nullptr; leg = leg->next) {
            EXPECT_TRUE(leg->x >= 1 && leg->x <= 62 && leg->y >= 1 && leg->y <= 62) << leg->x << "," << leg->y;
        }
    }
}

}  // namespace

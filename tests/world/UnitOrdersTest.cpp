// Unit orders: how each issue mode changes the queue, which targets an attack order refuses,
// patrol planning, the done tests of the order kinds, and the state machine driven step by step
// on a small map (the test plays the sprite: it moves the unit onto the cell of each walk step
// and reports the step's end).

#include "net/PlayerState.h"
#include "rules/Alliances.h"
#include "scenario/GameRunState.h"
#include "tests/world/PathTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pathtest::PathTestWorld;

// Issues orders to a single unit and reads the outcome from its queue, its current action and its
// state. Tests about the queue alone set the unit busy first, because an order given to an idle
// unit starts at once. The walking tests leave it idle and then call WalkSteps, which answers each
// action until the unit is no longer busy or the limit runs out. Alliances and unit types are
// globals that SetUp writes before each test, so a test may change them for itself.
const std::vector<std::string> kOpenMap = {
    "....................",
    "....................",
    "....................",
    "....................",
    "....................",
    "..........#.........",
    "..........#.........",
    "..........#.........",
    "....................",
    "....................",
};

class UnitOrdersTest : public PathTestWorld {
protected:
    void SetUp() override {
        PathTestWorld::SetUp();
        gLocalPlayer = 0;
        gGameRunState = kGameRunRunning;
        // The whole table is cleared because it is global and may hold another test's alliances.
        // Players 0 and 1 are then allied with themselves only, which makes them enemies of each
        // other.
        for (auto& row : gAlliances) {
            for (uint8_t& ally : row) ally = 0;
        }
        gAlliances[0][0] = 1;
        gAlliances[1][1] = 1;
        // Class 3 lets these types attack walkers and fliers alike, so a refused attack in the
        // other tests has some other cause. The loop relies on the type slots from kWalker1 to
        // kFlier2 being consecutive.
        for (int16_t slot = pathtest::kWalker1; slot <= pathtest::kFlier2; ++slot) gUnitTypes[slot].attackTargets = 3;
        gUnitTypes[pathtest::kWalker1].attack.damage = 5;
        // The map is 20 by 10 cells with rock in column 10, rows 5 to 7. Row 2 is clear from end
        // to end, while a straight walk along row 6 is blocked.
        BuildWorld(kOpenMap);
    }

    static OrderNode Move(int16_t x, int16_t y, uint8_t mode, uint8_t automatic) {
        OrderNode node;
        node.kind = kOrderMove;
        node.x = x;
        node.y = y;
        node.mode = mode;
        node.autoIssued = automatic;
        return node;
    }

    // Plays the sprite's part: each walk step lands at once and reports its end.
    int32_t WalkSteps(Unit* unit, int32_t steps, std::vector<uint32_t>* visited = nullptr) {
        int32_t taken = 0;
        // The limit counts rounds, not cells: ending a wait uses one up as well. It is also what
        // stops the loop for a patrol, which never runs out of orders.
        for (int32_t i = 0; i < steps; ++i) {
            const OrderNode& action = unit->Action();
            if (unit->GetState() != kObjectStateBusy) break;
            if (action.kind == kActionWalk) {
                // The unit has to stand on the cell before the step's end is reported, since the
                // state machine goes on from where the unit is.
                MoveUnit(unit, action.x, action.y);
                if (visited != nullptr) visited->push_back(PackCell(action.x, action.y));
                ++taken;
            } else if (unit->IsWaiting()) {
                // A wait has no step whose end could be reported, so it is ended directly and the
                // next round looks at the state and action afresh.
                unit->StopWaiting(true);
                continue;
            }
            (void)unit->OnStepFinished(0);
        }
        return taken;
    }

};

// The queue a busy unit ends with after one move order, for every issue path.
TEST_F(UnitOrdersTest, MoveOrderIssueModes) {
    // The result tells whether the order was accepted, not whether the queue changed: several rows
    // return true and leave the queue as it was. Only the automatic order that meets a firm one
    // returns false.
    struct Case {
        const char* name;
        std::vector<OrderNode> queue;
        bool automatic;
        uint8_t mode;
        QueuePlacement issue;
        int16_t x, y;
        bool result;
        int32_t count;
        int16_t headX, headY;
    };
    // The unit stands at (2, 2) in every row, so none of these goals is already reached. The mode
    // of the order at the head decides what an automatic order may do to it.
    const OrderNode head = Move(15, 2, kOrderModeFixed, 0);
    const OrderNode resumable = Move(15, 2, kOrderModeResumable, 0);
    const OrderNode replaceable = Move(15, 2, kOrderModeReplaceable, 1);
    const OrderNode behind = Move(3, 8, kOrderModeFixed, 0);
    using enum QueuePlacement;
    // In the replaceable row only the head is exchanged: (15, 2) goes, (9, 9) takes its place and
    // (3, 8) stays behind it, so the count remains 2. A player's Replace drops (3, 8) as well,
    // even where the head is the same move and is kept.
    const Case cases[] = {
        {"empty queue", {}, false, 0, Replace, 9, 9, true, 1, 9, 9},
        {"automatic never interrupts a firm order", {head, behind}, true, 2, Replace, 9, 9, false, 2, 15, 2},
        {"automatic goes in front of a resumable order", {resumable}, true, 2, Replace, 9, 9, true, 2, 9, 9},
        {"automatic to the own cell leaves a resumable order", {resumable}, true, 2, Replace, 2, 2, true, 1, 15, 2},
        {"automatic replaces a replaceable order", {replaceable, behind}, true, 2, Replace, 9, 9, true, 2, 9, 9},
        {"replace with the same move keeps it and drops the rest", {head, behind}, false, 0, Replace, 15, 2, true, 1, 15, 2},
        {"replace empties the queue", {head, behind}, false, 0, Replace, 9, 9, true, 1, 9, 9},
        {"front goes ahead", {head, behind}, false, 0, Front, 9, 9, true, 3, 9, 9},
        {"front with the same move changes nothing", {head, behind}, false, 0, Front, 15, 2, true, 2, 15, 2},
        {"append behind", {head}, false, 0, Append, 9, 9, true, 2, 15, 2},
        {"append the same as the last does nothing", {head, behind}, false, 0, Append, 3, 8, true, 2, 15, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* unit = AddUnit(pathtest::kWalker1, 0, 2, 2);
        for (const OrderNode& order : c.queue) ASSERT_TRUE(unit->Orders().PushBack(order));
        // Busy, so nothing starts: only the queue is looked at.
        unit->SetState(kObjectStateBusy);
        EXPECT_EQ(unit->OrderMove(c.x, c.y, -1, c.mode, c.automatic, c.issue, false), c.result);
        ASSERT_EQ(unit->Orders().Count(), c.count);
        EXPECT_EQ(unit->Orders().Head()->x, c.headX);
        EXPECT_EQ(unit->Orders().Head()->y, c.headY);
        unit->Orders().Clear();
    }
}

TEST_F(UnitOrdersTest, FearTurnsAPlayerMoveAutomatic) {
    Unit* unit = AddUnit(pathtest::kWalker1, 0, 2, 2);
    ASSERT_TRUE(unit->Orders().PushBack(Move(15, 2, kOrderModeFixed, 0)));
    unit->SetState(kObjectStateBusy);
    // With flag 2 the player's order is handled like an automatic one, so the firm order at the
    // head refuses it although the call passes automatic as false.
    unit->Stats().conditionFlags = 2;
    EXPECT_FALSE(unit->OrderMove(9, 9, -1, kOrderModeFixed, false, QueuePlacement::Replace, false));
    EXPECT_EQ(unit->Orders().Count(), 1);
    // Flag 4 has no such effect: the same call now replaces the firm order.
    unit->Stats().conditionFlags = 4;
    EXPECT_TRUE(unit->OrderMove(9, 9, -1, kOrderModeFixed, false, QueuePlacement::Replace, false));
    EXPECT_EQ(unit->Orders().Head()->x, 9);
}

TEST_F(UnitOrdersTest, ReturnPoints) {
    Unit* unit = AddUnit(pathtest::kWalker1, 0, 4, 3);
    unit->SetState(kObjectStateBusy);
    // The last flag asks for a return point. With no cell given, it is the one the unit stands on,
    // here (4, 3).
    ASSERT_TRUE(unit->OrderMove(9, 9, -1, 2, true, QueuePlacement::Append, true));
    EXPECT_EQ(unit->Orders().Head()->returnX, 4);
    EXPECT_EQ(unit->Orders().Head()->returnY, 3);
    unit->Orders().Clear();
    // An explicit cell takes precedence over the unit's own position.
    ASSERT_TRUE(unit->OrderMove(9, 9, -1, 2, true, QueuePlacement::Append, true, static_cast<int32_t>(PackCell(12, 1))));
    EXPECT_EQ(unit->Orders().Head()->returnX, 12);
    EXPECT_EQ(unit->Orders().Head()->returnY, 1);
    unit->Orders().Clear();
    // Without the flag the given cell is ignored, and -1 marks an order that has no return point.
    ASSERT_TRUE(unit->OrderMove(9, 9, -1, 2, true, QueuePlacement::Append, false, static_cast<int32_t>(PackCell(12, 1))));
    EXPECT_EQ(unit->Orders().Head()->returnX, -1);
}

// Which targets an attack order takes, by the attacker's attack class and the target.
TEST_F(UnitOrdersTest, AttackOrderRefusals) {
    // Where building is set the target slot is not used, and where self is set the attacker is its
    // own target.
    struct Case {
        const char* name;
        int16_t attackClass;
        pathtest::TypeSlot targetSlot;
        bool building;
        bool self;
        bool queued;
    };
    const Case cases[] = {
        {"class 0 never attacks", 0, pathtest::kWalker1, false, false, false},
        {"class 1 ignores fliers", 1, pathtest::kFlier1, false, false, false},
        {"class 1 attacks walkers", 1, pathtest::kWalker1, false, false, true},
        {"class 2 ignores walkers", 2, pathtest::kWalker1, false, false, false},
        {"class 2 ignores boats", 2, pathtest::kBoat1, false, false, false},
        {"class 2 attacks fliers", 2, pathtest::kFlier1, false, false, true},
        {"class 2 attacks amphibians", 2, pathtest::kAmphibian1, false, false, true},
        {"class 3 attacks fliers", 3, pathtest::kFlier1, false, false, true},
        {"buildings can be attacked", 1, pathtest::kWalker1, true, false, true},
        {"never itself", 3, pathtest::kWalker1, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changes the type, not the unit, so it also applies to the archers left over from earlier
        // rows.
        gUnitTypes[pathtest::kArcher1].attackTargets = c.attackClass;
        Unit* attacker = AddUnit(pathtest::kArcher1, 0, 2, 2);
        attacker->SetState(kObjectStateBusy);
        GameObject* target = attacker;
        if (!c.self) {
            target = c.building ? static_cast<GameObject*>(AddBuilding(1, 15, 2, 2, 2))
                                : static_cast<GameObject*>(AddUnit(c.targetSlot, 1, 15, 3));
        }
        // A refused target still returns true and merely queues nothing, so a caller cannot tell a
        // refusal from the result. Only a null target returns false, as the last check shows.
        EXPECT_TRUE(attacker->OrderAttack(target, -1, 0, false, QueuePlacement::Replace, false));
        EXPECT_EQ(!attacker->Orders().IsEmpty(), c.queued);
        if (c.queued) {
            const OrderNode* head = attacker->Orders().Head();
            EXPECT_EQ(head->kind, kOrderAttack);
            EXPECT_EQ(head->targetId, target->GetId());
            EXPECT_EQ(head->targetPlayer, 1);
        }
    }
    Unit* attacker = AddUnit(pathtest::kWalker1, 0, 2, 8);
    EXPECT_FALSE(attacker->OrderAttack(nullptr, -1, 0, false, QueuePlacement::Replace, false));
}

TEST_F(UnitOrdersTest, AutomaticAttackRespectsAFirmOrder) {
    Unit* unit = AddUnit(pathtest::kWalker1, 0, 2, 2);
    Unit* enemy = AddUnit(pathtest::kWalker1, 1, 6, 2);
    ASSERT_TRUE(unit->Orders().PushBack(Move(15, 2, kOrderModeFixed, 0)));
    unit->SetState(kObjectStateBusy);
    EXPECT_FALSE(unit->OrderAttack(enemy, -1, 2, true, QueuePlacement::Replace, false));
    EXPECT_EQ(unit->Orders().Count(), 1);
    // Making the head resumable is the only change, and the same call now succeeds. The attack
    // goes in front and the move stays behind it, to be taken up again afterwards.
    unit->Orders().Head()->mode = kOrderModeResumable;
    EXPECT_TRUE(unit->OrderAttack(enemy, -1, 2, true, QueuePlacement::Replace, false));
    ASSERT_EQ(unit->Orders().Count(), 2);
    EXPECT_EQ(unit->Orders().Head()->kind, kOrderAttack);
    EXPECT_EQ(unit->Orders().Tail()->kind, kOrderMove);
}

TEST_F(UnitOrdersTest, AFrightenedUnitKeepsAwayInsteadOfAttacking) {
    Unit* unit = AddUnit(pathtest::kWalker1, 0, 5, 4);
    Unit* enemy = AddUnit(pathtest::kWalker1, 1, 2, 4);
    unit->SetState(kObjectStateBusy);
    unit->Stats().conditionFlags = 2;
    // The call reports success although no attack is queued: under flag 2 it is turned into a move
    // away from the target.
    EXPECT_TRUE(unit->OrderAttack(enemy, -1, 0, false, QueuePlacement::Replace, false));
    ASSERT_EQ(unit->Orders().Count(), 1);
    const OrderNode* head = unit->Orders().Head();
    EXPECT_EQ(head->kind, kOrderMove);
    EXPECT_EQ(head->autoIssued, 1);
    // Two hops of four cells straight away from the enemy (east).
    EXPECT_EQ(head->x, 13);
    // The enemy is due west in the same row, so the row stays 4 and the column is 5 + 4 + 4 = 13.
    EXPECT_EQ(head->y, 4);
}

TEST_F(UnitOrdersTest, KeepAwayTurnsAsideAtRock) {
    // Due east of (6, 6) lies rock at (10, 6): the first hop turns to the next direction.
    Unit* unit = AddUnit(pathtest::kWalker1, 0, 6, 6);
    Unit* enemy = AddUnit(pathtest::kWalker1, 1, 3, 6);
    unit->SetState(kObjectStateBusy);
    unit->KeepAway(enemy);
    ASSERT_EQ(unit->Orders().Count(), 1);
    // North-east comes next after east: the first hop goes from (6, 6) to (10, 2), and the second
    // goes four cells due east to (14, 2).
    EXPECT_EQ(unit->Orders().Head()->x, 14);
    EXPECT_EQ(unit->Orders().Head()->y, 2);
    // Allies are not run from.
    unit->Orders().Clear();
    // Setting this one direction is enough, from the unit's owner to the enemy's; the opposite
    // entry stays 0.
    gAlliances[0][1] = 1;
    unit->KeepAway(enemy);
    EXPECT_TRUE(unit->Orders().IsEmpty());
}

TEST_F(UnitOrdersTest, PatrolPlansEveryLegOrNone) {
    Unit* unit = AddUnit(pathtest::kWalker1, 0, 2, 2);
    unit->SetState(kObjectStateBusy);
    ASSERT_TRUE(unit->Orders().PushBack(Move(15, 2, kOrderModeFixed, 0)));
    // The second point is rock. Its leg cannot be planned, so the whole patrol is refused and the
    // move already queued has to survive.
    const uint32_t blocked[] = {PackCell(2, 2), PackCell(10, 6)};
    EXPECT_FALSE(unit->OrderPatrol(blocked, 2));
    ASSERT_EQ(unit->Orders().Count(), 1);
    EXPECT_EQ(unit->Orders().Head()->kind, kOrderMove);

    const uint32_t circuit[] = {PackCell(2, 2), PackCell(16, 7), PackCell(4, 8)};
    EXPECT_TRUE(unit->OrderPatrol(circuit, 3));
    // Three and not four: an accepted patrol replaces the firm move that the refused one left
    // alone.
    ASSERT_EQ(unit->Orders().Count(), 3);
    const OrderNode* leg = unit->Orders().Head();
    // Each row holds a leg's goal and then the point it comes from, which is the goal of the leg
    // before. The circuit is closed, so the first leg comes from the last point, (4, 8).
    const int16_t expected[3][4] = {{2, 2, 4, 8}, {16, 7, 2, 2}, {4, 8, 16, 7}};
    for (const auto& e : expected) {
        ASSERT_NE(leg, nullptr);
        EXPECT_EQ(leg->kind, kOrderPatrol);
        EXPECT_EQ(leg->mode, kOrderModeResumable);
        EXPECT_EQ(leg->x, e[0]);
        EXPECT_EQ(leg->y, e[1]);
        EXPECT_EQ(leg->fromX, e[2]);
        EXPECT_EQ(leg->fromY, e[3]);
        // Each leg already carries its search when the call returns, since the patrol is planned
        // as a whole.
        EXPECT_NE(leg->search, nullptr);
        leg = leg->next;
    }
}

TEST_F(UnitOrdersTest, DoneTestsOfTheOrderKinds) {
    Unit* unit = AddUnit(pathtest::kWalker1, 0, 4, 4);
    Unit* enemy = AddUnit(pathtest::kWalker1, 1, 8, 4);
    OrderNode attack;
    attack.kind = kOrderAttack;
    attack.targetId = enemy->GetId();
    attack.targetPlayer = 1;
    EXPECT_FALSE(unit->IsOrderDone(attack));
    // Only the target's state changes in these steps. Each is undone before the next, so every
    // true result has a single cause.
    enemy->Stats().hitPoints = 0;
    EXPECT_TRUE(unit->IsOrderDone(attack));
    enemy->Stats().hitPoints = 10;
    enemy->SetHidden(true);
    EXPECT_TRUE(unit->IsOrderDone(attack)) << "hidden within ten cells";
    enemy->SetHidden(false);
    enemy->Special().invisible = 1;
    EXPECT_TRUE(unit->IsOrderDone(attack));
    enemy->Special().invisible = 0;
    // The enemy is visible and alive again here, and the owner number is the only thing that
    // differs from the first check.
    attack.targetPlayer = 7;
    EXPECT_FALSE(unit->IsOrderDone(attack)) << "an owner above 6 is never done";
    attack.targetPlayer = 1;
    attack.targetId = 5999;
    EXPECT_TRUE(unit->IsOrderDone(attack)) << "a target that is gone";
    // With a return point the attack ends only back there, returning.
    attack.returnX = 4;
    attack.returnY = 4;
    // The target is still gone and the unit stands on the return cell (4, 4), yet the order goes
    // on because the unit is not marked as returning.
    EXPECT_FALSE(unit->IsOrderDone(attack));
    unit->Targeting().returning = 1;
    EXPECT_TRUE(unit->IsOrderDone(attack));
    // The done test has a side effect: it clears the returning mark when it reports the end.
    // Asking a second time about the same order would therefore give false.
    EXPECT_EQ(unit->Targeting().returning, 0);

    OrderNode move = Move(4, 4, 0, 0);
    EXPECT_TRUE(unit->IsOrderDone(move));
    move.x = 5;
    EXPECT_FALSE(unit->IsOrderDone(move));

    OrderNode visit;
    visit.kind = kOrderVisit;
    EXPECT_FALSE(unit->IsOrderDone(visit));
    // Being done depends on the unit's own visited mark; the order node names no building here.
    unit->SetVisited(true);
    EXPECT_TRUE(unit->IsOrderDone(visit));

    OrderNode unload;
    unload.kind = kOrderUnload;
    unload.targetId = 2;
    EXPECT_FALSE(unit->IsOrderDone(unload));
    // An unload order keeps its progress in targetId, and 0 means that nothing is left to do.
    unload.targetId = 0;
    EXPECT_TRUE(unit->IsOrderDone(unload));

    OrderNode cast;
    cast.kind = kOrderCast;
    unit->Cast().pending = 1;
    unit->Cast().started = 1;
    EXPECT_FALSE(unit->IsOrderDone(cast));
    // Clearing started ends the order although pending is still 1, so pending alone does not keep
    // a cast going.
    unit->Cast().started = 0;
    EXPECT_TRUE(unit->IsOrderDone(cast));

    OrderNode merge;
    merge.kind = kOrderMerge;
    // The done test does not end this fresh merge order.
    EXPECT_FALSE(unit->IsOrderDone(merge));
}

TEST_F(UnitOrdersTest, MoveOrderWalksToItsGoalAndIdles) {
    Unit* unit = AddUnit(pathtest::kWalker1, 0, 2, 6);
    // The rock in column 10 spans row 6, so the unit has to leave its row and come back to it. It
    // was idle, so the call itself starts the first step.
    ASSERT_TRUE(unit->OrderMove(16, 6, -1, 0, false, QueuePlacement::Replace, false));
    EXPECT_EQ(unit->GetState(), kObjectStateBusy);
    EXPECT_EQ(unit->Action().kind, kActionWalk);
    (void)WalkSteps(unit, 200);
    EXPECT_EQ(unit->GetSprite()->GetTileColumn(), 16);
    EXPECT_EQ(unit->GetSprite()->GetTileRow(), 6);
    EXPECT_TRUE(unit->Orders().IsEmpty());
    EXPECT_EQ(unit->GetState(), kObjectStateIdle);
}

TEST_F(UnitOrdersTest, ReplacingWithTheSameMoveKeepsTheWalk) {
    Unit* unit = AddUnit(pathtest::kWalker1, 0, 2, 2);
    ASSERT_TRUE(unit->OrderMove(16, 2, -1, 0, false, QueuePlacement::Replace, false));
    ASSERT_TRUE(unit->OrderMove(16, 9, -1, 0, false, QueuePlacement::Append, false));
    (void)WalkSteps(unit, 3);
    // Keeping the node's address shows that the order already under way is reused, not swapped for
    // an equal one.
    const OrderNode* head = unit->Orders().Head();
    ASSERT_TRUE(unit->OrderMove(16, 2, -1, 0, false, QueuePlacement::Replace, false));
    EXPECT_EQ(unit->Orders().Head(), head);
    // The appended move to (16, 9) is dropped, as Replace demands.
    EXPECT_EQ(unit->Orders().Count(), 1);
    // An unchanged queue gives the state machine no reason to break off the walk and start over.
    EXPECT_FALSE(unit->Orders().IsChanged());
}

TEST_F(UnitOrdersTest, PatrolAlternatesForEver) {
    Unit* unit = AddUnit(pathtest::kWalker1, 0, 3, 2);
    // The first point is the unit's own cell, so the walk begins towards (15, 2). A leg is twelve
    // steps, so four arrivals need about 48 of the 100 rounds.
    const uint32_t circuit[] = {PackCell(3, 2), PackCell(15, 2)};
    ASSERT_TRUE(unit->OrderPatrol(circuit, 2));
    std::vector<uint32_t> visited;
    (void)WalkSteps(unit, 100, &visited);
    int32_t arrivals[2] = {0, 0};
    // Starting with the unit's own cell keeps the start from counting as an arrival. After that an
    // end counts again only once the other end has been reached, so the arrivals must alternate.
    uint32_t last = PackCell(3, 2);
    for (uint32_t cell : visited) {
        if (cell == last) continue;
        if (cell == circuit[0] || cell == circuit[1]) {
            ++arrivals[cell == circuit[1] ? 1 : 0];
            last = cell;
        }
    }
    EXPECT_GE(arrivals[1], 2);
    EXPECT_GE(arrivals[0], 2);
    // Both legs are still queued after several rounds: a finished leg is kept for the next round
    // instead of being removed.
    EXPECT_EQ(unit->Orders().Count(), 2);
    EXPECT_EQ(unit->GetState(), kObjectStateBusy);
}

TEST_F(UnitOrdersTest, APatrolThatCannotMoveDoesNotSpin) {
    Unit* unit = AddUnit(pathtest::kWalker1, 0, 3, 2);
    // The only leg ends on the cell where the unit already stands, so it is done as soon as it
    // starts. The call must return instead of starting it again without end; the unit goes idle
    // and keeps the order.
    const uint32_t here[] = {PackCell(3, 2)};
    ASSERT_TRUE(unit->OrderPatrol(here, 1));
    EXPECT_EQ(unit->GetState(), kObjectStateIdle);
    EXPECT_EQ(unit->Orders().Count(), 1);
}

TEST_F(UnitOrdersTest, VisitPlacedInFrontWalksThereFirst) {
    Unit* hero = AddUnit(pathtest::kWalker1, 0, 2, 2);
    hero->Stats().heroFlag = 1;
    Building* site = AddBuilding(6, 15, 6, 2, 2);
    hero->SetState(kObjectStateBusy);
    ASSERT_TRUE(hero->Orders().PushBack(Move(5, 5, kOrderModeFixed, 0)));
    EXPECT_TRUE(hero->OrderVisitHero(site, QueuePlacement::Front));
    // One call puts two orders ahead of the waiting one: first a move to the building at column
    // 15, then the visit itself.
    ASSERT_EQ(hero->Orders().Count(), 3);
    EXPECT_EQ(hero->Orders().Head()->kind, kOrderMove);
    EXPECT_EQ(hero->Orders().Head()->x, 15);
    EXPECT_EQ(hero->Orders().Head()->next->kind, kOrderVisit);
    // Only heroes visit.
    Unit* soldier = AddUnit(pathtest::kWalker1, 0, 2, 8);
    // This unit is refused because its heroFlag was not set.
    EXPECT_FALSE(soldier->OrderVisitHero(site, QueuePlacement::Replace));
}

TEST_F(UnitOrdersTest, ReachingTheVisitedBuildingEndsTheOrder) {
    Unit* hero = AddUnit(pathtest::kWalker1, 0, 13, 6);
    hero->Stats().heroFlag = 1;
    Building* site = AddBuilding(6, 15, 6, 2, 2);
    // The hero is idle and two columns away from the building, so the walk starts here.
    EXPECT_TRUE(hero->OrderVisitHero(site, QueuePlacement::Replace));
    (void)WalkSteps(hero, 50);
    // Nothing in the test sets this mark: the state machine does so on arrival, and the visit
    // order counts as done through it.
    EXPECT_TRUE(hero->HasVisited());
    EXPECT_TRUE(hero->Orders().IsEmpty());
    EXPECT_EQ(hero->GetState(), kObjectStateIdle);
}

TEST_F(UnitOrdersTest, CastGoesInFrontAndEndsAFiringConversion) {
    Unit* unit = AddUnit(pathtest::kWalker1, 0, 2, 2);
    unit->SetState(kObjectStateBusy);
    OrderNode conversion;
    conversion.kind = kOrderConvert;
    ASSERT_TRUE(unit->Orders().PushBack(conversion));
    unit->Conversion().converting = 1;
    unit->Conversion().end = 1000000;
    // The remaining bytes are zero, as in any partly initialised array. The call takes over the
    // target, which the check of byte 2 shows.
    const uint8_t target[kCastTargetSize] = {1, 2, 3};
    EXPECT_TRUE(unit->OrderCastSpell(12, -1, target));
    // The conversion order is removed and not pushed behind the cast, and its running state is
    // cleared with it.
    ASSERT_EQ(unit->Orders().Count(), 1);
    EXPECT_EQ(unit->Orders().Head()->kind, kOrderCast);
    EXPECT_EQ(unit->Conversion().converting, 0);
    EXPECT_EQ(unit->Cast().spell, 12);
    EXPECT_EQ(unit->Cast().value, -1);
    EXPECT_EQ(unit->Cast().target[2], 3);
    // Casting the spell that is already queued returns true but changes nothing: the value stays
    // -1 and does not become 5.
    EXPECT_TRUE(unit->OrderCastSpell(12, 5, nullptr)) << "the same spell again";
    EXPECT_EQ(unit->Cast().value, -1);
    unit->SetHidden(true);
    // Another spell number is used here, so the refusal comes from the unit being hidden and not
    // from the repeated-spell case above.
    EXPECT_FALSE(unit->OrderCastSpell(13, 0, nullptr));
}

// What an idle unit does about an enemy in reach, by its stance.
TEST_F(UnitOrdersTest, ThinkPicksTargetsByStance) {
    struct Case {
        int16_t stance;
        int32_t enemyX;
        int16_t headKind;   // 0: no order
    };
    // The unit stands at x 3, so an enemy at 4 is one cell away and one at 9 is six. At six cells
    // kStanceEngage does nothing, while the two stances after it still attack.
    const Case cases[] = {
        {kStanceKeepAway, 8, kOrderMove},
        {kStanceEngage, 4, kOrderAttack},
        {kStanceEngage, 9, 0},          // out of range + 1
        {kStanceEngageAndReturn, 9, kOrderAttack},
        {3, 9, kOrderAttack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stance);
        Unit* unit = AddUnit(pathtest::kWalker1, 0, 3, 3);
        Unit* enemy = AddUnit(pathtest::kWalker1, 1, c.enemyX, 3);
        unit->SetStance(c.stance);
        unit->SetState(kObjectStateBusy);
        (void)unit->Think();
        if (c.headKind == 0) {
            EXPECT_TRUE(unit->Orders().IsEmpty());
        } else {
            ASSERT_FALSE(unit->Orders().IsEmpty());
            EXPECT_EQ(unit->Orders().Head()->kind, c.headKind);
            EXPECT_EQ(unit->Orders().Head()->autoIssued, 1);
        }
        if (c.headKind == kOrderAttack) {
            EXPECT_EQ(unit->Orders().Head()->targetId, enemy->GetId());
            // These two stances store the cell the unit stands on, with x 3, as the return point.
            // Stance 3 attacks at the same distance but gets none.
            const bool returns = c.stance == kStanceEngage || c.stance == kStanceEngageAndReturn;
            EXPECT_EQ(unit->Orders().Head()->returnX, returns ? 3 : -1);
        }
        // Holds for the row without an order too: the enemy is remembered as the last target even
        // when the stance does not act on it.
        EXPECT_EQ(unit->Targeting().lastTargetId, enemy->GetId());
        unit->Orders().Clear();
        // Takes this row's enemy out of play, away from the unit, off the map's footprint and
        // hidden, so that the next unit's search finds only its own enemy.
        MoveUnit(enemy, 19, 9);
        enemy->ClearFootprint();
        enemy->SetHidden(true);
    }
}

}  // namespace

// Walking along a path with real unit sprites on small maps, frame by frame (the sprites animate
// their steps and the waiting list is counted down as the scene's tick does): cell by cell with
// the facing of each step, waiting behind a unit in the way and resuming when it leaves, going
// round a unit that stops on the path, and the replay of steps of a unit that another machine
// runs, whose middle step may be lost.

#include "tests/world/UnitWalkWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace walktest;

class UnitMovementTest : public UnitWalkWorld {};

// Straight, diagonal and bent routes on open ground: every step goes to a neighbouring cell with
// the facing of its direction, and the unit ends standing on its goal with no order left.
TEST_F(UnitMovementTest, WalksCellByCellFacingEachStep) {
    struct Case {
        const char* name;
        int32_t fromX, fromY, toX, toY;
    } cases[] = {
        {"east", 2, 5, 9, 5},   {"north", 6, 9, 6, 2},  {"south-east", 2, 2, 7, 7},
        {"north-west", 9, 9, 4, 4}, {"south-west", 10, 2, 5, 7}, {"bent", 2, 2, 12, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildWorld(kOpen);
        mUnitSprites.clear();
        Unit* unit = AddWalker(kLocalOwner, c.fromX, c.fromY);
        ASSERT_TRUE(unit->OrderMove(c.toX, c.toY, -1, 0, false, QueuePlacement::Replace, false));
        const Trace trace = RunUntilIdle(unit, PackCell(c.fromX, c.fromY), 2000);
        ASSERT_FALSE(trace.cells.empty());
        EXPECT_EQ(trace.cells.back(), PackCell(c.toX, c.toY));
        const int32_t least = std::max(std::abs(c.toX - c.fromX), std::abs(c.toY - c.fromY));
        EXPECT_EQ(static_cast<int32_t>(trace.cells.size()), least) << "open ground: no cell wasted";
        uint32_t previous = PackCell(c.fromX, c.fromY);
        ASSERT_EQ(trace.facings.size(), trace.cells.size());
        for (size_t i = 0; i < trace.cells.size(); ++i) {
            EXPECT_LE(std::abs(CellX(trace.cells[i]) - CellX(previous)), 1) << i;
            EXPECT_LE(std::abs(CellY(trace.cells[i]) - CellY(previous)), 1) << i;
            EXPECT_EQ(trace.facings[i], ExpectedFacing(previous, trace.cells[i])) << "step " << i;
            previous = trace.cells[i];
        }
        EXPECT_TRUE(unit->Orders().IsEmpty());
        EXPECT_EQ(unit->GetState(), kObjectStateIdle);
        EXPECT_EQ(unit->GetSprite()->action, kUnitActionStand);
        EXPECT_FALSE(unit->IsWaiting());
        ShutDownWorld();
    }
}

// A corridor one cell wide with a unit of the same side standing in it: the walker has no way
// round, so it waits (the action is a wait, the order kept) until the other leaves, then walks
// on along the same order to its goal.
TEST_F(UnitMovementTest, WaitsForAUnitInTheWayAndResumes) {
    BuildWorld({
        "################",
        "################",
        "#..............#",
        "################",
        "################",
    });
    Unit* walker = AddWalker(kLocalOwner, 1, 2);
    Unit* blocker = AddUnit(kWalker1, kLocalOwner, 8, 2);
    ASSERT_TRUE(walker->OrderMove(14, 2, -1, 0, false, QueuePlacement::Replace, false));
    const OrderNode* order = walker->Orders().Head();
    constexpr int32_t kLeaveAt = 120;
    bool sawWaitAction = false;
    const Trace trace = RunUntilIdle(walker, PackCell(1, 2), 3000, [&](int32_t frame) {
        if (walker->IsWaiting()) {
            sawWaitAction |= walker->Action().kind == kActionWait;
            EXPECT_EQ(walker->Orders().Head(), order) << "the order is kept while waiting";
        }
        if (frame < kLeaveAt) {
            EXPECT_LT(CellX(CellOf(walker)), 8) << "frame " << frame;
        }
        if (frame == kLeaveAt) MoveUnit(blocker, 8, 0);   // lifted off the corridor
    });
    EXPECT_TRUE(sawWaitAction);
    EXPECT_GT(trace.waitingFrames, 0);
    EXPECT_EQ(CellOf(walker), PackCell(14, 2));
    EXPECT_TRUE(walker->Orders().IsEmpty());
    EXPECT_FALSE(walker->IsWaiting());
    EXPECT_EQ(walker->GetWaitTicks(), -1);
}

// A unit that stops on the planned path after the walk began: the walker goes round it (never
// onto its cell) and still reaches its goal.
TEST_F(UnitMovementTest, GoesRoundAUnitThatStopsOnThePath) {
    BuildWorld(kOpen);
    Unit* walker = AddWalker(kLocalOwner, 1, 5);
    ASSERT_TRUE(walker->OrderMove(14, 5, -1, 0, false, QueuePlacement::Replace, false));
    Unit* blocker = nullptr;
    const Trace trace = RunUntilIdle(walker, PackCell(1, 5), 3000, [&](int32_t frame) {
        if (frame == 30) blocker = AddUnit(kWalker1, kRemoteOwner, 7, 5);
    });
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(CellOf(walker), PackCell(14, 5));
    EXPECT_TRUE(walker->Orders().IsEmpty());
    EXPECT_EQ(std::count(trace.cells.begin(), trace.cells.end(), PackCell(7, 5)), 0);
    EXPECT_EQ(CellOf(blocker), PackCell(7, 5));
}

// Steps of a unit that another machine runs: the first plays at once, a later one waits in the
// second slot (a newer one replaces it), and the unit never lags more than one step behind.
TEST_F(UnitMovementTest, RemoteStepsReplayThroughTwoSlots) {
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> steps;   // delivered in one frame
        std::vector<uint32_t> walked;
    } cases[] = {
        {"one step", {{6, 5}}, {PackCell(6, 5)}},
        {"two steps", {{6, 5}, {7, 5}}, {PackCell(6, 5), PackCell(7, 5)}},
        {"the middle one is lost", {{6, 5}, {6, 6}, {7, 6}}, {PackCell(6, 5), PackCell(7, 6)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildWorld(kOpen);
        mUnitSprites.clear();
        Unit* unit = AddWalker(kRemoteOwner, 5, 5);
        for (const auto& [x, y] : c.steps) DeliverStep(unit, x, y, 12);
        EXPECT_TRUE(unit->IsRemoteStepActive());
        EXPECT_EQ(CellOf(unit), c.walked.front()) << "the first step starts at once";
        std::vector<uint32_t> walked{CellOf(unit)};
        for (int frame = 0; frame < 400 && unit->GetSprite()->playing != 0; ++frame) {
            Frame();
            if (CellOf(unit) != walked.back()) walked.push_back(CellOf(unit));
        }
        EXPECT_EQ(walked, c.walked);
        EXPECT_FALSE(unit->IsRemoteStepActive());
        EXPECT_EQ(unit->GetSprite()->action, kUnitActionStand);
        EXPECT_TRUE(unit->Orders().IsEmpty()) << "no orders on a machine that does not run the unit";
        // An idle remote unit plays the next step at once again.
        DeliverStep(unit, CellX(walked.back()) + 1, CellY(walked.back()), 12);
        EXPECT_EQ(CellX(CellOf(unit)), CellX(walked.back()) + 1);
        ShutDownWorld();
    }
    EXPECT_EQ(DroppedMessageCount(), 0);
}

// Steps that must not be replayed: an id of no unit, or a player above 6.
TEST_F(UnitMovementTest, BadStepMessagesAreDroppedAndCounted) {
    BuildWorld(kOpen);
    Unit* unit = AddWalker(kRemoteOwner, 5, 5);
    struct Case {
        const char* name;
        int16_t player;
        int32_t id;
        int32_t x, y;
    } cases[] = {
        {"unknown id", kRemoteOwner, unit->GetId() + 77, 6, 5},
        {"player 7", 7, unit->GetId(), 6, 5},
    };
    int32_t dropped = DroppedMessageCount();
    for (const Case& c : cases) {
        GameMessage message = {};
        message.header.type = kUnitStepMessage;
        MakeUnitStepRecord(c.player, 10, c.id, c.x, c.y).Encode(message.payload);
        ExecuteGameMessage(&message);
        EXPECT_EQ(DroppedMessageCount(), ++dropped) << c.name;
        EXPECT_EQ(CellOf(unit), PackCell(5, 5)) << c.name;
        EXPECT_FALSE(unit->IsRemoteStepActive()) << c.name;
    }
}

}  // namespace

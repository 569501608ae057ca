// Another machine's view of a walk: the messages one world sends while its units follow their
// orders are recorded (the session's outgoing tap) and replayed into a fresh world where the
// same units belong to a player this machine does not run. Orders, paths and waits exist only on
// the first world; what both must agree on is where the units come to rest, how they face there
// and their hit points, also when messages arrive late and a middle step is lost.

#include "engine/core/LittleEndian.h"
#include "tests/world/UnitWalkWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace walktest;

struct Sent {
    int32_t frame = 0;
    GameMessage message = {};
};

struct Rest {
    uint32_t cell = 0;
    int32_t facing = 0;
    int32_t hitPoints = 0;
    bool operator==(const Rest&) const = default;
};

struct Walk {
    int32_t fromX, fromY, toX, toY;
};

// Four walkers whose routes cross, and one that must go round the rock.
const std::vector<std::string> kField = {
    "................",
    "................",
    "................",
    ".......#........",
    ".......#........",
    ".......#........",
    "................",
    "................",
    "................",
    "................",
};
const Walk kWalks[] = {{1, 4, 13, 4}, {13, 1, 2, 8}, {4, 8, 12, 1}, {9, 8, 9, 1}, {2, 1, 14, 7}};

class UnitReplayTest : public UnitWalkWorld {
protected:
    void TearDown() override {
        mSession.SetOutgoingTap(nullptr, nullptr);
        gNetSession = mSavedSession;
        UnitWalkWorld::TearDown();
    }

    static void Record(void* context, const GameMessage& message) {
        auto* test = static_cast<UnitReplayTest*>(context);
        test->mSent.push_back(Sent{test->mFrame, message});
    }

    std::vector<Rest> RestOf(const std::vector<Unit*>& units) const {
        std::vector<Rest> rest;
        for (const Unit* unit : units) rest.push_back({CellOf(unit), unit->GetSprite()->facing, unit->GetHitPoints()});
        return rest;
    }

    static bool Moving(const std::vector<Unit*>& units) {
        for (const Unit* unit : units) {
            if (!unit->Orders().IsEmpty() || unit->GetSprite()->playing != 0 || unit->IsWaiting()) return true;
        }
        return false;
    }

    // The controlling machine: player 0 is local, every walker gets its order; the traffic is
    // recorded by frame.
    std::vector<Rest> RunControlling() {
        BuildWorld(kField);
        gLocalPlayer = kLocalOwner;
        mSavedSession = gNetSession;
        gNetSession = &mSession;
        mSession.SetOutgoingTap(&UnitReplayTest::Record, this);
        std::vector<Unit*> units;
        for (const Walk& w : kWalks) units.push_back(AddWalker(kLocalOwner, w.fromX, w.fromY));
        mFrame = 0;
        for (size_t i = 0; i < units.size(); ++i) {
            EXPECT_TRUE(units[i]->OrderMove(kWalks[i].toX, kWalks[i].toY, -1, 0, false, QueuePlacement::Replace, false))
                << i;
        }
        for (mFrame = 1; mFrame < 4000 && Moving(units); ++mFrame) Frame();
        EXPECT_FALSE(Moving(units));
        for (size_t i = 0; i < units.size(); ++i) {
            EXPECT_EQ(CellOf(units[i]), PackCell(kWalks[i].toX, kWalks[i].toY)) << i;
            mIds.push_back(units[i]->GetId());
        }
        mSession.SetOutgoingTap(nullptr, nullptr);
        gNetSession = mSavedSession;
        std::vector<Rest> rest = RestOf(units);
        ShutDownWorld();
        mUnitSprites.clear();
        return rest;
    }

    // Another machine: the same walkers belong to a player it does not run; each recorded
    // message is delivered `delay` frames after it was sent, rounded up to whole batches of
    // `batch` frames (a late network delivers several at once).
    std::vector<Rest> RunReplaying(int32_t delay, int32_t batch) {
        BuildWorld(kField);
        gLocalPlayer = kRemoteOwner;
        std::vector<Unit*> units;
        for (const Walk& w : kWalks) units.push_back(AddWalker(kLocalOwner, w.fromX, w.fromY));
        size_t next = 0;
        int32_t frame = 0;
        auto deliverDue = [&]() {
            while (next < mSent.size()) {
                const int32_t due = (mSent[next].frame + delay + batch - 1) / batch * batch;
                if (due > frame) break;
                GameMessage message = mSent[next++].message;
                if (message.header.type == kUnitStepMessage) {
                    // The fresh world numbered its units anew; a real peer holds the same ids.
                    const int16_t id = LoadI16(message.payload + 1);
                    for (size_t i = 0; i < mIds.size(); ++i) {
                        if (mIds[i] == id) StoreI16(message.payload + 1, static_cast<int16_t>(units[i]->GetId()));
                    }
                }
                ExecuteGameMessage(&message);
            }
        };
        std::vector<uint32_t> cells;
        for (const Unit* unit : units) cells.push_back(CellOf(unit));
        mReplayedSteps = 0;
        auto countSteps = [&]() {
            for (size_t i = 0; i < units.size(); ++i) {
                if (CellOf(units[i]) != cells[i]) ++mReplayedSteps;
                cells[i] = CellOf(units[i]);
            }
        };
        deliverDue();
        countSteps();
        for (frame = 1; frame < 6000 && (next < mSent.size() || Moving(units)); ++frame) {
            Frame();
            deliverDue();
            countSteps();
        }
        for (const Unit* unit : units) {
            EXPECT_TRUE(unit->Orders().IsEmpty()) << "no orders where the unit is not run";
            EXPECT_FALSE(unit->IsRemoteStepActive());
        }
        std::vector<Rest> rest = RestOf(units);
        ShutDownWorld();
        mUnitSprites.clear();
        gLocalPlayer = kLocalOwner;
        return rest;
    }

    NetSession mSession{gNetApplicationGuid};
    NetSession* mSavedSession = nullptr;
    std::vector<Sent> mSent;
    std::vector<int32_t> mIds;
    int32_t mFrame = 0;
    size_t mReplayedSteps = 0;
};

TEST_F(UnitReplayTest, AReplayedWalkComesToRestAsTheControllingMachineSawIt) {
    const std::vector<Rest> controlling = RunControlling();
    ASSERT_FALSE(mSent.empty());
    for (const Sent& sent : mSent) EXPECT_EQ(sent.message.header.type, kUnitStepMessage) << "a walk sends steps only";
    EXPECT_EQ(RunReplaying(0, 1), controlling) << "delivered in the frame they were sent";
    EXPECT_EQ(mReplayedSteps, mSent.size()) << "every step played";
    EXPECT_EQ(RunReplaying(3, 1), controlling) << "each three frames late";
    EXPECT_EQ(DroppedMessageCount(), 0);
}

// Messages that arrive in bursts lose middle steps by design: the unit still ends on the last
// step's cell, with its hit points; its facing there is that of the last step it played, which
// after a lost step is the direction from a cell the other machine never saw it leave.
TEST_F(UnitReplayTest, LateBurstsLoseMiddleStepsButNotTheCellAtRest) {
    const std::vector<Rest> controlling = RunControlling();
    const std::vector<Rest> replayed = RunReplaying(0, 40);
    EXPECT_LT(mReplayedSteps, mSent.size()) << "some middle steps were lost";
    ASSERT_EQ(replayed.size(), controlling.size());
    for (size_t i = 0; i < controlling.size(); ++i) {
        EXPECT_EQ(replayed[i].cell, controlling[i].cell) << i;
        EXPECT_EQ(replayed[i].hitPoints, controlling[i].hitPoints) << i;
    }
}

}  // namespace

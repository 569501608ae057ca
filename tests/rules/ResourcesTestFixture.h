#pragma once
// A running two-player game with the resource rules' state cleared: sides 0 (local) and 1
// active, a map for the counters, an object manager whose income and limits each test sets, a
// fake platform clock, and every published kResourceFlowMessage captured.

#include <gtest/gtest.h>

#include <vector>

#include "map/Map.h"
#include "net/GameMessage.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformClock.h"
#include "rules/Income.h"
#include "rules/ResourceFlow.h"
#include "rules/Resources.h"
#include "rules/SideRecord.h"
#include "scenario/GameMode.h"
#include "scenario/GameRunState.h"
#include "scenario/GameWorldState.h"
#include "scenario/ResourceStatistics.h"
#include "tests/support/ScopedGameState.h"
#include "world/ObjectManager.h"

// Where the fixture's executor puts the records it sees published.
inline std::vector<ResourceFlowRecord>* gCapturedFlow = nullptr;

class FakeObjectManager : public ObjectManager {
public:
    int16_t SumResourceRates(int player, ResourceAmounts& income, ResourceAmounts& limitsOut, int atLimitFlag,
                             int mode) override {
        calls.push_back({player, atLimitFlag, mode});
        income = rates[player];
        limitsOut = limits[player];
        return 0;
    }

    struct Call {
        int player;
        int atLimitFlag;
        int mode;
    };
    ResourceAmounts rates[kSideCount] = {};
    ResourceAmounts limits[kSideCount] = {};
    std::vector<Call> calls;

    int CallsFor(int player) const {
        int count = 0;
        for (const Call& call : calls) count += call.player == player ? 1 : 0;
        return count;
    }
};

class ResourcesTestBase : public ::testing::Test {
    // First of the members: made before SetUp, gone after every other member.
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        ResetGameState();
        for (SideRecord& side : gSides) side = {};
        gSides[0].active = 1;
        gSides[1].active = 1;
        ResetPlayerState();
        for (uint8_t& computer : gComputerPlayer) computer = 0;
        gLocalPlayer = 0;
        gGameMode = 0;
        SetGameRunState(kGameRunRunning);
        ResetResourceLimits();
        ResetResourceFlow(false);
        ResetResourceStatistics();
        for (ResourceAmounts& limit : mObjects.limits) limit = {{1000, 1000, 1000, 1000}};
        gMap = &mMap;
        gObjects = &mObjects;
        SetPlatformClock(&mClock);
        gCapturedFlow = &mPublished;
        gResourceFlowExecutor = Capture;
    }

    void TearDown() override {
        gMap = nullptr;
        gObjects = nullptr;
        SetPlatformClock(nullptr);
        gResourceFlowExecutor = ApplyResourceFlow;
        gCapturedFlow = nullptr;
        SetGameRunState(kGameRunPaused);
        gGameMode = -1;
    }

    static void Capture(GameMessage* message) {
        gCapturedFlow->push_back(ResourceFlowRecord::Decode(message->payload));
        ApplyResourceFlow(message);
    }

    static void SetHeld(int side, int16_t r0, int16_t r1, int16_t r2, int16_t r3) {
        gSides[side].resources[0] = r0;
        gSides[side].resources[1] = r1;
        gSides[side].resources[2] = r2;
        gSides[side].resources[3] = r3;
    }

    Map mMap{0, 0, 800, 600, 0, 0, 800, 450, 64, 64};
    FakeObjectManager mObjects;
    FakeClock mClock;
    std::vector<ResourceFlowRecord> mPublished;
};

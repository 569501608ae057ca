// The game tick's schedule, run headless on counting fakes: which world steps every tick reaches,
// in which run states, and what the first tick of a game does.

#include "scenario/GameTick.h"

#include "ai/world/AiRoster.h"
#include "engine/gfx/GraphicsDevice.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "scenario/GameMode.h"
#include "net/NetSession.h"
#include "scenario/GameRunState.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/GameWorldState.h"
#include "scenario/ScriptedSequence.h"
#include "tests/support/ScopedGameState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Overrides the world's steps so that a tick can run without a real world. The counters tell how
// often a step was reached; the order list holds just the steps whose sequence matters to a test.
struct CountingWorld : GameTickWorld {
    int flushes = 0;
    int events = 0;
    int idles = 0;
    int updates = 0;
    int weather = 0;
    int income = 0;
    int ai = 0;
    int frames = 0;
    int occupancy = 0;
    // The order the steps of one tick ran in, by name.
    std::vector<std::string> order;

    void FlushCreations() override {
        ++flushes;
        order.push_back("flush");
    }
    void EventCheck() override { ++events; }
    void RandomIdle() override { ++idles; }
    void UpdatePlayers(int32_t) override {
        ++updates;
        // Recorded although no expected list contains it: the first tick's list has no "update",
        // so a player update on that tick makes the comparison fail.
        order.push_back("update");
    }
    void RollWeather(int32_t) override { ++weather; }
    void DeliverIncome(int32_t) override {
        ++income;
        order.push_back("income");
    }
    void ComputerPlayerStep() override { ++ai; }
    // The sides whose objects thought, in order.
    std::vector<int16_t> thinkers;
    // Keeps the side numbers and not a count, because the tests check who thinks and in which
    // order.
    void ThinkObjects(int16_t player) override { thinkers.push_back(player); }
    int livestock = 0;
    void StepLivestock() override { ++livestock; }
    void RenderFrame() override {
        ++frames;
        order.push_back("frame");
    }
    void RefreshOccupancy() override { ++occupancy; }
};

struct CountingScreen : GameTickScreen {
    int shiftWork = 0;
    int cursor = 0;
    int panelTicks = 0;
    int scrolls = 0;
    int heroItems = 0;
    int waitingBanners = 0;
    // Points at the world's list so that screen and world steps share one sequence. It is null in
    // a freshly made CountingScreen, hence the test before it is used.
    std::vector<std::string>* order = nullptr;

    void ShiftReleaseWork() override { ++shiftWork; }
    void UpdateCursor() override { ++cursor; }
    void ControlPanelTick() override { ++panelTicks; }
    void Scroll() override { ++scrolls; }
    void SendHeroItems() override {
        ++heroItems;
        if (order != nullptr) order->push_back("heroItems");
    }
    void ShowWaitingBanner() override { ++waitingBanners; }
};

class GameTickTest : public ::testing::Test {
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        ResetGameState();
        // The tick keeps working on this same object when a test assigns CountingWorld{} to
        // mWorld: the contents are replaced, the address stays. The same holds for the order
        // pointer set next.
        SetGameTickWorld(&mWorld);
        mScreen.order = &mWorld.order;
        mMap = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, 64, 64);
        mMap->SetWorldLoaded();
        // gMap only borrows the map; mMap owns it. TearDown therefore clears the global before it
        // destroys the map.
        gMap = mMap.get();
        gGameMode = kGameModeSkirmish;
        // The computer players' step needs this flag: with gInGame at 0, RunAiFrameStep does
        // nothing.
        gInGame = 1;
    }
    void TearDown() override {
        gMap = nullptr;
        gGraphics = nullptr;
        mMap.reset();
        SetGameTickWorld(nullptr);
    }

    // A game already past its first tick, running.
    void Running() {
        gGameScreenActive = 1;
        // Marks the first tick as done. Left at 0, the next active tick would flush the creations
        // and skip the map frame.
        gGameScreenStarted = 1;
        gGameRunState = kGameRunRunning;
    }
    void Ticks(int count) {
        // The time passed in starts at 1000 again with each call of Ticks and advances by 50 per
        // tick.
        for (int i = 0; i < count; ++i) RunGameTick(&mScreen, 1000 + 50 * i);
    }

    CountingWorld mWorld;
    CountingScreen mScreen;
    std::unique_ptr<Map> mMap;
};

TEST_F(GameTickTest, RunningTicksReachEachStepOnItsPeriod) {
    struct Case {
        int ticks;
        int events;
        int idles;
        int ai;
        int occupancy;
    };
    // Events every 18th tick, idle every 5th, a computer player every 10th, the occupancy refresh
    // once every 202 map frames.
    const Case cases[] = {
        {17, 0, 3, 1, 0}, {18, 1, 3, 1, 0}, {201, 11, 40, 20, 0}, {202, 11, 40, 20, 1}, {404, 22, 80, 40, 2},
    };
    // The expected counts are whole divisions of the tick count: 201 ticks give 201 / 18 = 11
    // events, 201 / 5 = 40 idles and 201 / 10 = 20 computer player steps, while the occupancy
    // refresh first comes at 202.
    for (const Case& c : cases) {
        // The periods are counted across ticks, so they must start from zero for each row;
        // otherwise the remainder of the row before would bring the steps forward.
        ResetGameTickCounters();
        mWorld = CountingWorld{};
        mScreen = CountingScreen{};
        Running();
        Ticks(c.ticks);
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(mWorld.events, c.events);
        EXPECT_EQ(mWorld.idles, c.idles);
        EXPECT_EQ(mWorld.ai, c.ai);
        EXPECT_EQ(mWorld.occupancy, c.occupancy);
        EXPECT_EQ(mWorld.updates, c.ticks);
        EXPECT_EQ(mWorld.weather, c.ticks);
        EXPECT_EQ(mWorld.income, c.ticks);
        EXPECT_EQ(mWorld.frames, c.ticks);
        EXPECT_EQ(mScreen.cursor, c.ticks);
        EXPECT_EQ(mScreen.scrolls, c.ticks);
        EXPECT_EQ(mWorld.flushes, 0);
    }
    // ResetGameTickCounters leaves this total alone, so it adds up the five rows to 842.
    EXPECT_EQ(gGameScreenTickCount, 18 + 17 + 201 + 202 + 404);
}

TEST_F(GameTickTest, HeldScreenStillSimulatesButSkipsInput) {
    GraphicsDevice device;
    device.SetScreenHold(true);
    gGraphics = &device;
    Running();
    // 36 ticks are long enough for each period: 36 / 5 = 7 idles and 36 / 10 = 3 computer player
    // steps still happen, while the two event checks due at 18 and 36 are held back together with
    // the input.
    Ticks(36);
    EXPECT_EQ(mWorld.updates, 36);
    EXPECT_EQ(mWorld.weather, 36);
    EXPECT_EQ(mWorld.income, 36);
    EXPECT_EQ(mWorld.frames, 36);
    EXPECT_EQ(mWorld.idles, 7);
    EXPECT_EQ(mWorld.ai, 3);
    EXPECT_EQ(mWorld.events, 0);
    EXPECT_EQ(mScreen.shiftWork, 0);
    EXPECT_EQ(mScreen.cursor, 0);
    EXPECT_EQ(mScreen.panelTicks, 0);
    EXPECT_EQ(mScreen.scrolls, 0);
    device.SetScreenHold(false);
}

TEST_F(GameTickTest, InactiveScreenDoesOnlyTheShiftReleaseWork) {
    Running();
    gGameScreenActive = 0;
    // 40 ticks pass the periods of 5, 10 and 18, so a step that still ran would have been counted.
    // The screen's tick count stays at 0 too, which means that time on an inactive screen does not
    // add to it.
    Ticks(40);
    EXPECT_EQ(mScreen.shiftWork, 40);
    EXPECT_EQ(mWorld.updates + mWorld.income + mWorld.ai + mWorld.frames + mWorld.events, 0);
    EXPECT_EQ(mScreen.cursor, 0);
    EXPECT_EQ(gGameScreenTickCount, 0);
}

TEST_F(GameTickTest, PausedAndScriptedTicksDrawOnlyInTheSequence) {
    gGameScreenActive = 1;
    gGameScreenStarted = 1;
    gGameRunState = kGameRunPaused;
    Ticks(10);
    EXPECT_EQ(mWorld.frames, 0);
    EXPECT_EQ(mWorld.updates + mWorld.income + mWorld.ai + mWorld.idles, 0);
    gGameRunState = kGameRunScriptedSequence;
    // Ten ticks hold two idle steps wherever the count of five begins anew: whether or not the ten
    // paused ticks moved the counter, the result is 2.
    Ticks(10);
    EXPECT_EQ(mWorld.frames, 10);
    EXPECT_EQ(mWorld.idles, 2);
    EXPECT_EQ(mWorld.updates + mWorld.income + mWorld.ai, 0);
}

TEST_F(GameTickTest, WithoutAMapOnlyTheObjectStepsRun) {
    gMap = nullptr;
    Running();
    // Twenty ticks make one event check due, and it runs. Two computer player steps would be due
    // as well, but like income and the map frame they need a map.
    Ticks(20);
    EXPECT_EQ(mWorld.updates, 20);
    EXPECT_EQ(mWorld.events, 1);
    EXPECT_EQ(mWorld.income + mWorld.ai + mWorld.frames, 0);
}

// The first tick of a game is the same whether the program is fresh (paused) or the last game left
// the run state running: it waits for play to begin, flushes the pending creations before anything
// touches the objects, sends the hero's items after that, skips the map frame and leaves the game
// running.
TEST_F(GameTickTest, FirstTickIsTheSameWhateverTheLastGameLeft) {
    std::vector<std::string> firstOrders[2];
    const int16_t leftOver[2] = {kGameRunPaused, kGameRunRunning};
    for (int i = 0; i < 2; ++i) {
        ResetGameTickCounters();
        mWorld = CountingWorld{};
        mScreen = CountingScreen{};
        // The new CountingScreen has lost its link to the world's list; without this line
        // "heroItems" would be missing from the recorded order.
        mScreen.order = &mWorld.order;
        gGameScreenStarted = 0;
        gGameRunState = leftOver[i];
        gGameScreenActive = 0;
        // Ticks on an inactive screen must not use up the first tick: nothing is flushed and
        // gGameScreenStarted stays 0, whichever run state was left over.
        Ticks(3);
        EXPECT_EQ(mWorld.flushes, 0) << "before play begins";
        EXPECT_EQ(gGameScreenStarted, 0);
        gGameScreenActive = 1;
        Ticks(1);
        // Copied before the second tick, which adds its own steps to the same list.
        firstOrders[i] = mWorld.order;
        EXPECT_EQ(gGameScreenStarted, 1);
        EXPECT_EQ(gGameRunState, kGameRunRunning);
        EXPECT_EQ(mWorld.flushes, 1);
        EXPECT_EQ(mWorld.frames, 0);
        EXPECT_EQ(mScreen.heroItems, 1);
        EXPECT_EQ(mScreen.waitingBanners, 0);
        // The second tick is an ordinary one: it draws its frame, and neither the flush nor the
        // hero's items come again.
        Ticks(1);
        EXPECT_EQ(mWorld.flushes, 1);
        EXPECT_EQ(mWorld.frames, 1);
        EXPECT_EQ(mScreen.heroItems, 1);
    }
    const std::vector<std::string> expected = {"flush", "income", "heroItems"};
    EXPECT_EQ(firstOrders[0], expected);
    EXPECT_EQ(firstOrders[1], expected);
}

TEST_F(GameTickTest, NetworkGameShowsTheWaitingBannerOnItsFirstTickOnly) {
    gGameMode = kGameModeMultiplayer;
    gSessionReady = 1;
    gGameScreenActive = 1;
    Ticks(5);
    EXPECT_EQ(mScreen.waitingBanners, 1);
    // Makes the next tick a first one again. This time gAllPlayersFinished is set, nobody is left
    // to wait for, and the banner count stays at 1.
    gGameScreenStarted = 0;
    gAllPlayersFinished = 1;
    Ticks(1);
    EXPECT_EQ(mScreen.waitingBanners, 1);
}

TEST_F(GameTickTest, TheLocalPlayersAndTheNeutralSidesObjectsThinkWithTheComputerPlayersStep) {
    struct Case {
        int16_t mode;
        int32_t local;
        int ticks;
        std::vector<int16_t> thinkers;
    };
    // Every tenth tick; a tutorial's neutral side stands still.
    const Case cases[] = {
        {kGameModeSkirmish, 0, 9, {}},
        {kGameModeSkirmish, 0, 10, {0, 6}},
        {kGameModeSkirmish, 3, 20, {3, 6, 3, 6}},
        {kGameModeTutorial, 0, 10, {0}},
    };
    // Side 6 is the neutral one and comes after the local player in each step. Twenty ticks with
    // local player 3 hold two steps and so give 3, 6, 3, 6; nine ticks don't reach the first.
    for (const Case& c : cases) {
        ResetGameTickCounters();
        mWorld = CountingWorld{};
        gGameMode = c.mode;
        gLocalPlayer = c.local;
        Running();
        Ticks(c.ticks);
        EXPECT_EQ(mWorld.thinkers, c.thinkers) << c.mode << " " << c.ticks;
        EXPECT_EQ(mWorld.ai, c.ticks / 10);
    }
}

TEST_F(GameTickTest, TheComputerPlayersStepRunsEveryTenthCallByTheGamesRules) {
    struct Case {
        const char* name;
        int16_t mode;
        // True puts a session that is not the host in gNetSession. Such a game still lets its
        // computer players and objects think but leaves the livestock alone.
        bool client;
        bool sequence;
        // Ends the step in a skirmish but not in a network game, where the computer players, the
        // objects and the livestock go on.
        uint8_t gameOver;
        uint8_t inGame;
        int ai;
        std::vector<int16_t> thinkers;
        int livestock;
    };
    // Twenty calls each, the local player 2.
    const Case cases[] = {
        {"skirmish", kGameModeSkirmish, false, false, 0, 1, 2, {2, 6, 2, 6}, 2},
        {"tutorial", kGameModeTutorial, false, false, 0, 1, 2, {2, 2}, 0},
        {"joined network game", kGameModeMultiplayer, true, false, 0, 1, 2, {2, 6, 2, 6}, 0},
        {"scripted sequence", kGameModeCampaign, false, true, 0, 1, 0, {}, 2},
        {"game over", kGameModeSkirmish, false, false, 1, 1, 0, {}, 0},
        {"network game over", kGameModeMultiplayer, false, false, 1, 1, 2, {2, 6, 2, 6}, 2},
        {"world not built for play", kGameModeSkirmish, false, false, 0, 0, 0, {}, 0},
    };
    NisPlayer sequence;
    NetSession session(kSkarnholdApplicationGuid);
    for (const Case& c : cases) {
        ResetGameTickCounters();
        mWorld = CountingWorld{};
        gGameMode = c.mode;
        gLocalPlayer = 2;
        session.SetHost(false);
        gNetSession = c.client ? &session : nullptr;
        gNisPlayer = c.sequence ? &sequence : nullptr;
        gGameOver = c.gameOver;
        gInGame = c.inGame;
        // Calls the step directly and not through RunGameTick, so the count to ten is the step's
        // own: twenty calls give two steps, and the screen and run state play no part.
        for (int i = 0; i < 20; ++i) RunAiFrameStep();
        EXPECT_EQ(mWorld.ai, c.ai) << c.name;
        EXPECT_EQ(mWorld.thinkers, c.thinkers) << c.name;
        EXPECT_EQ(mWorld.livestock, c.livestock) << c.name;
    }
    // The session and the sequence are locals of this test; the globals must let go of them before
    // they are destroyed.
    gNetSession = nullptr;
    gNisPlayer = nullptr;
}

TEST_F(GameTickTest, TheRosterTakesItsStepOnlyWithASceneWhoseOpeningHoldIsClear) {
    struct CountingRoster : AiRoster {
        int ticks = 0;
        void Tick() override { ++ticks; }
    };
    CountingRoster roster;
    gAiRoster = &roster;
    // The standing world's step, as the game runs it.
    GameTickWorld standing;
    standing.ComputerPlayerStep();
    EXPECT_EQ(roster.ticks, 0);
    Scene scene(64);
    gScene = &scene;
    // A scene alone is not enough: while aiHeld is set the roster gets no tick, and once it is
    // cleared the next step goes through.
    scene.aiHeld = 1;
    standing.ComputerPlayerStep();
    EXPECT_EQ(roster.ticks, 0);
    scene.aiHeld = 0;
    standing.ComputerPlayerStep();
    EXPECT_EQ(roster.ticks, 1);
    // Roster and scene live on this test's stack, so both globals are cleared before they go out
    // of scope.
    gScene = nullptr;
    gAiRoster = nullptr;
}

}  // namespace

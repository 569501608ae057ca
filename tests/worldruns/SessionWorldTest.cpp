// Whole game sessions on the kit's small scenario, started and ended as the front end does: a new
// start tears the last world down in its own order (the scene and the sprites before the objects)
// and the end of a game in the other (the objects first); both must free a world full of units,
// buildings and their sprites. The world runs a few ticks between, on the headless path.

#include "world/GameObject.h"
#include "engine/core/GameClock.h"
#include "net/ObjectCreation.h"
#include "scenario/GameMode.h"
#include "scenario/GameRunState.h"
#include "scenario/GameSession.h"
#include "scenario/GameTick.h"
#include "scenario/SessionHooks.h"
#include "scenario/SessionServices.h"
#include "tests/worldruns/KitSkirmish.h"
#include "tests/worldruns/UnitWorldFixture.h"

#include <string>
#include <vector>

namespace worldtest {
namespace {

class RecordingHooks : public SessionHooks {
public:
    std::vector<std::string> calls;
    void EnterGameScreen() override { calls.push_back("enter"); }
    void LeaveGameScreen() override { calls.push_back("leave"); }
    void OpenResultsScreen(uint8_t) override { calls.push_back("results"); }
    void ShowMainMenu() override { calls.push_back("menu"); }
    void ShowStartFailure(const char*) override { calls.push_back("start failed"); }
};

class SessionWorldTest : public UnitWorldFixture {
protected:
    void SetUp() override {
        UnitWorldFixture::SetUp();
        ASSERT_TRUE(mUsingKit) << "the kit's data folder has not been built";
        mSkirmish.Start([](int p) { return p; });
        // The session makes and frees its own world, sprite set included.
        gSprites = nullptr;
        gObjects = nullptr;
        SetSessionHooks(&mHooks);
    }
    void TearDown() override {
        DeleteWorldObjects(true);
        SetSessionHooks(nullptr);
        UnitWorldFixture::TearDown();
    }

    void StartKitScenario() {
        gGameMode = kGameModeSkirmish;
        gNetSession->SetHost(true);
        mHooks.calls.clear();
        ASSERT_TRUE(StartScenarioGame("KitScenario64"));
        ASSERT_EQ(mHooks.calls, std::vector<std::string>{"enter"});
        ASSERT_NE(gMap, nullptr);
        ASSERT_NE(gObjects, nullptr);
        ASSERT_NE(gScene, nullptr);
        ASSERT_NE(gSprites, nullptr);
        EXPECT_FALSE(IsSessionLoading());
        EXPECT_EQ(gGameScreenActive, 1);
        // A few ticks of play, the first of them with its set-up.
        for (int tick = 0; tick < 12; ++tick) {
            SetGameTime(gGameTimeMs + 50);
            RunGameTick(nullptr, gGameTimeMs);
        }
        EXPECT_EQ(gGameRunState, kGameRunRunning);
        EXPECT_GT(CountObjects(), 20);
    }

    static int CountObjects() {
        int count = 0;
        for (int player = 0; player < kSideCount; ++player) {
            for (GameObject* object = gObjects->FirstObjectOf(player); object != nullptr;
                 object = object->GetNextOfPlayer()) {
                ++count;
            }
        }
        return count;
    }

    Skirmish mSkirmish;
    RecordingHooks mHooks;
};

TEST_F(SessionWorldTest, StartsOverAWorldAndEndsOneInEitherOrder) {
    StartKitScenario();
    // The second start frees the first world the start's way.
    StartKitScenario();
    EndGameSession(1, 1, 0);
    EXPECT_EQ(mHooks.calls.back(), "results");
    EXPECT_EQ(gMap, nullptr);
    EXPECT_EQ(gObjects, nullptr);
    EXPECT_EQ(gScene, nullptr);
    EXPECT_EQ(gPathGrid, nullptr);
    // The sprite set was kept; the next start frees it before it builds again.
    EXPECT_NE(gSprites, nullptr);
    StartKitScenario();
    EndGameSession(0, 0, 1);
    EXPECT_EQ(mHooks.calls.back(), "menu");
    EXPECT_EQ(gSprites, nullptr);
    EXPECT_EQ(gGameMode, kGameModeSkirmish) << "the menu's hook sets the mode, not the session";
}

// The start seeds the shared dice from its seed after it has reset the game's globals, so the
// same seed gives the same game: the same draws once both worlds stand.
TEST_F(SessionWorldTest, TheSameSeedGivesTheSameDiceAfterTheStart) {
    const int32_t seeds[3] = {4711, 4711, 4712};
    std::vector<int32_t> rolls[3];
    for (int run = 0; run < 3; ++run) {
        gGameSeed = seeds[run];
        gRandomUnseeded = 1;
        // The lobby hosts the session of every game; the end of the last one closed it.
        gNetSession->SetHost(true);
        ASSERT_TRUE(StartScenarioGame("KitScenario64"));
        EXPECT_EQ(gRandomUnseeded, 0);
        for (int i = 0; i < 6; ++i) rolls[run].push_back(RollDice(1, 1000, 0));
        EndGameSession(0, 0, 1);
    }
    EXPECT_EQ(rolls[0], rolls[1]);
    EXPECT_NE(rolls[0], rolls[2]) << "the dice follow the seed, not the time of day";
}

}  // namespace
}  // namespace worldtest

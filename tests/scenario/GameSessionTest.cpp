// The game session's rules that need no world: the retinue handicap, the density choices, the
// computer players' relations, the short game, the scheduled end on its 11th frame, the end's
// screens in their order, and a start whose scenario cannot be read (the player gets the menu and
// a message, nothing waits for a world that will not come).

#include "scenario/GameSession.h"

#include "engine/core/GameClock.h"
#include "engine/core/GameText.h"
#include "map/Map.h"
#include "net/DeferredMessages.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "rules/Alliances.h"
#include "rules/SideRecord.h"
#include "scenario/GameEnd.h"
#include "scenario/GameMode.h"
#include "scenario/GameTick.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/GameWorldState.h"
#include "scenario/SessionHooks.h"
#include "scenario/SessionServices.h"
#include "tests/support/ScopedGameState.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Every screen call the session makes, in order, by name.
class RecordingHooks : public SessionHooks {
public:
    // Kept as one list and not as separate counters, because the tests compare the sequence as
    // well as the number of calls.
    std::vector<std::string> calls;
    std::string failure;
    // Starts at -1, which is neither outcome, so a results screen opened for a defeat (0) can be
    // told from one that was not opened.
    int results = -1;

    void SetGameFrameEnabled(uint8_t enabled) override { calls.push_back(enabled ? "frame on" : "frame off"); }
    void EnterGameScreen() override { calls.push_back("enter"); }
    void LeaveGameScreen() override { calls.push_back("leave"); }
    void DestroyControlPanel() override { calls.push_back("destroy panel"); }
    void DestroyMinimap() override { calls.push_back("destroy minimap"); }
    void OpenResultsScreen(uint8_t won) override {
        calls.push_back("results");
        results = won;
    }
    void ShowMainMenu() override { calls.push_back("menu"); }
    // A null text is stored as an empty string, since assigning a null pointer to a std::string is
    // undefined.
    void ShowStartFailure(const char* text) override {
        calls.push_back("start failed");
        failure = text != nullptr ? text : "";
    }

    // Counts exact matches of the whole name, so "frame on" and "frame off" are counted apart.
    int Count(const std::string& name) const {
        int n = 0;
        for (const std::string& call : calls) n += call == name ? 1 : 0;
        return n;
    }
};

// The session reaches the hooks through a global pointer into this fixture. TearDown runs before
// the members are destroyed, so the pointer is cleared while mHooks still exists.
class GameSessionTest : public ::testing::Test {
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        ResetGameState();
        SetSessionHooks(&mHooks);
        // Joins the two halves of an end: TickScheduledGameEnd calls this handler, and
        // EndGameSession then makes the screen calls that mHooks records. Without it a scheduled
        // end would reach no screen.
        SetGameEndHandler(&EndGameSession);
    }
    void TearDown() override {
        SetGameEndHandler(nullptr);
        SetSessionHooks(nullptr);
    }

    RecordingHooks mHooks;
};

// The rows follow d = highest slot - own level - 1. For own 5 and highest 40, d is 40 - 5 - 1 =
// 34. The table's last entry, at 29, gives 41 and each step beyond it adds 3, so 41 + 5 x 3 = 56.
// A hero who is level with the highest slot or above it has a negative d and gets 0 points.
TEST(HandicapPointsTest, ComparesTheOwnHeroWithTheHighestSlot) {
    struct Case {
        bool on;
        int16_t own;
        int16_t slots[6];
        int16_t points;
    };
    const Case cases[] = {
        {true, 5, {12, 40, 0, 0, 0, 0}, 56},   // d = 34: entry 29 (41) and 3 x 5
        {true, 40, {12, 40, 0, 0, 0, 0}, 0},   // the own hero is the highest
        {false, 5, {12, 40, 0, 0, 0, 0}, 0},   // handicap off
        {true, 5, {6, 0, 0, 0, 0, 0}, 1},      // d = 0: the table's first entry
        {true, 1, {31, 0, 0, 0, 0, 0}, 41},    // d = 29: the table's last entry
        {true, 1, {32, 0, 0, 0, 0, 0}, 44},    // d = 30: one step past the table
        {true, 0, {0, 0, 0, 0, 0, 0}, 0},      // nobody has a level
    };
    for (const Case& c : cases) {
        int16_t slots[6];
        for (int i = 0; i < 6; ++i) slots[i] = c.slots[i];
        EXPECT_EQ(HandicapPoints(c.on, c.own, slots), c.points) << "own " << c.own << " highest " << c.slots[0];
    }
}

// The choices 1 to 4 are looked up and any other value tried here comes back unchanged, zero and
// negatives included. The first three results are the squares of 2, 3 and 4, but choice 4 gives 24
// and not 25, so a square formula would not do.
TEST(RandomMapDensityTest, ChoicesBecomeDensitiesAndOthersPassThrough) {
    const int32_t cases[][2] = {{1, 4}, {2, 9}, {3, 16}, {4, 24}, {7, 7}, {0, 0}, {-2, -2}};
    for (const auto& c : cases) EXPECT_EQ(RandomMapDensity(c[0]), c[1]) << c[0];
}

TEST_F(GameSessionTest, RelationsAreSymmetricAndOneComputerPlayerHuntsTheLocalOne) {
    struct Case {
        int16_t mode;
        int16_t local;
        // The highest value an ordinary relation may take in this mode; the special value 200 lies
        // outside it.
        int32_t dieSides;
        bool oneHunter;
    };
    // Two skirmish rows with different local players show that the hunter is aimed at gLocalPlayer
    // and not at a fixed side.
    const Case cases[] = {
        {kGameModeSkirmish, 0, 100, true},
        {kGameModeSkirmish, 2, 100, true},
        {kGameModeCampaign, 0, 40, false},
        {kGameModeMultiplayer, 0, 100, false},
    };
    for (const Case& c : cases) {
        // The rules must hold for whatever is rolled, so several seeds are tried. They are fixed,
        // which makes a failure repeatable.
        for (int32_t seed : {1, 77, 4242}) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " seed " << seed);
            gGameMode = c.mode;
            gLocalPlayer = c.local;
            // The local player and the sides from kPlayerSideCount up are marked as no computer
            // players, so the check on gComputerPlayer below fails if one of them is made the
            // hunter.
            for (int p = 0; p < kSideCount; ++p) gComputerPlayer[p] = p < kPlayerSideCount && p != c.local ? 1 : 0;
            SeedRandom(seed);
            RollAiRelations();
            int hunters = 0;
            for (int r = 0; r < kSideCount; ++r) {
                for (int col = 0; col < kSideCount; ++col) {
                    // Holds for the 200 as well: a hunter's mark has to be written in both
                    // directions, in its own row and in the local player's.
                    EXPECT_EQ(gAiHostility[r][col], gAiHostility[col][r]);
                    // 200 marks the hunt. It is above the largest die of 100, so it can't be
                    // mistaken for a roll and is left out of the range check.
                    if (gAiHostility[r][col] == 200) continue;
                    EXPECT_GE(gAiHostility[r][col], 0);
                    EXPECT_LE(gAiHostility[r][col], c.dieSides);
                }
                if (gAiHostility[r][c.local] == 200) {
                    ++hunters;
                    EXPECT_EQ(gComputerPlayer[r], 1);
                    // A quarter of a roll of 100 toward everyone else.
                    for (int j = 0; j < kSideCount; ++j) {
                        // The local player's column holds the 200 itself and is skipped. The other
                        // cells of the hunter's row, its own diagonal cell included, may reach 100
                        // / 4 = 25.
                        if (j != c.local) {
                            EXPECT_LE(gAiHostility[r][j], 25) << r << " toward " << j;
                        }
                    }
                }
            }
            EXPECT_EQ(hunters, c.oneHunter ? 1 : 0);
        }
    }
}

TEST_F(GameSessionTest, WithoutAMapNoTerrainCountsForTheEnvironment) { EXPECT_EQ(CountTerrainForEax(), 0); }

TEST_F(GameSessionTest, AGameUnderFiveMinutesIsAShortGame) {
    // The limit is 5 x 60 x 1000 = 300000 ms and belongs to the long side: 299999 is still short,
    // 300000 is not. A game of no length counts as short.
    const int32_t cases[][2] = {{299999, 1}, {300000, 0}, {0, 1}, {3600000, 0}};
    for (const auto& c : cases) {
        mHooks.calls.clear();
        // A start time other than zero shows that the length is a difference: with the clock at
        // 300999 the game lasted 300999 - 1000 = 299999 ms. Play time is cleared for each row, so
        // the value checked afterwards comes from this end alone.
        gGameStartTime = 1000;
        gPlayTimeMs = 0;
        SetGameTime(1000 + c[0]);
        EndGameSession(1, 1, 0);
        EXPECT_EQ(WasShortGame(), c[1]) << c[0];
        EXPECT_EQ(gPlayTimeMs, c[0]);
    }
}

TEST_F(GameSessionTest, EndingLeavesTheScreenBeforeTheWorldGoesAndOpensTheResultsLast) {
    EndGameSession(0, 1, 0);
    // The game frame is off while the screen is left and the panel destroyed, and comes on again
    // before the results open. The whole list is compared, so an added or moved hook call in
    // EndGameSession has to be entered here too.
    const std::vector<std::string> expected = {"destroy minimap", "frame off", "leave", "destroy panel", "frame on",
                                               "results"};
    EXPECT_EQ(mHooks.calls, expected);
    EXPECT_EQ(mHooks.results, 0);
    mHooks.calls.clear();
    // With the second argument 0 the menu takes the place of the results as the last call.
    EndGameSession(1, 0, 1);
    EXPECT_EQ(mHooks.calls.back(), "menu");
    EXPECT_EQ(mHooks.Count("results"), 0);
}

TEST_F(GameSessionTest, AScheduledEndComesOnTheEleventhFrame) {
    for (uint8_t won : {uint8_t{0}, uint8_t{1}}) {
        mHooks.calls.clear();
        // Back to -1 for each outcome, so the value checked below must come from this round's end.
        mHooks.results = -1;
        ScheduleGameEnd(won);
        for (int frame = 1; frame <= 10; ++frame) {
            TickScheduledGameEnd();
            // An assertion that stops the test, because after an early end the remaining frames
            // would only repeat the failure.
            ASSERT_EQ(mHooks.Count("results"), 0) << "frame " << frame;
            EXPECT_TRUE(IsGameEndPending());
        }
        TickScheduledGameEnd();
        EXPECT_EQ(mHooks.Count("results"), 1);
        EXPECT_EQ(mHooks.results, won);
        EXPECT_FALSE(IsGameEndPending());
        // The 11th frame must also use up the request; a twelfth tick that ended the session again
        // would open a second results screen.
        TickScheduledGameEnd();
        EXPECT_EQ(mHooks.Count("results"), 1) << "ends once";
    }
}

TEST_F(GameSessionTest, AStartWhoseScenarioCannotBeReadGoesBackToTheMenuWithAMessage) {
    TempFolder data;
    TempFolder user;
    ScopedFileRoots roots(data.Path(), user.Path());
    // A file that is no scenario, and one that is missing.
    data.Write("SCENARIO/Broken.SCN", std::string(400, 'x'));
    for (const char* name : {"Missing", "Broken"}) {
        SCOPED_TRACE(name);
        mHooks.calls.clear();
        mHooks.failure.clear();
        // Set again for each name, because a failed start leaves kGameModeMainMenu behind and the
        // second round would otherwise pass that check without doing anything.
        gGameMode = kGameModeSkirmish;
        gGameSeed = 1234;
        EXPECT_FALSE(StartScenarioGame(name));
        // From here on the checks cover what a start has to undo when it gives up: message
        // deferral, the loading state, the game mode, the map and the active game screen.
        EXPECT_EQ(gDeferring, 0);
        EXPECT_FALSE(IsSessionLoading());
        EXPECT_EQ(gGameMode, kGameModeMainMenu);
        EXPECT_EQ(gMap, nullptr);
        EXPECT_EQ(gGameScreenActive, 0);
        ASSERT_EQ(mHooks.Count("start failed"), 1);
        // Compared with the text table's entry and not with a literal, so a changed wording does
        // not break the test.
        EXPECT_EQ(mHooks.failure, GetGameText(kStartFailedText));
        // The screen that was entered is left again before the player is told.
        ASSERT_GE(mHooks.calls.size(), 3u);
        EXPECT_EQ(mHooks.Count("enter"), 1);
        EXPECT_EQ(mHooks.Count("leave"), 1);
        EXPECT_EQ(mHooks.calls.back(), "start failed");
    }
}

TEST_F(GameSessionTest, EveryStartSeedsTheSharedDiceFromItsSeed) {
    TempFolder data;
    ScopedFileRoots roots(data.Path());
    std::vector<int32_t> rolls[2];
    for (int run = 0; run < 2; ++run) {
        gRandomUnseeded = 1;
        // The two runs begin from different dice, seeds 5 and 1004, so equal rolls afterwards can
        // only come from gGameSeed.
        SeedRandom(run * 999 + 5);   // whatever the last game left
        gGameSeed = 31337;
        (void)StartScenarioGame("Missing");
        EXPECT_EQ(gRandomUnseeded, 0);
        for (int i = 0; i < 8; ++i) rolls[run].push_back(RollDice(1, 1000, 0));
    }
    EXPECT_EQ(rolls[0], rolls[1]);
    // Seeding by hand must give the same eight rolls. This also pins that the failing start uses
    // up no roll after it has seeded; one extra roll on that path would shift the sequence.
    SeedRandom(31337);
    std::vector<int32_t> direct;
    for (int i = 0; i < 8; ++i) direct.push_back(RollDice(1, 1000, 0));
    EXPECT_EQ(rolls[0], direct);
}

TEST_F(GameSessionTest, TheSetUpsChoicesOutliveTheStartsReset) {
    TempFolder data;
    ScopedFileRoots roots(data.Path());
    std::memset(gAlliances, 0, sizeof gAlliances);
    for (int side = 0; side < kSideCount; ++side) gAlliances[side][side] = 1;
    // Set in one direction only, so the comparison also notices a start that mirrors the alliances
    // or rebuilds them from the diagonal.
    gAlliances[1][2] = 1;
    uint8_t made[kSideCount][kSideCount];
    std::memcpy(made, gAlliances, sizeof made);
    gGameMode = kGameModeSkirmish;
    // The choices are non-zero, so a reset that clears them shows up below. The start fails for
    // want of a scenario, but its reset is what matters here.
    gQuestSetting = 1;
    gSetupLevelOption = 3;
    gShroudSetting = 1;
    (void)StartScenarioGame("Missing");
    EXPECT_EQ(std::memcmp(made, gAlliances, sizeof made), 0);
    EXPECT_EQ(gQuestSetting, 1);
    EXPECT_EQ(gSetupLevelOption, 3) << "the workers' build lists hang on it";
    EXPECT_EQ(gShroudSetting, 1);
}

TEST_F(GameSessionTest, ARemovedPlayerIsNoLongerWaitedFor) {
    gSides[3].active = 1;
    RemovePlayerFromGame(3);
    EXPECT_EQ(gSides[3].active, 0);
    // One below the first side and one past the last. There is nothing to compare: the calls pass
    // by returning, while the valid indices of gSides run from 0 to kSideCount - 1.
    RemovePlayerFromGame(-1);
    RemovePlayerFromGame(kSideCount);
}

}  // namespace

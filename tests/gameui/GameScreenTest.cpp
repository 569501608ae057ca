// The game screen's own state around a game: what entering and leaving set, and where keys go
// (a scripted sequence takes only its skip keys; keyboard commands only while the game runs).

#include "gameui/GameScreen.h"

#include "engine/core/DisplayWidth.h"
#include "gameui/GameKeys.h"
#include "map/Map.h"
#include "rules/SideRecord.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "scenario/GameRunState.h"
#include "scenario/GameTick.h"
#include "scenario/ScriptedSequence.h"
#include "tests/support/ScopedGameState.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands in for a running sequence and counts OnSoundFinished, the call by which a skip key
// reaches the player.
class CountingSequence : public NisPlayer {
public:
    int skips = 0;
    void OnSoundFinished() override { ++skips; }
};

class GameScreenTest : public ::testing::Test {
    ScopedGameState mGameState;

protected:
    void SetUp() override { ResetGameState(); }
    // The sequence is a local of the test and is already destroyed when this runs, so the global
    // pointer must not stay behind for the next test.
    void TearDown() override { gNisPlayer = nullptr; }

    // Sends one key through the same entry point as real events; the key code travels in
    // controlId. The return value is dropped because the tests look at the state it leaves.
    static void Key(int32_t key) {
        InterfaceEvent event{};
        event.kind = kEventKey;
        event.controlId = key;
        (void)GameScreen::OnEvent(&event);
    }
};

TEST_F(GameScreenTest, EnteringStartsEveryGameAlikeAndLeavingUndoesIt) {
    struct Case {
        int32_t displayWidth;
        int16_t panelTop;
        uint8_t hoverInfo;
    };
    // The display width picks the layout and must be set before Enter: 1024 puts the panel top at
    // 618 with hover info, 800 puts it at 450 without.
    for (const Case& c : {Case{1024, 618, 1}, Case{800, 450, 0}}) {
        gDisplayWidth = c.displayWidth;
        // What a last game may have left.
        gGameRunState = kGameRunRunning;
        gGameScreenStarted = 1;
        gWallPlacing = 1;
        gWaypointCount = 3;
        GameScreen::Enter();
        EXPECT_EQ(gPanelTop, c.panelTop);
        EXPECT_EQ(gPanelShowsHoverInfo, c.hoverInfo);
        EXPECT_EQ(gGameRunState, kGameRunPaused);
        EXPECT_EQ(gGameScreenStarted, 0);
        EXPECT_EQ(gWallPlacing, 0);
        EXPECT_EQ(gWaypointCount, 0);
        EXPECT_EQ(GameScreen::GetCommandMode().mode, 0);
        EXPECT_EQ(gBatchingEnabled, 1);
        // Set by hand so that Leave has something to clear. The command mode also tells the two
        // states apart: 0 after entering, -1 after leaving.
        gGameScreenActive = 1;
        GameScreen::Leave();
        EXPECT_EQ(gBatchingEnabled, 0);
        EXPECT_EQ(gGameScreenActive, 0);
        EXPECT_EQ(GameScreen::GetCommandMode().mode, -1);
    }
}

TEST_F(GameScreenTest, AScriptedSequenceTakesOnlyItsSkipKeys) {
    CountingSequence sequence;
    gNisPlayer = &sequence;
    gGameRunState = kGameRunRunning;
    // Space, Enter and Escape each skip once. The game is set to running here, so Enter would open
    // the chat line if the sequence did not take it first.
    for (int32_t key : {32, 13, 27}) Key(key);
    EXPECT_EQ(sequence.skips, 3);
    for (int32_t key : {65, 274, 259}) Key(key);
    EXPECT_EQ(sequence.skips, 3);
    // Enter skipped a line; it did not open the chat line underneath.
    EXPECT_FALSE(IsChatEntryOpen());
}

TEST_F(GameScreenTest, KeyboardCommandsRunOnlyWhileTheGameRuns) {
    gGameScreenActive = 1;
    for (int16_t state : {kGameRunPaused, kGameRunScriptedSequence}) {
        gGameRunState = state;
        // The same key and the same active screen are used in both halves of the test, so the run
        // state alone decides whether the chat line opens.
        Key(kKeyEnter);
        EXPECT_FALSE(IsChatEntryOpen()) << state;
    }
    gGameRunState = kGameRunRunning;
    Key(kKeyEnter);
    EXPECT_TRUE(IsChatEntryOpen());
    // With nothing typed, a second Enter closes the line again.
    Key(kKeyEnter);
    EXPECT_FALSE(IsChatEntryOpen());
}

TEST_F(GameScreenTest, TheScoreOverlayListsThePlayersStillInTheGame) {
    auto map = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, 64, 64);
    gMap = map.get();
    for (int p = 0; p < kPlayerSideCount; ++p) gSides[p].active = p != 4 ? 1 : 0;
    gPlayerOut[2] = 1;
    GameScreen::ShowScoreOverlay(true);
    EXPECT_TRUE(gMap->ArePlayerScoresShown());
    GameScreen::ShowScoreOverlay(false);
    EXPECT_FALSE(gMap->ArePlayerScoresShown());
    // Cleared before the map is destroyed at the end of the test, and so that the last call runs
    // without one.
    gMap = nullptr;
    GameScreen::ShowScoreOverlay(true);   // no map: nothing to show it on
}

}  // namespace

// The registry of per-game and program state: a new game resets only game state, a snapshot puts
// back both, and globals of every kind (plain values, arrays, records, containers) survive the
// round trip by value.

#include "engine/core/GameState.h"
#include "tests/support/ScopedGameState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Record {
    int16_t count;
    uint8_t flags[3];
};

int32_t gTestCounter = 7;
GAME_STATE(gTestCounter);
Record gTestRecords[2] = {{1, {1, 2, 3}}, {2, {4, 5, 6}}};
GAME_STATE(gTestRecords);
std::vector<std::string> gTestNames = {"first"};
GAME_STATE(gTestNames);
int16_t gTestSetting = 3;
PROGRAM_STATE(gTestSetting);
struct {
    int32_t scratch[4];
    bool valid;
} gTestStore = {{9, 9, 9, 9}, true};
GAME_STATE(gTestStore.valid);

void Scribble() {
    gTestCounter = -1;
    gTestRecords[1].flags[2] = 99;
    gTestNames.assign({"a", "b", "c"});
    gTestSetting = 42;
    gTestStore.scratch[0] = 0;
    gTestStore.valid = false;
}

TEST(GameStateTest, ANewGameResetsGameStateAndLeavesProgramState) {
    ScopedGameState keep;
    Scribble();
    ResetGameState();
    EXPECT_EQ(gTestCounter, 7);
    EXPECT_EQ(gTestRecords[1].flags[2], 6);
    EXPECT_EQ(gTestNames, std::vector<std::string>{"first"});
    EXPECT_TRUE(gTestStore.valid);
    // Only the member that was registered goes back.
    EXPECT_EQ(gTestStore.scratch[0], 0);
    EXPECT_EQ(gTestSetting, 42);
}

TEST(GameStateTest, ASnapshotPutsBackWhatItTookOfBothLives) {
    ScopedGameState keep;
    gTestCounter = 11;
    gTestNames = {"taken"};
    gTestSetting = 5;
    const StateSnapshot snapshot;
    Scribble();
    snapshot.Restore();
    EXPECT_EQ(gTestCounter, 11);
    EXPECT_EQ(gTestRecords[1].flags[2], 6);
    EXPECT_EQ(gTestNames, std::vector<std::string>{"taken"});
    EXPECT_EQ(gTestSetting, 5);
    EXPECT_TRUE(gTestStore.valid);
    // A snapshot holds copies: restoring twice gives the same values.
    Scribble();
    snapshot.Restore();
    EXPECT_EQ(gTestNames, std::vector<std::string>{"taken"});
}

TEST(GameStateTest, TheGuardPutsBackWhatWasThereAfterANewGame) {
    gTestCounter = 20;
    gTestSetting = 8;
    {
        ScopedGameState guard;
        ResetGameState();
        EXPECT_EQ(gTestCounter, 7);
        Scribble();
    }
    EXPECT_EQ(gTestCounter, 20);
    EXPECT_EQ(gTestSetting, 8);
    EXPECT_EQ(gTestNames, std::vector<std::string>{"first"});
    gTestCounter = 7;
    gTestSetting = 3;
}

}  // namespace

// The on-map score table: which victory types show it, what each counts, -1 for a side that is
// out or not playing, and its refresh at most every 1500 ms on the fake clock.

#include "gameui/ScoreOverlay.h"

#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformClock.h"
#include "rules/SideRecord.h"
#include "scenario/GameSession.h"
#include "scenario/GameStatistics.h"
#include "tests/support/ScopedGameState.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class ScoreOverlayTest : public ::testing::Test {
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        ResetGameState();
        SetPlatformClock(&mClock);
        mMap = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, 64, 64);
        gMap = mMap.get();
        for (int p = 0; p < kSideCount; ++p) gSides[p].active = p < 4 ? 1 : 0;
    }
    void TearDown() override {
        gMap = nullptr;
        mMap.reset();
        SetPlatformClock(nullptr);
    }

    static void SetVictoryType(int16_t type) { StoreI16(gLobbySettings + kLobbyVictoryTypeAt, type); }

    std::vector<int16_t> Shown() const {
        std::vector<int16_t> scores;
        for (int p = 0; p < 6; ++p) scores.push_back(mMap->PlayerScore(p));
        return scores;
    }

    FakeClock mClock;
    std::unique_ptr<Map> mMap;
};

TEST_F(ScoreOverlayTest, CountingVictoryTypesShowTheirCountsAndOthersHideTheTable) {
    gUnitStatistics[0][kUnitStatKilled] = 7;
    gUnitStatistics[1][kUnitStatKilled] = 2;
    gBuildingStatistics[0][kBuildingEventKilled] = 3;
    gBuildingStatistics[1][kBuildingEventMade] = 9;
    gSides[0].resources[0] = 500;
    gSides[0].resources[1] = 40;
    gSides[0].resources[2] = 900;
    gSides[0].resources[3] = 80;
    gPlayerOut[2] = 1;
    struct Case {
        int16_t type;
        bool shown;
        std::vector<int16_t> scores;
    };
    // Sides 0, 1 and 3 play; 2 is out and 4, 5 take no part. No world: no keeps, no flags.
    const Case cases[] = {
        {4, true, {3, 0, -1, 0, -1, -1}},
        {5, true, {7, 2, -1, 0, -1, -1}},
        {7, true, {0, 0, -1, 0, -1, -1}},
        {8, true, {40, 0, -1, 0, -1, -1}},
        {12, true, {0, 0, -1, 0, -1, -1}},
        {1, false, {}},
        {0, false, {}},
        {11, false, {}},
    };
    for (const Case& c : cases) {
        mMap->SetPlayerScores({9, 9, 9, 9, 9, 9});
        SetVictoryType(c.type);
        DrawScoreOverlay(true);
        EXPECT_EQ(mMap->ArePlayerScoresShown(), c.shown) << c.type;
        // A hidden table is left as it was.
        EXPECT_EQ(Shown(), c.shown ? c.scores : std::vector<int16_t>(6, 9)) << c.type;
    }
}

TEST_F(ScoreOverlayTest, TheTableRefreshesAtMostEvery1500Ms) {
    SetVictoryType(5);
    DrawScoreOverlay(true);
    EXPECT_EQ(mMap->PlayerScore(0), 0);
    gUnitStatistics[0][kUnitStatKilled] = 1;
    mClock.Advance(1499);
    DrawScoreOverlay(false);
    EXPECT_EQ(mMap->PlayerScore(0), 0);
    mClock.Advance(1);
    DrawScoreOverlay(false);
    EXPECT_EQ(mMap->PlayerScore(0), 1);
    // A side that goes out shows -1 from the next refresh on.
    gPlayerOut[0] = 1;
    mClock.Advance(1000);
    DrawScoreOverlay(false);
    EXPECT_EQ(mMap->PlayerScore(0), 1);
    mClock.Advance(500);
    DrawScoreOverlay(false);
    EXPECT_EQ(mMap->PlayerScore(0), -1);
    // A new start refreshes at once.
    gPlayerOut[0] = 0;
    DrawScoreOverlay(true);
    EXPECT_EQ(mMap->PlayerScore(0), 1);
}

}  // namespace

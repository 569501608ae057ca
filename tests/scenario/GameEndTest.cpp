// The end of a game session: asked for by a banner, an event or a panel, carried out by the
// session's handler at the next main-loop frame, or on the 11th after it was scheduled.

#include "scenario/GameEnd.h"
#include "tests/support/ScopedGameState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class GameEndTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { SetGameEndHandler(nullptr); }
    ScopedGameState mState;
};

struct EndCall {
    uint8_t won;
    uint8_t showResults;
    uint8_t freeSprites;
};
std::vector<EndCall> gEndCalls;
void RecordEnd(uint8_t won, uint8_t showResults, uint8_t freeSprites) {
    gEndCalls.push_back({won, showResults, freeSprites});
}

// A banner's release asks for the end and returns; the session ends at the next frame. A
// scheduled end runs on the 11th frame, and scheduling again restarts the count.
TEST_F(GameEndTest, TheGameEndsAtTheNextFrameOrOnTheEleventhAfterScheduling) {
    gEndCalls.clear();
    SetGameEndHandler(RecordEnd);
    EndGameWithDefeat();
    EXPECT_TRUE(gEndCalls.empty()) << "never under the caller";
    TickScheduledGameEnd();
    ASSERT_EQ(gEndCalls.size(), 1u);
    EXPECT_EQ(gEndCalls[0].won, 0);
    EXPECT_EQ(gEndCalls[0].showResults, 1);
    EXPECT_EQ(gEndCalls[0].freeSprites, 0);
    TickScheduledGameEnd();
    EXPECT_EQ(gEndCalls.size(), 1u) << "once per request";

    gEndCalls.clear();
    ScheduleGameEnd(1);
    for (int frame = 1; frame <= 5; ++frame) TickScheduledGameEnd();
    ScheduleGameEnd(1);
    int endedAt = 0;
    for (int frame = 1; frame <= 20 && endedAt == 0; ++frame) {
        TickScheduledGameEnd();
        if (!gEndCalls.empty()) endedAt = frame;
    }
    EXPECT_EQ(endedAt, 11);
    ASSERT_EQ(gEndCalls.size(), 1u);
    EXPECT_EQ(gEndCalls[0].won, 1);
    EXPECT_EQ(gGameEndArmed, 0);
    EXPECT_EQ(gGameEndWon, 0);

    // Without a handler the request waits for whoever takes it.
    SetGameEndHandler(nullptr);
    EndGameWithVictory();
    TickScheduledGameEnd();
    uint8_t won = 0;
    EXPECT_TRUE(TakeGameEndRequest(&won));
    EXPECT_EQ(won, 1);
    EXPECT_FALSE(TakeGameEndRequest(&won));
}

}  // namespace

/*
 * Follows resource flow from recording to the statistics. Records are summed per side and kind in
 * two tables; when a record arrives and the period is over, the changed entries go out as
 * messages, and the handler adds them to the statistics. The fixture's executor keeps a decoded
 * copy of each publication before applying it, and one test sends through a real session instead.
 * Time moves only when a test advances the fake clock.
 */
#include "tests/rules/ResourcesTestFixture.h"

#include <cstring>

#include "net/NetSession.h"

namespace {

class ResourcesFlowTest : public ResourcesTestBase {};

// The last field is always 0, so a record built here can be compared byte for byte with a
// published one.
ResourceFlowRecord Flow(int16_t side, uint8_t kind, int16_t a0, int16_t a1, int16_t a2, int16_t a3) {
    return {{a0, a1, a2, a3}, side, kind, 0};
}

TEST_F(ResourcesFlowTest, RecordTravelsAsTwelveLittleEndianBytes) {
    const ResourceFlowRecord record = Flow(5, kResourceFlowGains, 1, -2, 0x1234, -32768);
    uint8_t bytes[kResourceFlowRecordSize];
    record.Encode(bytes);
    // Amounts come first, low byte first: -2 is FE FF and -32768 is 00 80. Side 5 follows in two
    // bytes, then the kind, and the last byte is 0.
    const uint8_t expected[kResourceFlowRecordSize] = {0x01, 0x00, 0xFE, 0xFF, 0x34, 0x12,
                                                       0x00, 0x80, 0x05, 0x00, 0x01, 0x00};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof(bytes)), 0);
    const ResourceFlowRecord back = ResourceFlowRecord::Decode(bytes);
    EXPECT_EQ(std::memcmp(&back, &record, sizeof(record)), 0);
}

TEST_F(ResourcesFlowTest, PublishesChangedRecordsEveryFiveSeconds) {
    // The statistics handler skips inactive sides, so without this side 2 would be published but
    // its spending would never show up below.
    gSides[2].active = 1;
    // The first record starts the period and sends nothing.
    RecordResourceFlow(Flow(2, kResourceFlowSpending, 1, 2, 3, 4));
    EXPECT_TRUE(mPublished.empty());
    // One millisecond short of the period, so neither of the next two records may publish.
    mClock.Advance(4999);
    RecordResourceFlow(Flow(0, kResourceFlowGains, 10, 0, 0, 0));
    // All its amounts are 0, yet it counts as a change. The mark follows the arrival of a record,
    // not its value, so side 2's gains are published below.
    RecordResourceFlow(Flow(2, kResourceFlowGains, 0, 0, 0, 0));   // marks side 2's gains changed
    EXPECT_TRUE(mPublished.empty());

    mClock.Advance(1);
    // This record finds the full 5000 ms gone. It is added to the tables first and then published
    // with the rest, which is why its 7 is among the four records.
    RecordResourceFlow(Flow(0, kResourceFlowSpending, 0, 7, 0, 0));
    ASSERT_EQ(mPublished.size(), 4u);
    // Sides in order, gains before spending, the record that ended the period included.
    const ResourceFlowRecord expected[] = {
        Flow(0, kResourceFlowGains, 10, 0, 0, 0), Flow(0, kResourceFlowSpending, 0, 7, 0, 0),
        Flow(2, kResourceFlowGains, 0, 0, 0, 0), Flow(2, kResourceFlowSpending, 1, 2, 3, 4)};
    for (size_t i = 0; i < mPublished.size(); ++i) {
        EXPECT_EQ(std::memcmp(&mPublished[i], &expected[i], sizeof(ResourceFlowRecord)), 0) << i;
    }
    EXPECT_EQ(gResourceStatistics[0].income[0], 10);
    EXPECT_EQ(gResourceStatistics[0].spending[1], 7);
    EXPECT_EQ(gResourceStatistics[2].spending[3], 4);

    // The tables start again, and the next period runs from the publication.
    for (int side = 0; side < kSideCount; ++side) {
        EXPECT_EQ(gResourceGainsChanged[side], 0);
        EXPECT_EQ(gResourceSpending[side].amounts[1], 0);
        EXPECT_EQ(gResourceSpending[side].side, side);
    }
    mPublished.clear();
    // The new period runs from the publication, so 4999 ms is again too early and one more
    // millisecond is enough.
    mClock.Advance(4999);
    RecordResourceFlow(Flow(1, kResourceFlowGains, 3, 0, 0, 0));
    EXPECT_TRUE(mPublished.empty());
    mClock.Advance(1);
    RecordResourceFlow(Flow(1, kResourceFlowGains, 3, 0, 0, 0));
    ASSERT_EQ(mPublished.size(), 1u);
    // Both records of side 1 fall into one period and go out as one sum, 3 + 3 = 6.
    EXPECT_EQ(mPublished[0].amounts[0], 6);
}

TEST_F(ResourcesFlowTest, ResetEmptiesTheTablesAndOptionallyTheTimer) {
    RecordResourceFlow(Flow(3, kResourceFlowGains, 5, 5, 5, 5));
    const int32_t timer = gResourceFlowTimerMs;
    // A timer of 0 means that no period is running; the first record sets it from the clock.
    ASSERT_NE(timer, 0);
    // With true the tables are emptied but the running period goes on. With false the timer also
    // returns to 0, so the next record starts a new period.
    ResetResourceFlow(true);
    EXPECT_EQ(gResourceFlowTimerMs, timer);
    EXPECT_EQ(gResourceGainsChanged[3], 0);
    EXPECT_EQ(gResourceGains[3].amounts[0], 0);
    // The kind survives the reset, like the side number, since later records are only added to the
    // entry.
    EXPECT_EQ(gResourceGains[3].kind, kResourceFlowGains);
    ResetResourceFlow(false);
    EXPECT_EQ(gResourceFlowTimerMs, 0);
}

TEST_F(ResourcesFlowTest, RecordsOfUnknownSidesAreDropped) {
    RecordResourceFlow(Flow(7, kResourceFlowGains, 5, 0, 0, 0));
    RecordResourceFlow(Flow(-1, kResourceFlowSpending, 5, 0, 0, 0));
    // The timer is still 0, so both records were dropped before they could start a period.
    EXPECT_EQ(gResourceFlowTimerMs, 0);
}

// Builds the message as it would arrive, so the handler can be called without the tables or the
// period.
GameMessage FlowMessage(const ResourceFlowRecord& record) {
    GameMessage message = {};
    message.header.type = kResourceFlowMessage;
    record.Encode(message.payload);
    return message;
}

TEST_F(ResourcesFlowTest, StatisticsHandlerFeedsOnlyActiveSidesStillPlaying) {
    // Side 1 is active in the fixture, so being out of the game is the one thing that stops its
    // record. Side 3 is still playing but not active.
    gPlayerOut[1] = 1;
    struct Case {
        ResourceFlowRecord record;
        int side;
        bool counts;
    };
    const Case cases[] = {
        {Flow(0, kResourceFlowGains, 1, 2, 3, 4), 0, true},
        {Flow(1, kResourceFlowGains, 1, 2, 3, 4), 1, false},   // out of the game
        {Flow(3, kResourceFlowGains, 1, 2, 3, 4), 3, false},   // not active
    };
    for (const Case& c : cases) {
        GameMessage message = FlowMessage(c.record);
        ApplyResourceFlow(&message);
        EXPECT_EQ(gResourceStatistics[c.side].income[3], c.counts ? 4 : 0) << c.side;
    }
    // A peer's side number is checked before it indexes anything.
    for (int16_t side : {int16_t{7}, int16_t{-1}, int16_t{32767}}) {
        GameMessage message = FlowMessage(Flow(side, kResourceFlowGains, 1, 1, 1, 1));
        ApplyResourceFlow(&message);
    }
    // Amounts are signed and added as they come, so -5 lowers the spending. The income of 2 from
    // the first case stays, which shows that the two kinds are kept apart.
    GameMessage spending = FlowMessage(Flow(0, kResourceFlowSpending, 0, -5, 0, 9));
    ApplyResourceFlow(&spending);
    EXPECT_EQ(gResourceStatistics[0].spending[1], -5);
    EXPECT_EQ(gResourceStatistics[0].spending[3], 9);
    EXPECT_EQ(gResourceStatistics[0].income[1], 2);
}

TEST_F(ResourcesFlowTest, TheSessionExecutesThePublicationOnTheSendingMachine) {
    NetSession session(kSkarnholdApplicationGuid);
    // With a session set, publications go through it. The session is local to this test, so the
    // pointer is cleared again before it is destroyed.
    gNetSession = &session;
    gResourceFlowExecutor = ApplyResourceFlow;
    RecordResourceFlow(Flow(0, kResourceFlowGains, 4, 0, 0, 0));
    mClock.Advance(kResourceFlowPeriodMs);
    // Ends the period and is part of what is sent, so one publication carries both 4 and 6.
    RecordResourceFlow(Flow(0, kResourceFlowGains, 0, 0, 0, 6));
    gNetSession = nullptr;
    EXPECT_EQ(gResourceStatistics[0].income[0], 4);
    EXPECT_EQ(gResourceStatistics[0].income[3], 6);

    // One byte more than a payload can hold: the session refuses it and returns false.
    uint8_t tooLong[kGameMessagePayloadSize + 1] = {};
    EXPECT_FALSE(session.SendGameMessage(kGameMessageToAll, kResourceFlowMessage, tooLong, sizeof(tooLong),
                                         ApplyResourceFlow, true));
}

TEST_F(ResourcesFlowTest, GainsAndSpendingOfPlayReachTheStatistics) {
    SetHeld(0, 100, 100, 100, 100);
    // The gain starts the period, and the spending one full period later ends it. Both are
    // therefore published by the second call, with no further record needed.
    AddResources(0, {{50, 0, 0, 0}});
    mClock.Advance(kResourceFlowPeriodMs);
    SpendResources(0, {{0, 0, 30, 0}});
    EXPECT_EQ(gResourceStatistics[0].income[0], 50);
    EXPECT_EQ(gResourceStatistics[0].spending[2], 30);
}

}  // namespace

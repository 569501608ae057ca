// Messages 509 and 510 (a side's resources given or spent) and 542 and 543 (a quest's completion
// asked of the host and granted): their wire layouts, and the fields a handler refuses before it
// changes anything.

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/QuestCompletionMessage.h"
#include "net/ResourceChangeMessage.h"
#include "rules/Resources.h"
#include "rules/SideRecord.h"
#include "scenario/GameRunState.h"
#include "tests/support/ScopedGameState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class QuestMessagesTest : public ::testing::Test {
    // First of the members: made before SetUp, gone after every other member.
    ScopedGameState mGameState;

protected:
    // Gives every side 100 of each resource under a limit of 30000, so the small gifts in these
    // tests are never cut off and any change shows as a difference from 100. The drop count starts
    // from zero for each test.
    void SetUp() override {
        ResetGameState();
        gGameRunState = kGameRunRunning;
        for (int p = 0; p < kSideCount; ++p) {
            for (int r = 0; r < kResourceCount; ++r) {
                gSides[p].resources[r] = 100;
                gResourceLimits[p].amounts[r] = 30000;
            }
        }
        ResetDroppedMessageCount();
    }
    void TearDown() override {
    }

    // Builds a message as a handler would receive it, zero apart from its type and payload. The
    // length is not checked, so the bytes passed in must fit the payload array.
    static GameMessage Received(uint16_t type, const std::vector<uint8_t>& payload) {
        GameMessage m{};
        m.header.type = type;
        std::memcpy(m.payload, payload.data(), payload.size());
        return m;
    }

};

// The last two parameters are in wire order, resource 3 and then 2, so callers have to pass them
// that way round. The result is ten bytes, low byte first: -40 is 0xFFD8 and becomes D8 FF.
std::vector<uint8_t> ResourceBytes(int16_t player, int16_t r0, int16_t r1, int16_t r3, int16_t r2) {
    std::vector<uint8_t> bytes;
    for (int16_t v : {player, r0, r1, r3, r2}) {
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    return bytes;
}

}  // namespace

// The wire puts resource 3 before resource 2.
TEST_F(QuestMessagesTest, ResourceRecordsListResourceThreeBeforeTwo) {
    ResourceChangeRecord record;
    record.player = 3;
    record.amounts = {{10, 20, 30, -40}};
    uint8_t bytes[kResourceChangeRecordSize];
    record.Encode(bytes);
    // Amounts 10, 20, 30, -40 for resources 0 to 3 travel as 10, 20, -40, 30. The negative amount
    // passes through here, since only the handlers refuse it.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + sizeof bytes), ResourceBytes(3, 10, 20, -40, 30));
    const ResourceChangeRecord back = ResourceChangeRecord::Decode(bytes);
    EXPECT_EQ(back.player, 3);
    for (int r = 0; r < kResourceCount; ++r) EXPECT_EQ(back.amounts.amounts[r], record.amounts.amounts[r]);
}

TEST_F(QuestMessagesTest, GiftsAndPaymentsChangeOnlyTheNamedSide) {
    // The arguments 7 and 8 are for resources 3 and 2, hence 108 in resource 2 and 107 in resource
    // 3 below.
    GameMessage gift = Received(kResourceGiftMessage, ResourceBytes(2, 5, 6, 7, 8));
    ApplyResourceGift(&gift);
    EXPECT_EQ(gSides[2].resources[0], 105);
    EXPECT_EQ(gSides[2].resources[1], 106);
    EXPECT_EQ(gSides[2].resources[2], 108);
    EXPECT_EQ(gSides[2].resources[3], 107);
    // A payment is sent as a positive amount and subtracted: 105 - 50 = 55.
    GameMessage spend = Received(kResourceSpendMessage, ResourceBytes(2, 50, 0, 0, 0));
    ApplyResourceSpend(&spend);
    EXPECT_EQ(gSides[2].resources[0], 55);
    for (int p = 0; p < kSideCount; ++p) {
        if (p != 2) {
            EXPECT_EQ(gSides[p].resources[0], 100) << p;
        }
    }
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(QuestMessagesTest, ResourceMessagesRefuseOutsidePlayersAndNegativeAmounts) {
    // Two players outside the range, then two negative amounts, the last one in resource 3 and the
    // lowest an int16_t can hold.
    const std::vector<uint8_t> kRefused[] = {
        ResourceBytes(7, 1, 1, 1, 1),
        ResourceBytes(-1, 1, 1, 1, 1),
        ResourceBytes(0, -1, 0, 0, 0),
        ResourceBytes(0, 0, 0, -32768, 0),
    };
    int dropped = 0;
    for (const std::vector<uint8_t>& payload : kRefused) {
        for (uint16_t type : {kResourceGiftMessage, kResourceSpendMessage}) {
            GameMessage m = Received(type, payload);
            if (type == kResourceGiftMessage) ApplyResourceGift(&m);
            else ApplyResourceSpend(&m);
            // The count is never reset, so each message has to add exactly one drop, up to 4
            // payloads * 2 types = 8.
            EXPECT_EQ(DroppedMessageCount(), ++dropped) << type;
        }
    }
    ApplyResourceGift(nullptr);
    // Every amount is still 100, so a refused message has not been applied even in part, and a
    // null message has changed nothing.
    for (int p = 0; p < kSideCount; ++p) {
        for (int r = 0; r < kResourceCount; ++r) EXPECT_EQ(gSides[p].resources[r], 100);
    }
}

TEST_F(QuestMessagesTest, CompletionRecordsWithSidesOutOfRangeAreRefused) {
    // A record with 6 as the giver's owner is valid, so the refusals below mark the upper limit
    // exactly: 6 passes and 7 does not.
    EXPECT_TRUE((QuestCompletionRecord{1, 6, 12001, 2004, 3}.IsValid()));

    const struct {
        const char* what;
        QuestCompletionRecord record;
    } kRefused[] = {
        {"player past 6", {7, 6, 12001, 1, 0}},
        {"negative player", {-1, 6, 12001, 1, 0}},
        {"giver owner past 6", {0, 7, 12001, 1, 0}},
        {"requester past 6", {0, 6, 12001, 1, 9}},
    };
    int dropped = 0;
    for (const auto& c : kRefused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.record.IsValid());
        uint8_t payload[kQuestCompletionRecordSize];
        // Encode writes a record that IsValid has just refused, so the bad side number really
        // reaches the handlers, and they have to find it themselves.
        c.record.Encode(payload);
        GameMessage m{};
        std::memcpy(m.payload, payload, sizeof payload);
        m.header.type = kQuestCompletionGrantMessage;
        ApplyQuestCompletionGrant(&m);
        EXPECT_EQ(DroppedMessageCount(), ++dropped);
        // This test runs as the host alone, so the request is read, and refused the same way.
        m.header.type = kQuestCompletionRequestMessage;
        ApplyQuestCompletionRequest(&m);
        EXPECT_EQ(DroppedMessageCount(), ++dropped);
    }
}

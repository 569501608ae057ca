// Messages 310, 311 and 261: their packing, and what their handlers refuse.

#include "net/AttackStartMessage.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/SpecialAnimationMessage.h"
#include "net/UnitStepMessage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The first byte holds the player in bits 0 to 2 and the speed in bits 3 to 7, so the largest
// speed it can carry is 31. Speed 12 of player 5 gives 5 | (12 << 3) = 101. Out of range speeds
// are clamped, not masked: masking would turn 32 into 0 and stop a fast unit.
TEST(UnitStepMessageTest, PacksPlayerAndSpeedIntoTheFirstByteAndSaturatesTheSpeed) {
    struct Case {
        int32_t speed;
        uint8_t sent;
    } cases[] = {{0, 0}, {12, 12}, {30, 30}, {31, 31}, {32, 31}, {99, 31}, {-4, 0}};
    for (const Case& c : cases) {
        const UnitStepRecord record = MakeUnitStepRecord(5, c.speed, 0x1234, 17, 200);
        uint8_t bytes[kUnitStepRecordSize];
        record.Encode(bytes);
        EXPECT_EQ(bytes[0], static_cast<uint8_t>(5 | (c.sent << 3))) << c.speed;
        // The id travels low byte first.
        EXPECT_EQ(bytes[1], 0x34);
        EXPECT_EQ(bytes[2], 0x12);
        EXPECT_EQ(bytes[3], 17);
        EXPECT_EQ(bytes[4], 200);
        const UnitStepRecord back = UnitStepRecord::Decode(bytes);
        EXPECT_EQ(back.player, 5);
        EXPECT_EQ(back.speed, c.sent);
        EXPECT_EQ(back.id, 0x1234);
    }
}

TEST(AttackStartMessageTest, EveryFieldSitsInItsBits) {
    AttackStartRecord r;
    r.attackerId = 0x3ABC;
    r.targetId = 0x1234;
    r.attackerPlayer = 6;
    r.value = 1000;
    r.sequence = 0xA5;
    r.outcome = 4;
    r.rate = 63;
    r.attackerTileX = 1;
    r.attackerTileY = 2;
    r.targetTileX = 3;
    r.targetTileY = 255;
    r.roll = 100;
    r.missileParameter = 45;
    r.facing = 7;
    r.grade = 3;
    r.targetPlayer = 2;
    r.attackStyle = 6;
    uint8_t bytes[kAttackStartRecordSize];
    r.Encode(bytes);
    // Builds each word from its bytes, low byte first, so the expected values hold whatever the
    // byte order of the machine running the test.
    auto word = [&](int i) {
        return static_cast<uint32_t>(bytes[i]) | (static_cast<uint32_t>(bytes[i + 1]) << 8) |
               (static_cast<uint32_t>(bytes[i + 2]) << 16) | (static_cast<uint32_t>(bytes[i + 3]) << 24);
    };
    // Two 14-bit ids, then the attacker's player from bit 28.
    EXPECT_EQ(word(0), 0x3ABCu | (0x1234u << 14) | (6u << 28));
    // The value has ten bits, so 1000 fits below the limit of 1023; the rate's 63 fills the top
    // six.
    EXPECT_EQ(word(4), 1000u | (0xA5u << 10) | (4u << 18) | (63u << 26));
    EXPECT_EQ(word(8), 0xFF030201u);
    EXPECT_EQ(word(12), 100u | (45u << 7) | (7u << 13) | (3u << 16) | (2u << 19) | (6u << 22));
    const AttackStartRecord back = AttackStartRecord::Decode(bytes);
    // Compares the whole record at once, so a field that Decode loses shows even without a check
    // of its own.
    EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0);
}

// Without a world every id is unknown: each handler drops and counts the message.
TEST(UnitMessageHandlersTest, MessagesNamingNoUnitAreDroppedAndCounted) {
    // The count is shared by the whole program, so it is cleared before the test and again after
    // it.
    ResetDroppedMessageCount();
    GameMessage message = {};
    message.header.type = kUnitStepMessage;
    MakeUnitStepRecord(7, 10, 5, 1, 1).Encode(message.payload);
    ExecuteGameMessage(&message);
    message.header.type = kSpecialAnimationMessage;
    // Only the type changes; the payload is still the step record encoded above.
    ExecuteGameMessage(&message);
    message.header.type = kAttackStartMessage;
    ExecuteGameMessage(&message);
    EXPECT_EQ(DroppedMessageCount(), 3);
    ResetDroppedMessageCount();
}

}  // namespace

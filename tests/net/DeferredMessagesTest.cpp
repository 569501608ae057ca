// Messages held back while a game is built: exempt types run at once, the rest run in arrival
// order when deferring stops, and whatever cannot be queued (a replay running, a full queue, no
// queue at all) runs at once instead of being lost.

#include "net/DeferredMessages.h"

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/ScreenMessageHooks.h"
#include "tests/support/ScopedGameState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Lobby messages reach a hook with the whole message, so the test sees each execution.
constexpr uint16_t kHeld = 3000;
constexpr uint16_t kHeldToo = 3005;
constexpr uint16_t kLoadingProgress = 4000;
constexpr uint16_t kPlayerLoaded = 4001;
constexpr uint16_t kHostMoved = 8;
constexpr int16_t kSetUpExempt[] = {4000, 4001, 8};

struct Execution {
    uint16_t type;
    uint16_t tag;
    bool replaying;
};
std::vector<Execution> gRuns;
// When set, executing the lobby message of this tag executes one more message inside it.
uint16_t gNestAtTag = 0;

GameMessage Message(uint16_t type, uint16_t tag) {
    GameMessage message = {};
    message.header.type = type;
    message.header.sender = 2;
    message.payload[0] = static_cast<uint8_t>(tag);
    message.payload[1] = static_cast<uint8_t>(tag >> 8);
    // A byte past the row's size: the whole message is kept, not only the row's bytes.
    message.payload[400] = 0x5C;
    return message;
}

void Record(GameMessage* message) {
    const auto tag = static_cast<uint16_t>(message->payload[0] | (message->payload[1] << 8));
    gRuns.push_back({message->header.type, tag, gReplaying != 0});
    EXPECT_EQ(message->header.sender, 2);
    EXPECT_EQ(message->payload[400], 0x5C);
    if (gNestAtTag != 0 && tag == gNestAtTag && message->header.type == kHeld) {
        GameMessage inner = Message(kHeldToo, static_cast<uint16_t>(tag + 1000));
        ExecuteGameMessage(&inner);
    }
}

void Execute(uint16_t type, uint16_t tag) {
    GameMessage message = Message(type, tag);
    ExecuteGameMessage(&message);
}

uint8_t* FailToAllocate(std::size_t) { return nullptr; }

class DeferredMessagesTest : public ::testing::Test {
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        gRuns.clear();
        gNestAtTag = 0;
        gScreenMessageHooks.lobbyMessage = Record;
        gScreenMessageHooks.playerProgress = Record;
        gScreenMessageHooks.playerLoaded = Record;
        gScreenMessageHooks.sessionClosed = [](int32_t) { gRuns.push_back({kHostMoved, 0, gReplaying != 0}); };
    }
    void TearDown() override {
        StopDeferringMessages();
        SetDeferredQueueAllocator(nullptr);
        gScreenMessageHooks = ScreenMessageHooks{};
        gRuns.clear();
    }

    static std::vector<uint16_t> Tags() {
        std::vector<uint16_t> tags;
        for (const Execution& run : gRuns) tags.push_back(run.tag);
        return tags;
    }
};

TEST_F(DeferredMessagesTest, ExemptTypesRunAtOnceAndTheRestInArrivalOrderAfterwards) {
    StartDeferringMessages(3, kSetUpExempt);
    ASSERT_EQ(gDeferring, 1);
    Execute(kHeld, 1);
    Execute(kLoadingProgress, 2);
    Execute(kHeldToo, 3);
    Execute(kPlayerLoaded, 4);
    Execute(kHostMoved, 5);
    Execute(kHeld, 6);
    EXPECT_EQ(gDeferredCount, 3);
    ASSERT_EQ(gRuns.size(), 3u);
    EXPECT_EQ(gRuns[0].type, kLoadingProgress);
    EXPECT_EQ(gRuns[1].type, kPlayerLoaded);
    EXPECT_EQ(gRuns[2].type, kHostMoved);

    gRuns.clear();
    StopDeferringMessages();
    EXPECT_EQ(Tags(), (std::vector<uint16_t>{1, 3, 6}));
    for (const Execution& run : gRuns) EXPECT_TRUE(run.replaying);
    EXPECT_EQ(gDeferring, 0);
    EXPECT_EQ(gReplaying, 0);
    EXPECT_EQ(gDeferredCount, 0);

    // Stopped: everything runs at once, and stopping again replays nothing twice.
    gRuns.clear();
    Execute(kHeld, 7);
    StopDeferringMessages();
    EXPECT_EQ(Tags(), (std::vector<uint16_t>{7}));
}

TEST_F(DeferredMessagesTest, MessagesThatArriveDuringTheReplayRunAtOnceInsideIt) {
    StartDeferringMessages(3, kSetUpExempt);
    gNestAtTag = 2;
    Execute(kHeld, 1);
    Execute(kHeld, 2);
    Execute(kHeld, 3);
    EXPECT_TRUE(gRuns.empty());
    StopDeferringMessages();
    // 1002 arrives while 2 is replayed: it runs right there, not behind 3.
    EXPECT_EQ(Tags(), (std::vector<uint16_t>{1, 2, 1002, 3}));
    EXPECT_EQ(gDeferredCount, 0);
}

TEST_F(DeferredMessagesTest, TheMessageAfterAFullQueueRunsAtOnce) {
    StartDeferringMessages(0, nullptr);
    for (int i = 0; i < kDeferredQueueSlots; ++i) Execute(kHeld, static_cast<uint16_t>(i + 1));
    EXPECT_EQ(gDeferredCount, kDeferredQueueSlots);
    EXPECT_TRUE(gRuns.empty());
    Execute(kHeld, 5000);
    ASSERT_EQ(gRuns.size(), 1u);
    EXPECT_EQ(gRuns[0].tag, 5000);
    EXPECT_FALSE(gRuns[0].replaying);

    gRuns.clear();
    StopDeferringMessages();
    ASSERT_EQ(gRuns.size(), static_cast<size_t>(kDeferredQueueSlots));
    for (int i = 0; i < kDeferredQueueSlots; ++i) EXPECT_EQ(gRuns[i].tag, i + 1);
}

TEST_F(DeferredMessagesTest, WithoutAQueueDeferringDoesNotStart) {
    SetDeferredQueueAllocator(FailToAllocate);
    StartDeferringMessages(3, kSetUpExempt);
    EXPECT_EQ(gDeferring, 0);
    Execute(kHeld, 1);
    EXPECT_EQ(Tags(), (std::vector<uint16_t>{1}));
    EXPECT_EQ(gDeferredCount, 0);
    // Once memory is there again deferring starts as usual.
    SetDeferredQueueAllocator(nullptr);
    StartDeferringMessages(3, kSetUpExempt);
    EXPECT_EQ(gDeferring, 1);
}

TEST_F(DeferredMessagesTest, TheExemptListKeepsItsFirstThirtyTwoAndAStartWhileOnChangesNothing) {
    struct Case {
        const char* name;
        int32_t count;
        int exemptAt;  // index of kHeld in the list
        bool heldRunsAtOnce;
    } kCases[] = {
        {"within the count", 5, 4, true},
        {"past the count", 4, 4, false},
        {"the 32nd entry", 40, 31, true},
        {"the 33rd entry", 40, 32, false},
        {"a negative count", -1, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        int16_t list[40] = {};
        for (int16_t& type : list) type = 1;
        list[c.exemptAt] = static_cast<int16_t>(kHeld);
        gRuns.clear();
        StartDeferringMessages(c.count, list);
        EXPECT_LE(gDeferExemptCount, kDeferExemptCapacity);
        Execute(kHeld, 1);
        EXPECT_EQ(gRuns.size(), c.heldRunsAtOnce ? 1u : 0u);
        StopDeferringMessages();
    }
    // A second start keeps the first list.
    StartDeferringMessages(3, kSetUpExempt);
    const int16_t other[] = {static_cast<int16_t>(kHeld)};
    StartDeferringMessages(1, other);
    gRuns.clear();
    Execute(kHeld, 1);
    Execute(kLoadingProgress, 2);
    EXPECT_EQ(Tags(), (std::vector<uint16_t>{2}));
}

}  // namespace

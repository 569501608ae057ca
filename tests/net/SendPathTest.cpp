// The send path: every message runs once on the sending machine, and what reaches the transport
// depends on the role, the target, the nesting depth, the flags, the payload's size and batching.

#include "net/GameMessage.h"
#include "net/NetSession.h"
#include "net/ReliableTransport.h"
#include "net/SessionRecords.h"
#include "tests/net/SessionLinkRecorder.h"
#include "tests/support/ScopedGameState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The two types differ so that an executor can tell the outer message from the probe sent inside
// it.
constexpr uint16_t kOuterType = 700;
constexpr uint16_t kProbeType = 701;

enum class Depth { kTop, kNested };
enum class Flags { kNone, kUrgent, kWaitForAck };
enum class Reaches { kNothing, kPacket, kBatch };

// One row of the table: the conditions of a send, then what the transport must see. The packet
// target counts only where a direct packet is expected; the other rows leave it 0.
struct SendCase {
    const char* name;
    Role role;
    int32_t target;  // 0 all, 1 host, else an id
    Depth depth;
    Flags flags;
    int32_t payload;
    bool batching;
    Reaches reaches;
    // This is not the target passed to the send: to all becomes -1, and a client's send to the
    // host, target 1, becomes the host's id 0x10.
    int32_t packetTarget;  // the header's target word of a direct packet
};

// What the executors need and what they saw. They are lambdas without captures, so they reach the
// session and the current row through this global and leave their findings in it.
struct Capture {
    NetSession* session = nullptr;
    const SendCase* probe = nullptr;
    int probeRuns = 0;
    int16_t depthSeen = 0;
};
Capture gCapture;

// Sends the current row's message. The payload counts up from 0 and wraps at 256, so its last byte
// tells whether the whole length arrived: 465 bytes end in 0xD0, which is 464 cut to a byte.
void SendProbe() {
    const SendCase& c = *gCapture.probe;
    static uint8_t payload[kGameMessageMaxPayload];
    for (int32_t i = 0; i < c.payload; ++i) payload[i] = static_cast<uint8_t>(i);
    (void)gCapture.session->SendGameMessage(
        c.target, kProbeType, payload, c.payload,
        [](GameMessage* message) {
            if (message->header.type != kProbeType) return;
            ++gCapture.probeRuns;
            // Read while the message is being executed, the depth is 1 for a send from the test
            // itself and 2 for one made inside another message's executor.
            gCapture.depthSeen = gSendDepth;
        },
        c.flags == Flags::kUrgent, 0, 0, c.flags == Flags::kWaitForAck ? 1 : 0);
}

class SendPathTest : public ::testing::Test {
    ScopedGameState mGameState;

protected:
    void TearDown() override {
        // The sessions are locals of the test bodies and are gone by now, so the pointers kept in
        // globals must not outlive them into the next test.
        gNetSession = nullptr;
        gCapture = Capture{};
    }
};

TEST_F(SendPathTest, RoleTargetDepthFlagsSizeAndBatchingDecideWhatReachesTheTransport) {
    constexpr int32_t kAll = kGameMessageToAll;
    constexpr int32_t kHost = kGameMessageToHost;
    constexpr auto kOther = static_cast<int32_t>(kThirdId);
    // The size rows sit on the batch limit of 492 bytes: 14 of batch header, 2 of record length
    // and 12 of message header leave 464 for the payload. With 465 the message goes out by itself.
    // The row for one machine with batching on expects a batch addressed to all, as a batch
    // carries one target for what is in it.
    const SendCase kCases[] = {
        {"offline: nothing travels", Role::kOffline, kAll, Depth::kTop, Flags::kNone, 5, true, Reaches::kNothing, 0},
        {"offline, to one machine", Role::kOffline, kOther, Depth::kTop, Flags::kWaitForAck, 5, false,
         Reaches::kNothing, 0},
        {"host, to the host: only here", Role::kHost, kHost, Depth::kTop, Flags::kNone, 5, false, Reaches::kNothing,
         0},
        {"host, to the host, batching", Role::kHost, kHost, Depth::kTop, Flags::kNone, 5, true, Reaches::kNothing, 0},
        {"client, to the host", Role::kClient, kHost, Depth::kTop, Flags::kNone, 5, false, Reaches::kPacket,
         static_cast<int32_t>(kHostId)},
        {"client, to the host, batching", Role::kClient, kHost, Depth::kTop, Flags::kNone, 5, true, Reaches::kBatch,
         0},
        {"host, to all", Role::kHost, kAll, Depth::kTop, Flags::kNone, 5, false, Reaches::kPacket, -1},
        {"host, to one machine", Role::kHost, kOther, Depth::kTop, Flags::kNone, 5, false, Reaches::kPacket, kOther},
        {"host, to one machine, batching: to all", Role::kHost, kOther, Depth::kTop, Flags::kNone, 5, true,
         Reaches::kBatch, 0},
        {"batching, 464 bytes", Role::kHost, kAll, Depth::kTop, Flags::kNone, 464, true, Reaches::kBatch, 0},
        {"batching, 465 bytes", Role::kHost, kAll, Depth::kTop, Flags::kNone, 465, true, Reaches::kPacket, -1},
        {"batching, 492 bytes", Role::kClient, kAll, Depth::kTop, Flags::kNone, 492, true, Reaches::kPacket, -1},
        {"batching, urgent", Role::kHost, kAll, Depth::kTop, Flags::kUrgent, 5, true, Reaches::kPacket, -1},
        {"batching, wait for ack", Role::kClient, kAll, Depth::kTop, Flags::kWaitForAck, 5, true, Reaches::kPacket,
         -1},
        {"batching, nested", Role::kHost, kAll, Depth::kNested, Flags::kNone, 5, true, Reaches::kPacket, -1},
        {"batching, nested, 464 bytes", Role::kClient, kAll, Depth::kNested, Flags::kNone, 464, true,
         Reaches::kPacket, -1},
        {"nested, to the host on the host", Role::kHost, kHost, Depth::kNested, Flags::kNone, 5, true,
         Reaches::kNothing, 0},
        {"nested, offline", Role::kOffline, kAll, Depth::kNested, Flags::kNone, 5, true, Reaches::kNothing, 0},
    };
    for (const SendCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new session and link for each row, so that no sequence number, pending batch or
        // recorded packet carries over from the row before.
        NetSession session(kSkarnholdApplicationGuid);
        SessionLinkRecorder link(c.role == Role::kClient ? kClientId : kHostId);
        OpenAs(session, link, c.role);
        gNetSession = &session;
        gCapture = Capture{&session, &c};
        gBatchingEnabled = c.batching ? 1 : 0;

        if (c.depth == Depth::kTop) {
            SendProbe();
        } else {
            // The probe goes out from inside the execution of another message.
            ASSERT_TRUE(session.SendGameMessage(
                kAll, kOuterType, nullptr, 0,
                [](GameMessage* message) {
                    // Sending from here puts the probe at depth 2. Being nested keeps it out of
                    // the batch even when batching is on and the message is small.
                    if (message->header.type == kOuterType) SendProbe();
                },
                true));
        }
        // The probe runs here exactly once in each row, also where nothing travels: the local run
        // does not depend on the transport.
        EXPECT_EQ(gCapture.probeRuns, 1);
        EXPECT_EQ(gCapture.depthSeen, c.depth == Depth::kTop ? 1 : 2);
        EXPECT_EQ(gSendDepth, 0);
        EXPECT_EQ(session.GetLastStatus(), kNetStatusOk);

        // The outer message of a nested case is urgent, so online it went out first on its own.
        const size_t skip = c.depth == Depth::kNested && c.role != Role::kOffline ? 1 : 0;
        // Stops the row before the iterator below would step past the end of the list.
        ASSERT_GE(link.sent.size(), skip);
        if (skip != 0) {
            EXPECT_EQ(link.sent.front().Header().type, kOuterType);
        }
        // The split into what left during the send and what leaves at the pacing step tells a
        // direct packet from a batched one. Both lists are copies, so the second one takes nothing
        // from the first.
        const std::vector<LinkPacket> direct(link.sent.begin() + static_cast<long>(skip), link.sent.end());
        const size_t beforeFlush = link.sent.size();
        // The pacing step sends the pending batch, if there is one.
        session.UpdatePacing();
        const std::vector<LinkPacket> flushed(link.sent.begin() + static_cast<long>(beforeFlush), link.sent.end());
        switch (c.reaches) {
        case Reaches::kNothing:
            EXPECT_TRUE(direct.empty());
            EXPECT_TRUE(flushed.empty());
            break;
        case Reaches::kPacket: {
            ASSERT_EQ(direct.size(), 1u);
            EXPECT_TRUE(flushed.empty());
            const GameMessageHeader header = direct[0].Header();
            EXPECT_EQ(header.type, kProbeType);
            // The header names the sender by its index in the player table, while the target word
            // holds a player id or -1.
            EXPECT_EQ(header.sender, static_cast<uint16_t>(session.GetLocalIndex()));
            EXPECT_EQ(header.target, c.packetTarget);
            EXPECT_GT(header.sequence, 0);
            EXPECT_EQ(direct[0].bytes.size(), static_cast<size_t>(kGameMessageHeaderSize + c.payload));
            // The last byte equals the payload length less one, cut to eight bits, so a packet of
            // the right size with a damaged tail would still fail.
            EXPECT_EQ(direct[0].bytes.back(), static_cast<uint8_t>(c.payload - 1));
            break;
        }
        case Reaches::kBatch: {
            // Nothing leaves before the pacing step; then one batch of one record to everyone.
            EXPECT_TRUE(direct.empty());
            ASSERT_EQ(flushed.size(), 1u);
            const LinkPacket& batch = flushed[0];
            const GameMessageHeader header = batch.Header();
            EXPECT_EQ(header.type, kBatchRecord);
            EXPECT_EQ(header.target, -1);
            EXPECT_EQ(batch.bytes[kBatchCountOffset], 1);
            // Behind the 14-byte batch header comes a two-byte length, low byte first, which
            // counts the record's own header and payload but not itself. A payload of 5 gives 17,
            // and the whole batch is 14 + 2 + 17 = 33 bytes.
            const auto recordLength = static_cast<uint16_t>(batch.bytes[14] | (batch.bytes[15] << 8));
            EXPECT_EQ(recordLength, kGameMessageHeaderSize + c.payload);
            EXPECT_EQ(batch.bytes[16] | (batch.bytes[17] << 8), kProbeType);
            EXPECT_EQ(batch.bytes.size(), static_cast<size_t>(kBatchHeaderSize + 2 + recordLength));
            break;
        }
        }
    }
}

TEST_F(SendPathTest, PayloadsBeyondAPacketAreRefusedAndNotExecuted) {
    NetSession session(kSkarnholdApplicationGuid);
    SessionLinkRecorder link(kHostId);
    OpenAs(session, link, Role::kHost);
    // The executor has no captures, so the counter is static. It is set to 0 separately because a
    // static's initializer runs once, even if the test is repeated in one process.
    static int runs = 0;
    runs = 0;
    const GameMessageExecutor count = [](GameMessage*) { ++runs; };
    uint8_t payload[kGameMessagePayloadSize] = {};
    // The largest payload is still accepted, which places the limit between this call and the
    // next.
    EXPECT_TRUE(session.SendGameMessage(kGameMessageToAll, kProbeType, payload, kGameMessageMaxPayload, count, false));
    EXPECT_FALSE(session.SendGameMessage(kGameMessageToAll, kProbeType, payload, kGameMessageMaxPayload + 1, count,
                                         false));
    // A null payload is refused when a length comes with it. With length 0 it is accepted, as the
    // outer message of the nested cases shows.
    EXPECT_FALSE(session.SendGameMessage(kGameMessageToAll, kProbeType, nullptr, 4, count, false));
    // Only the accepted message was executed and sent. The refusals also left the nesting depth at
    // 0, so later sends still count as top level.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(gSendDepth, 0);
}

TEST_F(SendPathTest, ABatchIsSentFirstWhenTheNextRecordWouldNotFit) {
    NetSession session(kSkarnholdApplicationGuid);
    SessionLinkRecorder link(kHostId);
    OpenAs(session, link, Role::kHost);
    gBatchingEnabled = 1;
    uint8_t payload[kBatchablePayload] = {};
    // 14 + 2 + 12 + 452 = 480 bytes, then 18 more would pass 492.
    ASSERT_TRUE(session.SendGameMessage(kGameMessageToAll, kProbeType, payload, 452, nullptr, false));
    EXPECT_EQ(session.BatchLength(), 480);
    EXPECT_TRUE(link.sent.empty());
    // This record needs 2 + 12 + 4 = 18 bytes and 480 + 18 is 498, over the limit. The full batch
    // leaves during this very call, without waiting for the pacing step, and the record opens a
    // new batch of 14 + 2 + 16 = 32 bytes.
    ASSERT_TRUE(session.SendGameMessage(kGameMessageToAll, kProbeType, payload, 4, nullptr, false));
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0].bytes.size(), 480u);
    EXPECT_EQ(session.BatchLength(), kBatchHeaderSize + 2 + 16);
    // Three small ones share one packet: 14 + 3 x (2 + 17).
    session.FlushBroadcastBatch();
    // The flush above sent the 32-byte batch left from before; dropping it here lets the counts
    // below start at zero.
    link.sent.clear();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.SendGameMessage(0, kProbeType, payload, 5, nullptr, false));
    session.UpdatePacing();
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0].bytes.size(), 71u);
    EXPECT_EQ(link.sent[0].bytes[kBatchCountOffset], 3);
    // Nothing pending: the next pacing step sends nothing.
    session.UpdatePacing();
    EXPECT_EQ(link.sent.size(), 1u);
}

TEST_F(SendPathTest, TheLocalCopyNamesTheSenderByItsTableIndex) {
    struct Case {
        const char* name;
        Role role;
        // The client is 1 because OpenAs enters it in the table after the host. An offline machine
        // is the first entry of its own table, so it shares index 0 with a host.
        uint16_t sender;
    } kCases[] = {{"offline", Role::kOffline, 0}, {"host", Role::kHost, 0}, {"client", Role::kClient, 1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        NetSession session(kSkarnholdApplicationGuid);
        SessionLinkRecorder link(c.role == Role::kClient ? kClientId : kHostId);
        OpenAs(session, link, c.role);
        static uint16_t seen = 0xFFFF;
        // Set again for each row to a value no row expects, so an executor that never ran can't
        // pass on the index seen in the row before.
        seen = 0xFFFF;
        ASSERT_TRUE(session.SendGameMessage(kGameMessageToAll, kProbeType, nullptr, 0,
                                            [](GameMessage* m) { seen = m->header.sender; }, false));
        EXPECT_EQ(seen, c.sender);
    }
}

}  // namespace

// The session records the session applies before the executor: the player table kept by records
// 0 and 5, the host's records refused from anyone else, record 9 for the transport, and received
// packets and batches checked before anything is handed on.

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/NetSession.h"
#include "net/ScreenMessageHooks.h"
#include "net/SessionRecords.h"
#include "tests/net/SessionLinkRecorder.h"
#include "tests/support/ScopedGameState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// What the session passed on to the executor. Its size tells whether a record was handed on or
// kept back, and the messages are copies, so they stay readable after the delivery has returned.
std::vector<GameMessage> gHanded;

void Hand(GameMessage* message) { gHanded.push_back(*message); }

class SessionRecordsTest : public ::testing::Test {
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        gHanded.clear();
        // The count of dropped messages is global and would otherwise carry over from earlier
        // tests.
        ResetDroppedMessageCount();
    }
    void TearDown() override {
        gNetSession = nullptr;
        // One test installs a hook that reads its own static; the hooks are put back to empty so
        // that no later test calls it.
        gScreenMessageHooks = ScreenMessageHooks{};
        gHanded.clear();
    }

    void Open(Role role) {
        OpenAs(mSession, mLink, role);
        gNetSession = &mSession;
    }
    // The length is that of the payload alone; the header is added here, since the session counts
    // a record from its first header byte.
    void Deliver(const GameMessage& message, int32_t payloadLength) {
        mSession.DeliverRecord(&message, kGameMessageHeaderSize + payloadLength, Hand);
    }

    NetSession mSession{kSkarnholdApplicationGuid};
    SessionLinkRecorder mLink{kHostId};
};

TEST_F(SessionRecordsTest, HostingGivesATableOfOneHost) {
    Open(Role::kOffline);
    EXPECT_EQ(mSession.GetPlayerCount(), 1);
    EXPECT_EQ(mSession.GetLocalIndex(), 0);
    EXPECT_TRUE(mSession.IsHost());
    EXPECT_EQ(mSession.GetPlayerDpid(0), NetSession::kOfflinePlayerDpid);
    EXPECT_STREQ(mSession.GetPlayerEntry(0).name, "me");
    // An index past the table gives -1 and sets the session's status. The status is read right
    // after the call, because it holds the outcome of the latest one.
    EXPECT_EQ(mSession.GetPlayerDpid(5), -1);
    EXPECT_EQ(mSession.GetLastStatus(), kNetStatusIndexOutOfRange);
}

TEST_F(SessionRecordsTest, PlayerJoinedRecordsGrowTheTableOnlyInStep) {
    struct Case {
        const char* name;
        int32_t index;
        int32_t newCount;
        uint16_t sender;
        bool applied;
    } kCases[] = {
        {"the next index", 2, 3, 0, true},
        {"index 3 while the count is 2", 3, 4, 0, false},
        {"a count that skips", 2, 4, 0, false},
        {"an index behind the count", 1, 2, 0, false},
        {"from a player who is not the host", 2, 3, 1, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The accepted row grows the table, so each row needs a session of its own that starts at
        // two.
        NetSession session(kSkarnholdApplicationGuid);
        SessionLinkRecorder link(kHostId);
        OpenAs(session, link, Role::kHost);
        gHanded.clear();
        GameMessage joined = PlayerJoined(kThirdId, "third", c.index, c.newCount);
        joined.header.sender = c.sender;
        session.DeliverRecord(&joined, kGameMessageHeaderSize + kPlayerJoinedRecordSize, Hand);
        EXPECT_EQ(session.GetPlayerCount(), c.applied ? 3 : 2);
        EXPECT_EQ(gHanded.size(), c.applied ? 1u : 0u);
        // A record from the wrong sender ends in the same status as one with the wrong numbers.
        EXPECT_EQ(session.GetLastStatus(), c.applied ? kNetStatusOk : kNetStatusTableMismatch);
        if (c.applied) {
            EXPECT_EQ(session.GetPlayerDpid(2), static_cast<int32_t>(kThirdId));
            EXPECT_STREQ(session.GetPlayerEntry(2).name, "third");
            // The newcomer learns where this machine's numbering stands.
            ASSERT_EQ(link.sent.size(), 1u);
            EXPECT_EQ(link.sent[0].Header().type, kSequenceSyncRecord);
            // The sync is addressed to the newcomer alone, by id and not by table index.
            EXPECT_EQ(link.sent[0].Header().target, static_cast<int32_t>(kThirdId));
        } else {
            EXPECT_TRUE(link.sent.empty());
        }
    }
}

TEST_F(SessionRecordsTest, ATableHoldsAtMostEightPlayers) {
    Open(Role::kHost);
    // Opening as a host already fills indexes 0 and 1, so the loop starts at 2 and goes on to the
    // last slot. Each record is in step with the count left by the one before.
    for (int32_t index = 2; index < kNetPlayerSlots; ++index) {
        Deliver(PlayerJoined(0x100 + index, "p", index, index + 1), kPlayerJoinedRecordSize);
    }
    EXPECT_EQ(mSession.GetPlayerCount(), kNetPlayerSlots);
    // Index 8 with count 9 is in step, so only the limit on slots can refuse it.
    Deliver(PlayerJoined(0x200, "ninth", kNetPlayerSlots, kNetPlayerSlots + 1), kPlayerJoinedRecordSize);
    EXPECT_EQ(mSession.GetPlayerCount(), kNetPlayerSlots);
    EXPECT_EQ(mSession.GetLastStatus(), kNetStatusTableMismatch);
}

TEST_F(SessionRecordsTest, ThePlayerTableReplacesAJoinersTableWhenItComesFromTheHostAndFits) {
    struct Case {
        const char* name;
        Role role;
        int32_t count;
        uint16_t sender;
        int32_t payload;
        bool applied;
    } kCases[] = {
        {"three players", Role::kClient, 3, 0, kPlayerTableRecordSize, true},
        {"eight players", Role::kClient, 8, 0, kPlayerTableRecordSize, true},
        {"nine players", Role::kClient, 9, 0, kPlayerTableRecordSize, false},
        {"a negative count", Role::kClient, -1, 0, kPlayerTableRecordSize, false},
        {"from a player who is not the host", Role::kClient, 3, 1, kPlayerTableRecordSize, false},
        {"a short record", Role::kClient, 3, 0, kPlayerTableRecordSize - 1, false},
        {"on the host", Role::kHost, 3, 0, kPlayerTableRecordSize, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        NetSession session(kSkarnholdApplicationGuid);
        SessionLinkRecorder link(c.role == Role::kHost ? kHostId : kClientId);
        OpenAs(session, link, c.role);
        gHanded.clear();
        // The record always holds eight ids; only the count says how many are valid. With a count
        // of 3, the players are 0x44, 0x55 and 0x66.
        GameMessage table = PlayerTable({0x44, 0x55, 0x66, 1, 2, 3, 4, 5}, c.count);
        table.header.sender = c.sender;
        session.DeliverRecord(&table, kGameMessageHeaderSize + c.payload, Hand);
        EXPECT_EQ(gHanded.size(), c.applied ? 1u : 0u);
        if (c.applied) {
            EXPECT_EQ(session.GetPlayerCount(), c.count);
            // The host is whoever stands first in the new table, so its id changes from 0x10 to
            // 0x44 along with the entries.
            EXPECT_EQ(session.GetHostDpid(), 0x44u);
            EXPECT_EQ(session.GetPlayerDpid(1), 0x55);
        } else {
            // A refused table leaves the old one whole: still two players, with the first host at
            // index 0.
            EXPECT_EQ(session.GetPlayerCount(), 2);
            EXPECT_EQ(session.GetPlayerDpid(0), static_cast<int32_t>(kHostId));
        }
    }
}

TEST_F(SessionRecordsTest, TheHostsOtherRecordsAndTheSequenceSync) {
    struct Case {
        const char* name;
        Role role;
        uint16_t type;
        uint16_t sender;
        bool lobbyShown;
        bool handed;
        int32_t countAfter;
    } kCases[] = {
        {"game started, on a joiner", Role::kClient, kGameAlreadyStartedRecord, 0, false, true, 0},
        {"game started, on the host", Role::kHost, kGameAlreadyStartedRecord, 0, false, false, 2},
        {"game started, not from the host", Role::kClient, kGameAlreadyStartedRecord, 1, false, false, 2},
        {"host moved, in the lobby, on the host", Role::kHost, kHostMovedRecord, 0, true, true, 2},
        {"host moved, in play, on the host", Role::kHost, kHostMovedRecord, 0, false, false, 2},
        {"host moved, in play, elsewhere", Role::kClient, kHostMovedRecord, 0, false, true, 2},
        {"host moved, not from the host", Role::kClient, kHostMovedRecord, 1, true, false, 2},
        {"sequence sync", Role::kClient, kSequenceSyncRecord, 0, false, false, 2},
        {"a game message", Role::kClient, 250, 1, false, true, 2},
        {"a type the session keeps no record of", Role::kClient, 2, 1, false, true, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        NetSession session(kSkarnholdApplicationGuid);
        SessionLinkRecorder link(c.role == Role::kHost ? kHostId : kClientId);
        OpenAs(session, link, c.role);
        gNetSession = &session;
        // Clears the transport's numbering left by opening the session, so the 41 found below can
        // only come from this record.
        session.Transport().Reset();
        // The hook is a lambda without captures, so the row's answer has to reach it through a
        // static, which is set anew for each row.
        static bool shown = false;
        shown = c.lobbyShown;
        gScreenMessageHooks.lobbyShown = [] { return shown; };
        gHanded.clear();
        // Four bytes serve as the payload for each type here. Only the sequence sync row looks at
        // the value again.
        const int32_t value = 41;
        GameMessage record = MakeRecord(c.type, c.sender, &value, sizeof value);
        session.DeliverRecord(&record, kGameMessageHeaderSize + 4, Hand);
        EXPECT_EQ(gHanded.size(), c.handed ? 1u : 0u);
        EXPECT_EQ(session.GetPlayerCount(), c.countAfter);
        // The sync isn't handed on because the transport uses it: the value becomes the last
        // number delivered from player 0, so the next packet expected from there is 42.
        if (c.type == kSequenceSyncRecord) {
            EXPECT_EQ(session.Transport().GetLastDeliveredSeq(0), 41);
        }
    }
}

TEST_F(SessionRecordsTest, ReceivedPacketsAreCheckedAgainstTheSizeTable) {
    Open(Role::kClient);
    struct Case {
        const char* name;
        uint16_t type;
        int32_t payload;
        bool handed;
    } kCases[] = {
        {"a walk step of its 5 bytes", 310, 5, true},
        {"a walk step cut short", 310, 4, false},
        {"a walk step with more behind it", 310, 6, false},
        {"a type without a row", 999, 7, true},
        {"the largest packet", 3021, 480, true},
        {"a header alone of a type with a payload", 311, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        gHanded.clear();
        uint8_t packet[kGameMessagePacketSize] = {};
        const GameMessage message = MakeRecord(c.type, 0, nullptr, 0);
        std::memcpy(packet, &message.header, sizeof message.header);
        // Filled with a value other than zero, so the zero found just behind the payload was put
        // there by the session and is not left from this buffer.
        std::memset(packet + kGameMessageHeaderSize, 0x5A, static_cast<size_t>(c.payload));
        mSession.DeliverReceived(packet, kGameMessageHeaderSize + c.payload, Hand);
        ASSERT_EQ(gHanded.size(), c.handed ? 1u : 0u);
        // What lies past the received bytes reads as zero.
        if (c.handed && c.payload < kGameMessagePayloadSize) {
            EXPECT_EQ(gHanded[0].payload[c.payload], 0);
        }
    }
    // The cases above also drop messages, so the two below are counted from here.
    const int32_t dropped = DroppedMessageCount();
    uint8_t big[kGameMessageReceiveSize] = {};
    // One byte over the largest packet, then one byte short of a header. Both are dropped and
    // counted before any field is read from them.
    mSession.DeliverReceived(big, kGameMessagePacketSize + 1, Hand);
    mSession.DeliverReceived(big, kGameMessageHeaderSize - 1, Hand);
    EXPECT_EQ(DroppedMessageCount(), dropped + 2);
}

// A batch as a peer builds it: records of (type, payload length), sender index 1.
std::vector<uint8_t> Batch(const std::vector<std::pair<uint16_t, int>>& records, int16_t count) {
    // The count is a parameter of its own, not taken from the list, so a batch can claim more or
    // fewer records than it carries, or a negative number.
    std::vector<uint8_t> bytes(kBatchHeaderSize, 0);
    bytes[0] = kBatchRecord;
    // The low byte of the batch's sender word, which applies to each record inside it.
    bytes[2] = 1;
    std::memcpy(bytes.data() + kBatchCountOffset, &count, sizeof count);
    uint8_t tag = 1;
    for (const auto& [type, length] : records) {
        // The length covers the inner header as well: a payload of 5 gives 12 + 5 = 17, written
        // low byte first.
        const auto recordLength = static_cast<uint16_t>(kGameMessageHeaderSize + length);
        bytes.push_back(static_cast<uint8_t>(recordLength));
        bytes.push_back(static_cast<uint8_t>(recordLength >> 8));
        GameMessageHeader header{type, 5, 0, 0};  // an inner sender the batch's overrides
        const auto* h = reinterpret_cast<const uint8_t*>(&header);
        bytes.insert(bytes.end(), h, h + sizeof header);
        // The first record is filled with 1, the second with 2 and so on, so a test can tell from
        // the payload which record it was given.
        for (int i = 0; i < length; ++i) bytes.push_back(tag);
        ++tag;
    }
    return bytes;
}

TEST_F(SessionRecordsTest, ABatchHandsOnItsRecordsInOrderUntilOneDoesNotFit) {
    Open(Role::kClient);
    struct Case {
        const char* name;
        std::vector<std::pair<uint16_t, int>> records;
        int16_t count;
        int cut;  // bytes taken off the end
        std::vector<uint16_t> handed;
    } kCases[] = {
        {"three records", {{310, 5}, {311, 16}, {312, 15}}, 3, 0, {310, 311, 312}},
        {"a count beyond the records", {{310, 5}, {311, 16}}, 5, 0, {310, 311}},
        {"a count of fewer", {{310, 5}, {311, 16}}, 1, 0, {310}},
        {"a negative count", {{310, 5}}, -3, 0, {}},
        {"the last record cut short", {{310, 5}, {311, 16}}, 2, 1, {310}},
        {"a record of the wrong size", {{310, 5}, {311, 15}, {312, 15}}, 3, 0, {310}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        gHanded.clear();
        std::vector<uint8_t> bytes = Batch(c.records, c.count);
        // One byte off the end leaves the last record's length pointing past the batch, so that
        // record is not handed on with a missing byte.
        bytes.resize(bytes.size() - static_cast<size_t>(c.cut));
        mSession.UnpackBatch(bytes.data(), static_cast<int32_t>(bytes.size()), Hand);
        ASSERT_EQ(gHanded.size(), c.handed.size());
        for (size_t i = 0; i < c.handed.size(); ++i) {
            EXPECT_EQ(gHanded[i].header.type, c.handed[i]);
            // Each inner header says 5, but the sender read is the batch's own 1.
            EXPECT_EQ(gHanded[i].header.sender, 1);
            EXPECT_EQ(gHanded[i].payload[0], i + 1);
        }
    }
    // A record length field reaching past the batch.
    gHanded.clear();
    std::vector<uint8_t> bytes = Batch({{310, 5}}, 1);
    // Overwrites the low byte of the first length, which was 17. The record would then need 200
    // bytes where 17 remain, so nothing is handed on.
    bytes[kBatchHeaderSize] = 200;
    mSession.UnpackBatch(bytes.data(), static_cast<int32_t>(bytes.size()), Hand);
    EXPECT_TRUE(gHanded.empty());
}

TEST_F(SessionRecordsTest, AReceivedBatchReachesTheHandlerThroughThePump) {
    Open(Role::kClient);
    const std::vector<uint8_t> bytes = Batch({{310, 5}, {312, 15}}, 2);
    std::vector<uint8_t> packet = bytes;
    const int32_t sequence = 1;
    const int32_t all = -1;
    // Unlike UnpackBatch, the pump takes the packet through the transport, which needs a sequence
    // number at offset 4 and a target at 8. Numbering starts at 1 for a sender not heard from yet,
    // and -1 means everyone.
    std::memcpy(packet.data() + 4, &sequence, sizeof sequence);
    std::memcpy(packet.data() + 8, &all, sizeof all);
    packet[2] = 0;  // from the host
    mLink.incoming.push_back({kHostId, packet});
    // A packet for another machine is not executed here.
    std::vector<uint8_t> other = packet;
    const int32_t elsewhere = static_cast<int32_t>(kThirdId);
    const int32_t next = 2;
    // It carries the next number in the host's sequence and a target that is neither everyone nor
    // this machine.
    std::memcpy(other.data() + 4, &next, sizeof next);
    std::memcpy(other.data() + 8, &elsewhere, sizeof elsewhere);
    mLink.incoming.push_back({kHostId, other});
    // A single call works through both queued packets.
    mSession.Pump(Hand);
    ASSERT_EQ(gHanded.size(), 2u);
    EXPECT_EQ(gHanded[0].header.type, 310);
    EXPECT_EQ(gHanded[1].header.type, 312);
    // The packet for the other machine still counts as delivered, so the host's numbering moves on
    // to 2 although its records were not executed.
    EXPECT_EQ(mSession.Transport().GetLastDeliveredSeq(0), 2);
}

TEST_F(SessionRecordsTest, OnceSendersAreCheckedAPacketFromOutsideTheTableIsDropped) {
    Open(Role::kClient);
    // Switched on after opening, when the table already holds the host that the second packet
    // comes from.
    mSession.Transport().SetCheckSenders(true);
    ResetDroppedMessageCount();
    // Type 310 needs exactly five payload bytes, so neither packet is refused for its size; only
    // the peer it comes from decides.
    const auto packet = [](int32_t sequence, uint16_t claimedSender) {
        uint8_t bytes[kGameMessageHeaderSize + 5] = {};
        const GameMessageHeader header = {310, claimedSender, sequence, -1};
        std::memcpy(bytes, &header, sizeof header);
        return std::vector<uint8_t>(bytes, bytes + sizeof bytes);
    };
    // Claiming index 0 doesn't help: the peer's id 0x30 is not in the table. The host's packet
    // below has sequence 1 as well and is still handed on, so the dropped one did not use up the
    // number.
    mLink.incoming.push_back({kThirdId, packet(1, 0)});
    // The sender word is the transport's to write: the host's id makes it index 0 whatever it says.
    mLink.incoming.push_back({kHostId, packet(1, 1)});
    mSession.Pump(Hand);
    ASSERT_EQ(gHanded.size(), 1u);
    EXPECT_EQ(gHanded[0].header.sender, 0);
    EXPECT_EQ(DroppedMessageCount(), 1);
}

TEST_F(SessionRecordsTest, OfflineNothingIsUnpackedOrPumped) {
    Open(Role::kOffline);
    const std::vector<uint8_t> bytes = Batch({{310, 5}}, 1);
    // The batch is well formed and would be handed on in a joined session; being offline is the
    // only reason it isn't.
    mSession.UnpackBatch(bytes.data(), static_cast<int32_t>(bytes.size()), Hand);
    mSession.Pump(Hand);
    EXPECT_TRUE(gHanded.empty());
    // Leaving an offline game neither waits nor fails.
    EXPECT_EQ(mSession.CloseAndClearPlayers(), kNetStatusOk);
    EXPECT_EQ(mSession.GetPlayerCount(), 0);
    // With the table empty, this machine has no place in it, and -1 says so where index 0 would
    // still name a player.
    EXPECT_EQ(mSession.GetLocalIndex(), -1);
}

}  // namespace

/*
 * Stands in for the network under a session, so tests can look at what would leave the machine and
 * decide what arrives. Packets the session sends are appended to one list, and packets a test
 * queues are handed back one at a time when the session asks for them. The record builders make
 * the host's messages about players, and OpenAs feeds them straight into the session to bring its
 * player table to a known state. A session keeps a pointer to its link, so the link has to live as
 * long as the session uses it.
 */
#pragma once
// A player service that records what the session hands it and feeds it packets as if peers had
// sent them, plus sessions set up as an offline machine, an online host and an online client.

#include "net/GameMessage.h"
#include "net/NetSession.h"
#include "net/SessionLink.h"
#include "net/SessionRecords.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

struct LinkPacket {
    uint32_t peer = 0;  // the addressee of a sent packet, the sender of a received one
    std::vector<uint8_t> bytes;

    // Copies the header out instead of casting, as the bytes have no promised alignment. The
    // packet must hold at least a whole header.
    GameMessageHeader Header() const {
        GameMessageHeader header{};
        std::memcpy(&header, bytes.data(), sizeof header);
        return header;
    }
};

class SessionLinkRecorder : public SessionLink {
public:
    explicit SessionLinkRecorder(uint32_t localId) : mLocalId(localId) {}

    // The name is ignored: the id was fixed when the recorder was made, so tests know it
    // beforehand.
    uint32_t CreatePlayer(const char*) override { return mLocalId; }
    void Send(uint32_t toId, const uint8_t* packet, int32_t length) override {
        sent.push_back({toId, std::vector<uint8_t>(packet, packet + length)});
    }
    // Returns 0 when nothing waits. Otherwise it copies no more than the capacity but returns the
    // packet's full length, so the caller can tell that a packet was too long for its buffer.
    int32_t Receive(uint32_t* fromId, uint8_t* buffer, int32_t capacity) override {
        if (incoming.empty()) return 0;
        // Taken as a copy, since removing the entry from the queue would leave a reference
        // dangling.
        const LinkPacket packet = incoming.front();
        incoming.pop_front();
        *fromId = packet.peer;
        const auto length = static_cast<int32_t>(packet.bytes.size());
        std::memcpy(buffer, packet.bytes.data(), static_cast<size_t>(length < capacity ? length : capacity));
        return length;
    }

    std::vector<LinkPacket> sent;
    std::deque<LinkPacket> incoming;

private:
    uint32_t mLocalId;
};

// Ids well away from 0 and 1, which as send targets mean everyone and the host, and from the small
// table indexes.
inline constexpr uint32_t kHostId = 0x10;
inline constexpr uint32_t kClientId = 0x20;
inline constexpr uint32_t kThirdId = 0x30;

// The message starts zeroed, so what lies past the given length reads as zero. With length 0 the
// payload pointer is not touched and may be null.
inline GameMessage MakeRecord(uint16_t type, uint16_t sender, const void* payload, int32_t length) {
    GameMessage message = {};
    message.header.type = type;
    message.header.sender = sender;
    message.header.sequence = -1;
    message.header.target = -1;
    if (length > 0) std::memcpy(message.payload, payload, static_cast<size_t>(length));
    return message;
}

// Index and count are taken as given, not derived from each other, so a test can also build a
// record that is out of step. A session of two accepts index 2 with count 3.
inline GameMessage PlayerJoined(uint32_t id, const char* name, int32_t index, int32_t newCount) {
    PlayerJoinedRecord joined;
    joined.id = id;
    // One byte less than the field is copied, so a long name can't overwrite the place of the
    // terminator.
    std::strncpy(joined.name, name, sizeof joined.name - 1);
    joined.index = index;
    joined.newCount = newCount;
    uint8_t payload[kPlayerJoinedRecordSize];
    PlayerJoinedRecord::Layout::Encode(joined, payload);
    return MakeRecord(kPlayerJoinedRecord, 0, payload, sizeof payload);
}

// The count is independent of the ids, so a table can claim more players than it has entries for,
// or fewer. Ids beyond the table's slots are left out, and the names are a, b, c by position.
inline GameMessage PlayerTable(const std::vector<uint32_t>& ids, int32_t count) {
    PlayerTableRecord table;
    for (size_t i = 0; i < ids.size() && i < kNetPlayerSlots; ++i) {
        table.entries[i].id = ids[i];
        table.entries[i].name[0] = static_cast<char>('a' + i);
    }
    table.count = count;
    uint8_t payload[kPlayerTableRecordSize];
    PlayerTableRecord::Layout::Encode(table, payload);
    return MakeRecord(kPlayerTableRecord, 0, payload, sizeof payload);
}

enum class Role { kOffline, kHost, kClient };

// Opens the session as the role: offline alone; a host of two (itself 0x10, a client 0x20); the
// client 0x20 of that host. The link's record starts empty.
inline void OpenAs(NetSession& session, SessionLinkRecorder& link, Role role) {
    NetConnectionRecord connection = {};
    connection.kind = kConnectionTcpIp;
    session.SetPlayerName("me");
    if (role == Role::kOffline) {
        (void)session.OpenConnection(connection, true);
        (void)session.HostSession("game", 6, nullptr);
        return;
    }
    session.SetLink(&link);
    (void)session.OpenConnection(connection, false);
    if (role == Role::kHost) {
        (void)session.HostSession("game", 6, nullptr);
        // Hosting gives a table of one, so the client joins at index 1 and makes the count 2.
        // Without an executor the record only changes the table.
        const GameMessage joined = PlayerJoined(kClientId, "you", 1, 2);
        session.DeliverRecord(&joined, kGameMessageHeaderSize + kPlayerJoinedRecordSize, nullptr);
    } else {
        (void)session.JoinSession(nullptr);
        // A joiner first takes over the table with just the host in it, then learns of its own
        // entry at index 1. The order matters: a joined record is accepted only when its index
        // equals the current count.
        const GameMessage table = PlayerTable({kHostId}, 1);
        session.DeliverRecord(&table, kGameMessageHeaderSize + kPlayerTableRecordSize, nullptr);
        const GameMessage joined = PlayerJoined(kClientId, "me", 1, 2);
        session.DeliverRecord(&joined, kGameMessageHeaderSize + kPlayerJoinedRecordSize, nullptr);
    }
    // A host answers a joining player with a sequence sync, so opening leaves traffic that tests
    // would otherwise count as their own.
    link.sent.clear();
}

/*
 * Keeps the state of one network session: the connection, the player table and the batch of small
 * outgoing messages. A game message from SendGameMessage goes to the transport or into the batch,
 * and then through DeliverRecord to the local handler, so the sender executes its own messages as
 * well. DeliverReceived checks the length of a received packet and joins the same path.
 * DeliverRecord handles the session's own records, such as joins, tables and batches, before or
 * instead of calling the handler. OpenConnection has to come before HostSession or JoinSession,
 * and Pump sends the pending batch and polls the transport.
 */
#include "net/NetSession.h"

#include "engine/core/GameState.h"
#include "net/GameMessageDispatch.h"
#include "net/ScreenMessageHooks.h"
#include "net/SessionLink.h"

#include <cstdio>
#include <cstring>

NetGuid gNetApplicationGuid = {};
NetSession* gNetSession = nullptr;
GAME_STATE(gNetSession);
// Number of SendGameMessage calls in progress. It exceeds 1 when a handler run by a local delivery
// sends a message of its own.
int16_t gSendDepth = 0;
GAME_STATE(gSendDepth);
uint8_t gBatchingEnabled = 0;
GAME_STATE(gBatchingEnabled);

namespace {

// A name that is too long is cut to kNetPlayerNameSize - 1 characters and still terminated; null
// becomes an empty name.
void CopyName(char (&out)[kNetPlayerNameSize], const char* name) {
    std::snprintf(out, sizeof out, "%s", name != nullptr ? name : "");
}

// GetPlayerEntry returns a reference, so an index outside the table needs an entry that outlives
// the call.
const NetPlayerEntry kNoEntry = {};

}  // namespace

NetSession::NetSession(const NetGuid& applicationGuid) : mGuid(applicationGuid) { ResetPacing(); }

NetSession::~NetSession() { Close(); }

int32_t NetSession::ConnectFromLobby(LobbyConnection* out, GameMessageExecutor, int32_t) {
    if (out) std::memset(out, 0, sizeof *out);
    return -1;
}

void NetSession::ClearTable() {
    for (NetPlayerEntry& entry : mPlayers) entry = NetPlayerEntry{};
    mPlayerCount = 0;
    mLocalIndex = -1;
}

// Starts from an empty table and a machine that is not the host. Offline needs no link and keeps
// whatever kind it is given; online fails without a link, and a kind other than modem, IPX or
// TCP/IP is stored as -1 though the connection still opens.
bool NetSession::OpenConnection(const NetConnectionRecord& connection, bool offline) {
    ClearTable();
    mGameStarted = false;
    mLocalDpid = 0;
    mIsHost = false;
    mOffline = offline;
    if (offline) {
        mLastStatus = kNetStatusOk;
        mConnectionOpen = true;
        mConnectionType = connection.kind;
        return true;
    }
    if (mLink == nullptr) {
        mLastStatus = kNetStatusNoLink;
        return false;
    }
    const bool known = connection.kind == kConnectionModem || connection.kind == kConnectionIpx ||
                       connection.kind == kConnectionTcpIp;
    mConnectionType = known ? connection.kind : -1;
    mLastStatus = kNetStatusOk;
    mConnectionOpen = true;
    return true;
}

void NetSession::SetPlayerName(const char* name) { CopyName(mPlayerName, name); }

bool NetSession::HostSession(const char* name, int32_t, GameMessageExecutor handler) {
    if (!mConnectionOpen) return false;
    std::snprintf(mSessionName, sizeof mSessionName, "%s", name != nullptr ? name : "");
    uint32_t id = kOfflinePlayerDpid;
    if (!mOffline) {
        // An id of 0 stands for failure here, with or without a link.
        id = mLink != nullptr ? mLink->CreatePlayer(mPlayerName) : 0;
        if (id == 0) {
            mLastStatus = kNetStatusCreatePlayerFailed;
            return false;
        }
    }
    // These are set before the joined record is delivered: DeliverRecord accepts it only from
    // mHostIndex, and ApplyPlayerJoined finds the local player by comparing the record's id with
    // mLocalDpid.
    mLocalDpid = id;
    mHostDpid = id;
    mIsHost = true;
    mHostIndex = 0;
    // The table takes the host as player 0 through the same record every joiner gets.
    PlayerJoinedRecord joined;
    joined.id = id;
    CopyName(joined.name, mPlayerName);
    joined.index = 0;
    joined.newCount = 1;
    // The table must be empty at this point, since ApplyPlayerJoined takes index 0 with a new
    // count of 1 only when mPlayerCount is 0.
    ClearTable();
    GameMessage message = {};
    message.header.type = kPlayerJoinedRecord;
    message.header.sequence = -1;
    message.header.target = -1;
    PlayerJoinedRecord::Layout::Encode(joined, message.payload);
    DeliverRecord(&message, kGameMessageHeaderSize + kPlayerJoinedRecordSize, handler);
    mInSession = true;
    return true;
}

// Only obtains an id. The table stays as it is and mLocalIndex unset until the host's records
// arrive through DeliverRecord.
bool NetSession::JoinSession(GameMessageExecutor) {
    if (mOffline || !mConnectionOpen || mLink == nullptr) return false;
    const uint32_t id = mLink->CreatePlayer(mPlayerName);
    if (id == 0) {
        mLastStatus = kNetStatusCreatePlayerFailed;
        return false;
    }
    mLocalDpid = id;
    mIsHost = false;
    mHostIndex = 0;
    mInSession = true;
    return true;
}

int32_t NetSession::GetPlayerDpid(int32_t index) {
    if (index < 0 || index >= mPlayerCount) {
        mLastStatus = kNetStatusIndexOutOfRange;
        return -1;
    }
    return static_cast<int32_t>(mPlayers[index].id);
}

int32_t NetSession::FindPlayerIndex(uint32_t id) {
    // Only the first mPlayerCount entries are searched, so the zero ids of empty slots cannot
    // match.
    for (int32_t i = 0; i < mPlayerCount; ++i) {
        if (mPlayers[i].id == id) return i;
    }
    mLastStatus = kNetStatusNoSuchPlayer;
    return -1;
}

const NetPlayerEntry& NetSession::GetPlayerEntry(int32_t index) const {
    return index >= 0 && index < mPlayerCount ? mPlayers[index] : kNoEntry;
}

// The player table and the last status stay readable after this, unlike after
// CloseAndClearPlayers.
void NetSession::Close() {
    // Offline nothing was ever queued for a peer, so there is nothing to drain or wait for.
    mConnectionOpen = false;
    mOffline = false;
    mInSession = false;
    mGameStarted = false;
    mIsHost = false;
}

int32_t NetSession::CloseAndClearPlayers() {
    mConnectionOpen = false;
    mInSession = false;
    ClearTable();
    mGameStarted = false;
    mOffline = false;
    mLastStatus = kNetStatusOk;
    return kNetStatusOk;
}

// Sends the batch gathered since the last call before polling, and hands the transport its handler
// before Poll can deliver anything. Offline there is nothing to do, as SendGameMessage has already
// run each message locally.
void NetSession::Pump(GameMessageExecutor handler) {
    if (mOffline) return;
    UpdatePacing();
    if (mLink == nullptr) return;
    mTransport.SetDeliveryHandler(handler);
    mTransport.Poll();
}

// Without a session object this machine counts as the host, so host-only handlers also work in a
// game without a network.
bool IsHostMachine() { return gNetSession == nullptr || gNetSession->IsHost(); }

bool NetSession::SendGameMessage(int32_t target, uint16_t type, const void* payload, int32_t payloadLength,
                                 GameMessageExecutor handler, bool urgent, int32_t, int32_t, int32_t waitForAck) {
    // Refusals come before gSendDepth is raised; past this point there is one way out, which
    // lowers it again. An early return added in between would leave the depth too high and keep
    // later messages out of the batch.
    if (payloadLength < 0 || payloadLength > kGameMessageMaxPayload) return false;
    if (payloadLength > 0 && payload == nullptr) return false;
    ++gSendDepth;

    // The destination stays 0 for a message to everyone. A message to the host is not transmitted
    // when this machine is the host, but is still delivered locally below.
    bool transmit = !mOffline && mLink != nullptr;
    uint32_t destination = 0;
    if (target == kGameMessageToHost) {
        if (mIsHost) transmit = false;
        destination = mHostDpid;
    } else if (target != kGameMessageToAll) {
        destination = static_cast<uint32_t>(target);
    }

    GameMessage message = {};
    message.header.type = type;
    // A session without a table yet delivers as entry 0, the entry an offline host takes.
    message.header.sender = static_cast<uint16_t>(mLocalIndex >= 0 ? mLocalIndex : 0);
    message.header.sequence = -1;
    message.header.target = target;
    if (payloadLength > 0) std::memcpy(message.payload, payload, static_cast<size_t>(payloadLength));
    const int32_t length = kGameMessageHeaderSize + payloadLength;

    if (transmit) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&message);
        // Urgent messages go straight out like acknowledged ones: the batch would hold them back
        // until the next pacing step.
        if (payloadLength <= kBatchablePayload && waitForAck == 0 && !urgent && gSendDepth == 1 &&
            gBatchingEnabled != 0) {
            // Reached only by a small, non-urgent message that needs no acknowledgement, sent from
            // outside any handler while batching is on. For example, one sent by a handler at
            // depth 2 goes straight to the transport.
            AddToBatch(bytes, length);
        } else {
            const int32_t sequence = mTransport.Send(bytes, length, false, destination);
            if (waitForAck != 0) mTransport.WaitForAck(sequence);
        }
    }

    // The tap sees the message before the local handler runs, whether or not it was transmitted.
    if (mOutgoingTap != nullptr) mOutgoingTap(mOutgoingTapContext, message);
    DeliverRecord(&message, length, handler);
    mLastStatus = kNetStatusOk;
    --gSendDepth;
    return true;
}

bool NetSession::FromHost(const GameMessage* message) const {
    return static_cast<int32_t>(message->header.sender) == mHostIndex;
}

// Players are added strictly in order: with 2 in the table only index 2 with a new count of 3 is
// accepted. A repeated or skipped record changes nothing but the last status, and the caller then
// does not pass it on.
bool NetSession::ApplyPlayerJoined(const GameMessage* message) {
    const PlayerJoinedRecord joined = PlayerJoinedRecord::Layout::Decode(message->payload);
    if (joined.index != mPlayerCount || joined.newCount != mPlayerCount + 1 || mPlayerCount >= kNetPlayerSlots) {
        mLastStatus = kNetStatusTableMismatch;
        return false;
    }
    NetPlayerEntry& entry = mPlayers[joined.index];
    entry.id = joined.id;
    std::memcpy(entry.name, joined.name, sizeof entry.name);
    entry.name[kNetPlayerNameSize - 1] = '\0';
    mPlayerCount = joined.newCount;
    // This is where the local machine learns its own index, which later messages carry as their
    // sender.
    if (joined.id == mLocalDpid) {
        mLocalIndex = joined.index;
    } else if (!mOffline && mLink != nullptr) {
        // The newcomer accepts any first number from us; this tells it where we are.
        GameMessage sync = {};
        sync.header.type = kSequenceSyncRecord;
        const int32_t last = mTransport.GetLastSent();
        std::memcpy(sync.payload, &last, sizeof last);
        const int32_t sequence = mTransport.Send(reinterpret_cast<const uint8_t*>(&sync),
                                                 kGameMessageHeaderSize + kSequenceSyncRecordSize, false, joined.id);
        mTransport.WaitForAck(sequence);
    }
    return true;
}

// Replaces the whole table, with entry 0 as the host. The count is checked before anything is
// cleared, so a refused table leaves the old one in place. ClearTable also resets mLocalIndex to
// -1, and it stays so until a joined record with this machine's id is applied.
bool NetSession::ApplyPlayerTable(const GameMessage* message) {
    const PlayerTableRecord table = PlayerTableRecord::Layout::Decode(message->payload);
    if (table.count < 1 || table.count > kNetPlayerSlots) return false;
    ClearTable();
    for (int32_t i = 0; i < table.count; ++i) {
        mPlayers[i] = table.entries[i];
        mPlayers[i].name[kNetPlayerNameSize - 1] = '\0';
    }
    mPlayerCount = table.count;
    mHostDpid = mPlayers[0].id;
    mHostIndex = 0;
    return true;
}

// The length includes the header. For joins, tables and the already-started record the session's
// state changes first and the handler is called afterwards, so it sees the new state; a record
// that is refused does not reach it.
void NetSession::DeliverRecord(const GameMessage* message, int32_t length, GameMessageExecutor handler) {
    if (message == nullptr) return;
    const int16_t type = static_cast<int16_t>(message->header.type);
    const int32_t payloadLength = length - kGameMessageHeaderSize;
    auto pass = [&] {
        if (handler != nullptr) handler(const_cast<GameMessage*>(message));
    };
    switch (type) {
    case kPlayerJoinedRecord:
        if (payloadLength < kPlayerJoinedRecordSize || !FromHost(message)) {
            mLastStatus = kNetStatusTableMismatch;
            return;
        }
        if (ApplyPlayerJoined(message)) pass();
        return;
    case kGameAlreadyStartedRecord:
        if (mIsHost || !FromHost(message)) return;
        if (CloseAndClearPlayers() == kNetStatusOk) pass();
        return;
    case kPlayerTableRecord:
        if (mIsHost || !FromHost(message) || payloadLength < kPlayerTableRecordSize) return;
        if (!ApplyPlayerTable(message)) {
            CountDroppedMessage();
            return;
        }
        pass();
        return;
    case kHostMovedRecord:
        if (!FromHost(message)) return;
        if (IsLobbyShown() || !mIsHost) pass();
        return;
    case kSequenceSyncRecord: {
        if (payloadLength < kSequenceSyncRecordSize) return;
        int32_t value = 0;
        std::memcpy(&value, message->payload, sizeof value);
        // Sequence syncs concern the transport alone and are not passed to the handler.
        mTransport.SyncSequence(message->header.sender, value);
        return;
    }
    case kBatchRecord:
        UnpackBatch(reinterpret_cast<const uint8_t*>(message), length, handler);
        return;
    default:
        pass();
        return;
    }
}

void NetSession::DeliverReceived(const uint8_t* packet, int32_t length, GameMessageExecutor handler) {
    if (packet == nullptr || length < kGameMessageHeaderSize || length > kGameMessagePacketSize) {
        CountDroppedMessage();
        return;
    }
    // Copying into a zeroed message leaves the payload beyond the received bytes at zero, so a
    // handler can read a whole record from a short packet.
    GameMessage message = {};
    std::memcpy(&message, packet, static_cast<size_t>(length));
    const int32_t type = message.header.type;
    // Session records skip this length test; DeliverRecord compares those that carry data with
    // their own sizes.
    if (type > kLastSessionRecord && !GameMessageLengthFits(message.header.type, length - kGameMessageHeaderSize)) {
        CountDroppedMessage();
        return;
    }
    DeliverRecord(&message, length, handler);
}

// Walks the records behind the batch header, each a 2-byte length followed by a message, and calls
// the handler directly for each, not through DeliverRecord. A bad length ends the walk, but the
// records before it have already been executed.
void NetSession::UnpackBatch(const uint8_t* batch, int32_t length, GameMessageExecutor handler) {
    if (mLink == nullptr || batch == nullptr) return;
    if (length < kBatchHeaderSize || length > kBatchBufferSize) {
        CountDroppedMessage();
        return;
    }
    uint16_t sender = 0;
    std::memcpy(&sender, batch + 2, sizeof sender);
    int16_t count = 0;
    std::memcpy(&count, batch + kBatchCountOffset, sizeof count);
    int32_t at = kBatchHeaderSize;
    for (int16_t i = 0; i < count; ++i) {
        uint16_t recordLength = 0;
        if (at + 2 > length) break;
        std::memcpy(&recordLength, batch + at, sizeof recordLength);
        at += 2;
        // The length is compared with the bytes left before copying: a record of 40 with 30 left
        // is refused.
        if (recordLength < kGameMessageHeaderSize || recordLength > length - at) {
            CountDroppedMessage();
            return;
        }
        GameMessage message = {};
        std::memcpy(&message, batch + at, recordLength);
        at += recordLength;
        if (!GameMessageLengthFits(message.header.type, recordLength - kGameMessageHeaderSize)) {
            CountDroppedMessage();
            return;
        }
        // The record's own sender word is the peer's to write; the batch's is the one checked.
        message.header.sender = sender;
        if (handler != nullptr) handler(&message);
    }
}

void NetSession::AddToBatch(const uint8_t* message, int32_t length) {
    if (message == nullptr || length < kGameMessageHeaderSize || length > kBatchMaxSize - kBatchHeaderSize - 2) {
        return;
    }
    // A record takes its length plus 2 bytes, so messages of 20 and 30 add 22 and 32. When the
    // next would pass kBatchMaxSize, the full batch is sent first and the block below starts a new
    // one.
    if (mBatchLength > kBatchHeaderSize && mBatchLength + length + 2 > kBatchMaxSize) FlushBroadcastBatch();
    if (mBatchLength == 0) {
        std::memset(mBatch, 0, kBatchHeaderSize);
        const uint16_t type = kBatchRecord;
        const uint16_t sender = static_cast<uint16_t>(mLocalIndex >= 0 ? mLocalIndex : 0);
        std::memcpy(mBatch, &type, sizeof type);
        std::memcpy(mBatch + 2, &sender, sizeof sender);
        mBatchLength = kBatchHeaderSize;
    }
    const uint16_t recordLength = static_cast<uint16_t>(length);
    std::memcpy(mBatch + mBatchLength, &recordLength, sizeof recordLength);
    std::memcpy(mBatch + mBatchLength + 2, message, static_cast<size_t>(length));
    // The inner sequence and target words mean nothing; a batch goes to every machine.
    std::memset(mBatch + mBatchLength + 2 + 4, 0, 8);
    mBatchLength += 2 + length;
    // The count lives inside the buffer at an offset that need not be aligned, hence the copy out
    // and back. It starts from 0 because a new header is cleared.
    int16_t count = 0;
    std::memcpy(&count, mBatch + kBatchCountOffset, sizeof count);
    ++count;
    std::memcpy(mBatch + kBatchCountOffset, &count, sizeof count);
    mBatchPending = true;
}

// A length of 0 means that no batch is open. Resetting it makes the next AddToBatch write a fresh
// header; without a link the content is discarded.
void NetSession::FlushBroadcastBatch() {
    if (mBatchLength == 0) return;
    if (mLink != nullptr) (void)mTransport.Send(mBatch, mBatchLength, false, 0);
    mBatchLength = 0;
}

void NetSession::ResetPacing() {
    mBatchLength = 0;
    mBatchPending = false;
}

// The pending flag, set by every AddToBatch, lets an idle Pump return without touching the
// transport.
void NetSession::UpdatePacing() {
    if (mLink == nullptr || !mBatchPending) return;
    mBatchPending = false;
    FlushBroadcastBatch();
}

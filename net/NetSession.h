#pragma once
// The network session: the player table, the roles, the send path of every game message and the
// session records. Offline (single-player games, the campaign, the tutorial, the editor) it only
// executes messages locally; network play brings the player service under it.

#include <cstdint>

#include "net/GameMessage.h"
#include "net/LobbyConnection.h"
#include "net/ReliableTransport.h"
#include "net/SessionRecords.h"

struct NetGuid {
    uint8_t bytes[16];
};

// The game's fixed application identifier; sessions of other programs are never joined.
extern NetGuid gNetApplicationGuid;
inline constexpr NetGuid kSkarnholdApplicationGuid = {
    {0x5b, 0x3e, 0x91, 0x0c, 0x7a, 0x24, 0x4f, 0x61, 0x9d, 0x13, 0xc8, 0x2e, 0x47, 0xb0, 0x6a, 0xd5}};

inline constexpr int32_t kConnectionModem = 1;
inline constexpr int32_t kConnectionIpx = 2;
inline constexpr int32_t kConnectionTcpIp = 3;
inline constexpr int32_t kConnectionAddressSize = 256;

// How to connect: the kind, and for joining by modem or TCP/IP the typed number or address.
struct NetConnectionRecord {
    int32_t kind;
    int32_t addressSize;   // 0 for IPX and for hosting, else kConnectionAddressSize
    char address[kConnectionAddressSize];
};

class SessionLink;

// Nesting depth of SendGameMessage: a message sent while another is being executed here has depth
// 2 or more and is never batched.
extern int16_t gSendDepth;
// 1 while the game screen is active; messages are batched only then.
extern uint8_t gBatchingEnabled;

// Failures are reported through the last status: -1 for success, else the code of what failed.
inline constexpr int32_t kNetStatusOk = -1;
inline constexpr int32_t kNetStatusNoLink = 1;
inline constexpr int32_t kNetStatusCreatePlayerFailed = 6;
inline constexpr int32_t kNetStatusNoSuchPlayer = 8;
inline constexpr int32_t kNetStatusIndexOutOfRange = 9;
inline constexpr int32_t kNetStatusTableMismatch = 18;

class NetSession {
public:
    explicit NetSession(const NetGuid& applicationGuid);
    ~NetSession();
    NetSession(const NetSession&) = delete;
    NetSession& operator=(const NetSession&) = delete;

    const NetGuid& ApplicationGuid() const { return mGuid; }
    // No lobby service starts the program on this platform.
    bool IsLobbyLaunched() const { return false; }
    // Connects a lobby-launched program to its session and fills the connection record: 0 on
    // success. An offline session cannot connect (-1).
    int32_t ConnectFromLobby(LobbyConnection* out, GameMessageExecutor executor, int32_t maxPlayers);
    bool IsInSession() const { return mInSession; }
    // The player service under the session; null until network play makes one (tests put a link
    // here). Without it nothing is ever transmitted.
    void SetLink(SessionLink* link) { mLink = link; }
    SessionLink* Link() const { return mLink; }
    // Clears the table and the roles and opens the connection: offline for local delivery alone;
    // a network connection needs the player service (false without one, status 1).
    bool OpenConnection(const NetConnectionRecord& connection, bool offline);
    bool IsConnectionOpen() const { return mConnectionOpen; }
    bool IsOffline() const { return mOffline; }
    int32_t GetConnectionType() const { return mConnectionType; }
    // The name the local player gets when the session creates it.
    void SetPlayerName(const char* name);
    const char* GetPlayerName() const { return mPlayerName; }
    // Creates the session and the local player on an open connection as entry 0 of the table;
    // offline this machine hosts its only player. False without an open connection or when the
    // player could not be made.
    bool HostSession(const char* name, int32_t maxPlayers, GameMessageExecutor handler);
    // Joins the session the service offers as a new local player; the table arrives from the host
    // (records 5 and 0). False offline, without a connection or when the player could not be made.
    bool JoinSession(GameMessageExecutor handler);
    // 0-7 once the table holds the local player, else -1.
    int32_t GetLocalIndex() const { return mLocalIndex; }
    int32_t GetPlayerCount() const { return mPlayerCount; }
    uint32_t GetLocalDpid() const { return mLocalDpid; }
    // The session id of an entry of the player table; -1 and status 9 out of range.
    int32_t GetPlayerDpid(int32_t index);
    // The table index of a session id; -1 and status 8 when no entry has it.
    int32_t FindPlayerIndex(uint32_t id);
    const NetPlayerEntry& GetPlayerEntry(int32_t index) const;
    int32_t GetHostIndex() const { return mHostIndex; }
    uint32_t GetHostDpid() const { return mHostDpid; }
    // The id an offline session gives its only player.
    static constexpr int32_t kOfflinePlayerDpid = 1;
    const char* GetSessionName() const { return mSessionName; }
    bool IsGameStarted() const { return mGameStarted; }
    void LockSession() { mGameStarted = true; }
    int32_t GetLastStatus() const { return mLastStatus; }
    // Back to no role: neither hosting nor joined (the main menu takes input again).
    void ResetRole() { mIsHost = false; }
    // Leaves the session. Offline there is nothing to wait for and nothing to close.
    void Close();
    // Leaves the session and empties the table; -1 (there is no failure to report yet).
    int32_t CloseAndClearPlayers();
    // The network step: offline nothing; otherwise the pacing step and delivery of what arrived.
    void Pump(GameMessageExecutor handler);
    // True on the machine that hosts the session, and in every offline session.
    bool IsHost() const { return mIsHost; }
    // The transport sets it when a session is joined and when hosting moves.
    void SetHost(bool host) { mIsHost = host; }

    // Sends a message to target (0 = all players, 1 = the host, else one player's session id) and
    // executes it at once on this machine through handler, whatever is transmitted. urgent and
    // waitForAck keep it out of the batch; waitForAck returns only once every other player has
    // it. The reserved words are unused. False (nothing sent or executed) when the payload is
    // longer than kGameMessageMaxPayload or missing.
    bool SendGameMessage(int32_t target, uint16_t type, const void* payload, int32_t payloadLength,
                         GameMessageExecutor handler, bool urgent, int32_t reserved1 = 0,
                         int32_t reserved2 = 0, int32_t waitForAck = 0);
    // Applies the session records (types 0-13) of a message of length bytes (header included) and
    // hands every other type to handler.
    void DeliverRecord(const GameMessage* message, int32_t length, GameMessageExecutor handler);
    // A packet as received: bounds-checked, zero-filled past its length, each game message's
    // payload checked against the executor's size table, then DeliverRecord. What does not fit is
    // dropped and counted.
    void DeliverReceived(const uint8_t* packet, int32_t length, GameMessageExecutor handler);
    // Hands every record of a received batch to handler, in order; nothing without a player
    // service. A record that does not fit the batch or the size table ends the batch.
    void UnpackBatch(const uint8_t* batch, int32_t length, GameMessageExecutor handler);
    // Appends a message (header and payload, length bytes) to the broadcast batch, sending the
    // batch first when the message would not fit behind its records.
    void AddToBatch(const uint8_t* message, int32_t length);
    // Sends the batch, when it holds records and a player service exists, and empties it.
    void FlushBroadcastBatch();
    // Empty batch, nothing pending.
    void ResetPacing();
    // Sends the pending batch. The adaptive interval comes with network play.
    void UpdatePacing();
    int32_t BatchLength() const { return mBatchLength; }
    // The ordered transport over this session's player service.
    ReliableTransport& Transport() { return mTransport; }

    // What would travel: called with every message sent, before its local execution (tests record
    // a machine's traffic through it). Null stops it.
    using OutgoingTap = void (*)(void* context, const GameMessage& message);
    void SetOutgoingTap(OutgoingTap tap, void* context) {
        mOutgoingTap = tap;
        mOutgoingTapContext = context;
    }

private:
    void ClearTable();
    bool ApplyPlayerJoined(const GameMessage* message);
    bool ApplyPlayerTable(const GameMessage* message);
    bool FromHost(const GameMessage* message) const;

    NetGuid mGuid;
    SessionLink* mLink = nullptr;
    bool mInSession = false;
    bool mIsHost = true;  // alone, this machine is the host
    bool mOffline = true;
    bool mConnectionOpen = false;
    bool mGameStarted = false;
    int32_t mConnectionType = -1;
    int32_t mLastStatus = kNetStatusOk;
    char mPlayerName[kNetPlayerNameSize] = {};
    char mSessionName[33] = {};
    NetPlayerEntry mPlayers[kNetPlayerSlots] = {};
    int32_t mPlayerCount = 0;
    int32_t mLocalIndex = -1;
    uint32_t mLocalDpid = 0;
    uint32_t mHostDpid = 0;
    int32_t mHostIndex = 0;
    uint8_t mBatch[kBatchBufferSize] = {};
    int32_t mBatchLength = 0;
    bool mBatchPending = false;
    OutgoingTap mOutgoingTap = nullptr;
    void* mOutgoingTapContext = nullptr;
    ReliableTransport mTransport{*this};
};

extern NetSession* gNetSession;

// The host flag of the session; a machine without a session object plays alone and hosts itself.
bool IsHostMachine();

// The executor of every game message on this machine: the local copy of each send and, in
// network games, what the session delivers. It dispatches on the type (GameMessageDispatch).
void ExecuteGameMessage(GameMessage* message);

#pragma once
// The network session. Until network play is built it only runs offline: no lobby launch, an
// offline connection and session of one local player, and a pump with nothing to deliver.

#include <cstdint>

#include "net/GameMessage.h"
#include "net/LobbyConnection.h"

struct NetGuid {
    uint8_t bytes[16];
};

// The game's fixed application identifier; sessions of other programs are never joined.
extern NetGuid gNetApplicationGuid;
inline constexpr NetGuid kSkarnholdApplicationGuid = {
    {0x5b, 0x3e, 0x91, 0x0c, 0x7a, 0x24, 0x4f, 0x61, 0x9d, 0x13, 0xc8, 0x2e, 0x47, 0xb0, 0x6a, 0xd5}};

struct GameMessage;
using GameMessageExecutor = void (*)(GameMessage* message);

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
    // Offline, only marks the connection open for local delivery. Network connections arrive
    // with network play; until then they are refused (false) and nothing changes.
    bool OpenConnection(const NetConnectionRecord& connection, bool offline);
    bool IsConnectionOpen() const { return mConnectionOpen; }
    int32_t GetConnectionType() const { return mConnectionType; }
    // The name the local player gets when the session creates it.
    void SetPlayerName(const char* name);
    const char* GetPlayerName() const { return mPlayerName; }
    // Creates the session and the local player on an open connection; offline this machine
    // hosts its only player. False without an open connection.
    bool HostSession(const char* name, int32_t maxPlayers, GameMessageExecutor handler);
    // 0-7 once the session made the local player, else -1.
    int32_t GetLocalIndex() const { return mInSession ? 0 : -1; }
    int32_t GetPlayerCount() const { return mInSession ? 1 : 0; }
    // --- player ids (least form until network play: WorldEffects.cpp's chat uses it) ---
    // The session id of an entry of the player table, -1 out of range. Offline the table holds
    // the local player alone, as entry 0.
    int32_t GetPlayerDpid(int32_t index) const { return mInSession && index == 0 ? kOfflinePlayerDpid : -1; }
    static constexpr int32_t kOfflinePlayerDpid = 1;
    const char* GetSessionName() const { return mSessionName; }
    // Back to no role: neither hosting nor joined (the main menu takes input again).
    void ResetRole() { mIsHost = false; }
    void Close() {
        mInSession = false;
        mConnectionOpen = false;
        mIsHost = false;
    }
    void Pump(GameMessageExecutor executor) {}
    // True on the machine that hosts the session, and in every offline session.
    bool IsHost() const { return mIsHost; }
    // The transport sets it when a session is joined and when hosting moves.
    void SetHost(bool host) { mIsHost = host; }
    // Sends a message of up to kGameMessagePayloadSize bytes to target (0 = all players) and
    // executes it at once on this machine through handler. False when the payload does not fit.
    bool SendGameMessage(int32_t target, uint16_t type, const void* payload, int32_t payloadLength,
                         GameMessageExecutor handler, bool urgent, int32_t reserved1 = 0,
                         int32_t reserved2 = 0, int32_t reserved3 = 0);
    // What would travel: called with every message sent, before its local execution (the
    // transport's place; tests record a machine's traffic through it). Null stops it.
    using OutgoingTap = void (*)(void* context, const GameMessage& message);
    void SetOutgoingTap(OutgoingTap tap, void* context) {
        mOutgoingTap = tap;
        mOutgoingTapContext = context;
    }

private:
    NetGuid mGuid;
    bool mInSession = false;
    bool mIsHost = true;  // alone, this machine is the host
    bool mConnectionOpen = false;
    int32_t mConnectionType = 0;
    char mPlayerName[20] = {};
    char mSessionName[33] = {};
    OutgoingTap mOutgoingTap = nullptr;
    void* mOutgoingTapContext = nullptr;
};

extern NetSession* gNetSession;

// The host flag of the session; a machine without a session object plays alone and hosts itself.
bool IsHostMachine();

// The executor of every game message on this machine: the local copy of each send and, in
// network games, what the session delivers. It dispatches on the type (GameMessageDispatch).
void ExecuteGameMessage(GameMessage* message);

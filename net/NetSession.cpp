#include "net/NetSession.h"

#include "engine/core/GameState.h"

#include <cstdio>
#include <cstring>

#include "net/PlayerState.h"

NetGuid gNetApplicationGuid = {};
NetSession* gNetSession = nullptr;
GAME_STATE(gNetSession);

NetSession::NetSession(const NetGuid& applicationGuid) : mGuid(applicationGuid) {}

NetSession::~NetSession() { Close(); }

int32_t NetSession::ConnectFromLobby(LobbyConnection* out, GameMessageExecutor, int32_t) {
    if (out) std::memset(out, 0, sizeof *out);
    return -1;
}

bool NetSession::OpenConnection(const NetConnectionRecord& connection, bool offline) {
    if (!offline) return false;
    mConnectionOpen = true;
    mConnectionType = connection.kind;
    return true;
}

void NetSession::SetPlayerName(const char* name) {
    std::snprintf(mPlayerName, sizeof mPlayerName, "%s", name != nullptr ? name : "");
}

bool NetSession::HostSession(const char* name, int32_t, GameMessageExecutor) {
    if (!mConnectionOpen) return false;
    std::snprintf(mSessionName, sizeof mSessionName, "%s", name != nullptr ? name : "");
    mInSession = true;
    mIsHost = true;
    return true;
}


bool IsHostMachine() { return gNetSession == nullptr || gNetSession->IsHost(); }

bool NetSession::SendGameMessage(int32_t target, uint16_t type, const void* payload, int32_t payloadLength,
                                 GameMessageExecutor handler, bool urgent, int32_t reserved1,
                                 int32_t reserved2, int32_t reserved3) {
    if (payloadLength < 0 || payloadLength > kGameMessagePayloadSize) return false;
    if (payloadLength > 0 && payload == nullptr) return false;
    // Offline there is nobody to send to: only the local execution takes place.
    GameMessage message = {};
    message.header.type = type;
    message.header.sender = static_cast<uint16_t>(gLocalPlayer);
    message.header.target = target;
    if (payloadLength > 0) std::memcpy(message.payload, payload, static_cast<size_t>(payloadLength));
    if (mOutgoingTap != nullptr) mOutgoingTap(mOutgoingTapContext, message);
    if (handler != nullptr) handler(&message);
    return true;
}

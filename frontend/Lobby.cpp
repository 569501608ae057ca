#include "frontend/Lobby.h"

#include "frontend/MainMenu.h"
#include "net/NetSession.h"

LobbyConnection Lobby::sConnection = {};
ConnectionChoice Lobby::sChoice = {};

namespace {

constexpr int32_t kMaxLobbyPlayers = 6;

}  // namespace

bool Lobby::Enter(ConnectionChoice choice, const HeroRecord*, uint8_t) {
    sChoice = choice;
    if (gNetSession != nullptr && choice.kind == kConnectionOffline) {
        NetConnectionRecord connection = {};
        connection.kind = kConnectionIpx;
        if (!gNetSession->OpenConnection(connection, true) ||
            !gNetSession->HostSession(choice.sessionName, kMaxLobbyPlayers, ExecuteGameMessage)) {
            return false;
        }
    }
    // The set-up screen arrives with the lobby itself; until then the game goes back to the menu.
    if (gNetSession != nullptr) gNetSession->Close();
    ShowMainMenu(1);
    return true;
}

// The set-up screen arrives with the lobby itself; until then the record is kept for it.
void Lobby::Enter(LobbyConnection connection, const HeroRecord&, int32_t) { sConnection = connection; }

/*
 * Passes messages for the lobby, loading and synchronize screens to function pointers held in one
 * shared global. Each pointer is tested at the moment of the call, so hooks may be set or cleared
 * between messages. Two handlers do more: starting is refused in some game modes, and the seed
 * message also switches the session's transport to sender checks.
 */
#include "net/ScreenMessageHooks.h"

#include "net/GameMessage.h"
#include "net/NetSession.h"
#include "scenario/GameMode.h"

#include <cstring>

ScreenMessageHooks gScreenMessageHooks;

bool IsLobbyShown() { return gScreenMessageHooks.lobbyShown != nullptr && gScreenMessageHooks.lobbyShown(); }

void HandleHostMovedMessage(GameMessage*) {
    if (gScreenMessageHooks.sessionClosed != nullptr) gScreenMessageHooks.sessionClosed(0);
}

void HandleLobbyMessage(GameMessage* message) {
    if (gScreenMessageHooks.lobbyMessage != nullptr) gScreenMessageHooks.lobbyMessage(message);
}

void HandleStartGameMessage(GameMessage* message) {
    // Games that never went through the lobby cannot be started by a peer.
    if (gGameMode == kGameModeCampaign || gGameMode == kGameModeTutorial || gGameMode == kGameModeEditor) return;
    if (gScreenMessageHooks.startGame != nullptr) gScreenMessageHooks.startGame(message);
}

void HandleGameSeedMessage(GameMessage* message) {
    int32_t seed = 0;
    // Copying bytes reads the seed whatever the payload's alignment; the payload must hold at
    // least four bytes. Sender checks are switched on below even when no seed hook is installed.
    std::memcpy(&seed, message->payload, sizeof seed);
    if (gScreenMessageHooks.setGameSeed != nullptr) gScreenMessageHooks.setGameSeed(seed);
    // From the start of the game on every packet's sender is the one the session knows.
    if (gNetSession != nullptr) gNetSession->Transport().SetCheckSenders(true);
}

void HandleLoadingProgressMessage(GameMessage* message) {
    if (gScreenMessageHooks.playerProgress != nullptr) gScreenMessageHooks.playerProgress(message);
}

void HandlePlayerLoadedMessage(GameMessage* message) {
    if (gScreenMessageHooks.playerLoaded != nullptr) gScreenMessageHooks.playerLoaded(message);
}

void HandleSynchronizeMessage(GameMessage* message) {
    if (gScreenMessageHooks.synchronize != nullptr) gScreenMessageHooks.synchronize(message);
}

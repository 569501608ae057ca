#pragma once
// The messages of the lobby, the loading screen and the synchronize screen are carried out by
// those screens, which sit above the session: they install their handlers here. A message whose
// screen has installed nothing is ignored.

#include <cstdint>

struct GameMessage;

struct ScreenMessageHooks {
    // Lobby messages 3000-3045 but 3014 and 3044, each with the whole message.
    void (*lobbyMessage)(GameMessage* message) = nullptr;
    // 3014: every machine starts the game.
    void (*startGame)(GameMessage* message) = nullptr;
    // 3044: the game's main random seed.
    void (*setGameSeed)(int32_t seed) = nullptr;
    // Leaves the lobby session with a message (8 while the lobby is shown).
    void (*sessionClosed)(int32_t flag) = nullptr;
    // Whether the lobby screen is shown.
    bool (*lobbyShown)() = nullptr;
    // 4000 and 4001: another player's loading progress, another player loaded.
    void (*playerProgress)(GameMessage* message) = nullptr;
    void (*playerLoaded)(GameMessage* message) = nullptr;
    // 5000-5002: the synchronize screen's handshake.
    void (*synchronize)(GameMessage* message) = nullptr;
};

// Installed by the screens for the program's life; tests put their own in and take them out.
extern ScreenMessageHooks gScreenMessageHooks;

bool IsLobbyShown();

// The handlers of those rows of the executor's table.
void HandleHostMovedMessage(GameMessage* message);
void HandleLobbyMessage(GameMessage* message);
void HandleStartGameMessage(GameMessage* message);
void HandleGameSeedMessage(GameMessage* message);
void HandleLoadingProgressMessage(GameMessage* message);
void HandlePlayerLoadedMessage(GameMessage* message);
void HandleSynchronizeMessage(GameMessage* message);

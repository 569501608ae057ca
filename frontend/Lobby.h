#pragma once
// The multiplayer lobby's entry: the game set-up screen, the one way into skirmish and
// multiplayer games. So far its least form: it keeps the connection and the hero, opens an
// offline game's session and, while the set-up screen does not exist, leads back to the menu.

#include "frontend/ConnectionChoice.h"
#include "net/LobbyConnection.h"

#include <cstdint>

struct HeroRecord;

class Lobby {
public:
    // Opens the game set-up screen for the connection and the local player's hero; false when
    // hosting failed.
    static bool Enter(ConnectionChoice choice, const HeroRecord* hero, uint8_t lobbyLaunched);
    // Opens the game set-up screen of a lobby-launched game for that connection and hero.
    static void Enter(LobbyConnection connection, const HeroRecord& hero, int32_t mode);
    // The connection the last lobby-launched Enter was given.
    static const LobbyConnection& Connection() { return sConnection; }
    // The choice the last Enter was given.
    static const ConnectionChoice& Choice() { return sChoice; }

private:
    static LobbyConnection sConnection;
    static ConnectionChoice sChoice;
};

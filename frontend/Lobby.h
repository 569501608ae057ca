#pragma once
// The multiplayer lobby. So far only its entry for a program that a lobby service started, which
// this platform never does.

#include "net/LobbyConnection.h"

#include <cstdint>

struct HeroRecord;

class Lobby {
public:
    // Opens the game set-up screen of a lobby-launched game for that connection and hero.
    static void Enter(LobbyConnection connection, const HeroRecord& hero, int32_t mode);
    // The connection the last Enter was given.
    static const LobbyConnection& Connection() { return sConnection; }

private:
    static LobbyConnection sConnection;
};

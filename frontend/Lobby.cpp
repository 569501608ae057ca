#include "frontend/Lobby.h"

LobbyConnection Lobby::sConnection = {};

// The set-up screen arrives with the lobby itself; until then the record is kept for it.
void Lobby::Enter(LobbyConnection connection, const HeroRecord&, int32_t) { sConnection = connection; }

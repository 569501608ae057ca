#pragma once
// What a lobby-launched program learns of its session when it connects: the record the game
// set-up screen of such a start takes.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct LobbyConnection {
    uint16_t version;        // 3
    uint8_t isHost;
    char sessionName[33];
    uint8_t sessionInstance[16];
};
#pragma pack(pop)
static_assert(sizeof(LobbyConnection) == 52);
static_assert(offsetof(LobbyConnection, sessionInstance) == 36);

#pragma once
// How the player connects to a game: passed by value to the lobby (Lobby::Enter), which creates
// or joins the session.

#include <cstddef>
#include <cstdint>

inline constexpr int16_t kConnectionOffline = 4;   // an offline game of the roster, wizard or campaign
inline constexpr int kConnectionSessionNameSize = 33;

struct ConnectionChoice {
    int16_t kind;       // 1 modem, 2 IPX, 3 TCP/IP (the session's kinds), 4 offline
    uint8_t host;       // 1 host a new game, 0 join
    char sessionName[kConnectionSessionNameSize];
    int32_t sessionId[4];
};

extern ConnectionChoice gConnectionChoice;

// An offline game named "Single" that this machine hosts.
ConnectionChoice OfflineConnectionChoice();

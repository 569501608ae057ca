#pragma once
// The players' names by side, as the player-name message stores them. They come from peers.

#include "net/PlayerState.h"

inline constexpr int kPlayerNameSize = 20;

// Zero-terminated within kPlayerNameSize characters.
extern char gPlayerNames[kPlayerCount][kPlayerNameSize];

#pragma once
// Who plays each of the seven players on this machine, and who has left the game.

#include <cstdint>

inline constexpr int kPlayerCount = 7;

// The player this machine's user commands (0-6).
extern int32_t gLocalPlayer;
// Nonzero once the player is out of the game: defeated, resigned or departed.
extern uint8_t gPlayerOut[kPlayerCount];

// True when this machine runs the player's objects: the local player; the neutral side or a
// computer player on the hosting machine; any player in a world built for the scenario
// editor (not for play).
bool IsPlayerLocallyControlled(int player);

// Restores the start-up values (tests use it between cases).
void ResetPlayerState();

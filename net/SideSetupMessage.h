#pragma once
// The per-player records and notices every machine needs: the side set-up record (300), the
// player's name (599) and the notice that a player has given up (540).

#include "heroes/data/PlayerHeroState.h"

#include <cstdint>

inline constexpr uint16_t kSideSetupMessage = 300;
inline constexpr uint16_t kPlayerNameMessage = 599;
inline constexpr uint16_t kPlayerGivesUpMessage = 540;

// Sends the side's set-up record, built from its player record, to every machine.
void SendSideSetup(const PlayerHeroState& record, int16_t side);
// Sends the side's name and its hero's games count to every machine.
void SendPlayerName(int16_t side, const char* name, int16_t gamesCount);
// Tells every machine that the player gives up.
void SendPlayerGivesUp(int16_t player);

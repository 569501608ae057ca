#pragma once
// Front-end state read across the game.

#include <cstdint>

// -1 main menu, 0 skirmish, 1 multiplayer, 2 campaign, 3 tutorial, 4 scenario editor.
extern int16_t gGameMode;

inline constexpr int kRankingSettingsSize = 200;
extern uint8_t gRankingSettings[kRankingSettingsSize];

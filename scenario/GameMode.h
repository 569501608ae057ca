#pragma once
// The kind of game the front end has chosen; the rules, the hero store and the session read it.

#include <cstdint>

inline constexpr int16_t kGameModeMainMenu = -1;
inline constexpr int16_t kGameModeSkirmish = 0;
inline constexpr int16_t kGameModeMultiplayer = 1;
inline constexpr int16_t kGameModeCampaign = 2;
inline constexpr int16_t kGameModeTutorial = 3;
inline constexpr int16_t kGameModeEditor = 4;

extern int16_t gGameMode;

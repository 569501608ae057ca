#pragma once
// The game's hero rule, from the hero settings of the game being played: what becomes of the
// local player's hero when it falls.

#include <cstdint>

// The hero is stored again with the points of its level and plays on.
inline constexpr int32_t kHeroRuleSaveOnDefeat = 2;
// The hero is deleted with its saved games.
inline constexpr int32_t kHeroRuleDeleteOnDeath = 3;

// Set with the game's hero settings; other values leave a fallen hero's files alone.
extern int32_t gHeroDeathRule;

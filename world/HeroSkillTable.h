#pragma once
// The sides' hero skill slots; cleared at start-up, filled when a game starts.

#include <cstdint>

inline constexpr int kHeroSkillTableSize = 176;
extern uint8_t gHeroSkillTable[kHeroSkillTableSize];

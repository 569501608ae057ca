#pragma once
// Flags of the running game session that the rules read: the end of the game, the hero skills
// each side brought, and the set-up's level option.

#include "rules/SideRecord.h"

#include <cstdint>

// Set once the victory or defeat banner is shown.
extern uint8_t gGameOver;

// Rows of gSideSkillFlags: sides whose hero holds skill 44, 69, 45 or 50.
inline constexpr int kSideSkillFlagRows = 4;
inline constexpr int kSideSkillRowFirestarter = 1;
// Set at the start of a game, one byte per side in each row.
extern uint8_t gSideSkillFlags[kSideSkillFlagRows][kSideCount];

// The game set-up's level option word, copied from the lobby settings.
extern int16_t gSetupLevelOption;

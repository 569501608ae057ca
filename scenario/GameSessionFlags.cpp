/*
 * Holds the session flags the rules read, each starting at zero and registered through GAME_STATE.
 */
#include "scenario/GameSessionFlags.h"

#include "engine/core/GameState.h"

uint8_t gGameOver = 0;
GAME_STATE(gGameOver);
uint8_t gSideSkillFlags[kSideSkillFlagRows][kSideCount] = {};
GAME_STATE(gSideSkillFlags);
int16_t gSetupLevelOption = 0;
GAME_STATE(gSetupLevelOption);

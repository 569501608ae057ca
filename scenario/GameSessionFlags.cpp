#include "scenario/GameSessionFlags.h"

uint8_t gGameOver = 0;
uint8_t gSideSkillFlags[kSideSkillFlagRows][kSideCount] = {};
int16_t gSetupLevelOption = 0;

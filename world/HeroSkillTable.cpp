#include "world/HeroSkillTable.h"

uint8_t gHeroSkillTable[kHeroSkillTableSize] = {};

#include "heroes/data/HeroDeathRule.h"

int32_t gHeroDeathRule = 0;

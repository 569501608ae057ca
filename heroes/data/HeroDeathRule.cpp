/*
 * Defines the shared hero rule; its initial 0 neither saves nor deletes.
 */
#include "heroes/data/HeroDeathRule.h"

#include "engine/core/GameState.h"

int32_t gHeroDeathRule = 0;
PROGRAM_STATE(gHeroDeathRule);

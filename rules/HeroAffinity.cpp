/*
 * Holds one affinity group per side, with -1 meaning not yet computed.
 */
#include "rules/HeroAffinity.h"

#include "engine/core/GameState.h"

int16_t gHeroAffinity[kSideCount] = {-1, -1, -1, -1, -1, -1, -1};
GAME_STATE(gHeroAffinity);

void ResetHeroAffinity() {
    for (int16_t& group : gHeroAffinity) group = -1;
}

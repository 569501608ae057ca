/*
 * Defines the shared array of player hero states, kSideCount entries long.
 */
#include "heroes/PlayerHeroState.h"

PlayerHeroState gPlayerHeroStates[kSideCount] = {};

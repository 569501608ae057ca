/*
 * Defines the zero-initialised hero states, one per side, as game state.
 */
#include "heroes/data/PlayerHeroState.h"

#include "engine/core/GameState.h"

PlayerHeroState gPlayerHeroStates[kSideCount] = {};
GAME_STATE(gPlayerHeroStates);

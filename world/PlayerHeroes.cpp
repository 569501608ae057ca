/*
 * Holds the per-player hero tables and looks up the local player's entry after checking its index.
 */
#include "world/PlayerHeroes.h"

#include "engine/core/GameState.h"
#include "net/PlayerState.h"

Unit* gPlayerHeroes[kSideCount] = {};
GAME_STATE(gPlayerHeroes);
// Any entry left out here would start as 0, not -1.
int32_t gPlayerHeroIds[kSideCount] = {-1, -1, -1, -1, -1, -1, -1};
GAME_STATE(gPlayerHeroIds);

Unit* LocalPlayerHero() { return IsValidSide(gLocalPlayer) ? gPlayerHeroes[gLocalPlayer] : nullptr; }

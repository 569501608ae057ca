#include "heroes/data/Retinue.h"

#include "engine/core/GameState.h"

int32_t gRetinueCarryOverCount = 0;
GAME_STATE(gRetinueCarryOverCount);

void ClearRetinueSelection() {}
void PlaceRetinue() {}
void PlaceRetinuesMultiplayer() {}
void CollectRetinue(int16_t) { gRetinueCarryOverCount = 0; }
int16_t CurrentHeroLevel() { return gCurrentHero.level; }

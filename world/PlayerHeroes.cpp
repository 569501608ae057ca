#include "world/PlayerHeroes.h"

Unit* gPlayerHeroes[kSideCount] = {};
int32_t gPlayerHeroIds[kSideCount] = {-1, -1, -1, -1, -1, -1, -1};

#include "world/PlayerHeroes.h"

Unit* gPlayerHeroes[kSideCount] = {};

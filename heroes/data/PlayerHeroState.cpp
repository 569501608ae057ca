#include "heroes/data/PlayerHeroState.h"

PlayerHeroState gPlayerHeroStates[kSideCount] = {};

#include "rules/HeroAffinity.h"

int16_t gHeroAffinity[kSideCount] = {-1, -1, -1, -1, -1, -1, -1};

void ResetHeroAffinity() {
    for (int16_t& group : gHeroAffinity) group = -1;
}

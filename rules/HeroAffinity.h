#pragma once
// Each side's race affinity group: the group of its hero's race, which makes the side's units of
// friendly races fight better and of hostile races worse. Computed by the first unit that asks.

#include "rules/SideRecord.h"

#include <cstdint>

// Negative until computed, and for a side whose hero has no race.
extern int16_t gHeroAffinity[kSideCount];

// Forgets every side's group; a game's set-up calls it before play.
void ResetHeroAffinity();

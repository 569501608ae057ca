#include "world/Spell.h"

bool Spell::Cast(Unit*, int16_t, int16_t, const uint8_t*) { return false; }

#include "world/Spell.h"

#include <cstring>

bool Spell::Cast(Unit*, int16_t, int16_t, const CastTarget*) { return false; }

bool Spell::Cast(Unit* caster, int16_t spell, int16_t level, const uint8_t* target) {
    CastTarget aim{-1, 0, 0, 0, 0, 0};
    if (target != nullptr) std::memcpy(&aim, target, sizeof aim);
    return Cast(caster, spell, level, &aim);
}

bool Spell::CheckSummonLimit(int16_t, uint32_t) { return false; }

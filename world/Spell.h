#pragma once
// Spell casting. Least form until spell casting is built: the cast frame of a caster's animation
// reaches it, and nothing goes off yet.

#include <cstdint>

class Unit;

class Spell {
public:
    // The spell goes off at the caster's cast frame; target is the 16-byte record of the order,
    // or null. False when nothing was cast.
    static bool Cast(Unit* caster, int16_t spell, int16_t value, const uint8_t* target);
};

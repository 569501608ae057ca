#pragma once
// The built-in casting parameters of every spell, one row per spell id 0-82. Constant for the
// whole run. Ids 83 and 84 are unit abilities without a row.

#include "world/SpellTable.h"

#include <cstdint>

inline constexpr int16_t kNoSpellLoopSound = -1;

struct SpellCostRow {
    // Taken from the caster's player pool by a cast.
    int16_t manaCost;
    // Added to the caster's skill before the success chance is looked up.
    int16_t successModifier;
    // The sound-bank type a unit loops while its first timed effect is this spell; -1 none.
    int16_t effectSound;
};
static_assert(sizeof(SpellCostRow) == 6);

extern const SpellCostRow gSpellCostTable[kSpellCount];

// The row of a spell; null for an id outside 0-82.
[[nodiscard]] const SpellCostRow* SpellCostRowOf(int32_t spell);
// The effect sound of a spell; kNoSpellLoopSound for a spell outside the table.
int16_t SpellLoopSound(int32_t spell);

#pragma once
// The built-in per-spell rows. Only the loop sound so far; the spell code adds the costs.

#include "world/SpellTable.h"

#include <cstdint>

inline constexpr int16_t kNoSpellLoopSound = -1;

struct SpellCostRow {
    // The numbered bank sound that loops while the spell's effect lasts on a unit; -1 none.
    int16_t loopSound;
};

extern SpellCostRow gSpellCostTable[kSpellCount];

// The loop sound of a spell; kNoSpellLoopSound for a spell outside the table.
int16_t SpellLoopSound(int32_t spell);

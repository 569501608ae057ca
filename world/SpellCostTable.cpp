/*
 * Looks up spell rows by id; the sound lookup goes through the range-checked row lookup.
 */
#include "world/SpellCostTable.h"

const SpellCostRow* SpellCostRowOf(int32_t spell) {
    if (spell < 0 || spell >= kSpellCount) return nullptr;
    return &gSpellCostTable[spell];
}

int16_t SpellLoopSound(int32_t spell) {
    const SpellCostRow* row = SpellCostRowOf(spell);
    return row ? row->effectSound : kNoSpellLoopSound;
}

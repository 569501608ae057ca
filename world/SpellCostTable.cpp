#include "world/SpellCostTable.h"

SpellCostRow gSpellCostTable[kSpellCount];

namespace {

// The spell code fills its own rows; until then no spell loops a sound.
struct NoLoopSounds {
    NoLoopSounds() {
        for (SpellCostRow& row : gSpellCostTable) row.loopSound = kNoSpellLoopSound;
    }
} gNoLoopSounds;

}  // namespace

int16_t SpellLoopSound(int32_t spell) {
    if (spell < 0 || spell >= kSpellCount) return kNoSpellLoopSound;
    return gSpellCostTable[spell].loopSound;
}

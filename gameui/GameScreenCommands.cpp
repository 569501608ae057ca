// The game screen's quick-spell slots and command keys. The key options will fill the command
// keys.

#include "gameui/GameScreen.h"

#include "world/SpellTable.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kQuickSpellSlots = 8;
constexpr int kCommandCount = 32;
constexpr int16_t kNoSpell = -1;

int16_t gQuickSpells[kQuickSpellSlots] = {kNoSpell, kNoSpell, kNoSpell, kNoSpell,
                                          kNoSpell, kNoSpell, kNoSpell, kNoSpell};
int32_t gCommandKeys[kCommandCount] = {};

}  // namespace

void GameScreen::BindQuickSpell(int16_t slot, int16_t spell) {
    if (slot < 0 || slot >= kQuickSpellSlots || spell < 0 || spell >= kSpellCount) return;
    std::replace(std::begin(gQuickSpells), std::end(gQuickSpells), spell, kNoSpell);
    gQuickSpells[slot] = spell;
}

int16_t GameScreen::FindQuickSpellSlot(int16_t spell) {
    if (spell < 0) return 0;
    for (int16_t slot = 0; slot < kQuickSpellSlots; ++slot) {
        if (gQuickSpells[slot] == spell) return static_cast<int16_t>(slot + 1);
    }
    return 0;
}

void GameScreen::ClearQuickSpells() { std::fill(std::begin(gQuickSpells), std::end(gQuickSpells), kNoSpell); }

int32_t GameScreen::GetCommandKey(int16_t command) {
    return command >= 0 && command < kCommandCount ? gCommandKeys[command] : 0;
}

void GameScreen::SetCommandKey(int16_t command, int32_t key) {
    if (command >= 0 && command < kCommandCount) gCommandKeys[command] = key;
}

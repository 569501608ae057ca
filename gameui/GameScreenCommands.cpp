// The game screen's command state that the world's casts and the spell book use: the pointer's
// command mode, the drag selection flag, the quick-spell slots and the command keys. The
// screen's input code sets them; the key options will fill the command keys.

#include "gameui/GameScreen.h"

#include "world/SpellTable.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kQuickSpellSlots = 8;
constexpr int kCommandCount = 32;
constexpr int16_t kNoSpell = -1;

GameScreen::CommandMode gCommandMode = {0, 0, 0, 0, 0};
bool gDragSelecting = false;
int16_t gQuickSpells[kQuickSpellSlots] = {kNoSpell, kNoSpell, kNoSpell, kNoSpell,
                                          kNoSpell, kNoSpell, kNoSpell, kNoSpell};
int32_t gCommandKeys[kCommandCount] = {};

}  // namespace

void GameScreen::SetCommandMode(int16_t mode, int32_t code, int16_t radius, int16_t x, int16_t y) {
    gCommandMode = CommandMode{mode, code, radius, x, y};
}

const GameScreen::CommandMode& GameScreen::GetCommandMode() { return gCommandMode; }

bool GameScreen::IsDragSelecting() { return gDragSelecting; }

void GameScreen::SetDragSelecting(bool dragging) { gDragSelecting = dragging; }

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

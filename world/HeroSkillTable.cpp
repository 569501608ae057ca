/*
 * Packs the skill slots into one byte array, the flags first and the 16-bit rows behind them, with
 * both parts sharing one slot index.
 */
#include "world/HeroSkillTable.h"

#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"

uint8_t gHeroSkillTable[kHeroSkillTableSize] = {};
GAME_STATE(gHeroSkillTable);

namespace {

constexpr int kRowsOffset = kHeroSkillSlotSides * kHeroSkillSlotsPerSide;

bool IsSlot(int32_t side, int32_t slot) {
    return side >= 0 && side < kHeroSkillSlotSides && slot >= 0 && slot < kHeroSkillSlotsPerSide;
}

int SlotIndex(int32_t side, int32_t slot) { return side * kHeroSkillSlotsPerSide + slot; }

}  // namespace

bool IsHeroSkillSlotHeld(int32_t side, int32_t slot) {
    return IsSlot(side, slot) && gHeroSkillTable[SlotIndex(side, slot)] != 0;
}

int16_t HeroSkillSlotRow(int32_t side, int32_t slot) {
    if (!IsSlot(side, slot)) return -1;
    // Side 2, slot 3 has index 19, so its flag is byte 19 and its row starts at byte 56 + 38 = 94.
    // The row comes back whether or not the slot is held.
    return LoadI16(gHeroSkillTable + kRowsOffset + 2 * SlotIndex(side, slot));
}

void SetHeroSkillSlot(int32_t side, int32_t slot, bool held, int16_t row) {
    if (!IsSlot(side, slot)) return;
    gHeroSkillTable[SlotIndex(side, slot)] = held ? 1 : 0;
    StoreI16(gHeroSkillTable + kRowsOffset + 2 * SlotIndex(side, slot), row);
}

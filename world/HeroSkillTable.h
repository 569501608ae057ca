#pragma once
// The sides' hero skill slots; cleared at start-up, filled by the side set-up when a game starts
// (the local side's hero answers from its own record instead). Per side 0-6 eight slots, each a
// held flag (bytes 0-55) and a row of the hero skill table (16-bit, bytes 56-167).

#include <cstdint>

inline constexpr int kHeroSkillTableSize = 176;
inline constexpr int kHeroSkillSlotSides = 7;
inline constexpr int kHeroSkillSlotsPerSide = 8;
extern uint8_t gHeroSkillTable[kHeroSkillTableSize];

// False for a side or slot out of range.
[[nodiscard]] bool IsHeroSkillSlotHeld(int32_t side, int32_t slot);
// -1 for a side or slot out of range.
[[nodiscard]] int16_t HeroSkillSlotRow(int32_t side, int32_t slot);
// Nothing for a side or slot out of range.
void SetHeroSkillSlot(int32_t side, int32_t slot, bool held, int16_t row);

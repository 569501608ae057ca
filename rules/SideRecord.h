#pragma once
// The per-side block every subsystem reads: who plays the side, its race and its resources.
// Only the fields the rules read so far; the scenario loader fixes the full stored record.

#include <cstdint>

inline constexpr int kSideCount = 7;
inline constexpr int kPlayerSideCount = 6;
inline constexpr int kNeutralSide = 6;
inline constexpr int kResourceCount = 4;
// Races 0 Human, 1 Dwarf, 2 Undead, 3 Barbarian, 4 Minotaur, 5 Orc, 6 High Elf, 7 Wood Elf, 8 Dark Elf.
inline constexpr int kRaceCount = 9;

struct SideRecord {
    uint8_t active;                  // 1 while the side takes part in the game
    int16_t race;                    // 0-8
    int16_t resources[kResourceCount];
    int16_t startingResourceLevel;   // 0-4; other values give the default amounts
    int16_t computerPlayerSetting;   // 0-5, the word after the starting-resource level
    int16_t colour;                  // 0-7: the team colour ramp its units are drawn with
    // The side's start cell, where Home Portal leads; the scenario loader fills it.
    int16_t startX;
    int16_t startY;
};

extern SideRecord gSides[kSideCount];

inline bool IsValidSide(int side) { return side >= 0 && side < kSideCount; }

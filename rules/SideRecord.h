#pragma once
// The per-side block every subsystem reads: who plays the side, its race and its resources. The
// 32 bytes a scenario's "SIDH" chunk stores for each side are kept whole, bytes of no known
// meaning included, so a scenario read and written again keeps them.

#include "engine/core/RecordLayout.h"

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
    int32_t startX;
    int32_t startY;
    uint8_t chooseStart;             // 1: the start cell is chosen when play begins
    uint8_t spare1;                  // stored bytes without a meaning
    int16_t team;                    // 0 alone; sides of one other team are allies
    uint8_t spare21[3];
};

inline constexpr int kSideRecordSize = 32;

using SideRecordLayout =
    RecordLayout<SideRecord, kSideRecordSize, Field<&SideRecord::active, 0>, Field<&SideRecord::spare1, 1>,
                 Field<&SideRecord::race, 2>, Field<&SideRecord::colour, 4>, Field<&SideRecord::team, 6>,
                 Field<&SideRecord::startingResourceLevel, 8>, Field<&SideRecord::computerPlayerSetting, 10>,
                 Field<&SideRecord::startX, 12>, Field<&SideRecord::startY, 16>, Field<&SideRecord::chooseStart, 20>,
                 Field<&SideRecord::spare21, 21>, Field<&SideRecord::resources, 24>>;

extern SideRecord gSides[kSideCount];

inline bool IsValidSide(int side) { return side >= 0 && side < kSideCount; }

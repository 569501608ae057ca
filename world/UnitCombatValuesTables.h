#pragma once
// The fixed tables of a unit's combat and speed values: what a side hero's leadership adds, the
// race affinity groups and the missile hit chances.

#include <array>
#include <cstdint>

inline constexpr int kLeadershipTableSize = 100;
inline constexpr int kMissileHitTableSize = 26;
inline constexpr int kAffinityGroupCount = 8;

// Race bits of a unit's ability mask.
inline constexpr uint32_t kRaceHuman = 0x1;
inline constexpr uint32_t kRaceDwarf = 0x2;
inline constexpr uint32_t kRaceUndead = 0x4;
inline constexpr uint32_t kRaceHighElf = 0x8;
inline constexpr uint32_t kRaceWoodElf = 0x10;
inline constexpr uint32_t kRaceDarkElf = 0x20;
inline constexpr uint32_t kRaceMinotaur = 0x80;
inline constexpr uint32_t kRaceOrc = 0x100;

// By the hero's leadership 0-99, for units inside and outside its command radius.
extern const std::array<int16_t, kLeadershipTableSize> kLeadershipCombatInside;
extern const std::array<int16_t, kLeadershipTableSize> kLeadershipCombatOutside;
extern const std::array<int16_t, kLeadershipTableSize> kLeadershipSpeedInside;
extern const std::array<int16_t, kLeadershipTableSize> kLeadershipSpeedOutside;

// Percent by the shooter's adjusted combat value 0-25.
extern const std::array<int16_t, kMissileHitTableSize> kMissileHitTable;

// The race bits a hero's affinity group favours (+1) and dislikes (-1); a friend bit wins.
struct AffinityGroup {
    uint32_t friends;
    uint32_t foes;
};
extern const std::array<AffinityGroup, kAffinityGroupCount> kAffinityGroups;

// The affinity group of a hero by its race bits, -1 for a hero of no race.
int16_t AffinityGroupOfRaceBits(uint32_t abilityMask);

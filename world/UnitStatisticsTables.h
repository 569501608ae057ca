#pragma once
// What a worker may place, by the race of its side and the set-up's building level, and the
// walls and towers offered behind it.

#include "rules/SideRecord.h"

#include <array>
#include <cstdint>

inline constexpr int kBuildTierCount = 4;
inline constexpr int kBuildTierCapacity = 4;
inline constexpr int kWallPieceCount = 3;
inline constexpr int kRaceGroupCount = 3;

// One tier of a race's build list: the first count codes, in menu order.
struct BuildTier {
    int16_t count;
    std::array<uint32_t, kBuildTierCapacity> codes;
};

// Tier t (0-3) of race r is offered once the set-up level reaches t + 1.
extern const std::array<std::array<BuildTier, kBuildTierCount>, kRaceCount> kBuildTiers;

// The tower by race / 3, the three wall pieces by race mod 3; the gate is the same for all.
extern const std::array<uint32_t, kRaceGroupCount> kTowerCodes;
extern const std::array<std::array<uint32_t, kWallPieceCount>, kRaceGroupCount> kWallCodes;
extern const uint32_t kGateCode;

#pragma once
// The fixed tables of combat resolution.

#include <array>
#include <cstdint>

inline constexpr int kHitTableRows = 41;
inline constexpr int kHitGradeThresholds = 4;
// Row 0 is a skill difference of -20, row 40 one of +20.
inline constexpr int kHitTableCentreRow = 20;
inline constexpr int kArmorPercentRows = 9;

// Per row the cumulative roll thresholds of grades 0-3; a roll above the last gives grade 4.
extern const std::array<std::array<uint8_t, kHitGradeThresholds>, kHitTableRows> kHitTable;
// The percent of the damage that each armour row lets through.
extern const std::array<int16_t, kArmorPercentRows> kArmorPercent;

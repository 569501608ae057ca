#pragma once
// The fixed prices behind GetCostForSide.

#include <array>
#include <cstdint>

// Summoned unit types whose price is fixed in one resource rather than read from their record.
struct FixedPriceUnit {
    uint32_t code;
    int16_t basePrice;
    int16_t resource;
};

inline constexpr int kFixedPriceUnitCount = 6;
inline constexpr int kComputerSettingCount = 6;

extern const std::array<FixedPriceUnit, kFixedPriceUnitCount> kFixedPriceUnits;
// The cost attribute of a computer side by its computer-player setting 0-5.
extern const std::array<int16_t, kComputerSettingCount> kComputerCostAttributes;

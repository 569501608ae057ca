#pragma once
// The products each race's buildings offer, cell by cell, with the condition each entry needs.

#include <cstdint>

enum class ProductCondition : uint8_t {
    kAlways,
    kLevel,       // the set-up's level is at least the entry's level
    kHeroAlive,   // the owner has a hero on the map with hit points left
    kNotType8,    // the game's victory type is not 8 (every resource to 2500)
};

struct ProductEntry {
    uint8_t cell;
    const char* code;
    ProductCondition condition = ProductCondition::kAlways;
    int16_t level = 0;
};

inline constexpr int kMaxProductsPerRow = 9;

struct BuildingProductRow {
    int16_t race;
    const char* building;
    ProductEntry entries[kMaxProductsPerRow];
};

extern const BuildingProductRow kBuildingProductRows[];
extern const int kBuildingProductRowCount;

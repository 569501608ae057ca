#pragma once
// The built-in item tables: worth and words of properties 1-11 by level, and the favoured
// properties of the item types.

#include <array>
#include <cstdint>

inline constexpr int kItemLevelColumns = 10;
inline constexpr int kItemWordedProperties = 11;
inline constexpr int kItemTypeCount = 13;
inline constexpr int kItemTypeSlotCount = 3;

// Worth by level column (levels -5..-1 then 1..5); the five curse levels share one adjective and
// one noun.
struct ItemPropertyRow {
    std::array<int32_t, kItemLevelColumns> worth;
    const char* curseAdjective;
    const char* curseNoun;
    std::array<const char*, 5> adjectives;   // levels 1-5
    std::array<const char*, 5> nouns;
};

struct ItemTypeSlotRow {
    int32_t property;   // 0: none
    int32_t lowest;
    int32_t highest;
};

struct ItemTypeRow {
    int32_t nameText;   // game text number; 0 for a fixed name
    const char* fixedName;
    std::array<ItemTypeSlotRow, kItemTypeSlotCount> slots;
};

// Rows for properties 1 to 11.
extern const std::array<ItemPropertyRow, kItemWordedProperties> kItemPropertyRows;
extern const std::array<ItemTypeRow, kItemTypeCount> kItemTypeRows;

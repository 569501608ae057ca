#pragma once
// The fixed code lists of the game data: the order of each list is the slot order of its table
// and the entry order of its sprite category.

#include <array>
#include <cstdint>

inline constexpr int kStandardUnitTypeCount = 86;
inline constexpr int kHeroTypeCount = 8;
inline constexpr int kBuildingTypeCount = 80;
inline constexpr int kFeatureTypeCount = 119;
inline constexpr int kMissileCodeCount = 16;
inline constexpr int kEffectSpriteCount = 105;
inline constexpr int kItemSpriteCount = 2;

// Unit slots 0-85.
extern const std::array<uint32_t, kStandardUnitTypeCount> kStandardUnitCodes;
// Unit slots 86-93.
extern const std::array<uint32_t, kHeroTypeCount> kHeroUnitCodes;
// Sprite category 0 entries 86-93: the heroes in a different order from their slots.
extern const std::array<uint32_t, kHeroTypeCount> kHeroSpriteCodes;
extern const std::array<uint32_t, kBuildingTypeCount> kBuildingCodes;
extern const std::array<uint32_t, kFeatureTypeCount> kFeatureCodes;
// Sprite category 3 and gMissileCodes.
extern const std::array<uint32_t, kMissileCodeCount> kMissileSpriteCodes;
// Sprite category 4.
extern const std::array<uint32_t, kEffectSpriteCount> kEffectSpriteCodes;
// Sprite category 5.
extern const std::array<uint32_t, kItemSpriteCount> kItemSpriteCodes;

bool IsHeroUnitCode(uint32_t code);

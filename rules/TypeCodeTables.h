#pragma once
// The fixed code lists of the game data: the order of each list is the slot order of its table
// and the entry order of its sprite category.

#include "engine/core/FourCharCode.h"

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

// The three kinds of livestock: neutral animals that wander, are herded and can be taken.
inline constexpr uint32_t kLivestockSheep = MakeFourCharCode("ACSH");
inline constexpr uint32_t kLivestockCow = MakeFourCharCode("ACCO");
inline constexpr uint32_t kLivestockGoat = MakeFourCharCode("ACGO");
constexpr bool IsLivestockCode(uint32_t code) {
    return code == kLivestockSheep || code == kLivestockCow || code == kLivestockGoat;
}
// The hunters take their prey with a blow at close quarters instead of a missile: "AOMX" sheep,
// "ASCA" cows, "AMIX" both.
constexpr bool HuntsLivestock(uint32_t hunter, uint32_t prey) {
    const bool sheep = prey == kLivestockSheep;
    const bool cow = prey == kLivestockCow;
    return (hunter == MakeFourCharCode("AOMX") && sheep) || (hunter == MakeFourCharCode("ASCA") && cow) ||
           (hunter == MakeFourCharCode("AMIX") && (sheep || cow));
}

// The six ship codes of the two navies; "ASFP" is the transport.
bool IsShipCode(uint32_t code);

#pragma once
// The fixed rule tables looked up by a hero attribute, a level or an animation class. The lookups
// that clamp into them are in RuleLookups.h.

#include <array>
#include <cstdint>

inline constexpr int kAttributeTableSize = 100;
inline constexpr int kStatRecoveryHighFirst = 6;
inline constexpr int kStatSmallTableSize = 31;
inline constexpr int kStatPercentASize = 90;
inline constexpr int kLevelPercentSize = 41;
inline constexpr int kLevelPipTableSize = 21;
inline constexpr int kAnimationClassCount = 49;

extern const std::array<int32_t, kAttributeTableSize> kStatLevelBonusTable;
extern const std::array<int32_t, kAttributeTableSize> kStatModifierTable;
extern const std::array<int32_t, kAttributeTableSize> kStatCapacityTable;
extern const std::array<int32_t, kAttributeTableSize> kStatRegenIntervalTable;
extern const std::array<int32_t, kAttributeTableSize> kStatRecoveryIntervalTable;
// Entries below kStatRecoveryHighFirst are not part of the table.
extern const std::array<int32_t, kAttributeTableSize> kStatRecoveryIntervalHighTable;
extern const std::array<int32_t, kStatSmallTableSize> kStatSmallTableTable;
extern const std::array<int32_t, kAttributeTableSize> kStatTierTable;
extern const std::array<int32_t, kStatPercentASize> kStatPercentATable;
extern const std::array<int32_t, kAttributeTableSize> kStatPercentBTable;
extern const std::array<int16_t, kLevelPercentSize> kLevelPercentTable;
extern const std::array<int16_t, kLevelPipTableSize> kLevelPipTable;
// Sprite frame step of each animation class.
extern const std::array<int16_t, kAnimationClassCount> kAnimationFrameSteps;

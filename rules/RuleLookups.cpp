/*
 * Turns stat values, levels and cell coordinates into rule numbers. The stat functions hand their
 * argument and a fixed table to Clamped, which picks the entry. Level pips and animation classes
 * test their range themselves, since out-of-range input gets its own result there.
 * DirectionBetween needs no table. Nothing is remembered between calls.
 */
#include "rules/RuleLookups.h"

#include "engine/core/GameText.h"
#include "rules/StatTables.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr int32_t kRankTitleText = 591;
constexpr int32_t kHighestRank = 7;
constexpr int16_t kAnimationVariant = 4;
// By research level 0 (none) to 5; the research has three levels, the rest repeat the last.
constexpr std::array<int32_t, 6> kLeadershipResearchTable = {0, 3, 6, 10, 10, 10};

// Moves the index into first..N-1 before reading. LeadershipResearchBonus(9) reads entry 5 and
// gives 10; level -3 reads entry 0 and gives 0. first must not exceed N - 1, as std::clamp needs
// ordered bounds.
template <typename T, size_t N>
T Clamped(const std::array<T, N>& table, int32_t value, int32_t first = 0) {
    return table[static_cast<size_t>(std::clamp<int32_t>(value, first, static_cast<int32_t>(N) - 1))];
}

}  // namespace

int32_t StatLevelBonus(int32_t value) { return Clamped(kStatLevelBonusTable, value); }
int32_t StatModifier(int32_t value) { return Clamped(kStatModifierTable, value); }
int32_t StatCapacity(int32_t value) { return Clamped(kStatCapacityTable, value); }
int32_t StatRegenInterval(int32_t value) { return Clamped(kStatRegenIntervalTable, value); }
int32_t StatRecoveryInterval(int32_t value) { return Clamped(kStatRecoveryIntervalTable, value); }
int32_t StatRecoveryIntervalHigh(int32_t value) {
    return Clamped(kStatRecoveryIntervalHighTable, value, kStatRecoveryHighFirst);
}
int32_t StatSmallTable(int32_t value) { return Clamped(kStatSmallTableTable, value); }
int32_t LeadershipResearchBonus(int32_t level) { return Clamped(kLeadershipResearchTable, level); }
int32_t StatTier(int32_t value) { return Clamped(kStatTierTable, value); }
// The table holds 90 entries; values up to 99 would read past it, so they take entry 89.
int32_t StatPercentA(int32_t value) { return Clamped(kStatPercentATable, value); }
int32_t StatPercentB(int32_t value) { return Clamped(kStatPercentBTable, value); }

void LookupLevelPercent(int32_t points, int16_t* result) {
    // A null result makes the call do nothing.
    if (result) *result = Clamped(kLevelPercentTable, points);
}

int32_t GetLevelTableValue(int32_t level) {
    if (level < 0) return 0;
    if (level >= kLevelPipTableSize) return 8;
    return kLevelPipTable[static_cast<size_t>(level)];
}

const char* GetRankTitle(int32_t level) {
    return GetGameText(kRankTitleText + std::clamp<int32_t>(level, 0, kHighestRank));
}

void DecodeAnimationClass(int16_t animationClass, int16_t& frameStep, int16_t& variant, int16_t& delay,
                          uint8_t& flag) {
    // Give frameStep a value before the call, because a class outside the table does not write it.
    if (animationClass >= 0 && animationClass < kAnimationClassCount) {
        frameStep = kAnimationFrameSteps[static_cast<size_t>(animationClass)];
    }
    variant = kAnimationVariant;
    delay = 0;
    flag = 0;
}

int16_t DirectionBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Widened to 64 bits first, since the difference of two 32-bit coordinates can overflow 32
    // bits.
    const int64_t dx = int64_t{x2} - x1;
    const int64_t dy = int64_t{y2} - y1;
    // The same cell twice also ends here and gives 0.
    if (dx == 0) return dy > 0 ? 4 : 0;
    if (dy == 0) return dx > 0 ? 2 : 6;
    const int64_t ax = std::llabs(dx);
    const int64_t ay = std::llabs(dy);
    // An axis wins when it is more than twice the other. An offset of (5, 2) has 5 > 4 and gives
    // 2; (4, 2) has 4 = 4 and falls through to the diagonal 3.
    if (ax > 2 * ay) return dx > 0 ? 2 : 6;
    if (ay > 2 * ax) return dy > 0 ? 4 : 0;
    if (dx > 0) return dy < 0 ? 1 : 3;
    return dy > 0 ? 5 : 7;
}

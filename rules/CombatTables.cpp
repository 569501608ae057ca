/*
 * Supplies the constant numbers behind hit grades, armour and type multipliers. Position carries
 * meaning: a hit table row is found by adding 20 to the skill difference, so +5 reads row 25,
 * where a roll of 7 gives grade 1. Thresholds must not fall within a row, because the lookup stops
 * at the first one that reaches the roll.
 */
#include "rules/CombatTables.h"

#include "engine/core/FourCharCode.h"
#include "rules/ResearchState.h"

// Thresholds t0-t3 by skill difference.
const std::array<std::array<uint8_t, kHitGradeThresholds>, kHitTableRows> kHitTable = {{
    {1, 2, 15, 30},  // -20
    {1, 2, 16, 31},  // -19
    {1, 2, 16, 32},  // -18
    {1, 2, 17, 33},  // -17
    {1, 2, 17, 34},  // -16
    {1, 2, 18, 35},  // -15
    {1, 2, 18, 36},  // -14
    {1, 2, 19, 37},  // -13
    {1, 2, 19, 38},  // -12
    {1, 2, 20, 39},  // -11
    {1, 3, 20, 40},  // -10
    {1, 3, 21, 41},  // -9
    {1, 3, 21, 42},  // -8
    {1, 3, 22, 43},  // -7
    {1, 3, 22, 44},  // -6
    {2, 4, 23, 45},  // -5
    {2, 4, 23, 46},  // -4
    {2, 4, 24, 47},  // -3
    {2, 4, 24, 48},  // -2
    {2, 4, 25, 49},  // -1
    {2, 5, 25, 50},  // 0
    {2, 5, 27, 55},  // 1
    {3, 6, 30, 60},  // 2
    {3, 6, 32, 65},  // 3
    {3, 7, 35, 70},  // 4
    {3, 7, 37, 75},  // 5
    {3, 7, 39, 78},  // 6
    {4, 8, 40, 81},  // 7
    {4, 8, 42, 84},  // 8
    {4, 9, 43, 87},  // 9
    {4, 10, 45, 90},  // 10
    {4, 11, 46, 92},  // 11
    {4, 12, 48, 94},  // 12
    {4, 13, 49, 95},  // 13
    {4, 14, 50, 96},  // 14
    {5, 15, 55, 97},  // 15
    {6, 16, 60, 98},  // 16
    {7, 17, 65, 99},  // 17
    {8, 18, 70, 99},  // 18
    {9, 19, 75, 99},  // 19
    {10, 20, 80, 99},  // 20
}};

// Row 0 raises damage by half, row 2 leaves it unchanged and row 8 lets a fifth through.
const std::array<int16_t, kArmorPercentRows> kArmorPercent = {150, 120, 100, 80, 60, 50, 40, 30, 20};

namespace {

constexpr uint32_t C(const char* text) { return MakeFourCharCode(text); }
// The unsigned 1 keeps bit 31 well defined; the ABGX row uses it.
constexpr uint32_t Bit(int bit) { return 1u << bit; }

// As a needed flag this counts as met; as an else flag it switches the alternative off.
constexpr int kNoFlag = -1;
constexpr DamageFlagSide kNoSide = DamageFlagSide::kNone;
constexpr DamageFlagSide kAttacker = DamageFlagSide::kAttacker;
constexpr DamageFlagSide kTargetOwner = DamageFlagSide::kTargetOwner;

}  // namespace

// The count must equal the rows listed: a missing row would be zero-filled, and its attacker code
// 0 would match attacking buildings. The multiplier 0 of AECX is never used, since its level
// research takes over.
const std::array<DamageMultiplierRow, kDamageMultiplierRowCount> kDamageMultiplierRows = {{
    // attacker, buildings, target bits, flag, flag side, multiplier, level research, else flag, else
    {C("ASBA"), true, 0, kNoFlag, kNoSide, 4, 0, kNoFlag, 1},
    {C("ADGX"), true, 0, kNoFlag, kNoSide, 2, 0, kNoFlag, 1},
    {C("AHDX"), false, Bit(2), kResearchFlagPGRA, kAttacker, 3, 0, kResearchFlagPPAL, 2},
    {C("AULX"), false, Bit(0), kResearchFlagPFAL, kAttacker, 3, 0, kResearchFlagPTOR, 2},
    {C("AAAR"), false, Bit(27), kNoFlag, kNoSide, 2, 0, kNoFlag, 1},
    {C("AADE"), false, Bit(25), kNoFlag, kNoSide, 2, 0, kNoFlag, 1},
    {C("ABGX"), false, Bit(30) | Bit(31), kNoFlag, kNoSide, 2, 0, kNoFlag, 1},
    {C("AOIX"), false, Bit(18), kResearchFlagPCOW, kTargetOwner, 2, 0, kNoFlag, 1},
    {C("AHIX"), false, Bit(17), kNoFlag, kNoSide, 2, 0, kNoFlag, 1},
    {C("AECX"), false, Bit(12), kNoFlag, kNoSide, 0, C("PDKX"), kNoFlag, 1},
}};

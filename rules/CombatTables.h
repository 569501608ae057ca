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

// Whose research a damage multiplier row asks for.
enum class DamageFlagSide : uint8_t { kNone, kAttacker, kTargetOwner };

// A damage multiplier of an attacker type against a kind of target. The row multiplies when the
// target's ability mask holds one of targetBits (0: any target) and the flag side has the research
// flag (-1: none needed); otherwise, when the attacker's side has elseFlag, by elseMultiplier.
struct DamageMultiplierRow {
    uint32_t attacker;          // the attacker's type code
    bool againstBuildings;      // for building targets, else for unit targets
    uint32_t targetBits;
    int flag;                   // ResearchFlag
    DamageFlagSide flagSide;
    int16_t multiplier;
    uint32_t levelResearch;     // when set, the multiplier is one more than the attacker side's level of it
    int elseFlag;               // ResearchFlag of the attacker's side
    int16_t elseMultiplier;
};

inline constexpr int kDamageMultiplierRowCount = 10;

// Applied in this order, each to the damage the rows before it left.
extern const std::array<DamageMultiplierRow, kDamageMultiplierRowCount> kDamageMultiplierRows;

#pragma once
// Small rule lookups many subsystems share. All are pure functions of their arguments and the
// fixed tables; out-of-range arguments are clamped into the tables.

#include <cstdint>

// Experience given to a unit summoned or created by a hero, by its summoning attribute (0..99).
int32_t StatLevelBonus(int32_t value);
// Bonus to a spell's success chance by the hero's spellcraft (0..99).
int32_t StatModifier(int32_t value);
// A hero's maximum mana by its spellcraft (0..99).
int32_t StatCapacity(int32_t value);
// Milliseconds between a hero's mana gains, by its spellcraft (0..99).
int32_t StatRegenInterval(int32_t value);
// Milliseconds between hit point gains of a side's units, by its hero's attribute (0..99).
int32_t StatRecoveryInterval(int32_t value);
// Conversion time in seconds by the converting hero's attribute (6..99).
int32_t StatRecoveryIntervalHigh(int32_t value);
// Conversion radius in cells by the side's hero attribute (0..30).
int32_t StatSmallTable(int32_t value);
// Extra points to spend when a hero gains a level (0..99).
int32_t StatTier(int32_t value);
// Leadership a side's hero gains from the side's level (0..5) of the leadership research.
int32_t LeadershipResearchBonus(int32_t level);
// Percent bonus of the end-of-game hero bookkeeping (0..89).
int32_t StatPercentA(int32_t value);
// Percentage of list prices by a side's cost attribute (0..99).
int32_t StatPercentB(int32_t value);
// Success percent of a spell by its total success points (0..40), written through result.
void LookupLevelPercent(int32_t points, int16_t* result);
// Level pips shown for a retinue unit: 0 below level 0, 8 above level 20.
int32_t GetLevelTableValue(int32_t level);
// Game text 591 + level for levels 0-7 (591 below, 598 above).
const char* GetRankTitle(int32_t level);

// Sprite timing of an animation class 0-48: the class's frame step, variant 4, delay 0, flag 0.
// A class outside 0-48 leaves the frame step as it was.
void DecodeAnimationClass(int16_t animationClass, int16_t& frameStep, int16_t& variant, int16_t& delay,
                          uint8_t& flag);

// Facing 0-7 from cell (x1, y1) towards cell (x2, y2): 0 north (smaller y), clockwise to 7.
int16_t DirectionBetween(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

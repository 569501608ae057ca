#pragma once
// The fixed tables of the hero record's rules and what the screens derive from a record: race
// starting values, the experience and point tables of the levels, the skills a race's
// attributes give, the retinue a hero may keep and the name of its last ability.

#include "heroes/data/HeroRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int kHeroRaceCount = 8;
inline constexpr int kHeroMaxLevel = 50;
inline constexpr int kHeroLevelPointsRows = 25;
// Later levels give as many points as the last row.
inline constexpr int16_t kHeroLevelPointsAbove = 15;
// Abilities whose displays count how many of them the hero holds.
inline constexpr int16_t kCountedAbilityRows[] = {17, 60, 61, 62, 63};

struct HeroRaceBase {
    int16_t attributes[kHeroAttributeCount];
    int8_t group;
};

extern const std::array<HeroRaceBase, kHeroRaceCount> gHeroRaceBase;
// Experience at which each level 0-50 begins.
extern const std::array<int32_t, kHeroMaxLevel + 1> gHeroLevelExperience;
// Points gained on reaching each level 0-24.
extern const std::array<int16_t, kHeroLevelPointsRows> gHeroLevelPoints;

// Points gained on reaching a level; 0 below 0.
int16_t HeroLevelPoints(int32_t level);
// Experience at which level + 1 begins; -1 from level 50 up, which no experience reaches.
int32_t HeroNextLevelExperience(int32_t level);
// Skill k of all three values from the four attributes' first values.
void SetHeroSkillsFromAttributes(HeroRecord& hero);
// How many retinue entries the hero may keep: from its skill 5, 0 to 8.
int32_t HeroRetinueCapacity(const HeroRecord& hero);
// Retinue entries in use.
int32_t HeroUsedRetinueEntries(const HeroRecord& hero);
bool IsHeroItemSlotEmpty(const ItemRecord& item);

// The name of the last ability the hero holds, "%s (%d)" with four times the count of counted
// abilities held when it is one of them; empty when it holds none. nameOfRow gives the ability
// table's name of a row (null: an empty name).
void HeroLastAbilityText(const HeroRecord& hero, const char* (*nameOfRow)(int32_t row), char* out, size_t outSize);

// A password is at most 15 characters; a field without its terminator reads as those 15.
bool HeroHasPassword(const HeroRecord& hero);
// The typed text equals the hero's password exactly, compared within the password field.
bool HeroPasswordMatches(const HeroRecord& hero, const char* typed);

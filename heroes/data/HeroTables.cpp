/*
 * Holds the fixed number tables of the hero rules and the small functions that read them or derive
 * values from a hero record. The level functions bound their argument before indexing, so callers
 * may pass any level. Apart from SetHeroSkillsFromAttributes, which writes the skills, the
 * functions leave the record unchanged.
 */
#include "heroes/data/HeroTables.h"

#include "rules/RuleLookups.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

const std::array<HeroRaceBase, kHeroRaceCount> gHeroRaceBase = {{
    {{5, 5, 5, 5}, 0},   // Human
    {{6, 4, 5, 5}, 1},   // Dwarf
    {{3, 6, 6, 5}, 0},   // High Elf
    {{4, 6, 5, 5}, 0},   // Wood Elf
    {{4, 5, 6, 5}, 2},   // Dark Elf
    {{7, 4, 4, 4}, 1},   // Minotaur
    {{4, 5, 7, 4}, 2},   // Undead
    {{6, 5, 4, 5}, 2},   // Orc
}};

// Levels 0 and 1 both begin at 0. HeroStore::SaveCurrentHero narrows these values to 16 bits, so
// none may exceed 32767.
const std::array<int32_t, kHeroMaxLevel + 1> gHeroLevelExperience = {
    0,    0,    10,   20,   40,   80,   120,  180,  250,   320,   400,   500,   600,   720,   840,   970,   1100,
    1250, 1400, 1600, 1800, 2000, 2250, 2500, 2750, 3000,  3400,  3800,  4200,  4600,  5000,  5500,  6000,  6500,
    7000, 7500, 8000, 8500, 9000, 9500, 10000, 10500, 11000, 11500, 12000, 12500, 13000, 13500, 14000, 14500, 15000,
};

const std::array<int16_t, kHeroLevelPointsRows> gHeroLevelPoints = {
    0, 0, 0, 0, 3, 4, 5, 5, 6, 7, 7, 8, 9, 9, 10, 10, 11, 12, 13, 14, 15, 15, 15, 15, 15,
};

int16_t HeroLevelPoints(int32_t level) {
    if (level < 0) return 0;
    // Level 4 gives 3 points and level 24 gives 15; from 25 on the constant stands in for rows the
    // table lacks.
    if (level >= kHeroLevelPointsRows) return kHeroLevelPointsAbove;
    return gHeroLevelPoints[static_cast<size_t>(level)];
}

int32_t HeroNextLevelExperience(int32_t level) {
    if (level < 0) level = 0;
    // Level 49 still reads the last row, 15000; level 50 would read behind it.
    if (level >= kHeroMaxLevel) return -1;
    return gHeroLevelExperience[static_cast<size_t>(level + 1)];
}

void SetHeroSkillsFromAttributes(HeroRecord& hero) {
    const int32_t a0 = hero.attributes[0][0];
    const int32_t a1 = hero.attributes[1][0];
    const int32_t a2 = hero.attributes[2][0];
    const int32_t a3 = hero.attributes[3][0];
    // Each skill is the sum of two attributes or twice one. Attributes 6, 4, 5, 5 give 12, 10, 8,
    // 9, 10, 10, 9, 11, 11, 10.
    const int32_t skills[kHeroRecordSkillCount] = {
        2 * a0, a0 + a1, 2 * a1, a1 + a2, 2 * a2, a2 + a3, a1 + a3, a0 + a3, a0 + a2, 2 * a3,
    };
    for (int k = 0; k < kHeroRecordSkillCount; ++k) {
        for (int v = 0; v < kHeroTripleSize; ++v) hero.skills[k][v] = static_cast<int16_t>(skills[k]);
    }
}

int32_t HeroRetinueCapacity(const HeroRecord& hero) {
    return std::clamp<int32_t>(GetLevelTableValue(hero.skills[5][0]), 0, kRetinueEntryCount);
}

int32_t HeroUsedRetinueEntries(const HeroRecord& hero) {
    int32_t used = 0;
    for (const RetinueEntry& entry : hero.retinue) used += entry.used != 0 ? 1 : 0;
    return used;
}

// Only -1 means empty; a zeroed record has presence 0 and does not count as empty.
bool IsHeroItemSlotEmpty(const ItemRecord& item) { return item.presence == kItemEmptyRecord; }

void HeroLastAbilityText(const HeroRecord& hero, const char* (*nameOfRow)(int32_t row), char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) return;
    out[0] = '\0';
    int32_t lastRow = -1;
    int32_t counted = 0;
    for (int slot = 0; slot < kHeroAbilitySlotCount; ++slot) {
        if (hero.abilityHeld[slot] == 0) continue;
        const int16_t row = hero.abilityRows[slot];
        lastRow = row;
        // Tallies held abilities of all counted rows, not just the last one's. Holding rows 17 and
        // 60, with 60 last, shows "(8)".
        if (std::find(std::begin(kCountedAbilityRows), std::end(kCountedAbilityRows), row) !=
            std::end(kCountedAbilityRows)) {
            ++counted;
        }
    }
    if (lastRow < 0) return;
    const char* name = nameOfRow != nullptr ? nameOfRow(lastRow) : nullptr;
    if (name == nullptr) name = "";
    const bool isCounted = std::find(std::begin(kCountedAbilityRows), std::end(kCountedAbilityRows), lastRow) !=
                           std::end(kCountedAbilityRows);
    if (isCounted) {
        std::snprintf(out, outSize, "%s (%d)", name, 4 * counted);
    } else {
        std::snprintf(out, outSize, "%s", name);
    }
}

bool HeroHasPassword(const HeroRecord& hero) { return hero.password[0] != '\0'; }

bool HeroPasswordMatches(const HeroRecord& hero, const char* typed) {
    if (typed == nullptr) typed = "";
    const size_t stored = strnlen(hero.password, kHeroPasswordSize - 1);
    // Reads one character further than the stored side, so a typed text of 16 or more has length
    // 16 and cannot match a password of 15.
    const size_t length = strnlen(typed, kHeroPasswordSize);
    return length == stored && std::memcmp(hero.password, typed, stored) == 0;
}

/*
 * Checks the hero tables and the lookups on them: skills derived from attributes, retinue size,
 * level thresholds and points, the ability text and the password comparison. Each test starts from
 * a zeroed record, sets just the fields its lookup reads and compares the result with fixed
 * numbers. The cases sit mostly at the ends of the tables, where a wrong clamp or index would show
 * first.
 */
#include "heroes/data/HeroTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The string is static so that the returned pointer stays valid after the return. The next call
// overwrites it, so a caller has to copy the text before asking for another row.
const char* NameOfRow(int32_t row) {
    static std::string name;
    name = "Row" + std::to_string(row);
    return name.c_str();
}

HeroRecord WithSkill5(int16_t value) {
    HeroRecord hero = {};
    hero.skills[5][0] = value;
    return hero;
}

}  // namespace

TEST(HeroTables, SkillsComeFromTheRacesAttributes) {
    HeroRecord hero = {};
    const HeroRaceBase& dwarf = gHeroRaceBase[1];
    // Only element 0 of each attribute is set, yet the loop below expects the skill in every
    // element of its triple.
    for (int a = 0; a < kHeroAttributeCount; ++a) hero.attributes[a][0] = dwarf.attributes[a];
    SetHeroSkillsFromAttributes(hero);
    const int16_t expected[kHeroRecordSkillCount] = {12, 10, 8, 9, 10, 10, 9, 11, 11, 10};
    for (int k = 0; k < kHeroRecordSkillCount; ++k) {
        for (int v = 0; v < kHeroTripleSize; ++v) EXPECT_EQ(hero.skills[k][v], expected[k]) << k << "," << v;
    }
    EXPECT_EQ(dwarf.group, 1);
    EXPECT_EQ(gHeroRaceBase[7].attributes[0], 6);
}

TEST(HeroTables, RetinueAndLevelsStayWithinTheirTables) {
    // A negative skill gives 0 entries, and anything from 20 up stays at 8.
    const std::pair<int16_t, int32_t> capacity[] = {{-3, 0}, {0, 1}, {2, 2}, {5, 3}, {20, 8}, {21, 8}, {500, 8}};
    for (const auto& [skill, entries] : capacity) EXPECT_EQ(HeroRetinueCapacity(WithSkill5(skill)), entries) << skill;
    EXPECT_EQ(HeroNextLevelExperience(1), 10);
    EXPECT_EQ(HeroNextLevelExperience(49), 15000);
    EXPECT_EQ(HeroNextLevelExperience(50), -1);
    EXPECT_EQ(HeroLevelPoints(4), 3);
    EXPECT_EQ(HeroLevelPoints(24), 15);
    EXPECT_EQ(HeroLevelPoints(40), 15);
    EXPECT_EQ(HeroLevelPoints(-1), 0);
}

TEST(HeroTables, TheLastAbilityCountsTheCountedOnes) {
    HeroRecord hero = {};
    char text[64];
    HeroLastAbilityText(hero, NameOfRow, text, sizeof text);
    EXPECT_STREQ(text, "");
    hero.abilityHeld[0] = 1;
    hero.abilityRows[0] = 60;
    hero.abilityHeld[2] = 1;
    hero.abilityRows[2] = 17;
    HeroLastAbilityText(hero, NameOfRow, text, sizeof text);
    // Slot 2 is the highest held slot, so its row is named and slot 0 is not. Once slot 5 is held,
    // row 30 takes over, and it shows no count.
    EXPECT_STREQ(text, "Row17 (8)");
    hero.abilityHeld[5] = 1;
    hero.abilityRows[5] = 30;
    HeroLastAbilityText(hero, NameOfRow, text, sizeof text);
    EXPECT_STREQ(text, "Row30");
}

TEST(HeroTables, PasswordsCompareWithinTheirField) {
    HeroRecord hero = {};
    EXPECT_FALSE(HeroHasPassword(hero));
    EXPECT_TRUE(HeroPasswordMatches(hero, ""));
    std::strcpy(hero.password, "Secret");
    EXPECT_TRUE(HeroPasswordMatches(hero, "Secret"));
    EXPECT_FALSE(HeroPasswordMatches(hero, "secret"));
    EXPECT_FALSE(HeroPasswordMatches(hero, "Secret2"));
    EXPECT_FALSE(HeroPasswordMatches(hero, ""));
    // A field of a file without its terminator reads as its fifteen characters.
    std::memset(hero.password, 'p', kHeroPasswordSize);
    // Fifteen characters match the unterminated field; a sixteenth makes the password too long to
    // be equal.
    EXPECT_TRUE(HeroPasswordMatches(hero, std::string(kHeroPasswordSize - 1, 'p').c_str()));
    EXPECT_FALSE(HeroPasswordMatches(hero, std::string(kHeroPasswordSize, 'p').c_str()));
}

// Which hero skills a side holds: the local side's from its current hero record, another side's
// from the hero skill slots, only held slots and rows inside the skill table counting, and the
// living-hero test.

#include "heroes/data/HeroRecord.h"
#include "rules/HeroSkills.h"
#include "rules/Side.h"
#include "tests/rules/HeroSkillSlots.h"
#include "tests/rules/TechTreeTestWorld.h"
#include "world/HeroSkillTable.h"

#include <gtest/gtest.h>

namespace {

constexpr int16_t kSkill = 64;
constexpr int16_t kOtherSkill = 67;

using HeroHasSkillTest = TechTreeTestWorld;

TEST_F(HeroHasSkillTest, LocalSideReadsItsHeroRecordAndOthersTheSlots) {
    const int16_t row = heroskills::RowOfSkill(kSkill);
    ASSERT_GE(row, 0);

    // The local side (0) answers from the record only, whatever its slot table says.
    SetHeroSkillSlot(0, 3, true, row);
    EXPECT_FALSE(Side::HeroHasSkill(0, kSkill, false));
    gCurrentHero.abilityHeld[5] = 1;
    gCurrentHero.abilityRows[5] = row;
    EXPECT_TRUE(Side::HeroHasSkill(0, kSkill, false));
    EXPECT_FALSE(Side::HeroHasSkill(0, kOtherSkill, false));

    // Side 2 answers from its slots, not from the local record.
    EXPECT_FALSE(Side::HeroHasSkill(2, kSkill, false));
    SetHeroSkillSlot(2, 7, true, row);
    EXPECT_TRUE(Side::HeroHasSkill(2, kSkill, false));
    EXPECT_FALSE(Side::HeroHasSkill(1, kSkill, false));
}

TEST_F(HeroHasSkillTest, UnheldSlotsAndRowsOutsideTheTableMatchNothing) {
    const int16_t row = heroskills::RowOfSkill(kSkill);
    ASSERT_GE(row, 0);
    struct Case {
        const char* what;
        bool held;
        int16_t row;
        bool expected;
    };
    const Case cases[] = {
        {"held row", true, row, true},
        {"row not held", false, row, false},
        {"negative row", true, -1, false},
        {"row past the table", true, static_cast<int16_t>(kHeroSkillCount), false},
        {"row far past the table", true, 30000, false},
    };
    for (const Case& c : cases) {
        heroskills::ClearAll();
        SetHeroSkillSlot(1, 0, c.held, c.row);
        gCurrentHero.abilityHeld[0] = c.held ? 1 : 0;
        gCurrentHero.abilityRows[0] = c.row;
        EXPECT_EQ(Side::HeroHasSkill(1, kSkill, false), c.expected) << c.what << " (slots)";
        EXPECT_EQ(Side::HeroHasSkill(0, kSkill, false), c.expected) << c.what << " (record)";
    }
    // Sides outside the table hold nothing.
    EXPECT_FALSE(Side::HeroHasSkill(-1, kSkill, false));
    EXPECT_FALSE(Side::HeroHasSkill(99, kSkill, false));
}

TEST_F(HeroHasSkillTest, LivingHeroTestNeedsAHeroWithHitPoints) {
    heroskills::Give(1, {kSkill});
    EXPECT_TRUE(Side::HeroHasSkill(1, kSkill, false));
    EXPECT_FALSE(Side::HeroHasSkill(1, kSkill, true)) << "no hero on the map";

    Unit* hero = AddHero(1, {kSkill});
    EXPECT_TRUE(Side::HeroHasSkill(1, kSkill, true));
    hero->Stats().hitPoints = 0;
    EXPECT_FALSE(Side::HeroHasSkill(1, kSkill, true)) << "hero without hit points";
    EXPECT_TRUE(Side::HeroHasSkill(1, kSkill, false)) << "the skill itself stays held";
}

}  // namespace

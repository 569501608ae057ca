// The computer side's hero in its least form: the usual hero race and naming set of the side's
// race, level 3, values a hero of that level plausibly has, and nothing carried or held.

#include "heroes/data/ComputerHero.h"

#include "heroes/data/HeroTables.h"
#include "rules/SideRecord.h"
#include "tests/support/ScopedGameState.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// googletest builds a new fixture object for each test, so every test gets a ScopedGameState of
// its own around its changes to gSides.
class ComputerHeroTest : public ::testing::Test {
    ScopedGameState mGameState;
};

TEST_F(ComputerHeroTest, EachSideRacePlaysItsUsualHeroRace) {
    struct Case {
        int16_t sideRace;
        int16_t heroRace;
        int namingSet;
    };
    // Each row gives side race, hero race and naming set. The last two rows lie just outside the
    // races 0 to 8 on either side and fall back to hero race 0 with naming set 0.
    const Case cases[] = {
        {0, 0, 2}, {1, 1, 8}, {2, 6, 1}, {3, 0, 0}, {4, 5, 1}, {5, 7, 1}, {6, 2, 7}, {7, 3, 7}, {8, 4, 11},
        {-1, 0, 0}, {9, 0, 0},
    };
    for (const Case& c : cases) {
        // Generate is given only the side's number and takes the race from gSides, so the race has
        // to be set first.
        gSides[2].race = c.sideRace;
        const HeroRecord hero = ComputerHero::Generate(2);
        EXPECT_EQ(hero.race, c.heroRace) << "side race " << c.sideRace;
        EXPECT_EQ(ComputerHero::UsualHeroRace(c.sideRace), c.heroRace);
        EXPECT_EQ(ComputerHero::NamingSet(c.sideRace), c.namingSet) << "side race " << c.sideRace;
        // The group is looked up by hero race, not by side race: side race 2 plays hero race 6, so
        // entry 6 counts.
        EXPECT_EQ(hero.raceGroup, gHeroRaceBase[static_cast<size_t>(c.heroRace)].group);
    }
}

TEST_F(ComputerHeroTest, TheHeroIsAPlausibleLevelThreeHero) {
    for (int16_t sideRace = 0; sideRace < kRaceCount; ++sideRace) {
        gSides[1].race = sideRace;
        const HeroRecord hero = ComputerHero::Generate(1);
        EXPECT_EQ(hero.recordMark, 1);
        EXPECT_EQ(hero.level, kComputerHeroLevel);
        EXPECT_EQ(hero.experience, gHeroLevelExperience[kComputerHeroLevel]);
        EXPECT_GT(strnlen(hero.name, kHeroNameSize), 0u) << "a name, if only the fallback";
        // strnlen returns kHeroNameSize when it meets no terminator, so a smaller result proves
        // that the name ends inside its field.
        EXPECT_LT(strnlen(hero.name, kHeroNameSize), static_cast<size_t>(kHeroNameSize));
        EXPECT_GE(hero.profession, 0);
        EXPECT_LT(hero.profession, 16);
        EXPECT_GE(hero.heroClass, 0);
        EXPECT_LT(hero.heroClass, 4);
        for (int a = 0; a < kHeroAttributeCount; ++a) {
            EXPECT_GE(hero.attributes[a][0], 3) << a;
            EXPECT_EQ(hero.attributes[a][1], hero.attributes[a][0]);
        }
        // The skills follow the attributes; regeneration (skill 1) gives the unit's hit points.
        HeroRecord fromAttributes = hero;
        // The skills are worked out again on a copy. Equal bytes show that the generated
        // attributes and skills belong together, and that a second run over filled skills changes
        // nothing.
        SetHeroSkillsFromAttributes(fromAttributes);
        EXPECT_EQ(std::memcmp(fromAttributes.skills, hero.skills, sizeof hero.skills), 0);
        EXPECT_GT(hero.skills[1][0], 0);
        for (int slot = 0; slot < kHeroAbilitySlotCount; ++slot) {
            EXPECT_EQ(hero.abilityHeld[slot], 0);
            // A zeroed record would not pass: an ability slot without an ability has row -1, since
            // 0 is not the empty mark.
            EXPECT_EQ(hero.abilityRows[slot], -1);
        }
        for (const ItemRecord& item : hero.items) EXPECT_TRUE(IsHeroItemSlotEmpty(item));
        for (const RetinueEntry& entry : hero.retinue) EXPECT_EQ(entry.used, 0);
        EXPECT_EQ(hero.gamesPlayed, 0) << "the set-up counts the game";
    }
}

}  // namespace

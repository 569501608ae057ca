// Experience and levels: the thresholds, several levels at once, the gains of each level-gain
// class and their caps, and heroes that gain nothing here.

#include "tests/world/UnitTestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace unittest {
namespace {

class UnitExperienceTest : public UnitWorldTest {
protected:
    // A unit at level 0 with 5 in each value, strength 5 and no extra.
    Unit* Fresh(const char* code) {
        UnitStats stats = Stats(20, 20);
        stats.combat = 5;
        stats.armor = 5;
        stats.resistance = 5;
        stats.specialAttackStrength = 5;
        stats.specialAttackReserve = 0;
        return Make(0, code, stats);
    }
};

struct Gains {
    int combat;
    int speed;
    int resistance;
    int strength;
    int extra;
};

void ExpectGains(const Unit& unit, const Gains& g, const std::string& label) {
    const UnitStats& s = unit.Stats();
    EXPECT_EQ(s.combat, 5 + g.combat) << label;
    EXPECT_EQ(s.armor, 5 + g.speed) << label << " (speed)";
    EXPECT_EQ(s.resistance, 5 + g.resistance) << label;
    EXPECT_EQ(s.specialAttackStrength, 5 + g.strength) << label;
    EXPECT_EQ(s.specialAttackReserve, g.extra) << label;
}

TEST_F(UnitExperienceTest, EachClassGainsItsValuesOverAllSevenLevels) {
    // Plain: +1 each at levels 1-4, +2 at 5-7. Pattern: combat at 1, 4, 6, 7; speed at 2, 5, 7;
    // resistance at every level. Specials per level: A +1, A2 +2, C +1, B and plain none.
    struct Row {
        const char* code;
        Gains gains;
    };
    const Row rows[] = {
        {"AHSW", {10, 10, 10, 0, 0}},  // no class: plain, no special
        {"AAEA", {4, 3, 7, 7, 7}},     // A
        {"AOGX", {4, 3, 7, 7, 7}},     // A
        {"AADR", {4, 3, 7, 14, 14}},   // A2
        {"AHGB", {4, 3, 7, 0, 0}},     // B
        {"AWGX", {4, 3, 7, 0, 0}},     // B
        {"AEDX", {10, 10, 10, 7, 7}},  // C
        {"AULX", {10, 10, 10, 7, 7}},  // C
    };
    for (const Row& row : rows) {
        Unit* unit = Fresh(row.code);
        unit->AddExperience(320);
        EXPECT_EQ(unit->Stats().level, 7) << row.code;
        EXPECT_EQ(unit->Stats().maxHitPoints, 20 + 160) << row.code;
        EXPECT_EQ(unit->Stats().hitPoints, 20 + 160) << row.code;
        ExpectGains(*unit, row.gains, row.code);
    }
}

TEST_F(UnitExperienceTest, ThresholdsGiveLevelsOneOrSeveralAtATime) {
    struct Row {
        int32_t experience;
        int16_t level;
        int32_t points;
        int16_t expectedLevel;
        int16_t hitPointsGained;
    };
    const Row rows[] = {
        {0, 0, 4, 0, 0},
        {0, 0, 5, 1, 10},
        {4, 0, 1, 1, 10},
        {0, 0, 40, 4, 10 + 10 + 15 + 20},  // four levels at once, each one's gains in turn
        {39, 3, 1, 4, 20},
        {79, 4, 2, 5, 25},
        {159, 5, 1, 6, 30},
        {300, 6, 100, 7, 50},
        {320, 7, 1000, 7, 0},  // level 7 is the last
        {10, 2, 0, 2, 0},
    };
    for (const Row& row : rows) {
        UnitStats stats = Stats(20, 20);
        stats.experience = row.experience;
        stats.level = row.level;
        Unit* unit = Make(0, "AHSW", stats);
        unit->AddExperience(row.points);
        const std::string label = std::to_string(row.experience) + " + " + std::to_string(row.points);
        EXPECT_EQ(unit->Stats().experience, row.experience + row.points) << label;
        EXPECT_EQ(unit->Stats().level, row.expectedLevel) << label;
        EXPECT_EQ(unit->Stats().maxHitPoints, 20 + row.hitPointsGained) << label;
    }
}

TEST_F(UnitExperienceTest, FourLevelsAtOnceMatchFourSingleSteps) {
    Unit* atOnce = Fresh("AAEA");
    atOnce->AddExperience(40);
    Unit* stepwise = Fresh("AAEA");
    for (int32_t points : {5, 5, 10, 20}) stepwise->AddExperience(points);
    EXPECT_EQ(atOnce->Stats().level, 4);
    EXPECT_EQ(stepwise->Stats().level, 4);
    ExpectGains(*atOnce, {2, 1, 4, 4, 4}, "at once");
    ExpectGains(*stepwise, {2, 1, 4, 4, 4}, "stepwise");
    EXPECT_EQ(atOnce->Stats().maxHitPoints, stepwise->Stats().maxHitPoints);
}

TEST_F(UnitExperienceTest, ClassBAtSixGoingToSevenGainsOneOfEachAndFiftyHitPoints) {
    UnitStats stats = Stats(20, 20);
    stats.level = 6;
    stats.experience = 160;
    stats.combat = stats.armor = stats.resistance = 5;
    stats.specialAttackStrength = 5;
    Unit* unit = Make(0, "AHGB", stats);
    unit->AddExperience(160);
    EXPECT_EQ(unit->Stats().level, 7);
    ExpectGains(*unit, {1, 1, 1, 0, 0}, "B 6 to 7");
    EXPECT_EQ(unit->Stats().maxHitPoints, 70);
}

// A unit at 0 hit points is dying: the level raises its maximum but does not bring it back
// (a living unit's hit points rise with the maximum).
TEST_F(UnitExperienceTest, ADyingUnitGainsTheLevelButNoHitPoints) {
    UnitStats stats = Stats(0, 20);
    stats.level = 6;
    stats.experience = 160;
    Unit* dying = Make(0, "AHGB", stats);
    stats.hitPoints = 20;
    Unit* living = Make(0, "AHGB", stats);
    dying->AddExperience(160);
    living->AddExperience(160);
    EXPECT_EQ(dying->Stats().level, 7);
    EXPECT_EQ(dying->Stats().maxHitPoints, 70);
    EXPECT_EQ(dying->GetHitPoints(), 0);
    EXPECT_EQ(living->GetHitPoints(), 70);
}

TEST_F(UnitExperienceTest, CapsHoldAfterTheGains) {
    UnitStats stats = Stats(20, 20);
    stats.level = 4;
    stats.experience = 40;
    stats.combat = 29;
    stats.armor = 30;
    stats.resistance = 12;
    stats.specialAttackStrength = 30;
    stats.specialAttackReserve = 20;
    Unit* unit = Make(0, "AEDX", stats);  // class C: plain +2 at level 5 and +1 special
    unit->AddExperience(40);
    EXPECT_EQ(unit->Stats().level, 5);
    EXPECT_EQ(unit->Stats().combat, 30);
    EXPECT_EQ(unit->Stats().armor, 30);
    EXPECT_EQ(unit->Stats().resistance, 14);
    EXPECT_EQ(unit->Stats().specialAttackStrength, 30) << "the strength stops at 30";
    EXPECT_EQ(unit->Stats().specialAttackReserve, 20);

    UnitStats strong = Stats(20, 20);
    strong.specialAttackStrength = 26;
    Unit* climber = Make(0, "AWJX", strong);
    climber->AddExperience(320);
    EXPECT_EQ(climber->Stats().specialAttackStrength, 30);
    EXPECT_EQ(climber->Stats().specialAttackReserve, 7);
}

TEST_F(UnitExperienceTest, HeroesGainNothingHere) {
    Unit* hero = MakeHero(0);
    const UnitStats before = hero->Stats();
    hero->AddExperience(500);
    EXPECT_EQ(hero->Stats().experience, before.experience);
    EXPECT_EQ(hero->Stats().level, before.level);
    EXPECT_EQ(hero->Stats().maxHitPoints, before.maxHitPoints);
}

TEST_F(UnitExperienceTest, ThresholdsOfTheLevels) {
    const int32_t expected[] = {0, 5, 10, 20, 40, 80, 160, 320};
    for (int16_t level = 0; level <= kMaxUnitLevel; ++level) {
        EXPECT_EQ(Unit::ExperienceForLevel(level), expected[level]) << level;
    }
    EXPECT_EQ(Unit::ExperienceForLevel(8), INT32_MAX);
}

}  // namespace
}  // namespace unittest

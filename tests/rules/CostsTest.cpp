// Prices for one side: the percentage from the hero or the computer setting, the fixed-price
// summons, the reductions of hero skills, research and effects, and the build options.

#include "rules/BuildOptions.h"
#include "rules/Costs.h"
#include "rules/ResearchMessage.h"
#include "rules/RuleLookups.h"
#include "rules/Side.h"
#include "tests/rules/TechTreeTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A hero attribute whose percentage is exactly 100.
constexpr int16_t kFullPriceAttribute = 9;

void SetUnitPrice(const char* code, int16_t c0, int16_t c1, int16_t c2, int16_t c3, int16_t time) {
    UnitType* type = FindUnitType(C(code));
    // When the code is unknown, ASSERT_NE leaves only this helper; the calling test runs on with
    // the old price.
    ASSERT_NE(type, nullptr) << code;
    type->cost[0] = c0;
    type->cost[1] = c1;
    type->cost[2] = c2;
    type->cost[3] = c3;
    type->buildTime = time;
}

void SetBuildingPrice(const char* code, int16_t c0, int16_t c1, int16_t c2, int16_t c3, int16_t time) {
    BuildingType* type = FindBuildingType(C(code));
    ASSERT_NE(type, nullptr) << code;
    type->cost[0] = c0;
    type->cost[1] = c1;
    type->cost[2] = c2;
    type->cost[3] = c3;
    type->buildTime = time;
}

ResearchCost CostOf(const char* code, int16_t side, uint32_t builder = kNoBuilder) {
    // No test expects a price or time of -9, so a field the lookup leaves unwritten shows up in
    // the comparison.
    ResearchCost cost{{-9, -9, -9, -9}, -9};
    EXPECT_TRUE(GetCostForSide(C(code), builder, side, cost)) << code;
    return cost;
}

std::vector<int16_t> Costs(const ResearchCost& cost) {
    return {cost.costs[0], cost.costs[1], cost.costs[2], cost.costs[3]};
}

}  // namespace

class CostsTest : public TechTreeTestWorld {
protected:
    // The attribute gives 100 percent, so expected prices show only what skills take off: a list
    // price of 200 stays 200 until a skill lowers it.
    Unit* FullPriceHero(int16_t side, std::initializer_list<int16_t> skills) {
        Unit* hero = AddHero(side, skills);
        hero->SetHeroAttributes(0, kFullPriceAttribute);
        return hero;
    }
};

TEST_F(CostsTest, ThePercentageComesFromTheHeroOrTheComputerSetting) {
    SetUnitPrice("AHBX", 100, 40, 0, 1, 30);
    const int32_t noHero = StatPercentB(10);
    // A side with no hero is priced as if its attribute were 10. Results are cut to whole numbers,
    // but a unit price above zero does not fall below 1: at 59 percent a price of 1 would come to
    // 0 and is raised to 1, while 0 stays 0.
    EXPECT_EQ(Costs(CostOf("AHBX", 0)), (std::vector<int16_t>{static_cast<int16_t>(100 * noHero / 100),
                                                              static_cast<int16_t>(40 * noHero / 100), 0, 1}));
    EXPECT_EQ(CostOf("AHBX", 0).time, 30) << "unit times are not scaled";
    EXPECT_EQ(Costs(CostOf("AHBX", -1)), Costs(CostOf("AHBX", 0)));

    gComputerPlayer[1] = 1;
    struct Case {
        int16_t setting;
        std::vector<int16_t> costs;
    };
    // The setting picks a percentage: 2 gives 97, so 40 becomes 3880 / 100 = 38. Numbers outside 0
    // to 5 take the nearest end: 9 is priced like 5 and -4 like 0.
    const std::vector<Case> cases = {
        {0, {150, 60, 0, 1}}, {1, {150, 60, 0, 1}}, {2, {97, 38, 0, 1}}, {3, {68, 27, 0, 1}},
        {4, {68, 27, 0, 1}},  {5, {59, 23, 0, 1}},  {9, {59, 23, 0, 1}}, {-4, {150, 60, 0, 1}},
    };
    for (const Case& c : cases) {
        gSides[1].computerPlayerSetting = c.setting;
        EXPECT_EQ(Costs(CostOf("AHBX", 1)), c.costs) << "setting " << c.setting;
    }

    // A person's hero scales by its attribute; the computer setting wins over a computer's hero.
    AddHero(2, {})->SetHeroAttributes(0, 25);
    EXPECT_EQ(Costs(CostOf("AHBX", 2)), (std::vector<int16_t>{59, 23, 0, 1}));
    gSides[1].computerPlayerSetting = 5;
    AddHero(1, {})->SetHeroAttributes(0, 99);
    EXPECT_EQ(Costs(CostOf("AHBX", 1)), (std::vector<int16_t>{59, 23, 0, 1}));
}

TEST_F(CostsTest, SummonsHaveFixedPricesInOneResource) {
    SetUnitPrice("AULX", 999, 999, 999, 999, 99);
    const ResearchCost human = CostOf("AULX", 0);
    EXPECT_EQ(Costs(human), (std::vector<int16_t>{0, 175, 0, 0})) << "percentage capped at 100";
    EXPECT_EQ(human.time, 0);

    // The hero's first attribute is 25, yet the prices below are expected at the percentage of 20.
    AddHero(0, {})->SetHeroAttributes(25, 0);
    const int32_t percent = StatPercentB(20);
    EXPECT_EQ(Costs(CostOf("AULX", 0)), (std::vector<int16_t>{0, static_cast<int16_t>(175 * percent / 100), 0, 0}));
    EXPECT_EQ(Costs(CostOf("AEAX", 0)), (std::vector<int16_t>{0, 0, static_cast<int16_t>(100 * percent / 100), 0}));
    EXPECT_EQ(Costs(CostOf("AUMX", 0)), (std::vector<int16_t>{0, 0, static_cast<int16_t>(220 * percent / 100), 0}));
    EXPECT_EQ(Costs(CostOf("AUJX", 0)), (std::vector<int16_t>{0, static_cast<int16_t>(90 * percent / 100), 0, 0}));
}

TEST_F(CostsTest, HeroSkillsLowerParticularPrices) {
    struct Case {
        const char* code;
        std::vector<int16_t> skills;
        int16_t expected;   // of a list price of 200 in every resource
    };
    // Two skills on one unit do not simply stack. Skill 2 or 48 alone halves AHDX to 100; halving
    // twice would give 50, but both together give 80. For AOCX skill 21 takes off a quarter, and
    // with skill 48 beside it only the half counts: 100, not 75. The last two rows pair a skill
    // with a code it does not lower.
    const std::vector<Case> cases = {
        {"AHDX", {2, 48}, 80}, {"AHDX", {2}, 100},  {"AHDX", {48}, 100}, {"AHDX", {}, 200},
        {"AHCX", {48}, 100},   {"AHCX", {2}, 200},  {"AOCX", {21, 48}, 100}, {"AOCX", {21}, 150},
        {"AOBX", {21}, 150},   {"AUIX", {8}, 100},  {"AEDX", {35}, 100}, {"AWJX", {49}, 100},
        {"AWJX", {35}, 200},   {"AHBX", {21}, 200},
    };
    for (const Case& c : cases) {
        gPlayerHeroes[0] = nullptr;
        FullPriceHero(0, {});
        heroskills::Give(0, c.skills);
        SetUnitPrice(c.code, 200, 200, 200, 200, 40);
        EXPECT_EQ(Costs(CostOf(c.code, 0)), std::vector<int16_t>(4, c.expected)) << c.code << " " << c.skills.size();
    }
    // A dead hero's skills lower nothing.
    Unit* dead = FullPriceHero(0, {2, 48});
    // AHDX still has the list price of 200 from the loop. A living hero with skills 2 and 48 would
    // pay 80; the full 200 shows that the skills stop while the attribute's 100 percent still
    // holds.
    dead->Stats().hitPoints = 0;
    EXPECT_EQ(CostOf("AHDX", 0).costs[0], 200);
}

TEST_F(CostsTest, SkillsAndResearchShortenTrainingTimes) {
    struct Case {
        const char* code;
        std::vector<int16_t> skills;
        bool jihad;
        int32_t time;   // of a list time of 41
    };
    // The odd list time shows the rounding: half of 41 becomes 20, and three quarters, 30.75,
    // become 30. Skill 36 shortens AAHA and AAPH, skill 39 AHDX and AKCX, and PJIH ABIX and AMIX,
    // so AHBX keeps 41 even with all three.
    const std::vector<Case> cases = {
        {"AAHA", {36}, false, 20}, {"AAPH", {36}, false, 20}, {"AHDX", {39}, false, 20},
        {"AKCX", {39}, false, 20}, {"AAHA", {39}, false, 41}, {"ABIX", {}, true, 30},
        {"AMIX", {}, true, 30},    {"ABIX", {39}, true, 30},  {"ABIX", {}, false, 41},
        {"AHBX", {36, 39}, true, 41},
    };
    for (const Case& c : cases) {
        // Research applied for one case would otherwise last into the next: ABIX without PJIH
        // expects 41 right after three cases that had it.
        ASSERT_TRUE(BuildTechTree());
        ClearResearchCounts();
        gPlayerHeroes[0] = nullptr;
        FullPriceHero(0, {});
        heroskills::Give(0, c.skills);
        if (c.jihad) Side::ApplyResearch(0, C("PJIH"), ResearchRandomChoice{-1, 0});
        SetUnitPrice(c.code, 10, 0, 0, 0, 41);
        EXPECT_EQ(CostOf(c.code, 0).time, c.time) << c.code;
    }
}

TEST_F(CostsTest, BuildingTimesFollowTheBuilderResearchAndEffects) {
    SetBuildingPrice("BPSM", 100, 1, 50, 0, 41);
    UnitType* fast = FindUnitType(C("AHBX"));
    fast->abilities[0].kind = kAbilityRangedOrBuildRate;
    fast->abilities[0].value = 15;
    UnitType* other = FindUnitType(C("ADBX"));
    other->abilities[0].kind = 7;
    other->abilities[0].value = 15;

    gComputerPlayer[0] = 1;
    gSides[0].computerPlayerSetting = 5;
    // Setting 5 means 59 percent: 100 becomes 59, 50 becomes 29 and 1 becomes 0, where a unit
    // price would be held at 1.
    const ResearchCost plain = CostOf("BPSM", 0);
    EXPECT_EQ(Costs(plain), (std::vector<int16_t>{59, 0, 29, 0})) << "building prices have no minimum";
    EXPECT_EQ(plain.time, 41) << "building times are not scaled by the percentage";
    EXPECT_EQ(CostOf("BPSM", 0, C("AHBX")).time, 21);
    EXPECT_EQ(CostOf("BPSM", 0, C("ADBX")).time, 41) << "only an ability of kind 50 counts";
    EXPECT_EQ(CostOf("BPSM", 0, C("ZZZZ")).time, 41);

    Side::ApplyResearch(0, C("PENG"), ResearchRandomChoice{-1, 0});
    EXPECT_EQ(CostOf("BPSM", 0, C("AHBX")).time, 16);
    Unit* hero = AddHero(0, {});
    // The two effects of kind 63 do not add up: 60 percent off 16 would leave 6 or 7, while the
    // expected 8 is half of it. The effect of kind 62 must stay out, as its 90 would leave 1 or 2.
    hero->TimedEffects().Add({63, 10, {}}, 0, hero, nullptr, -1);
    hero->TimedEffects().Add({63, 50, {}}, 0, hero, nullptr, -1);
    hero->TimedEffects().Add({62, 90, {}}, 0, hero, nullptr, -1);
    EXPECT_EQ(CostOf("BPSM", 0, C("AHBX")).time, 8);
    hero->Stats().hitPoints = 0;
    EXPECT_EQ(CostOf("BPSM", 0, C("AHBX")).time, 16) << "a dead hero's effects do not count";
}

TEST_F(CostsTest, ResearchPricesScaleAndFallWithSkills) {
    struct Case {
        const char* code;
        std::vector<int16_t> skills;
        std::vector<int16_t> costs;
    };
    // PWE0 without skills and RMAN with skill 11 show the full 200. From there skill 0 takes a
    // quarter off PWE0 and skill 17 half off RMAN. Skill 11 does lower RANI, so a skill is tied to
    // particular codes.
    const std::vector<Case> cases = {
        {"PWE0", {}, {200, 200, 0, 0}},  {"PWE0", {0}, {150, 150, 0, 0}}, {"RANI", {0}, {0, 0, 150, 150}},
        {"RANI", {11}, {0, 0, 75, 75}},  {"RCIE", {14}, {0, 0, 50, 50}},  {"RMAN", {17}, {0, 0, 100, 100}},
        {"PSPR", {53}, {0, 0, 125, 0}},  {"PARR", {53, 0}, {75, 75, 250, 0}}, {"RMAN", {11}, {0, 0, 200, 200}},
    };
    for (const Case& c : cases) {
        gPlayerHeroes[0] = nullptr;
        FullPriceHero(0, {});
        heroskills::Give(0, c.skills);
        const ResearchCost cost = CostOf(c.code, 0);
        EXPECT_EQ(Costs(cost), c.costs) << c.code;
    }
    gPlayerHeroes[0] = nullptr;
    EXPECT_EQ(CostOf("PMIT", 0).time, 180);
    EXPECT_EQ(CostOf("PMIT", 0).costs[2], 2000 * StatPercentB(10) / 100);
}

TEST_F(CostsTest, UnknownCodesLeaveTheOutputAlone) {
    // A true result does not mean the output was written: FPB0 and code 0 succeed and leave it as
    // it was, while unknown unit and building codes fail and leave it too. A caller that reads it
    // regardless has to fill it first, as here.
    ResearchCost cost{{1, 2, 3, 4}, 5};
    EXPECT_FALSE(GetCostForSide(C("AZZZ"), kNoBuilder, 0, cost));
    EXPECT_FALSE(GetCostForSide(C("BZZZ"), kNoBuilder, 0, cost));
    EXPECT_TRUE(GetCostForSide(C("FPB0"), kNoBuilder, 0, cost));
    EXPECT_TRUE(GetCostForSide(0, kNoBuilder, 0, cost));
    EXPECT_EQ(Costs(cost), (std::vector<int16_t>{1, 2, 3, 4}));
    EXPECT_EQ(cost.time, 5);
    EXPECT_TRUE(GetCostForSide(C("PZZZ"), kNoBuilder, 0, cost)) << "research has a default price";
    EXPECT_EQ(cost.costs[0], 100 * StatPercentB(10) / 100);
}

TEST_F(CostsTest, BuildOptionsStartFromTheListPrice) {
    SetUnitPrice("AHMX", 60, 20, 0, 5, 25);
    SetBuildingPrice("BPAC", 300, 100, 0, 0, 90);
    // The hero is here to show that Init ignores the side's percentage: 60 stays 60.
    AddHero(0, {})->SetHeroAttributes(0, 0);
    BuildOption option;
    // After this fill, a flag that Init skipped would read as nonzero instead of passing as 0 by
    // luck.
    std::memset(&option, 0xAB, sizeof option);
    BuildOption::Init(C("AHMX"), option);
    EXPECT_EQ(option.code, C("AHMX"));
    EXPECT_EQ(std::vector<int16_t>(option.costs, option.costs + 4), (std::vector<int16_t>{60, 20, 0, 5}));
    EXPECT_EQ(option.buildTime, 25);
    EXPECT_EQ(option.optionCount, 0);
    EXPECT_EQ(option.available, 1);
    EXPECT_EQ(option.tooExpensive | option.requirementMissing | option.flag40 | option.flag42 | option.flag44 |
                  option.flag46,
              0);
    BuildOption::Init(C("BPAC"), option);
    EXPECT_EQ(option.costs[0], 300);
    EXPECT_EQ(option.buildTime, 90);
    // The option still holds BPAC's 300, so the 0 below shows that a reused option keeps no old
    // price.
    BuildOption::Init(C("RCIE"), option);
    EXPECT_EQ(option.costs[0], 0);
    EXPECT_EQ(option.available, 1);
}

TEST_F(CostsTest, CheckBuildOptionsMarksWhatTheSideMayTakeNow) {
    SetUnitPrice("AHBX", 50, 0, 0, 0, 10);
    SetBuildingPrice("BABA", 100, 50, 0, 25, 10);
    SetBuildingPrice("BPMA", 10, 0, 0, 0, 10);
    SetUnitPrice("AHMX", 10, 0, 300, 0, 10);
    Side::AddBuilding(0, C("BKP0"));
    SetStock(0, 100, 50, 200, 25);
    // The list price is compared, whatever the side's percentage.
    gComputerPlayer[0] = 1;
    // Setting 0 means 150 percent. Scaled, BABA's 100 would be 150 and beyond the stock of 100; at
    // list price it matches the stock exactly and stays available.
    gSides[0].computerPlayerSetting = 0;

    std::vector<BuildOption> options(5);
    BuildOption::Init(C("BABA"), options[0]);   // exactly affordable
    BuildOption::Init(C("BPMA"), options[1]);   // needs BKP1
    BuildOption::Init(C("AHMX"), options[2]);   // needs BPAC
    BuildOption::Init(C("ZZZZ"), options[3]);   // no tech entry
    BuildOption::Init(C("AHBX"), options[4]);
    // The check reads the costs stored in the option, not those of the unit type, whose third
    // price is 0. 201 is one more than the stock of 200.
    options[4].costs[2] = 201;
    EXPECT_TRUE(Side::CheckBuildOptions(0, options.data(), 5));
    const auto flags = [](const BuildOption& o) {
        return std::vector<int>{o.available, o.tooExpensive, o.requirementMissing};
    };
    EXPECT_EQ(flags(options[0]), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(flags(options[1]), (std::vector<int>{0, 0, 1}));
    // At 300 against a stock of 200 this option is also too dear, but the missing requirement goes
    // first and tooExpensive stays 0.
    EXPECT_EQ(flags(options[2]), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(flags(options[3]), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(flags(options[4]), (std::vector<int>{0, 1, 0}));

    // Checked again once the side can pay, the option loses its old mark.
    SetStock(0, 100, 50, 201, 25);
    EXPECT_TRUE(Side::CheckBuildOptions(0, options.data(), 5));
    EXPECT_EQ(flags(options[4]), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(Side::CheckBuildOptions(0, nullptr, 3));
    // The true result is no verdict; that is in the flags. For a side outside the table the option
    // is still rewritten: options[0], available until now, ends as missing a requirement.
    EXPECT_TRUE(Side::CheckBuildOptions(9, options.data(), 1));
    EXPECT_EQ(flags(options[0]), (std::vector<int>{0, 0, 1}));
}

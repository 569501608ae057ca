// Defence rows, attack values and resistance with their modifiers, a worker's build menu, the
// command radius and what it adds to the population, the hero's values, and the small values
// blows, missiles and the walk step read.

#include "rules/BuildOptions.h"
#include "rules/RuleLookups.h"
#include "rules/Side.h"
#include "scenario/GameSessionFlags.h"
#include "tests/world/UnitValuesFixture.h"
#include "world/UnitCombatValuesTables.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using unitvalues::Code;
using unitvalues::UnitValuesTest;

// Rows of the unit type table that the tests draw on. SetUp fills all three, and several tests
// define row kSoldier again with another code or other abilities, so a kSoldier unit is not an
// AHSW everywhere. The same number indexes the side's upgrade table.
constexpr int16_t kSoldier = 0;
constexpr int16_t kHeroType = 1;
constexpr int16_t kPrey = 2;

using Rows = std::array<int16_t, kDefenseRowCount>;

// Copying into a std::array gives the rows a whole-value comparison, so one EXPECT_EQ covers all
// five. The five elements are written out by hand: with a larger kDefenseRowCount the added rows
// would read as 0 here without a compile error.
Rows RowsOf(const DefenseRows& rows) { return {rows.rows[0], rows.rows[1], rows.rows[2], rows.rows[3], rows.rows[4]}; }

// Adds three unit types and a soldier helper to the shared fixture. Table tests call TearDown and
// SetUp themselves between cases, so both have to work any number of times within one test.
class StatisticsTest : public UnitValuesTest {
protected:
    // The base part runs first, and the types are defined on top of it. Any change a test makes to
    // a type row is undone here, because the row is defined again.
    void SetUp() override {
        UnitValuesTest::SetUp();
        DefineType(kSoldier, "AHSW");
        DefineType(kHeroType, "AHHX");
        DefineType(kPrey, "ACSH");
    }

public:
    // Makes a new unit of side 0 on every call. The rows are written after the unit exists, so
    // they replace whatever defence it started with; with no argument all five are 0.
    Unit& Soldier(const Rows& rows = {}) {
        Unit& unit = *MakeUnit(0, kSoldier);
        for (int i = 0; i < kDefenseRowCount; ++i) unit.Stats().defense.rows[i] = rows[static_cast<size_t>(i)];
        return unit;
    }

};

// Each case is read twice from the same unit: the current values with the modifiers, then the
// stored values, which must still be the rows the case started from.
TEST_F(StatisticsTest, DefenceRowsWithEachModifier) {
    using T = StatisticsTest;
    // The setup is a std::function because the closures made by research() carry captured codes,
    // which a plain function pointer could not hold.
    struct Case {
        const char* name;
        Rows own;
        std::function<void(T&, Unit&)> setup;
        Rows expected;
    };
    // Returns a closure instead of researching at once: the research has to happen after the loop
    // has reset the world, or the reset would come after it. The captured pointers stay good
    // because the codes are string literals.
    const auto research = [](const char* a, const char* b = nullptr) {
        return [a, b](T&, Unit&) {
            T::Research(0, a);
            if (b != nullptr) T::Research(0, b);
        };
    };
    // A row of 9 means immune, and a bonus raises a lower row to 8 at most. PMIT turns 2 into 5
    // and 6 into 8, since 6 + 3 would read as immunity. Rows 0 to 2 drop from 9 to 8 under these
    // bonuses, while rows 3 and 4 mostly keep their 9; armour level 1 is the exception, where row
    // 3 falls to 8 and row 4 stays 9.
    const Case cases[] = {
        {"no modifiers", {1, 2, 3, 4, 9}, [](T&, Unit&) {}, {1, 2, 3, 4, 9}},
        {"no-bonus aura", {1, 2, 3, 4, 9}, [](T&, Unit& u) { u.Stats().conditionFlags = 8; }, {0, 0, 0, 0, 0}},
        {"kind-24 effect: rows 0-2 even from immune, rows 3-4 only below 9", {3, 9, 7, 9, 2},
         [](T&, Unit& u) { T::AddEffect(u, 24, 2); }, {5, 8, 8, 9, 4}},
        {"a kind-24 effect of strength 0 still brings an immune row 0 down", {9, 0, 0, 0, 0},
         [](T&, Unit& u) { T::AddEffect(u, 24, 0); }, {8, 0, 0, 0, 0}},
        {"immunity effects for kinds 3 and 4", {1, 1, 1, 1, 1},
         [](T&, Unit& u) {
             // The strength of 1 is not added to the row: kind 80 lifts row 3 and kind 81 lifts
             // row 4 from 1 straight to 9, and rows 0 to 2 stay at 1.
             T::AddEffect(u, 80, 1);
             T::AddEffect(u, 81, 1);
         },
         {1, 1, 1, 9, 9}},
        {"timed bonus on rows 0-2", {1, 6, 9, 1, 1},
         [](T&, Unit& u) {
             // Adds 3 to rows 0 to 2: 1 becomes 4, 6 would become 9 and is held at 8, and the
             // immune 9 comes down to 8 as well. Rows 3 and 4 keep their 1.
             u.Bonus().active = 1;
             u.Bonus().defenceBonus = 3;
         },
         {4, 8, 8, 1, 1}},
        {"PMIT: +3 below 6, else 8; row 3 and 4 keep immunity", {2, 6, 9, 9, 9}, research("PMIT"), {5, 8, 8, 9, 9}},
        {"PMIT on rows 3 and 4 below 9", {0, 0, 0, 5, 6}, research("PMIT"), {3, 3, 3, 8, 8}},
        {"PANT: +2 below 7", {2, 7, 9, 5, 9}, research("PANT"), {4, 8, 8, 7, 9}},
        {"PMIT wins over PANT", {0, 0, 0, 0, 0}, research("PANT", "PMIT"), {3, 3, 3, 3, 3}},
        {"armour level 1: +1 below 8, an immune row 3 comes to 8", {2, 8, 9, 9, 9}, research("PAR0"), {3, 8, 8, 8, 9}},
        {"armour level 2 as PANT", {2, 7, 9, 9, 5}, research("PAR1"), {4, 8, 8, 9, 7}},
        {"armour level 3 adds nothing", {2, 2, 2, 2, 2}, research("PAR2"), {2, 2, 2, 2, 2}},
        {"PMAG alone counts as level 1", {2, 2, 2, 2, 2}, research("PMAG"), {3, 3, 3, 3, 3}},
        {"strong boost on row 3", {0, 0, 0, 5, 0},
         [](T&, Unit& u) {
             // Level 2 gives row 3 two points, 5 to 7, and leaves the four other rows at 0.
             u.Boost().active = 1;
             u.Boost().level = 2;
         },
         {0, 0, 0, 7, 0}},
        {"strong boost brings row 3 to at most 8", {0, 0, 0, 7, 0},
         [](T&, Unit& u) {
             // 7 + 2 would be 9 and so grant immunity; the boost stops at 8.
             u.Boost().active = 1;
             u.Boost().level = 2;
         },
         {0, 0, 0, 8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so the case starts by taking that world down.
        // Without the reset, research and effects of one case would still count in the next. The
        // last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        // The unit is made in the fresh world and then handed to the setup, which may change the
        // unit, its side, or both.
        Unit& unit = Soldier(c.own);
        c.setup(*this, unit);
        DefenseRows out{};
        unit.GetDefense(out, kCurrentValue);
        EXPECT_EQ(RowsOf(out), c.expected);
        // The same struct is read into again without clearing, so a row that the stored mode
        // failed to write would still show the modified value of the call before.
        unit.GetDefense(out, kStoredValue);
        EXPECT_EQ(RowsOf(out), c.own) << "mode 0 is the unit's own rows";
    }
}

// Research that depends on who wears it: one kind asks for a unit code, the other for the unit's
// race together with the race of its side.
TEST_F(StatisticsTest, ArmourResearchOfIronBarkAndMinotaurs) {
    // The race belongs to the unit and sideRace to the side it fights for. They are set apart so
    // that a case can have a minotaur on a side of another race.
    struct Case {
        const char* name;
        const char* code;
        uint32_t race;
        int16_t sideRace;
        std::vector<const char*> research;
        int16_t expected;   // row 0 from 2
    };
    // Row 0 starts at 2. PIRB brings it to 4, and with PAR0 beside it the result is still 4, not
    // 5, so the two do not add up. For AMNX the order matters more than the size: PSH1 alone gives
    // 4, but PAR0 is found first and gives 3.
    const Case cases[] = {
        {"iron bark alone", "AWJX", 0, 0, {"PIRB"}, 4},
        {"iron bark over level 1", "AWJX", 0, 0, {"PAR0", "PIRB"}, 4},
        {"iron bark is only for its code", "AHSW", 0, 0, {"PIRB"}, 2},
        {"minotaurs take the shield family", "AMNX", kRaceMinotaur, 4, {"PSH1"}, 4},
        {"only on a minotaur side", "AMNX", kRaceMinotaur, 5, {"PSH1"}, 2},
        {"the armour family comes first", "AMNX", kRaceMinotaur, 4, {"PAR0", "PSH1"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // SetUp has just put AHSW back into this row, so the case's code has to be written after
        // the reset and before the unit is made from it.
        DefineType(kSoldier, c.code);
        gSides[0].race = c.sideRace;
        for (const char* code : c.research) Research(0, code);
        Unit& unit = *MakeUnit(0, kSoldier, c.race);
        unit.Stats().defense.rows[0] = 2;
        DefenseRows out{};
        unit.GetDefense(out, kCurrentValue);
        EXPECT_EQ(out.rows[0], c.expected);
    }
}

// The share belongs to the hero's base values: unlike a soldier's bonuses, it shows in the stored
// mode as well as in the current one.
TEST_F(StatisticsTest, HeroesAddAShareOfTheirResistance) {
    struct Case {
        int16_t heroClass;
        int16_t resistance;
        Rows expected;
    };
    // r = resistance / 2 (class 0), / 4 (classes 1 and 2), / 3 (others); the rows gain
    // (r + 4) / 5, (r + 2) / 5, (r + 3) / 5, (r + 1) / 5, r / 5, rows of 9 excepted.
    const Case cases[] = {
        {0, 14, {2, 1, 2, 1, 9}},
        {1, 14, {1, 1, 1, 0, 9}},
        {2, 14, {1, 1, 1, 0, 9}},
        {3, 14, {1, 1, 1, 1, 9}},
        {0, 200, {8, 8, 8, 8, 9}},
    };
    // For class 0 with resistance 14, r is 7, and the rows gain 11/5 = 2, 9/5 = 1, 10/5 = 2 and
    // 8/5 = 1. The five shares add up to r, handed out in the order of rows 0, 2, 1, 3, 4. With
    // resistance 200, r is 100 and the shares near 20 are cut to 8.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroClass);
        TearDown();
        SetUp();
        Unit& hero = *MakeHero(0, kHeroType);
        // An immune row shows that it takes no share: with r at 7 its part would be 1, and the
        // result must stay 9 instead of 10.
        hero.Stats().defense.rows[4] = 9;
        hero.Stats().resistance = c.resistance;
        // The class is read from the side's hero record, not from the unit, so it is enough to
        // change it there for the divisor to change.
        gPlayerHeroStates[0].heroClass = c.heroClass;
        DefenseRows out{};
        hero.GetDefense(out, kStoredValue);
        EXPECT_EQ(RowsOf(out), c.expected);
        hero.GetDefense(out, kCurrentValue);
        EXPECT_EQ(RowsOf(out), c.expected);
    }
}

// Covers upgrades, effects, research, targets and auras on one attack, and derives from the same
// table when HasModifiedAttack must be true.
TEST_F(StatisticsTest, AttackValuesWithEachModifier) {
    using T = StatisticsTest;
    // The triples are damage, damage kind and range, in that order. An own range of 0 marks a
    // melee unit, which decides whether range bonuses apply.
    struct Case {
        const char* name;
        AttackValues own;
        std::function<void(T&, Unit&)> setup;
        AttackValues expected;
    };
    // Writes to the upgrade record of side 0 for row kSoldier. It is called from the setups, after
    // the reset of the world, and they may hold it by reference because they run while this test
    // body is still active.
    const auto upgrade = [](uint8_t damage, uint8_t range) {
        gUnitUpgrades[0][kSoldier].damage = damage;
        gUnitUpgrades[0][kSoldier].range = range;
    };
    // The last three arguments of a kind-23 effect are damage, kind and range. At strength 1 they
    // add: 5 + 3 damage and 3 + 2 range, the own kind staying. At strength 0 they replace the
    // whole attack, if the damage is higher (8 over 5) or if a melee unit gains range, even when
    // damage falls from 5 to 3. Halving drops the remainder, so 5 becomes 2.
    const Case cases[] = {
        {"no modifiers", {5, 1, 3}, [](T&, Unit&) {}, {5, 1, 3}},
        {"upgrades of a ranged unit", {5, 1, 3}, [&](T&, Unit&) { upgrade(2, 1); }, {7, 1, 4}},
        {"a melee unit gets no range upgrade", {5, 1, 0}, [&](T&, Unit&) { upgrade(2, 1); }, {7, 1, 0}},
        {"extra ranged attack: kind 4 at range 5, no damage upgrade", {5, 0, 0},
         [&](T&, Unit& u) {
             // The upgrade is set to show that it does not count here: damage stays 5 instead of
             // 7, and the range is 5 instead of 6.
             upgrade(2, 1);
             u.Special().extraRangedAttack = 1;
         },
         {5, 4, 5}},
        {"no boarding stops the modifiers after the effects", {5, 0, 0},
         [&](T&, Unit& u) {
             // The effect still adds its 3, so 5 becomes 8. The upgrade and the extra ranged
             // attack come later in the calculation and are left out, otherwise kind and range
             // would change too.
             upgrade(2, 1);
             u.Special().extraRangedAttack = 1;
             u.Special().noBoarding = 1;
             T::AddEffect(u, 23, 1, 3, 0, 0);
         },
         {8, 0, 0}},
        {"fire arrows", {5, 0, 3}, [](T&, Unit&) { T::Research(0, "PFLA"); }, {5, 6, 3}},
        {"fire arrows are only for kind 0", {5, 2, 3}, [](T&, Unit&) { T::Research(0, "PFLA"); }, {5, 2, 3}},
        {"fire arrows pass a code that keeps its shot", {5, 0, 3},
         [](T&, Unit& u) {
             // The code is changed on the sprite while the type row keeps AHSW, so the exception
             // has to be looked up by the sprite's code. An AHSW with the same attack gets kind 6.
             u.GetSprite()->code = Code("ADNX");
             T::Research(0, "PFLA");
         },
         {5, 0, 3}},
        {"kind-23 effect adds damage, and range to a ranged unit", {5, 1, 3},
         [](T&, Unit& u) { T::AddEffect(u, 23, 1, 3, 2, 2); }, {8, 1, 5}},
        {"kind-23 effect adds no range to a melee unit", {5, 1, 0},
         [](T&, Unit& u) { T::AddEffect(u, 23, 1, 3, 2, 2); }, {8, 1, 0}},
        {"a kind-23 effect of strength 0 with more damage replaces the attack", {5, 1, 0},
         [](T&, Unit& u) { T::AddEffect(u, 23, 0, 8, 2, 0); }, {8, 2, 0}},
        {"a kind-23 effect of strength 0 with range arms a melee unit", {5, 1, 0},
         [](T&, Unit& u) { T::AddEffect(u, 23, 0, 3, 4, 6); }, {3, 4, 6}},
        {"a weaker kind-23 effect of strength 0 changes nothing", {5, 1, 2},
         [](T&, Unit& u) { T::AddEffect(u, 23, 0, 3, 4, 6); }, {5, 1, 2}},
        {"a hunter walks up to its prey", {5, 0, 3},
         [](T& t, Unit& u) {
             // Code AOMX against a target of type ACSH loses its range, 3 to 0, and has to close
             // in. Damage and kind are untouched.
             u.GetSprite()->code = Code("AOMX");
             u.SetTarget(t.MakeUnit(6, kPrey));
         },
         {5, 0, 0}},
        {"a hunter shoots at other targets", {5, 0, 3},
         [](T& t, Unit& u) {
             // The target is the same type as in the case before and just the unit's code differs,
             // so the range depends on the pair of code and target, not on the target alone.
             u.GetSprite()->code = Code("ASCA");
             u.SetTarget(t.MakeUnit(6, kPrey));
         },
         {5, 0, 3}},
        {"aura bit 1 halves the damage", {5, 1, 3}, [](T&, Unit& u) { u.Stats().conditionFlags = 1; }, {2, 1, 3}},
        {"aura bit 4 takes the range", {5, 1, 3}, [](T&, Unit& u) { u.Stats().conditionFlags = 4; }, {5, 1, 0}},
        {"no-bonus aura keeps the own values", {5, 1, 3},
         [&](T&, Unit& u) {
             // Flag 8 leaves the attack at its own 5 although an upgrade of 2 stands ready.
             // Defence treats the same flag differently: there all rows go to 0.
             upgrade(2, 1);
             u.Stats().conditionFlags = 8;
         },
         {5, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Unit& unit = Soldier();
        unit.Stats().attack = c.own;
        c.setup(*this, unit);
        AttackValues out{};
        unit.GetAttackValues(out, kCurrentValue);
        EXPECT_EQ(out.damage, c.expected.damage);
        EXPECT_EQ(out.damageKind, c.expected.damageKind);
        EXPECT_EQ(out.range, c.expected.range);
        // Extra damage or a longer shot does not count as a modified attack. It takes another
        // damage kind, such as 0 to 6 with fire arrows, or a melee unit that can now shoot. A
        // hunter whose range falls to 0 is not counted either.
        EXPECT_EQ(unit.HasModifiedAttack(), c.expected.damageKind != c.own.damageKind ||
                                                (c.own.range == 0 && c.expected.range > 0));
        unit.GetAttackValues(out, kStoredValue);
        EXPECT_EQ(out.damage, c.own.damage);
    }
}

TEST_F(StatisticsTest, HeroesAddTheirCombatBonusToTheDamage) {
    Unit& hero = *MakeHero(0, kHeroType);
    hero.Stats().combat = 14;
    hero.Stats().attack = {5, 0, 0};
    // The upgrade is there to be ignored: counted in, it would make 12 instead of 9.
    gUnitUpgrades[0][kHeroType].damage = 3;
    AttackValues out{};
    hero.GetAttackValues(out, kCurrentValue);
    EXPECT_EQ(out.damage, 5 + 4) << "the combat bonus over the base, and no upgrade";
}

// The steps build on one another: every change to the unit, the hero or the side stays in force
// for the checks after it, so they cannot be reordered freely.
TEST_F(StatisticsTest, Resistance) {
    Unit& unit = Soldier();
    unit.Stats().resistance = 5;
    EXPECT_EQ(unit.GetResistance(kCurrentValue), 5);
    // The hero is made after the first check because its mere presence changes the result. Its 9
    // takes the place of the unit's 5; the two are not added.
    Unit& hero = *MakeHero(0, kHeroType);
    hero.Stats().resistance = 9;
    EXPECT_EQ(unit.GetResistance(kCurrentValue), 9) << "the living hero's own resistance when higher";
    // PRE1 is worth 6, the kind-6 effect its strength of 2 and the timed bonus 1, which makes 18
    // on top of the hero's 9.
    Research(0, "PRE1");
    AddEffect(unit, 6, 2);
    unit.Bonus().active = 1;
    unit.Bonus().resistanceBonus = 1;
    EXPECT_EQ(unit.GetResistance(kCurrentValue), 9 + 6 + 2 + 1);
    unit.Stats().conditionFlags = 8;
    EXPECT_EQ(unit.GetResistance(kCurrentValue), 5) << "no hero share and no bonus above the own value";
    // The flag must go before the next check, or the result would be 5 whether or not the dead
    // hero still counted.
    unit.Stats().conditionFlags = 0;
    hero.Stats().hitPoints = 0;
    EXPECT_EQ(unit.GetResistance(kCurrentValue), 5 + 6 + 2 + 1) << "a dead hero lends nothing";
}

// The menu is compared as one string, so the order of the entries is checked along with their
// choice.
TEST_F(StatisticsTest, BuildMenus) {
    struct Case {
        const char* name;
        int16_t race;
        int16_t level;
        int16_t categories;
        int16_t gameMode;
        std::string expected;
    };
    // The categories are bits: 2 asks for buildings, 8 for walls, and 2 | 8 puts the walls after
    // the buildings. The level is cumulative, so level 2 lists the first tier and then the second.
    const Case cases[] = {
        {"level 0 builds nothing", 0, 0, 2 | 8, kGameModeSkirmish, ""},
        {"level 2 offers tiers 1 and 2", 0, 2, 2, kGameModeSkirmish, "BKP0 BABA BPSM BPSB BPAC BPMA"},
        {"the whole list with walls behind", 5, 5, 2 | 8, kGameModeSkirmish,
         "BKH0 BPAR BPST BPCV BPOH BAE0 BPDU BPHG BWTP BWTR BWE0 BWE1 BWE2 BWRA"},
        {"walls alone", 3, 1, 8, kGameModeSkirmish, "BWTR BWG0 BWG1 BWG2 BWRA"},
        {"the campaign offers only the tower", 7, 1, 8, kGameModeCampaign, "BWTM"},
        {"category 4 gives nothing for units", 1, 4, 4, kGameModeSkirmish, ""},
        {"wood elves' level 1", 7, 1, 2, kGameModeSkirmish, "BKT0 BATL BPHE BPST"},
        {"dwarves' fourth tier", 1, 4, 2, kGameModeSkirmish, "BKP0 BABA BPSM BPAC BPMA BWT0 BPIN BAE0 BPLI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UnitType& type = DefineType(kSoldier, "AHPX");
        // An ability of kind 50 is what makes the type a worker. Row kPrey has none, which the
        // last check of this test relies on.
        type.abilities[0].kind = 50;
        type.abilities[0].value = 1;
        gSides[0].race = c.race;
        gSetupLevelOption = c.level;
        gGameMode = c.gameMode;
        Unit& worker = *MakeUnit(0, kSoldier);
        // GetCommands receives a bare pointer with no length, so the array needs the full list
        // capacity.
        std::array<BuildOption, kUnitBuildListCapacity> list{};
        const int16_t count = worker.GetCommands(c.categories, list.data(), 1);
        std::string codes;
        for (int16_t i = 0; i < count; ++i) {
            // The blank goes before every code except the first, so an empty menu gives an empty
            // string and matches the cases that expect nothing.
            if (!codes.empty()) codes += ' ';
            codes += FourCharCodeText(list[static_cast<size_t>(i)].code).c_str();
        }
        EXPECT_EQ(codes, c.expected);
    }
    // A level above 0 makes sure that the empty menu comes from the missing build ability. Race
    // and game mode are still those of the last case, as no reset follows the loop.
    gSetupLevelOption = 4;
    std::array<BuildOption, kUnitBuildListCapacity> list{};
    EXPECT_EQ(MakeUnit(0, kPrey)->GetCommands(2 | 8, list.data(), 0), 0) << "only workers build";
}

TEST_F(StatisticsTest, CommandRadiusAndPopulation) {
    Unit& unit = Soldier();
    EXPECT_EQ(unit.GetCommandRadius(kCurrentValue), 8);
    EXPECT_EQ(unit.GetPopulationBonus(), 0);
    // A computer side gets 2 more, 10 instead of 8. The flag is cleared again so that the hero
    // below is measured on a human side.
    gComputerPlayer[0] = 1;
    EXPECT_EQ(unit.GetCommandRadius(kCurrentValue), 10);
    gComputerPlayer[0] = 0;

    Unit& hero = *MakeHero(0, kHeroType);
    gPlayerHeroStates[0].commandRadius = 16;
    EXPECT_EQ(hero.GetCommandRadius(kCurrentValue), 16);
    EXPECT_EQ(hero.GetPopulationBonus(), 8) << "half the radius up to 20";
    // The effect gives 3 and PDKL gives 8, so the radius is 27. The bonus is now 17 where half
    // would give 13. At a radius of 20 both rules give 10, so there is no jump between them.
    AddEffect(hero, 10, 3);
    Research(0, "PDKL");
    EXPECT_EQ(hero.GetCommandRadius(kCurrentValue), 16 + 3 + 8);
    EXPECT_EQ(hero.GetPopulationBonus(), 27 - 10) << "radius - 10 above 20";

    EXPECT_EQ(unit.GetPopulation(), 1);
    EXPECT_EQ(hero.GetPopulation(), 0);
    unit.Stats().hitPoints = 0;
    EXPECT_EQ(unit.GetPopulation(), 0);
}

// The unit's own stats and the side record are given different numbers, so each check shows which
// of the two a getter reads.
TEST_F(StatisticsTest, HeroValuesComeFromTheSideRecord) {
    Unit& unit = Soldier();
    unit.Stats().level = 3;
    unit.Stats().experience = 40;
    Unit& hero = *MakeHero(0, kHeroType);
    hero.Stats().level = 1;
    // A reference to the global entry, so the writes below take effect directly. The values differ
    // from one another, and a getter that read a neighbouring field would be noticed.
    PlayerHeroState& record = gPlayerHeroStates[0];
    record.attribute0 = 11;
    record.attribute3 = 14;
    record.leadership = 20;
    record.spellcraft = 21;
    record.summoning = 22;
    record.conversion = 23;
    record.regeneration = 24;
    record.attribute11 = 25;
    record.level = 6;
    record.experience = 900;
    // Kind 7 adds its 4 to leadership and kind 11 its 2 to attribute 11, which goes from 25 to 27.
    // The kind-8 effect of 9 leaves spellcraft at 21.
    AddEffect(hero, 7, 4);
    AddEffect(hero, 11, 2);
    AddEffect(hero, 8, 9);   // spellcraft takes no effect
    Research(0, "PMO1");

    EXPECT_EQ(hero.GetHeroAttribute0(), 11);
    EXPECT_EQ(hero.GetHeroAttribute3(), 14);
    // The research part is taken from the rule function itself, so the expectation follows if that
    // value is tuned; the record's 20 and the effect's 4 are fixed here.
    EXPECT_EQ(hero.GetHeroLeadership(kCurrentValue), 20 + 4 + LeadershipResearchBonus(2));
    EXPECT_EQ(hero.GetHeroSpellcraft(kCurrentValue), 21);
    EXPECT_EQ(hero.GetHeroSummoning(kCurrentValue), 22);
    EXPECT_EQ(hero.GetHeroConversion(kCurrentValue), 23);
    EXPECT_EQ(hero.GetHeroRegeneration(kCurrentValue), 24);
    EXPECT_EQ(hero.GetHeroAttribute11(kCurrentValue), 27);
    EXPECT_EQ(hero.GetLevel(), 6);
    EXPECT_EQ(hero.GetExperience(), 900);
    // The hero of the same side is alive and its record is filled, so a 0 shows that none of it is
    // lent to a soldier.
    for (int16_t value : {unit.GetHeroAttribute0(), unit.GetHeroLeadership(kCurrentValue),
                          unit.GetHeroSpellcraft(kCurrentValue), unit.GetHeroConversion(kCurrentValue),
                          unit.GetHeroAttribute11(kCurrentValue)}) {
        EXPECT_EQ(value, 0) << "other units have no hero values";
    }
    EXPECT_EQ(unit.GetLevel(), 3);
    EXPECT_EQ(unit.GetExperience(), 40);

    // With the side's hero pointer gone, the record still says level 6 but no longer applies to
    // this unit, which falls back on the 1 in its own stats.
    gPlayerHeroes[0] = nullptr;
    EXPECT_EQ(hero.GetLevel(), 1) << "a hero that is not the side's hero on the map keeps its own";
}

TEST_F(StatisticsTest, SpecialHitChance) {
    struct Case {
        std::vector<int16_t> skills;
        int16_t expected;
    };
    // In these cases the chance is 4 for every skill held: two skills give 8, and all five give
    // 20.
    const Case heroCases[] = {{{}, 0}, {{15}, 4}, {{58}, 4}, {{15, 58}, 8}, {{59, 60, 61}, 12}, {{15, 58, 59, 60, 61}, 20}};
    for (const Case& c : heroCases) {
        TearDown();
        SetUp();
        Unit& hero = *MakeHero(0, kHeroType);
        heroskills::Give(0, c.skills);
        EXPECT_EQ(hero.GetSpecialHitChance(), c.expected) << c.skills.size() << " skills";
        // Another side's hero holds its skills in the hero skill slots.
        Unit& other = *MakeHero(1, kHeroType);
        heroskills::Give(1, c.skills);
        EXPECT_EQ(other.GetSpecialHitChance(), c.expected) << c.skills.size() << " skills of side 1";
    }
    struct ResearchCase {
        std::vector<const char*> research;
        int16_t expected;
    };
    // AKJX has 4 without research. PDAO and PBLP add 3 apiece, and they add up: 4 + 3 + 3 = 10.
    const ResearchCase codeCases[] = {{{}, 4}, {{"PDAO"}, 7}, {{"PBLP"}, 7}, {{"PDAO", "PBLP"}, 10}};
    for (const ResearchCase& c : codeCases) {
        TearDown();
        SetUp();
        DefineType(kSoldier, "AKJX");
        for (const char* code : c.research) Research(0, code);
        EXPECT_EQ(MakeUnit(0, kSoldier)->GetSpecialHitChance(), c.expected);
    }
    // Both research items of the last case are still in force, so the 0 shows that they need the
    // right unit code.
    EXPECT_EQ(MakeUnit(0, kPrey)->GetSpecialHitChance(), 0);
}

TEST_F(StatisticsTest, LifeDrainKillExperienceAndMissiles) {
    UnitType& type = DefineType(kSoldier, "AABA");
    // Each ability is a kind and its value. They sit in slots 2 and 3, so a getter has to search
    // the slots by kind and cannot rely on the first.
    type.abilities[2] = {60, 3, {}};
    type.abilities[3] = {25, 7, {}};
    Unit& unit = *MakeUnit(0, kSoldier);
    EXPECT_EQ(unit.GetLifeDrain(), 3);
    EXPECT_EQ(unit.GetKillExperience(), 7);
    // PVAM is worth 2 for life drain, and the kind-60 effect adds 1 to the type's 3. Kill
    // experience takes just its own effect, 7 + 2.
    Research(0, "PVAM");
    AddEffect(unit, 60, 1);
    AddEffect(unit, 25, 2);
    EXPECT_EQ(unit.GetLifeDrain(), 3 + 1 + 2);
    EXPECT_EQ(unit.GetKillExperience(), 9);

    Unit& hero = *MakeHero(0, kHeroType);
    // PVAM is already researched for this side, so research alone gives no drain to a hero without
    // skill 64.
    EXPECT_EQ(hero.GetLifeDrain(), 0);
    heroskills::Give(0, {64});
    EXPECT_EQ(hero.GetLifeDrain(), 2);
    EXPECT_EQ(hero.GetKillExperience(), 0);
    EXPECT_FALSE(hero.IsMissileImmune());
    AddEffect(hero, 82, 1);
    EXPECT_TRUE(hero.IsMissileImmune());
    AddEffect(unit, 82, 1);
    EXPECT_FALSE(unit.IsMissileImmune()) << "only heroes";

    for (const char* code : {"ADGX", "AUIX", "ADSX"}) {
        unit.GetSprite()->code = Code(code);
        EXPECT_TRUE(unit.IsMissileResistant()) << code;
    }
    // This code is resistant through PNOP, so it is checked before and after the research; the
    // three codes above need none.
    unit.GetSprite()->code = Code("AOIX");
    EXPECT_FALSE(unit.IsMissileResistant());
    Research(0, "PNOP");
    EXPECT_TRUE(unit.IsMissileResistant());
}

TEST_F(StatisticsTest, CappedHitPointsAndWalkWeights) {
    UnitType& type = DefineType(kSoldier, "AHSW");
    // Every step gets its index plus one, so the value read back also tells which step it came
    // from: index 5 must give 6.
    for (int i = 0; i < kWalkStepCount; ++i) type.walkSteps[i] = static_cast<uint8_t>(i + 1);
    Unit& unit = *MakeUnit(0, kSoldier);
    // 50 is cut to 20, the unit's maximum in this fixture, while 4 lies below the maximum and is
    // stored unchanged.
    unit.SetHitPointsCapped(50);
    EXPECT_EQ(unit.GetHitPoints(), 20);
    unit.SetHitPointsCapped(4);
    EXPECT_EQ(unit.GetHitPoints(), 4);
    EXPECT_EQ(unit.GetWalkParams()[5], 6);
    const uint8_t* heroWeights = MakeHero(0, kHeroType)->GetWalkParams();
    for (int i = 0; i < kWalkStepCount; ++i) EXPECT_EQ(heroWeights[i], 2);
}

}  // namespace

// Combat and speed values with their modifiers (day, night and weather by race, disease, the side
// hero's leadership inside and outside its radius, race affinity, upgrades, effects, boosts, the
// no-bonus aura and the floor of 1), the missile hit chance, spell success, the worker values,
// the walk step's pace and the target category.

#include "rules/RuleLookups.h"
#include "rules/Side.h"
#include "tests/world/UnitValuesFixture.h"
#include "world/Building.h"
#include "world/UnitCombatValuesTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using unitvalues::Code;
using unitvalues::UnitValuesTest;

// These are slots in the type and upgrade tables, so gUnitUpgrades[0][kSoldier] is side 0's
// upgrade for the soldier type.
constexpr int16_t kSoldier = 0;
constexpr int16_t kHeroType = 1;
constexpr int16_t kOther = 2;

// Sets the side hero's leadership; the hero itself has no race, so no affinity comes with it.
void Leadership(UnitValuesTest& test, Unit& unit, int16_t leadership, bool inside);

// The three types are defined anew in SetUp, which the table tests also call by hand between
// cases. A test that wants another soldier type has to define it after SetUp and before it makes
// the unit.
class CombatValuesTest : public UnitValuesTest {
protected:
    void SetUp() override {
        UnitValuesTest::SetUp();
        DefineType(kSoldier, "AHSW");
        DefineType(kHeroType, "AHHX");
        DefineType(kOther, "AUXX");
    }

public:
    // The hero is made on the first call, and the race bits count only then: a later call with
    // other bits returns the same hero unchanged. A case about affinity therefore has to pass the
    // race the first time it asks.
    Unit& Hero(uint32_t raceBits = 0) {
        if (gPlayerHeroes[0] == nullptr) MakeHero(0, kHeroType, raceBits);
        return *gPlayerHeroes[0];
    }
};

// The cast holds only when the fixture passed in is a CombatValuesTest. The radius flag is set on
// the unit directly, so where hero and unit stand plays no part in these cases.
void Leadership(UnitValuesTest& test, Unit& unit, int16_t leadership, bool inside) {
    static_cast<CombatValuesTest&>(test).Hero();
    gPlayerHeroStates[0].leadership = leadership;
    unit.Conditions().inCommandRadius = inside ? 1 : 0;
}

// One row of a value table. The unit is made with the race bits first, then setup changes it or
// the world around it, and then the current value is compared with the expected one.
struct ValueCase {
    const char* name;
    uint32_t race;
    std::function<void(CombatValuesTest&, Unit&)> setup;
    int16_t expected;
};

TEST_F(CombatValuesTest, CombatValueWithEachModifier) {
    using T = CombatValuesTest;
    // World effects exist in a case only once UseWorldEffects has been called, and some races get
    // a different value without them: a wood elf has 11 under a clear sky but 10 with no world
    // effects.
    const auto night = [](T& t, bool weather) {
        t.UseWorldEffects().SetNight(true);
        if (weather) t.UseWorldEffects().StartLightRain();
    };
    // The unit's own combat is 10, so a row's distance from 10 is the sum of its modifiers. An
    // undead unit at night in rain gets 2 for the night and 1 for the weather, hence 13.
    // Leadership 41 adds 10 inside the radius and 6 outside it, and undead inside get half of the
    // 10, hence 15.
    const ValueCase cases[] = {
        {"no modifiers", kRaceHuman, [](T&, Unit&) {}, 10},
        {"undead at night under weather", kRaceUndead, [&](T& t, Unit&) { night(t, true); }, 13},
        {"orc at night", kRaceOrc, [&](T& t, Unit&) { night(t, false); }, 12},
        {"dark elf at night", kRaceDarkElf, [&](T& t, Unit&) { night(t, false); }, 11},
        {"human at night", kRaceHuman, [&](T& t, Unit&) { night(t, false); }, 9},
        {"undead human counts as undead at night", kRaceUndead | kRaceHuman, [&](T& t, Unit&) { night(t, false); }, 12},
        {"high elf by day", kRaceHighElf, [](T& t, Unit&) { t.UseWorldEffects().SetDay(true); }, 11},
        {"high elf at neither day nor night", kRaceHighElf, [](T& t, Unit&) { t.UseWorldEffects(); }, 10},
        {"wood elf without weather", kRaceWoodElf, [](T& t, Unit&) { t.UseWorldEffects(); }, 11},
        {"wood elf under weather", kRaceWoodElf, [](T& t, Unit&) { t.UseWorldEffects().StartLightRain(); }, 10},
        {"wood elf without world effects", kRaceWoodElf, [](T&, Unit&) {}, 10},
        {"dwarf under weather", kRaceDwarf, [](T& t, Unit&) { t.UseWorldEffects().StartLightRain(); }, 9},
        {"night stalker code at night", kRaceUndead,
         [&](T& t, Unit& u) {
             // The code is changed on the sprite while the type stays "AHSW", so the value follows
             // the sprite. An undead unit has 12 at night; the code brings the other 5.
             u.GetSprite()->code = Code("AUXX");
             night(t, false);
         },
         17},
        {"disease", 0, [](T&, Unit& u) { u.Conditions().diseasePenalty = 3; }, 7},
        {"leadership 1 inside", 0, [](T& t, Unit& u) { Leadership(t, u, 1, true); }, 10},
        {"leadership 2 inside", 0, [](T& t, Unit& u) { Leadership(t, u, 2, true); }, 11},
        {"leadership 41 inside", 0, [](T& t, Unit& u) { Leadership(t, u, 41, true); }, 20},
        {"leadership 41 outside", 0, [](T& t, Unit& u) { Leadership(t, u, 41, false); }, 16},
        {"leadership 12 outside", 0, [](T& t, Unit& u) { Leadership(t, u, 12, false); }, 10},
        {"leadership 13 outside", 0, [](T& t, Unit& u) { Leadership(t, u, 13, false); }, 11},
        {"leadership above 99 counts as 99", 0, [](T& t, Unit& u) { Leadership(t, u, 150, true); }, 25},
        {"undead get half the leadership", kRaceUndead, [](T& t, Unit& u) { Leadership(t, u, 41, true); }, 15},
        {"leadership research", 0,
         [](T& t, Unit& u) {
             // With leadership 0 only the research can add anything. The expected value is looked
             // up in the same table the rule uses, so a change to that table moves both sides
             // together.
             Leadership(t, u, 0, true);
             T::Research(0, "PMO0");
         },
         static_cast<int16_t>(10 + kLeadershipCombatInside[static_cast<size_t>(LeadershipResearchBonus(1))])},
        {"human hero, human unit", kRaceHuman, [](T& t, Unit&) { t.Hero(kRaceHuman); }, 11},
        {"human hero, orc unit", kRaceOrc, [](T& t, Unit&) { t.Hero(kRaceHuman); }, 9},
        {"human hero, undead unit", kRaceUndead, [](T& t, Unit&) { t.Hero(kRaceHuman); }, 10},
        {"orc hero, minotaur unit", kRaceMinotaur, [](T& t, Unit&) { t.Hero(kRaceOrc); }, 11},
        {"orc hero, human unit", kRaceHuman, [](T& t, Unit&) { t.Hero(kRaceOrc); }, 9},
        {"the later race of a hero wins", kRaceHuman, [](T& t, Unit&) { t.Hero(kRaceHuman | kRaceUndead); }, 9},
        {"a friend bit beats a foe bit", kRaceUndead | kRaceHuman, [](T& t, Unit&) { t.Hero(kRaceUndead); }, 11},
        {"a dead hero gives no affinity", kRaceHuman, [](T& t, Unit&) { t.Hero(kRaceHuman).Stats().hitPoints = 0; }, 10},
        {"upgrade", 0, [](T&, Unit&) { gUnitUpgrades[0][kSoldier].combat = 3; }, 13},
        {"strongest effect of kind 1", 0,
         [](T&, Unit& u) {
             // The strongest is put between two weaker ones, so neither the first nor the last
             // entry gives the right answer, and a sum would give 20 instead of 15.
             T::AddEffect(u, 1, 2);
             T::AddEffect(u, 1, 5);
             T::AddEffect(u, 1, 3);
         },
         15},
        {"empowered", 0, [](T&, Unit& u) { u.Special().empowered = 1; }, 14},
        {"boost of level 2", 0,
         [](T&, Unit& u) {
             u.Boost().active = 1;
             u.Boost().level = 2;
         },
         16},
        {"boost of level 1", 0,
         [](T&, Unit& u) {
             // Being active is not enough: level 1 leaves combat at 10, where level 2 adds 6.
             u.Boost().active = 1;
             u.Boost().level = 1;
         },
         10},
        {"no-bonus aura keeps the base", 0,
         [](T&, Unit& u) {
             // Without the flag the upgrade's 3 and the 4 for being empowered would make 17. Flag
             // 8 drops both and leaves the 10.
             gUnitUpgrades[0][kSoldier].combat = 3;
             u.Special().empowered = 1;
             u.Stats().conditionFlags = 8;
         },
         10},
        {"no-bonus aura keeps penalties", 0,
         [](T&, Unit& u) {
             // Flag 8 holds back gains but not losses, so the penalty of 4 still counts: 10 - 4 =
             // 6.
             u.Conditions().diseasePenalty = 4;
             u.Stats().conditionFlags = 8;
         },
         6},
        {"never below 1", 0, [](T&, Unit& u) { u.Conditions().diseasePenalty = 15; }, 1},
        {"true strike of the hero's skill", 0,
         [](T& t, Unit& u) {
             // The case sets both halves: the code on the unit's sprite and skill 67 for the owner
             // of the side's hero. Together they give 4.
             u.GetSprite()->code = Code("AADE");
             heroskills::Give(t.Hero().GetOwner(), {67});
         },
         14},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Heroes, upgrades, research and the fixed affinity group would otherwise carry over into
        // the next case. The first TearDown closes the SetUp that gtest ran, and the last SetUp is
        // closed by gtest's own TearDown, so the calls stay paired.
        TearDown();
        SetUp();
        Unit& unit = *MakeUnit(0, kSoldier, c.race);
        c.setup(*this, unit);
        EXPECT_EQ(unit.GetCombat(kCurrentValue), c.expected);
        EXPECT_EQ(unit.GetCombat(kStoredValue), 10) << "mode 0 is the unit's own value";
    }
}

TEST_F(CombatValuesTest, BonusModeCountsFromTheTypeBase) {
    Unit& unit = *MakeUnit(0, kSoldier);
    unit.Stats().combat = 14;
    // The type's base is 10, so a unit with 14 of its own has a bonus of 4. The upgrade of 2 then
    // makes it 6.
    EXPECT_EQ(unit.GetCombat(kBonusValue), 4);
    gUnitUpgrades[0][kSoldier].combat = 2;
    EXPECT_EQ(unit.GetCombat(kBonusValue), 6);
    unit.Stats().namedFlag = 1;
    EXPECT_EQ(unit.GetCombat(kBonusValue), 2) << "a named unit has no base: only the modifiers count";
    gUnitUpgrades[0][kSoldier].combat = 0;
    EXPECT_EQ(unit.GetCombat(kBonusValue), 1) << "the floor of 1 holds in every mode";
    // A mode that is not known adds no value of the unit's own, so 0 is lifted to the floor of 1.
    EXPECT_EQ(unit.GetCombat(7), 1) << "other modes start from 0";
}

TEST_F(CombatValuesTest, TheSideAffinityIsFixedByTheFirstAsk) {
    Unit& hero = Hero(kRaceHuman);
    Unit& orc = *MakeUnit(0, kSoldier, kRaceOrc);
    // -1 means the side's group has not been worked out yet. The next line's GetCombat call does
    // it, so this check has to come before any value is asked for on side 0.
    EXPECT_EQ(gHeroAffinity[0], -1);
    EXPECT_EQ(orc.GetCombat(kCurrentValue), 9);
    EXPECT_EQ(gHeroAffinity[0], 0);
    // The hero's race changes after the group was stored. The orc keeps its 9, which shows that
    // the stored group is used and not the hero's present race.
    hero.SetAbilityMask(kRaceOrc);
    EXPECT_EQ(orc.GetCombat(kCurrentValue), 9) << "the group stays until the next game's set-up";
    EXPECT_EQ(hero.GetCombat(kCurrentValue), 10) << "heroes get no affinity";

    Unit& other = *MakeUnit(1, kSoldier, kRaceOrc);
    MakeHero(1, kHeroType, 0);
    EXPECT_EQ(other.GetCombat(kCurrentValue), 10) << "a hero of no race leaves the side without a group";
    // Asking for a value does not always store a group: with a hero of no race the entry stays at
    // -1.
    EXPECT_EQ(gHeroAffinity[1], -1);
}

TEST_F(CombatValuesTest, LeadershipComesFromAnotherUnitOnly) {
    Unit& hero = Hero();
    gPlayerHeroStates[0].leadership = 41;
    // The hero is marked as inside the radius with leadership 41, which would give another unit 10
    // more combat. Its own 10 must not move.
    hero.Conditions().inCommandRadius = 1;
    EXPECT_EQ(hero.GetCombat(kCurrentValue), 10) << "the hero does not lead itself";
    EXPECT_EQ(hero.GetSpeed(kCurrentValue), 10);
    gUnitUpgrades[0][kHeroType].combat = 5;
    EXPECT_EQ(hero.GetCombat(kCurrentValue), 10) << "heroes take no upgrades";
}

// The speed value is kept in the field named armor, both in the unit's stats and in the upgrades,
// so these cases set armor to change speed.
TEST_F(CombatValuesTest, SpeedValueWithEachModifier) {
    using T = CombatValuesTest;
    // The inner lambda keeps its own copy of the flags, since the outer call's parameter is gone
    // long before the case runs.
    const auto aura = [](uint16_t flags) { return [flags](T&, Unit& u) { u.Stats().conditionFlags = static_cast<int16_t>(flags); }; };
    // Flag 1 costs 4 and flag 2 costs 2, so flags 3 give 10 - 6 = 4. Flag 4 halves only when it
    // stands alone: flags 5 give 6, just the cost of flag 1. Leadership 28 adds 7 inside the
    // radius; undead get half of it rounded down, 3, hence 13.
    const ValueCase cases[] = {
        {"no modifiers", 0, [](T&, Unit&) {}, 10},
        {"aura exactly 4 halves", 0, aura(4), 5},
        {"halving takes the lower half away", 0,
         [](T&, Unit& u) {
             // An odd value shows the rounding: 9 loses 4, not 5, and stays at 5.
             u.Stats().armor = 9;
             u.Stats().conditionFlags = 4;
         },
         5},
        {"aura bit 1", 0, aura(1), 6},
        {"aura bit 2", 0, aura(2), 8},
        {"aura bits 1 and 2", 0, aura(3), 4},
        {"aura 4 with another bit does not halve", 0, aura(5), 6},
        {"leadership 28 inside", 0, [](T& t, Unit& u) { Leadership(t, u, 28, true); }, 17},
        {"leadership 28 outside", 0, [](T& t, Unit& u) { Leadership(t, u, 28, false); }, 13},
        {"leadership 8 inside", 0, [](T& t, Unit& u) { Leadership(t, u, 8, true); }, 10},
        {"undead half of leadership", kRaceUndead, [](T& t, Unit& u) { Leadership(t, u, 28, true); }, 13},
        {"night does not change speed", kRaceOrc, [](T& t, Unit&) { t.UseWorldEffects().SetNight(true); }, 10},
        {"affinity does not change speed", kRaceHuman, [](T& t, Unit&) { t.Hero(kRaceHuman); }, 10},
        {"timed bonus", 0,
         [](T&, Unit& u) {
             u.Bonus().active = 1;
             u.Bonus().speedBonus = 3;
         },
         13},
        {"timed bonus not active", 0, [](T&, Unit& u) { u.Bonus().speedBonus = 3; }, 10},
        {"speed effect", 0, [](T&, Unit& u) { T::AddEffect(u, 5, 2); }, 12},
        {"upgrade", 0, [](T&, Unit&) { gUnitUpgrades[0][kSoldier].armor = 2; }, 12},
        {"empowered", 0, [](T&, Unit& u) { u.Special().empowered = 1; }, 14},
        {"boost of level 2", 0,
         [](T&, Unit& u) {
             // The same boost is worth less here than in combat: level 2 adds 4 to speed but 6 to
             // combat.
             u.Boost().active = 1;
             u.Boost().level = 2;
         },
         14},
        {"no-bonus aura keeps the base", 0,
         [](T&, Unit& u) {
             gUnitUpgrades[0][kSoldier].armor = 2;
             u.Stats().conditionFlags = 8;
         },
         10},
        {"never below 1", 0, [](T&, Unit& u) { u.Conditions().diseasePenalty = 20; }, 1},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Unit& unit = *MakeUnit(0, kSoldier, c.race);
        c.setup(*this, unit);
        EXPECT_EQ(unit.GetSpeed(kCurrentValue), c.expected);
        // GetCurrentSpeed has to agree with the current mode of GetSpeed in each of these cases.
        EXPECT_EQ(unit.GetCurrentSpeed(), c.expected);
    }
}

// The unit's own speed of 12 and the group's pace of 7 differ, so the result shows which one was
// taken. The group pace needs three things at once: a walking action, a move or attack order at
// the head, and a pace that is not -1.
TEST_F(CombatValuesTest, StepSpeedIsTheGroupPaceWhileWalkingInAGroup) {
    Unit& unit = *MakeUnit(0, kSoldier);
    unit.Stats().armor = 12;
    OrderNode move{};
    move.kind = kOrderMove;
    move.groupSpeed = 7;
    ASSERT_TRUE(unit.Orders().PushBack(move));
    EXPECT_EQ(unit.GetStepSpeed(), 12) << "not walking yet";
    unit.Action().kind = kActionWalk;
    EXPECT_EQ(unit.GetStepSpeed(), 7);
    // -1 stands for no group pace, so the unit falls back to its own 12 although it is walking on
    // a move order.
    unit.Orders().Head()->groupSpeed = -1;
    EXPECT_EQ(unit.GetStepSpeed(), 12);
    unit.Orders().Head()->groupSpeed = 7;
    unit.Orders().Head()->kind = kOrderPatrol;
    EXPECT_EQ(unit.GetStepSpeed(), 12) << "only moves and attacks keep a group pace";
}

TEST_F(CombatValuesTest, MissileHitChance) {
    struct Case {
        const char* name;
        int16_t combat;
        int16_t targetSpeed;
        int16_t targetX;
        uint16_t shooterAura;
        int16_t expected;
    };
    // The result is a table entry whose index is the shooter's combat less a cost for the target's
    // speed, kept within 0 to 25. With combat 10 and speed 12 the cost is 2, giving index 8. A
    // target on the next cell halves the combat first: 5 - 2 = 3. Aura flags then cost 20 for each
    // bit, so flags 7 take off 60 and the floor of 1 applies.
    const Case cases[] = {
        {"far target of speed 12: 10 - 2", 10, 12, 20, 0, kMissileHitTable[8]},
        {"adjacent target: half the combat", 10, 12, 11, 0, kMissileHitTable[3]},
        {"slow targets cost nothing", 10, 5, 20, 0, kMissileHitTable[10]},
        {"fast targets below index 0", 2, 30, 20, 0, kMissileHitTable[0]},
        {"index above 25", 40, 0, 20, 0, kMissileHitTable[25]},
        {"each aura bit costs 20", 10, 12, 20, 1, static_cast<int16_t>(kMissileHitTable[8] - 20)},
        {"never below 1", 10, 12, 20, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No fresh fixture is needed here: the case's values are set on the two units alone, and a
        // new pair is made for each case.
        Unit& shooter = *MakeUnit(0, kSoldier, 0, 10, 10);
        shooter.Stats().combat = c.combat;
        shooter.Stats().conditionFlags = static_cast<int16_t>(c.shooterAura);
        Unit& target = *MakeUnit(1, kOther, 0, c.targetX, 10);
        target.Stats().armor = c.targetSpeed;
        EXPECT_EQ(shooter.ComputeHitChance(&target), c.expected);
    }
    Unit& shooter = *MakeUnit(0, kSoldier, 0, 10, 10);
    // Without a target there is no speed to pay for and no short range to halve the combat, so the
    // index is the plain 10.
    EXPECT_EQ(shooter.ComputeHitChance(nullptr), kMissileHitTable[10]) << "a point on the ground";
}

TEST_F(CombatValuesTest, SpellSuccessChance) {
    Unit& soldier = *MakeUnit(0, kSoldier);
    // A unit that is no hero has a fixed 10, whatever its side's spellcraft.
    EXPECT_EQ(soldier.GetSpellSuccessChance(3), 10);
    Unit& hero = Hero();
    gPlayerHeroStates[0].spellcraft = 30;
    EXPECT_EQ(hero.GetSpellSuccessChance(3), 0) << "no skill in the school";
    gFreeSpellsCheat = 1;
    // The cheat counts as 20 points of school skill, which is enough to lift a hero with no skill
    // over the test for having one.
    EXPECT_EQ(hero.GetSpellSuccessChance(3), StatModifier(30) + 20);
    gFreeSpellsCheat = 0;
    gPlayerHeroStates[0].schoolSkills[3] = 5;
    Research(0, "PME1");
    // Skill 5 and the research's 4 are added to the spellcraft modifier. The cheat was switched
    // off above so that its 20 does not mix in.
    EXPECT_EQ(hero.GetSpellSuccessChance(3), StatModifier(30) + 5 + 2 * 2);
    EXPECT_EQ(hero.GetSpellSuccessChance(9), 0) << "schools beyond 8 have no skill";
    // -25 and the cheat's 20 leave -5, so the hero still counts as unskilled and the spellcraft
    // modifier is not added either.
    gPlayerHeroStates[0].schoolSkills[4] = -25;
    gFreeSpellsCheat = 1;
    EXPECT_EQ(hero.GetSpellSuccessChance(4), 0) << "a skill still below 1 with the cheat gives 0";
}

TEST_F(CombatValuesTest, BuildSkillAndWorkValue) {
    struct Case {
        const char* code;
        int16_t abilityValue;   // -1: the type has no build ability
        bool zombieResearch;
        int16_t buildSkill;
        int16_t workValue;
    };
    // The work value does not simply follow the build skill: "AEAX" has skill 2 but work value 0.
    // "AUBX" has an ability value of 0 and gets both its skill of 4 and its work value of 1 from
    // the research.
    const Case cases[] = {
        {"AHPX", 3, false, 3, 1},  {"AHSW", -1, false, 0, 0}, {"ADBX", 2, false, 2, 2},
        {"AEAX", 2, false, 2, 0},  {"AWJX", 1, false, 1, 0},  {"AUBX", 0, true, 4, 1},
        {"AUBX", 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TearDown();
        SetUp();
        // This replaces the soldier that SetUp has just defined, and must come before the unit is
        // made.
        UnitType& type = DefineType(kSoldier, c.code);
        if (c.abilityValue >= 0) {
            // The 99 is a decoy: a search that stopped at the first entry of kind 50 would return
            // it instead of the value in slot 3.
            type.abilities[1].kind = 50;
            type.abilities[1].value = 99;
            type.abilities[3].kind = 50;
            type.abilities[3].value = c.abilityValue;
        }
        if (c.zombieResearch) Research(0, "PZOM");
        Unit& unit = *MakeUnit(0, kSoldier);
        EXPECT_EQ(unit.GetBuildSkill(), c.buildSkill) << "the last entry of the kind counts";
        EXPECT_EQ(unit.GetWorkValue(), c.workValue);
    }
    Unit& hero = Hero();
    // A hero has build skill 10 without any such ability on its type, yet no work value.
    EXPECT_EQ(hero.GetBuildSkill(), 10);
    EXPECT_EQ(hero.GetWorkValue(), 0);
}

TEST_F(CombatValuesTest, TargetCategoryComesFromTheTargetAndIsKept) {
    gUnitTypes[kOther].targetCategory = 2;
    // The building types are global, so they are copied here and put back at the end. The checks
    // in between are EXPECTs, which let the test run on after a failure and so reach the restoring
    // line.
    const std::vector<BuildingType> saved(gBuildingTypes, gBuildingTypes + kBuildingTypeSlots);
    const int16_t rubbleType = 0;
    const int16_t plainType = 1;
    // A building's category comes from its type's damageOverlay: 2 gives category 5 and 1 gives
    // category 3. A unit's comes from its type's targetCategory.
    gBuildingTypes[rubbleType].damageOverlay = 2;
    gBuildingTypes[plainType].damageOverlay = 1;

    Unit& unit = *MakeUnit(0, kSoldier);
    Unit& enemy = *MakeUnit(1, kOther);
    Building& rubble = *AddBuilding(1);
    rubble.Stats().typeIndex = rubbleType;
    Building& plain = *AddBuilding(1);
    plain.Stats().typeIndex = plainType;

    EXPECT_EQ(unit.GetTargetCategory(), 0);
    unit.SetTarget(&enemy);
    // Both a current and a pending target are set, with categories 2 and 3, so the result shows
    // which one is preferred.
    unit.Targeting().pendingTargetId = plain.GetId();
    EXPECT_EQ(unit.GetTargetCategory(), 2);
    EXPECT_EQ(unit.Targeting().pendingTargetId, -1) << "the current target wins and the pending one is dropped";
    unit.SetTarget(&rubble);
    EXPECT_EQ(unit.GetTargetCategory(), 5);
    unit.SetTarget(nullptr);
    EXPECT_EQ(unit.GetTargetCategory(), 5) << "kept without a target";
    // With no current target the pending one is looked up by id and player, decides the category,
    // and is then cleared.
    unit.Targeting().pendingTargetId = plain.GetId();
    unit.Targeting().pendingTargetPlayer = 1;
    EXPECT_EQ(unit.GetTargetCategory(), 3);
    EXPECT_EQ(unit.Targeting().pendingTargetPlayer, -1);
    // No object has this id. The lookup fails, so the stored 3 stays, but the pending id is
    // cleared all the same and is not looked up again on the next call.
    unit.Targeting().pendingTargetId = 1999;
    EXPECT_EQ(unit.GetTargetCategory(), 3) << "a pending target that is gone changes nothing";
    EXPECT_EQ(unit.Targeting().pendingTargetId, -1);
    std::copy(saved.begin(), saved.end(), gBuildingTypes);
}

TEST_F(CombatValuesTest, SoundValues) {
    UnitType& type = DefineType(kSoldier, "AHSW");
    type.soundSet = 6;
    type.attackSoundClass = 3;
    Unit& unit = *MakeUnit(0, kSoldier);
    EXPECT_EQ(unit.GetSoundSet(), 6);
    // The sound is the type's class less one and never below 0: 3 gives 2, while 0 and -4 both
    // give 0. The type is changed after the unit was made, so the value is read from the type at
    // each call.
    EXPECT_EQ(unit.GetMovementSound(), 2);
    type.attackSoundClass = 0;
    EXPECT_EQ(unit.GetMovementSound(), 0);
    type.attackSoundClass = -4;
    EXPECT_EQ(unit.GetMovementSound(), 0);
    gUnitTypes[kHeroType].soundSet = 6;
    // The hero's type has sound set 6 as well, but a hero answers 0 whatever its type says.
    EXPECT_EQ(Hero().GetSoundSet(), 0);
}

}  // namespace

// Units: construction (ids, level cap, type row, stance, derived values), selection and its
// weight limit, formation, hit points and mana with regeneration, names and boarding.

#include "rules/AbilityMask.h"
#include "rules/Alliances.h"
#include "rules/ResearchState.h"
#include "rules/RuleLookups.h"
#include "tests/world/UnitTestWorld.h"

#include <gtest/gtest.h>

#include <cstring>

namespace unittest {
namespace {

using UnitTest = UnitWorldTest;

// Builds units through the full constructor and compares what they derive, refuse or change with
// expected values. The fixture fills a small type table first, and Make then gives each unit a
// sprite and, when its id is not negative, a place in its owner's list. Much of a unit's behaviour
// also reads global state (computer players, upgrades, alliances, hero pools), so a test sets
// those entries before the call that reads them. Selection is shared too: the manager holds it,
// units change it, and the panel records the resulting state. Time is passed in as a plain number,
// so regeneration is stepped by hand.
TEST_F(UnitTest, ConstructionIdsLevelAndTypeRow) {
    // A unit made without an id keeps -1 and goes to the fixture's loose list instead of a
    // player's list, so a lookup of -1 must find nothing.
    Unit* none = Make(0, "AHSW", Stats(), kNoUnitId);
    EXPECT_EQ(none->GetId(), -1);
    EXPECT_EQ(mManager->FindById(-1), nullptr);

    // Each owner has its own block of ids: owner 1 gets one from kIdsPerPlayer up to, but not
    // including, twice that.
    Unit* allocated = Make(1, "AHSW");
    EXPECT_GE(allocated->GetId(), kIdsPerPlayer);
    EXPECT_LT(allocated->GetId(), 2 * kIdsPerPlayer);
    EXPECT_EQ(mManager->FindById(allocated->GetId()), allocated);

    // Level is capped at 7 during construction: 9 comes out as 7, while 7 itself passes unchanged.
    UnitStats veteran = Stats();
    veteran.level = 9;
    EXPECT_EQ(Make(0, "AHSW", veteran)->Stats().level, 7);
    veteran.level = 7;
    EXPECT_EQ(Make(0, "AHSW", veteran)->Stats().level, 7);

    struct Case {
        const char* code;
        int16_t row;
        int16_t stance;
        bool converter;
    };
    const Case cases[] = {
        {"AHSW", 0, kStanceEngage, false},
        {"AHGB", 1, kStanceKeepAway, true},
        {"ZZZZ", 0, kStanceEngage, false},   // an unknown code keeps row 0
    };
    for (const Case& c : cases) {
        const Unit* unit = Make(0, c.code);
        EXPECT_EQ(unit->GetTypeIndex(), c.row) << c.code;
        EXPECT_EQ(unit->GetStance(), c.stance) << c.code;
        EXPECT_EQ(unit->IsConverter(), c.converter) << c.code;
        EXPECT_EQ(unit->GetState(), kObjectStateIdle) << c.code;
        EXPECT_EQ(unit->GetWaitTicks(), -1) << c.code;
        EXPECT_EQ(unit->SpriteActions()[0].kind, kSpriteActionEmpty) << c.code;
        EXPECT_EQ(unit->Targeting().lastTargetPlayer, kNoTargetPlayer) << c.code;
    }
    // The hero's row in the table says kStanceKeepAway, yet the unit ends up with
    // kStanceEngageAndReturn, so a hero's stance does not come from its type row.
    Unit* hero = MakeHero(0);
    EXPECT_EQ(hero->GetTypeIndex(), kHeroRow) << "hero rows follow the standard ones";
    EXPECT_EQ(hero->GetStance(), kStanceEngageAndReturn);
    EXPECT_EQ(hero->GetWorth(), kHeroWorth);
}

TEST_F(UnitTest, DerivedWorthSearchRadiusAndCasterMana) {
    UnitStats stats = Stats(10, 12);
    stats.combat = 5;
    stats.armor = 3;   // the unit's speed
    stats.attack.range = 9;
    Unit* converter = Make(0, "AHGB", stats);
    // The 12 is the maximum hit points, not the current 10, so a wounded unit keeps its worth: 20
    // + 6 + 12 + 500 = 538.
    EXPECT_EQ(converter->GetWorth(), 4 * 5 + 2 * 3 + 12 + 500);
    EXPECT_EQ(converter->Targeting().searchRadius, 10);
    EXPECT_EQ(converter->GetMaxMana(), 50);
    EXPECT_EQ(converter->GetMana(), 25);

    // Starting mana is chosen in the constructor, so the flag has to be set before Make: the same
    // stats give 35 here and 25 for player 0.
    gComputerPlayer[1] = 1;
    EXPECT_EQ(Make(1, "AHGB", stats)->GetMana(), 35) << "a computer player's caster starts with more";

    stats.attack.range = 2;
    Unit* melee = Make(0, "AHSW", stats);
    EXPECT_EQ(melee->Targeting().searchRadius, 8) << "never below 8";
    EXPECT_EQ(melee->GetMaxMana(), 0);
    // The bonus sits in a global table, so the radius is worked out again after the change. Range
    // 2 plus 7 is 9, which gives 10 just as the plain range of 9 did above.
    gUnitUpgrades[0][0].range = 7;
    melee->UpdateSightRange();
    EXPECT_EQ(melee->Targeting().searchRadius, 10);
    // Puts the shared table back; the checks above are EXPECTs, which do not leave the test early,
    // so this line is reached even when one fails.
    gUnitUpgrades[0][0].range = 0;
}

// The limit counts population cost, not units. With 29 units of cost 1 selected, a cost of 4 would
// make 33 and is refused, while 3 makes exactly 32 and is accepted.
TEST_F(UnitTest, ToggleSelectRefusesPastTheWeightLimit) {
    std::vector<Unit*> units;
    for (int i = 0; i < 29; ++i) {
        units.push_back(Make(0, "AHSW"));
        ASSERT_TRUE(units.back()->ToggleSelect(false));
    }
    EXPECT_EQ(mManager->GetSelectionWeight(), 29);
    UnitStats heavy = Stats();
    heavy.populationCost = 4;
    Unit* big = Make(0, "AHSW", heavy);
    EXPECT_FALSE(big->ToggleSelect(false));
    // A refusal must leave everything as it was: the unit stays unselected and the count stays at
    // 29.
    EXPECT_FALSE(big->IsSelected());
    EXPECT_EQ(mManager->GetSelectionCount(), 29);
    heavy.populationCost = 3;
    EXPECT_TRUE(Make(0, "AHSW", heavy)->ToggleSelect(false)) << "exactly 32 is allowed";
    EXPECT_EQ(mPanel.LastSelectionState(), 4);
}

// The panel is told 3 for a single own unit and 4 for several, so toggling the second unit off has
// to bring 3 back.
TEST_F(UnitTest, SelectionStatesFollowTheCount) {
    Unit* a = Make(0, "AHSW");
    Unit* b = Make(0, "AHSW");
    Unit* enemy = Make(1, "AHSW");
    ASSERT_TRUE(a->Select(false));
    EXPECT_EQ(mPanel.LastSelectionState(), 3);
    EXPECT_FALSE(a->Select(false)) << "already the only one";
    ASSERT_TRUE(b->ToggleSelect(false));
    EXPECT_TRUE(a->IsSelected() && b->IsSelected());
    EXPECT_EQ(mManager->GetSelectionCount(), 2);
    ASSERT_TRUE(b->ToggleSelect(false));
    EXPECT_EQ(mPanel.LastSelectionState(), 3) << "two before, one after";
    ASSERT_TRUE(enemy->ToggleSelect(false));
    EXPECT_EQ(Selection(), (std::vector<GameObject*>{enemy})) << "another player's selection is cleared";

    // The fixture gives each sprite a hit box of 32 by 24 from the origin. The first rectangle
    // lies inside it; the second starts at 40, 30, beyond both edges.
    ASSERT_TRUE(b->SelectInRect(10, 10, 20, 20));
    EXPECT_FALSE(a->SelectInRect(40, 30, 50, 40)) << "outside the sprite's box";
    const size_t before = Selection().size();
    // Deselect returns false even though it removed the unit, so its result must not be read as
    // success; the drop in the count is the proof.
    EXPECT_FALSE(b->Deselect());
    EXPECT_EQ(Selection().size(), before - 1);

    a->SetState(kObjectStateDead);
    EXPECT_FALSE(a->Select(false));
    EXPECT_FALSE(a->ToggleSelect(false));
}

// Removing one of two must keep the other selected. The results are easy to confuse: Deselect
// gives false while it removes b, and DeselectIfSelected gives true for b when it is no longer
// selected.
TEST_F(UnitTest, DeselectLeavingOneSelectsItAlone) {
    Unit* a = Make(0, "AHSW");
    Unit* b = Make(0, "AHSW");
    ASSERT_TRUE(a->Select(false));
    ASSERT_TRUE(b->ToggleSelect(false));
    EXPECT_FALSE(b->Deselect());
    EXPECT_EQ(Selection(), (std::vector<GameObject*>{a}));
    EXPECT_FALSE(b->IsSelected());
    EXPECT_TRUE(b->DeselectIfSelected());
}

TEST_F(UnitTest, FormationLeaderAndFacing) {
    Unit* leader = Make(0, "AHSW");
    Unit* follower = Make(0, "AHSW");
    // Naming itself as leader is ignored without an error, leaving the follower with no leader.
    follower->SetFormationLeader(follower->GetId());
    EXPECT_FALSE(follower->HasFormationLeader()) << "never its own leader";
    follower->SetFormationLeader(leader->GetId());
    EXPECT_FALSE(follower->IsFormationLeaderSelected());
    ASSERT_TRUE(leader->Select(false));
    EXPECT_TRUE(follower->IsFormationLeaderSelected());

    EXPECT_EQ(follower->Formation().shape, 1);
    // Facings run from 0 to 7 and wrap both ways: one step left of 0 is 7, and two steps right
    // from there pass through 0 to 1.
    follower->RotateFormationLeft();
    EXPECT_EQ(follower->Formation().facing, 7);
    follower->RotateFormationRight();
    follower->RotateFormationRight();
    EXPECT_EQ(follower->Formation().facing, 1);
}

// Mode 0 gives the type row's 30, mode 1 the unit's own 42, mode 2 the difference of 12, and an
// unlisted mode 0. A named unit uses its own 42 as the base too, so its difference is 0.
TEST_F(UnitTest, MaxHitPointsByMode) {
    UnitStats stats = Stats(10, 42);
    const Unit* plain = Make(0, "AHSW", stats);
    stats.namedFlag = 1;
    const Unit* named = Make(0, "AHSW", stats);
    const int16_t modes[] = {0, 1, 2, 3};
    const int16_t plainWant[] = {30, 42, 12, 0};
    const int16_t namedWant[] = {42, 42, 0, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(plain->GetMaxHitPoints(modes[i]), plainWant[i]) << "mode " << modes[i];
        EXPECT_EQ(named->GetMaxHitPoints(modes[i]), namedWant[i]) << "named, mode " << modes[i];
    }
}

TEST_F(UnitTest, HitPointsRegenerateOnTheirInterval) {
    Unit* unit = Make(0, "AHSW", Stats(5, 10));
    const int32_t interval = StatRecoveryInterval(2);
    EXPECT_FALSE(unit->RegenerateHitPoints(1000)) << "the first call only sets the time";
    EXPECT_EQ(unit->GetHitPointTime(), 1000 + interval);
    // With an interval of 100, the first call makes healing due at 1100. A call at 1099 is one too
    // early and moves it to 1199; the call at 1199 heals from 5 to 6 and sets 1299.
    EXPECT_FALSE(unit->RegenerateHitPoints(1000 + interval - 1));
    EXPECT_EQ(unit->GetHitPointTime(), 1000 + 2 * interval - 1) << "an early call starts the wait again";
    EXPECT_TRUE(unit->RegenerateHitPoints(1000 + 2 * interval - 1));
    EXPECT_EQ(unit->GetHitPoints(), 6);
    EXPECT_EQ(unit->GetHitPointTime(), 1000 + 3 * interval - 1);

    // A full unit clears its timer to 0, which means not started, so a later wound waits a whole
    // interval instead of healing at once.
    unit->Stats().hitPoints = 10;
    EXPECT_FALSE(unit->RegenerateHitPoints(99999));
    EXPECT_EQ(unit->GetHitPointTime(), 0) << "full: no timer";

    Unit* undead = Make(0, "AUSK", Stats(5, 10));
    undead->SetAbilityMask(0x4);
    // The timer is already running and long overdue, so the refusal below comes from the ability
    // bit and not from the first-call rule.
    undead->SetHitPointTime(1);
    EXPECT_FALSE(undead->RegenerateHitPoints(99999));
    EXPECT_EQ(undead->GetHitPoints(), 5);
}

// Poison takes one point per interval only while hit points are above an eighth of the maximum.
// For 3 of 17 the floor is 2, so one point goes; 8 of 64 stands on the floor and stays. A unit
// below the floor, 1 of 17, is not raised to it.
TEST_F(UnitTest, PoisonStopsAtAnEighth) {
    struct Case {
        int16_t hitPoints;
        int16_t maxHitPoints;
        bool loses;
    };
    // 17 / 8 truncates to 2.
    const Case cases[] = {{3, 17, true}, {2, 17, false}, {1, 17, false}, {9, 64, true}, {8, 64, false}};
    for (const Case& c : cases) {
        Unit* unit = Make(0, "AHSW", Stats(c.hitPoints, c.maxHitPoints));
        unit->Conditions().poisoned = 1;
        unit->SetHitPointTime(100);
        EXPECT_EQ(unit->RegenerateHitPoints(101), c.loses) << c.hitPoints << "/" << c.maxHitPoints;
        EXPECT_EQ(unit->GetHitPoints(), c.loses ? c.hitPoints - 1 : c.hitPoints);
        // The next time is set whether or not a point was lost, and resistance lengthens the wait.
        EXPECT_EQ(unit->GetHitPointTime(), 101 + 500 + 128 * unit->GetResistance(kCurrentValue));
    }
    Unit* sick = Make(0, "AHSW", Stats(5, 10));
    sick->Conditions().diseased = 1;
    sick->SetHitPointTime(100);
    EXPECT_FALSE(sick->RegenerateHitPoints(5000));
    EXPECT_EQ(sick->GetHitPoints(), 5) << "disease stops regeneration";
}

TEST_F(UnitTest, ManaBarAndUnitRegeneration) {
    Unit* unit = Make(0, "AHSW");
    // -1 means the unit has no mana at all, which differs from 0, an empty bar.
    EXPECT_EQ(unit->GetManaBarLevel(), -1);
    EXPECT_FALSE(unit->RegenerateMana(100000)) << "no mana, no regeneration";

    struct Bar {
        int16_t mana;
        int16_t max;
        int16_t level;
    };
    // The level is mana * 7 / max, truncated and held within 0 to 7: 39 of 40 gives 273 / 40 = 6,
    // so only a full bar shows 7. 90 of 40 would give 15 and is cut to 7.
    for (const Bar& b : {Bar{0, 40, 0}, Bar{39, 40, 6}, Bar{40, 40, 7}, Bar{90, 40, 7}, Bar{-5, 40, 0}}) {
        unit->SetMana(b.mana, b.max);
        EXPECT_EQ(unit->GetManaBarLevel(), b.level) << b.mana << "/" << b.max;
    }

    unit->SetMana(10, 40);
    EXPECT_FALSE(unit->RegenerateMana(1000));
    EXPECT_EQ(unit->GetManaTime(), 3000);
    // Unlike hit points, an early mana call does not restart the wait: after the miss at 2999 the
    // point still arrives at 3000.
    EXPECT_FALSE(unit->RegenerateMana(2999));
    EXPECT_TRUE(unit->RegenerateMana(3000));
    EXPECT_EQ(unit->GetMana(), 11);
    EXPECT_EQ(unit->GetManaTime(), 5000);

    gComputerPlayer[1] = 1;
    gSides[1].computerPlayerSetting = 3;
    Unit* computer = Make(1, "AHSW");
    computer->SetMana(0, 5);
    EXPECT_FALSE(computer->RegenerateMana(1000));
    // This computer player setting shortens the wait by 400, so the first point is due at 2600
    // instead of 3000.
    EXPECT_EQ(computer->GetManaTime(), 1000 + 2000 - 400);

    unit->SpendMana(50);
    EXPECT_EQ(unit->GetMana(), 0) << "never below 0";
}

// A hero reads and fills gPlayerHeroStates for its side, so the bar and the regeneration follow
// the pool: 5 * 7 / 20 truncates to 1, and one interval takes the pool from 5 to 6.
TEST_F(UnitTest, HeroManaFillsTheSidesPool) {
    Unit* hero = MakeHero(0);
    gPlayerHeroStates[0].maxMana = 20;
    gPlayerHeroStates[0].mana = 5;
    EXPECT_EQ(hero->GetManaBarLevel(), 5 * 7 / 20);
    const int32_t interval = StatRegenInterval(hero->GetHeroSpellcraft(kCurrentValue));
    EXPECT_FALSE(hero->RegenerateMana(1000));
    EXPECT_TRUE(hero->RegenerateMana(1000 + interval));
    EXPECT_EQ(gPlayerHeroStates[0].mana, 6);
    EXPECT_EQ(hero->GetMana(), 0) << "a hero's own field stays unused";

    gPlayerHeroStates[0].heroClass = 2;
    // Clearing the time makes the next call a first call again, which exposes the new interval:
    // this class counts as 10 more spellcraft.
    hero->SetManaTime(0);
    EXPECT_FALSE(hero->RegenerateMana(5000));
    EXPECT_EQ(hero->GetManaTime(), 5000 + StatRegenInterval(hero->GetHeroSpellcraft(kCurrentValue) + 10));

    gPlayerHeroStates[0].mana = 20;
    EXPECT_FALSE(hero->RegenerateMana(999999)) << "a full pool";
}

TEST_F(UnitTest, DisplayNameAndBoarding) {
    UnitStats named = Stats();
    named.namedFlag = 1;
    std::memcpy(named.name, "Brannoc the Long", kUnitStatsNameSize);   // fills the field, no terminator
    const Unit* unit = Make(0, "AHSW", named);
    // The name has no terminator of its own, so GetDisplayName must stop at the field's size and
    // end the string itself.
    EXPECT_STREQ(unit->GetDisplayName(), "Brannoc the Long");
    EXPECT_STREQ(Make(0, "AHSW")->GetDisplayName(), "AHSW type");

    struct Case {
        const char* code;
        int16_t size;
        uint32_t mask;
        bool boards;
    };
    // AAEY is not in the type table and so falls back to row 0, the same row that lets AHSW board.
    // Its refusal must therefore come from the code itself.
    const Case cases[] = {
        {"AHSW", 1, 0, true},
        {"AHSW", 2, 0, false},
        {"AHSW", 1, kAbilityAirborne, false},
        {"ACSH", 1, 0, false},
        {"AAEY", 1, 0, false},
    };
    for (const Case& c : cases) {
        UnitStats stats = Stats();
        stats.populationCost = c.size;
        Unit* u = Make(0, c.code, stats);
        u->SetAbilityMask(c.mask);
        EXPECT_EQ(u->CanBoardTransport(), c.boards) << c.code << " size " << c.size << " mask " << c.mask;
    }
    Unit* wide = Make(0, "AHSW");
    // The footprint is read from the table when asked, so changing it after construction counts.
    // It is set back to 1 before the last check so that noBoarding alone causes that refusal.
    gUnitTypes[0].footprintWidth = 2;
    EXPECT_FALSE(wide->CanBoardTransport());
    gUnitTypes[0].footprintWidth = 1;
    wide->Special().noBoarding = 1;
    EXPECT_FALSE(wide->CanBoardTransport());
}

TEST_F(UnitTest, TargetableByAlliesWhileInPlay) {
    Unit* unit = Make(1, "AHSW");
    // The first index is the viewer and the second the unit's owner; viewer 2 has no such entry
    // and is refused.
    gAlliances[0][1] = 1;
    EXPECT_TRUE(unit->IsTargetable(0));
    EXPECT_FALSE(unit->IsTargetable(2)) << "not an ally of the viewer";
    unit->SetHidden(true);
    EXPECT_FALSE(unit->IsTargetable(0));
    unit->SetHidden(false);
    unit->Stats().hitPoints = 0;
    EXPECT_FALSE(unit->IsTargetable(0));
    // No alliance between players 0 and 2 is set here, so the hero passes without one.
    EXPECT_TRUE(MakeHero(2)->IsTargetable(0)) << "a hero always counts";
    gAlliances[0][1] = 0;
}

}  // namespace
}  // namespace unittest

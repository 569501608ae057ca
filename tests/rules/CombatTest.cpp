// Combat resolution: the hit table, damage by grade and armour, and whole attacks resolved with
// scripted rolls of the shared generator.

#include "rules/CombatResolution.h"
#include "rules/CombatTables.h"
#include "rules/ResearchMessage.h"
#include "rules/Side.h"
#include "tests/rules/TechTreeTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each argument is the armour row for one attack kind, 0 to 4 in order. Row 2 lets 100 % of the
// damage through, so a test names only the rows it cares about and the rest stay neutral.
DefenseRows Rows(int16_t r0, int16_t r1 = 2, int16_t r2 = 2, int16_t r3 = 2, int16_t r4 = 2) {
    return DefenseRows{{r0, r1, r2, r3, r4}};
}

// Stands the object's sprite at a tile without filing it in the scene: the rules read the tile only.
void SetTileOf(GameObject& object, int16_t column, int16_t row) {
    // Both tiles are written straight into the sprite, so the object must already have one.
    object.GetSprite()->tileX = column;
    object.GetSprite()->tileY = row;
}

// The generator state after n more draws from the current one.
int32_t StateAfter(int draws) {
    // Looks ahead without using up rolls: the state is saved, advanced and put back. Call it after
    // ScriptRolls and before the attack; comparing gRandomSeed with its result afterwards then
    // proves how many rolls the attack drew.
    const int32_t saved = gRandomSeed;
    for (int i = 0; i < draws; ++i) NextRandom();
    const int32_t after = gRandomSeed;
    SeedRandom(saved);
    return after;
}

// Gives a unit known fighting values, so that the expected damage depends on the numbers in the
// test and not on the stats its type starts with.
class MeleeSkills {
public:
    static void Set(Unit* unit, int16_t combat, int16_t damage, int16_t kind = 0, int16_t range = 0) {
        unit->Stats().combat = combat;
        unit->Stats().attack = AttackValues{damage, kind, range};
        // Every row is reset to the neutral 2 here, so a test that wants other armour must set it
        // after calling Set, or it is overwritten.
        unit->Stats().defense = Rows(2);
    }
};

}  // namespace

class CombatTest : public TechTreeTestWorld {
protected:
    // The result starts zeroed and is returned by value, so no field carries over from an earlier
    // attack. An attack uses up its scripted rolls, which is why the tests script them anew before
    // the next call.
    AttackResult Resolve(GameObject* attacker, GameObject* target) {
        AttackResult result{};
        ResolveAttack(attacker, target, result);
        return result;
    }
};

TEST_F(CombatTest, TheHitTableGivesGradesByRoll) {
    // The difference is the attacker's skill less the target's. The rolls sit on both sides of the
    // grade limits: at 0, grade 0 ends at 2, grade 1 at 5, grade 2 at 25 and grade 3 at 50, and
    // higher rolls are grade 4.
    struct Case {
        int32_t difference;
        std::vector<std::pair<int32_t, uint8_t>> rolls;
    };
    const std::vector<Case> cases = {
        {0, {{1, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {25, 2}, {26, 3}, {50, 3}, {51, 4}, {100, 4}}},
        {25, {{10, 0}, {11, 1}, {20, 1}, {21, 2}, {80, 2}, {81, 3}, {99, 3}, {100, 4}}},
        {-30, {{1, 0}, {2, 1}, {3, 2}, {15, 2}, {16, 3}, {30, 3}, {31, 4}}},
        {-5, {{2, 0}, {4, 1}, {23, 2}, {45, 3}, {46, 4}}},
        {17, {{7, 0}, {17, 1}, {65, 2}, {99, 3}, {100, 4}}},
    };
    for (const Case& c : cases) {
        for (const auto& [roll, grade] : c.rolls) {
            EXPECT_EQ(HitGradeForRoll(c.difference, roll), grade) << c.difference << " roll " << roll;
        }
    }
    // The four columns are the highest rolls for grades 0 to 3. If one fell below the column
    // before it, the bands would overlap and a better grade could swallow a worse one; equal
    // neighbours are allowed and leave the later grade no rolls.
    for (const auto& row : kHitTable) {
        EXPECT_TRUE(row[0] <= row[1] && row[1] <= row[2] && row[2] <= row[3]);
    }
}

// The grade is applied first: 0 is four times the damage, 1 twice, 2 the plain value, 3 half and 4
// a flat 1. The armour row then takes its percentage, with fractions dropped: 9 at grade 3 is 4,
// and 60 % of that is 2. A result that is not immune is at least 1, while immunity gives 0. At the
// top, 20000 x 4 is held at 32767.
TEST_F(CombatTest, DamageScalesByGradeAndArmour) {
    struct Case {
        int16_t damage;
        uint8_t grade;
        int16_t kind;
        DefenseRows rows;
        int16_t expected;
    };
    const std::vector<Case> cases = {
        {10, 0, 0, Rows(2), 40},
        {10, 1, 0, Rows(2), 20},
        {10, 2, 0, Rows(0), 15},
        {10, 3, 0, Rows(8), 1},                 // 5 x 20 / 100
        {10, 4, 1, Rows(2, 0), 1},              // 1 x 150 / 100
        {10, 2, 4, Rows(2, 2, 2, 2, 9), 0},     // immune
        {10, 2, 3, Rows(2, 2, 2, 12), 0},
        {9, 3, 2, Rows(2, 2, 4), 2},            // 4 x 60 / 100
        {-7, 3, 0, Rows(2), 1},                 // halved arithmetically, then at least 1
        {10, 1, 5, Rows(9, 9, 9, 9, 9), 20},    // no armour
        {0, 2, 5, Rows(2), 1},
        {10, 2, 6, Rows(2, 2, 2, 4), 13},       // 10 - 2 + 5
        {10, 2, 6, Rows(9, 2, 2, 9), 0},
        {10, 2, 6, Rows(9, 2, 2, 2), 6},        // immune to kind 0 alone reads the last row: 20 %
        {10, 2, 6, Rows(2, 2, 2, 30), 1},
        {10, 2, 7, Rows(9), 10},
        {10, 9, 0, Rows(2), 10},                // an unknown grade leaves the damage
        {10, 2, 0, Rows(-3), 15},               // a row below the table reads its first
        {20000, 0, 0, Rows(2), 32767},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleDamageByGrade(c.damage, c.grade, c.kind, c.rows), c.expected)
            << c.damage << " grade " << int{c.grade} << " kind " << c.kind;
    }
}

TEST_F(CombatTest, AnOrdinaryBlowDrawsOneRoll) {
    Unit* attacker = AddUnit(0, "AHBX");
    MeleeSkills::Set(attacker, 10, 10);
    Unit* target = AddUnit(1, "AOBX");
    MeleeSkills::Set(target, 10, 3);
    // Set has just made all rows neutral, so the 80 % row has to be put in afterwards.
    target->Stats().defense = Rows(3);

    // Skill 10 against 10 is a difference of 0, where a roll of 4 is grade 1: 10 x 2 = 20, and 80
    // % of that is 16.
    ScriptRolls({{100, 4}});
    const int32_t afterOne = StateAfter(1);
    const AttackResult result = Resolve(attacker, target);
    EXPECT_EQ(gRandomSeed, afterOne);
    EXPECT_EQ(result.attackerId, attacker->GetId());
    EXPECT_EQ(result.attackerSide, 0);
    EXPECT_EQ(result.targetId, target->GetId());
    EXPECT_EQ(result.targetSide, 1);
    EXPECT_EQ(result.damage, 16) << "grade 1: 20 through 80 % armour";
    EXPECT_EQ(result.outcome, kAttackOrdinary);
    EXPECT_EQ(result.second, 0);

    uint8_t bytes[kAttackResultSize];
    result.Encode(bytes);
    // The index is a position in the encoded record and the expected value is the damage checked
    // above; that both are 16 is chance.
    EXPECT_EQ(bytes[16], 16);
    EXPECT_EQ(AttackResult::Decode(bytes).targetId, target->GetId());
}

TEST_F(CombatTest, RangedFightersUseAQuarterOfTheirSkill) {
    Unit* archer = AddUnit(0, "AHMX");
    // A range above 0 makes the fighter a ranged one. Its skill 9 becomes 9 / 4 = 2 with the
    // fraction dropped, level with the target's 2, so a roll of 45 is grade 3 and halves the
    // damage to 5.
    MeleeSkills::Set(archer, 9, 10, 0, 3);
    Unit* target = AddUnit(1, "AOBX");
    MeleeSkills::Set(target, 2, 5);
    // Roll 45 is grade 3 at an even fight and grade 4 at a difference of -6.
    ScriptRolls({{100, 45}});
    EXPECT_EQ(Resolve(archer, target).damage, 5) << "skill 2 against 2";

    // A ranged target defends with a quarter too.
    MeleeSkills::Set(target, 8, 5, 0, 4);
    ScriptRolls({{100, 45}});
    EXPECT_EQ(Resolve(archer, target).damage, 5);
    // Without a range the target defends with its full 8. The difference drops to 2 - 8 = -6,
    // where the same roll is grade 4 and the damage 1.
    MeleeSkills::Set(target, 8, 5);
    ScriptRolls({{100, 45}});
    EXPECT_EQ(Resolve(archer, target).damage, 1) << "skill 2 against 8";
}

TEST_F(CombatTest, SomeAttackersAlwaysRollTen) {
    Unit* catapult = AddUnit(0, "AOMX");
    MeleeSkills::Set(catapult, 5, 10);
    Unit* ship = AddUnit(1, "ACSH");
    MeleeSkills::Set(ship, 5, 1);
    // The seeds are deliberately not scripted: the damage must be the same whatever the generator
    // would give. A roll of 10 at a difference of 0 is grade 2, which leaves the 10 as it is.
    for (int32_t seed : {1, 500, 40000}) {
        SeedRandom(seed);
        EXPECT_EQ(Resolve(catapult, ship).damage, 10) << "grade 2 at an even fight";
    }
    Unit* other = AddUnit(1, "AOBX");
    MeleeSkills::Set(other, 5, 1);
    // The fixed roll depends on the target too. Against this unit the same attacker takes the
    // scripted 1, which is grade 0 and four times the damage.
    ScriptRolls({{100, 1}});
    EXPECT_EQ(Resolve(catapult, other).damage, 40);
}

TEST_F(CombatTest, HeroesMayKillOutright) {
    Unit* attacker = AddHero(0, {15, 58});
    MeleeSkills::Set(attacker, 10, 10);
    Unit* target = AddHero(1, {});
    MeleeSkills::Set(target, 10, 10);
    target->Stats().resistance = 10;
    // Row 9 in all places lets no damage through, so an ordinary blow gives 0 and cannot be
    // mistaken for a kill. It also shows that the outright kill ignores armour.
    target->Stats().defense = Rows(9, 9, 9, 9, 9);

    // With a resistance of 10 a roll of 3 still kills and a roll of 4 does not, so these two calls
    // pin the chance at exactly 3.
    ScriptRolls({{100, 3}});
    AttackResult result = Resolve(attacker, target);
    EXPECT_EQ(result.damage, kOutrightKillDamage);
    EXPECT_EQ(result.outcome, kAttackOutrightKill);
    ScriptRolls({{100, 4}});
    result = Resolve(attacker, target);
    EXPECT_EQ(result.damage, 0) << "immune target, no kill";
    EXPECT_EQ(result.outcome, kAttackOrdinary);

    // The chance never falls below 1 against a hero.
    target->Stats().resistance = 90;
    ScriptRolls({{100, 1}});
    EXPECT_EQ(Resolve(attacker, target).outcome, kAttackOutrightKill);
    // Against a building there is no outright kill.
    Building* keep = AddBuildingObject(1, "BKP0");
    keep->Stats().defense = Rows(2);
    // The roll is 1, the one that killed even at a resistance of 90, so only the kind of target
    // can be what prevents the kill.
    ScriptRolls({{100, 1}});
    EXPECT_EQ(Resolve(attacker, keep).outcome, kAttackOrdinary);
}

TEST_F(CombatTest, TargetsBeyondFiveCellsGetTheWorstGrade) {
    Unit* attacker = AddUnit(0, "AHBX");
    MeleeSkills::Set(attacker, 20, 10);
    Unit* target = AddUnit(1, "AOBX");
    MeleeSkills::Set(target, 0, 1);
    target->Stats().defense = Rows(0);
    SetTileOf(*attacker, 10, 10);
    // Six columns away is one too far. The skills, 20 against 0, and a roll of 1 would give the
    // best grade, but grade 4 is forced and the damage is 1.
    SetTileOf(*target, 16, 10);
    ScriptRolls({{100, 1}});
    EXPECT_EQ(Resolve(attacker, target).damage, 1) << "1 x 150 / 100";
    // Five columns and five rows away still counts as within five cells, so the axes are measured
    // apart and not added up. The grade is 0 again: 10 x 4 = 40, and row 0 raises it by half to
    // 60.
    SetTileOf(*target, 15, 5);
    ScriptRolls({{100, 1}});
    EXPECT_EQ(Resolve(attacker, target).damage, 60);
}

// Equal skills, a roll of 10 (grade 2) and neutral armour leave the base damage of 7 unchanged, so
// the result is 7 times the multiplier alone. The cases also fix whose research counts: PGRA helps
// only when the attacker's side has it, PCOW only when the target's side has it.
TEST_F(CombatTest, AttackersMultiplyTheirDamageAgainstSomeTargets) {
    struct Case {
        const char* attacker;
        const char* target;
        std::vector<const char*> attackerResearch;
        std::vector<const char*> targetResearch;
        int16_t multiplier;
    };
    const std::vector<Case> cases = {
        {"AHDX", "AUBX", {"PGRA"}, {}, 3},         {"AHDX", "AUBX", {"PPAL"}, {}, 2},
        {"AHDX", "AHBX", {"PGRA"}, {}, 1},         {"AHDX", "AHBX", {"PGRA", "PPAL"}, {}, 2},
        {"AHDX", "AUBX", {}, {"PGRA"}, 1},         {"AULX", "AHBX", {"PFAL"}, {}, 3},
        {"AULX", "AHBX", {"PTOR"}, {}, 2},         {"AULX", "AUBX", {"PFAL"}, {}, 1},
        {"AAAR", "AKCX", {}, {}, 2},               {"AADE", "AAPE", {}, {}, 2},
        {"ABGX", "AHCX", {}, {}, 2},               {"AOIX", "ASCA", {}, {"PCOW"}, 2},
        {"AOIX", "ASCA", {"PCOW"}, {}, 1},         {"AHIX", "AHCX", {}, {}, 2},
        {"AECX", "AADR", {"PDK0", "PDK1"}, {}, 3}, {"AECX", "AADR", {}, {}, 1},
        {"AHBX", "AUBX", {"PGRA", "PPAL"}, {}, 1},
    };
    for (const Case& c : cases) {
        // Research belongs to the side and would last into the next case, so both the counts and
        // the gains are cleared before any is applied.
        ClearResearchCounts();
        ClearResearchGains();
        for (const char* code : c.attackerResearch) Side::ApplyResearch(0, C(code), ResearchRandomChoice{-1, 0});
        for (const char* code : c.targetResearch) Side::ApplyResearch(1, C(code), ResearchRandomChoice{-1, 0});
        Unit* attacker = AddUnit(0, c.attacker);
        // Set after the research and the creation of the unit, so the damage is 7 whatever either
        // did to its stats.
        MeleeSkills::Set(attacker, 5, 7);
        Unit* target = AddUnit(1, c.target);
        MeleeSkills::Set(target, 5, 1);
        ScriptRolls({{100, 10}});
        EXPECT_EQ(Resolve(attacker, target).damage, 7 * c.multiplier) << c.attacker << " on " << c.target;
    }
}

// Each multiplier row against targets it must leave alone, the second bit of a two-bit row, the
// levels of a level row, and the cut to 16 bits before the grade and armour are applied.
TEST_F(CombatTest, MultipliersKeepToTheirTargetsAndCutTheDamage) {
    // The damage is given per case, unlike in the test above, because the last case needs 20000 to
    // pass the 16-bit limit: doubled it is 40000, which is held at 32767.
    struct Case {
        const char* attacker;
        const char* target;
        std::vector<const char*> attackerResearch;
        std::vector<const char*> targetResearch;
        int16_t damage;
        int16_t expected;
    };
    const std::vector<Case> cases = {
        {"ASBA", "AHBX", {}, {}, 7, 7},                      // its multiplier is for buildings only
        {"ADGX", "AHBX", {}, {}, 7, 7},
        {"AULX", "AUBX", {"PFAL", "PTOR"}, {}, 7, 14},      // no bit 0: the other research counts
        {"AULX", "AHBX", {}, {}, 7, 7},
        {"AAAR", "AHBX", {}, {}, 7, 7},                      // no bit 27
        {"AADE", "ASCA", {}, {}, 7, 7},                      // no bit 25
        {"ABGX", "ASFC", {}, {}, 7, 14},                     // bit 30 alone
        {"ABGX", "AHBX", {}, {}, 7, 7},                      // neither bit 30 nor 31
        {"AOIX", "AHBX", {}, {"PCOW"}, 7, 7},                // no bit 18
        {"AHIX", "AADR", {}, {}, 7, 7},                      // no bit 17
        {"AECX", "AADR", {"PDK0"}, {}, 7, 14},               // level 1
        {"AECX", "AADR", {"PDK0", "PDK1", "PDK2"}, {}, 7, 28},
        {"AECX", "AHBX", {"PDK0", "PDK1"}, {}, 7, 7},        // no bit 12
        {"AHIX", "AHCX", {}, {}, 20000, 32767},              // 40000 is cut, not wrapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attacker << " on " << c.target);
        ClearResearchCounts();
        ClearResearchGains();
        for (const char* code : c.attackerResearch) Side::ApplyResearch(0, C(code), ResearchRandomChoice{-1, 0});
        for (const char* code : c.targetResearch) Side::ApplyResearch(1, C(code), ResearchRandomChoice{-1, 0});
        Unit* attacker = AddUnit(0, c.attacker);
        MeleeSkills::Set(attacker, 5, c.damage);
        Unit* target = AddUnit(1, c.target);
        MeleeSkills::Set(target, 5, 1);
        ScriptRolls({{100, 10}});
        EXPECT_EQ(Resolve(attacker, target).damage, c.expected);
    }
}

TEST_F(CombatTest, BuildingsFightWithTheirArmourAndStoredAttack) {
    Unit* siege = AddUnit(0, "ASBA");
    MeleeSkills::Set(siege, 5, 10);
    Building* wall = AddBuildingObject(1, "BWG0");
    // A building has no combat skill of its own here; its armor stands in for it. 5 against 5 is
    // an even fight, so a roll of 10 is grade 2 and the sum is 10 x 4 = 40, 80 % of it 32.
    wall->Stats().armor = 5;
    wall->Stats().defense = Rows(3);
    ScriptRolls({{100, 10}});
    AttackResult result = Resolve(siege, wall);
    EXPECT_EQ(result.damage, 32) << "x4 against buildings, grade 2, 80 %";
    EXPECT_EQ(result.targetSide, 1);

    Unit* giant = AddUnit(0, "ADGX");
    MeleeSkills::Set(giant, 5, 10);
    ScriptRolls({{100, 10}});
    // The multiplier here is 2: 10 x 2 = 20, and 80 % is 16.
    EXPECT_EQ(Resolve(giant, wall).damage, 16);

    Building* tower = AddBuildingObject(1, "BWTC");
    tower->Stats().armor = 25;
    // The attack has a range, yet the armor of 25 is not quartered. The full difference of 20
    // makes a roll of 20 grade 1, while a quarter, 6 against 5, would give only grade 2. Kind 1
    // then reads the second row, 60 %, and 7.2 is cut to 7.
    tower->Stats().attack = AttackValues{6, 1, 12};
    Unit* victim = AddUnit(0, "AHBX");
    MeleeSkills::Set(victim, 5, 1);
    victim->Stats().defense = Rows(2, 4);
    ScriptRolls({{100, 20}});
    EXPECT_EQ(Resolve(tower, victim).damage, 7) << "row 40, grade 1: 12 x 60 %";
    EXPECT_TRUE(mSoundEvents.empty());
}

TEST_F(CombatTest, SpecialHitsDrawTheirOwnRolls) {
    Unit* rider = AddUnit(0, "AOCX");
    // Kind 6 brings the extra test. After the roll of 100 for the grade comes a roll of 2, where 2
    // succeeds and 1 fails.
    MeleeSkills::Set(rider, 5, 4, 6);
    Unit* target = AddUnit(1, "AHBX");
    MeleeSkills::Set(target, 5, 1);
    target->Stats().defense = Rows(2, 2, 2, 3);

    ScriptRolls({{100, 10}, {2, 2}});
    const int32_t afterTwo = StateAfter(2);
    AttackResult result = Resolve(rider, target);
    EXPECT_EQ(gRandomSeed, afterTwo);
    EXPECT_EQ(result.outcome, kAttackSpecialHit) << "4 is above row 3";
    EXPECT_EQ(result.damage, 4 - 2 + 5);
    ScriptRolls({{100, 10}, {2, 1}});
    EXPECT_EQ(Resolve(rider, target).outcome, kAttackOrdinary);

    // A Firestarter hero's side tests once more, after the disease test.
    Unit* hero = AddHero(0, {});
    MeleeSkills::Set(hero, 5, 4, 6);
    // The flag belongs to the side, so it is set for side 0 directly and the hero needs no skill.
    // With kind 6 there are now three rolls: the grade, the disease test that fails, and the
    // Firestarter test that succeeds.
    gSideSkillFlags[kSideSkillRowFirestarter][0] = 1;
    ScriptRolls({{100, 10}, {2, 1}, {2, 2}});
    const int32_t afterThree = StateAfter(3);
    EXPECT_EQ(Resolve(hero, target).outcome, kAttackSpecialHit);
    EXPECT_EQ(gRandomSeed, afterThree);
    // Kind 0 has no disease test, so the second roll is already the Firestarter one.
    MeleeSkills::Set(hero, 5, 4, 0);
    ScriptRolls({{100, 10}, {2, 2}});
    EXPECT_EQ(Resolve(hero, target).outcome, kAttackSpecialHit);
    // With the flag off and kind 0 neither test is made, and the generator must move by one roll
    // only. An extra draw here would shift all rolls that follow.
    gSideSkillFlags[kSideSkillRowFirestarter][0] = 0;
    ScriptRolls({{100, 10}});
    const int32_t afterOne = StateAfter(1);
    EXPECT_EQ(Resolve(hero, target).outcome, kAttackOrdinary);
    EXPECT_EQ(gRandomSeed, afterOne);
}

TEST_F(CombatTest, SiegeGiantsIgnoreGradeAndArmour) {
    Unit* giant = AddUnit(0, "AMGX");
    MeleeSkills::Set(giant, 0, 7);
    Unit* target = AddUnit(1, "AHBX");
    MeleeSkills::Set(target, 20, 1);
    target->Stats().defense = Rows(9, 9, 9, 9, 9);
    // The worst case on purpose: skill 0 against 20 with a roll of 100 would be grade 4, and row 9
    // would let nothing through. The full 7 still arrives.
    ScriptRolls({{100, 100}});
    EXPECT_EQ(Resolve(giant, target).damage, 7);
}

// The event list is never cleared in this test, so the sizes are running totals: an unchanged
// number means that the last attack made no sound.
TEST_F(CombatTest, ABestGradeShoutsWhenItCanBeHeard) {
    Unit* attacker = AddUnit(0, "AHBX");
    MeleeSkills::Set(attacker, 5, 5);
    Unit* target = AddUnit(1, "AOBX");
    MeleeSkills::Set(target, 5, 1);

    attacker->GetSprite()->visible = 1;
    ScriptRolls({{100, 1}});
    Resolve(attacker, target);
    ASSERT_EQ(mSoundEvents.size(), 1u);
    EXPECT_EQ(mSoundEvents[0].sprite, attacker->GetSprite());
    EXPECT_EQ(mSoundEvents[0].code, kSoundEventDeathblow);

    // With the sprite not visible, the fog decides whether the blow is heard: none while it is on,
    // one more event once it is off.
    attacker->GetSprite()->visible = 0;
    mFog.SetFog(true);
    ScriptRolls({{100, 1}});
    Resolve(attacker, target);
    EXPECT_EQ(mSoundEvents.size(), 1u) << "hidden by the fog";
    mFog.SetFog(false);
    ScriptRolls({{100, 1}});
    Resolve(attacker, target);
    EXPECT_EQ(mSoundEvents.size(), 2u) << "the view's centre is shown";
    ScriptRolls({{100, 3}});
    Resolve(attacker, target);
    EXPECT_EQ(mSoundEvents.size(), 2u) << "grade 1 is no death blow";

    Building* hut = AddBuildingObject(1, "BABA");
    ScriptRolls({{100, 1}});
    Resolve(attacker, hut);
    EXPECT_EQ(mSoundEvents.size(), 2u) << "not against a building";
}

TEST_F(CombatTest, OnlyUnitsAndBuildingsFight) {
    Unit* attacker = AddUnit(0, "AHBX");
    // The fields are filled with 7 beforehand, so the zeros show that ResolveAttack clears the
    // result even when it refuses the attack. The attacker's id stays 0 too, although the attacker
    // itself is valid.
    AttackResult result{7, 7, 7, 7, 7, 7, 7};
    ResolveAttack(attacker, nullptr, result);
    EXPECT_EQ(result.damage, 0);
    EXPECT_EQ(result.attackerId, 0);
    ResolveAttack(nullptr, attacker, result);
    EXPECT_EQ(result.targetId, 0);
}

// A side's hero at the start of play: the player record's fields from the hero record, the hero
// unit's statistics by profession and skills, and the whole set-up on a small world (who gets a
// hero, what is published, where the unit stands).

#include "tests/rules/HeroSkillSlots.h"
#include "tests/scenario/SideSetupWorld.h"

#include "net/PlayerNames.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/ScenarioFile.h"
#include "world/HeroSkillTable.h"
#include "world/PlayerHeroes.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace sidesetuptest {
namespace {

// The tests work at three depths: FillSetupFieldsFromHero copies a hero record into a player
// record, BuildHeroUnitStats makes unit statistics from both, and SetupSidesAtStart runs the whole
// set-up for one side. The statistics read the filled player record, so the fill has to come
// first. Results land in global tables indexed by side, which SetUp clears before each test. A
// set-up that tried and failed leaves noHero at 1, while a side that was passed over keeps 0.
constexpr int16_t kRemoteSide = 3;

// A hero whose every copied value differs: attribute a is 11 + a, skill k is 21 + k, school s is s.
HeroRecord DistinctHero() {
    HeroRecord hero{};
    hero.recordMark = 1;
    std::strcpy(hero.name, "Aldren");
    hero.gamesPlayed = 7;
    hero.race = 0;
    hero.profession = 6;
    hero.heroClass = 1;
    hero.level = 9;
    hero.experience = 321;
    // Only element 0 of each attribute, skill and school is set; the other elements stay zero from
    // the initialiser.
    for (int a = 0; a < kHeroAttributeCount; ++a) hero.attributes[a][0] = static_cast<int16_t>(11 + a);
    for (int k = 0; k < kHeroRecordSkillCount; ++k) hero.skills[k][0] = static_cast<int16_t>(21 + k);
    for (int s = 0; s < kHeroSchoolCount; ++s) hero.schoolSkills[s][0] = static_cast<int16_t>(s);
    // With -1 in every row and abilityHeld still zero, the hero starts without skills until
    // GiveAbilities fills slots from 0 upwards.
    for (int slot = 0; slot < kHeroAbilitySlotCount; ++slot) hero.abilityRows[slot] = -1;
    return hero;
}

// The hero holds these skills in its first ability slots.
void GiveAbilities(HeroRecord& hero, const std::vector<int16_t>& skills, const std::vector<int16_t>& notHeld = {}) {
    // One slot counter runs through both lists, so the skills not held follow directly after the
    // held ones. Together the lists must fit in kHeroAbilitySlotCount slots.
    int slot = 0;
    for (int16_t skill : skills) {
        hero.abilityHeld[slot] = 1;
        hero.abilityRows[slot++] = heroskills::RowOfSkill(skill);
    }
    for (int16_t skill : notHeld) {
        hero.abilityHeld[slot] = 0;
        hero.abilityRows[slot++] = heroskills::RowOfSkill(skill);
    }
}

class SideSetupTest : public SideSetupWorld {
protected:
    void SetUp() override {
        SideSetupWorld::SetUp();
        heroskills::ClearAll();
        std::memset(gSideSkillFlags, 0, sizeof gSideSkillFlags);
        std::memset(gPlayerNames, 0, sizeof gPlayerNames);
        for (PlayerHeroState& record : gPlayerHeroStates) record = PlayerHeroState{};
        // SetupSidesAtStart makes no hero while this flag is clear, so it is set here and only the
        // test for skipped sides changes it.
        gGameScenarioHeader.heroFlag = 1;
    }
};

TEST_F(SideSetupTest, TheRecordTakesEachHeroValueAndTheStartDefaults) {
    PlayerHeroState record;
    // A non-zero fill makes a field that is never written show up: the fields expected to be 0,
    // such as noHero and mana, must really be stored, since an untouched int16_t would read
    // 0x5A5A.
    std::memset(&record, 0x5A, sizeof record);
    const HeroRecord hero = DistinctHero();
    FillSetupFieldsFromHero(hero, record);
    struct Field {
        const char* name;
        int32_t got;
        int32_t want;
    };
    // The offsets in the names are those of the source words, 6 bytes apart. Skill k lies at +74 +
    // 6k, so leadership at +110 is skill 6 and holds 21 + 6 = 27. Schools shift up by one: hero
    // school 3, with value 3, becomes record school 4, because record school 0 is reserved for the
    // common value.
    const Field fields[] = {
        {"attribute0 <- +50", record.attribute0, 11},    {"attribute1 <- +56", record.attribute1, 12},
        {"attribute2 <- +62", record.attribute2, 13},    {"attribute3 <- +68", record.attribute3, 14},
        {"leadership <- +110", record.leadership, 27},   {"spellcraft <- +98", record.spellcraft, 25},
        {"attribute11 <- +128", record.attribute11, 30}, {"conversion <- +116", record.conversion, 28},
        {"regeneration <- +80", record.regeneration, 22}, {"summoning <- +122", record.summoning, 29},
        {"commandRadius <- +104", record.commandRadius, 26},
        {"school 0: the largest school", record.schoolSkills[0], 7},
        {"school 1 <- +134", record.schoolSkills[1], 0}, {"school 4 <- +152", record.schoolSkills[4], 3},
        {"school 8 <- +176", record.schoolSkills[8], 7}, {"experience <- +48", record.experience, 321},
        {"level <- +46", record.level, 9},               {"profession <- +42", record.profession, 6},
        {"heroClass <- +44", record.heroClass, 1},       {"thirdValue", record.thirdValue, 0},
        {"noHero", record.noHero, 0},                    {"maxMana", record.maxMana, 0},
        {"mana", record.mana, 0},                        {"rankValue", record.rankValue, 5},
    };
    for (const Field& f : fields) EXPECT_EQ(f.got, f.want) << f.name;
    EXPECT_STREQ(record.rankTitle, "Novice");
    // An empty item slot is marked by its presence value as well as a zero amount, so both must
    // replace the fill bytes.
    for (const ItemRecord& item : record.items) {
        EXPECT_EQ(item.presence, kItemEmptyRecord);
        EXPECT_EQ(item.amount, 0);
    }
}

TEST_F(SideSetupTest, TheCommonSchoolStartsAtSixForAKnownSchoolOrACasterClass) {
    struct Case {
        int16_t largest;
        int16_t heroClass;
        int16_t want;
    };
    // School 0 takes the largest school value, raised to at least 6 when that value is above 0 or
    // the class is 2 or 3. So largest 3 gives 6, largest 7 stays 7, and largest 0 gives 6 for
    // class 2 but 0 for class 1.
    const Case cases[] = {
        {0, 2, 6}, {0, 3, 6}, {0, 0, 0}, {0, 1, 0}, {1, 0, 6}, {3, 2, 6}, {5, 1, 6}, {6, 0, 6}, {7, 2, 7}, {12, 0, 12},
    };
    for (const Case& c : cases) {
        HeroRecord hero = DistinctHero();
        for (auto& school : hero.schoolSkills) school[0] = 0;
        // Hero school 5 is the only one with a value, so it is the largest; the one-place shift
        // makes it record school 6, which must keep the raw value without the minimum of 6.
        hero.schoolSkills[5][0] = c.largest;
        hero.heroClass = c.heroClass;
        PlayerHeroState record{};
        FillSetupFieldsFromHero(hero, record);
        EXPECT_EQ(record.schoolSkills[0], c.want) << "largest " << c.largest << ", class " << c.heroClass;
        EXPECT_EQ(record.schoolSkills[6], c.largest);
    }
}

TEST_F(SideSetupTest, TheHeroUnitsStatisticsFollowProfessionAndSkills) {
    struct Case {
        const char* what;
        int16_t profession;
        std::vector<int16_t> skills;
        int16_t sight;
        int16_t attack;
        std::array<int16_t, 5> defence;
    };
    // Base attack: skill 0 (21) + attribute 0 (11) + 5.
    const Case cases[] = {
        {"no skills", 6, {}, 8, 37, {3, 3, 3, 2, 1}},
        {"far sight", 6, {13}, 15, 37, {3, 3, 3, 2, 1}},
        {"skill 5", 6, {5}, 8, 42, {3, 3, 3, 2, 1}},
        {"skill 32", 6, {32}, 8, 52, {3, 3, 3, 2, 1}},
        {"skill 19", 6, {19}, 8, 42, {3, 3, 3, 2, 1}},
        {"all attack skills", 6, {5, 32, 19}, 8, 62, {3, 3, 3, 2, 1}},
        {"skill 4 raises all five", 6, {4}, 8, 37, {4, 4, 4, 3, 2}},
        {"skill 68 sets the fourth", 6, {68}, 8, 37, {3, 3, 3, 9, 1}},
        {"skill 62 sets the fifth", 6, {62}, 8, 37, {3, 3, 3, 2, 9}},
        {"68 and 62 over 4", 6, {4, 68, 62}, 8, 37, {4, 4, 4, 9, 9}},
        {"profession 0", 0, {}, 8, 37, {0, 0, 0, 1, 4}},
        {"profession 15", 15, {}, 8, 37, {1, 1, 1, 1, 2}},
        {"a profession outside the table", 16, {}, 8, 37, {1, 1, 1, 1, 1}},
        {"a negative profession", -1, {4}, 8, 37, {2, 2, 2, 2, 2}},
    };
    constexpr int16_t kSide = 1;
    for (const Case& c : cases) {
        heroskills::ClearAll();
        // The statistics take skills from the side's table, not from the hero's ability slots,
        // which are empty here. The table is cleared for each case because skills left from the
        // case before would add to the result.
        heroskills::Give(kSide, c.skills);
        HeroRecord hero = DistinctHero();
        hero.profession = c.profession;
        PlayerHeroState record{};
        FillSetupFieldsFromHero(hero, record);
        const UnitStats stats = BuildHeroUnitStats(hero, record, kSide, "Spare");
        // The animationClass field carries the sight value: 8 normally, 15 with skill 13.
        EXPECT_EQ(stats.animationClass, c.sight) << c.what;
        // The attack bonuses add up: skill 5 gives 5, skill 32 gives 15 and skill 19 gives 5, so
        // all three make 37 + 25 = 62.
        EXPECT_EQ(stats.attack.damage, c.attack) << c.what;
        // Skill 4 adds 1 to each row of the profession, while skills 68 and 62 replace their row
        // with 9. The replacement wins, so all three together give 9 and not 10. A profession
        // outside the table counts as 1 in each row, which skill 4 raises to 2.
        for (int row = 0; row < 5; ++row) EXPECT_EQ(stats.defense.rows[row], c.defence[row]) << c.what << " row " << row;
    }

    heroskills::ClearAll();
    HeroRecord hero = DistinctHero();
    hero.race = 3;
    PlayerHeroState record{};
    FillSetupFieldsFromHero(hero, record);
    const UnitStats stats = BuildHeroUnitStats(hero, record, kSide, "Spare");
    // Hero types follow the army types, one for each race, so race 3 is found at kArmyTypeCount +
    // 3.
    EXPECT_EQ(stats.typeIndex, kArmyTypeCount + 3);
    EXPECT_STREQ(stats.name, "Aldren");
    // Combat, armor and resistance are the hero's skill words 0, 2 and 3: 21, 23 and 24.
    EXPECT_EQ(stats.combat, 21);
    EXPECT_EQ(stats.armor, 23);
    EXPECT_EQ(stats.resistance, 24);
    EXPECT_EQ(stats.maxHitPoints, 20 * 22) << "20 x the regeneration word";
    EXPECT_EQ(stats.hitPoints, 20 * 22);
    EXPECT_EQ(stats.attack.damageKind, 0) << "race 3's group";
    EXPECT_EQ(stats.attack.range, 0);
    EXPECT_EQ(stats.flags[0], 1);
    EXPECT_EQ(stats.flags[1], 0);
    EXPECT_EQ(stats.flags[2], 0);
    EXPECT_EQ(stats.namedFlag, 1);
    EXPECT_EQ(stats.heroFlag, 1);
    EXPECT_EQ(stats.side, kSide);
    // The hero's level 9 and experience 321 are kept in the player record; the unit's own
    // statistics start from 0.
    EXPECT_EQ(stats.level, 0);
    EXPECT_EQ(stats.experience, 0);

    // A nameless hero takes the spare name; a hero file with no regeneration still starts alive.
    std::memset(hero.name, 0, sizeof hero.name);
    // The change goes into the player record because hit points are worked out from there; 20 x 0
    // would be 0, and the result is held at 1.
    record.regeneration = 0;
    const UnitStats spare = BuildHeroUnitStats(hero, record, kSide, "Spare");
    EXPECT_STREQ(spare.name, "Spare");
    EXPECT_EQ(spare.hitPoints, 1);
}

TEST_F(SideSetupTest, TheLocalSidePublishesItsHeroAndStandsItAtTheStart) {
    HeroRecord hero = DistinctHero();
    // Skill 13 gets a row but is not held, so the sight checked below must stay at 8 instead of
    // 15.
    GiveAbilities(hero, {44, 45, 50, 69, 37, 38}, {13});
    // The local side takes its hero from gCurrentHero, so this must be set before the set-up runs.
    gCurrentHero = hero;
    SetupSidesAtStart(0);

    const PlayerHeroState& record = gPlayerHeroStates[0];
    EXPECT_STREQ(gPlayerNames[0], "Aldren");
    EXPECT_EQ(record.gamesCount, 7);
    EXPECT_EQ(record.attribute0, 11);
    EXPECT_EQ(record.noHero, 0);
    // Every slot is published with both its held flag and its row, so the slot of skill 13 keeps
    // its row although it is not held.
    for (int slot = 0; slot < kHeroAbilitySlotCount; ++slot) {
        EXPECT_EQ(IsHeroSkillSlotHeld(0, slot), hero.abilityHeld[slot] != 0) << slot;
        EXPECT_EQ(HeroSkillSlotRow(0, slot), hero.abilityRows[slot]) << slot;
    }
    // The six held skills together set every flag row for side 0, and they also account for the
    // heal bonus and the mastery of 2.
    for (int row = 0; row < kSideSkillFlagRows; ++row) EXPECT_EQ(gSideSkillFlags[row][0], 1) << row;
    EXPECT_EQ(gHealBonus[0], 1);
    EXPECT_EQ(gSpellMastery[0], 2);

    const std::vector<Unit*> units = MadeUnits(0);
    ASSERT_EQ(units.size(), 1u);
    const Unit* unit = units[0];
    EXPECT_TRUE(unit->IsHero());
    EXPECT_EQ(unit->GetCode(), MakeFourCharCode("AHHX"));
    EXPECT_EQ(gPlayerHeroes[0], unit);
    // 20 x the regeneration word 22, the same sum as in the statistics test, now read from the
    // unit that was created.
    EXPECT_EQ(unit->Stats().maxHitPoints, 440);
    EXPECT_EQ(unit->Stats().animationClass, 8) << "a skill in a slot not held does not count";
    EXPECT_EQ(unit->GetSprite()->GetTileColumn(), 15);
    EXPECT_EQ(unit->GetSprite()->GetTileRow(), 10);
    EXPECT_EQ(record.experience, 321) << "the creation keeps the hero's experience";
    EXPECT_EQ(record.heroClass, 1);
}

TEST_F(SideSetupTest, AComputerSidePlaysAGeneratedHeroOfItsRace) {
    constexpr int16_t kComputer = 2;
    // This mark makes the set-up generate a hero for the side, so the test leaves gCurrentHero
    // alone.
    gComputerPlayer[kComputer] = 1;
    gSides[kComputer].race = 2;   // Undead: an Undead hero
    gSides[kComputer].startX = 6;
    gSides[kComputer].startY = 5;
    SetupSidesAtStart(kComputer);

    const PlayerHeroState& record = gPlayerHeroStates[kComputer];
    EXPECT_EQ(record.gamesCount, 1);
    // The generated name is not fixed by the test, so it only has to be non-empty and the same in
    // both places that hold it.
    EXPECT_GT(std::strlen(gPlayerNames[kComputer]), 0u);
    EXPECT_STREQ(record.name, gPlayerNames[kComputer]);
    EXPECT_EQ(record.level, 3);
    EXPECT_EQ(gSpellMastery[kComputer], 0) << "only the local side counts its mastery";
    const std::vector<Unit*> units = MadeUnits(kComputer);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0]->GetCode(), MakeFourCharCode("AUHX"));
    EXPECT_TRUE(units[0]->IsHero());
    EXPECT_GT(units[0]->Stats().hitPoints, 0);
}

TEST_F(SideSetupTest, NoHeroWithoutTheScenariosFlagOrForASideRunElsewhere) {
    gCurrentHero = DistinctHero();
    struct Case {
        const char* what;
        uint8_t heroFlag;
        int16_t side;
    };
    const Case cases[] = {
        {"hero flag clear, local side", 0, 0},
        {"hero flag clear, computer side", 0, 2},
        {"a human side of another machine", 1, kRemoteSide},
        {"the neutral side", 1, kNeutralSide},
    };
    // Side 2 is a computer side that would otherwise get a hero, so only the clear flag can be
    // what stops it.
    gComputerPlayer[2] = 1;
    for (const Case& c : cases) {
        gGameScenarioHeader.heroFlag = c.heroFlag;
        SetupSidesAtStart(c.side);
        EXPECT_EQ(PendingUnitCreationCount(), 0) << c.what;
        EXPECT_EQ(gPlayerNames[c.side][0], '\0') << c.what;
        EXPECT_EQ(gPlayerHeroStates[c.side].noHero, 0) << c.what;
        // A filled record has rankValue 5, so 0 here shows that the set-up left before filling the
        // record.
        EXPECT_EQ(gPlayerHeroStates[c.side].rankValue, 0) << c.what;
    }
}

TEST_F(SideSetupTest, NoFreeCellLeavesTheSideWithoutAHero) {
    // A map of 20 rows by 30 columns with every cell blocked, so the search around the start finds
    // no place for the hero.
    BuildWorld(std::vector<std::string>(20, std::string(30, '#')));
    gCurrentHero = DistinctHero();
    SetupSidesAtStart(0);
    // Unlike a side that is passed over, this one was due a hero, and the failure is recorded as
    // noHero 1.
    EXPECT_EQ(gPlayerHeroStates[0].noHero, 1);
    EXPECT_EQ(PendingUnitCreationCount(), 0);
    EXPECT_EQ(gPlayerNames[0][0], '\0') << "nothing else is set up";
}

TEST_F(SideSetupTest, AHeroOfNoKnownRaceIsNotCreated) {
    HeroRecord hero = DistinctHero();
    // Race 8 is the last one with a starting army but has no hero, so the set-up must refuse it
    // and mark the side as having none.
    hero.race = 8;
    gCurrentHero = hero;
    SetupSidesAtStart(0);
    EXPECT_EQ(gPlayerHeroStates[0].noHero, 1);
    EXPECT_EQ(PendingUnitCreationCount(), 0);
}

}  // namespace
}  // namespace sidesetuptest

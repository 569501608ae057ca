// The shared rule tables and code-keyed rules.

#include "content/kit/ContentBuild.h"
#include "content/kit/ContentKit.h"
#include "content/kit/GameDataWriter.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/GameText.h"
#include "engine/core/ShellState.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "tests/map/MapTestSupport.h"
#include "rules/AbilityMask.h"
#include "rules/AdvisorNotices.h"
#include "rules/HeroSkills.h"
#include "rules/MissileEffect.h"
#include "rules/ObjectRemoval.h"
#include "rules/ResearchState.h"
#include "rules/RuleLookups.h"
#include "rules/Side.h"
#include "rules/SideRecord.h"
#include "rules/TypeCodeTables.h"
#include "rules/TypeDescription.h"
#include "tests/support/TestSupport.h"
#include "world/GameObject.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Checks rule lookups against literal expected values, then drives object removal and code
// descriptions through recording subclasses. The research and race lookups read global side
// arrays, so their tests fill one side's entries first and put the arrays back to zero afterwards.
// The removal tests install the fixture's scene, object manager and hooks in globals; their
// overrides append to one shared log, and the order of its lines is the result compared. Codes are
// written as four-letter text and turned into numbers at the point of use.
constexpr uint32_t C(const char* text) { return MakeFourCharCode(text); }

using Lookup = int32_t (*)(int32_t);

// One table under test. The name serves only the failure message, because a plain function pointer
// cannot say which lookup it is.
struct LookupCase {
    const char* table;
    Lookup lookup;
    std::vector<std::pair<int32_t, int32_t>> values;   // argument, result
};

}  // namespace

// Each run of every table at both of its ends, and the clamps beyond the table.
TEST(RuleTablesTest, AttributeTablesHoldTheirRuns) {
    // The pairs sit on both sides of a step, so a run that starts one entry early or late fails:
    // StatModifier gives -2 at 5 and -1 at 6. Arguments beyond the ends show the clamp, as
    // StatRegenInterval(-9) answers 60000 like entry 0 and StatModifier(1000) answers 28 like
    // entry 99. GetLevelTableValue differs below zero: a negative argument gives 0, while argument
    // 0 already gives 1.
    const std::vector<LookupCase> cases = {
        {"StatLevelBonus", StatLevelBonus,
         {{-5, 0}, {0, 0}, {8, 0}, {9, 1}, {20, 12}, {21, 14}, {29, 30}, {30, 35}, {84, 89}, {85, 80}, {86, 91},
          {98, 103}, {99, 10}, {150, 10}}},
        {"StatModifier", StatModifier,
         {{-1, -10}, {0, -10}, {1, -4}, {2, -3}, {3, -2}, {5, -2}, {6, -1}, {8, -1}, {9, 0}, {12, 0}, {13, 1},
          {15, 1}, {16, 2}, {18, 2}, {19, 3}, {20, 3}, {29, 12}, {30, 15}, {35, 15}, {36, 16}, {41, 17}, {50, 18},
          {51, 19}, {60, 20}, {65, 21}, {70, 22}, {75, 23}, {80, 24}, {85, 25}, {90, 26}, {95, 27}, {96, 28},
          {99, 28}, {1000, 28}}},
        {"StatCapacity", StatCapacity,
         {{0, 1}, {1, 2}, {10, 20}, {11, 25}, {14, 40}, {15, 50}, {30, 200}, {31, 205}, {99, 545}, {120, 545}}},
        {"StatRegenInterval", StatRegenInterval,
         {{0, 60000}, {1, 45000}, {2, 37000}, {3, 30000}, {5, 20000}, {6, 16000}, {8, 12000}, {9, 11000},
          {10, 10000}, {15, 7500}, {16, 7250}, {25, 5000}, {26, 4800}, {27, 4600}, {30, 4300}, {31, 4250},
          {76, 2000}, {77, 1975}, {81, 1875}, {82, 1870}, {99, 1785}, {-9, 60000}}},
        {"StatRecoveryInterval", StatRecoveryInterval,
         {{0, 45000}, {1, 40000}, {16, 10000}, {17, 9500}, {30, 3000}, {31, 2950}, {50, 2000}, {51, 1975},
          {86, 1100}, {87, 1090}, {93, 1030}, {94, 1025}, {99, 1000}, {500, 1000}}},
        {"StatRecoveryIntervalHigh", StatRecoveryIntervalHigh,
         {{-100, 45}, {3, 45}, {5, 45}, {6, 45}, {10, 33}, {11, 32}, {12, 30}, {30, 12}, {31, 12}, {35, 12},
          {36, 11}, {40, 11}, {41, 10}, {50, 10}, {51, 9}, {61, 8}, {71, 7}, {81, 6}, {90, 6}, {91, 5}, {99, 5}}},
        {"StatSmallTable", StatSmallTable,
         {{-1, 3}, {0, 3}, {1, 4}, {5, 4}, {6, 5}, {10, 5}, {11, 6}, {16, 7}, {21, 8}, {25, 8}, {26, 9},
          {30, 13}, {31, 13}, {99, 13}}},
        {"StatTier", StatTier,
         {{0, 0}, {12, 0}, {13, 1}, {18, 1}, {19, 2}, {24, 2}, {25, 3}, {40, 3}, {41, 4}, {60, 4}, {61, 5},
          {90, 5}, {91, 6}, {98, 6}, {99, 7}, {200, 7}}},
        // 90 entries: the lookup keeps to entry 89 for 90 to 99.
        {"StatPercentA", StatPercentA,
         {{-4, -30}, {0, -30}, {16, 50}, {17, 53}, {21, 65}, {22, 67}, {27, 77}, {28, 78}, {30, 80}, {31, 82},
          {40, 100}, {41, 101}, {89, 149}, {90, 149}, {99, 149}}},
        {"StatPercentB", StatPercentB,
         {{0, 150}, {1, 140}, {9, 100}, {10, 97}, {19, 70}, {20, 68}, {24, 60}, {25, 59}, {34, 50}, {35, 50},
          {36, 49}, {37, 49}, {38, 48}, {54, 40}, {55, 40}, {56, 39}, {58, 39}, {59, 38}, {83, 30}, {85, 30},
          {86, 29}, {89, 29}, {90, 28}, {93, 28}, {94, 27}, {97, 27}, {98, 26}, {99, 25}, {140, 25}}},
        {"GetLevelTableValue", GetLevelTableValue,
         {{-1, 0}, {-40, 0}, {0, 1}, {1, 1}, {2, 2}, {4, 2}, {5, 3}, {8, 4}, {17, 7}, {20, 8}, {21, 8}, {25, 8}}},
    };
    for (const LookupCase& table : cases) {
        for (const auto& [argument, result] : table.values) {
            // One loop serves all the tables, so the message carries both the table name and the
            // argument that failed.
            EXPECT_EQ(table.lookup(argument), result) << table.table << "(" << argument << ")";
        }
    }
}

TEST(RuleTablesTest, LevelPercentWritesThroughItsPointer) {
    // The gain per point shrinks along the table: 10 a point from 1 to 3, then 30 in total from 10
    // to 20 points, and only 10 from 20 to 30. Zero and negative points read like 1 point, and
    // from 30 points on the answer stays at 100.
    const std::vector<std::pair<int32_t, int16_t>> cases = {{-3, 10}, {0, 10}, {1, 10}, {2, 20}, {3, 30},
                                                            {4, 35},  {5, 40}, {10, 60}, {11, 63}, {20, 90},
                                                            {21, 91}, {30, 100}, {31, 100}, {40, 100}, {99, 100}};
    for (const auto& [points, percent] : cases) {
        // No expected percent is -1, so a call that leaves the output unwritten is caught.
        int16_t result = -1;
        LookupLevelPercent(points, &result);
        EXPECT_EQ(result, percent) << points;
    }
    // A null output pointer must be accepted. There is nothing to compare, and the test passes if
    // the call returns.
    LookupLevelPercent(5, nullptr);
}

TEST(RuleTablesTest, AnimationClassesGiveTheirFrameStep) {
    // Classes 0 to 48 are the valid range, sampled mostly at the ends of each run. The step does
    // not simply grow with the class: it climbs to 19 at classes 16 to 18, then moves between 13
    // and 16.
    const std::vector<std::pair<int16_t, int16_t>> cases = {
        {0, 4},   {1, 4},   {2, 7},   {4, 7},   {5, 10},  {8, 10},  {9, 13},  {12, 13}, {13, 16},
        {15, 16}, {16, 19}, {18, 19}, {19, 13}, {21, 13}, {22, 16}, {24, 16}, {25, 13}, {27, 13},
        {28, 16}, {30, 16}, {31, 13}, {34, 16}, {37, 13}, {40, 16}, {43, 13}, {45, 13}, {46, 16}, {48, 16},
    };
    for (const auto& [animationClass, step] : cases) {
        // The starting values differ from each expected result, so the checks below prove that all
        // four outputs were written.
        int16_t frameStep = -1, variant = -1, delay = -1;
        uint8_t flag = 9;
        DecodeAnimationClass(animationClass, frameStep, variant, delay, flag);
        EXPECT_EQ(frameStep, step) << animationClass;
        EXPECT_EQ(variant, 4) << animationClass;
        EXPECT_EQ(delay, 0) << animationClass;
        EXPECT_EQ(flag, 0) << animationClass;
    }
    // The values just outside both ends of 0 to 48, and one far beyond.
    for (int16_t outside : {int16_t{-1}, int16_t{49}, int16_t{1000}}) {
        int16_t frameStep = 77, variant = -1, delay = -1;
        uint8_t flag = 9;
        DecodeAnimationClass(outside, frameStep, variant, delay, flag);
        // An unknown class leaves the frame step as the caller had it but still sets the variant
        // to 4. A caller must therefore give the frame step a value of its own before the call.
        EXPECT_EQ(frameStep, 77) << outside;
        EXPECT_EQ(variant, 4);
    }
}

TEST(RuleTablesTest, DirectionBetweenCells) {
    // Facings run from 0 to 7, with 0 toward smaller y, 2 toward larger x, 4 toward larger y and 6
    // toward smaller x; odd numbers are the diagonals. A diagonal holds while the longer
    // difference is at most twice the shorter: (4,2) gives 3, but (5,2) gives 2. The last rows
    // start away from the origin to show that only the differences count. Two equal cells give 0.
    const std::vector<std::tuple<int, int, int, int, int16_t>> cases = {
        {0, 0, 0, 0, 0},  {0, 0, 0, 5, 4},  {0, 0, 0, -5, 0}, {0, 0, 3, 0, 2},  {0, 0, -3, 0, 6},
        {0, 0, 4, 2, 3},  {0, 0, 5, 2, 2},  {0, 0, 2, 4, 3},  {0, 0, 2, 5, 4},  {0, 0, 1, -1, 1},
        {0, 0, -1, -1, 7}, {0, 0, -1, 1, 5}, {0, 0, -5, 2, 6}, {0, 0, -2, -5, 0}, {3, 3, 1, 4, 5},
        {10, 10, 14, 8, 1}, {10, 10, 15, 8, 2},
    };
    for (const auto& [x1, y1, x2, y2, facing] : cases) {
        EXPECT_EQ(DirectionBetween(x1, y1, x2, y2), facing) << x1 << "," << y1 << " -> " << x2 << "," << y2;
    }
}

TEST(RuleTablesTest, RaceMasksMatchColumnsAndRows) {
    // The nine races form a grid of three columns and three rows: bits 0x01 to 0x04 pick the
    // column race % 3, and bits 0x08 to 0x20 the row race / 3. Either match is enough unless 0x40
    // is set, which asks for both. Race 4 has column bit 0x02 and row bit 0x10, so 0x02 matches
    // alone, 0x42 fails for want of the row, and 0x52 matches.
    const std::vector<std::tuple<int16_t, int16_t, bool>> cases = {
        {4, 0x02, true},  {4, 0x10, true},  {4, 0x42, false}, {4, 0x52, true}, {4, 0x01, false},
        {0, 0x49, true},  {0, 0x4A, false}, {0, 0x08, true},  {8, 0x64, true}, {8, 0x04, true},
        {8, 0x20, true},  {8, 0x44, false}, {8, 0x00, false}, {6, 0x07, true}, {6, 0x38, true},
        {9, 0x7F, false}, {-1, 0x7F, false},
    };
    for (const auto& [race, mask, matches] : cases) {
        // The mask is tested against the race stored for the side, so the case's race goes into
        // side 2 first.
        gSides[2].race = race;
        EXPECT_EQ(Side::RaceMatchesMask(2, mask), matches) << "race " << race << " mask " << mask;
    }
    // Race 0 goes back into the shared array. The two checks after it use side numbers outside the
    // array, which must be refused even with every mask bit set.
    gSides[2].race = 0;
    EXPECT_FALSE(Side::RaceMatchesMask(-1, 0x7F));
    EXPECT_FALSE(Side::RaceMatchesMask(7, 0x7F));
}

TEST(RuleTablesTest, ResearchLevelsOfFamiliesAndCodes) {
    // The codes a side has finished, the code asked for, and the level expected in answer.
    struct Case {
        std::vector<const char*> done;
        const char* asked;
        uint8_t level;
    };
    // A code ending in X asks about a whole family and answers the highest finished digit plus
    // one, whatever the order and whether or not the lower ones are there: PIB2 alone gives 3, and
    // PME4 gives 5. A full code answers 1 when it is in the list and 0 when it is not.
    const std::vector<Case> cases = {
        {{}, "PIBX", 0},
        {{"PIB0"}, "PIBX", 1},
        {{"PIB0", "PIB1", "PIB2"}, "PIBX", 3},
        {{"PIB2"}, "PIBX", 3},
        {{"PIB2", "PIB0"}, "PIBX", 3},
        {{"PME4", "PIB0"}, "PMEX", 5},
        {{"PIB0"}, "PMEX", 0},
        {{"PENG"}, "PENG", 1},
        {{"PIB0"}, "PENG", 0},
        {{"PENG"}, "PIB0", 0},
    };
    for (const Case& c : cases) {
        // Entries of the case before would otherwise stay in the list.
        std::memset(gResearchDone, 0, sizeof gResearchDone);
        for (size_t i = 0; i < c.done.size(); ++i) gResearchDone[3][i] = C(c.done[i]);
        // The count says how many list entries are valid, so it has to be set together with them.
        gResearchCounts[3] = static_cast<int16_t>(c.done.size());
        EXPECT_EQ(Side::GetResearchLevel(3, C(c.asked)), c.level) << c.asked;
    }
    // Side numbers below and above the array answer level 0 instead of indexing it.
    EXPECT_EQ(Side::GetResearchLevel(-1, C("PSPR")), 0);
    EXPECT_EQ(Side::GetResearchLevel(7, C("PSPR")), 0);
    // A count from a saved game beyond the list is kept to the list.
    gResearchCounts[3] = 32000;
    // The code goes into the very last slot, so finding it shows that the oversized count still
    // covers the whole list.
    gResearchDone[3][kResearchDoneSlots - 1] = C("PDAR");
    EXPECT_EQ(Side::GetResearchLevel(3, C("PDAR")), 1);
    // The list and the counts are global and other tests read them, so both are emptied again.
    std::memset(gResearchDone, 0, sizeof gResearchDone);
    std::memset(gResearchCounts, 0, sizeof gResearchCounts);
}

TEST(RuleTablesTest, MissileEffectsByAttackerAndKind) {
    // The first and last rule of each list, a rule of another kind than the attack's, the rules
    // for any kind, then the kinds' own missiles (heroes' arrows apart) for everyone else.
    const std::vector<std::tuple<const char*, int16_t, const char*>> cases = {
        {"AMIX", 4, "EMM3"}, {"AMIX", 0, "EMA0"}, {"AEAX", 4, "EMM1"}, {"ASCA", 1, "EMC1"},
        {"ASCA", 0, "EMA0"}, {"AOXX", 4, "EMM5"}, {"BPCA", 0, "EMM2"}, {"BPCA", 6, "EMM2"},
        {"AADR", 2, "EMF1"}, {"AHHX", 0, "EMA1"}, {"AKHX", 0, "EMA1"}, {"AHIX", 0, "EMA0"},
        {"AHIX", 1, "EMC0"}, {"AHIX", 2, "EMA0"}, {"AHIX", 3, "EMF0"}, {"AHIX", 4, "EMM0"},
        {"AHIX", 5, "EMA0"}, {"AHIX", 6, "EMA2"}, {"AHIX", -1, "EMA0"}, {"BWT0", 0, "EMA0"},
    };
    for (const auto& [attacker, kind, missile] : cases) {
        // The three values are damage, damage kind and range, and only the kind varies between
        // cases.
        const AttackValues attack{10, kind, 4};
        // The codes are compared as text so that a failure prints readable letters. Traced: AMIX
        // with kind 4 meets its own rule and gives EMM3, while with kind 0 it falls through to the
        // general EMA0. BPCA gives EMM2 for kinds 0 and 6 alike. Kinds without a missile of their
        // own, such as 2, 5 and -1 for AHIX, end at EMA0.
        EXPECT_STREQ(FourCharCodeText(GetMissileEffectCode(attack, C(attacker), 0)).c_str(), missile)
            << attacker << " kind " << kind;
    }
}

TEST(RuleTablesTest, DarkArcherMissileFollowsResearch) {
    // Damage kind 4 is the one whose missile changes with the research here; the last check uses
    // kind 0 for contrast.
    const AttackValues magic{10, 4, 4};
    // The first check needs a side without research, whatever ran before.
    std::memset(gResearchCounts, 0, sizeof gResearchCounts);
    EXPECT_STREQ(FourCharCodeText(GetMissileEffectCode(magic, C("AKNX"), 2)).c_str(), "EMM1");
    // The entry and the count belong together: the code is found only once the count includes its
    // slot.
    gResearchDone[2][0] = C("PDAR");
    gResearchCounts[2] = 1;
    EXPECT_STREQ(FourCharCodeText(GetMissileEffectCode(magic, C("AKNX"), 2)).c_str(), "EMM4");
    // Side -1 has no research list, so the answer is the one for an unresearched side.
    EXPECT_STREQ(FourCharCodeText(GetMissileEffectCode(magic, C("AKNX"), -1)).c_str(), "EMM1");
    // The research changes only the kind 4 missile; with kind 0 the same unit on the same side
    // still gets EMA0.
    EXPECT_STREQ(FourCharCodeText(GetMissileEffectCode(AttackValues{10, 0, 4}, C("AKNX"), 2)).c_str(), "EMA0");
    // Setting the count to zero is enough to hide the entry left in the list.
    gResearchCounts[2] = 0;
}

TEST(RuleTablesTest, AbilityMasksByCode) {
    // The first row, which two codes share, the last row, and codes the table does not list.
    const std::vector<std::pair<const char*, uint32_t>> cases = {
        {"AABA", 0x24200400}, {"AAEG", 0x24200400}, {"AAEY", 0x24102000},
        {"AOCX", 0},          {"ZZZZ", 0},          {"BKP0", 0},
    };
    // A code that is not listed gives 0, which reads as no abilities at all. Building codes such
    // as BKP0 fall under this too.
    for (const auto& [code, mask] : cases) EXPECT_EQ(GetAbilityMask(C(code)), mask) << code;
    // Every type but the one the table leaves out carries a mask.
    for (uint32_t code : kStandardUnitCodes) {
        // AOCX is left out because its mask is 0, as the cases above expect.
        if (code != C("AOCX")) {
            EXPECT_NE(GetAbilityMask(code), 0u) << FourCharCodeText(code).c_str();
        }
    }
    for (uint32_t code : kHeroUnitCodes) EXPECT_NE(GetAbilityMask(code), 0u) << FourCharCodeText(code).c_str();
    // Spot checks that the named constants line up with the bits stored in the table.
    EXPECT_TRUE(GetAbilityMask(C("ASFP")) & kAbilityTransport);
    EXPECT_TRUE(GetAbilityMask(C("AADR")) & kAbilityAirborne);

    // The kit's unit table says on its own which types fly: exactly those carry the airborne bit.
    std::string units;
    {
        // The build object is needed only for reading the source, so it lives in its own scope and
        // just the text outlives it.
        ContentBuild build(ContentSourceFolder());
        ASSERT_TRUE(build.ReadSource(kUnitTableSource, units));
    }
    std::vector<UnitType> parsed;
    std::vector<std::string> errors;
    // A failed parse stops the test here and prints the parser's own messages, since a partly read
    // table would make the comparison below meaningless.
    ASSERT_TRUE(ParseUnitTable(units, "units.tsv", parsed, errors)) << ::testing::PrintToString(errors);
    // With no rows the loop below would pass without comparing anything.
    ASSERT_FALSE(parsed.empty());
    for (const UnitType& type : parsed) {
        if (type.code == C("AOCX")) continue;
        // Both sides are compared as truth values, so a flier without the bit fails just like a
        // ground unit that has it.
        EXPECT_EQ((GetAbilityMask(type.code) & kAbilityAirborne) != 0, type.movementClass == 1)
            << FourCharCodeText(type.code).c_str();
    }
}

TEST(RuleTablesTest, HeroSkillRows) {
    // Expected contents of one table row; the row number is its index in the built-in table.
    struct Row {
        int row;
        const char* name;
        uint8_t raceFlag;
        int32_t cost;
        int32_t group;
        int32_t skillId;
    };
    // The first and last race rows, the first and last class rows, and a skill that classes
    // share at costs of their own.
    const std::vector<Row> rows = {
        {0, "Jack Of All Trades", 1, 5, 0, 0},    {23, "Chanting", 1, 5, 7, 23},
        {24, "Weaponsmaster", 0, 5, 8, 30},       {39, "Spell Grandmastery", 0, 20, 6, 38},
        {67, "Spell Grandmastery", 0, 25, 0, 38}, {87, "Spell Grandmastery", 0, 15, 2, 38},
    };
    for (const Row& r : rows) {
        const HeroSkill& skill = kBuiltInHeroSkills[static_cast<size_t>(r.row)];
        EXPECT_STREQ(skill.name, r.name) << r.row;
        EXPECT_EQ(skill.raceFlag, r.raceFlag) << r.row;
        EXPECT_EQ(skill.cost, r.cost) << r.row;
        EXPECT_EQ(skill.group, r.group) << r.row;
        EXPECT_EQ(skill.skillId, r.skillId) << r.row;
    }
    // Three rows for each of the eight hero races, four for each of the sixteen classes.
    int raceRows[8] = {};
    // The group number is a race or a class depending on the row's race flag, so each meaning has
    // a tally of its own.
    int classRows[16] = {};
    for (const HeroSkill& skill : kBuiltInHeroSkills) {
        // These range checks are ASSERTs because the group is used as an array index right after;
        // a bad value has to end the test before the write.
        ASSERT_GE(skill.group, 0);
        if (skill.raceFlag) {
            ASSERT_LT(skill.group, 8);
            ++raceRows[skill.group];
        } else {
            ASSERT_LT(skill.group, 16);
            ++classRows[skill.group];
        }
        EXPECT_LE(skill.skillId, 72);
    }
    for (int count : raceRows) EXPECT_EQ(count, 3);
    for (int count : classRows) EXPECT_EQ(count, 4);
}

TEST(RuleTablesTest, GameTextNamesSkillsAndRanks) {
    TempFolder folder;
    // File lookups go to the temporary folder for the length of the test, so the text written
    // below is what LoadGameText finds.
    ScopedFileRoots roots(folder.Path());
    ResetShellState();
    std::string file = "1300\n[0591] Recruit\n[0592] Private\n[0598] Champion\n";
    file += "[1168] Master of Many Crafts\n[1169] " + std::string(45, 'w') + "\n";
    folder.Write("English/GAME.TXT", file);
    ASSERT_TRUE(LoadGameText());

    const std::vector<std::pair<int32_t, const char*>> ranks = {{-3, "Recruit"}, {0, "Recruit"}, {1, "Private"},
                                                                 {7, "Champion"}, {9, "Champion"}};
    for (const auto& [level, title] : ranks) EXPECT_STREQ(GetRankTitle(level), title) << level;

    LoadHeroSkillNames();
    EXPECT_STREQ(gHeroSkills[0].name, "Master of Many Crafts");
    // A name keeps 39 characters, so the 45 written above are cut and the text still ends
    // properly.
    EXPECT_EQ(std::string(gHeroSkills[1].name), std::string(39, 'w'));
    EXPECT_STREQ(gHeroSkills[2].name, "") << "a missing line gives the empty text";
    FreeGameText();
    // Loading the names overwrote the shared skill table, so the built-in rows are put back for
    // later tests.
    gHeroSkills = kBuiltInHeroSkills;
}

namespace {

// Points at the running fixture's log between its SetUp and TearDown. While it is null, Log drops
// what it is given.
std::vector<std::string>* gRemovalLog = nullptr;

void Log(const std::string& what) {
    if (gRemovalLog) gRemovalLog->push_back(what);
}

// A world object that reports its removal and its deletion as separate lines, so a test can tell
// which came first.
class LoggingObject : public GameObject {
public:
    // The base constructor takes no kind, so it is stored afterwards; the removal code decides by
    // it whether to tell the panel.
    LoggingObject(int16_t kind, int16_t owner, int32_t id) : GameObject(owner, nullptr, id) { mKind = kind; }
    ~LoggingObject() override { Log("delete object"); }
    // Replaces the base behaviour entirely: only the call is recorded.
    void Remove() override { Log("object leaves the world"); }
};

// The sprite counterpart of LoggingObject, again with separate lines for leaving the scene and
// being deleted.
class LoggingSprite : public maptest::TestSprite {
public:
    ~LoggingSprite() override { Log("delete sprite"); }
    void RemoveFromScene() override { Log("sprite leaves the scene"); }
};

// A scene that records the sprites it is told to forget and the announcements it is asked to play.
class LoggingScene : public Scene {
public:
    void ForgetSprite(MapSprite*) override { Log("scene forgets sprite"); }
    // Answers true, as if the announcement had been played, and logs its type so that the notice
    // tests can check which one was chosen.
    bool PlayAnnouncement(int16_t type) override {
        Log("announcement " + std::to_string(type));
        return true;
    }
};

class LoggingObjects : public ObjectManager {
public:
    void RemoveReferences(GameObject*) override { Log("references removed"); }
};

class LoggingHooks : public InterfaceHooks {
public:
    void ObjectChanged(PanelEvent kind, int16_t side, int32_t objectId) override {
        // Writes all three arguments out, so an expected log line also proves that the side and id
        // were still readable at that moment.
        Log("panel told kind " + std::to_string(static_cast<int>(kind)) + " side " + std::to_string(side) + " id " +
            std::to_string(objectId));
    }
};

class ObjectRemovalTest : public ::testing::Test {
protected:
    // The code under test reaches the scene, the objects and the hooks through globals, so these
    // are pointed at the fixture's members.
    void SetUp() override {
        gRemovalLog = &mLog;
        gScene = &mScene;
        gObjects = &mObjects;
        SetInterfaceHooks(&mHooks);
    }
    void TearDown() override {
        // The members die with the fixture, so no global may go on pointing at them.
        gRemovalLog = nullptr;
        gScene = nullptr;
        gObjects = nullptr;
        SetInterfaceHooks(nullptr);
    }
    // An object of that kind with its sprite, linked both ways.
    static LoggingObject* MakePair(int16_t kind) {
        // Side 3 and id 6042 are the numbers expected again in the panel line. Both objects are
        // plain new allocations: the removal function under test deletes them, and the tests must
        // not.
        auto* object = new LoggingObject(kind, 3, 6042);
        auto* sprite = new LoggingSprite;
        // Both directions are linked because removal may start from the object or from the sprite
        // and has to find the other one.
        object->SetSprite(sprite);
        sprite->SetOwner(object);
        return object;
    }

    std::vector<std::string> mLog;
    LoggingScene mScene;
    LoggingObjects mObjects;
    LoggingHooks mHooks;
};

}  // namespace

TEST_F(ObjectRemovalTest, SpriteThenObjectLeaveTheWorldBeforeBothAreDeleted) {
    DestroyGameObject(MakePair(kObjectKindBuilding));
    // The whole order matters. Both parts leave the world and the references to the object are
    // dropped while both still exist; the panel is told next, and only then is memory released,
    // sprite first.
    const std::vector<std::string> expected = {"scene forgets sprite", "sprite leaves the scene", "references removed",
                                               "object leaves the world", "panel told kind 0 side 3 id 6042",
                                               "delete sprite", "delete object"};
    EXPECT_EQ(mLog, expected);
}

TEST_F(ObjectRemovalTest, OnlyUnitsAndBuildingsTellThePanel) {
    for (int16_t kind : {kObjectKindFeature, kObjectKindItem}) {
        // Both kinds share one log, so each round starts with it empty.
        mLog.clear();
        GameObject* object = MakePair(kind);
        // Removal starts from the sprite here and must reach its object. The steps are the same as
        // from the object, minus the panel line.
        DestroySpriteObject(object->GetSprite());
        const std::vector<std::string> expected = {"scene forgets sprite", "sprite leaves the scene",
                                                   "references removed", "object leaves the world", "delete sprite",
                                                   "delete object"};
        EXPECT_EQ(mLog, expected) << kind;
    }
}

TEST_F(ObjectRemovalTest, MissingPartsAndWorldObjectsAreSkipped) {
    gScene = nullptr;
    gObjects = nullptr;
    SetInterfaceHooks(nullptr);
    // An object without a sprite, removed with no scene, object manager or hooks: only its own two
    // steps remain.
    DestroyGameObject(new LoggingObject(kObjectKindUnit, 0, 1));
    EXPECT_EQ(mLog, (std::vector<std::string>{"object leaves the world", "delete object"}));

    mLog.clear();
    // The opposite case, a sprite that has no object. The scene is still null, so no line about
    // forgetting the sprite appears.
    DestroySpriteObject(new LoggingSprite);
    EXPECT_EQ(mLog, (std::vector<std::string>{"sprite leaves the scene", "delete sprite"}));

    // Null arguments must do nothing in all three entry points; it is enough that the calls
    // return.
    DestroyGameObject(nullptr);
    DestroySpriteObject(nullptr);
    DestroyGameObjectAndSprite(nullptr, nullptr);
}

TEST_F(ObjectRemovalTest, AdvisorNoticePlaysUnlessQuiet) {
    // The argument is a quiet flag: 1 plays nothing, and 0 plays announcement 2.
    PlayAdvisorNotice(1);
    EXPECT_TRUE(mLog.empty());
    PlayAdvisorNotice(0);
    EXPECT_EQ(mLog, std::vector<std::string>{"announcement 2"});
    gScene = nullptr;
    // With no scene the notice is dropped, even though it is not quiet.
    PlayAdvisorNotice(0);

    // The two settings are given different values to show that each setter writes its own global.
    SetAdvisorBuildingNotices(1);
    SetAdvisorUnitNotices(0);
    EXPECT_EQ(gAdvisorBuildingNotices, 1);
    EXPECT_EQ(gAdvisorUnitNotices, 0);
    // The setting is global, so it is switched off again for later tests.
    SetAdvisorBuildingNotices(0);
}

TEST(RuleTablesTest, DescribeByCodeEmptiesTheGivenOutputs) {
    // One code for each first letter that the rules use here. This test sets no hooks, so nobody
    // can describe any of them.
    for (const char* code : {"AHIX", "BKP0", "PENG", "RCIE", "FPB0", "EMA0"}) {
        // The old text makes the emptying visible, and the null third output shows that a caller
        // may leave an output out.
        char title[64] = "old";
        char line1[64] = "old";
        EXPECT_FALSE(DescribeByCode(C(code), title, line1, nullptr)) << code;
        EXPECT_STREQ(title, "") << code;
        EXPECT_STREQ(line1, "") << code;
    }
}

namespace {

// Writes which describer the code reached into the title.
class DescribingHooks : public InterfaceHooks {
public:
    // The describers ignore the code and fill only the title, so the title alone tells which one
    // was called.
    bool DescribeUnitType(uint32_t, char* title, char*, char*) override { return Put(title, "unit"); }
    bool DescribeBuildingType(uint32_t, char* title, char*, char*) override { return Put(title, "building"); }
    bool DescribePowerType(uint32_t, char* title, char*, char*) override { return Put(title, "power"); }

private:
    static bool Put(char* title, const char* text) {
        // Copies without a length, so the title must not be null; the test passes a buffer of 64
        // characters.
        std::strcpy(title, text);
        return true;
    }
};

}  // namespace

TEST(RuleTablesTest, DescribeByCodeAsksTheInterfaceByFirstLetter) {
    DescribingHooks hooks;
    SetInterfaceHooks(&hooks);
    // A goes to the unit describer, B to the building one, and both P and R to the power one. F
    // and E have no describer.
    const std::tuple<const char*, const char*> cases[] = {
        {"AHIX", "unit"}, {"BKP0", "building"}, {"PENG", "power"}, {"RCIE", "power"}, {"FPB0", ""}, {"EMA0", ""}};
    for (const auto& [code, expected] : cases) {
        char title[64] = "old";
        const bool described = DescribeByCode(C(code), title, nullptr, nullptr);
        EXPECT_STREQ(title, expected) << code;
        // An empty expected text stands for "not described", so one column serves both the title
        // and the return value.
        EXPECT_EQ(described, expected[0] != '\0') << code;
    }
    // The hooks object is local, so it has to be unhooked before it goes out of scope.
    SetInterfaceHooks(nullptr);
}

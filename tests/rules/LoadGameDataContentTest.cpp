// The content kit's type tables: written, loaded by the game, and holding what play needs.

#include "content/kit/ContentBuild.h"
#include "content/kit/ContentKit.h"
#include "content/kit/GameDataWriter.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/ShellState.h"
#include "rules/AbilityMask.h"
#include "rules/GameDataLoader.h"
#include "rules/GameDataTables.h"
#include "rules/MissileEffect.h"
#include "rules/Side.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "tests/rules/LoadGameDataFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t C(const char* text) { return MakeFourCharCode(text); }

// Runs the kit's type step into the data folder the file layer points at.
bool WriteKitGameData(std::vector<std::string>& errors) {
    ContentBuild build(ContentSourceFolder());
    // The archives are written only when the type step succeeded, because && stops at the first
    // failure.
    const bool ok = WriteGameData(build) && build.WriteArchives();
    // Errors are copied before the build object goes away, and on failure too, so that the caller
    // can print them.
    errors = build.Errors();
    return ok;
}

// RaceMatchesMask takes a side number, not a race, so the race is first put into side 0. That
// change stays in the global table after the call; the fixture's TearDown clears it.
bool RaceMayTrain(int race, const UnitType& type) {
    gSides[0].race = static_cast<int16_t>(race);
    return Side::RaceMatchesMask(0, type.raceMask);
}

// Searches the production lists of all loaded buildings. It stops at ValidProductionCount, so
// entries past the valid ones do not count as produced.
bool IsProduced(uint32_t code) {
    for (int b = 0; b < gBuildingTypeCount; ++b) {
        const BuildingType& building = gBuildingTypes[b];
        for (int i = 0; i < building.ValidProductionCount(); ++i) {
            if (building.production[i].unitCode == code) return true;
        }
    }
    return false;
}

}  // namespace

// Each test gets a fresh folder, the kit's tables written into it and then loaded through the
// global archive pointer. The file roots are already in place when SetUp runs, because they are a
// member, so both the writing and the loading go to the temporary folder.
class GameDataContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tables and shell state are cleared before the load, so the counts and names seen by a
        // test cannot stem from an earlier one.
        ResetTypeTables();
        ResetShellState();
        std::vector<std::string> errors;
        // Writing has to come before LoadGameData, which needs the finished archive in the folder.
        ASSERT_TRUE(WriteKitGameData(errors)) << ::testing::PrintToString(errors);
        ASSERT_TRUE(mArchives.Init());
        gArchives = &mArchives;
        ASSERT_TRUE(LoadGameData());
    }
    void TearDown() override {
        // The manager is a member and dies after TearDown, so the global pointer has to be dropped
        // here or it would dangle into the next test.
        gArchives = nullptr;
        ResetTypeTables();
        // Undoes the race that RaceMayTrain wrote into side 0.
        gSides[0] = SideRecord{};
    }

    // The order of these members matters: mRoots is built from the path of mFolder, so the folder
    // has to exist first, and it is destroyed last.
    TempFolder mFolder;
    ScopedFileRoots mRoots{mFolder.Path()};
    ArchiveManager mArchives;
};

TEST_F(GameDataContentTest, LoadsWithTheNamesOfTheNamesFile) {
    EXPECT_EQ(gUnitTypeCount, 86);
    EXPECT_EQ(gBuildingTypeCount, 80);
    EXPECT_EQ(gFeatureTypeCount, 119);
    const std::string names = mFolder.Read("English/Names.txt");
    // The unit count of 86 leaves out the heroes, while the names file has a line for them too: 94
    // unit slots, 80 buildings and 119 features make 293.
    EXPECT_EQ(std::count(names.begin(), names.end(), '\n'), 293);
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // first line of the file.
    EXPECT_EQ(names.rfind("AEIX.ARM ", 0), 0u);
    for (int i = 0; i < UnitSlotsWithHeroes(); ++i) EXPECT_NE(gUnitTypes[i].name[0], '\0') << i;
    for (int i = 0; i < gBuildingTypeCount; ++i) EXPECT_NE(gBuildingTypes[i].name[0], '\0') << i;
    for (int i = 0; i < gFeatureTypeCount; ++i) EXPECT_NE(gFeatureTypes[i].name[0], '\0') << i;
}

TEST_F(GameDataContentTest, UnitRecordsStayInsideTheRules) {
    // The loop runs past gUnitTypeCount to take in the hero slots, which must keep the same
    // limits.
    for (int i = 0; i < UnitSlotsWithHeroes(); ++i) {
        const UnitType& t = gUnitTypes[i];
        const std::string code = FourCharCodeText(t.code).c_str();
        EXPECT_LE(t.movementClass, 3) << code;
        EXPECT_GT(t.hitPoints, 0) << code;
        for (int16_t row : t.defense.rows) EXPECT_TRUE(row >= 0 && row <= 9) << code;
        EXPECT_TRUE(t.attack.damageKind >= 0 && t.attack.damageKind <= 6) << code;
        EXPECT_TRUE(t.footprintWidth >= 1 && t.footprintWidth <= 2) << code << " once loaded";
        EXPECT_TRUE(t.soundSet >= 0 && t.soundSet <= 11) << code;
        EXPECT_TRUE(t.voiceVariantCount >= 1 && t.voiceVariantCount <= 4) << code;
        EXPECT_GE(t.populationCost, 1) << code;
        // The second number of each factor must not be 0; the unit table parser likewise refuses a
        // divisor of 0.
        EXPECT_NE(t.walkFactor[1], 0) << code;
        EXPECT_NE(t.otherWalkFactor[1], 0) << code;
        EXPECT_TRUE(std::all_of(std::begin(t.walkSteps), std::end(t.walkSteps), [](uint8_t s) { return s > 0; })) << code;
        EXPECT_EQ(t.stockFlag, 1) << code;
    }
}

TEST_F(GameDataContentTest, EveryRaceHasItsCoreUnits) {
    // Workers come from the keep or from a first-tier building beside it (the producer table
    // decides which; ProducerDataKitTest checks that every building is reachable).
    for (int race = 0; race < 9; ++race) {
        // The flags start anew for each race, so one race's units cannot stand in for another's.
        bool worker = false, melee = false, ranged = false, converter = false;
        for (int b = 0; b < gBuildingTypeCount; ++b) {
            const BuildingType& building = gBuildingTypes[b];
            for (int i = 0; i < building.ValidProductionCount(); ++i) {
                const UnitType* type = FindUnitType(building.production[i].unitCode);
                // The type is used right below, so a production code without a unit type must end
                // the test here.
                ASSERT_NE(type, nullptr);
                int16_t rate = 0;
                // A worker has the build rate ability in its first slot with a rate above 0.
                // Finding the ability in a later slot would not be enough.
                if (RaceMayTrain(race, *type) && type->abilities[0].kind == kAbilityRangedOrBuildRate &&
                    type->FindAbility(kAbilityRangedOrBuildRate, rate) && rate > 0) {
                    worker = true;
                }
            }
        }
        for (int u = 0; u < gUnitTypeCount; ++u) {
            const UnitType& t = gUnitTypes[u];
            // Heroes are left out by the loop bound. Of the standard types, only those count that
            // the race may train, that some building produces and that take time to build, since
            // the others could not be had in play through production.
            if (!RaceMayTrain(race, t) || !IsProduced(t.code) || t.buildTime <= 0) continue;
            // Melee means range 0 and ranged means more than 1, so a unit with range 1 counts as
            // neither. A melee unit must also have something it may attack.
            melee |= t.attack.range == 0 && t.attack.damage > 0 && t.attackTargets != 0;
            ranged |= t.attack.range > 1 && t.attack.damage > 0;
            // Positions in a code count from 0, so this looks at the third character.
            converter |= FourCharCodeChar(t.code, 2) == 'G';
        }
        EXPECT_TRUE(worker) << "race " << race;
        EXPECT_TRUE(melee) << "race " << race;
        EXPECT_TRUE(ranged) << "race " << race;
        EXPECT_TRUE(converter) << "race " << race;
    }
}

TEST_F(GameDataContentTest, FliersTransportsAndTowers) {
    const UnitType* transport = FindUnitType(C("ASFP"));
    ASSERT_NE(transport, nullptr);
    // The mask is looked up by the type's code, so this checks that the kit's record and the
    // rules' ability data agree on the unit.
    EXPECT_TRUE(GetAbilityMask(transport->code) & kAbilityTransport);
    for (const char* flier : {"AAEG", "AADR", "AAPH", "AABA"}) {
        const UnitType* type = FindUnitType(C(flier));
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->movementClass, 1) << flier;
        EXPECT_TRUE(GetAbilityMask(type->code) & kAbilityAirborne) << flier;
    }
    for (const char* tower : {"BWT0", "BWTC", "BWTR", "BWTM", "BWTP"}) {
        const BuildingType* type = FindBuildingType(C(tower));
        ASSERT_NE(type, nullptr);
        // Damage, range and rate of fire must all be above 0; a tower with one of them at 0 fails.
        EXPECT_GT(type->attack.damage, 0) << tower;
        EXPECT_GT(type->attack.range, 0) << tower;
        EXPECT_GT(type->rateOfFire, 0) << tower;
    }
    for (int b = 0; b < gBuildingTypeCount; ++b) {
        const BuildingType& t = gBuildingTypes[b];
        // These are the same limits of 1 to 16 that the table parser enforces, checked here on the
        // loaded records.
        EXPECT_TRUE(t.footprintWidth >= 1 && t.footprintWidth <= 16) << b;
        EXPECT_TRUE(t.footprintHeight >= 1 && t.footprintHeight <= 16) << b;
        EXPECT_GT(t.hitPoints, 0) << b;
    }
    // Trees fill feature rows 0-22.
    for (int f = 0; f <= 22; ++f) EXPECT_EQ(FourCharCodeChar(gFeatureTypes[f].code, 1), 'P') << f;
}

TEST(GameDataContentOutput, TheSameSourcesGiveTheSameBytes) {
    TempFolder first;
    TempFolder second;
    std::vector<std::string> errors;
    for (const TempFolder* folder : {&first, &second}) {
        // The roots last for one pass of the loop, so each run writes into its own folder.
        ScopedFileRoots roots(folder->Path());
        ASSERT_TRUE(WriteKitGameData(errors)) << ::testing::PrintToString(errors);
    }
    // The whole files are compared, so anything that varied between runs, such as the order of
    // entries, would show up.
    EXPECT_EQ(first.Read("GameData.xcr"), second.Read("GameData.xcr"));
    EXPECT_EQ(first.Read("English/Names.txt"), second.Read("English/Names.txt"));
}

// The standard data folder of the build, made by the whole kit.
TEST(GameDataContentOutput, TheStandardDataFolderLoads) {
    // Checked before any global is touched, so a folder that was not built gives a clear message
    // instead of a failed load.
    ASSERT_FALSE(ReadNativeFile(GameDataFolder() + "/GameData.xcr").empty())
        << GameDataFolder() << " has no GameData.xcr; build the gamedata target";
    ResetTypeTables();
    ResetShellState();
    ScopedFileRoots roots(GameDataFolder());
    ArchiveManager archives;
    ASSERT_TRUE(archives.Init());
    gArchives = &archives;
    // A plain expectation, not an assertion, so that a failed load still reaches the cleanup
    // below; there is no TearDown to do it.
    EXPECT_TRUE(LoadGameData());
    EXPECT_EQ(gBuildingTypeCount, 80);
    // The archive manager is a local object, so the global pointer must be cleared before the
    // function ends.
    gArchives = nullptr;
    ResetTypeTables();
}

TEST(GameDataWriterTest, TableProblemsAreReported) {
    const std::string header = "code\tname\tsize\tpassable\tambient\n";
    struct Case {
        std::string table;
        std::string expected;
    };
    // Each table departs from a good one in one way. The first data row has four fields under a
    // header of five, the long name has 24 characters where 19 are allowed, and FZZZ has the
    // feature letter but is not in the code list, while XPB0 is refused as a code at all.
    const std::vector<Case> cases = {
        {header + "FPB0\tPine\t1x1\t0\n", "fields where the header names"},
        {header + "FPB0\tPine\t1x1\t2\t0\n", "lies outside 0 to 1"},
        {header + "FPB0\tPine\t0x1\t0\t0\n", "size"},
        {header + "FPB0\tPine\t17x1\t0\t0\n", "lies outside 1 to 16"},
        {header + "FPB0\tPine\tone\t0\t0\n", "needs 2 values"},
        {header + "FPB0\tAn Exceedingly Long Pine\t1x1\t0\t0\n", "1 to 19 characters"},
        {header + "FZZZ\tPine\t1x1\t0\t0\n", "not one of the game's codes"},
        {header + "XPB0\tPine\t1x1\t0\t0\n", "not a code"},
        {header + "FPB0\tPine\t1x1\t0\t0\nFPB0\tPine\t1x1\t0\t0\n", "has a row already"},
        {header, "no row for FPB1"},
        {"code\tname\tsize\tambient\nFPB0\tPine\t1x1\t0\n", "passable: the table has no such column"},
        {"", "no header row"},
    };
    for (const Case& c : cases) {
        std::vector<FeatureType> features;
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseFeatureTable(c.table, "features.tsv", features, errors)) << c.expected;
        // Searches for a part of any message, because a table this short can give further errors,
        // such as rows missing for other codes.
        const bool found = std::any_of(errors.begin(), errors.end(),
                                       [&](const std::string& e) { return e.find(c.expected) != std::string::npos; });
        EXPECT_TRUE(found) << c.expected << " in " << ::testing::PrintToString(errors);
    }
}

TEST(GameDataWriterTest, UnitRaceMasksAndFactorsAreChecked) {
    std::string units;
    {
        ContentBuild build(ContentSourceFolder());
        ASSERT_TRUE(build.ReadSource(kUnitTableSource, units));
    }
    std::vector<UnitType> parsed;
    std::vector<std::string> errors;
    // The unedited table must parse first, so that the failures further down can only come from
    // the edits.
    ASSERT_TRUE(ParseUnitTable(units, "units.tsv", parsed, errors)) << ::testing::PrintToString(errors);
    ASSERT_EQ(parsed.size(), 94u);
    // Race masks as the rules test them: one race, a grid rectangle, columns and rows.
    const std::vector<std::pair<const char*, int16_t>> masks = {
        {"AHIX", 0x49}, {"AUIX", 0x6C}, {"ASCA", 0x5B}, {"AAPE", 0x01}, {"AEBX", 0x20}, {"AADR", 0x07}, {"AAEA", 0},
    };
    for (const auto& [code, mask] : masks) {
        const auto found = std::find_if(parsed.begin(), parsed.end(), [&](const UnitType& t) { return t.code == C(code); });
        ASSERT_NE(found, parsed.end()) << code;
        EXPECT_EQ(found->raceMask, mask) << code;
    }

    // Replaces the first match only. If the text is not found, the table comes back unchanged, and
    // the expectation here reports that the edit did not happen. The tab in the search text ties
    // the match to the end of a field.
    auto firstRowEdited = [&](const std::string& from, const std::string& to) {
        std::string edited = units;
        const size_t at = edited.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) edited.replace(at, from.size(), to);
        return edited;
    };
    // Races 0 and 4 alone do not fill whole columns times whole rows of the race grid, so no mask
    // can stand for just the two. Column 7 does not exist.
    const std::vector<std::pair<std::string, std::string>> broken = {
        {firstRowEdited("race:6\t", "race:0,4\t"), "whole columns times whole rows"},
        {firstRowEdited("race:6\t", "col:7\t"), "is not all, none"},
        {firstRowEdited("\t1/1\t", "\t1/0\t"), "divisor may not be 0"},
    };
    for (const auto& [table, expected] : broken) {
        // Old messages are cleared so that a match must come from this table.
        errors.clear();
        EXPECT_FALSE(ParseUnitTable(table, "units.tsv", parsed, errors)) << expected;
        const bool found = std::any_of(errors.begin(), errors.end(),
                                       [&](const std::string& e) { return e.find(expected) != std::string::npos; });
        EXPECT_TRUE(found) << expected << " in " << ::testing::PrintToString(errors);
    }
}

TEST(GameDataWriterTest, ProductionNeedsTrainableUnits) {
    GameDataRecords records;
    // One object is changed and copied into the list three times, so fields carry over. AAEA keeps
    // the build time of 20 and fails on its mask alone; AHBX gets its mask back and fails on its
    // build time alone.
    UnitType unit{};
    unit.code = C("AHIX");
    unit.buildTime = 20;
    unit.raceMask = 0x49;
    records.units.push_back(unit);
    unit.code = C("AAEA");
    unit.raceMask = 0;
    records.units.push_back(unit);
    unit.code = C("AHBX");
    unit.raceMask = 0x49;
    unit.buildTime = 0;
    records.units.push_back(unit);
    BuildingType building{};
    building.code = C("BABA");
    // The count has to match the four entries filled below.
    building.productionCount = 4;
    building.production[0].unitCode = C("AHIX");
    building.production[1].unitCode = C("AAEA");
    building.production[2].unitCode = C("AHBX");
    building.production[3].unitCode = C("AZZZ");
    records.buildings.push_back(building);
    std::vector<std::string> errors;
    EXPECT_FALSE(CheckGameDataRecords(records, errors));
    // The comparison is exact: one message for each bad entry, in production order, and none for
    // AHIX.
    EXPECT_EQ(errors, (std::vector<std::string>{"BABA produces AAEA, which no race may train",
                                                "BABA produces AHBX, whose build time is 0",
                                                "BABA produces AZZZ, which is no standard unit type"}));
}

TEST(GameDataWriterTest, NamesFileNeedsEverySlotOnce) {
    std::string names;
    {
        ContentBuild build(ContentSourceFolder());
        ASSERT_TRUE(build.ReadSource(kNamesSource, names));
    }
    std::vector<uint8_t> bytes;
    std::vector<std::string> errors;
    ASSERT_TRUE(BuildNamesFile(names, "Names.tsv", bytes, errors)) << ::testing::PrintToString(errors);
    const std::string file(bytes.begin(), bytes.end());
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 293);
    // Starting the search with the line break pins the entry to the start of a line and shows that
    // lines end in both characters. The extension follows the kind of type.
    EXPECT_NE(file.find("\r\nAHHX.ARM "), std::string::npos);
    EXPECT_NE(file.find("\r\nBKT0.BUI "), std::string::npos);
    EXPECT_NE(file.find("\r\nFSH5.FEA "), std::string::npos);

    // The leading line break finds the row at a line start. The row runs from line + 1 to the next
    // line break, and joining the text before and after it removes exactly that row.
    const size_t line = names.find("\nBMFL\t");
    ASSERT_NE(line, std::string::npos);
    const std::string missing = names.substr(0, line + 1) + names.substr(names.find('\n', line + 1) + 1);
    errors.clear();
    EXPECT_FALSE(BuildNamesFile(missing, "Names.tsv", bytes, errors));
    // One missing row must give exactly one error.
    EXPECT_EQ(errors, std::vector<std::string>{"Names.tsv: no name for BMFL"});
}

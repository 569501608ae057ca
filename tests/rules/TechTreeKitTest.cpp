// The technology tree and the prices against the content kit's type tables.

#include "content/kit/ContentBuild.h"
#include "content/kit/ContentKit.h"
#include "content/kit/GameDataWriter.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/ShellState.h"
#include "rules/BuildOptions.h"
#include "rules/Costs.h"
#include "rules/GameDataLoader.h"
#include "rules/TechTreeTables.h"
#include "tests/rules/LoadGameDataFixture.h"
#include "tests/rules/TechTreeTestWorld.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// Each test's SetUp runs a full content build and loads the result, so the tests read built
// records rather than the bare codes that the base fixture writes.
class TechTreeKitTest : public TechTreeTestWorld {
protected:
    void SetUp() override {
        TechTreeTestWorld::SetUp();
        // The base SetUp leaves records that hold a code and zero prices. They are dropped here so
        // that they can't stand in for records that failed to load.
        ResetTypeTables();
        ResetShellState();
        ContentBuild build(ContentSourceFolder());
        // The archives are written only if the game data was. A failed assertion ends SetUp, and
        // the test body is then skipped.
        ASSERT_TRUE(WriteGameData(build) && build.WriteArchives()) << ::testing::PrintToString(build.Errors());
        ASSERT_TRUE(mArchives.Init());
        // LoadGameData takes no archive argument, so the global has to point at the opened
        // archives before the call.
        gArchives = &mArchives;
        ASSERT_TRUE(LoadGameData());
    }
    void TearDown() override {
        // The pointer leads to a member of this fixture and must not outlive it.
        gArchives = nullptr;
        ResetTypeTables();
        TechTreeTestWorld::TearDown();
    }

    // Every unit and building code that some race's tree holds.
    static std::set<uint32_t> TreeCodes(char kind) {
        // A set, because several races may list the same code: BAGR stands in the trees of races 2
        // and 8 but is tested once.
        std::set<uint32_t> codes;
        for (const TechRaceItems& race : kTechRaceItems) {
            for (int i = 0; i < race.count; ++i) {
                if (FourCharCodeChar(race.items[i].code, 0) == kind) codes.insert(race.items[i].code);
            }
        }
        return codes;
    }

    // Declaration order matters: the folder must exist before mRoots takes its path, and it is
    // destroyed after both the roots and the archives.
    TempFolder mFolder;
    ScopedFileRoots mRoots{mFolder.Path()};
    ArchiveManager mArchives;
};

TEST_F(TechTreeKitTest, EveryUnitAndBuildingOfTheTreesHasAPrice) {
    for (uint32_t code : TreeCodes('A')) {
        ResearchCost cost{};
        EXPECT_TRUE(GetCostForSide(code, kNoBuilder, 0, cost)) << FourCharCodeText(code).c_str();
        // A unit may cost nothing of a resource, but not less; a building must also take time.
        for (int16_t value : cost.costs) EXPECT_GE(value, 0) << FourCharCodeText(code).c_str();
    }
    for (uint32_t code : TreeCodes('B')) {
        ResearchCost cost{};
        EXPECT_TRUE(GetCostForSide(code, kNoBuilder, 0, cost)) << FourCharCodeText(code).c_str();
        EXPECT_GT(cost.time, 0) << FourCharCodeText(code).c_str();
    }
}

TEST_F(TechTreeKitTest, BuildOptionsCarryTheRecordsPrices) {
    for (int b = 0; b < gBuildingTypeCount; ++b) {
        const BuildingType& building = gBuildingTypes[b];
        for (int i = 0; i < building.ValidProductionCount(); ++i) {
            const uint32_t code = building.production[i].unitCode;
            BuildOption option;
            BuildOption::Init(code, option);
            const UnitType* unit = FindUnitType(code);
            const BuildingType* product = FindBuildingType(code);
            // The code is looked up as a unit first, then as a building. A code found in neither
            // table has no record to compare with and is skipped.
            const int16_t* costs = unit != nullptr ? unit->cost : product != nullptr ? product->cost : nullptr;
            if (costs == nullptr) continue;
            for (int r = 0; r < kResourceCount; ++r) {
                EXPECT_EQ(option.costs[r], costs[r]) << FourCharCodeText(code).c_str();
            }
        }
    }
}

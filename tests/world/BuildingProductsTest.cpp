// The products a building offers by its owner's race, the set-up's level, the owner's hero and the
// victory type, and the production requests they gate.

#include "content/kit/ContentBuild.h"
#include "content/kit/ContentKit.h"
#include "content/kit/GameDataWriter.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/LittleEndian.h"
#include "engine/core/ShellState.h"
#include "rules/Costs.h"
#include "rules/CostsHelpers.h"
#include "rules/GameDataLoader.h"
#include "rules/GameDataTables.h"
#include "rules/ResearchCostTables.h"
#include "rules/TypeLookup.h"
#include "scenario/GameSession.h"
#include "tests/rules/LoadGameDataFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/world/BuildingWorkFixture.h"
#include "world/BuildingProductTables.h"
#include "world/BuildingProducts.h"
#include "world/PlayerHeroes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using buildingwork::BuildingWorkTest;
using objecttest::Code;

// The text is copied into a std::string while the temporary that FourCharCodeText returned still
// exists, so the result stays valid for the caller.
std::string Text(uint32_t code) { return FourCharCodeText(code).c_str(); }

// The used cells of a list as cell -> code text.
std::map<int, std::string> Cells(const ProductList& list) {
    std::map<int, std::string> cells;
    for (int cell = 0; cell < kProductCellCount; ++cell) {
        // Only cells marked used enter the map. Comparing whole maps therefore also catches a
        // product that should not be offered, not just a missing one.
        if (list.used[cell] != 0) cells[cell] = Text(list.codes[cell]);
    }
    return cells;
}

// Gives each listed unit and building a type row, then compares whole product lists. The level,
// the victory type and the hero table are globals that outlive a test, so they are set before it
// and put back after it.
class BuildingProductsTest : public BuildingWorkTest {
protected:
    void SetUp() override {
        BuildingWorkTest::SetUp();
        // Kept for TearDown, because the cases overwrite the level.
        mLevel = gSetupLevelOption;
        StoreI16(gLobbySettings + kLobbyVictoryTypeAt, 0);
        // Every unit and building code the cases list, so each one has a price.
        int16_t slot = 1;
        for (const char* unit : {"AHBX", "ADGX", "AHGW", "AHGR", "AHGB", "AUIX", "AUBX"}) {
            UnitType& type = DefineType(slot++, unit);
            // The slot has already moved on here, so the price is ten times the next slot: AHBX in
            // slot 1 costs 20 and AUBX in slot 7 costs 80. No two units share a price.
            type.cost[0] = static_cast<int16_t>(10 * slot);
            type.buildTime = 15;
        }
        int16_t row = 5;
        for (const char* building : {"BKP0", "BKP1", "BKP2", "BKP4", "BPLI", "BPMA", "BPIN"}) {
            DefineBuilding(row++, building, 800, 40);
        }
    }
    void TearDown() override {
        gSetupLevelOption = mLevel;
        StoreI16(gLobbySettings + kLobbyVictoryTypeAt, 0);
        // A pointer left here would still name this test's hero in the next test and bring the
        // hero-bound research into its lists.
        for (Unit*& hero : gPlayerHeroes) hero = nullptr;
        BuildingWorkTest::TearDown();
    }

    // Lists the products of a new building of side 0 after giving that side the race. Each call
    // leaves one more building in the world. The checks are EXPECT because gtest's ASSERT cannot
    // be used in a function that returns a value.
    std::map<int, std::string> ListOf(int16_t race, const char* code) {
        gSides[0].race = race;
        Building* building = Make(0, code);
        ProductList list;
        EXPECT_TRUE(ListBuildingProducts(*building, list));
        EXPECT_EQ(list.buildingId, building->GetId());
        EXPECT_EQ(list.building, building);
        // The list belongs to a building here, so both builder fields must stay empty.
        EXPECT_EQ(list.builderId, 0);
        EXPECT_EQ(list.builder, nullptr);
        return Cells(list);
    }

    int16_t mLevel = 0;
};

using CellMap = std::map<int, std::string>;

TEST_F(BuildingProductsTest, KeepUpgradesAppearFromTheirLevelAndTheHighestDwarfKeepTrainsInCellZero) {
    struct Case {
        int16_t race;
        const char* building;
        int16_t level;
        CellMap cells;
    };
    // Each upgrade is tested one level below its threshold and at it: for race 0, BKP1 is missing
    // at level 1 and sits in cell 3 at level 2. For race 1 the upgrade takes cell 0 instead, the
    // cell where BKP4 has its unit ADGX.
    const Case cases[] = {
        {0, "BKP0", 1, {{0, "AHBX"}}},
        {0, "BKP0", 2, {{0, "AHBX"}, {3, "BKP1"}}},
        {0, "BKP1", 2, {{0, "AHBX"}}},
        {0, "BKP1", 3, {{0, "AHBX"}, {3, "BKP2"}}},
        {1, "BKP0", 1, {{3, "PMSG"}}},
        {1, "BKP0", 2, {{0, "BKP1"}, {3, "PMSG"}}},
        {1, "BKP4", 5, {{0, "ADGX"}, {3, "PMSG"}, {4, "PMSR"}}},
        // A race and code without a row, and a race outside 0-8: nothing, and still true.
        {0, "BPTO", 5, {}},
        {9, "BKP0", 5, {}},
        {-1, "BKP0", 5, {}},
    };
    for (const Case& c : cases) {
        gSetupLevelOption = c.level;
        EXPECT_EQ(ListOf(c.race, c.building), c.cells) << c.race << " " << c.building << " level " << c.level;
    }
}

TEST_F(BuildingProductsTest, SpellResearchWaitsForALivingHero) {
    // High enough that the level holds nothing back in these lists, so the hero alone decides
    // about PSPR and PARR.
    gSetupLevelOption = 5;
    const CellMap humanBase = {{0, "AHGW"}, {1, "AHGR"}, {2, "AHGB"}, {3, "PLI0"}, {4, "PLI1"}};
    CellMap humanFull = humanBase;
    // The two hero-bound codes have fixed cells and leave a gap when they are absent or present:
    // cell 5 stays empty here, and cell 2 in the undead list.
    humanFull[6] = "PSPR";
    humanFull[7] = "PARR";
    const CellMap undeadBase = {{0, "PSTA"}, {1, "PLKG"}};
    CellMap undeadFull = undeadBase;
    undeadFull[3] = "PSPR";
    undeadFull[4] = "PARR";

    EXPECT_EQ(ListOf(0, "BPLI"), humanBase) << "no hero";
    EXPECT_EQ(ListOf(2, "BPLI"), undeadBase) << "no hero";
    objecttest::TestUnit* hero = MakeHero(0, 1);
    hero->Stats().hitPoints = 20;
    EXPECT_EQ(ListOf(0, "BPLI"), humanFull);
    EXPECT_EQ(ListOf(2, "BPLI"), undeadFull);
    // The hero stays registered for side 0, so a set pointer is not enough: its hit points must be
    // above zero too.
    hero->Stats().hitPoints = 0;
    EXPECT_EQ(ListOf(0, "BPLI"), humanBase) << "a hero without hit points";
    // Another side's hero does not count.
    hero->Stats().hitPoints = 20;
    // The same living hero moves from entry 0 to entry 1, so the owner's entry in the table is the
    // only thing that changes.
    gPlayerHeroes[0] = nullptr;
    gPlayerHeroes[1] = hero;
    EXPECT_EQ(ListOf(0, "BPLI"), humanBase) << "the hero of side 1";
}

TEST_F(BuildingProductsTest, TheEveryResourceVictoryDropsTradeResearch) {
    struct Case {
        int16_t race;
        const char* building;
        int tradeCell;
    };
    const Case cases[] = {{0, "BPMA", 3}, {1, "BPMA", 3}, {3, "BPMA", 3}, {6, "BPMA", 3}, {7, "BPIN", 3}};
    for (const Case& c : cases) {
        // Only type 8 removes the trade research; 0 and 7 show that other types leave it in.
        for (int16_t victory : {0, 7, 8}) {
            StoreI16(gLobbySettings + kLobbyVictoryTypeAt, victory);
            const CellMap cells = ListOf(c.race, c.building);
            // The count is tested first because at() throws when the cell is missing.
            const bool offered = cells.count(c.tradeCell) != 0 && cells.at(c.tradeCell) == "PTRA";
            EXPECT_EQ(offered, victory != 8) << c.race << " " << c.building << " victory " << victory;
            // The size shows that the other three products stay whether or not PTRA is offered.
            EXPECT_EQ(cells.size(), offered ? 4u : 3u) << c.race << " " << c.building << " victory " << victory;
        }
    }
}

TEST_F(BuildingProductsTest, AProductCarriesItsPictureSourceAndTheOwnersPrice) {
    gSetupLevelOption = 5;
    gSides[0].race = 0;
    Building* keep = Make(0, "BKP2");
    ProductList list;
    ASSERT_TRUE(ListBuildingProducts(*keep, list));
    struct Expect {
        int cell;
        uint8_t source;
    };
    // One cell for each kind of code in this keep's list: a unit, a building upgrade and a
    // research.
    for (const Expect e : {Expect{0, kProductFromUnit}, Expect{3, kProductFromUpgrade}, Expect{6, kProductFromResearch}}) {
        ASSERT_EQ(list.used[e.cell], 1) << e.cell;
        EXPECT_EQ(list.pictureSource[e.cell], e.source) << e.cell;
        EXPECT_EQ(list.greyed[e.cell], 0) << e.cell;
        ResearchCost cost{};
        // The expected price comes from the same lookup the game uses, for side 0 and this
        // building's code. The test thus proves that the list carries time and costs over
        // unchanged, not that the amounts themselves are right.
        ASSERT_TRUE(GetCostForSide(list.codes[e.cell], Code("BKP2"), 0, cost));
        EXPECT_EQ(list.times[e.cell], cost.time) << e.cell;
        for (int r = 0; r < kResourceCount; ++r) EXPECT_EQ(list.costs[e.cell][r], cost.costs[r]) << e.cell << " " << r;
    }

    // A power code takes picture source 2; other letters, cells outside the grid and codes
    // without a price leave the cell as it was.
    ProductList added;
    AddBuildingProduct(1, Code("RCIE"), 0, Code("BKT0"), added);
    EXPECT_EQ(added.used[1], 1);
    EXPECT_EQ(added.pictureSource[1], kProductFromPower);
    AddBuildingProduct(2, Code("XABC"), 0, Code("BKT0"), added);
    AddBuildingProduct(9, Code("AHBX"), 0, Code("BKT0"), added);
    AddBuildingProduct(-1, Code("AHBX"), 0, Code("BKT0"), added);
    AddBuildingProduct(4, Code("AZZZ"), 0, Code("BKT0"), added);
    EXPECT_EQ(Cells(added), (CellMap{{1, "RCIE"}}));
}

TEST_F(BuildingProductsTest, QueueingTakesOnlyListedCodesAtTheListedPrice) {
    gSetupLevelOption = 1;
    gSides[0].race = 0;
    Give(0, 5000, 5000, 5000, 5000);
    Building* keep = Make(0, "BKP0");
    // Priced and of the right kind, but not on the list: the upgrade below its level, a unit of
    // another race's keep, and the type row's own production entries.
    EXPECT_FALSE(keep->QueueProduction(Code("BKP1")));
    EXPECT_FALSE(keep->QueueProduction(Code("ADGX")));
    EXPECT_EQ(Held(0), (std::vector<int16_t>{5000, 5000, 5000, 5000})) << "a refused code costs nothing";
    Building* barracks = Make(0, buildingwork::kBarracks);
    EXPECT_FALSE(barracks->QueueProduction(Code(buildingwork::kSoldier))) << "race 0 has no such row";

    gSetupLevelOption = 2;
    ProductList list;
    // Taken before queueing, so the amounts checked below are the ones shown to the player.
    ASSERT_TRUE(ListBuildingProducts(*keep, list));
    const int cell = FindProductCell(list, Code("BKP1"));
    ASSERT_EQ(cell, 3);
    ASSERT_TRUE(keep->QueueProduction(Code("BKP1")));
    EXPECT_EQ(keep->GetProductCode(), Code("BKP1"));
    for (int r = 0; r < kResourceCount; ++r) {
        EXPECT_EQ(gSides[0].resources[r], 5000 - list.costs[cell][r]) << r;
        // The building also remembers what it charged for the running product, resource by
        // resource.
        EXPECT_EQ(keep->GetProductCost(r), list.costs[cell][r]) << r;
    }
}

// Every code of the table has a price in the kit's data: a unit or building type record, or a
// research entry. A code without one could never be offered.
class BuildingProductsKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from empty type tables, so that a code can only be found if the kit's own data
        // defines it.
        ResetTypeTables();
        ResetShellState();
    }
    void TearDown() override {
        // The global points at this fixture's member and must be cleared before the member is
        // destroyed.
        gArchives = nullptr;
        ResetTypeTables();
    }
    ArchiveManager mArchives;
};

bool HasResearchEntry(uint32_t code) {
    for (const ResearchCostEntry& entry : kResearchCostEntries) {
        if (entry.code == code) return true;
    }
    return false;
}

TEST_F(BuildingProductsKitTest, EveryListedCodeIsPricedByTheKit) {
    TempFolder folder;
    ScopedFileRoots roots(folder.Path());
    ContentBuild build(ContentSourceFolder());
    // The order matters: the data is written, then packed into archives, and only then can the
    // manager open them and LoadGameData read through gArchives.
    ASSERT_TRUE(WriteGameData(build) && build.WriteArchives()) << ::testing::PrintToString(build.Errors());
    ASSERT_TRUE(mArchives.Init());
    gArchives = &mArchives;
    ASSERT_TRUE(LoadGameData());
    // A fixed count, so a row added to or lost from the table has to be noticed here.
    ASSERT_EQ(kBuildingProductRowCount, 139);
    for (int i = 0; i < kBuildingProductRowCount; ++i) {
        const BuildingProductRow& row = kBuildingProductRows[i];
        const std::string where = std::to_string(row.race) + " " + row.building;
        EXPECT_NE(FindBuildingType(MakeFourCharCode(row.building)), nullptr) << where;
        // Starting at -1 lets cell 0 pass. Cells 0, 3, 4 are accepted, while 0, 3, 3 fails, so no
        // two products of a row can claim one cell.
        int lastCell = -1;
        for (const ProductEntry& entry : row.entries) {
            // A null code ends a row that has fewer entries than the array holds, and it must not
            // reach MakeFourCharCode.
            if (entry.code == nullptr) break;
            const uint32_t code = MakeFourCharCode(entry.code);
            EXPECT_GT(entry.cell, lastCell) << where << " " << entry.code << ": cells in order";
            EXPECT_LT(entry.cell, kProductCellCount) << where << " " << entry.code;
            lastCell = entry.cell;
            // The first letter decides which table must hold the price: unit types for A, building
            // types for B, research entries for both P and R. A different letter is a failure in
            // itself.
            switch (entry.code[0]) {
            case 'A': EXPECT_NE(FindUnitType(code), nullptr) << where << " " << entry.code; break;
            case 'B': EXPECT_NE(FindBuildingType(code), nullptr) << where << " " << entry.code; break;
            case 'P':
            case 'R': EXPECT_TRUE(HasResearchEntry(code)) << where << " " << entry.code; break;
            default: ADD_FAILURE() << where << " " << entry.code;
            }
        }
    }
}

}  // namespace

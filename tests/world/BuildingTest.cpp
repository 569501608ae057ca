// The building class: its race tables, presence for the defeat test, names with levels, army
// support, maximum hit points by mode, what construction sets and selection.

#include "tests/world/ObjectWorldFixture.h"

#include "rules/GameDataTables.h"
#include "scenario/GameMode.h"

#include <cstring>
#include <vector>

namespace {

using objecttest::Code;

// Fixture with a small type table of three rows that the tests look up by code. Game mode, type
// table and sides are globals, so a test that changes one must set what it relies on itself.
class BuildingTest : public objecttest::ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        gGameMode = kGameModeSkirmish;
        // The base set-up runs first. The count then goes back to 0, because Define can only raise
        // it.
        gBuildingTypeCount = 0;
        Define(2, "BKP0", "Town Hall", 1000);
        Define(20, "BABA", "Barracks", 800);
        Define(54, "BWG1", "Stone Wall", 500);
    }

    // Replaces the whole row, so nothing of an earlier definition stays. The count becomes the
    // highest row used plus one: rows 2, 20 and 54 give 3, 21 and 55. Rows in between count as
    // well, though they are not filled here.
    void Define(int16_t row, const char* code, const char* name, int16_t hitPoints) {
        gBuildingTypes[row] = BuildingType{};
        gBuildingTypes[row].code = Code(code);
        std::strncpy(gBuildingTypes[row].name, name, kTypeNameSize);
        gBuildingTypes[row].hitPoints = hitPoints;
        gBuildingTypeCount = std::max<int16_t>(gBuildingTypeCount, static_cast<int16_t>(row + 1));
    }

    // A building of the code built the way the creation handlers build one, in its owner's list.
    Building* Make(int16_t owner, const char* code, int32_t id = -1, BuildingStats stats = {}) {
        // An id of -1 asks for a new one and 2345 would be kept as given. The id -2 is this
        // helper's sign for a building that stays out of the player list; the caller then has to
        // delete it.
        mSprites.push_back(std::make_unique<maptest::TestSprite>(Code(code), kSpriteKindBuilding));
        auto* building = new Building(stats, owner, mSprites.back().get(), id);
        mSprites.back()->SetOwner(building);
        if (id != -2) {
            EXPECT_TRUE(mManager->AddToPlayerList(building));
        }
        return building;
    }

};

// The answer depends on code and race together: BKP0 trains units for race 0 but not for race 1,
// though both get the panel. In the table a building that trains also has a panel, while a panel
// alone does not mean training.
TEST_F(BuildingTest, RaceTablesSayWhoTrainsAndWhoGetsAPanel) {
    struct Case {
        int16_t race;
        const char* code;
        bool trains;
        bool panel;
    } cases[] = {
        {0, "BKP0", true, true},  {0, "BKP4", true, true},   {1, "BKP0", false, true}, {1, "BKP4", true, true},
        {1, "BABA", true, true},  {1, "BPLI", false, true},  {1, "BPSM", true, true},  {3, "BKT2", false, true},
        {0, "BKT2", false, false}, {4, "BPHG", true, true},  {4, "BPIN", false, true}, {3, "BPIN", false, false},
        {5, "BKT4", false, true}, {8, "BPTO", true, true},   {7, "BAE1", true, true},  {2, "BASH", true, true},
        {6, "BKT0", true, true},  {6, "BKP0", false, false}, {9, "BAE0", true, true},  {9, "BKP0", false, false},
    };
    for (const Case& c : cases) {
        // The race of side 1 is set before the building of that side is made and asked.
        gSides[1].race = c.race;
        Building* building = Make(1, c.code);
        EXPECT_EQ(building->IsUnitProducer(), c.trains) << c.race << " " << c.code;
        EXPECT_EQ(building->IsProductionBuilding(), c.panel) << c.race << " " << c.code;
    }
}

// BABA of player 1 counts for viewer 0, whose race is 0, and not for viewer 1, whose race is 2,
// although owner and code are the same. BKT3 is present for player 1 and absent for the neutral
// owner.
TEST_F(BuildingTest, PresenceForTheDefeatTestGoesByCodeThenByTheViewersRace) {
    gSides[0].race = 0;
    gSides[1].race = 2;
    struct Case {
        int16_t owner;
        const char* code;
        int16_t viewer;
        bool present;
    } cases[] = {
        {1, "BWE1", 0, false}, {1, "BWN0", 0, false}, {1, "BWG2", 0, false}, {1, "BWT0", 0, true},
        {1, "BWRA", 0, false}, {1, "BRG1", 0, false}, {1, "BKT3", 0, true},  {kNeutralOwner, "BKT3", 0, false},
        {1, "BAE2", 0, true},  {1, "BABA", 0, true},  {1, "BABA", 1, false}, {0, "BPTO", 1, true},
        {0, "BPAC", 0, false}, {1, "BPLI", 7, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Make(c.owner, c.code)->IsTargetable(c.viewer), c.present) << c.code << " seen by " << c.viewer;
    }
}

// The hall counts from 1, so level 0 shows (1) and level 2 shows (3). The barracks shows its level
// as it is and nothing at 0. The wall shows (2) even at level 0, so its number is not the plain
// level. An own name replaces all this in a skirmish, but not in the tutorial, and an empty one
// falls back to the type name.
TEST_F(BuildingTest, NamesShowTheLevelOfKeepsAndLevelledBuildings) {
    struct Case {
        const char* code;
        uint8_t level;
        const char* name;   // own name of a named building, else null
        int16_t mode;
        const char* shown;
    } cases[] = {
        {"BKP0", 0, nullptr, kGameModeSkirmish, "Town Hall (1)"},
        {"BKP0", 2, nullptr, kGameModeSkirmish, "Town Hall (3)"},
        {"BABA", 0, nullptr, kGameModeSkirmish, "Barracks"},
        {"BABA", 2, nullptr, kGameModeSkirmish, "Barracks (2)"},
        {"BWG1", 0, nullptr, kGameModeSkirmish, "Stone Wall (2)"},
        {"BABA", 0, "Hall of Gorm", kGameModeSkirmish, "Hall of Gorm"},
        {"BABA", 0, "Hall of Gorm", kGameModeTutorial, "Barracks"},
        {"BABA", 1, "", kGameModeSkirmish, "Barracks (1)"},
        {"BXXX", 0, nullptr, kGameModeSkirmish, ""},
    };
    for (const Case& c : cases) {
        gGameMode = c.mode;
        BuildingStats stats{};
        stats.flag58 = c.level;
        if (c.name != nullptr) {
            // The flag marks the statistics as carrying their own name. No end mark is copied with
            // it; the zeros from the initialisation above end the string.
            stats.ownValuesFlag = 1;
            // The name begins at byte 3 of the statistics.
            std::memcpy(reinterpret_cast<uint8_t*>(&stats) + 3, c.name, std::strlen(c.name));
        }
        Building* building = Make(0, c.code, -1, stats);
        // A code without a row would leave the index at 0, so the missing type has to be set by
        // hand after construction. The name is then empty.
        if (std::strcmp(c.code, "BXXX") == 0) building->SetTypeIndex(-1);
        char shown[48];
        building->FormatName(shown, sizeof shown);
        EXPECT_STREQ(shown, c.shown) << c.code << " level " << int(c.level);
    }
}

// The lower-case code checks that the lookup does not depend on capitals. The two buildings after
// the table have support of their own, 2 and 3, which drops to 0 while work is pending or once a
// rate is set.
TEST_F(BuildingTest, ArmySupportByCodeAndNoneWhileWorkedOrYielding) {
    struct Case {
        const char* code;
        int16_t support;
    } cases[] = {{"BWTC", 2}, {"BWG1", 0}, {"BMSH", 0}, {"BAGR", 0}, {"BKH2", 2}, {"BPOH", 3}, {"BABA", 2}, {"bkp0", 2}};
    for (const Case& c : cases) EXPECT_EQ(Make(0, c.code)->GetArmySupport(), c.support) << c.code;
    Building* site = Make(0, "BABA");
    site->SetWorkPending(true);
    EXPECT_EQ(site->GetArmySupport(), 0);
    Building* mine = Make(0, "BPOH");
    mine->SetRate(2, 1);
    EXPECT_EQ(mine->GetArmySupport(), 0);
}

// The type row says 1000 and the statistics say 1250. Mode 0 gives the type's value, mode 1 the
// building's own, mode 2 the difference of 250 and mode 3 gives 0. With the own-values flag the
// base is 1250 too, so the difference is 0.
TEST_F(BuildingTest, MaximumHitPointsByModeAndForNamedBuildings) {
    BuildingStats stats{};
    stats.maxHitPoints = 1250;
    Building* raised = Make(0, "BKP0", -1, stats);
    // Make takes the statistics by value, so setting the flag now affects the second building and
    // not the first.
    stats.ownValuesFlag = 1;
    Building* named = Make(0, "BKP0", -1, stats);
    const int16_t expected[][2] = {{1000, 1250}, {1250, 1250}, {250, 0}, {0, 0}};
    for (int16_t mode = 0; mode < 4; ++mode) {
        EXPECT_EQ(raised->GetMaxHitPoints(mode), expected[mode][0]) << mode;
        EXPECT_EQ(named->GetMaxHitPoints(mode), expected[mode][1]) << mode;
    }
}

TEST_F(BuildingTest, ConstructionSetsTypeRowStateCrewIntervalAndIds) {
    gSides[0].race = 0;
    BuildingStats stats{};
    stats.rateOfFire = 8;
    // A row that does not fit the code. The constructor must replace it with the row found by the
    // sprite's code.
    stats.typeIndex = 33;
    Building* barracks = Make(0, "BABA", -1, stats);
    EXPECT_EQ(barracks->GetTypeIndex(), 20) << "the first row of the sprite's code";
    EXPECT_EQ(barracks->GetState(), kObjectStateInactive);
    EXPECT_EQ(barracks->GetCrew(), kOwnDefaultStance) << "a trainer without garrison places";
    EXPECT_EQ(barracks->GetShotInterval(), 900);
    EXPECT_EQ(barracks->GetId(), 0);
    EXPECT_EQ(mManager->FindById(barracks->GetId()), barracks);
    EXPECT_EQ(barracks->GetProductCode(), 0u);
    EXPECT_EQ(barracks->GetRallyX(), -1);
    EXPECT_EQ(barracks->GetRallyY(), -1);
    EXPECT_EQ(barracks->GetSpecialFlag(), 0);

    // Far above the limit of 16, so the interval shows the cap at work.
    stats.rateOfFire = 40;
    Building* tower = Make(0, "BWT0", -1, stats);
    EXPECT_EQ(tower->GetCrew(), 0);
    EXPECT_EQ(tower->GetShotInterval(), 300) << "rates above 16 count as 16";
    EXPECT_EQ(tower->GetTypeIndex(), 0) << "a code without a row leaves row 0";

    EXPECT_EQ(Make(1, "BPHE")->GetSpecialFlag(), 1);
    EXPECT_EQ(Make(1, "BPCA", 2345)->GetId(), 2345);
    // With -2 the building is in no list and reports the id -1, so this test has to free it
    // itself.
    Building* unlisted = Make(1, "BZMA", -2);
    EXPECT_EQ(unlisted->GetId(), -1);
    EXPECT_TRUE(unlisted->IsSpecialSite());
    delete unlisted;
}

// Selecting a building without adding drops the unit selected before it. The dead building has to
// be refused before anything is cleared, so the hall is still selected afterwards.
TEST_F(BuildingTest, SelectionTakesTheWholeSelectionAndRefusesTheDead) {
    objecttest::TestUnit* unit = AddUnit(0);
    ASSERT_TRUE(unit->Select(false));
    Building* hall = Make(0, "BKP0");
    EXPECT_TRUE(hall->Select(false));
    EXPECT_EQ(Selection(), std::vector<GameObject*>{hall});
    EXPECT_TRUE(hall->IsFirstSelected());
    EXPECT_FALSE(unit->IsSelected());
    EXPECT_EQ(mPanel.LastSelectionState(), 5);

    Building* ruin = Make(0, "BABA");
    ruin->SetState(kObjectStateDead);
    EXPECT_FALSE(ruin->Select(false));
    EXPECT_EQ(Selection(), std::vector<GameObject*>{hall});
}

}  // namespace

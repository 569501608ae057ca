// The content kit's building production lists against the fixed map of which building makes
// which unit: the advisor announces a unit by its producer, so a list that trains it elsewhere,
// or a producer that does not train it, tells the player something false.

#include "content/kit/ContentBuild.h"
#include "content/kit/ContentKit.h"
#include "content/kit/GameDataWriter.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/ShellState.h"
#include "rules/AvailabilityTables.h"
#include "rules/GameDataLoader.h"
#include "rules/GameDataTables.h"
#include "rules/Side.h"
#include "rules/SideRecord.h"
#include "rules/TechAvailability.h"
#include "rules/TechTreeTables.h"
#include "rules/TypeLookup.h"
#include "tests/rules/LoadGameDataFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

constexpr uint32_t C(const char* text) { return MakeFourCharCode(text); }

std::string Text(uint32_t code) { return FourCharCodeText(code).c_str(); }

// Owning a level of a family counts as owning every lower level, so a unit made by level n is
// made by that level and every higher one of the family.
bool ProducerCovers(uint32_t producer, uint32_t building) {
    if (producer == building) return true;
    const int producerLevel = FourCharCodeLevel(producer);
    const int buildingLevel = FourCharCodeLevel(building);
    if (producerLevel < 0 || buildingLevel < 0 || buildingLevel < producerLevel) return false;
    for (int i = 0; i < 3; ++i) {
        if (FourCharCodeChar(producer, i) != FourCharCodeChar(building, i)) return false;
    }
    return true;
}

bool Lists(const BuildingType& building, uint32_t unit) {
    for (int i = 0; i < building.ValidProductionCount(); ++i) {
        if (building.production[i].unitCode == unit) return true;
    }
    return false;
}

bool RaceMayTrain(int race, const UnitType& unit) {
    gSides[0].race = static_cast<int16_t>(race);
    return Side::RaceMatchesMask(0, unit.raceMask);
}

std::set<uint32_t> TreeCodes(int race, char kind) {
    std::set<uint32_t> codes;
    const TechRaceItems& tree = kTechRaceItems[static_cast<size_t>(race)];
    for (int i = 0; i < tree.count; ++i) {
        if (FourCharCodeChar(tree.items[i].code, 0) == kind) codes.insert(tree.items[i].code);
    }
    return codes;
}

// Each production entry is a unit the map sends to that building or one the map leaves to the
// data, trainable there by some race that may build it.
void ExpectListsFollowTheMap() {
    ASSERT_GT(gBuildingTypeCount, 0);
    for (int b = 0; b < gBuildingTypeCount; ++b) {
        const BuildingType& building = gBuildingTypes[b];
        std::set<uint32_t> seen;
        for (int i = 0; i < building.ValidProductionCount(); ++i) {
            const uint32_t code = building.production[i].unitCode;
            const std::string where = Text(building.code) + " trains " + Text(code);
            EXPECT_TRUE(seen.insert(code).second) << where << " twice";
            const uint32_t producer = GetProducerBuildingCode(code);
            EXPECT_TRUE(producer == kEndOfTrackedList || ProducerCovers(producer, building.code))
                << where << ", which the map gives to " << Text(producer);
            const UnitType* unit = FindUnitType(code);
            ASSERT_NE(unit, nullptr) << where;
            EXPECT_GT(unit->buildTime, 0) << where;
            bool someRace = false;
            for (int race = 0; race < kRaceCount; ++race) {
                someRace |= TreeCodes(race, 'B').count(building.code) != 0 && RaceMayTrain(race, *unit);
            }
            EXPECT_TRUE(someRace) << where << ", which no race that may build it may train";
        }
    }
}

// Each unit of the map is trained by its producer and by every higher level of its family.
void ExpectProducersTrainTheirUnits() {
    int units = 0;
    for (const ProducerEntry& entry : kProducerEntries) {
        if (FourCharCodeChar(entry.code, 0) != 'A') continue;
        ++units;
        ASSERT_NE(FindUnitType(entry.code), nullptr) << Text(entry.code);
        ASSERT_NE(FindBuildingType(entry.building), nullptr) << Text(entry.building);
        for (int b = 0; b < gBuildingTypeCount; ++b) {
            const BuildingType& building = gBuildingTypes[b];
            if (!ProducerCovers(entry.building, building.code)) continue;
            EXPECT_TRUE(Lists(building, entry.code)) << Text(building.code) << " does not train " << Text(entry.code);
        }
    }
    EXPECT_GT(units, 0);
}

// A unit of a race's tree is trained at a building of the same tree, or the race never gets it.
void ExpectEveryRaceTrainsItsTree() {
    for (int race = 0; race < kRaceCount; ++race) {
        const std::set<uint32_t> buildings = TreeCodes(race, 'B');
        for (uint32_t code : TreeCodes(race, 'A')) {
            const UnitType* unit = FindUnitType(code);
            ASSERT_NE(unit, nullptr) << Text(code);
            EXPECT_TRUE(RaceMayTrain(race, *unit)) << "race " << race << " may not train " << Text(code);
            bool trained = false;
            for (uint32_t buildingCode : buildings) {
                const BuildingType* building = FindBuildingType(buildingCode);
                trained |= building != nullptr && Lists(*building, code);
            }
            EXPECT_TRUE(trained) << "race " << race << " has no building of its own that trains " << Text(code);
        }
    }
}

void ExpectLoadedDataMatchesTheMap() {
    ExpectListsFollowTheMap();
    ExpectProducersTrainTheirUnits();
    ExpectEveryRaceTrainsItsTree();
}

}  // namespace

class ProducerDataKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTypeTables();
        ResetShellState();
    }
    void TearDown() override {
        gArchives = nullptr;
        ResetTypeTables();
        gSides[0] = SideRecord{};
    }

    // Loads the GameData.xcr of the data folder the file layer points at.
    bool Load() {
        if (!mArchives.Init()) return false;
        gArchives = &mArchives;
        return LoadGameData();
    }

    // The kit's current sources, written afresh into a scratch folder.
    bool WriteAndLoadKitData() {
        ContentBuild build(ContentSourceFolder());
        const bool written = WriteGameData(build) && build.WriteArchives();
        EXPECT_TRUE(written) << ::testing::PrintToString(build.Errors());
        return written && Load();
    }

    ArchiveManager mArchives;
};

TEST_F(ProducerDataKitTest, TheKitSourcesTrainWhatTheMapSays) {
    TempFolder folder;
    ScopedFileRoots roots(folder.Path());
    ASSERT_TRUE(WriteAndLoadKitData());
    ExpectLoadedDataMatchesTheMap();
}

// The folder the game plays from, as the gamedata target built it.
TEST_F(ProducerDataKitTest, TheStandardDataFolderTrainsWhatTheMapSays) {
    ASSERT_FALSE(ReadNativeFile(GameDataFolder() + "/GameData.xcr").empty())
        << GameDataFolder() << " has no GameData.xcr; build the gamedata target";
    ScopedFileRoots roots(GameDataFolder());
    ASSERT_TRUE(Load());
    ExpectLoadedDataMatchesTheMap();
}

// Each way the lists can drift from the map is caught: a unit trained away from its producer,
// a producer or a higher level of its family that lost the unit, a unit its races cannot reach.
TEST_F(ProducerDataKitTest, DriftFromTheMapIsReported) {
    TempFolder folder;
    ScopedFileRoots roots(folder.Path());
    ASSERT_TRUE(WriteAndLoadKitData());
    BuildingType* archery = FindBuildingType(C("BPAC"));
    BuildingType* barracks = FindBuildingType(C("BABA"));
    BuildingType* topKeep = FindBuildingType(C("BKP4"));
    ASSERT_TRUE(archery != nullptr && barracks != nullptr && topKeep != nullptr);
    const BuildingType archeryBefore = *archery;
    const BuildingType barracksBefore = *barracks;
    const BuildingType topKeepBefore = *topKeep;

    ASSERT_LT(archery->productionCount, kProductionEntryCount);
    archery->production[archery->productionCount++].unitCode = C("AHMX");
    EXPECT_NONFATAL_FAILURE(ExpectListsFollowTheMap(), "BPAC trains AHMX, which the map gives to BABA");
    *archery = archeryBefore;

    const auto drop = [](BuildingType& building, uint32_t code) {
        int kept = 0;
        for (int i = 0; i < building.ValidProductionCount(); ++i) {
            if (building.production[i].unitCode != code) building.production[kept++] = building.production[i];
        }
        building.productionCount = static_cast<int16_t>(kept);
    };
    drop(*topKeep, C("ADGX"));
    EXPECT_NONFATAL_FAILURE(ExpectProducersTrainTheirUnits(), "BKP4 does not train ADGX");
    *topKeep = topKeepBefore;
    drop(*topKeep, C("AHBX"));
    EXPECT_NONFATAL_FAILURE(ExpectProducersTrainTheirUnits(), "BKP4 does not train AHBX");
    *topKeep = topKeepBefore;

    drop(*barracks, C("ADMX"));
    EXPECT_NONFATAL_FAILURE(ExpectEveryRaceTrainsItsTree(), "race 1 has no building of its own that trains ADMX");
    *barracks = barracksBefore;

    ExpectLoadedDataMatchesTheMap();
}

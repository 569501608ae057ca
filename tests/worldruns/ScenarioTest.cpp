// The kit's small scenario loaded as a skirmish's start loads it, this machine hosting player 0
// against five computer sides: LoadScenarioFile checks every chunk, then the buildings and units
// arrive through their creation messages, the features directly and the item piles through the
// host's item messages. Every side must have its keep, tower and units of its race in place, the
// neutral side its quest site, resource sites, livestock, rocks, trees and piles; the frame over
// the middle of the map is drawn through the real frame path and kept as
// build/artifacts/scenario.bmp. Heroes placed on the map arrive in play as well as in the editor.

#include "engine/core/FourCharCode.h"
#include "map/MapSprite.h"
#include "net/BuildingCreationMessage.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "net/UnitCreationMessage.h"
#include "rules/SideRecord.h"
#include "rules/TypeCodeTables.h"
#include "scenario/GameMode.h"
#include "scenario/GameWorldState.h"
#include "scenario/ScenarioFile.h"
#include "tests/worldruns/KitSkirmish.h"
#include "tests/worldruns/UnitWorldFixture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace worldtest {
namespace {

constexpr int32_t kMapTiles = 64;

// What KitScenario64 places for each side (its race is the side's number): keep and tower at
// their anchors, then worker, foot soldier, ranged unit and hero (the Minotaur, who has no hero,
// brings its seer).
struct SideArmy {
    int16_t race;
    const char* keep;
    std::pair<int32_t, int32_t> keepTile;
    const char* tower;
    std::array<const char*, 4> units;
};

constexpr std::array<SideArmy, kPlayerSideCount> kArmies = {{
    {0, "BKP0", {8, 6}, "BWTC", {"AHBX", "AHIX", "AHMX", "AHHX"}},
    {1, "BKP0", {31, 6}, "BWTC", {"ADBX", "ADIX", "ADMX", "ADHX"}},
    {2, "BKP0", {52, 6}, "BWTC", {"AUBX", "AUJX", "AUKX", "AUHX"}},
    {3, "BKH0", {8, 48}, "BWTR", {"ABBX", "ABCX", "ABIX", "ABHX"}},
    {4, "BKH0", {31, 48}, "BWTR", {"ABBX", "AMIX", "ASBA", "AMGX"}},
    {5, "BKH0", {52, 48}, "BWTR", {"AOBX", "AOIX", "AOMX", "AOHX"}},
}};

// The neutral side's buildings, livestock, features placed by hand and piles.
constexpr std::array<const char*, 5> kNeutralBuildings = {"BZPY", "BRG0", "BRC0", "BRM0", "BRS0"};
constexpr std::array<const char*, 4> kLivestock = {"ACSH", "ACSH", "ACCO", "ACGO"};
constexpr std::array<const char*, 3> kRocks = {"FRB0", "FRS1", "FSC0"};
constexpr int32_t kPiles = 3;
constexpr std::pair<int32_t, int32_t> kQuestSiteTile = {31, 28};

struct SideObjects {
    std::multiset<std::string> buildings;
    std::multiset<std::string> units;
    std::multiset<std::string> features;
    int32_t items = 0;
    std::map<std::string, std::pair<int32_t, int32_t>> buildingTiles;   // the last of each code
};

class ScenarioTest : public UnitWorldFixture {
protected:
    void SetUp() override {
        UnitWorldFixture::SetUp();
        // Every side takes part with the race of its army.
        mSkirmish.Start([](int p) { return kArmies[p].race; });
    }

    void BuildWorld(int32_t tiles = kMapTiles) { BuildScenarioWorld(tiles); }

    std::map<int, SideObjects> ObjectsBySide() const {
        std::map<int, SideObjects> sides;
        for (int p = 0; p < kSideCount; ++p) {
            SideObjects& side = sides[p];
            for (GameObject* object = mObjects.FirstObjectOf(p); object != nullptr; object = object->GetNextOfPlayer()) {
                const MapSprite* sprite = object->GetSprite();
                const std::string code = sprite == nullptr ? "" : std::string(FourCharCodeText(sprite->code).c_str());
                switch (object->GetKind()) {
                case kObjectKindBuilding:
                    side.buildings.insert(code);
                    side.buildingTiles[code] = {sprite->tileX, sprite->tileY};
                    break;
                case kObjectKindUnit: side.units.insert(code); break;
                case kObjectKindFeature: side.features.insert(code); break;
                case kObjectKindItem: ++side.items; break;
                default: break;
                }
            }
        }
        return sides;
    }

    // The object chunks of a 64 x 64 scenario file, in file order.
    static std::vector<std::pair<std::string, const uint8_t*>> ObjectChunks(const std::vector<uint8_t>& file) {
        std::vector<std::pair<std::string, const uint8_t*>> chunks;
        for (size_t at = kHeaderChunkSize; at + 8 <= file.size();) {
            const std::string tag(reinterpret_cast<const char*>(file.data() + at), 4);
            const size_t length = tag == "MAPH" ? 8 + 2 * 12 * 7 * 7 : LoadU32(file.data() + at + 4);
            if (length < 8 || at + length > file.size()) break;
            if (tag == "BLDH" || tag == "ARMH" || tag == "FTRH" || tag == "ITMH") chunks.push_back({tag, file.data() + at + 8});
            at += length;
        }
        return chunks;
    }
    // (tag, code, tile x, tile y, owner) of every object.
    static std::multiset<std::tuple<std::string, uint32_t, int32_t, int32_t, int32_t>> ObjectSummary(
        const std::vector<uint8_t>& file) {
        std::multiset<std::tuple<std::string, uint32_t, int32_t, int32_t, int32_t>> out;
        for (const auto& [tag, body] : ObjectChunks(file)) {
            const size_t pixelAt = tag == "ARMH" ? 8 : 16;
            int32_t x = 0;
            int32_t y = 0;
            Map::PixelToTile(LoadI32(body + pixelAt), LoadI32(body + pixelAt + 4), &x, &y);
            const int32_t owner = tag == "BLDH" ? LoadI16(body + 80) : tag == "ARMH" ? LoadI16(body + 128) : kNeutralSide;
            out.insert({tag, LoadU32(body), x, y, owner});
        }
        return out;
    }
    // The whole bodies of the features and piles, which carry no statistics.
    static std::multiset<std::vector<uint8_t>> PlainBodies(const std::vector<uint8_t>& file) {
        std::multiset<std::vector<uint8_t>> out;
        for (const auto& [tag, body] : ObjectChunks(file)) {
            if (tag == "FTRH") out.insert(std::vector<uint8_t>(body, body + 24));
            if (tag == "ITMH") out.insert(std::vector<uint8_t>(body, body + 696));
        }
        return out;
    }

    static bool IsHeroCode(const std::string& code) {
        return std::find(kHeroUnitCodes.begin(), kHeroUnitCodes.end(), MakeFourCharCode(code.c_str())) !=
               kHeroUnitCodes.end();
    }
    static std::multiset<std::string> ArmyUnits(const SideArmy& army, bool heroes) {
        std::multiset<std::string> units;
        for (const char* code : army.units) {
            if (heroes || !IsHeroCode(code)) units.insert(code);
        }
        return units;
    }

    Skirmish mSkirmish;
};

TEST_F(ScenarioTest, TheSmallKitScenarioLoadsWithEverySidesObjectsInPlace) {
    if (KitScenario("KitScenario64.SCN").empty()) GTEST_SKIP() << "the content kit's data folder is not built";
    BuildWorld();
    ASSERT_EQ(LoadScenarioFile("KitScenario64", 0, 0), kScenarioLoaded);
    ASSERT_TRUE(mMap->IsWorldLoaded());
    EXPECT_EQ(mMap->WidthInTiles(), kMapTiles);
    EXPECT_EQ(mMap->HeightInTiles(), kMapTiles);
    FlushPendingCreations();
    EXPECT_EQ(PendingUnitCreationCount(), 0);
    EXPECT_EQ(PendingBuildingCreationCount(), 0);

    const std::map<int, SideObjects> sides = ObjectsBySide();
    for (int p = 0; p < kPlayerSideCount; ++p) {
        SCOPED_TRACE("side " + std::to_string(p));
        const SideArmy& army = kArmies[p];
        const SideObjects& side = sides.at(p);
        EXPECT_EQ(side.buildings, (std::multiset<std::string>{army.keep, army.tower}));
        EXPECT_EQ(side.units, ArmyUnits(army, false)) << "the heroes join at the start of play, not from the file";
        EXPECT_TRUE(side.features.empty());
        EXPECT_EQ(side.items, 0);
        ASSERT_EQ(side.buildingTiles.count(army.keep), 1u);
        EXPECT_EQ(side.buildingTiles.at(army.keep), army.keepTile);
        // The start cells come from the scenario's side records even in play.
        EXPECT_EQ(gSides[p].startX, army.keepTile.first);
        EXPECT_EQ(gSides[p].startY, army.keepTile.second + 6);
    }

    const SideObjects& neutral = sides.at(kNeutralSide);
    EXPECT_EQ(neutral.buildings, std::multiset<std::string>(kNeutralBuildings.begin(), kNeutralBuildings.end()));
    ASSERT_EQ(neutral.buildingTiles.count("BZPY"), 1u);
    EXPECT_EQ(neutral.buildingTiles.at("BZPY"), kQuestSiteTile);
    EXPECT_EQ(neutral.units, std::multiset<std::string>(kLivestock.begin(), kLivestock.end()));
    for (const char* rock : kRocks) EXPECT_EQ(neutral.features.count(rock), 1u) << rock;
    // Woods round the edges: many trees besides the three features placed by hand.
    EXPECT_GT(neutral.features.size(), kRocks.size() + 40);
    EXPECT_EQ(neutral.items, kPiles);

    // The middle of the map, where the quest site stands among the neutral objects.
    mMap->SetViewOrigin(15, 18);
    for (int i = 0; i < 4; ++i) RunFrame();
    const std::vector<uint16_t> frame = ViewPixels(true);
    const std::set<uint16_t> colours(frame.begin(), frame.end());
    EXPECT_GT(colours.size(), 64u) << "the frame shows terrain and sprites";
    WriteArtifact("scenario.bmp");
}

// The large scenario's sides (races 6, 7, 8, 1, 2 and 4) round its lake: every building fits
// where the kit put it, every unit and pile arrives.
TEST_F(ScenarioTest, TheLargeKitScenarioLoadsEveryObject) {
    if (KitScenario("KitScenario256.SCN").empty()) GTEST_SKIP() << "the content kit's data folder is not built";
    constexpr std::array<int16_t, kPlayerSideCount> kRaces = {6, 7, 8, 1, 2, 4};
    for (int p = 0; p < kPlayerSideCount; ++p) gSides[p].race = kRaces[p];
    BuildWorld(256);
    ASSERT_EQ(LoadScenarioFile("KitScenario256", 0, 0), kScenarioLoaded);
    EXPECT_EQ(mMap->WidthInTiles(), 256);
    FlushPendingCreations();
    const std::map<int, SideObjects> sides = ObjectsBySide();
    for (int p = 0; p < kPlayerSideCount; ++p) {
        SCOPED_TRACE("side " + std::to_string(p));
        const SideObjects& side = sides.at(p);
        ASSERT_EQ(side.buildings.size(), 2u);
        EXPECT_EQ(side.buildings.begin()->substr(0, 2), "BK") << "a keep";
        EXPECT_EQ(side.buildings.rbegin()->substr(0, 3), "BWT") << "a tower";
        int32_t standard = 0;
        for (const std::string& code : side.units) standard += IsHeroCode(code) ? 0 : 1;
        EXPECT_EQ(standard, 4 - (kRaces[p] == 4 ? 0 : 1)) << "worker, foot soldier, ranged unit";
        EXPECT_EQ(side.units.size(), 4u) << "and the hero, or the Minotaur's seer";
    }
    const SideObjects& neutral = sides.at(kNeutralSide);
    EXPECT_EQ(neutral.buildings.size(), 5u);
    EXPECT_EQ(neutral.buildings.count("BZMA"), 1u) << "the quest site";
    EXPECT_EQ(neutral.units.size(), 4u);
    EXPECT_EQ(neutral.items, 3);
}

// The scenario editor takes the side records whole and every record's statistics as stored, so
// the heroes come with their armies.
// The skirmish scenario holds no heroes: its header asks for them at the start of play.
TEST_F(ScenarioTest, TheEditorLoadsTheArmiesWhoseHeroesJoinAtTheStart) {
    if (KitScenario("KitScenario64.SCN").empty()) GTEST_SKIP() << "the content kit's data folder is not built";
    gInGame = 0;
    gGameMode = kGameModeEditor;
    for (SideRecord& side : gSides) side = SideRecord{};
    BuildWorld();
    ASSERT_EQ(LoadScenarioFile("KitScenario64", 1, 0), kScenarioLoaded);
    FlushPendingCreations();
    const std::map<int, SideObjects> sides = ObjectsBySide();
    int32_t heroes = 0;
    for (int p = 0; p < kPlayerSideCount; ++p) {
        SCOPED_TRACE("side " + std::to_string(p));
        EXPECT_EQ(gSides[p].active, 1);
        EXPECT_EQ(gSides[p].race, kArmies[p].race);
        EXPECT_EQ(gSides[p].colour, p);
        EXPECT_EQ(sides.at(p).units, ArmyUnits(kArmies[p], false));
        for (const std::string& code : sides.at(p).units) heroes += IsHeroCode(code) ? 1 : 0;
    }
    EXPECT_EQ(heroes, 0);
    EXPECT_EQ(gScenarioHeader.heroFlag, 1);
    EXPECT_EQ(gSides[kNeutralSide].active, 0);
}

// What the kit wrote is what the game's own writers write for the same world: the editor loads
// the scenario and saves it again, and every object comes back with its tag, code, tile and
// owner, the features and piles byte for byte.
TEST_F(ScenarioTest, TheEditorSavesTheObjectsItLoadedAsTheKitWroteThem) {
    const std::string path = KitScenario("KitScenario64.SCN");
    if (path.empty()) GTEST_SKIP() << "the content kit's data folder is not built";
    gInGame = 0;
    gGameMode = kGameModeEditor;
    BuildWorld();
    ASSERT_EQ(LoadScenarioFile("KitScenario64", 1, 0), kScenarioLoaded);
    FlushPendingCreations();
    const std::vector<uint8_t> kit = ReadNativeFile(path);
    ASSERT_EQ(SaveScenarioFileAt(ScenarioHeader::Decode(kit.data()), "Resaved.SCN"), kScenarioWritten);
    const std::vector<uint8_t> saved = ReadNativeFile(mUser.Native("Resaved.SCN"));
    EXPECT_EQ(ObjectSummary(saved), ObjectSummary(kit));
    EXPECT_EQ(PlainBodies(saved), PlainBodies(kit));
    EXPECT_GT(PlainBodies(kit).size(), 40u);
}

// A file whose chunks are sound but one: the unit of a side that does not exist fails the load,
// and nothing of the file is made.
TEST_F(ScenarioTest, ADamagedObjectRecordFailsTheLoadBeforeAnythingIsMade) {
    const std::string path = KitScenario("KitScenario64.SCN");
    if (path.empty()) GTEST_SKIP() << "the content kit's data folder is not built";
    BuildWorld();
    std::vector<uint8_t> bytes = ReadNativeFile(path);
    bool damaged = false;
    for (size_t at = kHeaderChunkSize; at + 8 <= bytes.size() && !damaged;) {
        if (std::memcmp(bytes.data() + at, "ARMH", 4) == 0) {
            StoreI16(bytes.data() + at + 8 + 128, 9);   // the owner
            damaged = true;
        }
        const bool blocks = std::memcmp(bytes.data() + at, "MAPH", 4) == 0;
        at += blocks ? 8 + 2 * 12 * 7 * 7 : LoadU32(bytes.data() + at + 4);
    }
    ASSERT_TRUE(damaged);
    EXPECT_EQ(LoadScenarioBytes(bytes.data(), bytes.size()), kScenarioDamaged);
    FlushPendingCreations();
    for (int p = 0; p < kSideCount; ++p) EXPECT_EQ(mObjects.FirstObjectOf(p), nullptr) << p;
    EXPECT_FALSE(mMap->IsWorldLoaded());
}

}  // namespace
}  // namespace worldtest

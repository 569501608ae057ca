// The neutral world of a generated map: resource sites near the starts and spread over the map
// (their count by map width, option and players, the shared budget of attempts, the limit of 32
// a kind), the stats each building gets, the sides' watchtowers, creature groups and treasures,
// and what a machine that is not the host still does.

#include "net/ItemRecordMessage.h"
#include "net/MapItemAmountMessage.h"
#include "net/MapItemCreateMessage.h"
#include "scenario/EventSystemRecords.h"
#include "scenario/GameMode.h"
#include "scenario/GameWorldState.h"
#include "tests/scenario/NeutralPlacementWorld.h"
#include "world/HeroSkillTable.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

namespace neutraltest {
namespace {

// The product is cut, not rounded: 0.7 x 4 = 2.8 gives 2 and 1.7 x 3 x 5 = 25.5 gives 25. Two,
// three and four players all count as four, and option n multiplies by n + 1, which is why option
// -1 leaves nothing.
TEST(ResourceDensityTest, CountByWidthOptionAndPlayers) {
    struct Case {
        int32_t width, option, players, d;
    } cases[] = {
        {64, 0, 2, 2},    // 0.7 x 1 x 4
        {64, 0, 5, 3},    // 0.7 x 1 x 5
        {128, 1, 4, 8},   // 1.0 x 2 x 4
        {192, 0, 3, 6},   // 1.5 x 1 x 4
        {256, 2, 5, 25},  // 1.7 x 3 x 5
        {256, 2, 8, 25},  // five or more players count as five
        {32, 3, 4, 0},    // narrower than any generated map
        {64, -1, 4, 0},
        {512, 0, 4, 6},   // wider maps keep the widest factor
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResourceSiteDensity(c.width, c.option, c.players), c.d) << c.width << " " << c.option;
    }
}

// The rows fit (density + roll) x a factor for the size, cut to a whole number: 1 for 64, 1.5 for
// 128, 2 for 192 and 2.5 for 256. So 4 - 2 at 128 gives 3 and 24 - 2 at 256 gives 55. The size
// 100, which is none of these, counts with 1, and a sum below zero gives 0 groups, not a negative
// count.
TEST(CreatureGroupCountTest, ByDensityRollAndMapSize) {
    struct Case {
        int32_t density, roll, size, n;
    } cases[] = {{4, 0, 64, 4},  {4, -2, 128, 3}, {4, 2, 128, 9},    {9, 2, 192, 22},
                 {24, -2, 256, 55}, {4, -1, 100, 3}, {1, -2, 256, 0}, {0, -2, 64, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CreatureGroupCount(c.density, c.roll, c.size), c.n) << c.density << " " << c.roll << " " << c.size;
    }
}

class NeutralPlacementTest : public NeutralPlacementWorld {};

TEST_F(NeutralPlacementTest, TwoSitesOfEachKindOnASmallMapForTwoPlayers) {
    // d = 2 and h = 0: each kind spread over a 2 x 2 grid of 32-cell squares, one site to a row and
    // one to a column. A site whose square is already crowded by the other kinds may find no room.
    std::map<std::string, int32_t> full;
    for (int32_t seed = 1; seed <= 6; ++seed) {
        // Placed sites keep their cells, so each seed needs a fresh map. Otherwise the sites of
        // one round would crowd out those of the next.
        BuildSquare(64, '.');
        mSent.clear();
        SeedRandom(seed);
        PlaceResourceSites(0);
        for (const char* kind : {"BRC", "BRG", "BRM", "BRS"}) {
            std::set<int32_t> columns;
            std::set<int32_t> rows;
            int32_t sites = 0;
            for (const BuildingCreationRecord& record : Buildings()) {
                // Three characters name the kind and the fourth is the level digit, so sites of
                // every level count towards their kind.
                if (std::strncmp(FourCharCodeText(record.code).c_str(), kind, 3) != 0) continue;
                EXPECT_EQ(record.player, kNeutralSide);
                ++sites;
                // Pixels to cells, then cells to 32-cell squares. A cell is 32 pixels wide but 24
                // high, hence the two divisors: pixelX 1280 is cell 40, in square 1.
                columns.insert(record.pixelX / 32 / 32);
                rows.insert(record.pixelY / 24 / 32);
            }
            EXPECT_GE(sites, 1) << kind << seed;
            EXPECT_LE(sites, 2) << kind << seed;
            // A set drops duplicates, so equal sizes mean that no two sites of the kind share a
            // column; the next check says the same of the rows.
            EXPECT_EQ(static_cast<int32_t>(columns.size()), sites) << kind << seed;
            EXPECT_EQ(static_cast<int32_t>(rows.size()), sites) << kind << seed;
            if (sites == 2) ++full[kind];
        }
    }
    // One seed may lose a site to crowding, but a kind that never gets both of its sites in six
    // seeds points to a broken spread.
    for (const char* kind : {"BRC", "BRG", "BRM", "BRS"}) EXPECT_GE(full[kind], 1) << kind;
}

TEST_F(NeutralPlacementTest, NoDensityPlacesNoSiteAtAllNotEvenNearTheStarts) {
    // Only this side is active, so the sites near the starts number four in all, although the
    // lobby count of two players still sets the density of 2.
    ActivateSide(0, 32, 32);
    PlaceResourceSites(-1);
    EXPECT_TRUE(Buildings().empty());
    // Option 0 on this map: the four near the start and spread ones (up to two a kind, where the
    // crowded small map leaves room).
    PlaceResourceSites(0);
    // More than four proves that the spread placement ran as well as the one near the start. The
    // first call sent nothing, so the messages need no clearing in between.
    EXPECT_GT(BuildingsOf("BR"), 4);
    EXPECT_LE(BuildingsOf("BR"), 4 + 8);
}

TEST_F(NeutralPlacementTest, TheNearStartBudgetIsSharedByTheCodes) {
    const uint32_t site = ResourceSiteCode(1, 2);
    // No building type has this code, so every attempt to place it fails and uses up one of the
    // shared attempts.
    const uint32_t nowhere = MakeFourCharCode("BXXX");
    struct Case {
        const char* what;
        std::vector<uint32_t> codes;
        // The budget is seven attempts for the whole list, taken in list order. In the last row
        // the first site takes one, the unknown code burns the other six, and the two sites after
        // it get no attempt.
        int32_t placed;
    } cases[] = {
        {"all fit", {site, site, site, site}, 4},
        {"the first spends all seven", {nowhere, site, site, site}, 0},
        {"the second spends the six left", {site, nowhere, site, site}, 1},
    };
    for (const Case& c : cases) {
        mSent.clear();
        EXPECT_EQ(PlaceBuildingsNearStart(32, 32, c.codes.data(), static_cast<int32_t>(c.codes.size()), kNeutralSide,
                                          false),
                  c.placed)
            << c.what;
        // The returned count must agree with the creation messages sent, since those are what
        // really puts a building into the game.
        EXPECT_EQ(static_cast<int32_t>(Buildings().size()), c.placed) << c.what;
        for (const BuildingCreationRecord& record : Buildings()) {
            EXPECT_LE(std::abs(record.pixelX / 32 - 32), 40) << c.what;
            EXPECT_LE(std::abs(record.pixelY / 24 - 32), 40) << c.what;
        }
        // Rebuilt at the end because the first case runs on the map from SetUp; later cases must
        // not meet cells kept by earlier ones.
        BuildSquare(64, '.');
    }
}

TEST_F(NeutralPlacementTest, NoKindPassesThirtyTwoOnTheWidestMapWithFivePlayers) {
    BuildSquare(256, '.');
    // With option 2 below, five players give the highest density, 1.7 x 3 x 5 cut to 25, so that a
    // roll on top of it can reach the limit.
    gLobbyPlayerCount = 5;
    int32_t most = 0;
    for (int32_t seed = 1; seed <= 12; ++seed) {
        mSent.clear();
        BuildSquare(256, '.');
        SeedRandom(seed);
        PlaceResourceSites(2);
        for (const char* kind : {"BRC", "BRG", "BRM", "BRS"}) {
            const int32_t n = BuildingsOf(kind);
            EXPECT_LE(n, 32) << kind << seed;
            // The number wanted varies around 25 by up to 8, so 17 is the least. On open grass
            // this wide there is room for all of them.
            EXPECT_GE(n, 25 - 8) << kind << seed;
            most = std::max(most, n);
        }
    }
    // Equality, not just a bound: at least one of the twelve seeds must reach the limit, or the
    // check against 32 above would prove little.
    EXPECT_EQ(most, 32);
}

TEST_F(NeutralPlacementTest, GeneratedBuildingStatsByListIndex) {
    struct Case {
        const char* code;
        // Index of the resource the site yields. Its reserve lies at this index in the counters
        // and its rate kResourceCount further on; the other counters must stay 0.
        int word;
        uint8_t level;
        int16_t reserve;
        int16_t rate;
    } cases[] = {
        {"BRG0", 0, 1, 2000, 1}, {"BRG1", 0, 2, 5000, 2}, {"BRG2", 0, 3, 10000, 4}, {"BRM0", 1, 1, 2000, 1},
        {"BRM2", 1, 3, 10000, 4}, {"BRC1", 2, 2, 5000, 2}, {"BRC2", 2, 3, 10000, 4}, {"BRS0", 3, 1, 2000, 1},
        {"BRS2", 3, 3, 10000, 4},
    };
    int32_t i = 0;
    for (const Case& c : cases) {
        // Four sites to a row, 13 cells apart, and rows 12 apart. A site keeps 12 x 8 cells, so at
        // least one free cell remains beside and below it, which the checks for free cells rely
        // on. For i = 5 this gives x = 21, y = 16.
        const int32_t x = 8 + 13 * (i % 4);
        const int32_t y = 4 + 12 * (i / 4);
        ++i;
        mSent.clear();
        ASSERT_TRUE(PlaceGeneratedBuilding(MakeFourCharCode(c.code), kNeutralSide, x, y, false)) << c.code;
        const auto buildings = Buildings();
        ASSERT_EQ(buildings.size(), 1u) << c.code;
        const BuildingStats& stats = buildings[0].stats;
        // For a resource site flag58 carries the level, one more than the digit in the code: BRG0
        // has 1, BRG2 has 3.
        EXPECT_EQ(stats.flag58, c.level) << c.code;
        for (int w = 0; w < kResourceCount; ++w) {
            EXPECT_EQ(stats.counters[w], w == c.word ? c.reserve : 0) << c.code << w;
            EXPECT_EQ(stats.counters[kResourceCount + w], w == c.word ? c.rate : 0) << c.code << w;
        }
        // Its 12 x 8 cells are kept from later placements.
        EXPECT_TRUE(gPathGrid->IsCellOccupied(x - 6, y, kGroundLayer, true, true, nullptr, nullptr));
        EXPECT_TRUE(gPathGrid->IsCellOccupied(x + 5, y + 7, kGroundLayer, true, true, nullptr, nullptr));
        EXPECT_FALSE(gPathGrid->IsCellOccupied(x + 6, y + 7, kGroundLayer, true, true, nullptr, nullptr));
        EXPECT_FALSE(gPathGrid->IsCellOccupied(x, y + 8, kGroundLayer, true, true, nullptr, nullptr));
    }
    // A tower is no resource site; a code of no type places nothing.
    mSent.clear();
    ASSERT_TRUE(PlaceGeneratedBuilding(MakeFourCharCode("BWTC"), 0, 30, 40, false));
    EXPECT_EQ(Buildings()[0].stats.flag58, 0);
    EXPECT_EQ(Buildings()[0].stats.counters[0], 0);
    EXPECT_FALSE(PlaceGeneratedBuilding(MakeFourCharCode("BXXX"), 0, 50, 40, false));
    // Still only the tower's message: the refused code returned false and sent nothing.
    EXPECT_EQ(Buildings().size(), 1u);
}

TEST_F(NeutralPlacementTest, WatchtowersBySettingMode) {
    struct Case {
        const char* what;
        int16_t mode;
        int16_t gameType;
        uint8_t strong;
        // Expected number of towers. With none, the loop over the buildings does not run, and the
        // hit points in that row are not compared.
        int32_t towers;
        int16_t hitPoints;
    } cases[] = {
        {"skirmish", kGameModeSkirmish, 0, 0, 3, kTowerHitPoints},
        {"skirmish, strong towers", kGameModeSkirmish, 0, 1, 3, kStrongTowerHitPoints},
        {"network game, strong towers", kGameModeMultiplayer, 3, 1, 3, kStrongTowerHitPoints},
        {"campaign", kGameModeCampaign, 0, 1, 0, 0},
        {"tutorial", kGameModeTutorial, 0, 0, 0, 0},
        {"raid game", kGameModeSkirmish, 11, 0, 0, 0},
    };
    for (const Case& c : cases) {
        BuildSquare(64, '.');
        mSent.clear();
        for (SideRecord& side : gSides) side = SideRecord{};
        // Race 4 decides which tower is built; the code expected for it below is BWTR.
        ActivateSide(0, 32, 32, 4);
        gGameMode = c.mode;
        // The lobby settings are a raw byte block, so the game type is written as a 16-bit value
        // at its offset. Type 11 suppresses the towers even in a skirmish.
        StoreI16(gLobbySettings + kLobbyVictoryTypeAt, c.gameType);
        gHeroSkillTable[kStrongTowerOption] = c.strong;
        PlaceSideWatchtowers();
        ASSERT_EQ(static_cast<int32_t>(Buildings().size()), c.towers) << c.what;
        for (const BuildingCreationRecord& record : Buildings()) {
            EXPECT_EQ(record.code, MakeFourCharCode("BWTR")) << c.what;
            EXPECT_EQ(record.player, 0) << c.what;
            EXPECT_EQ(record.stats.side, 0) << c.what;
            EXPECT_EQ(record.stats.hitPoints, c.hitPoints) << c.what;
            EXPECT_EQ(record.stats.maxHitPoints, c.hitPoints) << c.what;
            const bool strong = c.strong != 0;
            // Strong towers double armor (4 to 8) and damage (9 to 18) and add one to the range
            // (12 to 13). They send these as their own values, with ownValuesFlag set and the name
            // filled in.
            EXPECT_EQ(record.stats.armor, strong ? 2 * kTowerArmor : kTowerArmor) << c.what;
            EXPECT_EQ(record.stats.rateOfFire, strong ? 3 : 8) << c.what;
            EXPECT_EQ(record.stats.attack.damage, strong ? 2 * kTowerDamage : kTowerDamage) << c.what;
            EXPECT_EQ(record.stats.attack.range, strong ? kTowerRange + 1 : kTowerRange) << c.what;
            EXPECT_EQ(record.stats.ownValuesFlag, strong ? 1 : 0) << c.what;
            // The name is 20 bytes starting at byte 3 of the stats and need not end in a zero. The
            // extra zeroed byte here ends it for the comparison.
            char name[21] = {};
            std::memcpy(name, reinterpret_cast<const uint8_t*>(&record.stats) + 3, 20);
            EXPECT_STREQ(name, strong ? "Watchtower" : "") << c.what;
        }
    }
}

TEST_F(NeutralPlacementTest, SpecialSitesOnlyWithQuestsAndAlternating) {
    gQuestSetting = 0;
    PlaceSpecialSites();
    EXPECT_TRUE(Buildings().empty());

    gQuestSetting = 1;
    gLobbyPlayerCount = 1;
    for (int32_t seed = 1; seed <= 6; ++seed) {
        BuildSquare(128, '.');
        mSent.clear();
        SeedRandom(seed);
        PlaceSpecialSites();
        const std::vector<BuildingCreationRecord> sites = Buildings();
        // One player and a roll of -1 to 1: at least one site, at most two.
        EXPECT_GE(sites.size(), 1u) << seed;
        EXPECT_LE(sites.size(), 2u) << seed;
        for (size_t i = 0; i < sites.size(); ++i) {
            // The kinds alternate in the order sent, starting with BMSH, so a lone site is a BMSH
            // and a BZMA appears only as the second.
            EXPECT_EQ(sites[i].code, MakeFourCharCode(i % 2 == 0 ? "BMSH" : "BZMA")) << seed;
            EXPECT_EQ(sites[i].player, kNeutralSide);
        }
    }
}

// Sets the state PlaceRandomNeutrals starts from: a random map game with its progress panel open,
// two players and the neutral side active, and an event table with stale values. The stale values
// let a test see that the call itself resets them. Start cells stay unset because the call chooses
// them.
class RandomNeutralsTest : public NeutralPlacementWorld {
protected:
    void SetUp() override {
        NeutralPlacementWorld::SetUp();
        gRandomMapGame = 1;
        gRandomMapProgress = 1;
        gRandomMapOption = 0;
        gRandomMapDensity = 4;
        gEventCount = 7;
        gEventTable[0].inUse = 0;
        gEventTable[0].firedCount = 0;
        gSides[0].active = 1;
        gSides[1].active = 1;
        gSides[kNeutralSide].active = 1;
    }
};

TEST_F(RandomNeutralsTest, EveryMachineChoosesStartsResetsEventsAndClosesTheProgressPanel) {
    std::vector<int32_t> hostCells;
    // The host must go first, since its start cells are what the second round is compared with.
    for (bool host : {true, false}) {
        BuildSquare(64, '.');
        mSent.clear();
        // Assigning a fresh value empties the records but keeps the same object, so the pointer
        // given to SetSessionHooks stays valid.
        mHooks = RecordingHooks{};
        mSession.SetHost(host);
        gEventCount = 7;
        gRandomMapProgress = 1;
        // Only the map dice are set back for the second machine. The shared game dice are not, so
        // the start cells must not depend on them.
        SetMapRandomSeed(77);
        EXPECT_TRUE(PlaceRandomNeutrals());
        EXPECT_EQ(gEventCount, 1);
        EXPECT_EQ(gEventTable[0].inUse, 1);
        EXPECT_EQ(gEventTable[0].firedCount, 1);
        EXPECT_EQ(gEventTable[0].areaX, -1);
        EXPECT_EQ(gSides[kNeutralSide].colour, kNeutralSide);
        for (int side : {0, 1, kNeutralSide}) EXPECT_EQ(gSides[side].chooseStart, 1) << side;
        // Side 2 is not active, so it must be left alone.
        EXPECT_EQ(gSides[2].chooseStart, 0);
        // The distance is the sum of both axes: starts at 10,10 and 25,20 are 15 + 10 = 25 apart,
        // which is just enough.
        EXPECT_GE(std::abs(gSides[0].startX - gSides[1].startX) + std::abs(gSides[0].startY - gSides[1].startY), 25);
        EXPECT_EQ(mHooks.closedDialogs, std::vector<int32_t>{kRandomMapProgressDialog});
        EXPECT_EQ(mHooks.cursors, std::vector<int32_t>{1});
        EXPECT_EQ(gRandomMapProgress, 0);
        const std::vector<int32_t> cells = {gSides[0].startX, gSides[0].startY, gSides[1].startX, gSides[1].startY};
        if (host) {
            EXPECT_FALSE(Buildings().empty());
            EXPECT_FALSE(Units().empty());
            hostCells = cells;
        } else {
            EXPECT_TRUE(mSent.empty());
            // Both machines agree on the start cells from the same map dice.
            EXPECT_EQ(cells, hostCells);
        }
    }
}

TEST_F(RandomNeutralsTest, CreatureGroupsByDensityAndMapSize) {
    gQuestSetting = 0;
    for (int32_t size : {64, 128}) {
        BuildSquare(size, '.');
        mSent.clear();
        gRandomMapDensity = 4;
        SeedRandom(size);
        (void)PlaceRandomNeutrals();
        // PlaceRandomNeutrals replaces the density with the number of groups it worked out, so it
        // is read back here and must be set to 4 again before each round. A density of 4 with a
        // roll of -2 to 2 gives 2 to 6 groups at 64, and 1.5 times that, 3 to 9, at 128.
        const int32_t groups = gRandomMapDensity;
        if (size == 64) {
            EXPECT_GE(groups, 2);
            EXPECT_LE(groups, 6);
        } else {
            EXPECT_GE(groups, 3);
            EXPECT_LE(groups, 9);
        }
        const std::vector<UnitCreationRecord> units = Units();
        EXPECT_EQ(static_cast<int32_t>(units.size()), groups) << size;
        for (const UnitCreationRecord& unit : units) {
            EXPECT_EQ(unit.player, kNeutralSide);
            const FourCharText text = FourCharCodeText(unit.code);
            EXPECT_TRUE(std::string(text.c_str()) == "ACSH" || std::string(text.c_str()) == "ACCO" ||
                        std::string(text.c_str()) == "ACGO")
                << text.c_str();
        }
    }
    // No density, no creatures.
    mSent.clear();
    gRandomMapDensity = 0;
    (void)PlaceRandomNeutrals();
    EXPECT_TRUE(Units().empty());
}

TEST_F(RandomNeutralsTest, TreasuresByMapSize) {
    struct Case {
        int32_t size;
        int32_t most;
    } cases[] = {{64, 1}, {128, 2}, {192, 4}};
    for (const Case& c : cases) {
        int32_t most = 0;
        for (int32_t seed = 1; seed <= 8; ++seed) {
            BuildSquare(c.size, '.');
            mSent.clear();
            // Set again for each seed, because the call writes to it; 0 keeps creatures out of the
            // way.
            gRandomMapDensity = 0;
            SeedRandom(seed * 31 + c.size);
            (void)PlaceRandomNeutrals();
            std::set<int32_t> chests;
            int32_t treasures = 0;
            for (const GameMessage& message : SentOf(kMapItemCreateMessage)) {
                const MapItemCreateRecord record = MapItemCreateRecord::Decode(message.payload);
                ++treasures;
                // Ids are grouped in blocks of kIdsPerPlayer for each side, so the division yields
                // the owner.
                EXPECT_EQ(record.id / kIdsPerPlayer, kNeutralSide);
                EXPECT_GE(record.tileX, 1);
                EXPECT_LT(record.tileX, c.size);
                // Two sorts of treasure share this message. A detailed one has its facing fixed by
                // valueA (14 gives 0, 15 gives 2, 16 gives 1, 17 gives 3); the other is a chest,
                // with facing 4, whose contents follow in messages of their own.
                if (record.detailed == 1) {
                    EXPECT_GE(record.valueA, 14);
                    EXPECT_LE(record.valueA, 17);
                    EXPECT_GE(record.valueB, 101);
                    EXPECT_LE(record.valueB, 400);
                    const int16_t facings[4] = {0, 2, 1, 3};
                    EXPECT_EQ(record.facing, facings[record.valueA - 14]);
                } else {
                    EXPECT_EQ(record.facing, 4);
                    chests.insert(record.id);
                }
            }
            for (const GameMessage& message : SentOf(kItemRecordMessage)) {
                const ItemRecordMessageRecord record = ItemRecordMessageRecord::Decode(message.payload);
                // The ids were gathered from the creation messages above, so this fails if an item
                // names a holder that is not a chest.
                EXPECT_EQ(chests.count(record.holderId), 1u);
                EXPECT_EQ(record.toMapItem, 1);
                EXPECT_LT(record.slot, record.amount);
            }
            for (const GameMessage& message : SentOf(kMapItemAmountMessage)) {
                const MapItemAmountRecord record = MapItemAmountRecord::Decode(message.payload);
                EXPECT_EQ(chests.count(record.id), 1u);
                EXPECT_GE(record.amount, 1);
                EXPECT_LE(record.amount, 2);
            }
            // The table gives an upper bound only, since a treasure that finds no place is
            // skipped. The check after the seeds asks for at least one in eight tries.
            EXPECT_LE(treasures, c.most) << c.size;
            most = std::max(most, treasures);
        }
        EXPECT_GE(most, 1) << c.size;
    }
}

TEST_F(RandomNeutralsTest, ATreasureWithNowhereToLieIsSkipped) {
    // Water everywhere: every draw fails, the count of draws ends the search and nothing is sent.
    BuildSquare(64, '~');
    // Must follow BuildSquare, which sets the size to 64.
    gRandomMapSize = 200;  // a size of no row of the table: two treasures
    gRandomMapDensity = 0;
    SeedRandom(3);
    EXPECT_TRUE(PlaceRandomNeutrals());
    EXPECT_TRUE(SentOf(kMapItemCreateMessage).empty());
    EXPECT_TRUE(SentOf(kItemRecordMessage).empty());
    // Failing to place treasures is no failure of the whole call: it still returns true and closes
    // the panel.
    EXPECT_EQ(mHooks.closedDialogs, std::vector<int32_t>{kRandomMapProgressDialog});
}

}  // namespace
}  // namespace neutraltest

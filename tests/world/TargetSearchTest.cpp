// The automatic target search on a hand-placed path grid: scores by distance and by whom a
// candidate fights, ties decided by scan order, the attack classes and layers, who is never a
// candidate, the fog, the local player's rules, neutral armed buildings, livestock for eaters and
// hunters; and the distance from a unit to the nearest cell an object holds.

#include "map/FogOfWar.h"
#include "map/Map.h"
#include "net/PlayerState.h"
#include "rules/Alliances.h"
#include "tests/world/UnitValuesFixture.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using unitvalues::Code;
using unitvalues::UnitValuesTest;

// These are slots of two separate tables, gUnitTypes for the first four and gBuildingTypes for the
// rest, which is why both series start at 0.
constexpr int16_t kSearcherType = 0;
constexpr int16_t kFlierType = 1;
constexpr int16_t kSheepType = 2;
constexpr int16_t kCowType = 3;
constexpr int16_t kTowerType = 0;
constexpr int16_t kNeutralTowerType = 1;
constexpr int16_t kHutType = 2;

// A building whose attack and tower target the test sets.
class ArmedBuilding : public Building {
public:
    ArmedBuilding(int32_t id, int16_t owner, const BuildingStats& stats) : Building(id, owner, stats) {}
    // The attack comes from the test's field and the second argument is ignored. It starts at
    // zero, so a building counts as unarmed until a test sets it.
    void GetAttackValues(AttackValues& out, int16_t) const override { out = attack; }
    GameObject* GetTowerTarget() const override { return towerTarget; }
    AttackValues attack{};
    GameObject* towerTarget = nullptr;
};

// Shows only the cells it was given.
class PatchyFog : public FogOfWar {
public:
    PatchyFog() : FogOfWar(true, false) {}
    bool IsCellShown(int32_t x, int32_t y) const override { return shown.count({x, y}) != 0; }
    std::set<std::pair<int32_t, int32_t>> shown;
};

// Holds the map and grid that the search reads through globals. The helpers keep sprite tiles and
// grid cells in step, since the search finds objects by cell while unit scores go by tile.
class TargetSearchTest : public UnitValuesTest {
protected:
    void SetUp() override {
        UnitValuesTest::SetUp();
        std::memset(gBuildingTypes, 0, sizeof gBuildingTypes);
        std::memset(gAlliances, 0, sizeof gAlliances);
        // Each side is allied with itself and no other, so a test that needs an alliance sets just
        // that one entry.
        for (int p = 0; p < kSideCount; ++p) gAlliances[p][p] = 1;
        // The searchers belong to player 0, so with 5 as the local player the rules for the local
        // player stay out of play until a test sets 0.
        gLocalPlayer = 5;
        DefineType(kSearcherType, "AHSW").attackTargets = 1;
        // Movement class 1 is what makes Enemy put a unit on the air layer instead of the ground.
        DefineType(kFlierType, "AGRX").movementClass = 1;
        DefineType(kSheepType, "ACSH");
        DefineType(kCowType, "ACCO");
        DefineBuilding(kTowerType, "BWTC", 3, 1).attackTargets = 3;
        // The damage is set on the type. The neutral building placed from it keeps a zero attack
        // of its own, and the search still takes it as armed.
        DefineBuilding(kNeutralTowerType, "BWTR", 1, 1).attack.damage = 4;
        DefineBuilding(kHutType, "BPSM", 3, 2);
        mMap = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, 64, 64);
        mGrid = std::make_unique<PathGrid>();
        // The grid is created from the map, so the map has to exist first; TearDown releases them
        // in the opposite order.
        ASSERT_TRUE(mGrid->Create(mMap.get(), 64, 64));
        gPathGrid = mGrid.get();
    }
    void TearDown() override {
        // The globals are cleared before what they point at goes away. The fog objects live on the
        // stack of a test body, so no later test may find the old pointer.
        gPathGrid = nullptr;
        gFogOfWar = nullptr;
        mGrid.reset();
        mMap.reset();
        UnitValuesTest::TearDown();
        std::memset(gAlliances, 0, sizeof gAlliances);
        gLocalPlayer = 0;
    }

    BuildingType& DefineBuilding(int16_t slot, const char* code, uint8_t w, uint8_t h) {
        BuildingType& type = gBuildingTypes[slot];
        // The slot is reset as a whole, so nothing from an earlier definition stays; callers add
        // further fields through the returned reference.
        type = BuildingType{};
        type.code = Code(code);
        type.footprintWidth = w;
        type.footprintHeight = h;
        return type;
    }

    // A searcher of player 0 at (10, 10) with an attack of 5.
    Unit& Searcher(int16_t attackClass = 1) {
        // The class belongs to the type, not the unit: a call changes it for every unit of this
        // slot, including searchers made earlier in the same test.
        gUnitTypes[kSearcherType].attackTargets = attackClass;
        // MakeUnit gives the unit a tile but no cells on the grid, so the searcher never turns up
        // in its own scan.
        Unit& unit = *MakeUnit(0, kSearcherType, 0, 10, 10);
        unit.Stats().attack = {5, 0, 0};
        return unit;
    }

    // A unit standing on the grid: its sprite tile and its cell.
    Unit& Enemy(int16_t x, int16_t y, int16_t owner = 1, int16_t slot = kSearcherType) {
        Unit& unit = *MakeUnit(owner, slot, 0, x, y);
        // Any damage above zero will do; it keeps the enemy from being scored as unarmed.
        unit.Stats().attack = {3, 0, 0};
        Occupy(unit, x, y, gUnitTypes[slot].movementClass == 1 ? kAirLayer : kGroundLayer);
        return unit;
    }

    ArmedBuilding& PlaceBuilding(int16_t owner, int16_t slot, int16_t x, int16_t y, const char* code = nullptr) {
        BuildingStats stats{};
        stats.hitPoints = 100;
        stats.typeIndex = slot;
        auto* building = new ArmedBuilding(mManager->AllocateId(owner), owner, stats);
        // A code passed in replaces the type's code on the sprite only, which lets a test give a
        // building of one type the look of another.
        MapSprite* sprite = SpriteFor(*building, code != nullptr ? Code(code) : gBuildingTypes[slot].code,
                                      kSpriteKindBuilding);
        sprite->tileX = x;
        sprite->tileY = y;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
        // return a reference.
        EXPECT_TRUE(mManager->AddToPlayerList(building));
        const BuildingType& type = gBuildingTypes[slot];
        for (int32_t row = y; row < y + type.footprintHeight; ++row) {
            // The tile is the middle column of the top row. A hut of 3 by 2 at (12, 12) starts at
            // 12 - (3 - 1) / 2 = 11 and holds columns 11 to 13 of rows 12 and 13.
            for (int32_t column = x - (type.footprintWidth - 1) / 2;
                 column < x - (type.footprintWidth - 1) / 2 + type.footprintWidth; ++column) {
                Occupy(*building, column, row, kGroundLayer);
            }
        }
        return *building;
    }

    void Occupy(GameObject& object, int32_t x, int32_t y, int32_t layer) {
        // A footprint that leaves the grid fails here before the occupant is written.
        ASSERT_NE(gPathGrid->CellAt(x, y, layer), nullptr);
        gPathGrid->Occupy(x, y, layer, &object);
    }

    GameObject* Search(Unit& searcher, int32_t radius, uint8_t* score, uint8_t floor = 255) {
        // The centre is fixed at (10, 10), the tile where Searcher puts its unit, so the square
        // searched and the distances scored share one origin.
        return mManager->FindBestTarget(searcher.GetOwner(), 10, 10, radius, &searcher, score, floor);
    }

    std::unique_ptr<Map> mMap;
    std::unique_ptr<PathGrid> mGrid;
};

TEST_F(TargetSearchTest, ScoresByDistanceAndByWhomTheTargetFights) {
    struct Case {
        const char* name;
        int16_t distance;
        int16_t fightsOwner;   // owner of the unit the target fights, -1 none
        int16_t damage;
        uint8_t expected;
    };
    // The scores follow 61 - min(distance, 11), plus 30 when the target fights the searcher's side
    // or an ally of it, minus 40 when it is unarmed but fights someone. Unarmed at distance 10 and
    // fighting us gives 51 + 30 - 40 = 41. An unarmed unit without a target loses nothing.
    const Case cases[] = {
        {"next to the searcher", 0, -1, 3, 61},
        {"five away", 5, -1, 3, 56},
        {"eleven away", 11, -1, 3, 50},
        {"beyond eleven", 15, -1, 3, 50},
        {"an unarmed unit that fights nobody", 10, -1, 0, 51},
        {"fights the searcher's side", 10, 0, 3, 81},
        {"fights an ally of the searcher's side", 10, 2, 3, 81},
        {"unarmed and fighting the searcher's side", 10, 0, 0, 41},
        {"unarmed and fighting someone else", 10, 3, 0, 11},
        {"armed and fighting someone else", 10, 3, 3, 51},
    };
    // The row is the side being fought and the column is the searcher's side.
    gAlliances[2][0] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit& searcher = Searcher();
        // The target holds no cells, yet its distance counts: a unit's score goes by its sprite
        // tile, unlike GetDistanceToObject, which looks for held cells.
        Unit& target = *MakeUnit(1, kSearcherType, 0, static_cast<int16_t>(10 + c.distance), 10);
        target.Stats().attack = {c.damage, 0, 0};
        if (c.fightsOwner >= 0) target.SetTarget(MakeUnit(c.fightsOwner, kSearcherType, 0, 40, 40));
        EXPECT_EQ(ObjectManager::ScoreTarget(&searcher, &target), c.expected);
    }
}

TEST_F(TargetSearchTest, BuildingsScoreByTheirTowerTarget) {
    Unit& searcher = Searcher();
    ArmedBuilding& tower = PlaceBuilding(1, kTowerType, 13, 10);
    // Three tiles away gives 61 - 3 = 58. The tower has no attack yet but also no target, so the
    // loss of 40 does not apply.
    EXPECT_EQ(ObjectManager::ScoreTarget(&searcher, &tower), 58);
    tower.towerTarget = MakeUnit(0, kSearcherType, 0, 30, 30);
    EXPECT_EQ(ObjectManager::ScoreTarget(&searcher, &tower), 58 + 30 - 40) << "an unarmed tower that shoots at us";
    tower.attack = {6, 0, 4};
    EXPECT_EQ(ObjectManager::ScoreTarget(&searcher, &tower), 58 + 30);
    gAlliances[2][0] = 1;
    // A unit that fights an ally of the searcher would gain 30 here; a tower gains it only for
    // shooting at the searcher's own side.
    tower.towerTarget = MakeUnit(2, kSearcherType, 0, 30, 30);
    EXPECT_EQ(ObjectManager::ScoreTarget(&searcher, &tower), 58) << "for towers only our own units count";
    // Only the sprite's code differs from a standing hut, and that alone brings the score to 0,
    // the value that means no candidate.
    ArmedBuilding& rubble = PlaceBuilding(1, kHutType, 20, 20, "BRK1");
    EXPECT_EQ(ObjectManager::ScoreTarget(&searcher, &rubble), 0);
}

TEST_F(TargetSearchTest, TiesGoToTheFirstInScanOrder) {
    struct Placed {
        int16_t x;
        int16_t y;
        bool flier;
    };
    struct Case {
        const char* name;
        std::vector<Placed> targets;
        int16_t attackClass;
        size_t winner;
        uint8_t score;
    };
    // The scan goes by row, then column, then ground before air, and only a higher score replaces
    // the one held. (8, 12) and (12, 8) are both 2 away and score 59, so the one in row 8 wins. In
    // the first, second and fourth case the winner is created last, so the order of creation
    // cannot explain the result.
    const Case cases[] = {
        {"the upper row first", {{8, 12, false}, {12, 8, false}}, 1, 1, 59},
        {"the left column first", {{12, 10, false}, {8, 10, false}}, 1, 1, 59},
        {"a nearer one later in the scan wins", {{10, 5, false}, {11, 11, false}}, 1, 1, 60},
        {"the ground layer before the air", {{12, 9, true}, {12, 9, false}}, 3, 1, 59},
        {"a flier earlier in the scan", {{12, 8, true}, {12, 9, false}}, 3, 0, 59},
        {"fliers are not seen by ground-only attackers", {{12, 8, true}, {5, 5, false}}, 1, 1, 56},
        {"class 2 passes ground units for fliers", {{11, 10, false}, {5, 5, true}}, 2, 1, 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case; otherwise the enemies of the case before would still hold
        // cells and be found.
        TearDown();
        SetUp();
        Unit& searcher = Searcher(c.attackClass);
        std::vector<Unit*> placed;
        for (const Placed& p : c.targets) placed.push_back(&Enemy(p.x, p.y, 1, p.flier ? kFlierType : kSearcherType));
        uint8_t score = 0;
        EXPECT_EQ(Search(searcher, 8, &score), placed[c.winner]);
        EXPECT_EQ(score, c.score);
    }
}

TEST_F(TargetSearchTest, ClassTwoTakesBuildingsOnTheGround) {
    Unit& searcher = Searcher(2);
    // Class 2 passes over ground units, but a building on the same layer is taken. The hut's
    // nearest row is 2 away, hence 59.
    ArmedBuilding& hut = PlaceBuilding(1, kHutType, 12, 12);
    uint8_t score = 0;
    EXPECT_EQ(Search(searcher, 8, &score), &hut);
    EXPECT_EQ(score, 59);
}

TEST_F(TargetSearchTest, SearchersThatCannotAttackLeaveTheScoreAlone) {
    Enemy(11, 10);
    for (int16_t attackClass : {0, 4}) {
        Unit& searcher = Searcher(attackClass);
        // 77 is neither the 0 of an empty search nor the 60 this enemy would score, so any write
        // to the score would show.
        uint8_t score = 77;
        EXPECT_EQ(Search(searcher, 8, &score), nullptr) << attackClass;
        EXPECT_EQ(score, 77);
    }
    // Searcher puts the shared type back to class 1 after the loop left it at 4, so only the
    // missing damage can stop this search.
    Unit& unarmed = Searcher();
    unarmed.Stats().attack = {0, 0, 0};
    uint8_t score = 77;
    EXPECT_EQ(Search(unarmed, 8, &score), nullptr);
    EXPECT_EQ(score, 77);
}

TEST_F(TargetSearchTest, OnlyLivingVisibleEnemiesAreCandidates) {
    Unit& searcher = Searcher();
    Enemy(11, 10, 0);                                     // own
    // Set in the searcher's row: it is the searcher's side that counts player 2 as an ally.
    gAlliances[0][2] = 1;
    Enemy(12, 10, 2);                                     // ally
    Enemy(13, 10, kNeutralOwner);                         // neutral
    Enemy(9, 9, 1).SetState(kObjectStateDead);
    Enemy(9, 10, 1).SetHidden(true);
    Enemy(9, 11, 1).Special().invisible = 1;
    PlaceBuilding(kNeutralOwner, kHutType, 10, 12);       // neutral and unarmed
    uint8_t score = 77;
    EXPECT_EQ(Search(searcher, 8, &score), nullptr);
    // The search did run here, so it reports 0, whereas a searcher that cannot attack leaves the
    // caller's value as it was.
    EXPECT_EQ(score, 0) << "nothing found";

    // The corner of the square: 10 + 8 = 18 on both axes is still inside at radius 8, while radius
    // 7 ends at 17.
    Unit& far = Enemy(18, 18);
    EXPECT_EQ(Search(searcher, 8, &score), &far);
    EXPECT_EQ(Search(searcher, 7, &score), nullptr) << "the square ends at the radius";
}

TEST_F(TargetSearchTest, TheFogHidesEnemiesFromHumanPlayers) {
    PatchyFog fog;
    gFogOfWar = &fog;
    Unit& searcher = Searcher();
    Enemy(11, 10);
    Unit& shown = Enemy(15, 15);
    // Only the farther enemy is shown. Without fog the one at (11, 10) would win with 60 against
    // 56, so the result tells whether the fog was asked.
    fog.shown.insert({15, 15});
    uint8_t score = 0;
    EXPECT_EQ(Search(searcher, 8, &score), &shown);
    gComputerPlayer[0] = 1;
    EXPECT_NE(Search(searcher, 8, &score), &shown) << "computer players see through the fog";
}

TEST_F(TargetSearchTest, LocalSearchersAndBuildings) {
    gLocalPlayer = 0;
    ArmedBuilding& hut = PlaceBuilding(1, kHutType, 12, 12);
    ArmedBuilding& tower = PlaceBuilding(0, kTowerType, 10, 10);
    tower.attack = {6, 0, 4};
    uint8_t score = 0;
    // Called directly because Search takes only a Unit, and here the searcher is a building.
    EXPECT_EQ(mManager->FindBestTarget(0, 10, 10, 8, &tower, &score, 255), nullptr)
        << "a tower of the local player never chooses a building";

    // The same side and the same hut, but a unit as the searcher: the ban on choosing buildings
    // holds for the local player's towers, not for its units.
    Unit& searcher = Searcher();
    EXPECT_EQ(Search(searcher, 8, &score), &hut);
    FogOfWar fog(true, false);
    gFogOfWar = &fog;
    gComputerPlayer[0] = 1;   // sees every cell; only the sprite's seen mark is asked
    EXPECT_EQ(Search(searcher, 8, &score), nullptr) << "with fog only buildings it has seen";
    // The mark is on the building's sprite and not on a cell of the fog, so setting it is enough
    // to make the hut a candidate again.
    hut.GetSprite()->seen = 1;
    EXPECT_EQ(Search(searcher, 8, &score), &hut);
    hut.SetHeld(true);
    EXPECT_EQ(Search(searcher, 8, &score), nullptr) << "a building held by a conversion";
    // The hut stays held and the searcher is unchanged; only the local player differs, so side 0
    // is no longer bound by the rule.
    gLocalPlayer = 5;
    EXPECT_EQ(Search(searcher, 8, &score), &hut) << "the held rule is the local player's";
}

TEST_F(TargetSearchTest, TowersOfOtherPlayersChooseBuildings) {
    ArmedBuilding& tower = PlaceBuilding(0, kTowerType, 10, 10);
    tower.attack = {6, 0, 4};
    ArmedBuilding& hut = PlaceBuilding(1, kHutType, 14, 14);
    uint8_t score = 0;
    // The same call as for the local player's tower, but side 0 is not local here and the hut is
    // allowed. At 4 tiles it scores 61 - 4 = 57.
    EXPECT_EQ(mManager->FindBestTarget(0, 10, 10, 8, &tower, &score, 255), &hut);
    EXPECT_EQ(score, 57);
}

TEST_F(TargetSearchTest, ArmedNeutralBuildingsScore21) {
    Unit& searcher = Searcher();
    // An enemy at this distance of 5 would score 56; the neutral building gets a flat 21 instead.
    ArmedBuilding& neutral = PlaceBuilding(kNeutralOwner, kNeutralTowerType, 10, 5);
    uint8_t score = 0;
    EXPECT_EQ(Search(searcher, 8, &score), &neutral);
    EXPECT_EQ(score, 21);
    gGameMode = kGameModeTutorial;
    EXPECT_EQ(Search(searcher, 8, &score), nullptr) << "never in the tutorial";
    // Back to skirmish, or the checks below would pass without the neutral building ever being a
    // candidate.
    gGameMode = kGameModeSkirmish;

    // Row 3 is scanned before the building's row 5, so this enemy is already held with 61 - 7 = 54
    // when the building comes up.
    Unit& earlier = Enemy(10, 3);
    EXPECT_EQ(Search(searcher, 8, &score), &earlier) << "it never replaces an earlier enemy";
    EXPECT_EQ(score, 54);
    earlier.SetState(kObjectStateDead);
    // Row 15 comes after the building, so the search holds 21 first and then moves on to this
    // enemy's 56.
    Unit& later = Enemy(10, 15);
    EXPECT_EQ(Search(searcher, 8, &score), &later) << "a later candidate above 21 replaces it";
    EXPECT_EQ(score, 56);
}

TEST_F(TargetSearchTest, LivestockForEatersAndHunters) {
    struct Case {
        const char* searcher;
        bool hurt;
        int16_t preySlot;
        uint8_t expected;   // 0: not taken
    };
    // Hurt searchers have 20 of 60 hit points: heal = min(40 >> 2, 200) + 1 = 11.
    const Case cases[] = {
        {"AMIX", true, kSheepType, 11}, {"AMIX", true, kCowType, 11}, {"AMIX", false, kSheepType, 0},
        {"ABHX", true, kCowType, 11},   {"ABHX", false, kCowType, 0}, {"ASCA", false, kCowType, 1},
        {"ASCA", false, kSheepType, 0}, {"AOMX", false, kSheepType, 1}, {"AHSW", true, kSheepType, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.searcher) + (c.hurt ? " hurt" : ""));
        TearDown();
        SetUp();
        Unit& searcher = Searcher();
        // The code on the sprite decides who eats or hunts; the type stays the plain armed
        // searcher, so nothing else differs between the cases.
        searcher.GetSprite()->code = Code(c.searcher);
        searcher.Stats().maxHitPoints = 60;
        searcher.Stats().hitPoints = c.hurt ? 20 : 60;
        // The prey is neutral, so no rule but the one for livestock can make it a candidate.
        Unit& prey = Enemy(12, 12, kNeutralOwner, c.preySlot);
        uint8_t score = 0;
        EXPECT_EQ(Search(searcher, 8, &score), c.expected != 0 ? &prey : nullptr);
        EXPECT_EQ(score, c.expected);
    }
}

TEST_F(TargetSearchTest, TheFloorOnlySetsTheStartingScore) {
    Unit& searcher = Searcher();
    Unit& first = Enemy(10, 3);
    // Also 7 away and so tied at 54, but later in the scan: it must not replace the first at
    // either floor.
    Enemy(10, 17);
    uint8_t score = 0;
    EXPECT_EQ(Search(searcher, 8, &score, 20), &first);
    EXPECT_EQ(score, 54);
    // The first enemy's 54 is below the floor of 90 and is still taken, so the floor cannot be
    // used to turn down weak targets.
    EXPECT_EQ(Search(searcher, 8, &score, 90), &first) << "the first candidate is taken whatever its score";
}

TEST_F(TargetSearchTest, DistanceToTheNearestHeldCell) {
    Unit& unit = *MakeUnit(0, kSearcherType, 0, 25, 18);
    ArmedBuilding& hut = PlaceBuilding(1, kHutType, 20, 20);   // columns 19-21, rows 20-21
    // The nearest held cell is (21, 20), which is 4 columns and 2 rows away; the larger of the two
    // counts.
    EXPECT_EQ(ObjectManager::GetDistanceToObject(&unit, &hut), 4);
    EXPECT_EQ(ObjectManager::GetDistanceToObject(nullptr, &hut), -1);
    EXPECT_EQ(ObjectManager::GetDistanceToObject(&unit, nullptr), -1);

    Unit& walker = *MakeUnit(1, kSearcherType, 0, 30, 30);
    // 1000 stands for an object that holds no cell, while -1 is kept for a missing object.
    EXPECT_EQ(ObjectManager::GetDistanceToObject(&unit, &walker), 1000) << "not on its cells";
    Occupy(walker, 30, 30, kGroundLayer);
    // 5 columns and 12 rows apart, so 12.
    EXPECT_EQ(ObjectManager::GetDistanceToObject(&unit, &walker), 12);

    Unit& flier = *MakeUnit(1, kFlierType, 0, 27, 18);
    // A cell on the wrong layer does not count: the type's movement class decides which layer is
    // searched.
    Occupy(flier, 27, 18, kGroundLayer);
    EXPECT_EQ(ObjectManager::GetDistanceToObject(&unit, &flier), 1000) << "a flier holds cells of the air layer";
    Occupy(flier, 27, 18, kAirLayer);
    EXPECT_EQ(ObjectManager::GetDistanceToObject(&unit, &flier), 2);
}


// The scan without any skipping: every cell of the square in row, column and layer order, the
// first of the highest score kept. The random worlds below hold no fog, livestock, neutral or
// allied objects, so among the occupants only the other sides' units and buildings score.
std::pair<const GameObject*, uint8_t> FullScan(const PathGrid& grid, const Unit& searcher, int32_t x, int32_t y,
                                               int32_t radius, bool air) {
    const GameObject* best = nullptr;
    uint8_t bestScore = 0;
    // Both loops are cut to the grid, since the random centres lie anywhere on it and the square
    // may reach over an edge.
    for (int32_t row = std::max(0, y - radius); row <= std::min(grid.Height() - 1, y + radius); ++row) {
        for (int32_t column = std::max(0, x - radius); column <= std::min(grid.Width() - 1, x + radius); ++column) {
            for (int32_t layer = kGroundLayer; layer <= (air ? kAirLayer : kGroundLayer); ++layer) {
                const PathCell* cell = grid.CellAt(column, row, layer);
                if ((cell->flags & kCellOccupied) == 0 || cell->occupant == nullptr) continue;
                if (cell->occupant->GetOwner() == searcher.GetOwner()) continue;
                const uint8_t score = ObjectManager::ScoreTarget(&searcher, cell->occupant);
                // A score equal to the best does not replace it, which is what keeps the first in
                // scan order on a tie.
                if (score != 0 && (best == nullptr || score > bestScore)) {
                    best = cell->occupant;
                    bestScore = score;
                }
            }
        }
    }
    return {best, bestScore};
}

// The grid's occupant marks against the cells.
void ExpectOccupantMarksMatchTheCells(const PathGrid& grid) {
    const int32_t runs = grid.OccupantRunsPerRow();
    for (int32_t layer : {kGroundLayer, kAirLayer}) {
        std::vector<int> marked(static_cast<size_t>(runs) * grid.Height(), 0);
        for (int32_t y = 0; y < grid.Height(); ++y) {
            for (int32_t x = 0; x < grid.Width(); ++x) {
                if (grid.CellAt(x, y, layer)->occupant == nullptr) continue;
                // Each run has one value with a bit for every cell in it. With runs of 8 cells, x
                // = 19 would be bit 3 of run 2. The bits are built from the occupants alone, not
                // from the flags of the cells.
                marked[static_cast<size_t>(y) * runs + x / kOccupantRunCells] |= 1 << x % kOccupantRunCells;
            }
        }
        for (size_t i = 0; i < marked.size(); ++i) {
            // Compared for equality, so a mark left behind by an object that has gone fails just
            // as a missing one does.
            ASSERT_EQ(grid.OccupantRuns(layer)[i], marked[i]) << "layer " << layer << " run " << i;
        }
    }
}

TEST_F(TargetSearchTest, FindsWhatTheFullScanFindsOnRandomWorldsAsOccupantsComeAndGo) {
    // The fixed seed makes a failing world come up again on the next run of the same build.
    std::mt19937 random(4108);
    auto draw = [&](int32_t below) { return static_cast<int32_t>(random() % static_cast<uint32_t>(below)); };
    int found = 0;
    int searches = 0;
    for (int world = 0; world < 40; ++world) {
        SCOPED_TRACE("world " + std::to_string(world));
        // Units of earlier worlds still exist, but without cells the search cannot reach them.
        mGrid->ClearOccupants();
        std::vector<Unit*> units;
        std::vector<ArmedBuilding*> buildings;
        // From an empty grid to a crowded one, and fliers on some worlds only.
        const int unitCount = draw(120);
        // The product is 0 in 7 of 12 draws, giving worlds without fliers; otherwise 1 to 5 units
        // in ten fly on average.
        const int fliersInTen = draw(2) * draw(6);
        for (int i = 0; i < unitCount; ++i) {
            const int16_t slot = draw(10) < fliersInTen ? kFlierType : kSearcherType;
            Unit* unit = MakeUnit(static_cast<int16_t>(draw(4)), slot, 0, static_cast<int16_t>(draw(64)),
                                  static_cast<int16_t>(draw(64)));
            // The fixture's unit only counts its occupations; a unit's own takes the cells.
            unit->Unit::OccupyCells(0);
            units.push_back(unit);
        }
        for (int i = draw(5); i > 0; --i) {
            // Owners 1 to 3 leave out the searcher's side. The tile ranges keep a footprint on the
            // grid: a hut with x = 60 and y = 61 reaches column 61 and row 62.
            buildings.push_back(&PlaceBuilding(static_cast<int16_t>(1 + draw(3)), draw(2) == 0 ? kTowerType : kHutType,
                                               static_cast<int16_t>(1 + draw(60)), static_cast<int16_t>(draw(62))));
        }
        Unit& searcher = Searcher(draw(2) == 0 ? 1 : 3);
        // Read back from the type that Searcher has just set, so the full scan covers the same
        // layers as the search.
        const bool air = gUnitTypes[kSearcherType].attackTargets == 3;
        for (int round = 0; round < 6; ++round) {
            // The marks are checked before the searches, so a fault in them is reported as such
            // and not only as a wrong target.
            ExpectOccupantMarksMatchTheCells(*mGrid);
            for (int i = 0; i < 12; ++i) {
                const auto x = static_cast<int16_t>(draw(64));
                const auto y = static_cast<int16_t>(draw(64));
                const int32_t radius = 1 + draw(14);
                // The search gets its centre as arguments, but scores are measured from the
                // searcher's own tile, so both have to move together.
                searcher.GetSprite()->tileX = x;
                searcher.GetSprite()->tileY = y;
                uint8_t score = 0;
                const GameObject* target = mManager->FindBestTarget(0, x, y, radius, &searcher, &score, 255);
                const auto [expected, expectedScore] = FullScan(*mGrid, searcher, x, y, radius, air);
                ASSERT_EQ(target, expected) << "round " << round << " at " << x << "," << y << " radius " << radius;
                ASSERT_EQ(score, expectedScore);
                found += target != nullptr ? 1 : 0;
                ++searches;
            }
            // Units walk off, come back elsewhere or are taken off the grid; buildings are lifted
            // and put down again, or removed.
            for (Unit* unit : units) {
                switch (draw(6)) {
                case 0:
                    // The old cells are given up while the sprite still has the old tile, and new
                    // ones are taken only after it has moved.
                    unit->ClearFootprint();
                    unit->GetSprite()->tileX = static_cast<int16_t>(draw(64));
                    unit->GetSprite()->tileY = static_cast<int16_t>(draw(64));
                    unit->Unit::OccupyCells(0);
                    break;
                case 1:
                    mGrid->RemoveOccupant(unit);
                    break;
                case 2:
                    // Brings back a unit removed in an earlier round, or has one that still stands
                    // take its cells a second time; the marks must come out right in both cases.
                    unit->Unit::OccupyCells(0);
                    break;
                default:
                    break;
                }
            }
            for (ArmedBuilding* building : buildings) {
                switch (draw(4)) {
                case 0:
                    building->ClearFootprintCells();
                    break;
                case 1:
                    // May follow a lift, a removal or neither, so marking cells that are already
                    // held is covered as well.
                    building->MarkFootprintCells();
                    break;
                case 2:
                    mGrid->RemoveOccupant(building);
                    break;
                default:
                    break;
                }
            }
        }
    }
    // The worlds must put the search to work both ways.
    EXPECT_GT(found, searches / 4);
    // 40 worlds of 6 rounds with 12 searches make 2880, so more than 720 must find a target and at
    // least one must find none. Otherwise the comparison with the full scan would prove little.
    EXPECT_LT(found, searches);
}

}  // namespace

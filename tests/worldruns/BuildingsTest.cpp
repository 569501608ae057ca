// Buildings on the kit's small map through the real frame path, this machine hosting player 0.
// A worker is ordered to build a trainer from its own build menu: it walks there, the host lays
// the site down with the worker inside, the site grows through its construction pictures to its
// full hit points, the worker comes out; selected, the building shows its frame around its
// footprint and its health bar below; it trains a unit that joins player 0. A tower of player 0
// shoots an intruder of player 1 standing in range until its hit points fall. The finished
// trainer with its unit is kept as build/artifacts/buildings.bmp, the tower's shot as
// buildings-tower.bmp.

#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "map/BuildingSprite.h"
#include "rules/BuildOptions.h"
#include "rules/BuildingStats.h"
#include "rules/BuildingType.h"
#include "rules/Resources.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "scenario/GameRunState.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/GameWorldState.h"
#include "tests/worldruns/UnitWorldFixture.h"
#include "world/Building.h"
#include "world/BuildingProducts.h"

#include <cstring>
#include <set>

namespace worldtest {
namespace {

// The build menus a worker offers: race buildings, and the tower with the walls.
constexpr int16_t kRaceBuildingsMenu = 2;
constexpr int16_t kTowersMenu = 8;
constexpr int32_t kBuildSkillAbility = 50;
// The highest level: every tier of the race's buildings is on the menu.
constexpr int16_t kAllTiers = 5;
constexpr int16_t kPlenty = 5000;
constexpr int32_t kFramesPerSecond = 1000 / kFrameMs;

class BuildingsTest : public UnitWorldFixture {
protected:
    void SetUp() override {
        UnitWorldFixture::SetUp();
        gRandomUnseeded = 0;
        SeedRandom(1818);
        // Resources are paid only while a game runs, and only up to the side's limits.
        gGameRunState = kGameRunRunning;
        gSetupLevelOption = kAllTiers;
        for (int p = 0; p < kSideCount; ++p) {
            gSides[p].race = 0;
            gComputerPlayer[p] = 0;
            for (int16_t& amount : gSides[p].resources) amount = kPlenty;
            for (int16_t& limit : gResourceLimits[p].amounts) limit = 30000;
        }
    }
    void TearDown() override {
        UnitWorldFixture::TearDown();
        ResetResourceLimits();
    }

    // The first one-cell walker that builds.
    static int16_t FindBuilderType() {
        for (int16_t i = 0; i < gUnitTypeCount; ++i) {
            const UnitType& t = gUnitTypes[i];
            int16_t skill = 0;
            if (t.movementClass != kMoveWalk || t.footprintWidth > 1 || t.footprintHeight > 1) continue;
            if (t.FindAbility(kBuildSkillAbility, skill) && skill > 0) return i;
        }
        return -1;
    }

    // The first one-cell walker that fights in melee.
    static int16_t FindMeleeType() {
        for (int16_t i = 0; i < gUnitTypeCount; ++i) {
            const UnitType& t = gUnitTypes[i];
            if (t.movementClass != kMoveWalk || t.footprintWidth > 1 || t.footprintHeight > 1) continue;
            if (t.attack.range == 0 && t.attack.damage > 0 && t.hitPoints > 0) return i;
        }
        return -1;
    }

    // The first entry of the worker's menu the predicate takes, code 0 when none.
    static BuildOption PickFromMenu(Unit* worker, int16_t categories, bool (*wanted)(const BuildingType&)) {
        BuildOption menu[kUnitBuildListCapacity] = {};
        const int16_t count = worker->GetCommands(categories, menu, 0);
        for (int16_t i = 0; i < count; ++i) {
            const BuildingType* type = FindBuildingType(menu[i].code);
            if (type != nullptr && menu[i].buildTime > 0 && wanted(*type)) return menu[i];
        }
        return BuildOption{};
    }
    static bool IsKeepCode(uint32_t code) { return FourCharCodeChar(code, 1) == 'K'; }
    static bool IsTrainer(const BuildingType& t) {
        if (IsKeepCode(t.code) || t.attack.damage > 0) return false;
        for (int i = 0; i < t.ValidProductionCount(); ++i) {
            if (FourCharCodeChar(t.production[i].unitCode, 0) == 'A') return true;
        }
        return false;
    }
    static bool IsKeep(const BuildingType& t) { return IsKeepCode(t.code); }
    static bool IsTower(const BuildingType& t) { return t.attack.damage > 0 && t.attack.range > 0; }

    // Whether every cell of the rectangle is open to walkers.
    bool IsOpenArea(int32_t x0, int32_t y0, int32_t w, int32_t h) const {
        for (int32_t y = y0; y < y0 + h; ++y) {
            for (int32_t x = x0; x < x0 + w; ++x) {
                if (x < 1 || y < 1 || x >= mMap->WidthInTiles() - 1 || y >= mMap->HeightInTiles() - 1) return false;
                if (!gPathGrid->IsCellOpen(x, y, 1, kMoveWalk)) return false;
            }
        }
        return true;
    }

    // The reachable cell nearest (x, y) whose building footprint, centred on its column and hanging
    // down from its row, stands with a margin of two open cells all round.
    uint32_t FindBuildingPlace(const std::vector<uint32_t>& open, const BuildingType& type, int32_t x, int32_t y) {
        const int32_t w = std::max<int32_t>(1, type.footprintWidth);
        const int32_t h = std::max<int32_t>(1, type.footprintHeight);
        for (uint32_t c : NearestCells(open, x, y, open.size())) {
            if (IsOpenArea(CellX(c) - (w - 1) / 2 - 2, CellY(c) - 2, w + 4, h + 4)) return c;
        }
        return kNoCell;
    }

    // A finished building of the player standing at the cell, as the site handler makes one.
    Building* AddFinishedBuilding(uint32_t code, int16_t player, uint32_t cell) {
        BuildingStats stats{};
        EXPECT_TRUE(InitBuildingStats(player, code, stats)) << FourCharCodeText(code).c_str();
        auto* sprite = new BuildingSprite(code, 0, 0, 0, -1);
        auto* building = new Building(stats, player, sprite, -1);
        sprite->PlaceAtTile(CellX(cell), CellY(cell), building);
        sprite->seen = 1;
        building->OccupyCells(0);
        building->LinkToPlayerList();
        return building;
    }

    // The player's building of the code, null when there is none.
    Building* FindPlayerBuilding(int16_t player, uint32_t code) const {
        for (GameObject* o = mObjects.FirstObjectOf(player); o != nullptr; o = o->GetNextOfPlayer()) {
            Building* building = ObjectCast<Building>(o);
            if (building != nullptr && building->GetCode() == code) {
                return building;
            }
        }
        return nullptr;
    }

    std::set<int32_t> PlayerUnits(int16_t player, uint32_t code) const {
        std::set<int32_t> ids;
        for (GameObject* o = mObjects.FirstObjectOf(player); o != nullptr; o = o->GetNextOfPlayer()) {
            if (o->GetKind() == kObjectKindUnit && o->GetSprite() != nullptr && o->GetSprite()->GetCode() == code) {
                ids.insert(o->GetId());
            }
        }
        return ids;
    }

    int CountKind(uint8_t kind) const {
        int n = 0;
        for (int32_t row = 0; row < mScene->RowCount(); ++row) {
            for (MapSprite* s = mScene->RowHead(row); s != nullptr; s = s->rowNext) n += s->kind == kind ? 1 : 0;
        }
        return n;
    }

    void CentreView(uint32_t cell) {
        mMap->PlaceView(CellX(cell) - mMap->ViewWidthInTiles() / 2, CellY(cell) - mMap->ViewHeightInTiles() / 2);
    }

    static constexpr uint32_t kNoCell = 0xFFFFFFFFu;
};

TEST_F(BuildingsTest, AWorkerRaisesATrainerFromItsMenuThatThenTrainsAUnit) {
    const std::string path = KitScenario("KitMap64.SCN");
    if (path.empty()) GTEST_SKIP() << "the kit's data folder is not built";
    LoadMapWithPaths(path);
    const int16_t builderType = FindBuilderType();
    ASSERT_GE(builderType, 0) << "the kit has a walker that builds";

    const FreeCell centre = mObjects.FindFreeCell(32, 32, kMoveWalk, nullptr, 0, 0, nullptr, 1);
    ASSERT_NE(centre.x, -1);
    const std::vector<uint32_t> open = ReachableFrom(PackCell(centre.x, centre.y));
    Unit* worker = AddUnit(builderType, 0, open.front());
    const BuildOption trainer = PickFromMenu(worker, kRaceBuildingsMenu, IsTrainer);
    const uint32_t trainerCode = trainer.code;
    const uint32_t keepCode = PickFromMenu(worker, kRaceBuildingsMenu, IsKeep).code;
    ASSERT_NE(trainerCode, 0u) << "the worker's menu offers a building that trains units";
    ASSERT_NE(keepCode, 0u) << "the worker's menu offers a keep";
    const BuildingType& trainerType = *FindBuildingType(trainerCode);

    // A keep of player 0 gives the army room for the trained unit.
    const uint32_t keepCell = FindBuildingPlace(open, *FindBuildingType(keepCode), centre.x - 10, centre.y);
    ASSERT_NE(keepCell, kNoCell);
    AddFinishedBuilding(keepCode, 0, keepCell);
    std::vector<uint32_t> reachable = ReachableFrom(open.front());
    const uint32_t place = FindBuildingPlace(reachable, trainerType, centre.x + 6, centre.y);
    ASSERT_NE(place, kNoCell) << "an open place for " << FourCharCodeText(trainerCode).c_str();
    mObjects.ResetUpdateTimers(gGameTimeMs);
    CentreView(place);

    int16_t before[kResourceCount];
    std::copy(std::begin(gSides[0].resources), std::end(gSides[0].resources), before);
    ASSERT_TRUE(worker->OrderBuild(trainerCode, CellX(place), CellY(place), QueuePlacement::Replace));

    // The walk, the site and its work: the build time and a walk across the map at most.
    const int32_t frameLimit = (trainer.buildTime + 60) * kFramesPerSecond;
    Building* site = nullptr;
    std::set<int32_t> pictures;
    int16_t lastHitPoints = 0;
    int frame = 0;
    for (; frame < frameLimit; ++frame) {
        RunWorldFrame();
        if (site == nullptr) {
            site = FindPlayerBuilding(0, trainerCode);
            if (site == nullptr) continue;
            EXPECT_TRUE(site->IsWorkPending()) << "the site starts as work";
            EXPECT_EQ(site->GetWorker(), worker) << "the worker who laid it down works inside";
            EXPECT_TRUE(worker->IsHidden());
            EXPECT_EQ(site->GetSprite()->GetTileColumn(), CellX(place));
            for (int r = 0; r < kResourceCount; ++r) {
                EXPECT_EQ(gSides[0].resources[r], before[r] - site->GetPaidCost(r)) << "resource " << r;
                EXPECT_EQ(site->GetPaidCost(r), trainer.costs[r]) << "the menu's price, resource " << r;
            }
        }
        if (!site->IsWorkPending()) break;
        pictures.insert(site->GetSprite()->frame);
        ASSERT_GE(site->GetHitPoints(), lastHitPoints) << "a site with its worker inside never loses hit points";
        lastHitPoints = site->GetHitPoints();
    }
    ASSERT_NE(site, nullptr) << "the worker laid down a site of " << FourCharCodeText(trainerCode).c_str();
    ASSERT_LT(frame, frameLimit) << "the site was finished; it stood at " << site->GetWorkPercent() << " % with "
                                 << site->GetHitPoints() << " hit points";
    EXPECT_EQ(pictures, (std::set<int32_t>{0, 1, 2})) << "the site went through its three construction pictures";
    EXPECT_EQ(site->GetHitPoints(), site->GetMaxHitPoints(1)) << "a finished building stands at full hit points";
    EXPECT_EQ(site->GetSprite()->action, 0) << "the finished building shows its own pictures";
    EXPECT_EQ(site->GetWorker(), nullptr);
    EXPECT_FALSE(worker->IsHidden()) << "the worker came out";
    EXPECT_EQ(mObjects.FindById(site->GetId(), 0), site);
    {
        // Selected, its frame is centred on its footprint and its health bar lies below it.
        ASSERT_TRUE(site->Select(false));
        UnitStatusMarks marks;
        const auto* sprite = static_cast<const BuildingSprite*>(site->GetSprite());
        ASSERT_TRUE(sprite->PlanStatusMarks(marks));
        ASSERT_EQ(marks.count, 2);
        int32_t left = 0;
        int32_t top = 0;
        mMap->TileToViewPixel(CellX(place) - (trainerType.footprintWidth - 1) / 2, CellY(place), &left, &top);
        const int32_t right = left + trainerType.footprintWidth * kTileWidth;
        const int32_t bottom = top + trainerType.footprintHeight * kTileHeight;
        const UnitMarkBlit& frameMark = marks.blits[0];
        EXPECT_NEAR(2 * frameMark.x + frameMark.width, left + right, 2) << "the frame's middle across";
        EXPECT_NEAR(2 * frameMark.y + frameMark.height, top + bottom, 2) << "the frame's middle up and down";
        EXPECT_GE(marks.blits[1].y, bottom) << "the health bar lies below the footprint";
        (void)site->Deselect();
        EXPECT_FALSE(site->IsSelected());
    }

    // Training: the first unit the trainer lists, paid for at once.
    ProductList products;
    (void)ListBuildingProducts(*site, products);
    int unitCell = -1;
    for (int k = 0; k < kProductCellCount && unitCell < 0; ++k) {
        if (products.used[k] != 0 && FourCharCodeChar(products.codes[k], 0) == 'A') unitCell = k;
    }
    ASSERT_GE(unitCell, 0) << "the finished trainer lists a unit";
    const std::set<int32_t> earlier = PlayerUnits(0, products.codes[unitCell]);
    std::copy(std::begin(gSides[0].resources), std::end(gSides[0].resources), before);
    ASSERT_TRUE(site->QueueProduction(products.codes[unitCell])) << FourCharCodeText(products.codes[unitCell]).c_str();
    for (int r = 0; r < kResourceCount; ++r) {
        EXPECT_EQ(gSides[0].resources[r], before[r] - products.costs[unitCell][r]) << "resource " << r;
    }
    const int32_t trainLimit = (products.times[unitCell] + 3) * kFramesPerSecond;
    std::set<int32_t> now = earlier;
    for (frame = 0; frame < trainLimit && now.size() == earlier.size(); ++frame) {
        RunWorldFrame();
        now = PlayerUnits(0, products.codes[unitCell]);
    }
    ASSERT_EQ(now.size(), earlier.size() + 1) << "one " << FourCharCodeText(products.codes[unitCell]).c_str()
                                              << " joined player 0 within " << products.times[unitCell] << " s";
    int32_t trainedId = -1;
    for (int32_t id : now) {
        if (earlier.count(id) == 0) trainedId = id;
    }
    const GameObject* trained = mObjects.FindById(trainedId, 0);
    ASSERT_NE(trained, nullptr);
    EXPECT_EQ(trained->GetOwner(), 0);
    EXPECT_GT(trained->GetHitPoints(), 0);
    EXPECT_FALSE(trained->IsHidden());
    const int32_t w = trainerType.footprintWidth;
    const int32_t h = trainerType.footprintHeight;
    const int32_t tx = trained->GetSprite()->GetTileColumn();
    const int32_t ty = trained->GetSprite()->GetTileRow();
    const bool inside = tx >= CellX(place) - (w - 1) / 2 && tx < CellX(place) - (w - 1) / 2 + w &&
                        ty >= CellY(place) && ty < CellY(place) + h;
    EXPECT_FALSE(inside) << "the unit stands outside the trainer at " << tx << "," << ty;
    EXPECT_LE(std::abs(tx - CellX(place)), w + 2);
    EXPECT_LE(std::abs(ty - CellY(place)), h + 2);
    EXPECT_FALSE(site->IsProducing()) << "the queue is empty again";

    for (int i = 0; i < kFramesPerSecond; ++i) RunWorldFrame();
    WriteArtifact("buildings.bmp");
}

TEST_F(BuildingsTest, ATowerShootsAnIntruderStandingInRange) {
    const std::string path = KitScenario("KitMap64.SCN");
    if (path.empty()) GTEST_SKIP() << "the kit's data folder is not built";
    LoadMapWithPaths(path);
    const int16_t builderType = FindBuilderType();
    const int16_t meleeType = FindMeleeType();
    ASSERT_GE(builderType, 0);
    ASSERT_GE(meleeType, 0);

    const FreeCell centre = mObjects.FindFreeCell(32, 32, kMoveWalk, nullptr, 0, 0, nullptr, 1);
    ASSERT_NE(centre.x, -1);
    const std::vector<uint32_t> open = ReachableFrom(PackCell(centre.x, centre.y));
    // The tower is the one on a worker's menu; the worker stands well away from it.
    Unit* worker = AddUnit(builderType, 0, NearestCells(open, centre.x - 20, centre.y, 1).front());
    const uint32_t towerCode = PickFromMenu(worker, kTowersMenu, IsTower).code;
    ASSERT_NE(towerCode, 0u) << "the worker's menu offers a tower";
    const BuildingType& towerType = *FindBuildingType(towerCode);
    const uint32_t towerCell = FindBuildingPlace(open, towerType, centre.x, centre.y);
    ASSERT_NE(towerCell, kNoCell);
    Building* tower = AddFinishedBuilding(towerCode, 0, towerCell);
    ASSERT_GT(tower->Stats().attack.range, 0);

    // The intruder stands just below the tower's footprint, well inside its reach.
    const int32_t reach = std::min<int32_t>(tower->Stats().attack.range, 3);
    const std::vector<uint32_t> around = ReachableFrom(open.front());
    const uint32_t intruderCell =
        NearestCells(around, CellX(towerCell), CellY(towerCell) + towerType.footprintHeight - 1 + reach, 1).front();
    Unit* intruder = AddUnit(meleeType, 1, intruderCell);
    const auto* towerSprite = static_cast<const BuildingSprite*>(tower->GetSprite());
    ASSERT_LE(std::max(std::abs(CellX(intruderCell) - towerSprite->centreTileX),
                       std::abs(CellY(intruderCell) - towerSprite->centreTileY)),
              tower->Stats().attack.range)
        << "the intruder stands in the tower's range";
    const int16_t fullHitPoints = intruder->GetHitPoints();
    const int32_t intruderId = intruder->GetId();
    mObjects.ResetUpdateTimers(gGameTimeMs);
    CentreView(towerCell);

    int missilesSeen = 0;
    bool targeted = false;
    int frame = 0;
    const int frameLimit = 30 * kFramesPerSecond;
    for (; frame < frameLimit; ++frame) {
        // The thinking pass of the machine that thinks for player 0, once a second.
        if (frame % kFramesPerSecond == 0) mObjects.ThinkAll(0);
        targeted = targeted || (tower->HasTowerTarget() && tower->GetTowerTargetId() == intruderId);
        RunWorldFrame();
        missilesSeen = std::max(missilesSeen, CountKind(kSpriteKindMissile));
        const GameObject* living = mObjects.FindById(intruderId, 1);
        if (living == nullptr || living->GetHitPoints() < fullHitPoints) break;
    }
    EXPECT_TRUE(targeted) << "the tower took the intruder as its target";
    EXPECT_GT(missilesSeen, 0) << "the tower's missiles flew";
    ASSERT_LT(frame, frameLimit) << "the intruder was hit within 30 s";
    const GameObject* hit = mObjects.FindById(intruderId, 1);
    if (hit != nullptr) {
        EXPECT_LT(hit->GetHitPoints(), fullHitPoints) << "the intruder's hit points fell";
    }
    EXPECT_EQ(tower->GetHitPoints(), tower->GetMaxHitPoints(1)) << "nothing hurt the tower";
    WriteArtifact("buildings-tower.bmp");
}

}  // namespace
}  // namespace worldtest

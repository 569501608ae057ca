// Unit tasks at buildings on a small open map with a scene, through the real messages (executed at
// once here, this machine hosting): where a build order sends the builder, what a short purse
// announces, the site the host lays down, work crews, the garrison's reach, and the records the
// site, work and crew handlers refuse.

#include "engine/core/FourCharCode.h"
#include "map/BuildingSprite.h"
#include "map/SceneSoundHooks.h"
#include "net/BuildingSiteMessage.h"
#include "net/BuildingWorkMessage.h"
#include "net/GameMessage.h"
#include "rules/SideRecord.h"
#include "scenario/GameRunState.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/GameWorldState.h"
#include "net/UnitAtBuildingMessage.h"
#include "tests/world/UnitWalkWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using walktest::kLocalOwner;
using walktest::kRemoteOwner;

// Tests near the map's edge derive their rows from this size, so they move along if it changes.
constexpr int32_t kMapSize = 20;
constexpr int32_t kBuildSkillAbility = 50;
constexpr uint32_t kBarracks = MakeFourCharCode("BABA");  // first tier of race 0
// Also the upper limit for the hit points in a work record: one case below sends this value plus
// one and expects a refusal.
constexpr int16_t kBarracksHitPoints = 400;
// The building type holds seconds, while the site and work records hold milliseconds, hence the
// factor of 1000 further down.
constexpr int16_t kBarracksSeconds = 20;

// The hook receives no fixture, so what it hears goes into a list at file level, which SetUp
// empties for every test.
std::vector<int16_t> gHeard;

bool RecordAnnouncement(Scene&, int16_t type) {
    gHeard.push_back(type);
    return true;
}

// Adds three building types, full purses and an announcement recorder to the walking world, with
// helpers that put buildings down directly or send the records a player's machine would send.
// Buildings from the helpers belong to the fixture; those laid down by message handlers have to be
// found and freed in TearDown.
class UnitTasksTest : public walktest::UnitWalkWorld {
protected:
    void SetUp() override {
        UnitWalkWorld::SetUp();
        BuildWorld(std::vector<std::string>(kMapSize, std::string(kMapSize, '.')));
        gGameRunState = kGameRunRunning;
        // The hook table is global, so the whole of it is copied before one entry is replaced, and
        // TearDown puts the copy back.
        mSavedHooks = gSceneSoundHooks;
        gSetupLevelOption = 1;
        gSceneSoundHooks.playAnnouncement = RecordAnnouncement;
        gHeard.clear();
        BuildingType& barracks = gBuildingTypes[0];
        // Each row is reset before its fields are set, so nothing from an earlier test stays in
        // the fields not named here. Standing picks a type by these row numbers: 0 barracks, 1
        // tower, 2 mine.
        barracks = BuildingType{};
        barracks.code = kBarracks;
        barracks.footprintWidth = 3;
        barracks.footprintHeight = 3;
        barracks.hitPoints = kBarracksHitPoints;
        barracks.buildTime = kBarracksSeconds;
        for (int16_t& cost : barracks.cost) cost = 50;
        BuildingType& tower = gBuildingTypes[1];
        tower = BuildingType{};
        tower.code = MakeFourCharCode("BWTC");
        tower.footprintWidth = 1;
        tower.footprintHeight = 1;
        BuildingType& mine = gBuildingTypes[2];
        mine = BuildingType{};
        mine.code = MakeFourCharCode("BRGM");
        mine.footprintWidth = 1;
        mine.footprintHeight = 1;
        gBuildingTypeCount = 3;
        // Gives the walkers the ability to build and work. Its value of 1 is also what one worker
        // adds to a crew.
        gUnitTypes[pathtest::kWalker1].abilities[0].kind = kBuildSkillAbility;
        gUnitTypes[pathtest::kWalker1].abilities[0].value = 1;
        for (int p = 0; p < kSideCount; ++p) {
            gSides[p].race = 0;
            gComputerPlayer[p] = 0;
            // With a price of 50 per resource, a purse of 1000 covers a barracks and leaves 950 of
            // each.
            for (int16_t& amount : gSides[p].resources) amount = 1000;
        }
        // The count is global and is cleared last, so that the setup itself does not show in a
        // test's figures.
        ResetDroppedMessageCount();
    }

    void TearDown() override {
        // What the handlers made: the sprite leaves the scene, the building the manager.
        for (int32_t id = 0; id < kIdsPerPlayer * kSideCount; ++id) {
            // Buildings from Standing carry a TestSprite and are skipped here, because unique
            // pointers already own them and a second delete would follow. A BuildingSprite
            // therefore marks what a handler made. An object without a sprite is skipped too,
            // since the cast of a null pointer gives null.
            GameObject* object = mObjects.FindById(id);
            if (object == nullptr || dynamic_cast<BuildingSprite*>(object->GetSprite()) == nullptr) continue;
            auto* building = static_cast<Building*>(object);
            // The sprite is fetched while the building still exists, as the pointer is read
            // through it. Cells, player list and id are also released before the delete, so that
            // none of them is left pointing at freed memory.
            MapSprite* sprite = building->GetSprite();
            building->ClearFootprintCells();
            mObjects.RemoveFromPlayerList(building);
            mObjects.UnregisterId(id);
            delete building;
            delete sprite;
        }
        gSceneSoundHooks = mSavedHooks;
        UnitWalkWorld::TearDown();
    }

    // A finished building of the type row standing at (x, y), found by id, in its owner's list.
    Building* Standing(int16_t owner, int16_t row, int32_t x, int32_t y) {
        BuildingStats stats{};
        stats.typeIndex = row;
        stats.hitPoints = 100;
        stats.maxHitPoints = 100;
        // Sprite and building point at each other: the sprite is made first because the
        // constructor takes it, and SetOwner then closes the link in the other direction.
        auto sprite = std::make_unique<maptest::TestSprite>(gBuildingTypes[row].code, kSpriteKindBuilding);
        sprite->tileX = static_cast<int16_t>(x);
        sprite->tileY = static_cast<int16_t>(y);
        auto building = std::make_unique<Building>(stats, owner, sprite.get(), mObjects.AllocateId(owner));
        sprite->SetOwner(building.get());
        building->OccupyCells(0);
        EXPECT_TRUE(mObjects.AddToPlayerList(building.get()));
        // Moving the unique pointers into the vectors does not move the objects, so the addresses
        // held by the manager and the returned pointer stay good for as long as the fixture keeps
        // them.
        mSprites.push_back(std::move(sprite));
        mBuildings.push_back(std::move(building));
        return mBuildings.back().get();
    }

    Building* Mine(int16_t owner, int32_t x = 15, int32_t y = 15) {
        Building* mine = Standing(owner, 2, x, y);
        // The rate makes this a place where crews can work. A building without one is refused as a
        // site that yields nothing.
        mine->SetRate(0, 3);
        return mine;
    }

    Building* SiteAt(int32_t id) { return mObjects.FindBuilding(id); }

    // Takes the record through its byte form, so a test covers encoding, decoding and the handler
    // together. N has to be the record's encoded size; the overloads below pair it with the right
    // type.
    template <typename Record, size_t N>
    static void Deliver(uint16_t type, const Record& record) {
        // Starts zeroed, so the payload beyond the record's N bytes is 0 and not leftover stack
        // contents.
        GameMessage message = {};
        message.header.type = type;
        uint8_t bytes[N];
        record.Encode(bytes);
        std::memcpy(message.payload, bytes, N);
        // Runs the handler at once, so a test can look at its effects directly after the call.
        ExecuteGameMessage(&message);
    }
    static void Deliver(const BuildingSiteRecord& r) {
        Deliver<BuildingSiteRecord, kBuildingSiteRecordSize>(kBuildingSiteMessage, r);
    }
    static void Deliver(const BuildingWorkRecord& r) {
        Deliver<BuildingWorkRecord, kBuildingWorkRecordSize>(kBuildingWorkMessage, r);
    }
    static void DeliverJoin(const UnitAtBuildingRecord& r) {
        Deliver<UnitAtBuildingRecord, kUnitAtBuildingRecordSize>(kWorkCrewMessage, r);
    }

    // A valid barracks site for the given builder, which tests then spoil one field at a time.
    // With an id of -1 the host picks the id itself.
    static BuildingSiteRecord Site(const Unit* builder, int16_t id = -1) {
        BuildingSiteRecord r;
        r.id = id;
        r.code = kBarracks;
        for (int16_t& cost : r.costs) cost = 50;
        r.buildTimeMs = kBarracksSeconds * 1000;
        r.player = builder->GetOwner();
        r.builderId = static_cast<int16_t>(builder->GetId());
        r.anchorX = 8;
        r.anchorY = 6;
        return r;
    }

    // A site laid down by the host for a builder of player 0 standing at (8, 7).
    Building* LaySite(Unit*& builder) {
        builder = AddWalker(kLocalOwner, 8, 7);
        // Asking for an id uses one up, so the site is expected to get the one after it. The call
        // has to come after the builder is added and directly before the record is delivered, or
        // another object could take that number.
        const int32_t before = mObjects.AllocateId(kLocalOwner) + 1;
        Deliver(Site(builder));
        // Null when no site was laid down, so callers check the result before they use it.
        return SiteAt(before);
    }

    SceneSoundHooks mSavedHooks;
};

// The builder is told to build around the very cell it stands on, so its walk would have no
// length; the order has to name a neighbouring row.
TEST_F(UnitTasksTest, ABuildOrderOnTheOwnCellShiftsTheWalkOneRowDownOrUpNearTheBottom) {
    struct Case {
        int32_t unitY;
        int32_t orderedRow;
    };
    // The centre of a 3-row footprint is one row below its top row; within 3 rows of the
    // bottom the walk goes one row up instead.
    const Case cases[] = {{5, 6}, {kMapSize - 4, kMapSize - 3}, {kMapSize - 3, kMapSize - 4}};
    // With the unit in row 5 the top row is 4 and the centre is row 5, the unit's own cell, so the
    // walk goes to 6. On the 20-row map, row 16 still goes down to 17, while row 17 goes up to 16.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitY);
        Unit* builder = AddWalker(kLocalOwner, 9, c.unitY);
        ASSERT_TRUE(builder->OrderBuild(kBarracks, 9, c.unitY - 1, QueuePlacement::Replace));
        const OrderNode* build = nullptr;
        // The queue may hold other orders beside the build order, so the whole list is walked and
        // the build node picked by its kind.
        for (OrderNode* node = builder->Orders().Head(); node != nullptr; node = node->next) {
            if (node->kind == kOrderBuild) build = node;
        }
        ASSERT_NE(build, nullptr);
        EXPECT_EQ(build->x, 9);
        EXPECT_EQ(build->y, c.orderedRow);
        // The builder stays on the map for the remaining cases, so its orders are dropped here.
        builder->Orders().Clear();
    }
}

TEST_F(UnitTasksTest, AShortPurseAnnouncesResourcesTwoOneZeroAndStopsAtThree) {
    struct Case {
        const char* name;
        std::vector<int> shortOf;
        std::vector<int16_t> heard;
    };
    // Resource 2 is heard as 20, 1 as 19, 0 as 17 and 3 as 18. The order of the checks is 2, 1, 0,
    // 3: a purse short of 0 and 2 gives 20 and then 17.
    const Case cases[] = {
        {"0 and 2", {0, 2}, {20, 17}},
        {"all", {0, 1, 2, 3}, {20, 19, 17, 18}},
        {"3 alone", {3}, {18}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* builder = AddWalker(kLocalOwner, 4, 14);
        // The world is not rebuilt between cases, so the purse is filled again before the named
        // resources are emptied; otherwise the shortages of earlier cases would add up.
        for (int16_t& amount : gSides[kLocalOwner].resources) amount = 1000;
        for (int r : c.shortOf) gSides[kLocalOwner].resources[r] = 0;
        gHeard.clear();
        const bool placed = builder->PlaceBuilding(kBarracks, 4, 10);
        EXPECT_EQ(gHeard, c.heard);
        // One missing resource is enough to prevent the building, even when the other three would
        // cover their part.
        EXPECT_EQ(placed, c.shortOf.empty());
    }
}

// Follows one site from the order to a change of workers, and checks that the progress made by the
// first worker is carried over to the second.
TEST_F(UnitTasksTest, TheHostLaysDownThePaidSiteWithItsBuilderInsideAndWorkersTakeTurns) {
    Unit* builder = nullptr;
    Building* site = LaySite(builder);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(DroppedMessageCount(), 0);
    // Ids are handed out in blocks of kIdsPerPlayer, so the division gives the owner. The site
    // belongs to the builder's player.
    EXPECT_EQ(site->GetId() / kIdsPerPlayer, kLocalOwner);
    EXPECT_TRUE(site->IsWorkPending());
    // A new site starts with 1 hit point, not with the 400 of the finished barracks.
    EXPECT_EQ(site->GetHitPoints(), 1);
    EXPECT_EQ(site->GetWorker(), builder);
    EXPECT_TRUE(builder->IsHidden());
    EXPECT_EQ(site->GetWorkEnd() - site->GetWorkStart(), kBarracksSeconds * 1000);
    EXPECT_EQ(site->GetSprite()->action, 5);
    EXPECT_EQ(site->GetSprite()->GetTileColumn(), 8);
    EXPECT_EQ(site->GetSprite()->GetTileRow(), 6);
    for (int r = 0; r < kResourceCount; ++r) {
        EXPECT_EQ(site->GetPaidCost(r), 50);
        EXPECT_EQ(gSides[kLocalOwner].resources[r], 950);
    }

    // The builder is released at 40 %; another worker carries on from there.
    SetGameTime(gGameTimeMs + 8000);
    BuildingWorkRecord release;
    release.buildingId = site->GetId();
    release.hitPoints = 160;
    release.spriteFrame = 1;
    release.remainingMs = 12000;
    release.totalMs = 20000;
    release.release = 1;
    // A release has to name the worker who is inside; with another id it is refused, as the last
    // test shows.
    release.workerId = builder->GetId();
    release.percent = 40;
    Deliver(release);
    EXPECT_EQ(site->GetWorker(), nullptr);
    EXPECT_FALSE(builder->IsHidden());
    EXPECT_EQ(site->GetHitPoints(), 160);
    EXPECT_EQ(site->GetWorkPercent(), 40);
    EXPECT_EQ(site->GetSprite()->frame, 1);

    Unit* next = AddWalker(kLocalOwner, 12, 12);
    ASSERT_TRUE(next->StartRepair(kLocalOwner, site->GetId(), 12, 12));
    EXPECT_EQ(site->GetWorker(), next);
    EXPECT_TRUE(next->IsHidden());
    // The remaining 12000 ms count from now, while the whole span stays 20000. The start therefore
    // lies 8000 ms in the past, and the site goes on at 40 percent instead of beginning anew.
    EXPECT_EQ(site->GetWorkEnd() - gGameTimeMs, 12000);
    EXPECT_EQ(site->GetWorkEnd() - site->GetWorkStart(), 20000);
    // One worker at a time: a second finds the site taken.
    EXPECT_FALSE(builder->StartRepair(kLocalOwner, site->GetId(), 12, 12));
    // The second worker was turned away before any record went out, so the handlers had nothing to
    // drop.
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(UnitTasksTest, ASiteThatNoLongerFitsIsNotLaidDownAndTheBuilderStaysOut) {
    Unit* builder = AddWalker(kLocalOwner, 8, 7);
    AddWalker(kRemoteOwner, 9, 8);  // inside the footprint
    const int32_t next = mObjects.AllocateId(kLocalOwner) + 1;
    // The record is valid in itself; it is the unit standing in the footprint that stops it. Such
    // a refusal is an ordinary event of play and does not raise the count of dropped messages.
    Deliver(Site(builder));
    EXPECT_EQ(mObjects.FindById(next), nullptr);
    EXPECT_FALSE(builder->IsHidden());
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(UnitTasksTest, CrewsGrowByWorkValueToEightAndOnlyAtTheOwnersSite) {
    Building* mine = Mine(kLocalOwner);
    // Crew() gives write access to the count. Set to 7, it leaves room for exactly one worker.
    mine->Crew() = 7;
    Unit* first = AddWalker(kLocalOwner, 14, 15);
    Unit* second = AddWalker(kLocalOwner, 16, 15);
    ASSERT_TRUE(first->StartWorkAt(kLocalOwner, mine->GetId(), 14, 15));
    EXPECT_EQ(mine->GetCrew(), 8);
    // A worker who joins becomes part of the crew number and leaves play as a unit: its state is
    // dead and its sprite hidden.
    EXPECT_EQ(first->GetState(), kObjectStateDead);
    EXPECT_TRUE(first->IsHidden());
    // A full crew takes nobody more.
    EXPECT_FALSE(second->StartWorkAt(kLocalOwner, mine->GetId(), 16, 15));
    EXPECT_NE(second->GetState(), kObjectStateDead);
    // Two joins racing past eight leave it at eight.
    mine->Crew() = 7;
    // The join is sent directly, past the check for a full crew in StartWorkAt, as if both workers
    // had asked while there was still room. The first brings 7 to 8, the next would make 9 and is
    // held at 8.
    DeliverJoin({static_cast<int16_t>(second->GetId()), kLocalOwner, static_cast<int16_t>(mine->GetId())});
    Unit* third = AddWalker(kLocalOwner, 16, 16);
    DeliverJoin({static_cast<int16_t>(third->GetId()), kLocalOwner, static_cast<int16_t>(mine->GetId())});
    EXPECT_EQ(mine->GetCrew(), 8);

    // At another player's site the worker only stands by it, its order done.
    Building* theirs = Mine(kRemoteOwner, 12, 3);
    Unit* visitor = AddWalker(kLocalOwner, 14, 14);
    // The call reports true because the order is finished, not because the worker joined; the crew
    // stays 0 and the visitor remains in play.
    EXPECT_TRUE(visitor->StartWorkAt(kLocalOwner, theirs->GetId(), 14, 14));
    EXPECT_EQ(theirs->GetCrew(), 0);
    EXPECT_NE(visitor->GetState(), kObjectStateDead);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(UnitTasksTest, AGarrisonIsEnteredFromAtMostFiveCellsInEachDirection) {
    struct Case {
        int32_t dx, dy;
    };
    // Columns and rows are measured separately, so the corner at (5, 5) is still in reach, while 6
    // in one direction is too far even with 0 in the other.
    const Case cases[] = {{5, 5}, {-5, 0}, {0, -5}, {6, 0}, {0, 6}, {-6, -6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        // A new tower for each case starts with an empty garrison, so the expected crew is 1 or 0
        // and not a running total.
        Building* tower = Standing(kLocalOwner, 1, 10, 10);
        Unit* soldier = AddWalker(kLocalOwner, 10 + c.dx, 10 + c.dy);
        const bool expected = std::abs(c.dx) <= 5 && std::abs(c.dy) <= 5;
        EXPECT_EQ(soldier->StartGarrison(kLocalOwner, tower->GetId(), 0, 0), expected);
        EXPECT_EQ(soldier->IsGarrisoned(), expected);
        EXPECT_EQ(tower->GetCrew(), expected ? 1 : 0);
    }
}

// Sends records that each break some rule and checks two things every time: the count of dropped
// messages goes up by exactly one, and the world stays as it was.
TEST_F(UnitTasksTest, TheSiteWorkAndCrewHandlersDropAndCountWhatTheyCannotApply) {
    Unit* builder = nullptr;
    Building* site = LaySite(builder);
    ASSERT_NE(site, nullptr);
    Building* mine = Mine(kLocalOwner);
    Building* tower = Standing(kLocalOwner, 1, 3, 3);
    Unit* idle = AddWalker(kLocalOwner, 2, 16);
    Unit* enemy = AddWalker(kRemoteOwner, 4, 16);
    Unit* fallen = AddWalker(kLocalOwner, 6, 16);
    // Taken out of play but not deleted, since its id is still read for a crew record below.
    fallen->RemoveFromPlay(false);
    // Ids are wider in the objects than in the records. The explicit cast is needed because the
    // records are filled in braces, where a narrowing conversion does not compile.
    const auto id16 = [](const GameObject* o) { return static_cast<int16_t>(o->GetId()); };

    struct SiteCase {
        const char* name;
        // A plain function pointer suits lambdas without captures, so the ids known only at run
        // time are passed in as arguments.
        void (*spoil)(BuildingSiteRecord&, int16_t taken, int16_t enemyId, int16_t hiddenId);
    };
    const SiteCase sites[] = {
        {"id of another player's block", [](BuildingSiteRecord& r, int16_t, int16_t, int16_t) { r.id = 2001; }},
        {"id already taken", [](BuildingSiteRecord& r, int16_t taken, int16_t, int16_t) { r.id = taken; }},
        {"another player's builder", [](BuildingSiteRecord& r, int16_t, int16_t e, int16_t) { r.builderId = e; }},
        {"a builder already inside", [](BuildingSiteRecord& r, int16_t, int16_t, int16_t h) { r.builderId = h; }},
        {"no building type", [](BuildingSiteRecord& r, int16_t, int16_t, int16_t) { r.code = MakeFourCharCode("BZZZ"); }},
        {"no build time", [](BuildingSiteRecord& r, int16_t, int16_t, int16_t) { r.buildTimeMs = 0; }},
        {"a negative cost", [](BuildingSiteRecord& r, int16_t, int16_t, int16_t) { r.costs[2] = -1; }},
    };
    for (const SiteCase& c : sites) {
        SCOPED_TRACE(c.name);
        // Built afresh for each case around the idle worker, so a spoiled field does not carry
        // over. Id 40 is free and lies in the block of player 0, which leaves the spoiled field as
        // the reason for the refusal.
        BuildingSiteRecord r = Site(idle, 40);
        c.spoil(r, id16(site), id16(enemy), id16(builder));
        ResetDroppedMessageCount();
        Deliver(r);
        EXPECT_EQ(DroppedMessageCount(), 1);
        EXPECT_EQ(mObjects.FindById(40), nullptr);
        EXPECT_FALSE(idle->IsHidden());
    }

    // Sound in its own figures: 10000 of 20000 ms left is 50 percent. It is refused because the
    // builder from LaySite is still inside the site.
    BuildingWorkRecord start;
    start.buildingId = site->GetId();
    start.hitPoints = 100;
    start.remainingMs = 10000;
    start.totalMs = 20000;
    start.workerId = idle->GetId();
    start.percent = 50;
    struct WorkCase {
        const char* name;
        BuildingWorkRecord record;
    };
    // Works on a copy, so start stays unchanged for the next case. The auto parameter accepts
    // lambdas with and without captures.
    auto with = [&](auto change) {
        BuildingWorkRecord r = start;
        change(r);
        return r;
    };
    // Several cases sit one step past a limit: 401 hit points for a building of 400, picture 3
    // where the count starts at 0, and 20001 ms left of 20000.
    const WorkCase works[] = {
        {"a second worker", start},
        {"a finished building", with([&](BuildingWorkRecord& r) { r.buildingId = mine->GetId(); })},
        {"no such building", with([](BuildingWorkRecord& r) { r.buildingId = 1999; })},
        {"a building as the worker", with([&](BuildingWorkRecord& r) { r.workerId = tower->GetId(); })},
        {"another player's worker", with([&](BuildingWorkRecord& r) { r.workerId = enemy->GetId(); })},
        {"hit points above the maximum", with([](BuildingWorkRecord& r) { r.hitPoints = kBarracksHitPoints + 1; })},
        {"a fourth site picture", with([](BuildingWorkRecord& r) { r.spriteFrame = 3; })},
        {"no total", with([](BuildingWorkRecord& r) { r.totalMs = 0; })},
        {"remaining beyond the total", with([](BuildingWorkRecord& r) { r.remainingMs = 20001; })},
        {"a flag of 2", with([](BuildingWorkRecord& r) { r.release = 2; })},
        {"release naming another worker", with([](BuildingWorkRecord& r) { r.release = 1; })},
    };
    for (const WorkCase& c : works) {
        SCOPED_TRACE(c.name);
        ResetDroppedMessageCount();
        Deliver(c.record);
        EXPECT_EQ(DroppedMessageCount(), 1);
        // A refused record must not be applied in part: the first builder is still inside, the hit
        // points are still 1, and the idle worker has not been hidden.
        EXPECT_EQ(site->GetWorker(), builder);
        EXPECT_EQ(site->GetHitPoints(), 1);
        EXPECT_FALSE(idle->IsHidden());
    }

    struct CrewCase {
        const char* name;
        UnitAtBuildingRecord record;
    };
    // The fields are unit, player and building, in that order. The mine is a valid place and the
    // idle worker a valid unit, so each record fails through what it puts in their place or
    // through its player number.
    const CrewCase crews[] = {
        {"a tower's garrison word", {id16(idle), kLocalOwner, id16(tower)}},
        {"a site that yields nothing", {id16(idle), kLocalOwner, id16(site)}},
        {"another player's site", {id16(enemy), kRemoteOwner, id16(mine)}},
        {"a unit out of play", {id16(fallen), kLocalOwner, id16(mine)}},
        {"a unit inside a site", {id16(builder), kLocalOwner, id16(mine)}},
        {"player 7", {id16(idle), 7, id16(mine)}},
    };
    for (const CrewCase& c : crews) {
        SCOPED_TRACE(c.name);
        ResetDroppedMessageCount();
        DeliverJoin(c.record);
        EXPECT_EQ(DroppedMessageCount(), 1);
        // Neither crew count has moved, and the idle worker has not been used up by any of the
        // refused joins.
        EXPECT_EQ(mine->GetCrew(), 0);
        EXPECT_EQ(tower->GetCrew(), 0);
        EXPECT_NE(idle->GetState(), kObjectStateDead);
    }
}

}  // namespace

// Creation messages 253 (unit) and 271 (building): records encoded at their offsets, handlers that
// drop what they cannot trust, the host's part of a request, and the flush that makes buildings
// before units and the newest of each first.

#include "tests/net/UnitMessageWorld.h"

#include "engine/core/LittleEndian.h"
#include "engine/sprites/SpriteSet.h"
#include "heroes/data/PlayerHeroState.h"
#include "net/BuildingCreationMessage.h"
#include "net/ObjectCreation.h"
#include "net/UnitCreationMessage.h"
#include "rules/BuildingStats.h"
#include "rules/TypeLookup.h"
#include "world/PlayerHeroes.h"

#include <cstring>
#include <vector>

namespace nettest {
namespace {

// Feeds encoded creation records through ExecuteGameMessage and checks what gets queued, dropped
// or finally made. The static helpers build a valid unit or building record for a map cell, and a
// test then breaks one field or sends it as it is. Handlers only fill the pending queues; objects
// appear when FlushPendingCreations runs, so the pending counts are read before the flush and the
// player lists after it. The fixture frees its buildings itself, before the base class tears down
// the world they stand in.
class CreationMessagesTest : public UnitMessageWorld {
protected:
    void SetUp() override {
        UnitMessageWorld::SetUp();
        DefineOneCellTower();
    }
    void TearDown() override {
        FreeBuildings();
        UnitMessageWorld::TearDown();
    }
    // Walks every side's list and frees only the buildings; units are passed over and stay listed.
    void FreeBuildings() {
        for (int p = 0; p < kSideCount; ++p) {
            for (GameObject* o = mObjects.FirstObjectOf(p); o != nullptr;) {
                // The link to the next object lives in this one, so it is read before the object
                // can be destroyed.
                GameObject* next = o->GetNextOfPlayer();
                if (o->GetKind() == kObjectKindBuilding) {
                    // Fetched now because the sprite is deleted last, when the object that knows
                    // it is already gone.
                    MapSprite* sprite = o->GetSprite();
                    mScene->ForgetSprite(sprite);
                    // The object leaves both the player list and the id table before it is freed,
                    // so neither can lead to freed memory.
                    mObjects.RemoveFromPlayerList(o);
                    mObjects.UnregisterId(o->GetId());
                    o->Destroy(kDestroyFree);
                    delete sprite;
                }
                o = next;
            }
        }
    }
    // Takes a cell and stores the pixel at its centre, cells being 32 by 24 pixels: cell (3, 3)
    // gives 3 * 32 + 16 = 112 and 3 * 24 + 12 = 84.
    static UnitCreationRecord UnitAt(int32_t id, int32_t player, int32_t x, int32_t y) {
        UnitCreationRecord record;
        record.id = id;
        record.player = player;
        record.code = WalkerCode();
        record.pixelX = static_cast<int16_t>(x * 32 + 16);
        record.pixelY = static_cast<int16_t>(y * 24 + 12);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
        // return a record.
        EXPECT_TRUE(InitUnitStats(static_cast<int16_t>(player), record.code, record.stats));
        // Has to agree with the record's player: the handler drops a unit whose stats name another
        // side.
        record.stats.side = static_cast<int16_t>(player);
        return record;
    }
    static BuildingCreationRecord BuildingAt(int32_t id, int32_t player, int32_t x, int32_t y) {
        BuildingCreationRecord record;
        record.id = id;
        record.player = player;
        record.code = gBuildingTypes[0].code;
        record.pixelX = static_cast<int16_t>(x * 32 + 16);
        record.pixelY = static_cast<int16_t>(y * 24 + 12);
        EXPECT_TRUE(InitBuildingStats(static_cast<int16_t>(player), record.code, record.stats));
        record.stats.side = static_cast<int16_t>(player);
        return record;
    }
    // Size must be the record's own encoded size, since Encode writes into a buffer of exactly
    // that length. The rest of the payload stays zero. The handler has finished when this returns,
    // so a test can check its effect on the next line.
    template <typename Record, int Size>
    static void Execute(uint16_t type, const Record& record) {
        GameMessage message = {};
        message.header.type = type;
        uint8_t payload[Size];
        record.Encode(payload);
        std::memcpy(message.payload, payload, Size);
        ExecuteGameMessage(&message);
    }
    static void ExecuteUnit(const UnitCreationRecord& r) {
        Execute<UnitCreationRecord, kUnitCreationRecordSize>(kUnitCreationMessage, r);
    }
    static void ExecuteBuilding(const BuildingCreationRecord& r) {
        Execute<BuildingCreationRecord, kBuildingCreationRecordSize>(kBuildingCreationMessage, r);
    }
};

TEST_F(CreationMessagesTest, HandlersDropWhatTheyCannotTrust) {
    struct Case {
        UnitCreationRecord record;
        const char* what;
    };
    std::vector<Case> cases;
    // Each case starts again from a record that would be accepted and spoils one thing, so a drop
    // can only come from that field.
    UnitCreationRecord r = UnitAt(2001, 1, 3, 3);
    r.player = 7;
    cases.push_back({r, "player 7"});
    r = UnitAt(2001, 1, 3, 3);
    r.stats.side = 2;
    cases.push_back({r, "stats of another owner"});
    // Ids are handed out in blocks per player: 2001 belongs to player 1, while 4001 already lies
    // in player 2's block and does not fit the record's player.
    r = UnitAt(4001, 1, 3, 3);
    cases.push_back({r, "an id of player 2's block"});
    r = UnitAt(2001, 1, 3, 3);
    r.code = MakeSpriteCode("AZZZ");
    cases.push_back({r, "no such type"});
    r = UnitAt(2001, 1, 3, 3);
    r.pixelX = -4;
    cases.push_back({r, "off the map"});
    r = UnitAt(2001, 1, 3, 3);
    r.retinueFlag = 2;
    cases.push_back({r, "retinue flag 2"});
    for (const Case& c : cases) {
        // The count adds up over messages, so it starts from zero for each case and 1 means this
        // very record.
        ResetDroppedMessageCount();
        ExecuteUnit(c.record);
        EXPECT_EQ(DroppedMessageCount(), 1) << c.what;
    }
    BuildingCreationRecord b = BuildingAt(2001, 1, 3, 3);
    b.frame = -1;
    ResetDroppedMessageCount();
    ExecuteBuilding(b);
    EXPECT_EQ(DroppedMessageCount(), 1);
    // Nothing has been flushed, so an empty queue here covers all the records above: a dropped one
    // must not be left waiting as well.
    EXPECT_EQ(PendingUnitCreationCount(), 0);
    EXPECT_EQ(PendingBuildingCreationCount(), 0);
}

TEST_F(CreationMessagesTest, TheHostGivesIdsAndTheFlushMakesBuildingsFirstNewestFirst) {
    // A request (id -1) on the host comes back with the player's next id.
    ExecuteUnit(UnitAt(-1, 1, 2, 2));
    ASSERT_EQ(PendingUnitCreationCount(), 1);
    ExecuteUnit(UnitAt(2500, 1, 12, 2));
    ExecuteBuilding(BuildingAt(-1, 3, 15, 8));
    ASSERT_EQ(PendingBuildingCreationCount(), 1);
    EXPECT_EQ(UnitCount(), 0) << "nothing exists before the flush";
    std::vector<int32_t> made;
    FlushPendingCreations();
    for (int p = 0; p < kSideCount; ++p) {
        for (GameObject* o = mObjects.FirstObjectOf(p); o != nullptr; o = o->GetNextOfPlayer()) {
            made.push_back(o->GetId());
        }
    }
    ASSERT_EQ(made.size(), 3u);
    EXPECT_NE(mObjects.FindById(2500), nullptr);
    GameObject* requested = nullptr;
    for (GameObject* o = mObjects.FirstObjectOf(1); o != nullptr; o = o->GetNextOfPlayer()) {
        // The test cannot know which id the host chose, so it takes player 1's other unit.
        if (o->GetId() != 2500) requested = o;
    }
    ASSERT_NE(requested, nullptr);
    // Dividing an id by the block size gives its owner, here player 1.
    EXPECT_EQ(requested->GetId() / kIdsPerPlayer, 1);
    // The newest unit was made first, so it joined its player's list first.
    EXPECT_EQ(mObjects.FirstObjectOf(1)->GetId(), 2500);
    ASSERT_NE(mObjects.FirstObjectOf(3), nullptr);
    EXPECT_EQ(mObjects.FirstObjectOf(3)->GetKind(), kObjectKindBuilding);
    EXPECT_EQ(PendingUnitCreationCount(), 0);

    // A hero becomes its player's hero, its pool empty.
    UnitCreationRecord hero = UnitAt(4100, 2, 6, 6);
    // This flag in the stats is what makes the flush enter the unit in the player hero tables.
    hero.stats.heroFlag = 1;
    hero.experience = 40;
    ExecuteUnit(hero);
    FlushPendingCreations();
    ASSERT_NE(mObjects.FindById(4100), nullptr);
    EXPECT_EQ(gPlayerHeroes[2], mObjects.FindById(4100));
    EXPECT_EQ(gPlayerHeroIds[2], 4100);
    EXPECT_EQ(gPlayerHeroStates[2].mana, 0);
    EXPECT_EQ(gPlayerHeroStates[2].experience, 40);
    // The tables are global and would still point at this test's hero when the next test runs.
    gPlayerHeroes[2] = nullptr;
    gPlayerHeroIds[2] = -1;

    // A client's request does nothing here: only the host answers it.
    gNetSession = nullptr;
    NetSession client(kSkarnholdApplicationGuid);
    client.SetHost(false);
    gNetSession = &client;
    ExecuteUnit(UnitAt(-1, 1, 4, 4));
    EXPECT_EQ(PendingUnitCreationCount(), 0);
    // The session is a local variable, so the global pointer must let go of it before the function
    // ends.
    gNetSession = nullptr;
}

}  // namespace
}  // namespace nettest

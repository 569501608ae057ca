// Object ids in two worlds: a host and a client over one map, each with its own object manager,
// path grid, scene and session, and every registered global swapped with the machine that runs.
// What a machine sends waits in its outbox until the test carries it to the other one, so a test
// can lose, hold back or reorder messages as a network would.

#include "tests/net/UnitMessageWorld.h"

#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "engine/core/Options.h"
#include "engine/sprites/SpriteSet.h"
#include "net/BuildingCreationMessage.h"
#include "net/BuildingStateMessage.h"
#include "net/CreationMutex.h"
#include "net/MessageRecord.h"
#include "net/ObjectCreation.h"
#include "net/ObjectQueryMessage.h"
#include "net/ObjectStateMessage.h"
#include "net/UnitCreationMessage.h"
#include "net/UnitStateMessage.h"
#include "platform/win/PlatformMutex.h"
#include "rules/BuildingStats.h"
#include "rules/ResearchState.h"
#include "rules/TypeLookup.h"
#include "scenario/GameMode.h"
#include "scenario/GameWorldState.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace nettest {
namespace {

// A message with this target is handed over by Deliver only when the receiving machine is the
// host.
constexpr int32_t kToHost = 1;

// One side of the exchange: its session, what it has sent, and its globals while it is set aside.
// A snapshot in saved is only as fresh as the last switch away from the machine, so it is
// meaningful only while the other one runs.
struct Machine {
    explicit Machine(bool host) : isHost(host) { session.SetHost(host); }
    bool isHost;
    NetSession session{kSkarnholdApplicationGuid};
    std::unique_ptr<StateSnapshot> saved;  // its globals while the other machine runs
    std::vector<GameMessage> outbox;
    // Runs inside a send, after the message is in the outbox: the transport pumping mid-send.
    std::function<void(const GameMessage&)> duringSend;
};

// The session's outgoing tap, with the Machine as its context. The message is stored before the
// hook runs, so anything the hook causes to be sent lands behind it in the outbox. The hook gets
// the caller's message, not the stored copy, because a nested send can make the vector reallocate.
void RecordSend(void* context, const GameMessage& message) {
    auto* machine = static_cast<Machine*>(context);
    machine->outbox.push_back(message);
    if (machine->duringSend) machine->duringSend(message);
}

// Px and Py give the pixel at the middle of a 32 by 24 tile: tile 3 gives x = 3 * 32 + 16 = 112
// and y = 3 * 24 + 12 = 84.
int32_t Px(int32_t tile) { return tile * 32 + 16; }
int32_t Py(int32_t tile) { return tile * 24 + 12; }

class ObjectIdAuthorityTest : public UnitMessageWorld {
protected:
    // Builds the host's world first and saves it, then points the same globals at the client's
    // objects, and ends by switching back. Every test therefore starts with the host running, game
    // time 10000 and both outboxes still to be filled by the test.
    void SetUp() override {
        UnitMessageWorld::SetUp();
        DefineOneCellTower();
        gInGame = 1;
        SetGameTime(10000);
        mHost.session.SetOutgoingTap(RecordSend, &mHost);
        gNetSession = &mHost.session;
        gLocalPlayer = 0;
        // Taken before the first client assignment below, so the snapshot still holds the host's
        // grid, sector map, scene, object manager, session and player 0.
        mHost.saved = std::make_unique<StateSnapshot>();

        // The client: the same map, a grid, sector map, scene and id table of its own, player 1.
        // A new grid discards the sector map in use, so the host's is put aside first.
        gSectorMap = nullptr;
        mClientGrid = std::make_unique<PathGrid>();
        ASSERT_TRUE(mClientGrid->Create(gMap, mWidth, mHeight));
        gPathGrid = mClientGrid.get();
        PathSearch::BuildTerrainCache();
        // The client must have got a sector map of its own by now; TearDown deletes that one
        // separately from the host's.
        ASSERT_NE(gSectorMap, nullptr);
        mClientScene = std::make_unique<Scene>(mHeight);
        gScene = mClientScene.get();
        gObjects = &mClientObjects;
        mClient.session.SetOutgoingTap(RecordSend, &mClient);
        gNetSession = &mClient.session;
        gLocalPlayer = 1;
        // The client's globals are the live ones here and have not been saved, so mRunning is set
        // by hand. RunOn then has a machine to save them into before it restores the host's.
        mRunning = &mClient;
        RunOn(mHost);
    }

    // Clears the client's world under the client's globals, then the host's under its own. Objects
    // go before the scene's sprites, because FreeObjects still reaches each sprite through its
    // object. The base class tears down last and needs the host's globals in place.
    void TearDown() override {
        RunOn(mClient);
        FreeObjects();
        mClientScene->DeleteAllSprites();
        delete gSectorMap;
        gSectorMap = nullptr;
        RunOn(mHost);
        FreeObjects();
        // The session is a member of this fixture, so the global pointer to it is dropped before
        // the fixture goes away.
        gNetSession = nullptr;
        UnitMessageWorld::TearDown();
    }

    // Puts the running machine's globals aside and brings the other's back.
    void RunOn(Machine& machine) {
        // Restoring the running machine's own snapshot would take it back to its last switch and
        // lose everything it has done since.
        if (mRunning == &machine) return;
        // The save has to come before the restore, which overwrites the same globals.
        mRunning->saved = std::make_unique<StateSnapshot>();
        machine.saved->Restore();
        mRunning = &machine;
    }

    // Carries what one machine sent to the other, in order; requests to the host reach only it.
    void Deliver(Machine& from, Machine& to) {
        std::vector<GameMessage> mail;
        // The outbox is emptied before any handler runs, so a message is delivered once, and
        // replies collect in the receiver's own outbox for a later Deliver. The receiver is left
        // running afterwards, which many tests rely on.
        mail.swap(from.outbox);
        RunOn(to);
        for (GameMessage& message : mail) {
            // Mail addressed to the host but carried to a client is silently discarded here, as is
            // any target other than these two.
            if (message.header.target == kGameMessageToAll || (message.header.target == kToHost && to.isHost)) {
                ExecuteGameMessage(&message);
            }
        }
    }

    // Makes the objects whose creations are queued on that machine and leaves it running. Until
    // then a creation is only counted as pending, and the object manager does not find its id.
    void Flush(Machine& machine) {
        RunOn(machine);
        FlushPendingCreations();
    }

    // Every object of the running machine, units and buildings.
    static void FreeObjects() {
        for (int p = 0; p < kSideCount; ++p) {
            // Each pass takes the head of the list again, since the body removes that object from
            // it. The sprite pointer is read first because the object cannot be asked for it after
            // Destroy, and the sprite itself is deleted last.
            while (GameObject* object = gObjects->FirstObjectOf(p)) {
                MapSprite* sprite = object->GetSprite();
                if (Unit* unit = ObjectCast<Unit>(object)) unit->ClearFootprint();
                if (object->GetKind() == kObjectKindBuilding) gScene->ForgetSprite(sprite);
                gObjects->RemoveFromPlayerList(object);
                gObjects->UnregisterId(object->GetId());
                object->Destroy(kDestroyFree);
                delete sprite;
            }
        }
    }

    static UnitStats WalkerStats(int16_t player) {
        UnitStats stats{};
        // EXPECT rather than ASSERT, because an ASSERT can only be used in a function that returns
        // void. If the lookup fails, the test is marked as failed but carries on with these stats.
        EXPECT_TRUE(InitUnitStats(player, WalkerCode(), stats));
        return stats;
    }
    static BuildingStats TowerStats(int16_t player) {
        BuildingStats stats{};
        EXPECT_TRUE(InitBuildingStats(player, gBuildingTypes[0].code, stats));
        return stats;
    }
    // What this does depends on the running machine: the host assigns an id, broadcasts and queues
    // the unit, while a client only sends a request with id -1.
    static void SendWalker(int16_t player, int32_t x, int32_t y) {
        SendCreateUnitMessage(WalkerCode(), player, Px(x), Py(y), WalkerStats(player), false, 0, -1, 0);
    }
    static void SendTower(int16_t player, int32_t x, int32_t y) {
        SendCreateBuildingMessage(gBuildingTypes[0].code, 0, 0, 0, Px(x), Py(y), TowerStats(player), false);
    }

    // The ids of a player's list on the running machine, in list order (oldest first).
    static std::vector<int32_t> ListOf(int player) {
        std::vector<int32_t> ids;
        for (GameObject* o = gObjects->FirstObjectOf(player); o != nullptr; o = o->GetNextOfPlayer()) {
            ids.push_back(o->GetId());
        }
        return ids;
    }

    // Lets a test compare a whole outbox in one check, so a message that is missing, extra or out
    // of order fails it.
    static std::vector<uint16_t> Types(const std::vector<GameMessage>& mail) {
        std::vector<uint16_t> types;
        for (const GameMessage& m : mail) types.push_back(m.header.type);
        return types;
    }

    // A unit of player 0 made on the host at the current game time, its creation lost on the way.
    int32_t HostUnitTheClientMissed(int32_t x, int32_t y) {
        RunOn(mHost);
        SendWalker(0, x, y);
        // The host picks the id during the send, so it can be read from the last message before
        // the unit itself exists.
        const int32_t id = ReadRecord<UnitCreationRecord>(&mHost.outbox.back()).id;
        FlushPendingCreations();
        // This is the loss: the client never sees the message. It empties the whole outbox, so
        // anything else the host had waiting is lost as well.
        mHost.outbox.clear();
        return id;
    }

    // The client meets the id and asks about it; its question reaches the host at host time now.
    void ClientAsksAt(int32_t id, int32_t now) {
        // The client's outbox must be empty on entry, since the check below compares all of it.
        // The host is left running with its reply, if it gave one, in its outbox.
        RunOn(mClient);
        EXPECT_FALSE(ValidateObjectId(id));
        ASSERT_EQ(Types(mClient.outbox), std::vector<uint16_t>{kObjectQueryMessage});
        RunOn(mHost);
        // Set after the switch and before the delivery, because the host measures the age of the
        // id against its own game time while it handles the question.
        SetGameTime(now);
        Deliver(mClient, mHost);
    }

    Machine mHost{true};
    Machine mClient{false};
    Machine* mRunning = nullptr;
    ObjectManager mClientObjects;
    std::unique_ptr<PathGrid> mClientGrid;
    std::unique_ptr<Scene> mClientScene;
};

TEST_F(ObjectIdAuthorityTest, AClientsRequestIsNumberedByTheHostAndMadeOnBothMachines) {
    RunOn(mClient);
    SendWalker(1, 3, 3);
    EXPECT_EQ(PendingUnitCreationCount(), 0) << "the request itself makes nothing on the client";
    ASSERT_EQ(mClient.outbox.size(), 1u);
    EXPECT_EQ(mClient.outbox[0].header.target, kToHost);
    EXPECT_EQ(ReadRecord<UnitCreationRecord>(&mClient.outbox[0]).id, -1);

    // The host turns the request into an answer: it fills in the id, sends the message to all and
    // queues the unit for itself. The client queues its copy only when that answer arrives, so
    // both machines make the unit from the same message.
    Deliver(mClient, mHost);
    ASSERT_EQ(mHost.outbox.size(), 1u);
    const auto answer = ReadRecord<UnitCreationRecord>(&mHost.outbox[0]);
    EXPECT_EQ(answer.id, 1 * kIdsPerPlayer) << "the first id of the player's block";
    EXPECT_EQ(mHost.outbox[0].header.target, kGameMessageToAll);
    EXPECT_EQ(PendingUnitCreationCount(), 1);
    Deliver(mHost, mClient);
    EXPECT_EQ(PendingUnitCreationCount(), 1);

    Flush(mClient);
    const Unit* onClient = gObjects->FindUnit(answer.id, 1);
    ASSERT_NE(onClient, nullptr);
    // Column and row are copied out while the client runs. The host's unit is a different object
    // in a different manager, so only plain values are compared.
    const int16_t clientX = onClient->GetSprite()->GetTileColumn();
    const int16_t clientY = onClient->GetSprite()->GetTileRow();
    Flush(mHost);
    const Unit* onHost = gObjects->FindUnit(answer.id, 1);
    ASSERT_NE(onHost, nullptr);
    EXPECT_EQ(onHost->GetSprite()->GetTileColumn(), clientX);
    EXPECT_EQ(onHost->GetSprite()->GetTileRow(), clientY);
    EXPECT_EQ(clientX, 3);
    EXPECT_EQ(clientY, 3);
}

TEST_F(ObjectIdAuthorityTest, OneFlushMakesBuildingsFirstAndTheNewestOfEachFirst) {
    SendWalker(1, 2, 2);
    SendWalker(1, 12, 2);
    SendTower(1, 15, 8);
    std::vector<int32_t> sent;
    // The tower's message is read as a unit creation too. Only the id is wanted, and the lists
    // checked below show that it comes out right for both kinds.
    for (const GameMessage& m : mHost.outbox) sent.push_back(ReadRecord<UnitCreationRecord>(&m).id);
    ASSERT_EQ(Types(mHost.outbox),
              (std::vector<uint16_t>{kUnitCreationMessage, kUnitCreationMessage, kBuildingCreationMessage}));
    Deliver(mHost, mClient);
    Flush(mClient);
    // A player's list grows at its tail, so it shows the order of creation.
    EXPECT_EQ(ListOf(1), (std::vector<int32_t>{sent[2], sent[1], sent[0]}));
    EXPECT_EQ(gObjects->FirstObjectOf(1)->GetKind(), kObjectKindBuilding);
    Flush(mHost);
    EXPECT_EQ(ListOf(1), (std::vector<int32_t>{sent[2], sent[1], sent[0]})) << "the same on the host";
}

TEST_F(ObjectIdAuthorityTest, TheHostAnswersAQuestionOnlyOnceTheCreationHadTimeToArrive) {
    // Registered at 10000 on the host; the client never got the creation.
    const int32_t unitId = HostUnitTheClientMissed(5, 5);
    RunOn(mHost);
    SendTower(0, 14, 4);
    const int32_t towerId = ReadRecord<BuildingCreationRecord>(&mHost.outbox.back()).id;
    FlushPendingCreations();
    mHost.outbox.clear();
    // Noted on the host before the question, to compare with the unit that the client rebuilds
    // from the answer.
    const int16_t hostHitPoints = gObjects->FindUnit(unitId)->GetHitPoints();

    // The host stays silent here, and that silence settles nothing: the client is free to ask
    // about the same id again, as it does next at 12500, when the registration is 2500 ms old.
    ClientAsksAt(unitId, 11500);
    EXPECT_TRUE(mHost.outbox.empty()) << "1500 ms after registration the creation may still be on its way";

    ClientAsksAt(unitId, 12500);
    ClientAsksAt(towerId, 12500);
    ASSERT_EQ(Types(mHost.outbox), (std::vector<uint16_t>{kUnitStateMessage, kBuildingStateMessage}));
    const auto state = ReadRecord<UnitStateRecord>(&mHost.outbox[0]);
    EXPECT_EQ(state.stamp, 12500) << "the host's game time, not its platform clock";
    // The last byte of the unit record, which carries no field. The tail starts at byte 134 with
    // the flag, the index follows at 135 and 136, the stamp at 137 to 140, and this byte travels
    // as zero.
    EXPECT_EQ(mHost.outbox[0].payload[141], 0);

    // A state for an id the client lacks is queued like a creation, so the same flush that serves
    // ordinary creations brings the missing unit and tower back.
    Deliver(mHost, mClient);
    EXPECT_EQ(PendingUnitCreationCount(), 1);
    EXPECT_EQ(PendingBuildingCreationCount(), 1);
    FlushPendingCreations();
    const Unit* restored = gObjects->FindUnit(unitId, 0);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetHitPoints(), hostHitPoints);
    EXPECT_EQ(restored->GetCode(), WalkerCode());
    const Building* tower = gObjects->FindBuilding(towerId, 0);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->GetSprite()->GetTileColumn(), 14);
    EXPECT_TRUE(ValidateObjectId(unitId));
    EXPECT_TRUE(mClient.outbox.empty()) << "a held id asks nothing";
}

TEST_F(ObjectIdAuthorityTest, AStateOlderThanTheIdsRemovalIsNotRestored) {
    const int32_t id = HostUnitTheClientMissed(5, 5);
    ClientAsksAt(id, 13000);
    ASSERT_EQ(Types(mHost.outbox), std::vector<uint16_t>{kUnitStateMessage});
    // Overtaken on the way by the news of the unit's death.
    std::vector<GameMessage> heldBack;
    // Swapping takes the state out of the mail and leaves the outbox empty, so the next Deliver
    // carries only what the unit's death sends.
    heldBack.swap(mHost.outbox);

    SetGameTime(14000);
    gObjects->FindUnit(id)->Die(nullptr);
    // The tombstone is the game time at which the id was removed. A later state for that id is
    // weighed against it.
    EXPECT_EQ(gObjects->GetIdTombstone(id), 14000);
    Deliver(mHost, mClient);
    EXPECT_EQ(gObjects->GetIdTombstone(id), 14000) << "the client keeps the host's stamp of the removal";
    // Whatever the client sent while handling the death is thrown away, so the empty outbox
    // checked below speaks only for the late state and the lookup.
    mClient.outbox.clear();

    mHost.outbox = heldBack;
    Deliver(mHost, mClient);
    EXPECT_EQ(PendingUnitCreationCount(), 0) << "sent at 13000, before the removal at 14000";
    EXPECT_FALSE(ValidateObjectId(id));
    EXPECT_TRUE(mClient.outbox.empty()) << "a removed id stays quiet";

    // The same state stamped after the removal is taken.
    GameMessage later = heldBack[0];
    auto record = ReadRecord<UnitStateRecord>(&later);
    record.stamp = 15000;
    UnitStateRecord::Layout::Encode(record, later.payload);
    ExecuteGameMessage(&later);
    EXPECT_EQ(PendingUnitCreationCount(), 1);
}

TEST_F(ObjectIdAuthorityTest, ARequestRunWhileTheHostBroadcastsGetsTheNextIdUnderTheSameLock) {
    // The lock may already exist. The test makes one only when there is none, and at the end
    // releases only a lock it made itself.
    const bool madeLock = gCreationMutex == nullptr;
    if (madeLock) {
        ASSERT_TRUE(CreateCreationMutex());
    }
    RunOn(mClient);
    SendWalker(1, 3, 3);
    SendWalker(1, 12, 3);
    ASSERT_EQ(mClient.outbox.size(), 2u);
    // Taken out of the outbox so that Deliver carries the first request alone; the hook below runs
    // the second in the middle of the first one's broadcast.
    GameMessage second = mClient.outbox[1];
    mClient.outbox.pop_back();

    // While the host sends the first answer, the transport delivers the second request.
    uint32_t depthOfNestedSend = 0;
    bool nested = false;
    // The first creation send enters with nested false and runs the second request on the spot.
    // That request broadcasts too and comes back here with nested true, where the lock's depth is
    // read. Without the flag the hook would run the second request again and again.
    mHost.duringSend = [&](const GameMessage& message) {
        if (message.header.type != kUnitCreationMessage) return;
        if (!nested) {
            nested = true;
            ExecuteGameMessage(&second);
        } else {
            depthOfNestedSend = gCreationMutex->RecursionCount();
        }
    };
    Deliver(mClient, mHost);
    // The hook holds references to locals of this test, so it is removed as soon as the delivery
    // is over.
    mHost.duringSend = nullptr;
    EXPECT_EQ(depthOfNestedSend, 2u) << "the nested broadcast runs inside the first one's lock";
    // Both levels have been released: the depth went from 2 inside the nested send back to 0.
    EXPECT_EQ(gCreationMutex->RecursionCount(), 0u);
    ASSERT_EQ(mHost.outbox.size(), 2u);
    const int32_t first = ReadRecord<UnitCreationRecord>(&mHost.outbox[0]).id;
    const int32_t next = ReadRecord<UnitCreationRecord>(&mHost.outbox[1]).id;
    // The outer answer was stored before the hook ran, so it comes first. Player 1's ids start at
    // 2000, and the nested request gets 2001 because 2000 was already taken when the first
    // broadcast began.
    EXPECT_EQ(first, 2000);
    EXPECT_EQ(next, 2001);

    Deliver(mHost, mClient);
    Flush(mClient);
    EXPECT_NE(gObjects->FindUnit(first, 1), nullptr);
    EXPECT_NE(gObjects->FindUnit(next, 1), nullptr);
    Flush(mHost);
    EXPECT_NE(gObjects->FindUnit(first, 1), nullptr);
    EXPECT_NE(gObjects->FindUnit(next, 1), nullptr);
    if (madeLock) ReleaseCreationMutex();
}

TEST_F(ObjectIdAuthorityTest, AnIdNobodyHoldsIsSettledByTheHostsWord) {
    // The client asks about an id the host never gave out; the host's 322 ends the questions.
    ClientAsksAt(2500, 20000);
    ASSERT_EQ(Types(mHost.outbox), std::vector<uint16_t>{kObjectStateMessage});
    Deliver(mHost, mClient);
    // The same id that made the client ask a moment ago is now refused without a question, because
    // the host's answer has been recorded.
    EXPECT_FALSE(ValidateObjectId(2500));
    EXPECT_TRUE(mClient.outbox.empty());
    // On the host an unusable id is answered at once, and an id outside the table not at all.
    RunOn(mHost);
    EXPECT_FALSE(ValidateObjectId(2600));
    EXPECT_EQ(Types(mHost.outbox), std::vector<uint16_t>{kObjectStateMessage});
    mHost.outbox.clear();
    EXPECT_FALSE(ValidateObjectId(kObjectIdCount));
    EXPECT_FALSE(ValidateObjectId(-1));
    EXPECT_TRUE(mHost.outbox.empty());
    // The editor's world asks nobody, on either side.
    gInGame = 0;
    // An id in the table's range that nobody holds is still invalid here, but no message goes out.
    // Each machine has its own gInGame, which is why the flag is cleared again after the switch.
    EXPECT_FALSE(ValidateObjectId(2600));
    RunOn(mClient);
    gInGame = 0;
    EXPECT_FALSE(ValidateObjectId(2700));
    EXPECT_TRUE(mHost.outbox.empty());
    EXPECT_TRUE(mClient.outbox.empty());
}

TEST_F(ObjectIdAuthorityTest, WhoRunsAPlayer) {
    struct Case {
        bool onHost;
        uint8_t inGame;
        int player;
        bool computer;
        bool expected;
    };
    // In a game a machine runs its own player, 0 on the host and 1 on the client, and the host
    // also runs computer players and player 6. Player 2 without the computer flag belongs to
    // neither machine. Outside a game even the client runs players 0 and 6.
    const Case cases[] = {
        {true, 1, 6, false, true},  {false, 1, 6, false, false}, {true, 1, 0, false, true},
        {false, 1, 1, false, true}, {false, 1, 0, false, false}, {true, 1, 2, true, true},
        {false, 1, 2, true, false}, {true, 1, 2, false, false},  {false, 0, 6, false, true},
        {false, 0, 0, false, true}, {false, 1, 7, false, false},
    };
    for (const Case& c : cases) {
        RunOn(c.onHost ? mHost : mClient);
        gInGame = c.inGame;
        // Written for every case, so a flag set by an earlier one does not linger: player 2
        // appears both with and without it. A number at or past kSideCount has no entry to write.
        if (c.player < kSideCount) gComputerPlayer[c.player] = c.computer ? 1 : 0;
        EXPECT_EQ(IsPlayerLocallyControlled(c.player), c.expected)
            << "host " << c.onHost << " in game " << int{c.inGame} << " player " << c.player;
    }
}

TEST_F(ObjectIdAuthorityTest, PendingBuildingSitesBlockTwelveByEightCells) {
    SendTower(2, 10, 2);
    ASSERT_EQ(PendingBuildingCreationCount(), 1);
    // Nothing has been flushed, so the cells are blocked on behalf of a tower that exists only as
    // a queued creation.
    MarkPendingBuildingSites();
    struct Cell {
        int32_t x;
        int32_t y;
        bool blocked;
    };
    // For a tower sent to column 10, row 2 the blocked columns run from 10 - 6 = 4 to 10 + 5 = 15
    // and the rows from 2 to 2 + 7 = 9. The first four cells are the corners of that area, the
    // other three lie just outside it.
    const Cell cells[] = {{4, 2, true},  {15, 2, true},  {4, 9, true},  {15, 9, true},
                          {3, 2, false}, {16, 2, false}, {10, 1, false}};
    for (const Cell& c : cells) {
        EXPECT_EQ(gPathGrid->IsCellOccupied(c.x, c.y, kGroundLayer, true, true, nullptr, nullptr), c.blocked)
            << c.x << "," << c.y;
    }
}

TEST_F(ObjectIdAuthorityTest, TheGeneralUnitSendGivesTrainingExperienceAndTheCampaignsHitPoints) {
    gResearchDone[3][0] = MakeFourCharCode("PTRN");
    gResearchCounts[3] = 1;
    gGameMode = kGameModeCampaign;
    gComputerPlayer[4] = 1;
    gSides[4].computerPlayerSetting = 4;
    gComputerPlayer[5] = 1;
    gSides[5].computerPlayerSetting = 1;
    // With 12 hit points in the type, easy gives 12 * 3 / 4 = 9 and hard gives 12 * 5 / 4 = 15,
    // both without a remainder.
    gUnitTypes[pathtest::kWalker1].hitPoints = 12;
    struct Case {
        int16_t player;
        int16_t difficulty;
        int16_t experience;
        bool keep;
        int16_t expectedExperience;
        int16_t expectedHitPoints;
    };
    const Case cases[] = {
        {3, 1, 0, false, 10, 12},  // the training research
        {3, 1, 7, false, 7, 12},   // the caller's own value
        {2, 1, 0, false, 0, 12},   // neither
        {4, 0, 0, false, 0, 9},    // easy: x 3/4
        {4, 2, 0, false, 0, 15},   // hard: x 5/4
        {4, 2, 0, true, 0, 20},    // kept stats are left as given
        {5, 2, 0, false, 0, 12},   // a computer setting the difficulty leaves alone
    };
    for (const Case& c : cases) {
        gOptions.difficulty = c.difficulty;
        UnitStats stats = WalkerStats(c.player);
        // 20 matches no value the send can work out from the type, so the record shows whether the
        // stats passed in were replaced or, with keep set, left alone.
        stats.hitPoints = 20;
        stats.maxHitPoints = 20;
        SendCreateUnitMessage(WalkerCode(), c.player, Px(4), Py(4), stats, c.keep, 0, -1, c.experience);
        ASSERT_FALSE(mHost.outbox.empty());
        // The outbox grows from case to case, so the last message is the one this case sent.
        const auto record = ReadRecord<UnitCreationRecord>(&mHost.outbox.back());
        EXPECT_EQ(record.experience, c.expectedExperience) << "player " << c.player;
        EXPECT_EQ(record.stats.hitPoints, c.expectedHitPoints) << "player " << c.player;
        EXPECT_EQ(record.stats.maxHitPoints, c.expectedHitPoints) << "player " << c.player;
    }
}

TEST_F(ObjectIdAuthorityTest, RepairHandlersDropFieldsTheyCannotTrust) {
    // The base records are acceptable to the handlers. Each case below starts from one of them
    // with a single field spoiled, so a drop can only be due to that field.
    UnitStateRecord unit;
    unit.id = 10;
    unit.code = WalkerCode();
    unit.pixelX = static_cast<int16_t>(Px(3));
    unit.pixelY = static_cast<int16_t>(Py(3));
    BuildingStateRecord building;
    building.id = 11;
    building.code = gBuildingTypes[0].code;
    building.pixelX = unit.pixelX;
    building.pixelY = unit.pixelY;
    std::vector<std::pair<GameMessage, const char*>> bad;
    // Takes the message type and layout from the record's own type, so one lambda serves all the
    // record kinds in the list. Encoding does no checking, which lets unusable values reach the
    // handlers.
    const auto add = [&bad](const auto& record, const char* what) {
        GameMessage message = {};
        message.header.type = std::remove_cvref_t<decltype(record)>::kType;
        std::remove_cvref_t<decltype(record)>::Layout::Encode(record, message.payload);
        bad.emplace_back(message, what);
    };
    UnitStateRecord u = unit;
    u.id = kObjectIdCount;
    add(u, "254 id outside the table");
    u = unit;
    u.player = 7;
    add(u, "254 player 7");
    u = unit;
    u.code = MakeSpriteCode("AZZZ");
    add(u, "254 no such type");
    u.code = 0;
    add(u, "254 code 0, an unused row's");
    u = unit;
    u.pixelY = -1;
    add(u, "254 off the map");
    u = unit;
    u.stats.hitPoints = 1;
    add(u, "254 hit points over the maximum");
    u = unit;
    u.retinueFlag = 2;
    add(u, "254 retinue flag 2");
    u = unit;
    u.retinueIndex = -2;
    add(u, "254 retinue index -2");
    BuildingStateRecord b = building;
    b.id = -1;
    add(b, "275 id -1");
    b = building;
    b.code = WalkerCode();
    add(b, "275 a unit's code");
    b = building;
    b.frame = -1;
    add(b, "275 frame -1");
    UnitCreationRecord made;
    made.id = 12;
    made.code = WalkerCode();
    made.pixelX = unit.pixelX;
    made.pixelY = unit.pixelY;
    made.stats.maxHitPoints = 5;
    made.stats.hitPoints = -1;
    add(made, "253 negative hit points");
    // Made valid again, so that code 0 is the only thing wrong in the next message.
    made.stats.hitPoints = 5;
    made.code = 0;
    add(made, "253 code 0");
    ObjectQueryRecord q;
    q.id = kObjectIdCount;
    add(q, "320 id outside the table");
    q.id = 5;
    q.marker = 0;
    add(q, "320 marker 0");
    // The client is the side that takes states. It ignores a well-formed question without counting
    // it, as the next test shows, yet both malformed questions here must count as drops, so the
    // fields are checked before the role.
    RunOn(mClient);
    for (auto& [message, what] : bad) {
        // Reset for every message, so exactly one drop is tied to the entry named in the failure
        // text.
        ResetDroppedMessageCount();
        ExecuteGameMessage(&message);
        EXPECT_EQ(DroppedMessageCount(), 1) << what;
    }
    EXPECT_EQ(PendingUnitCreationCount(), 0);
    EXPECT_EQ(PendingBuildingCreationCount(), 0);
    ResetDroppedMessageCount();
    EXPECT_TRUE(mClient.outbox.empty());
}

TEST_F(ObjectIdAuthorityTest, OnlyTheHostAnswersQuestionsAndOnlyOthersTakeItsStates) {
    UnitStateRecord unit;
    unit.id = 40;
    unit.code = WalkerCode();
    unit.pixelX = static_cast<int16_t>(Px(6));
    unit.pixelY = static_cast<int16_t>(Py(6));
    unit.stats = WalkerStats(0);
    BuildingStateRecord building;
    building.id = 41;
    building.code = gBuildingTypes[0].code;
    building.pixelX = unit.pixelX;
    building.pixelY = unit.pixelY;
    building.stats = TowerStats(0);
    ObjectQueryRecord query;
    query.id = 42;
    const auto message = [](const auto& record) {
        GameMessage m = {};
        m.header.type = std::remove_cvref_t<decltype(record)>::kType;
        std::remove_cvref_t<decltype(record)>::Layout::Encode(record, m.payload);
        return m;
    };
    // Three well-formed messages with ids 40, 41 and 42, none of which either machine holds. Their
    // headers have sender 0, which the client accepts as the host for the two states.
    std::array<GameMessage, 3> mail = {message(unit), message(building), message(query)};

    // States of ids the host lacks come from nowhere it trusts; a question is for the host alone.
    for (Machine* machine : {&mHost, &mClient}) {
        RunOn(*machine);
        ResetDroppedMessageCount();
        for (GameMessage& m : mail) ExecuteGameMessage(&m);
        // Being ignored because of the machine's role is not a drop: the host passes over the
        // states and the client over the question, and the count stays 0 on both.
        EXPECT_EQ(DroppedMessageCount(), 0);
    }
    RunOn(mHost);
    EXPECT_EQ(PendingUnitCreationCount(), 0);
    EXPECT_EQ(PendingBuildingCreationCount(), 0);
    EXPECT_EQ(Types(mHost.outbox), std::vector<uint16_t>{kObjectStateMessage}) << "the host settles id 42";
    RunOn(mClient);
    EXPECT_EQ(PendingUnitCreationCount(), 1);
    EXPECT_EQ(PendingBuildingCreationCount(), 1);
    EXPECT_TRUE(mClient.outbox.empty()) << "a client answers no question";

    // A state from any machine but the host is dropped.
    for (GameMessage forged : {message(unit), message(building)}) {
        // One past the host's index is certain to be a different machine. Apart from the sender
        // these are the same states the client has just queued, and the pending counts below must
        // not move.
        forged.header.sender = static_cast<uint16_t>(gNetSession->GetHostIndex() + 1);
        ResetDroppedMessageCount();
        ExecuteGameMessage(&forged);
        EXPECT_EQ(DroppedMessageCount(), 1) << forged.header.type;
    }
    EXPECT_EQ(PendingUnitCreationCount(), 1);
    EXPECT_EQ(PendingBuildingCreationCount(), 1);
}

// The repair records' bytes: distinct values in every field, zeros where nothing travels.
TEST(ObjectIdRecordBytesTest, StateAndQueryRecordsKeepTheirLayout) {
    std::array<uint8_t, kUnitStatsSize> unitStats{};
    // Consecutive values make every stats byte different from its neighbours, so a swapped or
    // shifted field changes the result.
    for (int i = 0; i < kUnitStatsSize; ++i) unitStats[i] = static_cast<uint8_t>(i + 1);
    UnitStateRecord unit;
    unit.id = 0x01020304;
    unit.player = 0x0506;
    unit.code = 0x41424344;
    unit.pixelX = 0x0708;
    unit.pixelY = -2;
    unit.stats = DecodeUnitStats(unitStats.data());
    unit.retinueFlag = 1;
    unit.retinueIndex = 0x0A0B;
    unit.stamp = 0x11223344;
    std::array<uint8_t, kUnitStateRecordSize> unitBytes{};
    // Values are little-endian: id 0x01020304 becomes 04 03 02 01 and pixelY -2 becomes FE FF. The
    // zeros at bytes 6, 7, 16 and 17 belong to no field.
    const uint8_t unitHead[] = {0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0x00, 0x00, 0x44,
                                0x43, 0x42, 0x41, 0x08, 0x07, 0xFE, 0xFF, 0x00, 0x00};
    const uint8_t unitTail[] = {0x01, 0x0B, 0x0A, 0x44, 0x33, 0x22, 0x11, 0x00};
    std::memcpy(unitBytes.data(), unitHead, sizeof unitHead);
    // The head fills bytes 0 to 17 and the tail starts at 134, which leaves 116 bytes between them
    // for the stats.
    std::memcpy(unitBytes.data() + 18, unitStats.data(), kUnitStatsSize);
    std::memcpy(unitBytes.data() + 134, unitTail, sizeof unitTail);

    std::array<uint8_t, kBuildingStatsSize> buildingStats{};
    for (int i = 0; i < kBuildingStatsSize; ++i) buildingStats[i] = static_cast<uint8_t>(i + 1);
    BuildingStateRecord building;
    // 4001 is 0x0FA1, so the head begins A1 0F 00 00. The stamp of -7 ends the tail as F9 FF FF
    // FF, at bytes 137 to 140, the same place as in the unit record.
    building.id = 4001;
    building.player = 2;
    building.code = 0x42434445;
    building.pixelX = 0x0102;
    building.pixelY = 0x0304;
    building.stats = DecodeBuildingStats(buildingStats.data());
    building.state = 3;
    building.facing = 5;
    building.frame = 0x0708;
    building.stamp = -7;
    std::array<uint8_t, kBuildingStateRecordSize> buildingBytes{};
    const uint8_t buildingHead[] = {0xA1, 0x0F, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
                                    0x45, 0x44, 0x43, 0x42, 0x02, 0x01, 0x04, 0x03};
    const uint8_t buildingTail[] = {0x03, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x08,
                                    0x07, 0x00, 0x00, 0x00, 0xF9, 0xFF, 0xFF, 0xFF};
    std::memcpy(buildingBytes.data(), buildingHead, sizeof buildingHead);
    std::memcpy(buildingBytes.data() + 16, buildingStats.data(), kBuildingStatsSize);
    std::memcpy(buildingBytes.data() + 124, buildingTail, sizeof buildingTail);

    ObjectQueryRecord query;
    query.id = 0x0A0B0C0D;
    // The marker is not set above, so the fifth byte shows its default of 1. A question with
    // marker 0 is dropped.
    const std::array<uint8_t, kObjectQueryRecordSize> queryBytes = {0x0D, 0x0C, 0x0B, 0x0A, 0x01};

    const auto expectBytes = [](const auto& record, const auto& golden) {
        using Record = std::remove_cvref_t<decltype(record)>;
        std::array<uint8_t, Record::Layout::kSize> bytes;
        // Filled with a value other than zero, so a byte that Encode fails to write, padding
        // included, shows up as a mismatch.
        bytes.fill(0xEE);
        Record::Layout::Encode(record, bytes.data());
        EXPECT_EQ(bytes, golden);
        std::array<uint8_t, Record::Layout::kSize> again{};
        // Decoding is checked by encoding its result again: a field that Decode loses or misreads
        // comes back as different bytes, without each field being compared by name.
        Record::Layout::Encode(Record::Layout::Decode(golden.data()), again.data());
        EXPECT_EQ(again, golden);
    };
    expectBytes(unit, unitBytes);
    expectBytes(building, buildingBytes);
    expectBytes(query, queryBytes);
}

}  // namespace
}  // namespace nettest

// Deaths on units made the way every machine makes them: what the killer's and the victim's sides
// count, the hero rewards, livestock caught, passengers, the retinue record, and kObjectStateMessage that
// carries the host's word to the others (with 508, the eater's heal).

#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "engine/core/Options.h"
#include "heroes/data/HeroRecord.h"
#include "heroes/data/PlayerHeroState.h"
#include "net/NetSession.h"
#include "net/ObjectStateMessage.h"
#include "net/UnitStatusMessage.h"
#include "scenario/GameMode.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/GameStatistics.h"
#include "tests/net/UnitMessageWorld.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Kills units through Die or through a delivered host message, then checks what a death touches:
// statistics, experience, hero and retinue records, caught livestock, passengers and the id's
// tombstone. As host, the fixture's tap gathers what is announced; as client, records are encoded
// and pushed into ExecuteGameMessage. Much of the result lives in globals, so SetUp and TearDown
// reset them around each test. The same death can come twice, once locally and once by message,
// and must be counted once.
constexpr uint32_t kTransportBit = 1u << 24;
constexpr uint32_t kMinotaurBit = 0x80;

class UnitDeathTest : public nettest::UnitMessageWorld {
protected:
    void SetUp() override {
        UnitMessageWorld::SetUp();
        gOptions.bloodEffects = 0;
        gGameMode = 0;
        gGameOver = 0;
        ResetGameStatistics();
        for (PlayerHeroState& state : gPlayerHeroStates) state = PlayerHeroState{};
        gCurrentHero = HeroRecord{};
        // Livestock and their catchers, one cell each.
        Retype(pathtest::kWalker2, "ACSH");
        Retype(pathtest::kWalker3, "AOMX");
        Retype(pathtest::kBoat1, "ACCO");
        Retype(pathtest::kAmphibian1, "ASCA");
        mSession.SetHost(true);
        gNetSession = &mSession;
        mSession.SetOutgoingTap(&UnitDeathTest::Record, this);
    }
    void TearDown() override {
        mSession.SetOutgoingTap(nullptr, nullptr);
        gNetSession = nullptr;
        // SpawnHero leaves plain pointers here. They are cleared before the base class takes its
        // world down, so none is left pointing at a unit that no longer exists.
        for (Unit*& hero : gPlayerHeroes) hero = nullptr;
        gGameOver = 0;
        gCurrentHero = HeroRecord{};
        ResetGameStatistics();
        UnitMessageWorld::TearDown();
    }

    // Rewrites a slot of the shared type table in place, so that SpawnCode can ask for a unit by
    // the new code.
    static void Retype(int slot, const char* code) {
        UnitType& type = gUnitTypes[slot];
        type.code = MakeFourCharCode(code);
        type.movementClass = 0;
        type.footprintWidth = 1;
        type.footprintHeight = 1;
    }
    static void Record(void* context, const GameMessage& message) {
        static_cast<UnitDeathTest*>(context)->mSent.push_back(message);
    }
    std::vector<ObjectStateRecord> SentStates() const {
        std::vector<ObjectStateRecord> out;
        for (const GameMessage& m : mSent) {
            if (m.header.type == kObjectStateMessage) out.push_back(ObjectStateRecord::Decode(m.payload));
        }
        return out;
    }
    Unit* SpawnCode(int16_t player, const char* code, int32_t x, int32_t y) {
        UnitSpawnRecord record = UnitSpawnRecord::Request(player, MakeFourCharCode(code), x, y);
        // The id has to be in the record before it is applied, since the new unit is found again
        // by it. A failed spawn comes back as null.
        record.id = mObjects.AllocateId(player);
        Apply(record);
        return mObjects.FindUnit(record.id, player);
    }
    Unit* SpawnHero(int16_t player, int32_t x, int32_t y, int16_t level) {
        Unit* hero = Spawn(player, x, y);
        // A hero is spread over three places: the flag on its stats, the player's hero pointer,
        // and the hero state, which holds the level that the killer's reward is worked out from.
        hero->Stats().heroFlag = 1;
        gPlayerHeroes[player] = hero;
        gPlayerHeroStates[player].level = level;
        return hero;
    }
    static void Deliver(const ObjectStateRecord& record) {
        GameMessage message = {};
        message.header.type = kObjectStateMessage;
        record.Encode(message.payload);
        ExecuteGameMessage(&message);
    }
    static void Deliver(const UnitStatusRecord& record) {
        GameMessage message = {};
        message.header.type = kUnitStatusMessage;
        record.Encode(message.payload);
        ExecuteGameMessage(&message);
    }

    NetSession mSession{kSkarnholdApplicationGuid};
    std::vector<GameMessage> mSent;
};

TEST_F(UnitDeathTest, EnemyKillCountsForBothSidesAndTheHostAnnouncesTheId) {
    Unit* killer = Spawn(0, 2, 2);
    Unit* victim = Spawn(2, 3, 2);
    ASSERT_NE(killer, nullptr);
    ASSERT_NE(victim, nullptr);
    const int16_t t = victim->GetTypeIndex();
    const int32_t id = victim->GetId();
    SetGameTime(5000);

    victim->Die(killer);

    EXPECT_EQ(victim->GetState(), kObjectStateDead);
    EXPECT_EQ(victim->GetHitPoints(), 0);
    EXPECT_EQ(mObjects.FindById(id), nullptr);
    // The host stamps the id with the game time of the death, and the record it sends carries the
    // same 5000, so every machine can file one value.
    EXPECT_EQ(mObjects.GetIdTombstone(id), 5000);
    const std::vector<ObjectStateRecord> states = SentStates();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].id, id);
    EXPECT_EQ(states[0].tombstone, 5000);
    EXPECT_EQ(states[0].otherId, killer->GetId());
    // Side 0 killed a unit of type t of side 2; side 2 lost one.
    EXPECT_EQ(gUnitStatistics[0][1], 1);
    // Each victim side has a block of 101 counters from 203 on: a total, then one per unit type.
    // Side 2 starts at 203 + 202 = 405, so its type t is at 406 + t. The columns from 103 count
    // kills by type without regard to the side.
    EXPECT_EQ(gUnitStatistics[0][103 + t], 1);
    EXPECT_EQ(gUnitStatistics[0][203 + 101 * 2], 1);
    EXPECT_EQ(gUnitStatistics[0][204 + 101 * 2 + t], 1);
    EXPECT_EQ(gUnitStatistics[2][2], 1);
    EXPECT_EQ(killer->GetExperience(), 1);

    // The 322 that comes back to this machine, and any second call, change nothing more.
    victim->Die(killer);
    EXPECT_EQ(gUnitStatistics[2][2], 1);
    EXPECT_EQ(killer->GetExperience(), 1);
    EXPECT_EQ(SentStates().size(), 1u);
}

TEST_F(UnitDeathTest, KillBySameSideOrNobodyCountsOnlyTheDeath) {
    Unit* killer = Spawn(1, 2, 2);
    Unit* victim = Spawn(1, 3, 2);
    Unit* lone = Spawn(1, 4, 2);
    victim->Die(killer);
    lone->Die(nullptr);
    EXPECT_EQ(gUnitStatistics[1][2], 2);
    EXPECT_EQ(gUnitStatistics[1][1], 0);
    EXPECT_EQ(killer->GetExperience(), 0);
    const std::vector<ObjectStateRecord> states = SentStates();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1].otherId, -1);
}

TEST_F(UnitDeathTest, EnemyHeroGivesTheKillerItsLevelPlusOneAndAtLeastFive) {
    struct Case {
        int16_t level;
        int32_t experience;
    } cases[] = {{0, 5}, {2, 5}, {4, 5}, {5, 6}, {9, 10}};
    // The reward is level + 1 but at least 5: level 4 gives 5 either way, and level 5 is the first
    // to give more, 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ResetGameStatistics();
        Unit* killer = Spawn(0, 2, 2);
        Unit* hero = SpawnHero(2, 3, 2, c.level);
        hero->Die(killer);
        EXPECT_EQ(killer->GetExperience(), c.experience);
        EXPECT_EQ(gPlayerHeroStates[2].heroDead, 1);
        EXPECT_EQ(gHeroesKilled[0], 1);
        EXPECT_EQ(gUnitStatistics[0][1], 1);
        FreeUnits();
        // FreeUnits has just removed the unit this pointer named, and the heroDead set by this
        // pass must not reach the next.
        gPlayerHeroes[2] = nullptr;
        gPlayerHeroStates[2] = PlayerHeroState{};
    }
}

TEST_F(UnitDeathTest, HeroKillerCountsItsKillButGainsNothingOnItsUnit) {
    Unit* hero = SpawnHero(0, 2, 2, 3);
    Unit* victim = Spawn(1, 3, 2);
    victim->Die(hero);
    EXPECT_EQ(gHeroKills[0], 1);
    EXPECT_EQ(hero->Stats().experience, 0);
}

TEST_F(UnitDeathTest, LocalHeroFallingInTheCampaignDecidesTheGame) {
    // SetUp leaves the mode at 0, so the campaign has to be chosen before the hero falls. Player 0
    // is the local player, whose hero is the one that ends the game.
    gGameMode = kGameModeCampaign;
    Unit* hero = SpawnHero(0, 2, 2, 1);
    hero->Die(nullptr);
    EXPECT_EQ(gPlayerHeroStates[0].heroDead, 1);
    EXPECT_EQ(gGameOver, 1);
    // The game is decided: later deaths are no longer counted.
    Spawn(1, 5, 5)->Die(nullptr);
    EXPECT_EQ(gUnitStatistics[1][2], 0);
}

TEST_F(UnitDeathTest, SheepAndCowAreCaughtOnlyByTheirCatchers) {
    Unit* shepherd = SpawnCode(0, "AOMX", 2, 2);
    Unit* herder = SpawnCode(0, "ASCA", 2, 6);
    ASSERT_NE(shepherd, nullptr);
    ASSERT_NE(herder, nullptr);
    SetGameTime(7000);
    // AOMX takes ACSH and ASCA takes ACCO. The animals belong to player 6, so they are not the
    // catchers' own, and yet no kill is counted below.
    SpawnCode(6, "ACSH", 3, 2)->Die(shepherd);
    SpawnCode(6, "ACCO", 3, 6)->Die(herder);
    // Each catcher takes only its own kind.
    SpawnCode(6, "ACCO", 4, 2)->Die(shepherd);
    SpawnCode(6, "ACSH", 4, 6)->Die(herder);
    EXPECT_EQ(shepherd->GetCarriedCount(), 1);
    EXPECT_EQ(herder->GetCarriedCount(), 1);
    EXPECT_EQ(herder->Special().lastCatchTime, 7000);
    // Livestock is no enemy kill.
    EXPECT_EQ(gUnitStatistics[0][1], 0);
}

TEST_F(UnitDeathTest, EatingLivestockHealsAndCuresTheHurtEaterOnEveryMachine) {
    Unit* eater = Spawn(0, 2, 2);
    eater->SetAbilityMask(eater->GetAbilityMask() | kMinotaurBit);
    const int16_t maximum = eater->GetMaxHitPoints(kCurrentValue);
    // More than 5 is needed so that the eater still has hit points left once 5 are taken away: at
    // a maximum of 12 it starts from 7.
    ASSERT_GT(maximum, 5);
    eater->Stats().hitPoints = static_cast<int16_t>(maximum - 5);
    eater->Conditions().poisoned = 1;
    SpawnCode(6, "ACSH", 3, 2)->Die(eater);
    EXPECT_EQ(eater->GetHitPoints(), maximum);
    EXPECT_EQ(eater->Conditions().poisoned, 0);

    // A healthy eater is not sent a status.
    mSent.clear();
    SpawnCode(6, "ACSH", 4, 2)->Die(eater);
    for (const GameMessage& m : mSent) EXPECT_NE(m.header.type, kUnitStatusMessage);
}

TEST_F(UnitDeathTest, UnitStatusKeepsTheNewestHitPointsAndAlwaysCures) {
    Unit* unit = Spawn(1, 2, 2);
    unit->Stats().hitPoints = 3;
    UnitStatusRecord record;
    record.id = static_cast<int16_t>(unit->GetId());
    record.player = 1;
    record.hitPoints = 9;
    // The sequence orders the hit points alone: 2000 sets 9, the 1500 delivered after it is too
    // old to set 4, and 3000 is applied again and capped.
    record.sequence = 2000;
    Deliver(record);
    EXPECT_EQ(unit->GetHitPoints(), 9);
    // An older one leaves the hit points but still cures.
    unit->Conditions().diseased = 1;
    record.hitPoints = 4;
    record.sequence = 1500;
    Deliver(record);
    EXPECT_EQ(unit->GetHitPoints(), 9);
    EXPECT_EQ(unit->Conditions().diseased, 0);
    // Above the maximum it stops at the maximum.
    record.hitPoints = 30000;
    record.sequence = 3000;
    Deliver(record);
    EXPECT_EQ(unit->GetHitPoints(), unit->GetMaxHitPoints(kCurrentValue));

    struct Bad {
        int32_t player;
        int16_t id;
        int16_t hitPoints;
    } bad[] = {{7, record.id, 5}, {-1, record.id, 5}, {0, record.id, 5}, {1, 13999, 5}, {1, record.id, -1}};
    // The bad records are players 7 and -1, player 0 who does not own the unit, an id with no unit
    // behind it, and negative hit points. Each is refused and counted once.
    for (const Bad& b : bad) {
        ResetDroppedMessageCount();
        UnitStatusRecord r = record;
        r.player = b.player;
        r.id = b.id;
        r.hitPoints = b.hitPoints;
        // 9000 is newer than the 3000 applied before, so a record cannot be passed over merely for
        // its age.
        r.sequence = 9000;
        Deliver(r);
        EXPECT_EQ(DroppedMessageCount(), 1) << b.player << " " << b.id << " " << b.hitPoints;
    }
    EXPECT_EQ(unit->GetHitPoints(), unit->GetMaxHitPoints(kCurrentValue));
}

TEST_F(UnitDeathTest, TransportTakesItsPassengersWithIt) {
    Unit* boat = Spawn(0, 2, 2);
    Unit* first = Spawn(0, 5, 5);
    Unit* second = Spawn(0, 6, 5);
    boat->SetAbilityMask(boat->GetAbilityMask() | kTransportBit);
    // Passengers are held by id, not by pointer, and CarriedCount says how many slots are in use,
    // so the two are set together.
    boat->Passengers()[0] = static_cast<int16_t>(first->GetId());
    boat->Passengers()[1] = static_cast<int16_t>(second->GetId());
    boat->CarriedCount() = 2;
    Unit* killer = Spawn(1, 3, 2);
    boat->Die(killer);
    EXPECT_TRUE(first->HasDied());
    EXPECT_TRUE(second->HasDied());
    EXPECT_EQ(mObjects.FindById(first->GetId()), nullptr);
    // The boat and two passengers make three losses, and the killer is credited with all three
    // though it was named for the boat alone.
    EXPECT_EQ(gUnitStatistics[0][2], 3);
    EXPECT_EQ(gUnitStatistics[1][1], 3);
}

TEST_F(UnitDeathTest, RetinueUnitOfTheLocalPlayerRecordsItsKiller) {
    Unit* killer = Spawn(1, 3, 2);
    struct Case {
        int16_t owner;
        uint8_t member;
        int16_t index;
        GameObject* killer;
        bool recorded;
        int32_t killerType;
        int16_t killerPlayer;
    } cases[] = {
        {0, 1, 3, killer, true, killer->GetTypeIndex(), 1},
        {0, 1, 4, nullptr, true, -1, 0},   // no killer: its side stays as it was
        {1, 1, 5, killer, false, 0, 0},    // another player's retinue is not this hero's
        {0, 0, 6, killer, false, 0, 0},    // not from the retinue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        UnitStats stats{};
        stats.hitPoints = 10;
        stats.maxHitPoints = 10;
        // The retinue flag and index go in through the constructor, so these units are built by
        // hand and added to the player's list rather than spawned.
        auto* unit = new Unit(stats, c.owner, nullptr, kAllocateUnitId, c.member, c.index);
        ASSERT_TRUE(mObjects.AddToPlayerList(unit));
        unit->Die(c.killer);
        const RetinueEntry& entry = gCurrentHero.retinue[c.index];
        EXPECT_EQ(entry.fell, c.recorded ? 1 : 0);
        if (!c.recorded) continue;
        EXPECT_EQ(entry.killerType, c.killerType);
        EXPECT_EQ(entry.killerPlayer, c.killerPlayer);
    }
}

TEST_F(UnitDeathTest, ClientLearnsOfTheDeathFromTheHostOnce) {
    mSession.SetHost(false);
    Unit* killer = Spawn(0, 2, 2);
    Unit* victim = Spawn(1, 3, 2);
    const int32_t id = victim->GetId();
    // The client's own death (through 312) neither tombstones nor announces the id.
    victim->Die(killer);
    EXPECT_TRUE(SentStates().empty());
    // -1 means no tombstone: on a client the id stays unmarked until the host's record arrives,
    // even though the unit is already dead here.
    EXPECT_EQ(mObjects.GetIdTombstone(id), -1);
    // The host's 322 then finds the dead unit in its list, leaves it dead and files the tombstone.
    Deliver(ObjectStateRecord{id, 4321, static_cast<int16_t>(killer->GetId())});
    // The 4321 comes from the record, not from this machine's clock. The counters below stay at 1,
    // so the host's word adds nothing to a death already counted.
    EXPECT_EQ(mObjects.GetIdTombstone(id), 4321);
    EXPECT_EQ(gUnitStatistics[1][2], 1);
    EXPECT_EQ(gUnitStatistics[0][1], 1);
}

TEST_F(UnitDeathTest, HostWordKillsALivingUnitEverywhere) {
    mSession.SetHost(false);
    Unit* killer = Spawn(0, 2, 2);
    Unit* victim = Spawn(1, 3, 2);
    Deliver(ObjectStateRecord{victim->GetId(), 900, static_cast<int16_t>(killer->GetId())});
    EXPECT_TRUE(victim->HasDied());
    EXPECT_EQ(victim->GetState(), kObjectStateDead);
    EXPECT_EQ(mObjects.FindById(victim->GetId()), nullptr);
    EXPECT_EQ(mObjects.GetIdTombstone(victim->GetId()), 900);
    EXPECT_EQ(killer->GetExperience(), 1);
}

TEST_F(UnitDeathTest, ObjectStateWithIdsOutsideTheTableIsDropped) {
    Unit* unit = Spawn(1, 3, 2);
    struct Bad {
        int32_t id;
        int16_t other;
    } bad[] = {{-1, -1}, {14000, -1}, {unit->GetId(), 14000}, {unit->GetId(), -2}};
    // The table has ids 0 to 13999. For the other id -1 is valid and means nobody, so -2 is the
    // first bad value below it.
    for (const Bad& b : bad) {
        ResetDroppedMessageCount();
        Deliver(ObjectStateRecord{b.id, 100, b.other});
        EXPECT_EQ(DroppedMessageCount(), 1) << b.id << " " << b.other;
    }
    // Two of the bad records named this living unit with a bad other id; it survives because a
    // record is refused whole, before any of it is acted on.
    EXPECT_FALSE(unit->HasDied());
    // An id already tombstoned here and gone from every list is left alone.
    mObjects.SetIdTombstone(4500, 77);
    Deliver(ObjectStateRecord{4500, 100, -1});
    EXPECT_EQ(mObjects.GetIdTombstone(4500), 77);
}

}  // namespace

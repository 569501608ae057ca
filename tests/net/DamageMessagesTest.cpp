// The damage messages: fields at their offsets, what every machine does with them, and records
// that a handler refuses (dropped and counted, nothing changed).

#include "engine/core/LittleEndian.h"
#include "net/ClearTimedEffectsMessage.h"
#include "net/ConditionsMessage.h"
#include "net/EffectAtPointMessage.h"
#include "net/HitPointUpdateMessage.h"
#include "net/HitPointsMessage.h"
#include "net/NetSession.h"
#include "net/PetrifyListMessage.h"
#include "net/TimedBoostMessage.h"
#include "rules/SideRecord.h"
#include "tests/net/UnitMessageWorld.h"
#include "world/TimedEffect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Sends damage, condition and effect records through the executor and checks the unit they name,
// after two plain tests of how records pack their fields. DamageMessageWorld supplies the path: a
// record is encoded to bytes, Deliver wraps them in a message, and the handler has run by the time
// the call returns. BecomeClient changes the machine's role, which matters because a host ignores
// conditions that a client takes over. Some records carry a sequence or time, and an older one is
// ignored without being counted as dropped.
TEST(HitPointUpdateMessageTest, HitPointsShareAWordWithTheSignedPlayerAndSaturate) {
    // player, hit points -> the word at offset 2, and what decodes from it.
    struct Case {
        int16_t player;
        int16_t hitPoints;
        uint16_t word;
        int16_t hitPointsBack;
    };
    // The player takes the low four bits and the hit points the twelve above: 100 and player 3
    // give 1600 + 3 = 0x643. Twelve bits end at 4095, so 5000 is stored as 4095. Player -1 becomes
    // the nibble 0xF and is sign-extended back to -1.
    const Case cases[] = {{3, 100, 100 << 4 | 3, 100}, {6, 4095, 0xFFF6, 4095}, {2, 5000, 0xFFF2, 4095},
                          {-1, 10, 10 << 4 | 0xF, 10}};
    for (const Case& c : cases) {
        HitPointUpdateRecord record;
        record.id = 9;
        record.player = c.player;
        record.hitPoints = c.hitPoints;
        record.sequence = 77;
        uint8_t bytes[kHitPointUpdateRecordSize] = {};
        record.Encode(bytes);
        EXPECT_EQ(LoadU16(bytes + 2), c.word);
        EXPECT_EQ(LoadI32(bytes + 4), 77);
        const HitPointUpdateRecord back = HitPointUpdateRecord::Decode(bytes);
        EXPECT_EQ(back.player, c.player);
        EXPECT_EQ(back.hitPoints, c.hitPointsBack);
    }
}

TEST(UnitListRecordTest, AddFillsTheEntriesInOrderAndRefusesAFullOrDamagedList) {
    UnitListRecord list;
    for (int i = 0; i < kUnitListCapacity; ++i) ASSERT_TRUE(list.Add(static_cast<int16_t>(100 + i), i % kSideCount));
    // A refused Add must leave the list as it was; the checks below would show a changed count or
    // an overwritten last entry.
    EXPECT_FALSE(list.Add(99, 1));
    EXPECT_EQ(list.count, kUnitListCapacity);
    EXPECT_EQ(list.ids[0], 100);
    EXPECT_EQ(list.ids[kUnitListCapacity - 1], 100 + kUnitListCapacity - 1);
    EXPECT_EQ(list.players[kUnitListCapacity - 1], (kUnitListCapacity - 1) % kSideCount);
    EXPECT_TRUE(list.IsWellFormed());

    UnitListRecord damaged;
    // The count is also the index of the next entry, so a negative one would write in front of the
    // arrays. Add refuses it and does not repair the count.
    damaged.count = -1;
    EXPECT_FALSE(damaged.Add(1, 1));
    EXPECT_EQ(damaged.count, -1);
}

class DamageMessageWorld : public nettest::UnitMessageWorld {
protected:
    // The global points into this fixture, so it is cleared before the fixture and its session go
    // away.
    void TearDown() override {
        gNetSession = nullptr;
        UnitMessageWorld::TearDown();
    }
    // The copy has no bounds check: size must not exceed the payload. Bytes beyond the record stay
    // zero.
    static void Deliver(uint16_t type, const uint8_t* payload, int size) {
        GameMessage message = {};
        message.header.type = type;
        std::memcpy(message.payload, payload, static_cast<size_t>(size));
        ExecuteGameMessage(&message);
    }
    // Call it after any step that needs the machine not to be a client; nothing but TearDown takes
    // the session away again.
    void BecomeClient() {
        mSession.SetHost(false);
        gNetSession = &mSession;
    }
    NetSession mSession{kSkarnholdApplicationGuid};
};

TEST_F(DamageMessageWorld, ConditionsReachOtherMachinesOnlyWhenNewer) {
    Unit* unit = Spawn(1, 4, 4);
    ASSERT_NE(unit, nullptr);
    ConditionsRecord record;
    record.id = static_cast<int16_t>(unit->GetId());
    record.owner = 1;
    record.conditions[4] = 1;          // poisoned
    record.conditions[6] = 9;          // aura countdown
    // Little-endian, so offset 8 holds 0x08 and offset 9 holds 0x01; the handler puts this word
    // into the unit's condition flags, not into its Conditions.
    StoreU16(record.conditions + 8, 0x0108);
    // The time orders these records: after 5000 has been applied, the one stamped 4000 below comes
    // too late.
    record.time = 5000;
    uint8_t bytes[kConditionsRecordSize];
    record.Encode(bytes);

    // The host decided them: it takes nothing back.
    Deliver(kConditionsMessage, bytes, kConditionsRecordSize);
    EXPECT_EQ(unit->Conditions().poisoned, 0);

    BecomeClient();
    Deliver(kConditionsMessage, bytes, kConditionsRecordSize);
    EXPECT_EQ(unit->Conditions().poisoned, 1);
    EXPECT_EQ(unit->Conditions().auraCountdown, 9);
    EXPECT_EQ(static_cast<uint16_t>(unit->Stats().conditionFlags), 0x0108);
    uint8_t again[kConditionsPartSize];
    // Reading the whole block back also covers the bytes that the three checks above do not look
    // at.
    unit->GetConditions(again);
    EXPECT_EQ(std::memcmp(again, record.conditions, kConditionsPartSize), 0);

    // The late record would cure the poison, so the unit staying poisoned proves it was not
    // applied.
    record.conditions[4] = 0;
    record.time = 4000;
    record.Encode(bytes);
    Deliver(kConditionsMessage, bytes, kConditionsRecordSize);
    EXPECT_EQ(unit->Conditions().poisoned, 1);
    // Being ignored by the host or arriving late is normal traffic; the count is kept for records
    // that are refused as bad.
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(DamageMessageWorld, ALifeDrainUpdateHealsUpToTheMaximumAndOnlyWhenNewer) {
    Unit* unit = Spawn(2, 4, 4);
    ASSERT_NE(unit, nullptr);
    unit->Stats().hitPoints = 3;
    auto send = [&](int16_t hitPoints, int32_t sequence) {
        HitPointUpdateRecord record{static_cast<int16_t>(unit->GetId()), 2, hitPoints, sequence};
        uint8_t bytes[kHitPointUpdateRecordSize];
        record.Encode(bytes);
        Deliver(kHitPointUpdateMessage, bytes, kHitPointUpdateRecordSize);
    };
    send(8, 100);
    EXPECT_EQ(unit->GetHitPoints(), 8);
    // 10 is more than the 8 the unit has, so only the older sequence, 90 after 100, can be why
    // nothing changes.
    send(10, 90);
    EXPECT_EQ(unit->GetHitPoints(), 8);
    // 4000 still fits the twelve-bit field, so the cut to the maximum is made by the handler and
    // not by the encoding.
    send(4000, 110);
    EXPECT_EQ(unit->GetHitPoints(), unit->Stats().maxHitPoints);
}

TEST_F(DamageMessageWorld, ClearingTimedEffectsEmptiesTheListEverywhere) {
    Unit* unit = Spawn(1, 4, 4);
    ASSERT_NE(unit, nullptr);
    TimedEffectData data{};
    data.kind = 62;
    data.strength = 1;
    // The effect is put on the unit directly, so only the clearing depends on a message.
    unit->TimedEffects().Add(data, 100000, unit, nullptr, 0);
    BecomeClient();
    const ClearTimedEffectsRecord record{static_cast<int16_t>(unit->GetId()), 1};
    uint8_t bytes[kClearTimedEffectsRecordSize];
    record.Encode(bytes);
    Deliver(kClearTimedEffectsMessage, bytes, kClearTimedEffectsRecordSize);
    EXPECT_TRUE(unit->TimedEffects().IsEmpty());
}

TEST_F(DamageMessageWorld, ATimedBoostStartsOnListedUnitsAndSkipsThoseNotHere) {
    Unit* unit = Spawn(1, 4, 4);
    ASSERT_NE(unit, nullptr);
    TimedBoostRecord record;
    ASSERT_TRUE(record.units.Add(static_cast<int16_t>(unit->GetId()), 1));
    // No unit has this id. In a list such an entry is passed over and the others still get the
    // boost, whereas a record about one single unit is dropped when that unit is unknown.
    ASSERT_TRUE(record.units.Add(1999, 0));
    record.level = 1;
    uint8_t bytes[kTimedBoostRecordSize];
    record.Encode(bytes);
    Deliver(kTimedBoostMessage, bytes, kTimedBoostRecordSize);
    EXPECT_EQ(unit->Boost().active, 1);
    EXPECT_EQ(unit->Boost().level, 1);
    // The record set only the units and the level; the cost follows on this machine.
    EXPECT_EQ(unit->Boost().hitPointCost, 5);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(DamageMessageWorld, BadRecordsAreDroppedAndCounted) {
    Unit* unit = Spawn(1, 4, 4);
    ASSERT_NE(unit, nullptr);
    const auto id = static_cast<int16_t>(unit->GetId());
    // Only a client takes conditions from a message, so the bad conditions record below has to be
    // sent to one.
    BecomeClient();
    struct Case {
        std::string what;
        std::function<void()> send;
    };
    // Takes the record by value, so a case can spoil its own copy.
    auto hitPoints = [&](HitPointsRecord record) {
        uint8_t bytes[kHitPointsRecordSize];
        record.Encode(bytes);
        Deliver(kHitPointsMessage, bytes, kHitPointsRecordSize);
    };
    // The baseline that the 312 cases vary by one field each. Its 5 hit points differ from the
    // unit's 12, so a record applied by mistake would show.
    HitPointsRecord good;
    good.id = id;
    good.owner = 1;
    good.attackerOwner = 1;
    good.attackerId = id;
    good.hitPoints = 5;
    good.damage = 7;
    good.sequence = 10;
    // The lambdas refer to locals of this test and run in the loop below, while those still exist.
    const std::vector<Case> cases = {
        {"312 owner no side", [&] { auto r = good; r.owner = 7; hitPoints(r); }},
        {"312 attacker owner no side", [&] { auto r = good; r.attackerOwner = 200; hitPoints(r); }},
        {"312 negative hit points", [&] { auto r = good; r.hitPoints = -1; hitPoints(r); }},
        {"312 unknown id", [&] { auto r = good; r.id = 1999; hitPoints(r); }},
        {"312 wrong owner", [&] { auto r = good; r.owner = 2; hitPoints(r); }},
        {"506 no hit points", [&] {
             HitPointUpdateRecord r{id, 1, 0, 50};
             uint8_t b[kHitPointUpdateRecordSize];
             r.Encode(b);
             Deliver(kHitPointUpdateMessage, b, kHitPointUpdateRecordSize);
         }},
        {"506 player 7", [&] {
             // 7 fits the signed four-bit field and decodes as 7, so it is the handler that has to
             // refuse it.
             HitPointUpdateRecord r{id, 7, 5, 50};
             uint8_t b[kHitPointUpdateRecordSize];
             r.Encode(b);
             Deliver(kHitPointUpdateMessage, b, kHitPointUpdateRecordSize);
         }},
        {"504 unknown id", [&] {
             const ClearTimedEffectsRecord r{1999, 1};
             uint8_t b[kClearTimedEffectsRecordSize];
             r.Encode(b);
             Deliver(kClearTimedEffectsMessage, b, kClearTimedEffectsRecordSize);
         }},
        {"516 count 33", [&] {
             uint8_t b[kTimedBoostRecordSize] = {};
             // Written straight into the bytes, because Add would never let a list claim more
             // entries than it holds.
             StoreI16(b, 33);
             Deliver(kTimedBoostMessage, b, kTimedBoostRecordSize);
         }},
        {"516 level 3", [&] {
             TimedBoostRecord r;
             (void)r.units.Add(id, 1);
             r.level = 3;
             uint8_t b[kTimedBoostRecordSize];
             r.Encode(b);
             Deliver(kTimedBoostMessage, b, kTimedBoostRecordSize);
         }},
        {"516 listed player 9", [&] {
             TimedBoostRecord r;
             (void)r.units.Add(id, 9);
             uint8_t b[kTimedBoostRecordSize];
             r.Encode(b);
             Deliver(kTimedBoostMessage, b, kTimedBoostRecordSize);
         }},
        {"518 flag byte 2", [&] {
             ConditionsRecord r;
             r.id = id;
             r.owner = 1;
             // Byte 4 is the poisoned flag; a value other than 0 or 1 spoils the whole record.
             r.conditions[4] = 2;
             r.time = 99;
             uint8_t b[kConditionsRecordSize];
             r.Encode(b);
             Deliver(kConditionsMessage, b, kConditionsRecordSize);
         }},
        {"526 negative reward", [&] {
             PetrifyListRecord r;
             (void)r.units.Add(id, 1);
             r.attackerPlayer = 0;
             r.reward = -5;
             uint8_t b[kPetrifyListRecordSize];
             r.Encode(b);
             Deliver(kPetrifyListMessage, b, kPetrifyListRecordSize);
         }},
        {"527 off the map", [&] {
             // The pixels are the true centre of tile 300, so tile and point agree and only the
             // map's edge is violated.
             const EffectAtPointRecord r{300, 3, 300 * 32 + 16, 3 * 24 + 12};
             uint8_t b[kEffectAtPointRecordSize];
             r.Encode(b);
             Deliver(kEffectAtPointMessage, b, kEffectAtPointRecordSize);
         }},
        {"527 far from its tile", [&] {
             // The centre of tile 3 is x = 112; adding 100 gives 212, which lies in column 6 and
             // contradicts the tile.
             const EffectAtPointRecord r{3, 3, 3 * 32 + 16 + 100, 3 * 24 + 12};
             uint8_t b[kEffectAtPointRecordSize];
             r.Encode(b);
             Deliver(kEffectAtPointMessage, b, kEffectAtPointRecordSize);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDroppedMessageCount();
        c.send();
        EXPECT_EQ(DroppedMessageCount(), 1);
        // 12 is what the unit was spawned with. All cases share this unit, so it must come through
        // each of them unchanged.
        EXPECT_EQ(unit->GetHitPoints(), 12);
        EXPECT_EQ(unit->Conditions().poisoned, 0);
        EXPECT_EQ(unit->Boost().active, 0);
        EXPECT_NE(unit->GetState(), kObjectStateDead);
    }
}

}  // namespace

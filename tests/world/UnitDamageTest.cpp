// Blows, hit points and conditions on units made the way every machine makes them: the host
// decides, kHitPointsMessage carries the result, every machine reacts the same.

#include "engine/core/GameClock.h"
#include "engine/core/Options.h"
#include "net/HitPointsMessage.h"
#include "net/NetSession.h"
#include "scenario/GameWorldState.h"
#include "tests/net/UnitMessageWorld.h"
#include "world/TimedEffect.h"
#include "world/Unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Arms a blow in an attacker's first action slot, lets the unit attack, and checks the victim's
// state together with the messages meant for the other machines. The fixture starts as host and
// taps outgoing traffic into mSent, so a test can compare what changed here with what was
// announced. One test turns it into a client and feeds it hand-made records instead. Random
// results are checked by reseeding the shared generator, so they depend on the order of draws.
constexpr uint8_t kPoison = 5;
constexpr uint8_t kDisease = 6;

class UnitDamageTest : public nettest::UnitMessageWorld {
protected:
    void SetUp() override {
        UnitMessageWorld::SetUp();
        gOptions.bloodEffects = 0;
        // A generator still marked unseeded reseeds itself from the time of day on its first roll,
        // which would undo the fixed seed below and make results differ from run to run.
        gRandomUnseeded = 0;
        SeedRandom(4321);
        mSession.SetHost(true);
        gNetSession = &mSession;
        mSession.SetOutgoingTap(&UnitDamageTest::Record, this);
    }
    void TearDown() override {
        // mSession dies with the fixture, so the tap and the global pointer to it are taken away
        // first. The cheat is a global too and would carry into the next test.
        mSession.SetOutgoingTap(nullptr, nullptr);
        gNetSession = nullptr;
        gInvulnerableCheat = 0;
        UnitMessageWorld::TearDown();
    }

    static void Record(void* context, const GameMessage& message) {
        static_cast<UnitDamageTest*>(context)->mSent.push_back(message);
    }
    int32_t SentOfType(uint16_t type) const {
        int32_t count = 0;
        for (const GameMessage& message : mSent) count += message.header.type == type ? 1 : 0;
        return count;
    }
    // The blow as the attack message leaves it in the attacker's first action slot.
    static void ArmBlow(Unit& attacker, int16_t damage, uint8_t specialType = 0, uint8_t specialValue = 0) {
        SpriteAction& blow = attacker.SpriteActions()[0];
        blow.kind = Unit::kSpriteActionAttack;
        blow.damage = damage;
        blow.specialType = specialType;
        blow.specialValue = specialValue;
    }

    NetSession mSession{kSkarnholdApplicationGuid};
    std::vector<GameMessage> mSent;
};

TEST_F(UnitDamageTest, HostBlowSetsHitPointsAndTellsEveryMachine) {
    Unit* attacker = Spawn(0, 2, 2);
    Unit* victim = Spawn(1, 3, 2);
    ASSERT_NE(attacker, nullptr);
    ASSERT_NE(victim, nullptr);
    ArmBlow(*attacker, 5);
    EXPECT_TRUE(attacker->Attack(victim));
    EXPECT_EQ(victim->GetHitPoints(), 7);
    ASSERT_EQ(SentOfType(kHitPointsMessage), 1);
    // Decoding the last message works because the hit points are the last thing this blow sends; a
    // message sent after them would be decoded as the wrong kind.
    const HitPointsRecord sent = HitPointsRecord::Decode(mSent.back().payload);
    EXPECT_EQ(sent.id, victim->GetId());
    EXPECT_EQ(sent.attackerId, attacker->GetId());
    EXPECT_EQ(sent.attackerOwner, 0);
    EXPECT_EQ(sent.hitPoints, 7);
    EXPECT_EQ(sent.damage, 5);
    EXPECT_EQ(sent.noDamage, 0);
    // A hurt unit starts regenerating.
    EXPECT_NE(victim->GetHitPointTime(), 0);
}

TEST_F(UnitDamageTest, ClientShowsTheBlowButOnlyTheHostsMessageChangesHitPoints) {
    Unit* attacker = Spawn(0, 2, 2);
    Unit* victim = Spawn(1, 3, 2);
    ASSERT_NE(victim, nullptr);
    mSession.SetHost(false);
    ArmBlow(*attacker, 5);
    EXPECT_TRUE(attacker->Attack(victim));
    EXPECT_EQ(victim->GetHitPoints(), 12);
    EXPECT_EQ(SentOfType(kHitPointsMessage), 0);

    // The host's word arrives, then an older one that crossed it on the way.
    auto deliver = [&](int16_t hitPoints, int16_t damage, int32_t sequence) {
        HitPointsRecord record;
        record.id = static_cast<int16_t>(victim->GetId());
        record.owner = 1;
        record.attackerOwner = 0;
        record.attackerId = static_cast<int16_t>(attacker->GetId());
        record.hitPoints = hitPoints;
        record.damage = damage;
        record.sequence = sequence;
        GameMessage message = {};
        message.header.type = kHitPointsMessage;
        record.Encode(message.payload);
        ExecuteGameMessage(&message);
    };
    deliver(7, 5, 2000);
    EXPECT_EQ(victim->GetHitPoints(), 7);
    // Sequence 1500 is older than the 2000 already applied, so its 9 hit points are ignored and 7
    // stays. Being late is not an error: the dropped count stays 0.
    deliver(9, 3, 1500);
    EXPECT_EQ(victim->GetHitPoints(), 7);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(UnitDamageTest, ResistanceAdjustsThePoisonChance) {
    // The race's answer to poison moves the resistance the roll meets: 5 better, 5 worse, or none.
    enum Adjust { kPlain, kBetter, kWorse, kNone };
    struct Case {
        uint8_t strength;
        uint32_t abilityMask;
        Adjust adjust;
    };
    // With a resistance of 4 the chances are (10 - 4 + 10) * 5 = 80 plain, 55 at resistance 9, 105
    // at -1, which every roll meets, and 100 at 0; strength 0 gives (0 - 4 + 10) * 5 = 30.
    const Case cases[] = {{10, 0, kPlain}, {10, 0x2, kBetter}, {10, 0x10, kWorse}, {10, 0x8, kNone}, {0, 0, kPlain}};
    for (const Case& c : cases) {
        for (int32_t seed : {11, 222, 3333, 44444, 5}) {
            SCOPED_TRACE(testing::Message() << "mask " << c.abilityMask << " seed " << seed);
            Unit* attacker = Spawn(0, 2, 2);
            Unit* victim = Spawn(1, 3, 2);
            ASSERT_NE(victim, nullptr);
            attacker->Stats().specialAttackKind = kPoison;
            attacker->Stats().specialAttackStrength = c.strength;
            victim->Stats().resistance = 4;
            victim->SetAbilityMask(c.abilityMask);
            // Read through the getter after the mask is set, so whatever the unit itself does to
            // its resistance is in the expected chance too.
            int32_t r = victim->GetResistance(kCurrentValue);
            if (c.adjust == kBetter) r += 5;
            if (c.adjust == kWorse) r -= 5;
            if (c.adjust == kNone) r = 0;
            const int32_t chance = std::max(1, (c.strength - r + 10) * 5);
            // The roll is made once here to learn its result, then the same seed is set again so
            // that Attack draws the same number. This relies on the poison roll being the first
            // draw Attack makes; a new roll ahead of it would shift the sequence.
            SeedRandom(seed);
            const bool expected = RollDice(1, 100, 0) <= chance;
            SeedRandom(seed);
            ArmBlow(*attacker, 1);
            attacker->Attack(victim);
            EXPECT_EQ(victim->Conditions().poisoned != 0, expected) << "chance " << chance;
            EXPECT_EQ(SentOfType(518) != 0, expected);
            mSent.clear();
            FreeUnits();
        }
    }
}

TEST_F(UnitDamageTest, PoisonAndDiseaseExcludeEachOther) {
    Unit* unit = Spawn(1, 3, 2);
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->CanBePoisoned());
    EXPECT_TRUE(unit->CanBeDiseased());
    unit->SetPoisoned(true);
    EXPECT_FALSE(unit->CanBePoisoned());
    EXPECT_FALSE(unit->CanBeDiseased());
    unit->SetPoisoned(false);
    unit->SetDiseased(true);
    EXPECT_FALSE(unit->CanBePoisoned());
    EXPECT_FALSE(unit->CanBeDiseased());
    unit->SetDiseased(false);

    // A unit whose own attack carries a condition never takes it.
    unit->Stats().specialAttackKind = kPoison;
    EXPECT_FALSE(unit->CanBePoisoned());
    EXPECT_TRUE(unit->CanBeDiseased());
    unit->Stats().specialAttackKind = kDisease;
    EXPECT_TRUE(unit->CanBePoisoned());
    EXPECT_FALSE(unit->CanBeDiseased());
    unit->Stats().specialAttackKind = 0;
    unit->Conditions().poisonImmune = 1;
    EXPECT_FALSE(unit->CanBePoisoned());
}

TEST_F(UnitDamageTest, ConditionsStartTheDrainClockAndEndTheDiseasePenalty) {
    Unit* unit = Spawn(1, 3, 2);
    ASSERT_NE(unit, nullptr);
    unit->Stats().resistance = 3;
    SetGameTime(10000);
    unit->SetPoisoned(true);
    // With a resistance of 3 the time is 10000 + 500 + 384 = 10884: the more resistance, the later
    // the first drain.
    EXPECT_EQ(unit->GetHitPointTime(), 10000 + 500 + 128 * unit->GetResistance(kCurrentValue));
    unit->SetPoisoned(false);
    // Zeroed by hand, so that ending a poisoning that is not there can be seen to leave the clock
    // alone.
    unit->SetHitPointTime(0);
    unit->SetPoisoned(false);
    EXPECT_EQ(unit->GetHitPointTime(), 0);

    // A leftover tick count must not carry into a new disease: starting one sets 9 back to 0. The
    // penalty of 4 is wiped at the other end, when the disease stops.
    unit->Conditions().diseaseTicks = 9;
    unit->SetDiseased(true);
    EXPECT_EQ(unit->Conditions().diseaseTicks, 0);
    unit->Conditions().diseasePenalty = 4;
    unit->SetDiseased(false);
    EXPECT_EQ(unit->Conditions().diseasePenalty, 0);
}

TEST_F(UnitDamageTest, ARevivingEffectBringsAKilledUnitBackWithoutItsEffects) {
    Unit* attacker = Spawn(0, 2, 2);
    Unit* victim = Spawn(1, 3, 2);
    ASSERT_NE(victim, nullptr);
    TimedEffectData revive{};
    // Kind 62 is the effect that revives. Kind 7 is added beside it to show that the revival
    // empties the whole list, not just the effect it used.
    revive.kind = 62;
    revive.strength = 1;
    victim->TimedEffects().Add(revive, 1000000, victim, nullptr, 0);
    TimedEffectData other{};
    other.kind = 7;
    other.strength = 3;
    victim->TimedEffects().Add(other, 1000000, victim, nullptr, 1);

    ArmBlow(*attacker, 50);
    attacker->Attack(victim);
    EXPECT_EQ(victim->GetHitPoints(), victim->GetMaxHitPoints(kCurrentValue));
    EXPECT_NE(victim->GetState(), kObjectStateDead);
    EXPECT_TRUE(victim->TimedEffects().IsEmpty());
    EXPECT_EQ(SentOfType(504), 1);
}

TEST_F(UnitDamageTest, ALethalBlowKillsOnEveryMachineThroughTheMessage) {
    Unit* attacker = Spawn(0, 2, 2);
    Unit* victim = Spawn(1, 3, 2);
    ASSERT_NE(victim, nullptr);
    // The id is kept before the blow because the lookup by id is what death takes away; the unit
    // object itself can still be read afterwards, and the checks here rely on that.
    const int32_t id = victim->GetId();
    ArmBlow(*attacker, 40);
    attacker->Attack(victim);
    EXPECT_EQ(victim->GetHitPoints(), 0);
    EXPECT_EQ(victim->GetState(), kObjectStateDead);
    EXPECT_EQ(mObjects.FindById(id), nullptr);
    // Further blows on the corpse send nothing.
    const int32_t sent = SentOfType(kHitPointsMessage);
    victim->SetHitPoints(-5, attacker, 1);
    EXPECT_EQ(SentOfType(kHitPointsMessage), sent);
}

TEST_F(UnitDamageTest, TheInvulnerableCheatSparesOnlyTheLocalPlayersUnits) {
    Unit* own = Spawn(0, 2, 2);
    Unit* enemy = Spawn(1, 3, 2);
    ASSERT_NE(enemy, nullptr);
    gInvulnerableCheat = 1;
    // Both units are set to 3 directly, with no attack. Player 0 is the local one, so its unit
    // keeps 12; the single message counted below is the enemy's.
    own->SetHitPoints(3, enemy, 1);
    EXPECT_EQ(own->GetHitPoints(), 12);
    enemy->SetHitPoints(3, own, 1);
    EXPECT_EQ(enemy->GetHitPoints(), 3);
    EXPECT_EQ(SentOfType(kHitPointsMessage), 1);
}

TEST_F(UnitDamageTest, LifeDrainHealsTheAttackerByItsShareOfTheLoss) {
    // drain level, loss, hit points the attacker (at 4 of 12) ends with.
    struct Case {
        int32_t level;
        int16_t damage;
        int16_t healed;
    };
    // From 4 hit points, a loss of 6 returns a third at level 1 (4 + 2), half at level 2 (4 + 3)
    // and all at level 3 (4 + 6). A loss of 11 would make 15 and stops at the maximum of 12. Level
    // 0 adds no effect and heals nothing.
    const Case cases[] = {{1, 6, 6}, {2, 6, 7}, {3, 6, 10}, {3, 11, 12}, {0, 6, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " damage " << c.damage);
        Unit* attacker = Spawn(0, 2, 2);
        Unit* victim = Spawn(1, 3, 2);
        ASSERT_NE(victim, nullptr);
        // Twelve leaves the victim alive after the largest blow of 11, which keeps death out of
        // this test.
        victim->Stats().hitPoints = 12;
        attacker->Stats().hitPoints = 4;
        if (c.level != 0) {
            TimedEffectData drain{};
            drain.kind = 60;
            drain.strength = c.level;
            attacker->TimedEffects().Add(drain, 1000000, attacker, nullptr, 0);
        }
        ArmBlow(*attacker, c.damage);
        attacker->Attack(victim);
        EXPECT_EQ(attacker->GetHitPoints(), c.healed);
        FreeUnits();
    }
}

}  // namespace

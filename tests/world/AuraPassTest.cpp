// The aura pass on hand-placed units: the saving throw against seeded dice on both sides of its
// chance, the reach of a source (20 tiles, the radius itself outside, a hero's radius cut to 19),
// who is spared (heroes, own aura kind, race immunity), the resisted mark, fear's stops, the command
// radius kept after leaving, disease, the pass's timing and host rule, and a pool that runs dry.

#include "engine/core/GameClock.h"
#include "engine/core/LittleEndian.h"
#include "net/ConditionsMessage.h"
#include "net/GameMessage.h"
#include "scenario/GameRunState.h"
#include "tests/world/UnitValuesFixture.h"
#include "world/ObjectManager.h"
#include "world/OrderQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using objecttest::TestUnit;

constexpr int16_t kSoldierType = 0;
// Race ability bits as HasAbility reads them for the fear classes 1-4.
constexpr uint32_t kStrongAgainstFear = 0x10;   // answers 2 to classes 1 and 2
constexpr uint32_t kTripleLength = 0x100;       // answers 16
constexpr uint32_t kClass3Slow = 0x20;          // answers 32 to class 3 (and immune to class 1)
constexpr uint32_t kClass4Both = 0x80;          // answers 34 to class 4
constexpr uint32_t kImmuneToAll = 0x4;          // answers 1 to every class

class AuraPassTest : public unitvalues::UnitValuesTest {
protected:
    void SetUp() override {
        UnitValuesTest::SetUp();
        DefineType(kSoldierType, "AHSW");
        gGameRunState = kGameRunRunning;
        gGameSpeed = kGameSpeedRealTime;
        gRandomUnseeded = 0;
        gAuraTickCounter = 0;
        mSession->SetOutgoingTap(&AuraPassTest::Record, this);
    }
    void TearDown() override {
        mSession->SetOutgoingTap(nullptr, nullptr);
        gAuraTickCounter = 0;
        UnitValuesTest::TearDown();
    }

    static void Record(void* context, const GameMessage& message) {
        if (message.header.type != kConditionsMessage) return;
        static_cast<AuraPassTest*>(context)->mSent.push_back(ConditionsRecord::Decode(message.payload));
    }

    TestUnit* Soldier(int16_t owner, int16_t x, int16_t y, int16_t resistance = 0, uint32_t raceBits = 0) {
        TestUnit* unit = MakeUnit(owner, kSoldierType, raceBits, x, y);
        unit->Stats().resistance = resistance;
        return unit;
    }
    // A unit with a fear-type aura of the kind, strength and radius.
    TestUnit* Source(int16_t owner, int16_t x, int16_t y, uint8_t kind, uint8_t strength, uint8_t radius) {
        TestUnit* unit = Soldier(owner, x, y);
        unit->Stats().specialAttackKind = kind;
        unit->Stats().specialAttackStrength = strength;
        unit->Stats().specialAttackReserve = radius;
        return unit;
    }
    TestUnit* Hero(int16_t owner, int16_t x, int16_t y, int16_t radius) {
        TestUnit* hero = MakeHero(owner, kSoldierType);
        hero->GetSprite()->tileX = x;
        hero->GetSprite()->tileY = y;
        hero->commandRadius = radius;
        return hero;
    }

    // Every unit goes, and the side's hero with it.
    void Reset() {
        mManager->DeleteAll();
        for (Unit*& hero : gPlayerHeroes) hero = nullptr;
        mSent.clear();
    }
    void Pass() {
        gAuraTickCounter = kAuraPassPeriod - 1;
        mManager->ApplyAuras();
    }
    void Passes(int n) {
        for (int i = 0; i < n; ++i) Pass();
    }
    static void MoveTo(Unit& unit, int16_t x, int16_t y) {
        unit.GetSprite()->tileX = x;
        unit.GetSprite()->tileY = y;
    }

    // A seed whose first roll of a hundred-sided die is `roll`.
    static int32_t SeedRolling(int32_t roll) {
        for (int32_t seed = 0; seed < 0x10000; ++seed) {
            SeedRandom(seed);
            if (RollDice(1, 100, 0) == roll) return seed;
        }
        ADD_FAILURE() << "no seed rolls " << roll;
        return 0;
    }

    static uint16_t Flags(const Unit& unit) { return static_cast<uint16_t>(unit.Stats().conditionFlags); }

    std::vector<ConditionsRecord> mSent;
};

// The chance is (strength - resistance + 10) x 5, resistance moved by the race's answer, never
// below 1; a roll equal to it takes hold for the row's passes, one above it is resisted.
TEST_F(AuraPassTest, SavingThrowAgainstSeededDice) {
    struct Row {
        uint8_t kind;
        uint8_t strength;
        int16_t resistance;
        uint32_t raceBits;
        int32_t chance;
        uint8_t passes;
    };
    const Row rows[] = {
        {1, 5, 3, 0, 60, 45},
        {2, 4, 0, 0, 70, 15},
        {3, 6, 2, 0, 70, 30},
        {4, 2, 1, 0, 55, 30},
        {1, 5, 3, kStrongAgainstFear, 35, 45},   // resistance + 5
        {2, 4, 0, kTripleLength, 70, 45},
        {3, 6, 2, kClass3Slow, 70, 60},
        {4, 2, 1, kClass4Both, 30, 60},          // + 5 and the longer duration
        {2, 0, 20, 0, 1, 15},                    // the floor
        {4, 1, 11, 0, 1, 30},
    };
    for (const Row& row : rows) {
        for (const bool hold : {true, false}) {
            SCOPED_TRACE(testing::Message() << "kind " << int{row.kind} << " chance " << row.chance << " hold " << hold);
            Reset();
            Source(1, 10, 10, row.kind, row.strength, 5);
            TestUnit* target = Soldier(0, 12, 10, row.resistance, row.raceBits);
            SeedRandom(SeedRolling(hold ? row.chance : row.chance + 1));
            Pass();
            if (hold) {
                EXPECT_EQ(Flags(*target), 1u << (row.kind - 1));
                EXPECT_EQ(target->Conditions().auraCountdown, row.passes);
            } else {
                EXPECT_EQ(Flags(*target), 0x10u);
                EXPECT_EQ(target->Conditions().auraCountdown, 30);
            }
            ASSERT_EQ(mSent.size(), 1u);
            EXPECT_EQ(mSent[0].id, target->GetId());
            EXPECT_EQ(LoadU16(mSent[0].conditions + 8), Flags(*target));
            EXPECT_EQ(mSent[0].conditions[6], target->Conditions().auraCountdown);
        }
    }
}

// A source reaches a unit when both differences are below 20 and the table's distance is below
// its radius; command radii use the same test.
TEST_F(AuraPassTest, ReachOfASource) {
    struct Row {
        int16_t dx;
        int16_t dy;
        uint8_t radius;
        bool inside;
    };
    const Row rows[] = {
        {3, 3, 5, true},   {4, 3, 5, false},  {0, 4, 5, true},   {0, -5, 5, false},
        {19, 0, 40, true}, {20, 0, 40, false}, {0, -20, 255, false}, {19, 19, 40, true},
        {-19, 19, 26, false}, {-19, 19, 27, true}, {1, 1, 1, false}, {0, 0, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.dx << "," << row.dy << " radius " << int{row.radius});
        Reset();
        Source(1, 30, 30, 3, 30, row.radius);   // chance 200: anything reached is affected
        TestUnit* target = Soldier(0, static_cast<int16_t>(30 + row.dx), static_cast<int16_t>(30 + row.dy));
        Pass();
        EXPECT_EQ(Flags(*target) == 4, row.inside);
        EXPECT_EQ(Flags(*target) == 0, !row.inside);
    }
    for (const Row& row : rows) {
        if (row.radius > 19) continue;
        SCOPED_TRACE(testing::Message() << "command " << row.dx << "," << row.dy << " radius " << int{row.radius});
        Reset();
        Hero(0, 30, 30, row.radius);
        TestUnit* unit = Soldier(0, static_cast<int16_t>(30 + row.dx), static_cast<int16_t>(30 + row.dy));
        Pass();
        EXPECT_EQ(unit->Conditions().inCommandRadius != 0, row.inside);
    }
}

// A hero's radius is kept in a byte and cut to 19; heroes are never inside one and never feared.
TEST_F(AuraPassTest, HeroRadiusCutAndHeroesSpared) {
    struct Row {
        int16_t radius;
        int16_t dx;
        bool inside;
    };
    const Row rows[] = {{40, 18, true}, {40, 19, false}, {19, 18, true}, {260, 3, true}, {260, 4, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "radius " << row.radius << " at " << row.dx);
        Reset();
        Hero(0, 20, 20, row.radius);
        TestUnit* unit = Soldier(0, static_cast<int16_t>(20 + row.dx), 20);
        Pass();
        EXPECT_EQ(unit->Conditions().inCommandRadius != 0, row.inside);
        ASSERT_NE(mManager->GetAuraList(0, 0), nullptr);
        EXPECT_EQ(mManager->GetAuraList(0, 0)->radius, row.radius > 255 ? row.radius & 0xFF : std::min<int16_t>(row.radius, 19));
    }

    Reset();
    TestUnit* hero = Hero(0, 20, 20, 10);
    TestUnit* other = Soldier(0, 21, 20);
    other->Stats().heroFlag = 1;   // a second hero-flagged unit beside the side's hero
    Source(1, 20, 21, 2, 30, 10);
    Pass();
    EXPECT_EQ(hero->Conditions().inCommandRadius, 0);
    EXPECT_EQ(other->Conditions().inCommandRadius, 0);
    EXPECT_EQ(Flags(*hero), 0);
    EXPECT_EQ(Flags(*other), 0);
    EXPECT_TRUE(mSent.empty());
}

// A unit whose own aura is of kind 2 is spared by every kind, one of kind k by kind k; a race that
// answers immune is spared without a throw.
TEST_F(AuraPassTest, SparedByOwnAuraKindAndRace) {
    for (uint8_t own = 0; own <= 6; ++own) {
        for (uint8_t kind = 1; kind <= 4; ++kind) {
            SCOPED_TRACE(testing::Message() << "own " << int{own} << " node " << int{kind});
            Reset();
            Source(1, 10, 10, kind, 30, 5);
            TestUnit* target = Soldier(0, 11, 10);
            target->Stats().specialAttackKind = own;
            Pass();
            const bool spared = own == 2 || own == kind;
            EXPECT_EQ(Flags(*target) == 0, spared);
            EXPECT_EQ(mSent.size(), spared ? 0u : 1u);
        }
    }
    Reset();
    Source(1, 10, 10, 2, 30, 5);
    TestUnit* immune = Soldier(0, 11, 10, 0, kImmuneToAll);
    SeedRandom(1234);
    Pass();
    EXPECT_EQ(Flags(*immune), 0);
    EXPECT_TRUE(mSent.empty());
    EXPECT_EQ(gRandomSeed, 1234);
}

// The resisted mark keeps the unit out of every throw until its 30 passes end; in the pass that
// clears it the unit throws again.
TEST_F(AuraPassTest, ResistedMarkLastsThirtyPasses) {
    TestUnit* source = Source(1, 10, 10, 3, 0, 5);
    TestUnit* target = Soldier(0, 11, 10, 20);   // chance 1
    SeedRandom(SeedRolling(2));
    Pass();
    ASSERT_EQ(Flags(*target), 0x10u);
    source->Stats().specialAttackStrength = 30;
    const int32_t seed = gRandomSeed;
    for (int pass = 1; pass < 30; ++pass) {
        Pass();
        ASSERT_EQ(Flags(*target), 0x10u) << "pass " << pass;
    }
    EXPECT_EQ(gRandomSeed, seed);
    EXPECT_EQ(mSent.size(), 1u);
    Pass();
    EXPECT_EQ(Flags(*target), 4u);
    EXPECT_EQ(mSent.size(), 2u);
}

// Fear stops the unit when it takes hold and again when it runs out; other conditions end quietly.
TEST_F(AuraPassTest, FearDropsOrdersAtStartAndEnd) {
    Source(1, 10, 10, 2, 30, 5);
    TestUnit* target = Soldier(0, 11, 10);
    const auto busy = [](Unit& unit) {
        OrderNode order{};
        order.kind = kOrderMove;
        ASSERT_TRUE(unit.Orders().PushBack(order));
        unit.SetState(kObjectStateBusy);
        unit.Targeting().lastTargetId = 7;
        unit.Targeting().lastTargetPlayer = 1;
        unit.Targeting().lastTargetKind = 50;
    };
    const auto expectStopped = [](const Unit& unit) {
        EXPECT_TRUE(unit.Orders().IsEmpty());
        EXPECT_EQ(unit.GetState(), kObjectStateIdle);
        EXPECT_EQ(unit.Targeting().lastTargetId, -1);
        EXPECT_EQ(unit.Targeting().lastTargetPlayer, kNoTargetPlayer);
        EXPECT_EQ(unit.Targeting().lastTargetKind, 0);
    };
    busy(*target);
    Pass();
    ASSERT_EQ(Flags(*target), 2u);
    expectStopped(*target);

    MoveTo(*target, 40, 40);
    busy(*target);
    Passes(14);
    EXPECT_FALSE(target->Orders().IsEmpty());
    EXPECT_EQ(Flags(*target), 2u);
    Pass();
    EXPECT_EQ(Flags(*target), 0u);
    expectStopped(*target);

    // Kind 3 ends after its 30 passes without touching the orders.
    Reset();
    Source(1, 10, 10, 3, 30, 5);
    TestUnit* slowed = Soldier(0, 11, 10);
    Pass();
    ASSERT_EQ(Flags(*slowed), 4u);
    MoveTo(*slowed, 40, 40);
    busy(*slowed);
    Passes(30);
    EXPECT_EQ(Flags(*slowed), 0u);
    EXPECT_FALSE(slowed->Orders().IsEmpty());
    EXPECT_EQ(slowed->GetState(), kObjectStateBusy);
}

// After leaving, a unit keeps its hero's bonus for (radius / 2 + 1) passes; coming back ends the
// countdown, and a condition clears the mark at once.
TEST_F(AuraPassTest, CommandRadiusKeptAfterLeaving) {
    for (const int16_t radius : {10, 7, 0}) {
        SCOPED_TRACE(testing::Message() << "radius " << radius);
        Reset();
        Hero(0, 10, 10, radius);
        TestUnit* unit = Soldier(0, 10, 10);
        Pass();
        EXPECT_EQ(unit->Conditions().inCommandRadius, radius > 0 ? 1 : 0);
        unit->Conditions().inCommandRadius = 1;   // radius 0 takes no one in: start it inside by hand
        MoveTo(*unit, 50, 50);
        const int kept = std::max(radius / 2 + 1, 1);
        for (int pass = 0; pass < kept; ++pass) {
            Pass();
            ASSERT_EQ(unit->Conditions().inCommandRadius, 1) << "pass " << pass;
        }
        Pass();
        EXPECT_EQ(unit->Conditions().inCommandRadius, 0);
    }

    Reset();
    Hero(0, 10, 10, 10);
    TestUnit* unit = Soldier(0, 12, 10);
    Pass();
    MoveTo(*unit, 50, 50);
    Passes(3);
    MoveTo(*unit, 12, 10);
    Pass();
    EXPECT_EQ(unit->Conditions().auraCountdown2, 0);
    Passes(10);
    EXPECT_EQ(unit->Conditions().inCommandRadius, 1);

    Source(1, 13, 10, 1, 30, 5);
    Pass();
    EXPECT_EQ(Flags(*unit), 1u);
    EXPECT_EQ(unit->Conditions().inCommandRadius, 0);
    Passes(5);
    EXPECT_EQ(unit->Conditions().inCommandRadius, 0);
}

// A sick unit's penalty grows by one every (2 x resistance + 5) passes, up to 10.
TEST_F(AuraPassTest, DiseasePenaltySteps) {
    for (const int16_t resistance : {0, 2, -1}) {
        SCOPED_TRACE(testing::Message() << "resistance " << resistance);
        Reset();
        TestUnit* unit = Soldier(0, 5, 5, resistance);
        unit->SetDiseased(true);
        const int period = std::max(2 * resistance + 5, 1);
        for (int pass = 1; pass <= 12 * period; ++pass) {
            Pass();
            ASSERT_EQ(unit->Conditions().diseasePenalty, std::min(pass / period, 10)) << "pass " << pass;
            ASSERT_EQ(unit->Conditions().diseaseTicks, pass % period) << "pass " << pass;
        }
    }
    TestUnit* healthy = Soldier(0, 6, 6);
    Passes(20);
    EXPECT_EQ(healthy->Conditions().diseasePenalty, 0);
    EXPECT_EQ(healthy->Conditions().diseaseTicks, 0);
}

// A pass every 40th tick, only while the game runs and its clock moves; the throws are the host's.
TEST_F(AuraPassTest, PassTimingAndHostRule) {
    Hero(0, 10, 10, 10);
    TestUnit* unit = Soldier(0, 11, 10);
    Source(1, 10, 11, 1, 30, 5);
    gGameRunState = kGameRunScriptedSequence;
    for (int i = 0; i < 100; ++i) mManager->ApplyAuras();
    gGameRunState = kGameRunRunning;
    gGameSpeed = 0;
    for (int i = 0; i < 100; ++i) mManager->ApplyAuras();
    EXPECT_EQ(gAuraTickCounter, 0);
    gGameSpeed = kGameSpeedRealTime;

    mSession->SetHost(false);
    for (int i = 0; i < 39; ++i) mManager->ApplyAuras();
    EXPECT_EQ(unit->Conditions().inCommandRadius, 0);
    mManager->ApplyAuras();
    EXPECT_EQ(gAuraTickCounter, 0);
    EXPECT_EQ(unit->Conditions().inCommandRadius, 1);
    EXPECT_EQ(Flags(*unit), 0u);
    EXPECT_TRUE(mSent.empty());

    mSession->SetHost(true);
    Pass();
    EXPECT_EQ(Flags(*unit), 1u);
    EXPECT_EQ(mSent.size(), 1u);
}

// 128 nodes for everyone: the first side's sources beyond them are left out, and the sides after
// it find the pool dry; the next pass frees and collects the same again.
TEST_F(AuraPassTest, PoolRunsDryForOneSide) {
    gSides[2].active = 1;
    std::vector<TestUnit*> sources;
    for (int i = 0; i < 130; ++i) {
        sources.push_back(Source(0, static_cast<int16_t>(2 + 4 * (i % 13)), static_cast<int16_t>(2 + 4 * (i / 13)), 3, 30, 2));
    }
    TestUnit* nearFirst = Soldier(1, 3, 2);
    TestUnit* nearLast = Soldier(1, static_cast<int16_t>(sources.back()->GetSprite()->tileX + 1),
                                 sources.back()->GetSprite()->tileY);
    Source(2, 100, 100, 1, 30, 5);
    TestUnit* nearSide2 = Soldier(1, 101, 100);
    Hero(2, 120, 120, 10);
    TestUnit* side2Soldier = Soldier(2, 121, 120);
    for (int pass = 0; pass < 2; ++pass) {
        Pass();
        int collected = 0;
        for (const AuraNode* node = mManager->GetAuraList(0, 1); node != nullptr; node = node->next) ++collected;
        EXPECT_EQ(collected, kAuraPoolSize);
        EXPECT_EQ(mManager->GetAuraList(0, 1)->x, sources[kAuraPoolSize - 1]->GetSprite()->tileX);
        EXPECT_EQ(mManager->GetAuraList(2, 0), nullptr);
        EXPECT_EQ(mManager->GetAuraList(2, 1), nullptr);
    }
    EXPECT_EQ(Flags(*nearFirst), 4u);
    EXPECT_EQ(Flags(*nearLast), 0u);
    EXPECT_EQ(Flags(*nearSide2), 0u);
    EXPECT_EQ(side2Soldier->Conditions().inCommandRadius, 0);
}

}  // namespace

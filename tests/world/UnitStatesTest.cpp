// The unit's special states: the race's answers to condition classes, spell conditions and their
// lengths, empowerment, the timed bonus and boost, invisibility, conversion's end, the unit's
// income, effect sprites in containers, and the checks of the saved record.

#include "engine/core/LittleEndian.h"
#include "net/EmpowerListMessage.h"
#include "net/GameMessage.h"
#include "net/MapItemDropMessage.h"
#include "rules/Resources.h"
#include "scenario/GameRunState.h"
#include "tests/world/UnitTestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace unittest {
namespace {

class UnitStatesTest : public UnitWorldTest {
protected:
    Unit* WithMask(uint32_t mask) {
        Unit* unit = Make(0, "AHSW");
        unit->SetAbilityMask(mask);
        return unit;
    }
};

TEST_F(UnitStatesTest, HasAbilityAnswersEachClassByTheFirstBitThatHolds) {
    struct Row {
        uint32_t mask;
        int32_t answers[8];  // classes 0-7
    };
    const Row rows[] = {
        {0x0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {0x4000, {1, 1, 1, 1, 1, 1, 1, 1}},      // immune to every class, even outside 1-6
        {0x800000, {1, 1, 1, 1, 1, 1, 1, 1}},
        {0x100, {0, 16, 16, 16, 16, 1, 1, 0}},
        {0x100 | 0x8, {0, 16, 16, 16, 16, 1, 1, 0}},  // 0x100 is tested first
        {0x8, {0, 1, 1, 0, 0, 8, 8, 0}},
        {0x10, {0, 2, 2, 0, 0, 4, 4, 0}},
        {0x8 | 0x10, {0, 1, 1, 0, 0, 8, 8, 0}},
        {0x20, {0, 1, 0, 32, 0, 0, 0, 0}},
        {0x4, {0, 1, 1, 1, 1, 1, 1, 0}},
        {0x20 | 0x4, {0, 1, 1, 1, 1, 1, 1, 0}},
        {0x80, {0, 0, 0, 0, 34, 0, 0, 0}},
        {0x2, {0, 0, 0, 0, 0, 2, 2, 0}},
        {0x2 | 0x8, {0, 1, 1, 0, 0, 2, 2, 0}},
    };
    for (const Row& row : rows) {
        Unit* unit = WithMask(row.mask);
        for (int32_t c = 0; c < 8; ++c) {
            EXPECT_EQ(unit->HasAbility(c), row.answers[c]) << "mask 0x" << std::hex << row.mask << " class " << c;
        }
    }
    Unit* empowered = WithMask(0);
    empowered->Special().empowered = 1;
    for (int32_t c = 1; c <= 6; ++c) EXPECT_EQ(empowered->HasAbility(c), 1) << c;
}

TEST_F(UnitStatesTest, ConditionsLastByTheRacesAnswerOrAreRefused) {
    struct Row {
        uint32_t mask;
        int16_t bit;
        bool taken;
        uint8_t countdown;
    };
    const Row rows[] = {
        {0x0, 1, true, 45},   {0x100, 1, true, 135}, {0x8, 1, false, 0},   {0x20, 1, false, 0},
        {0x10, 1, true, 45},  {0x0, 2, true, 15},    {0x100, 2, true, 45}, {0x20, 2, true, 15},
        {0x4, 2, false, 0},   {0x0, 4, true, 30},    {0x20, 4, true, 60},  {0x100, 4, true, 90},
        {0x4, 4, false, 0},   {0x0, 8, true, 30},    {0x80, 8, true, 60},  {0x100, 8, true, 90},
        {0x20, 8, true, 30},  {0x4000, 4, false, 0},
    };
    for (const Row& row : rows) {
        Unit* unit = WithMask(row.mask);
        const std::string label = "mask 0x" + std::to_string(row.mask) + " bit " + std::to_string(row.bit);
        EXPECT_EQ(unit->ApplyCondition(row.bit), row.taken) << label;
        EXPECT_EQ((unit->Stats().conditionFlags & row.bit) != 0, row.taken) << label;
        EXPECT_EQ(unit->Conditions().auraCountdown, row.countdown) << label;
    }
    Unit* other = WithMask(0);
    EXPECT_TRUE(other->ApplyCondition(16)) << "another bit is no condition";
    EXPECT_EQ(other->Stats().conditionFlags, 0);
}

TEST_F(UnitStatesTest, AConditionEndsTheCommandRadiusAndAStunStopsTheUnit) {
    Unit* unit = WithMask(0);
    unit->Conditions().inCommandRadius = 1;
    unit->Conditions().auraCountdown2 = 9;
    OrderNode move;
    move.kind = kOrderMove;
    ASSERT_TRUE(unit->Orders().PushBack(move));
    unit->Targeting().lastTargetId = 42;
    unit->Targeting().lastTargetPlayer = 1;
    ASSERT_TRUE(unit->ApplyCondition(1));
    EXPECT_EQ(unit->Conditions().inCommandRadius, 0);
    EXPECT_EQ(unit->Conditions().auraCountdown2, 0);
    EXPECT_FALSE(unit->Orders().IsEmpty()) << "only the stun stops the unit";

    ASSERT_TRUE(unit->ApplyCondition(2));
    EXPECT_TRUE(unit->Orders().IsEmpty());
    EXPECT_EQ(unit->GetState(), kObjectStateIdle);
    EXPECT_EQ(unit->Targeting().lastTargetId, -1);
    EXPECT_EQ(unit->Targeting().lastTargetPlayer, kNoTargetPlayer);
    EXPECT_EQ(unit->Stats().conditionFlags, 1 | 2);
}

TEST_F(UnitStatesTest, EmpowermentCostsTwentyOfTheFirstResourceAndMakesImmune) {
    const int16_t runState = gGameRunState;
    SetGameRunState(kGameRunRunning);
    gSides[0].resources[0] = 19;
    Unit* unit = WithMask(0x8);
    unit->Special().canEmpower = 1;
    unit->SetEmpowered(true);
    EXPECT_EQ(unit->Special().empowered, 0) << "19 is not enough";

    gSides[0].resources[0] = 50;
    SetGameTime(1000);
    unit->SetEmpowered(true);
    EXPECT_EQ(unit->Special().empowered, 1);
    EXPECT_EQ(unit->Special().empowerEnd, 121000);
    EXPECT_EQ(gSides[0].resources[0], 30);
    EXPECT_FALSE(unit->ApplyCondition(4));
    EXPECT_EQ(unit->Stats().conditionFlags & 4, 0);
    unit->SetEmpowered(true);
    EXPECT_EQ(gSides[0].resources[0], 30) << "a second call while empowered pays nothing";
    unit->SetEmpowered(false);
    EXPECT_EQ(unit->Special().empowered, 0);

    Unit* cannot = WithMask(0);
    cannot->Special().canEmpower = 0;
    cannot->SetEmpowered(true);
    EXPECT_EQ(cannot->Special().empowered, 0);

    gComputerPlayer[1] = 1;
    gSides[1].resources[0] = 20;
    Unit* computer = Make(1, "AHSW");
    computer->Special().canEmpower = 1;
    computer->SetEmpowered(true);
    EXPECT_EQ(computer->Special().empowered, 1);
    EXPECT_EQ(gSides[1].resources[0], 20) << "a computer player does not pay";
    SetGameRunState(runState);
}

TEST_F(UnitStatesTest, MessageFiveFourteenEmpowersTheListedUnitsThatCan) {
    const int16_t runState = gGameRunState;
    SetGameRunState(kGameRunRunning);
    gSides[0].resources[0] = 100;
    Unit* able = Make(0, "AHSW");
    able->Special().canEmpower = 1;
    Unit* unable = Make(0, "AHSW");
    UnitListRecord list;
    ASSERT_TRUE(list.Add(static_cast<int16_t>(able->GetId()), 0));
    ASSERT_TRUE(list.Add(static_cast<int16_t>(unable->GetId()), 0));
    ASSERT_TRUE(list.Add(777, 0));  // not here: skipped
    SendEmpowerList(list);
    EXPECT_EQ(able->Special().empowered, 1);
    EXPECT_EQ(unable->Special().empowered, 0);
    EXPECT_EQ(gSides[0].resources[0], 80);
    EXPECT_EQ(DroppedMessageCount(), 0);

    GameMessage bad{};
    bad.header.type = kEmpowerListMessage;
    bad.payload[0] = 33;  // more than the list holds
    ApplyEmpowerList(&bad);
    EXPECT_EQ(DroppedMessageCount(), 1);
    SetGameRunState(runState);
}

TEST_F(UnitStatesTest, TimedBonusIsSignedAndEndsInTheUpdate) {
    UnitStats stats = Stats();
    stats.resistance = 6;
    Unit* unit = Make(0, "AHSW", stats);
    unit->StartTimedBonus(5000, 2, -1, -3);
    EXPECT_EQ(unit->Bonus().active, 1);
    EXPECT_EQ(unit->Bonus().defenceBonus, 2);
    EXPECT_EQ(unit->Bonus().speedBonus, -1);
    EXPECT_EQ(unit->GetResistance(kCurrentValue), 3);
    ASSERT_TRUE(unit->Update(5001));
    EXPECT_EQ(unit->Bonus().active, 0);
    EXPECT_EQ(unit->GetResistance(kCurrentValue), 6);
}

TEST_F(UnitStatesTest, ALowerBoostReplacesARunningOneAndAHigherIsIgnored) {
    Unit* unit = Make(0, "AHSW", Stats(30, 30));
    unit->StartTimedBoost(0);
    EXPECT_EQ(unit->Boost().level, 0);
    EXPECT_EQ(unit->Boost().end, 15000);
    unit->StartTimedBoost(2);
    EXPECT_EQ(unit->Boost().level, 0) << "a higher level is ignored";
    EXPECT_EQ(unit->Boost().hitPointCost, 2);

    Unit* long_ = Make(0, "AHSW", Stats(30, 30));
    long_->StartTimedBoost(2);
    EXPECT_EQ(long_->Boost().end, 180000);
    EXPECT_EQ(long_->Boost().hitPointCost, 1);
    SetGameTime(1000);
    long_->StartTimedBoost(0);
    EXPECT_EQ(long_->Boost().level, 0);
    EXPECT_EQ(long_->Boost().end, 16000);
    EXPECT_EQ(long_->Boost().hitPointCost, 2);

    Unit* dead = Make(0, "AHSW", Stats(0, 30));
    dead->StartTimedBoost(1);
    EXPECT_EQ(dead->Boost().active, 0);
}

TEST_F(UnitStatesTest, InvisibilityEndsAtItsTime) {
    Unit* unit = Make(0, "AHSW");
    unit->SetInvisible(true, 3000);
    EXPECT_EQ(unit->Special().invisible, 1);
    ASSERT_TRUE(unit->Update(3000));
    EXPECT_EQ(unit->Special().invisible, 1);
    ASSERT_TRUE(unit->Update(3001));
    EXPECT_EQ(unit->Special().invisible, 0);
}

TEST_F(UnitStatesTest, StopConversionDropsOnlyAConversionOrderAtTheHead) {
    struct Row {
        int16_t headKind;
        int32_t ordersLeft;
    };
    for (const Row& row : {Row{kOrderConvert, 1}, Row{kOrderApproachAndConvert, 1}, Row{kOrderMove, 2}}) {
        Unit* unit = Make(0, "AHGB");
        unit->Conversion().converting = 1;
        OrderNode head;
        head.kind = row.headKind;
        OrderNode next;
        next.kind = kOrderMove;
        ASSERT_TRUE(unit->Orders().PushBack(head));
        ASSERT_TRUE(unit->Orders().PushBack(next));
        unit->StopConversion();
        EXPECT_EQ(unit->Conversion().converting, 0);
        EXPECT_EQ(unit->Orders().Count(), row.ordersLeft) << row.headKind;
    }
}

TEST_F(UnitStatesTest, OnlyTheProducerAddsToTheThirdResourcesRate) {
    for (const char* code : {"AEAX", "AHSW", "ACSH"}) {
        Unit* unit = Make(0, code);
        int16_t rates[kResourceCount] = {};
        int16_t caps[kResourceCount] = {7, 7, 7, 7};
        unit->ProduceResources(rates, caps, true, 3, nullptr);
        EXPECT_EQ(rates[2], std::string(code) == "AEAX" ? 1 : 0) << code;
        EXPECT_EQ(rates[0] + rates[1] + rates[3], 0) << code;
        for (int16_t cap : caps) EXPECT_EQ(cap, 7) << code;
    }
}

TEST_F(UnitStatesTest, LivestockCodes) {
    for (const char* code : {"ACSH", "ACCO", "ACGO"}) EXPECT_TRUE(Make(0, code)->IsLivestock()) << code;
    for (const char* code : {"AHSW", "ACXX", "AUSK"}) EXPECT_FALSE(Make(0, code)->IsLivestock()) << code;
}

TEST_F(UnitStatesTest, EffectSpritesHideInAContainerAndShowOutside) {
    Unit* unit = Make(0, "AHSW");
    maptest::TestSprite boost(Code("EF04"), kSpriteKindNone);
    maptest::TestSprite empower(Code("EZ38"), kSpriteKindNone);
    unit->Boost().active = 1;
    unit->Boost().effectSprite = &boost;
    unit->Special().empowered = 1;
    unit->Special().empowerSprite = &empower;
    unit->EnterContainer();
    EXPECT_TRUE(unit->IsHidden());
    EXPECT_EQ(boost.hiddenWithParent, 1);
    EXPECT_EQ(empower.hiddenWithParent, 1);
    unit->LeaveContainer(-1, 0);
    EXPECT_FALSE(unit->IsHidden());
    EXPECT_EQ(boost.hiddenWithParent, 0);
    EXPECT_EQ(empower.hiddenWithParent, 0);
    // The sprites are the test's own.
    unit->Boost().effectSprite = nullptr;
    unit->Special().empowerSprite = nullptr;
}

TEST_F(UnitStatesTest, TheSavedRecordIsRefusedWhereAFieldWouldIndexPastItsTable) {
    Unit* unit = Make(0, "AHSW");
    uint8_t good[Unit::kSavedRecordSize];
    unit->EncodeSavedRecord(good);
    ASSERT_TRUE(Unit::IsValidSavedRecord(good));
    struct Damage {
        const char* what;
        int offset;
        int width;
        int32_t value;
        bool valid;
    };
    const Damage cases[] = {
        {"carried count 8", 302, 2, 8, true},
        {"carried count 9", 302, 2, 9, false},
        {"carried count -1", 302, 2, -1, false},
        {"sprite action kind 3", 196, 1, 3, false},
        {"second sprite action kind 7", 226, 1, 7, false},
        {"sprite action walk", 196, 1, 1, true},
        {"pending cast of spell 85", 52, 1, 1, false},  // with the spell below
        {"boost level 3 while active", 105, 1, 1, false},
        {"retinue index 8", 101, 1, 1, false},
    };
    for (const Damage& c : cases) {
        uint8_t r[Unit::kSavedRecordSize];
        std::memcpy(r, good, sizeof r);
        if (c.width == 2) {
            r[c.offset] = static_cast<uint8_t>(c.value & 0xFF);
            r[c.offset + 1] = static_cast<uint8_t>((c.value >> 8) & 0xFF);
        } else {
            r[c.offset] = static_cast<uint8_t>(c.value);
        }
        const std::string what = c.what;
        if (what == "pending cast of spell 85") { r[54] = 85; r[55] = 0; }
        if (what == "boost level 3 while active") r[106] = 3;
        if (what == "retinue index 8") { r[102] = 8; r[103] = 0; }
        EXPECT_EQ(Unit::IsValidSavedRecord(r), c.valid) << c.what;
    }
    uint8_t cast[Unit::kSavedRecordSize];
    std::memcpy(cast, good, sizeof cast);
    cast[52] = 1;
    cast[54] = 84;
    EXPECT_TRUE(Unit::IsValidSavedRecord(cast)) << "spell 84 is the last";
}

TEST_F(UnitStatesTest, StatesTravelThroughTheSavedRecord) {
    Unit* unit = Make(0, "AHSW");
    unit->StartTimedBonus(9000, -2, 3, 1);
    unit->SetInvisible(true, 7000);
    unit->Special().canEmpower = 1;
    unit->Special().empowered = 1;
    unit->Special().empowerEnd = 8000;
    unit->Boost().active = 1;
    unit->Boost().level = 1;
    unit->Boost().hitPointCost = 5;
    unit->Boost().end = 60000;
    unit->Conditions().auraCountdown = 30;
    unit->Conditions().poisoned = 1;
    unit->CarriedCount() = 2;
    uint8_t first[Unit::kSavedRecordSize];
    unit->EncodeSavedRecord(first);
    ASSERT_TRUE(Unit::IsValidSavedRecord(first));

    Unit* read = Make(0, "AHSW");
    // The record keeps the reader's own id, so the two units never share one.
    StoreI32(first, read->GetId());
    read->Load(first);
    EXPECT_EQ(read->Bonus().defenceBonus, -2);
    EXPECT_EQ(read->Bonus().speedBonus, 3);
    EXPECT_EQ(read->Special().invisibleEnd, 7000);
    EXPECT_EQ(read->Special().empowerEnd, 8000);
    EXPECT_EQ(read->Boost().hitPointCost, 5);
    EXPECT_EQ(read->Conditions().auraCountdown, 30);
    EXPECT_EQ(read->GetCarriedCount(), 2);
    uint8_t second[Unit::kSavedRecordSize];
    read->EncodeSavedRecord(second);
    EXPECT_EQ(std::memcmp(first, second, sizeof first), 0);
}

TEST_F(UnitStatesTest, ADyingUnitAsksForTheDropOnlyWhereItIsControlled) {
    std::vector<MapItemDropRecord> sent;
    mSession->SetOutgoingTap(
        [](void* context, const GameMessage& message) {
            if (message.header.type != kMapItemDropMessage) return;
            static_cast<std::vector<MapItemDropRecord>*>(context)->push_back(MapItemDropRecord::Decode(message.payload));
        },
        &sent);
    Unit* own = Make(0, "AHSW");
    own->GetSprite()->tileX = 12;
    own->GetSprite()->tileY = 9;
    own->DropCarriedItems();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].player, 0);
    EXPECT_EQ(sent[0].tileX, 12);
    EXPECT_EQ(sent[0].tileY, 9);

    mSession->SetHost(false);
    Unit* remote = Make(1, "AHSW");
    remote->DropCarriedItems();
    EXPECT_EQ(sent.size(), 1u) << "another machine's unit drops nothing here";
    mSession->SetOutgoingTap(nullptr, nullptr);
}

TEST_F(UnitStatesTest, TheItemDropRecordKeepsItsFieldsAndRefusesAPlayerThatIsNoSide) {
    const MapItemDropRecord record{3, 70000, -2};
    uint8_t bytes[kMapItemDropRecordSize];
    record.Encode(bytes);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[2] | (bytes[3] << 8) | (bytes[4] << 16), 70000);
    const MapItemDropRecord back = MapItemDropRecord::Decode(bytes);
    EXPECT_EQ(back.player, 3);
    EXPECT_EQ(back.tileX, 70000);
    EXPECT_EQ(back.tileY, -2);
    EXPECT_FALSE(IsValidMapItemDrop(MapItemDropRecord{7, 1, 1}));
    EXPECT_FALSE(IsValidMapItemDrop(MapItemDropRecord{-1, 1, 1}));
}

}  // namespace
}  // namespace unittest

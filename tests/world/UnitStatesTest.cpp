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

// The tests poke a unit's state structs directly, or call its methods, and then read the same
// structs back. Units come from Make and stay raw pointers that the tests here do not delete, so
// whatever a test links into a unit must be unlinked before the test ends.
class UnitStatesTest : public UnitWorldTest {
protected:
    // The mask is set after the unit is made, so it replaces whatever the "AHSW" race gave it and
    // a row's answers depend on that row's bits alone.
    Unit* WithMask(uint32_t mask) {
        Unit* unit = Make(0, "AHSW");
        unit->SetAbilityMask(mask);
        return unit;
    }
};

// Where two bits could answer for a class, the combined masks show which one wins. With 0x2 | 0x8,
// classes 5 and 6 answer 2, so 0x2 goes before 0x8 there, while classes 1 and 2 still get their 1
// from 0x8. With 0x20 | 0x4, class 3 answers 1 and not 32, so 0x4 goes before 0x20. Reordering the
// checks in HasAbility breaks these rows.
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
    // Empowerment is set by hand here, which needs no resources. A mask of 0 answers 0 to every
    // class in the first row above, so the 1 for classes 1 to 6 can come from nothing but the
    // empowered flag.
    Unit* empowered = WithMask(0);
    empowered->Special().empowered = 1;
    for (int32_t c = 1; c <= 6; ++c) EXPECT_EQ(empowered->HasAbility(c), 1) << c;
}

// Read beside the answer table above, bits 1, 2, 4 and 8 follow classes 1 to 4. An answer of 1
// refuses the condition, 16 triples its length, 32 or 34 doubles it, and 0 or 2 leaves it. Bit 4
// lasts 30 by default: mask 0x20 answers 32 for class 3 and gives 60, mask 0x100 answers 16 and
// gives 90, and mask 0x4 answers 1 and is refused.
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
        // A new unit for each row, because flags and the countdown would otherwise carry over and
        // a refused row could not show a countdown of 0.
        Unit* unit = WithMask(row.mask);
        const std::string label = "mask 0x" + std::to_string(row.mask) + " bit " + std::to_string(row.bit);
        EXPECT_EQ(unit->ApplyCondition(row.bit), row.taken) << label;
        EXPECT_EQ((unit->Stats().conditionFlags & row.bit) != 0, row.taken) << label;
        EXPECT_EQ(unit->Conditions().auraCountdown, row.countdown) << label;
    }
    Unit* other = WithMask(0);
    // A bit outside the four conditions reports success and yet leaves the flags at 0, so a true
    // result does not prove that a flag was set.
    EXPECT_TRUE(other->ApplyCondition(16)) << "another bit is no condition";
    EXPECT_EQ(other->Stats().conditionFlags, 0);
}

TEST_F(UnitStatesTest, AConditionEndsTheCommandRadiusAndAStunStopsTheUnit) {
    Unit* unit = WithMask(0);
    // Both values start nonzero so that their clearing by the first condition can be seen.
    unit->Conditions().inCommandRadius = 1;
    unit->Conditions().auraCountdown2 = 9;
    OrderNode move;
    move.kind = kOrderMove;
    ASSERT_TRUE(unit->Orders().PushBack(move));
    // A real target is stored first; the stun has to replace it with -1 and kNoTargetPlayer as
    // well as empty the order queue.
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
    // Conditions add up: the stun sets bit 2 beside bit 1 and does not replace it, giving 3.
    EXPECT_EQ(unit->Stats().conditionFlags, 1 | 2);
}

TEST_F(UnitStatesTest, EmpowermentCostsTwentyOfTheFirstResourceAndMakesImmune) {
    // The run state is a global shared with other tests, so it is kept here and put back in the
    // last line.
    const int16_t runState = gGameRunState;
    SetGameRunState(kGameRunRunning);
    gSides[0].resources[0] = 19;
    // Mask 0x8 answers 0 for class 3, so condition 4 would normally be taken by this unit. That
    // makes the refusal further down proof of the empowerment and not of the race.
    Unit* unit = WithMask(0x8);
    unit->Special().canEmpower = 1;
    unit->SetEmpowered(true);
    EXPECT_EQ(unit->Special().empowered, 0) << "19 is not enough";

    gSides[0].resources[0] = 50;
    SetGameTime(1000);
    unit->SetEmpowered(true);
    EXPECT_EQ(unit->Special().empowered, 1);
    // The end is an absolute game time: the call at 1000 plus a length of 120000.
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
    // Side 1 holds exactly the price, so a charge would go through and leave 0; the unchanged 20
    // shows that none was made.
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
    // The effects are checked straight after the call, so sending must also apply the list on this
    // machine before it returns.
    SendEmpowerList(list);
    EXPECT_EQ(able->Special().empowered, 1);
    EXPECT_EQ(unable->Special().empowered, 0);
    // One payment of 20 for three listed units: neither the unit that cannot be empowered nor the
    // unknown id costs anything.
    EXPECT_EQ(gSides[0].resources[0], 80);
    // An unknown id is passed over inside a good message and is not counted as a dropped message.
    // The oversized count below does raise the counter, and by one for the whole message.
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
    // The last argument is added to the unit's resistance with its sign: 6 + (-3) = 3. Once the
    // bonus ends, the 6 must come back, so the base value may not be overwritten.
    EXPECT_EQ(unit->GetResistance(kCurrentValue), 3);
    ASSERT_TRUE(unit->Update(5001));
    EXPECT_EQ(unit->Bonus().active, 0);
    EXPECT_EQ(unit->GetResistance(kCurrentValue), 6);
}

// A lower level number means a shorter boost: level 0 runs 15000 and level 2 runs 180000. A
// running boost gives way to a lower number and is kept against a higher one.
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
    // The new end counts from the replacing call, 1000 + 15000 = 16000, although the boost it
    // replaces would have run to 180000.
    EXPECT_EQ(long_->Boost().end, 16000);
    EXPECT_EQ(long_->Boost().hitPointCost, 2);

    // A unit with 0 of its 30 hit points gets no boost at all.
    Unit* dead = Make(0, "AHSW", Stats(0, 30));
    dead->StartTimedBoost(1);
    EXPECT_EQ(dead->Boost().active, 0);
}

TEST_F(UnitStatesTest, InvisibilityEndsAtItsTime) {
    Unit* unit = Make(0, "AHSW");
    unit->SetInvisible(true, 3000);
    EXPECT_EQ(unit->Special().invisible, 1);
    // The end time itself still belongs to the effect: at 3000 the unit stays invisible and at
    // 3001 it does not. Comparing with "at or after" in Update would fail here.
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
    // Two orders are queued each time. A conversion order of either kind at the head is removed,
    // leaving 1, while a move at the head stays, leaving 2. The converting flag is cleared in all
    // three cases.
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
        // The caps start at a nonzero value so that a write to them, whether a raise or a reset,
        // shows up in the check below.
        int16_t caps[kResourceCount] = {7, 7, 7, 7};
        unit->ProduceResources(rates, caps, true, 3, nullptr);
        EXPECT_EQ(rates[2], std::string(code) == "AEAX" ? 1 : 0) << code;
        EXPECT_EQ(rates[0] + rates[1] + rates[3], 0) << code;
        for (int16_t cap : caps) EXPECT_EQ(cap, 7) << code;
    }
}

TEST_F(UnitStatesTest, LivestockCodes) {
    for (const char* code : {"ACSH", "ACCO", "ACGO"}) EXPECT_TRUE(Make(0, code)->IsLivestock()) << code;
    // "ACXX" starts with the same two letters as the three livestock codes and is still refused,
    // so matching on the prefix is not enough.
    for (const char* code : {"AHSW", "ACXX", "AUSK"}) EXPECT_FALSE(Make(0, code)->IsLivestock()) << code;
}

TEST_F(UnitStatesTest, EffectSpritesHideInAContainerAndShowOutside) {
    Unit* unit = Make(0, "AHSW");
    maptest::TestSprite boost(Code("EF04"), kSpriteKindNone);
    maptest::TestSprite empower(Code("EZ38"), kSpriteKindNone);
    // Flag and sprite are set together by hand, as a running boost and empowerment would hold
    // them; entering and leaving the container must reach both sprites.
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
    // The unit outlives these two local sprites, so both pointers have to be cleared before the
    // function returns, or the unit would keep pointers to destroyed objects.
    unit->Special().empowerSprite = nullptr;
}

// Each case copies a valid record and changes one field, so a refusal can be put down to that
// field. Limits are tried from both sides where it matters: a carried count of 8 passes and 9
// fails, and spell 85 fails here while 84 passes at the end.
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
            // Two-byte fields are stored low byte first. The value -1 becomes FF FF, which must be
            // refused whether it is read as signed or as a large count.
            r[c.offset] = static_cast<uint8_t>(c.value & 0xFF);
            r[c.offset + 1] = static_cast<uint8_t>((c.value >> 8) & 0xFF);
        } else {
            r[c.offset] = static_cast<uint8_t>(c.value);
        }
        // These three rows need two fields: the table sets the flag that makes the value count,
        // and the matching line here writes the value. The link is the row's text, so renaming a
        // row without its line would leave the value as it was in the valid record.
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
    // CarriedCount hands out a reference that can be assigned. The 2 lies within the 0 to 8 that
    // the record check accepts.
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
    // Encoding again and comparing whole records also covers fields not checked one by one above,
    // such as the poisoned flag and the boost's level and end. It works because the reader's id
    // was written into the first record before loading.
    EXPECT_EQ(std::memcmp(first, second, sizeof first), 0);
}

// Every field of the saved record holds a value of its own; the record encodes to these bytes
// (the unit's id at 0 aside) and a fresh unit reads them back into the same record.
TEST_F(UnitStatesTest, TheSavedRecordHasFixedBytes) {
    static constexpr uint8_t kGolden[Unit::kSavedRecordSize] = {
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0xE9, 0x0E, 0x33, 0x58, 0x01, 0xA2, 0x00, 0x00, 0x11, 0x36,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0xAB, 0xD0, 0x00, 0x00, 0x3F, 0x64, 0x89, 0xAE, 0xD3, 0x00, 0x1D, 0x42, 0x67, 0x8C, 0xB1, 0xD6,
        0xFB, 0x20, 0x45, 0x6A, 0x01, 0xB4, 0x0C, 0x00, 0x23, 0x48, 0x00, 0x00, 0xB7, 0xDC, 0x01, 0x26,
        0x4B, 0x70, 0x95, 0xBA, 0xDF, 0x04, 0x29, 0x4E, 0x73, 0x98, 0xBD, 0xE2, 0x07, 0x2C, 0x51, 0x76,
        0x9B, 0x00, 0x00, 0x00, 0x2F, 0x54, 0x79, 0x9E, 0xC3, 0xE8, 0x0D, 0x32, 0x00, 0x00, 0x00, 0x00,
        0xEB, 0x10, 0x35, 0x5A, 0x7F, 0x01, 0x03, 0x00, 0x13, 0x01, 0x02, 0x00, 0xA7, 0xCC, 0xF1, 0x16,
        0x3B, 0x60, 0x85, 0xAA, 0xCF, 0xF4, 0x19, 0x3E, 0x63, 0x88, 0xAD, 0xD2, 0x03, 0x00, 0x00, 0x00,
        0x67, 0x45, 0x23, 0x01, 0x02, 0x01, 0xCD, 0x2B, 0xB3, 0xD8, 0xFD, 0x22, 0x47, 0x6C, 0x91, 0xB6,
        0xDB, 0x00, 0x25, 0x4A, 0x6F, 0x94, 0x00, 0x00, 0x03, 0x28, 0x4D, 0x72, 0x97, 0xBC, 0xE1, 0x00,
        0x2B, 0x50, 0x75, 0x9A, 0x00, 0x00, 0x00, 0x00, 0x53, 0x00, 0x9D, 0xC2, 0xE7, 0x0C, 0x31, 0x56,
        0x7B, 0xA0, 0xC5, 0xEA, 0x0F, 0x34, 0x00, 0x00, 0xA3, 0xC8, 0xED, 0x12, 0x37, 0x5C, 0x81, 0xA6,
        0xCB, 0xF0, 0x15, 0x3A, 0x01, 0x00, 0xA9, 0xCE, 0xF3, 0x18, 0x3D, 0x62, 0x87, 0xAC, 0xD1, 0xF6,
        0x1B, 0x40, 0x65, 0x8A, 0xAF, 0xD4, 0xF9, 0x1E, 0x43, 0x68, 0x8D, 0xB2, 0xD7, 0x00, 0x21, 0x46,
        0x6B, 0x90, 0x02, 0x00, 0xFF, 0x24, 0x49, 0x6E, 0x93, 0xB8, 0xDD, 0x02, 0x27, 0x4C, 0x71, 0x96,
        0xBB, 0xE0, 0x05, 0x2A, 0x4F, 0x74, 0x99, 0xBE, 0xE3, 0x08, 0x2D, 0x00, 0x77, 0x9C, 0xC1, 0xE6,
        0x21, 0x43, 0x65, 0x07, 0x5A, 0x5A, 0x5A, 0x00, 0xC3, 0xC3, 0xC3, 0x03, 0xC7, 0xEC, 0x11, 0x36,
        0x5B, 0x80, 0xA5, 0xCA, 0xEF, 0x14, 0x39, 0x5E, 0x83, 0xA8, 0xCD, 0xF2, 0x17, 0x3C, 0x61, 0x86,
        0xAB, 0xD0, 0xF5, 0x1A, 0x3F, 0x64, 0x89, 0xAE, 0xD3, 0xF8, 0x1D, 0x42, 0x67, 0x00, 0x05, 0x00,
        0xFB, 0x20, 0x45, 0x6A, 0x8F, 0xB4, 0x00, 0x00,
    };
    uint8_t pattern[Unit::kSavedRecordSize];
    // Since 37 is odd, the values repeat only after 256 bytes, so neighbouring bytes always differ
    // and a field read from a shifted offset or swapped with the next one shows up. Byte 0 is 11,
    // byte 1 is 48.
    for (size_t i = 0; i < sizeof pattern; ++i) pattern[i] = static_cast<uint8_t>(i * 37 + 11);
    // Values the load checks or acts on, kept in their ranges.
    pattern[10] = 1;                              // waiting
    pattern[52] = 1;                              // a pending cast of spell 12
    // Left to the formula, bytes 54 and 55 would be 217 and 254, far past spell 84, and the record
    // would be refused before any comparison.
    StoreI16(pattern + 54, 12);
    pattern[101] = 1;                             // retinue entry 3
    StoreI16(pattern + 102, 3);
    pattern[105] = 1;                             // a boost of level 2
    pattern[106] = 2;
    pattern[196] = 1;                             // a walk step, then an attack
    pattern[226] = 2;
    // The formula would put 177 in the low byte here, well over the limit of 8.
    StoreI16(pattern + 302, 5);                   // five passengers
    // The fields a load leaves to the unit.
    const auto setUnsaved = [](Unit& unit) {
        // This has to run after Load and before encoding. A load clears the selection and restarts
        // the hit point sequence, so values set earlier would be lost and the saved bytes would
        // not match.
        unit.SetSelected(true);
        unit.Targeting().lastTargetPlayer = 3;
        unit.Targeting().lastTargetId = 0x1234567;
        unit.Targeting().lastTargetKind = 2;
        unit.Targeting().returning = 1;
        unit.Targeting().searchRadius = 0x2BCD;
        unit.SetHitPointsSequence(0x7654321);
        unit.SetConditionsTime(0x3C3C3C3);
    };

    Unit* unit = Make(0, "AHSW");
    StoreI32(pattern, unit->GetId());
    ASSERT_TRUE(Unit::IsValidSavedRecord(pattern));
    unit->Load(pattern);
    setUnsaved(*unit);
    uint8_t expected[Unit::kSavedRecordSize];
    std::memcpy(expected, kGolden, sizeof expected);
    // The id depends on how many units the world has made, so it is patched into the expected
    // bytes for each unit in turn.
    StoreI32(expected, unit->GetId());
    // Nothing in the game sets the spare time, which a load clears: it is saved as zero.
    StoreI32(expected + 260, 0);
    uint8_t saved[Unit::kSavedRecordSize];
    unit->EncodeSavedRecord(saved);
    // Comparing byte by byte makes a failure name the offset, which leads to the field that moved.
    for (size_t i = 0; i < sizeof saved; ++i) EXPECT_EQ(saved[i], expected[i]) << "byte " << i;

    Unit* read = Make(0, "AHSW");
    // A nonzero start shows that the load really resets the sequence and does not merely leave a
    // new unit's 0 in place.
    read->SetHitPointsSequence(99);
    StoreI32(expected, read->GetId());
    ASSERT_TRUE(Unit::IsValidSavedRecord(expected));
    read->Load(expected);
    EXPECT_FALSE(read->IsSelected());
    EXPECT_EQ(read->GetHitPointSequence(), 0) << "a load starts the sequences again";
    EXPECT_TRUE(read->IsWaiting());
    setUnsaved(*read);
    read->EncodeSavedRecord(saved);
    EXPECT_EQ(std::memcmp(saved, expected, sizeof saved), 0);
}

TEST_F(UnitStatesTest, ADyingUnitAsksForTheDropOnlyWhereItIsControlled) {
    std::vector<MapItemDropRecord> sent;
    // The lambda captures nothing, so that it can be passed as a plain function, and it reaches
    // the vector through the context pointer. The tap holds that address until it is removed in
    // the last line, which must come before the vector goes away.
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

    // While this machine is the host it may also run units of other players. Giving that up first
    // leaves player 1's unit to someone else.
    mSession->SetHost(false);
    Unit* remote = Make(1, "AHSW");
    remote->DropCarriedItems();
    EXPECT_EQ(sent.size(), 1u) << "another machine's unit drops nothing here";
    mSession->SetOutgoingTap(nullptr, nullptr);
}

TEST_F(UnitStatesTest, TheItemDropRecordKeepsItsFieldsAndRefusesAPlayerThatIsNoSide) {
    // 70000 does not fit in 16 bits, so a tile stored too narrow would fail. Its bytes from offset
    // 2 are 112, 17 and 1: 112 + 17 * 256 + 65536 = 70000. The -2 checks that the sign survives
    // too.
    const MapItemDropRecord record{3, 70000, -2};
    uint8_t bytes[kMapItemDropRecordSize];
    record.Encode(bytes);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[2] | (bytes[3] << 8) | (bytes[4] << 16), 70000);
    const MapItemDropRecord back = MapItemDropRecord::Decode(bytes);
    EXPECT_EQ(back.player, 3);
    EXPECT_EQ(back.tileX, 70000);
    EXPECT_EQ(back.tileY, -2);
    // The tiles are ordinary in both records, so the refusal comes from the player alone, tried
    // past the last side and below the first.
    EXPECT_FALSE(IsValidMapItemDrop(MapItemDropRecord{7, 1, 1}));
    EXPECT_FALSE(IsValidMapItemDrop(MapItemDropRecord{-1, 1, 1}));
}

}  // namespace
}  // namespace unittest

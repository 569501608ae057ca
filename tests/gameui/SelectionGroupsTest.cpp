// Selection groups and quick spells in a small world of the local player's units: assigning,
// recalling after deaths, the second-press test, a morph's new id, binding a spell, and the
// "SDIG" chunk's round trip and its refusal of damaged bodies.
#include "gameui/SelectionGroups.h"

#include "engine/core/LittleEndian.h"
#include "heroes/data/HeroRecord.h"
#include "tests/world/ObjectWorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <vector>

namespace {

using objecttest::ObjectWorldTest;
using objecttest::TestUnit;

// Groups and the current hero are globals that outlive a test, so both are cleared before each
// one. The hero's quick spells are emptied by hand after the reset, since they are a second copy
// kept outside gSelectionGroups.
class SelectionGroupsTest : public ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        SelectionGroups::Reset();
        for (int16_t& spell : gCurrentHero.quickSpells) spell = kNoQuickSpell;
    }

    // Units of weight 0, so that any number may be selected at once.
    std::vector<TestUnit*> AddUnits(int count, int16_t owner = 0) {
        std::vector<TestUnit*> units;
        for (int i = 0; i < count; ++i) units.push_back(AddUnit(owner, 0));
        return units;
    }

    // Replaces the selection, since it clears first. ToggleSelect has to succeed for each unit, or
    // the tests would go on with a smaller selection than they name.
    void SelectAll(const std::vector<TestUnit*>& units) {
        mManager->ClearSelection();
        for (TestUnit* unit : units) ASSERT_TRUE(unit->ToggleSelect(false));
    }

    // Encodes the current state into bytes, so that two moments can be compared as a whole instead
    // of field by field.
    static std::vector<uint8_t> Body() {
        uint8_t body[kSelectionGroupsBodySize];
        SelectionGroups::EncodeBody(body);
        return {body, body + sizeof body};
    }
};

TEST_F(SelectionGroupsTest, AssignKeepsTheFirst32InSelectionOrder) {
    const auto units = AddUnits(40);
    SelectAll(units);
    SelectionGroups::Assign(4);
    // The order is read back from the manager rather than taken from the list of units, because
    // the slots follow the selection's own order.
    const std::vector<GameObject*> order = Selection();
    ASSERT_EQ(order.size(), 40u);
    // A reference, not a copy: the checks after the second Assign see the new contents through it.
    const SelectionGroupRecord& group = gSelectionGroups.groups[4];
    EXPECT_EQ(group.used, 1);
    for (int i = 0; i < kSelectionGroupSlots; ++i) {
        EXPECT_EQ(group.ids[i], order[static_cast<size_t>(i)]->GetId()) << i;
        EXPECT_EQ(group.owners[i], 0);
    }
    // Slots 0 to 31 are filled, so index 31 is the last member kept and index 32 the first one
    // left out.
    EXPECT_EQ(SelectionGroups::FindGroupOf(order[31]->GetId()), 4);
    EXPECT_EQ(SelectionGroups::FindGroupOf(order[32]->GetId()), -1);

    // A smaller selection empties the slots it does not fill.
    SelectAll({units[5], units[6]});
    SelectionGroups::Assign(4);
    EXPECT_EQ(group.ids[1], Selection()[1]->GetId());
    // An empty slot is id -1 together with owner 0. The load checks further down refuse another
    // owner there.
    EXPECT_EQ(group.ids[2], -1);
    EXPECT_EQ(group.owners[2], 0);
}

TEST_F(SelectionGroupsTest, AssignLeavesTheGroupForAnEmptyOrForeignSelection) {
    const auto mine = AddUnits(2);
    const auto theirs = AddUnits(1, 1);
    SelectAll(mine);
    const std::vector<GameObject*> order = Selection();
    SelectionGroups::Assign(1);
    mManager->ClearSelection();
    // Assigning with nothing selected must not wipe the group, and neither must the next call,
    // made with a unit of player 1 selected.
    SelectionGroups::Assign(1);
    mManager->AddToSelection(theirs[0]);
    theirs[0]->SetSelected(true);
    SelectionGroups::Assign(1);
    EXPECT_EQ(gSelectionGroups.groups[1].ids[0], order[0]->GetId());
    EXPECT_EQ(gSelectionGroups.groups[1].ids[1], order[1]->GetId());
    SelectionGroups::Assign(2);
    // Group 2 was never filled, so this shows that a foreign selection cannot start a new group
    // either.
    EXPECT_EQ(gSelectionGroups.groups[2].used, 0);
}

TEST_F(SelectionGroupsTest, RecallSelectsTheSurvivorsAndClearsAGroupOfTheDead) {
    const auto units = AddUnits(3);
    SelectAll(units);
    SelectionGroups::Assign(7);
    mManager->ClearSelection();

    // Taking the id out of the manager makes the member impossible to find, which is how a death
    // looks to Recall.
    mManager->UnregisterId(units[1]->GetId());
    EXPECT_TRUE(SelectionGroups::Recall(7));
    EXPECT_EQ(Selection(), (std::vector<GameObject*>{units[0], units[2]}));
    EXPECT_EQ(gSelectionGroups.groups[7].ids[1], -1) << "the dead member's slot is freed";
    EXPECT_TRUE(SelectionGroups::IsSelected(7));

    mManager->ClearSelection();
    mManager->UnregisterId(units[0]->GetId());
    mManager->UnregisterId(units[2]->GetId());
    // With no member left, Recall returns false and also marks the group unused, so the call after
    // it fails at once. Group 8 fails because it was never assigned.
    EXPECT_FALSE(SelectionGroups::Recall(7));
    EXPECT_EQ(gSelectionGroups.groups[7].used, 0);
    EXPECT_TRUE(Selection().empty());
    EXPECT_FALSE(SelectionGroups::Recall(7)) << "a second recall finds an unused group";
    EXPECT_FALSE(SelectionGroups::Recall(8));
}

TEST_F(SelectionGroupsTest, RecallOfABuildingSelectsIt) {
    auto* building = AddBuilding(0);
    ASSERT_TRUE(building->Select(false));
    ASSERT_EQ(Selection(), std::vector<GameObject*>{building});
    SelectionGroups::Assign(0);
    mManager->ClearSelection();
    EXPECT_TRUE(SelectionGroups::Recall(0));
    EXPECT_EQ(Selection(), std::vector<GameObject*>{building});
}

TEST_F(SelectionGroupsTest, IsSelectedNeedsExactlyTheLivingMembers) {
    const auto units = AddUnits(3);
    SelectAll({units[0], units[1]});
    SelectionGroups::Assign(2);
    EXPECT_TRUE(SelectionGroups::IsSelected(2));
    SelectAll({units[0]});
    EXPECT_FALSE(SelectionGroups::IsSelected(2)) << "a living member is not selected";
    // The unit is still registered and still in its slot, but with 0 hit points it is left out of
    // the count, so the one selected unit is now the whole group.
    units[1]->Stats().hitPoints = 0;
    EXPECT_TRUE(SelectionGroups::IsSelected(2)) << "a member without hit points does not count";
    SelectAll({units[0], units[2]});
    EXPECT_FALSE(SelectionGroups::IsSelected(2)) << "a selected object outside the group";
    EXPECT_FALSE(SelectionGroups::IsSelected(3));
}

TEST_F(SelectionGroupsTest, AMorphedUnitKeepsItsPlaceInEveryGroup) {
    const auto units = AddUnits(2);
    SelectAll(units);
    SelectionGroups::Assign(1);
    // Puts the same unit into a second group, so the replacement has to go through all groups and
    // not stop at the first match.
    SelectAll({units[1]});
    SelectionGroups::Assign(5);
    const int32_t oldId = units[1]->GetId();
    auto& ids = gSelectionGroups.groups[1].ids;
    const int32_t* slot = std::find(std::begin(ids), std::end(ids), oldId);
    ASSERT_NE(slot, std::end(ids));
    // 1234 is only a number here; no object is created for it. The slot keeps its position and its
    // owner, and just the id changes.
    SelectionGroups::ReplaceUnit(oldId, 1234);
    EXPECT_EQ(*slot, 1234);
    EXPECT_EQ(gSelectionGroups.groups[5].ids[0], 1234);
    EXPECT_EQ(gSelectionGroups.groups[5].owners[0], 0);
    EXPECT_EQ(SelectionGroups::FindGroupOf(oldId), -1);
    // The new id is in groups 1 and 5, and the search gives the lower one.
    EXPECT_EQ(SelectionGroups::FindGroupOf(1234), 1);
}

TEST_F(SelectionGroupsTest, BindingASpellMovesItAndKeepsTheHeroCopy) {
    BindQuickSpell(1, 12);
    BindQuickSpell(3, 12);
    EXPECT_EQ(gSelectionGroups.quickSpells[1], kNoQuickSpell);
    EXPECT_EQ(gSelectionGroups.quickSpells[3], 12);
    EXPECT_EQ(gCurrentHero.quickSpells[1], kNoQuickSpell);
    EXPECT_EQ(gCurrentHero.quickSpells[3], 12);
    // The result is the slot plus one, so slot 3 gives 4 and 0 is free to mean that the spell is
    // not bound.
    EXPECT_EQ(FindQuickSpellSlot(12), 4);
    EXPECT_EQ(FindQuickSpellSlot(13), 0);
    // Slots run from 0 to 7 and spells from 0 to 82. Each pair breaks one of these limits by one
    // step, and slot 0 must still be empty afterwards.
    for (const auto& [slot, spell] : std::vector<std::pair<int16_t, int16_t>>{{8, 5}, {-1, 5}, {0, 83}, {0, -1}}) {
        BindQuickSpell(slot, spell);
    }
    EXPECT_EQ(gSelectionGroups.quickSpells[0], kNoQuickSpell) << "out-of-range binds change nothing";
}

TEST_F(SelectionGroupsTest, StoredQuickSpellsAreBoundAgainAndBadOnesDropped) {
    // 200 and -5 are out of range and become empty, while 82 is the highest spell accepted. Spell
    // 4 is stored twice, in slots 0 and 5, and a spell can have only one slot.
    const int16_t stored[kQuickSpellSlotCount] = {4, -1, 200, 7, -5, 4, -1, 82};
    std::copy(std::begin(stored), std::end(stored), gCurrentHero.quickSpells);
    BindStoredQuickSpells();
    // Slot 0's bind takes 4 off slot 5 before slot 5's turn comes.
    const int16_t expected[kQuickSpellSlotCount] = {4, -1, -1, 7, -1, -1, -1, 82};
    for (int i = 0; i < kQuickSpellSlotCount; ++i) {
        EXPECT_EQ(gSelectionGroups.quickSpells[i], expected[i]) << i;
        EXPECT_EQ(gCurrentHero.quickSpells[i], expected[i]) << i;
    }
}

TEST_F(SelectionGroupsTest, PushMinimapEventShiftsTheRecentEvents) {
    // Nine events go into eight places, newest first. Event 8 ends at index 0, event 1 at index 7,
    // and event 0 is pushed out.
    for (int i = 0; i < 9; ++i) PushMinimapEvent(i, 100 + i);
    EXPECT_EQ(gSelectionGroups.eventX[0], 8);
    EXPECT_EQ(gSelectionGroups.eventY[0], 108);
    EXPECT_EQ(gSelectionGroups.eventX[7], 1) << "the oldest dropped out";
    for (uint8_t valid : gSelectionGroups.eventValid) EXPECT_EQ(valid, 1);
    EXPECT_EQ(gSelectionGroups.lastJumpTime, 0u);
}

TEST_F(SelectionGroupsTest, TheChunkRoundTripsExactly) {
    const auto units = AddUnits(3);
    SelectAll(units);
    SelectionGroups::Assign(9);
    BindQuickSpell(2, 40);
    PushMinimapEvent(12, 34);
    // Values other than the defaults, so that a field left out of saving or loading would show
    // after the reset.
    gSelectionGroups.heroCircles = 1;
    gSelectionGroups.lastJumpTime = 777;
    gSelectionGroups.lastJumpIndex = 5;

    std::vector<uint8_t> bytes(kSelectionGroupsChunkLength);
    FILE* file = fmemopen(bytes.data(), bytes.size(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(SelectionGroups::Save(file));
    // Closing flushes the stream, so the bytes are complete only after this call.
    std::fclose(file);
    EXPECT_EQ(std::memcmp(bytes.data(), "SDIG", 4), 0);
    // The stored length includes the head: the jump index at body offset 2056 ends at 2060, and
    // the 8 bytes of tag and length make it 2068.
    EXPECT_EQ(LoadU32(bytes.data() + 4), 2068u);
    const std::vector<uint8_t> saved = Body();

    SelectionGroups::Reset();
    // Load starts at the body, so the stream is opened behind the 8-byte head; the tag and length
    // are not its business.
    file = fmemopen(bytes.data() + 8, bytes.size() - 8, "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(SelectionGroups::Load(file));
    std::fclose(file);
    EXPECT_EQ(Body(), saved);
    EXPECT_EQ(gSelectionGroups.groups[9].ids[2], Selection()[2]->GetId());
    EXPECT_EQ(gSelectionGroups.quickSpells[2], 40);
    EXPECT_EQ(gSelectionGroups.eventX[0], 12);
    EXPECT_EQ(gSelectionGroups.lastJumpIndex, 5);
    EXPECT_EQ(bytes[8 + 3], 0) << "padding written as zero";
}

TEST_F(SelectionGroupsTest, DamagedBodiesAreRefusedAndChangeNothing) {
    const auto units = AddUnits(1);
    SelectAll(units);
    SelectionGroups::Assign(0);
    BindQuickSpell(0, 3);
    const std::vector<uint8_t> good = Body();
    // Chunk offsets less the 8-byte head.
    const auto i16 = [](int16_t v) { return std::vector<uint8_t>{uint8_t(v & 0xFF), uint8_t((v >> 8) & 0xFF)}; };
    const auto i32 = [](int32_t v) {
        return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    };
    struct Case {
        const char* what;
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    // Each case spoils one rule of a good body. A group takes 196 bytes: flag and padding 4, ids
    // 32 * 4, owners 32 * 2. Ten of them from offset 4 end at 1964, where the quick spells begin.
    // Writing 3 at 1964 + 4 puts slot 0's spell into slot 2 as well.
    const std::vector<Case> cases = {
        {"hero circles flag 2", 1, {2}},
        {"reserved byte set", 0, {1}},
        {"group used flag 2", 4, {2}},
        {"member id past the id table", 4 + 4, i32(14000)},
        {"member id -2", 4 + 4 + 4, i32(-2)},
        {"member owner 7", 4 + 132, i16(7)},
        {"empty slot's owner -1", 4 + 132 + 2, i16(-1)},
        {"quick spell 83", 1964 + 2, i16(83)},
        {"quick spell -2", 1964 + 2, i16(-2)},
        {"one spell in two slots", 1964 + 4, i16(3)},
        {"event valid flag 2", 1980, {2}},
        {"valid event off the map", 1980 + 1, {1}},
        {"jump index 8", 2056, i32(8)},
        {"jump index -1", 2056, i32(-1)},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> body = good;
        // The second event's cell made off the map for its case.
        if (std::strcmp(c.what, "valid event off the map") == 0) {
            const auto x = i32(256);
            std::copy(x.begin(), x.end(), body.begin() + 1988 + 4);
        }
        std::copy(c.bytes.begin(), c.bytes.end(), body.begin() + static_cast<std::ptrdiff_t>(c.offset));
        EXPECT_FALSE(SelectionGroups::LoadBody(body.data(), body.size())) << c.what;
        // A refused body must leave the state exactly as it was, even when the bad value stands
        // near the end, so nothing may be taken over before all checks are done.
        EXPECT_EQ(Body(), good) << c.what;
    }
    EXPECT_FALSE(SelectionGroups::LoadBody(good.data(), good.size() - 1)) << "short body";
    std::vector<uint8_t> bytes(good.begin(), good.end() - 10);
    FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(SelectionGroups::Load(file)) << "short read";
    std::fclose(file);
    // The untouched body still loads, which shows that the refusals above came from the changed
    // bytes and the missing ones.
    EXPECT_TRUE(SelectionGroups::LoadBody(good.data(), good.size()));
}

}  // namespace

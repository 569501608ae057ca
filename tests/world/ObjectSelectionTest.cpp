// The local player's selection: the weight limit of box and type selection, the panel's 32 slots,
// the leader, the stance, and what the panel is told.

#include "map/UnitSoundEvents.h"
#include "rules/AbilityMask.h"
#include "tests/world/ObjectWorldFixture.h"
#include "world/MapFeature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using objecttest::Code;
using objecttest::ObjectWorldTest;
using objecttest::TestBuilding;
using objecttest::TestUnit;

// The sink is a plain function and cannot carry the fixture, so it finds the running test's list
// through this pointer, which is null between tests.
std::vector<std::pair<MapSprite*, int16_t>>* gVoices = nullptr;

void RecordVoice(MapSprite* sprite, int32_t on, int16_t code) {
    if (gVoices != nullptr && on == 1) gVoices->emplace_back(sprite, code);
}

class SelectionTest : public ObjectWorldTest {
protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        mSavedSink = gUnitSoundEventSink;
        gUnitSoundEventSink = RecordVoice;
        gVoices = &mVoices;
    }
    void TearDown() override {
        // Sink and pointer are reset before the base class deletes the objects, so nothing voiced
        // during that clean-up lands in mVoices.
        gUnitSoundEventSink = mSavedSink;
        gVoices = nullptr;
        ObjectWorldTest::TearDown();
    }
    // The whole map, in map pixels.
    void SelectAll(int32_t filter = kSelectAll) { mManager->SelectInRect(0, 0, 100000, 100000, filter); }

    // The slot grid as letters: one letter per selected unit in selection order, '.' for empty.
    std::string Slots() const {
        // The newest selected unit heads the list, so 'a' is the one added last. A unit that gets
        // no slot still uses up its letter.
        const std::vector<GameObject*> selection = Selection();
        std::string grid;
        for (int s = 0; s < kSelectionSlotCount; ++s) {
            GameObject* o = mManager->GetSelectionSlot(s);
            char c = '.';
            for (size_t i = 0; i < selection.size(); ++i) {
                if (selection[i] == o) c = static_cast<char>('a' + i);
            }
            grid += c;
            // Breaks the 32 slots into four rows of 8, with a slash after slots 7, 15 and 23 but
            // not after the last.
            if (s % 8 == 7 && s != 31) grid += '/';
        }
        return grid;
    }

    UnitSoundEventSink mSavedSink = nullptr;
    std::vector<std::pair<MapSprite*, int16_t>> mVoices;
};

TEST_F(SelectionTest, BoxSelectionStopsAtAWeightOfThirtyTwo) {
    for (int i = 0; i < 40; ++i) AddUnit(0, 1, "AHSW", static_cast<int16_t>(i % 10), static_cast<int16_t>(i / 10));
    SelectAll();
    EXPECT_EQ(mManager->GetSelectionCount(), 32);
    EXPECT_EQ(mManager->GetSelectionWeight(), 32);
    // The selection area gets 4 for several units, 3 for one and 0 for none.
    EXPECT_EQ(mPanel.LastSelectionState(), 4);
    ASSERT_FALSE(mVoices.empty());
    EXPECT_EQ(mVoices.back().second, 4) << "the leader says it is selected";
}

TEST_F(SelectionTest, BoxSelectionSkipsWhatDoesNotFit) {
    // The walk goes in order of creation: the 29 come first, the giant would make 33 and is passed
    // over, the small one gives 31 and the tiny one 32.
    for (int i = 0; i < 29; ++i) AddUnit(0, 1);
    TestUnit* giant = AddUnit(0, 4);
    TestUnit* hidden = AddUnit(0, 1);
    // TestUnit's SelectInRect looks at neither the hidden flag nor the hit points, so the manager
    // itself has to keep this unit and the fallen one out.
    hidden->SetHidden(true);
    TestUnit* fallen = AddUnit(0, 1);
    fallen->Stats().hitPoints = 0;
    TestUnit* small = AddUnit(0, 2);
    TestUnit* tiny = AddUnit(0, 1);
    TestUnit* enemy = AddUnit(1, 1);
    SelectAll();
    EXPECT_FALSE(giant->IsSelected()) << "29 + 4 would pass 32";
    EXPECT_FALSE(hidden->IsSelected());
    EXPECT_FALSE(fallen->IsSelected());
    EXPECT_TRUE(small->IsSelected());
    EXPECT_TRUE(tiny->IsSelected()) << "after 31 the walk goes on, and 32 is reached exactly";
    EXPECT_FALSE(enemy->IsSelected());
    EXPECT_EQ(mManager->GetSelectionWeight(), 32);
}

TEST_F(SelectionTest, FiltersSelectByTheBoardingBit) {
    TestUnit* walker = AddUnit(0);
    TestUnit* dragon = AddUnit(0);
    // Being airborne is what puts a unit among the non-boarders; the walker is given no such
    // ability.
    dragon->SetAbilityMask(kAbilityAirborne);
    SelectAll(kSelectBoarders);
    EXPECT_EQ(Selection(), (std::vector<GameObject*>{walker}));
    EXPECT_EQ(mPanel.LastSelectionState(), 3) << "one unit";
    SelectAll(kSelectNonBoarders);
    EXPECT_EQ(Selection(), (std::vector<GameObject*>{dragon}));
    EXPECT_FALSE(walker->IsSelected()) << "a new box clears the last";
}

TEST_F(SelectionTest, AnEmptyBoxTellsThePanelNothingIsSelected) {
    AddUnit(0, 1, "AHSW", 50, 50);
    mManager->SelectInRect(0, 0, 10, 10, kSelectAll);
    EXPECT_EQ(mManager->GetSelectionCount(), 0);
    // A 0 means the panel was told; LastSelectionState would give -1 had the area never been set.
    EXPECT_EQ(mPanel.LastSelectionState(), 0);
    EXPECT_TRUE(mVoices.empty());
}

TEST_F(SelectionTest, TypeSelectionTakesOnlyTheCode) {
    TestUnit* archerA = AddUnit(0, 1, "AHAR");
    AddUnit(0, 1, "AHSW");
    TestUnit* archerB = AddUnit(0, 1, "AHAR");
    AddUnit(1, 1, "AHAR");
    TestUnit* inside = AddUnit(0, 1, "AHAR");
    inside->SetHidden(true);
    mManager->SelectTypeInRect(0, 0, 100000, 100000, Code("AHAR"));
    EXPECT_EQ(Selection(), (std::vector<GameObject*>{archerB, archerA}));
    EXPECT_EQ(mPanel.LastSelectionState(), 4);
}

TEST_F(SelectionTest, AddingABoxToAnEmptySelectionIsABoxSelection) {
    TestUnit* unit = AddUnit(0);
    // This filter would leave the unit out, since it is not airborne, so finding it selected
    // proves the point.
    mManager->AddRectToSelection(0, 0, 100000, 100000, kSelectNonBoarders);
    EXPECT_TRUE(unit->IsSelected()) << "the filter is not used then";

    for (int i = 0; i < 31; ++i) ASSERT_TRUE(AddUnit(0)->ToggleSelect(false));
    TestUnit* spare = AddUnit(0);
    // The first unit and the 31 others, each of weight 1, fill the limit. The filter now accepts
    // the spare one, so only the limit keeps it out.
    mManager->AddRectToSelection(0, 0, 100000, 100000, kSelectAll);
    EXPECT_FALSE(spare->IsSelected()) << "32 selected: nothing is added";
}

TEST_F(SelectionTest, EightLargeUnitsFillTheGridInBlocks) {
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(AddUnit(0, 4)->ToggleSelect(false));
    // Each unit of weight 4 takes a block of two columns by two rows: a holds slots 0, 1, 8 and 9.
    EXPECT_EQ(Slots(), "aabbccdd/aabbccdd/eeffgghh/eeffgghh");
}

// Large c takes slots 0, 1, 8 and 9. Mediums b and d take one column of two rows each, 2 with 10
// and 3 with 11, and smalls a and e follow in 4 and 5. Among equals the selection order decides.
TEST_F(SelectionTest, SlotsPlaceLargeUnitsFirstThenMediumThenSmall) {
    // In selection order (newest first): a small, a medium, a large, a medium, a small, a size 3.
    AddUnit(0, 3)->ToggleSelect(false);
    AddUnit(0, 1)->ToggleSelect(false);
    AddUnit(0, 2)->ToggleSelect(false);
    AddUnit(0, 4)->ToggleSelect(false);
    AddUnit(0, 2)->ToggleSelect(false);
    AddUnit(0, 1)->ToggleSelect(false);
    // a small, b medium, c large, d medium, e small, f size 3 (never shown).
    EXPECT_EQ(Slots(), "ccbdae../ccbd..../......../........");
}

TEST_F(SelectionTest, SlotsOfASelectedBuildingAreAllTheBuilding) {
    TestBuilding* hall = AddBuilding(0);
    EXPECT_EQ(mManager->GetSelectionSlot(0), nullptr) << "nothing selected";
    // The flag and the list are separate, so a building needs both steps; TestUnit does the same
    // two in JoinSelection.
    hall->SetSelected(true);
    mManager->AddToSelection(hall);
    for (int s : {0, 17, 31}) EXPECT_EQ(mManager->GetSelectionSlot(s), hall);
    EXPECT_EQ(mManager->GetSelectionSlot(-1), nullptr);
    EXPECT_EQ(mManager->GetSelectionSlot(32), nullptr);
    EXPECT_EQ(mManager->GetSelectionLeader(), hall);
    EXPECT_EQ(mManager->GetSelectionWeight(), 1);
}

TEST_F(SelectionTest, TheLeaderIsTheWorthiestAndTheFirstOfEquals) {
    TestUnit* a = AddUnit(0);
    TestUnit* b = AddUnit(0);
    TestUnit* c = AddUnit(0);
    a->SetWorth(50);
    b->SetWorth(80);
    c->SetWorth(80);
    for (TestUnit* u : {a, b, c}) ASSERT_TRUE(u->ToggleSelect(false));
    EXPECT_EQ(mManager->GetSelectionLeader(), c) << "c was selected last, so it heads the list";
    // The list runs c, b, a, so index 2 is its end; an index outside it gives null.
    EXPECT_EQ(mManager->GetSelectedAt(2), a);
    EXPECT_EQ(mManager->GetSelectedAt(3), nullptr);
    EXPECT_EQ(mManager->GetSelectedAt(-1), nullptr);
}

TEST_F(SelectionTest, StanceIsSharedByUnitsOnly) {
    EXPECT_EQ(mManager->GetSelectionStance(), -1) << "nothing selected";
    TestUnit* a = AddUnit(0);
    TestUnit* b = AddUnit(0);
    TestBuilding* tower = AddBuilding(0, "BWT0");
    tower->Crew() = 2;
    ASSERT_TRUE(a->ToggleSelect(false));
    ASSERT_TRUE(b->ToggleSelect(false));
    tower->SetSelected(true);
    mManager->AddToSelection(tower);
    // The tower is in the selection with a crew of 2, so writing the stance to every entry would
    // turn that into 4.
    mManager->SetSelectionStance(4);
    EXPECT_EQ(a->GetStance(), 4);
    EXPECT_EQ(b->GetStance(), 4);
    EXPECT_EQ(tower->Crew(), 2) << "a tower's garrison count is no stance";
    EXPECT_EQ(mManager->GetSelectionStance(), 4);
    a->SetStance(1);
    // The units now disagree, 1 against 4, which gives the same -1 as an empty selection.
    EXPECT_EQ(mManager->GetSelectionStance(), -1);
}

TEST_F(SelectionTest, ClearingDeselectsEverythingAndEmptiesThePanel) {
    TestUnit* a = AddUnit(0);
    TestBuilding* hall = AddBuilding(0);
    ASSERT_TRUE(a->ToggleSelect(false));
    hall->SetSelected(true);
    mManager->AddToSelection(hall);
    mManager->ClearSelection();
    EXPECT_EQ(mManager->GetSelectionCount(), 0);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_FALSE(hall->IsSelected()) << "a building deselects as a feature does";
    // Area 0 is reset last, after the selection area 3, whose own 0 is found by searching back
    // from the end.
    EXPECT_EQ(mPanel.states.back(), (std::pair<int16_t, int16_t>{0, 0}));
    EXPECT_EQ(mPanel.LastSelectionState(), 0);
}

}  // namespace

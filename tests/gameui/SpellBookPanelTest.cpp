// The spell book panel's input: the tab and row hit tests, the close button, the digit and
// F-keys, the school keys, and the cast from a row (the next-spell bonus is spent there). The
// panel stands in a small world with the local hero; casts are read back from kCastOrderMessage.
#include "gameui/GameScreen.h"
#include "gameui/KeyMap.h"
#include "gameui/SelectionGroups.h"
#include "gameui/SpellBookPanel.h"

#include "engine/core/GameClock.h"
#include "engine/ui/InterfaceTypes.h"
#include "heroes/data/PlayerHeroState.h"
#include "net/CastOrderMessage.h"
#include "rules/ResearchState.h"
#include "scenario/GameWorldState.h"
#include "tests/gameui/PanelEvents.h"
#include "tests/world/SpellBookWorld.h"
#include "world/PlayerHeroes.h"
#include "world/Spell.h"
#include "world/SpellBook.h"
#include "world/SpellTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using paneltest::KeyEvent;
using paneltest::PointerEvent;
using paneltest::TickEvent;

// School 1 is spells 3-12; the hero knows 3, 4 and 12 of it and the common spells 0-2.
constexpr int16_t kSchool = 1;

class SpellBookPanelTest : public spellbooktest::SpellBookWorld {
protected:
    void SetUp() override {
        UnitMessageWorld::SetUp();
        SetUpCaster();
        if (HasFatalFailure()) return;
        gPendingCast.lastSchool = kSchool;
        SelectionGroups::Reset();
        GameScreen::SetDragSelecting(false);
        mPanel = std::make_unique<SpellBookPanel>(Contents());
    }
    void TearDown() override {
        mPanel.reset();
        TearDownCaster();
        std::fill(std::begin(gCommandKeys), std::end(gCommandKeys), int16_t{0});
        SelectionGroups::Reset();
        UnitMessageWorld::TearDown();
    }

    SpellBookContents Contents() const {
        SpellBookContents contents{};
        contents.heroId = mHero->GetId();
        for (int16_t spell : {0, 1, 2, 3, 4, 12}) contents.known[spell] = 1;
        contents.schools[0] = 1;
        contents.schools[kSchool] = 1;
        return contents;
    }

    // A point given inside the panel, in view pixels.
    int32_t X(int32_t x) const { return mPanel->Left() + x; }
    int32_t Y(int32_t y) const { return mPanel->Top() + y; }
    void Wait(uint32_t ms) { mClock.Advance(ms); }

    std::unique_ptr<SpellBookPanel> mPanel;
};

TEST_F(SpellBookPanelTest, OpensOnTheLastSchoolAtItsPlace) {
    EXPECT_EQ(mPanel->School(), kSchool);
    EXPECT_EQ(mPanel->PanelKind(), 2);
    EXPECT_EQ(mPanel->Left(), 340);
    EXPECT_EQ(mPanel->Top(), 20);
    EXPECT_EQ(mPanel->TabFrame(), 1);
    EXPECT_EQ(mPanel->SelectedRow(), -1);
}

TEST_F(SpellBookPanelTest, TabHitTest) {
    struct Case {
        int32_t x;
        int32_t y;
        int32_t tab;
    };
    const Case cases[] = {
        {70, 68, 0},        {96, 97, 0},        {97, 80, -1},  // the gap after a 27-pixel tab
        {104, 80, kSchool}, {130, 80, kSchool}, {70, 67, -1},  {70, 98, -1},
        {69, 80, -1},       {70 + 34 * 2, 80, -1},  // a school without a known spell
        {70 + 34 * 9, 80, -1},  // past the ninth tab
    };
    for (const Case& c : cases) EXPECT_EQ(mPanel->SchoolTabAt(X(c.x), Y(c.y)), c.tab) << c.x << "," << c.y;
}

TEST_F(SpellBookPanelTest, RowHitTestKeepsKnownAffordableSpells) {
    struct Case {
        int32_t x;
        int32_t y;
        int32_t row;
    };
    const Case cases[] = {
        {28, 132, 0},  {217, 150, 0}, {28, 151, 1},  {27, 140, -1}, {218, 140, -1}, {28, 131, -1},
        {28, 132 + 19 * 2, -1},  // spell 5 is unknown
        {28, 132 + 19 * 9, 9},   {28, 321, 9},   {28, 322, -1},  // below the last row
    };
    for (const Case& c : cases) EXPECT_EQ(mPanel->SpellRowAt(X(c.x), Y(c.y)), c.row) << c.x << "," << c.y;

    // With the mana gone nothing can be paid; the check comes with every tenth tab step.
    gPlayerHeroStates[0].mana = 0;
    uint32_t now = PlatformTimeMs();
    for (int step = 0; step < 10; ++step) mPanel->OnTick(TickEvent(now += 100));
    EXPECT_EQ(mPanel->SpellRowAt(X(28), Y(132 + 19 * 9)), -1);
}

TEST_F(SpellBookPanelTest, TabAnimationStepsEveryHundredMilliseconds) {
    uint32_t now = PlatformTimeMs();
    mPanel->OnTick(TickEvent(now + 50));
    EXPECT_EQ(mPanel->TabFrame(), 1);
    now += 100;
    mPanel->OnTick(TickEvent(now));
    EXPECT_EQ(mPanel->TabFrame(), 2);
    for (int step = 0; step < 15; ++step) mPanel->OnTick(TickEvent(now += 100));
    EXPECT_EQ(mPanel->TabFrame(), 1) << "16 steps run 2..16 and back to 1";
}

// Digits wait 150 ms after opening; "1"-"9" are rows 0-8 and "0" row 9; on the common page only
// three rows exist. A digit on a known spell closes the book and casts it.
TEST_F(SpellBookPanelTest, DigitKeys) {
    EXPECT_FALSE(mPanel->OnKey(KeyEvent('1'))) << "within the first 150 ms the digit is not the book's";
    Wait(151);
    EXPECT_TRUE(mPanel->OnKey(KeyEvent('3'))) << "row 2 (spell 5) is unknown: consumed, nothing cast";
    EXPECT_TRUE(mOrders.empty());
    EXPECT_FALSE(mPanel->IsClosed());
    EXPECT_TRUE(mPanel->OnKey(KeyEvent('0')));
    EXPECT_TRUE(mPanel->IsClosed());
    EXPECT_EQ(mPanel->SelectedRow(), 9);
    ASSERT_EQ(mOrders.size(), 1u);
    EXPECT_EQ(mOrders[0].spell, 12);
    EXPECT_FALSE(mPanel->OnKey(KeyEvent('x')));

    gPendingCast.lastSchool = 0;
    SpellBookPanel common(Contents());
    Wait(151);
    EXPECT_TRUE(common.OnKey(KeyEvent('4')));
    EXPECT_FALSE(common.IsClosed()) << "the common page has three rows";
    EXPECT_TRUE(common.OnKey(KeyEvent('3')));
    EXPECT_TRUE(common.IsClosed());
    ASSERT_EQ(mOrders.size(), 2u);
    EXPECT_EQ(mOrders[1].spell, 2);
}

TEST_F(SpellBookPanelTest, FunctionKeysBindTheSelectedKnownSpell) {
    EXPECT_TRUE(mPanel->OnKey(KeyEvent(266))) << "consumed with nothing selected";
    EXPECT_EQ(FindQuickSpellSlot(4), 0);
    EXPECT_TRUE(mPanel->OnMouseMove(PointerEvent(X(30), Y(132 + 19))));
    ASSERT_EQ(mPanel->SelectedRow(), 1);
    EXPECT_TRUE(mPanel->OnKey(KeyEvent(266 + 4)));
    EXPECT_EQ(FindQuickSpellSlot(4), 5);
    EXPECT_TRUE(mPanel->OnKey(KeyEvent(266 + 7)));
    EXPECT_EQ(FindQuickSpellSlot(4), 8) << "a spell has one slot";
    EXPECT_TRUE(mPanel->OnMouseMove(PointerEvent(X(30), Y(132 + 19 * 2))));
    EXPECT_TRUE(mPanel->OnKey(KeyEvent(266)));
    EXPECT_EQ(FindQuickSpellSlot(5), 0) << "an unknown spell is not bound";
}

TEST_F(SpellBookPanelTest, SchoolKeysAndEscape) {
    gCommandKeys[2] = 'q';
    gCommandKeys[4] = 'e';
    EXPECT_TRUE(mPanel->OnKey(KeyEvent('q')));
    EXPECT_EQ(mPanel->School(), 0);
    EXPECT_EQ(gPendingCast.lastSchool, 0);
    EXPECT_TRUE(mPanel->OnKey(KeyEvent('e'))) << "school 2 has no known spell: consumed, stays";
    EXPECT_EQ(mPanel->School(), 0);
    EXPECT_TRUE(mPanel->OnKey(KeyEvent(kKeyEscape)));
    EXPECT_TRUE(mPanel->IsClosed());
}

// Press arms the button; leaving disarms it and a release off it only clears the press; a press
// and release on it closes the book.
TEST_F(SpellBookPanelTest, CloseButtonPressAndRelease) {
    const int32_t bx = X(383);
    const int32_t by = Y(366);
    EXPECT_EQ(mPanel->PointerShapeAt(bx, by), kPointerButton);
    EXPECT_EQ(mPanel->PointerShapeAt(X(400), Y(200)), kPointerList);
    EXPECT_EQ(mPanel->PointerShapeAt(X(80), Y(70)), kPointerButton);
    EXPECT_EQ(mPanel->PointerShapeAt(X(10), Y(10)), kPointerPanel);
    EXPECT_EQ(mPanel->PointerShapeAt(X(-1), Y(10)), kPointerOutside);

    EXPECT_TRUE(mPanel->OnMouseMove(PointerEvent(bx + 5, by + 5)));
    EXPECT_EQ(mPanel->ButtonState(), 1);
    EXPECT_TRUE(mPanel->OnMouseDown(PointerEvent(bx + 5, by + 5)));
    EXPECT_EQ(mPanel->ButtonState(), 2);
    (void)mPanel->OnMouseMove(PointerEvent(bx + 40, by + 5));
    EXPECT_EQ(mPanel->ButtonState(), 0);
    (void)mPanel->OnMouseUp(PointerEvent(bx + 40, by + 5));
    EXPECT_FALSE(mPanel->IsClosed());
    (void)mPanel->OnMouseUp(PointerEvent(bx + 5, by + 5));
    EXPECT_FALSE(mPanel->IsClosed()) << "a release without a press does nothing";

    EXPECT_TRUE(mPanel->OnMouseDown(PointerEvent(bx + 29, by + 29)));
    EXPECT_TRUE(mPanel->OnMouseUp(PointerEvent(bx + 29, by + 29)));
    EXPECT_TRUE(mPanel->IsClosed());
}

// A row cast spends the next-spell bonus; the release after it closes the book.
TEST_F(SpellBookPanelTest, RowCastSpendsTheNextSpellBonus) {
    gNextSpellBonus[0] = 30;
    GameScreen::SetDragSelecting(true);
    EXPECT_FALSE(mPanel->OnMouseDown(PointerEvent(X(30), Y(135))));
    GameScreen::SetDragSelecting(false);
    EXPECT_TRUE(mOrders.empty());

    EXPECT_TRUE(mPanel->OnMouseDown(PointerEvent(X(30), Y(135))));
    ASSERT_EQ(mOrders.size(), 1u);
    EXPECT_EQ(mOrders[0].spell, 3);
    EXPECT_EQ(gNextSpellBonus[0], 0);
    EXPECT_TRUE(mPanel->CastMade());
    EXPECT_TRUE(mPanel->OnMouseUp(PointerEvent(X(30), Y(135))));
    EXPECT_TRUE(mPanel->IsClosed());
}

TEST_F(SpellBookPanelTest, TabClickChangesSchoolAndLeavingClosesTheBook) {
    EXPECT_TRUE(mPanel->OnMouseDown(PointerEvent(X(75), Y(70))));
    EXPECT_EQ(mPanel->School(), 0);
    EXPECT_EQ(gPendingCast.lastSchool, 0);
    EXPECT_TRUE(mOrders.empty());
    (void)mPanel->OnMouseMove(PointerEvent(X(100), Y(100)));
    EXPECT_FALSE(mPanel->IsClosed());
    (void)mPanel->OnMouseMove(PointerEvent(X(-5), Y(100)));
    EXPECT_TRUE(mPanel->IsClosed());
}

TEST_F(SpellBookPanelTest, ClosesWhenTheHeroDies) {
    mPanel->OnGameChanged();
    EXPECT_FALSE(mPanel->IsClosed());
    mHero->Stats().hitPoints = 0;
    mPanel->OnGameChanged();
    EXPECT_TRUE(mPanel->IsClosed());
}

}  // namespace

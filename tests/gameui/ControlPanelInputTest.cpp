// The control panel's pointer and key input on the 800-wide layout, set by the test: the hit
// tests at their bounds, pressing and dragging over the command buttons and the stance list,
// the hero box's clicks and pages, the group grid's clicks, and the tooltip box's dirty areas,
// drawing and restore on a headless device.
#include "gameui/ControlPanel.h"

#include "gameui/ControlPanelCommands.h"
#include "gameui/GamePanel.h"
#include "gameui/GameScreen.h"
#include "map/Map.h"
#include "net/PlayerState.h"
#include "scenario/GameSessionFlags.h"
#include "tests/engine/gfx/ImageTestFixture.h"
#include "tests/gameui/MouseWorld.h"
#include "tests/gameui/PanelEvents.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/OrderNode.h"
#include "world/QuestSlot.h"
#include "world/Unit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using mousetest::MouseWorld;
using paneltest::PointerEvent;

// The panel with the 800 x 600 layout filled in, and a tooltip text the test chooses.
class TestPanel : public ControlPanel {
public:
    // Panel rows run from 450 to 599 on a 600-high screen. Some rectangles below hold screen rows
    // and some hold rows counted from this top, so check which kind a field is before changing it
    // or copying its numbers into a test.
    static constexpr int16_t kTop = 450;

    TestPanel() { Lay800(); }

    void Lay800() {
        mPanelTop = kTop;
        // The button grid is in screen pixels. Its side of 134 holds columns of 45, 45 and 44, and
        // rows the same.
        mButtonGridRect = {650, 452, 134, 134};
        mMinimapRect = {21, 458, 128, 128};
        mHeroRect = {181, 464, 104, 120};
        // This y counts from the panel's top, so the box starts on screen row 452. The group
        // grid's origin row 19 is relative too and means screen row 469.
        mSelectionRect = {304, 2, 342, 144};
        mGroupGridOrigin[0] = 304;
        mGroupGridOrigin[1] = 19;
        mSendResourcesRect = {602, 460, 41, 41};
        mGameMenuRect = {602, 558, 41, 41};
        // The stance marks are screen positions again. Seen from the selection box's corner at
        // (304, 452), mark A sits at (267, 108), a point the one-unit cases probe.
        mStanceMarkA = {304 + 267, kTop + 110, 17, 17};
        mStanceMarkB = {460 + 120, kTop + 67, 17, 17};
        mScreenRect[2] = 800;
        mScreenRect[3] = 600;
    }

    // The 1024-wide layout's hover and pinned boxes, placed on this panel.
    void AddSideBoxes() {
        // On this narrow layout these boxes lie over others: the hover box spans x 691 to 790,
        // across the button grid, and the pinned box x 9 to 108, across the minimap. The
        // constructor therefore leaves them out and a test adds them when it needs them. Their y
        // of 5 counts from the panel's top.
        mHoverBoxPresent = true;
        mHoverBoxRect = {915 - 224, 5, 100, 135};
        mPinnedBoxPresent = true;
        mPinnedBoxRect = {9, 5, 100, 135};
    }

    // Pins the object as the pinned box would show it.
    void Pin(const GameObject* object) {
        mPinnedOwner = object->GetOwner();
        mPinnedId = object->GetId();
    }

    // Position is the cell, counted row by row from 0, and icon is the number a button's tooltip
    // is later keyed by. Tests give the two different values so that a mix-up shows.
    void Set(int16_t position, int16_t icon, ButtonAction action, bool enabled) {
        SetButton(position, icon, action, enabled);
    }
    void ShowList(bool shown) { mStanceList.shown = shown; }
    // Called just before the step under test, so that a flag found set afterwards was set by that
    // step and not by the setup.
    void ForgetDirty() { std::memset(mDirty, 0, sizeof mDirty); }
    // What the tick does with a pending restore.
    void TickErase() {
        // The request moves from needsErase to oldPending, which a later DrawTooltip works off.
        // Drawing without this step in between would leave the hidden box waiting.
        if (mTooltip.needsErase) mTooltip.oldPending = true;
        mTooltip.needsErase = false;
    }
    bool PointerDown() const { return mPointerDown; }
    int SendLook() const { return mSendResourcesLook; }
    int MenuLook() const { return mGameMenuLook; }
    bool PressedLook() const { return mPressedLook; }
    uint32_t HeroPageRevertTime() const { return mHeroPageRevertTime; }
    uint32_t StatisticsRevertTime() const { return mStatisticsRevertTime; }
    void SetPanelTop(int32_t top) { mPanelTop = top; }

    // Left empty, it stands for a key that has no tooltip text.
    std::optional<TooltipText> tip;

protected:
    // The key is ignored, so a test can change the text under the same key, or the key under the
    // same text, and see which of the two the panel reacts to.
    bool BuildTooltip(int16_t, int16_t, int16_t, TooltipText& text) override {
        if (!tip) return false;
        text = *tip;
        return true;
    }
};

// Fills in the box and title; amounts and lines keep their defaults, and a title too long for its
// buffer is cut.
TooltipText TipAt(int32_t x, int32_t y, int32_t width, int32_t height, const char* title = "Title") {
    TooltipText text;
    text.x = x;
    text.y = y;
    text.width = width;
    text.height = height;
    std::snprintf(text.title, sizeof text.title, "%s", title);
    return text;
}

// The time matters to the double click and page revert tests; the others leave it at 0.
InterfaceEvent PanelMouse(int32_t kind, int32_t x, int32_t y, int32_t modifiers, uint32_t time = 0) {
    InterfaceEvent event = PointerEvent(x, y, kind);
    event.modifiers = modifiers;
    event.time = static_cast<int32_t>(time);
    return event;
}

constexpr int32_t kLeft = kEventModLeft;
constexpr int32_t kRight = kEventModRight;

class ControlPanelInputTest : public MouseWorld {
protected:
    void SetUp() override {
        MouseWorld::SetUp();
        // The command mode is global and outlives a test, so it is cleared on both sides. Many
        // tests read mode 0 as proof that no command ran.
        GameScreen::SetCommandMode(0, 0, -1, -1, -1);
        gControlPanel = &panel;
    }
    void TearDown() override {
        // The panel is a member of the fixture, so the global pointer must be dropped before the
        // panel is destroyed.
        gControlPanel = nullptr;
        // The button cell test leaves this at 1, which would stop button hits in later tests.
        gGameOver = 0;
        GameScreen::SetCommandMode(0, 0, -1, -1, -1);
        MouseWorld::TearDown();
    }

    static int16_t Mode() { return GameScreen::GetCommandMode().mode; }

    TestPanel panel;
};

// --- hit tests ---

TEST_F(ControlPanelInputTest, ButtonCellsAre45PixelsWithTheLastRowAndColumn44) {
    // Positions 0 to 7 are filled, 4 is disabled and 8 stays empty, so the table can tell a
    // disabled cell from an empty one.
    for (int16_t p = 0; p < 8; ++p) panel.Set(p, static_cast<int16_t>(p + 1), DoNothingAction, p != 4);
    struct Case {
        int32_t x, y;
        bool any;
        int16_t expected;
    };
    // The cell is column (x - 650) / 45 plus three times row (y - 452) / 45. For (739, 585) that
    // is 89 / 45 = 1 and 133 / 45 = 2, so 7. The point (783, 585) falls in empty cell 8 and gives
    // -1. Cell 4 is reported when disabled buttons are asked for as well.
    const Case cases[] = {
        {650, 452, false, 0},  {694, 496, false, 0},  {695, 452, false, 1},  {739, 452, false, 1},
        {740, 452, false, 2},  {783, 452, false, 2},  {650, 497, false, 3},  {650, 542, false, 6},
        {739, 585, false, 7},  {783, 585, false, -1}, {695, 497, false, -1}, {695, 497, true, 4},
        {649, 452, true, -1},  {650, 451, true, -1},  {784, 452, true, -1},  {650, 586, true, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(panel.ButtonAt(c.x, c.y, c.any), c.expected) << c.x << "," << c.y << " any " << c.any;
    }
    gGameOver = 1;
    EXPECT_EQ(panel.ButtonAt(650, 452, true), -1) << "nothing is hit once the game is over";
}

TEST_F(ControlPanelInputTest, StanceRowsAre17PixelsFromTwoBelowTheTopAndTheRestIsCancel) {
    panel.ShowList(true);
    struct Case {
        int32_t dy;
        int16_t expected;
    };
    // The results fit row (dy - 2) / 17: 18 gives 16 / 17 = 0, so 100, and 19 gives 17 / 17 = 1,
    // so 101. Row 5, from 87 to 103, is a gap that hits nothing, and from 104 down to the grid's
    // last row 133 it is cancel, 105. Offsets 0 and 1 still count as the first row.
    const Case cases[] = {{0, 100},  {18, 100}, {19, 101}, {35, 101}, {36, 102}, {69, 103}, {70, 104},
                          {86, 104}, {87, -1},  {103, -1}, {104, 105}, {121, 105}, {133, 105}};
    for (const Case& c : cases) EXPECT_EQ(panel.ButtonAt(700, 452 + c.dy, false), c.expected) << c.dy;
}

TEST_F(ControlPanelInputTest, HeroBoxPagesAndTheirItems) {
    struct Case {
        int16_t page;
        int32_t a, b;
        int16_t code;
        int16_t item;
    };
    // Offsets a and b are from the box's corner, and the outermost pixels miss: a = 0 and a = 104
    // give -1. Page 2 has rows 20 high from 15, so b = 34 is item 5 and b = 35 is item 6, while a
    // = 47 falls between its two columns and names no item.
    const Case cases[] = {
        {0, 0, 50, -1, -1}, {0, 104, 50, -1, -1}, {0, 50, 0, -1, -1},   {0, 90, 50, 1, 0},  {0, 103, 92, 1, 0},
        {0, 90, 93, 0, 0},  {0, 10, 30, 2, 0},    {0, 22, 92, 2, 0},    {0, 23, 50, 0, 0},  {0, 10, 100, 0, 0},
        {1, 20, 33, 0, 1},  {1, 20, 32, 0, -1},   {1, 40, 112, 0, 2},   {1, 50, 6, 0, 3},   {1, 89, 85, 0, 4},
        {1, 90, 85, 0, -1}, {2, 2, 15, 0, 5},     {2, 41, 34, 0, 5},    {2, 41, 35, 0, 6},  {2, 2, 114, 0, 12},
        {2, 53, 15, 0, 7},  {2, 92, 114, 0, 8},   {2, 47, 50, 0, -1},   {2, 2, 115, 0, -1}, {3, 2, 19, 0, 16},
        {3, 43, 106, 0, 19}, {3, 52, 9, 0, 15},   {3, 93, 118, 0, 23},  {3, 18, 107, 0, 24}, {3, 45, 119, 0, 24},
        {3, 17, 110, 0, -1}, {3, 46, 110, 0, -1},
    };
    for (const Case& c : cases) {
        // The page shown is the state of area 2, so setting that state is enough to turn it.
        panel.SetAreaState(2, c.page);
        // The value 99 is not an expected item, so a call that fails to write the item is caught,
        // also where -1 is expected.
        int16_t item = 99;
        EXPECT_EQ(panel.HeroBoxHit(181 + c.a, 464 + c.b, &item), c.code) << c.page << ": " << c.a << "," << c.b;
        EXPECT_EQ(item, c.item) << c.page << ": " << c.a << "," << c.b;
    }

    panel.SetAreaState(2, 0);
    // One used quest slot is enough to open a new zone in the lower left: (10, 100) was code 0 in
    // the table and now gives 3, while (1, 100) lies outside that zone.
    gQuestSlots[0].used = 1;
    EXPECT_EQ(panel.HeroBoxHit(181 + 10, 464 + 100, nullptr), 3) << "the quest with a quest held";
    EXPECT_EQ(panel.HeroBoxHit(181 + 1, 464 + 100, nullptr), 0);
    gQuestSlots[0].used = 0;
    // The point (90, 50) gave code 1 in the table, so the 0 below comes from the missing hero.
    gPlayerHeroes[0] = nullptr;
    EXPECT_EQ(panel.HeroBoxHit(181 + 90, 464 + 50, nullptr), 0) << "without a hero the whole box is the portrait";
}

TEST_F(ControlPanelInputTest, SelectionBoxCodesByItsState) {
    // The selection rectangle's y of 2 is relative, so the panel's top is added to get screen
    // rows.
    const int32_t boxY = TestPanel::kTop + 2;
    auto hit = [&](int32_t x, int32_t y, int16_t* item = nullptr, GameObject** object = nullptr) {
        return panel.SelectionBoxHit(x, y, item, object);
    };
    int16_t item = -1;
    GameObject* object = nullptr;

    // The small buttons, whatever the state.
    panel.SetAreaState(3, 3);
    Select({soldier});
    // These two points are opposite corners of the 41-pixel button: 602 + 40 = 642 and 460 + 40 =
    // 500, both inside. The small buttons include their edges, unlike the box itself.
    EXPECT_EQ(hit(602, 460), 39);
    EXPECT_EQ(hit(642, 500), 39);
    EXPECT_EQ(hit(602, 558), 40);
    EXPECT_EQ(hit(304, 500), -1) << "the box's own edge is outside";
    EXPECT_EQ(hit(400, boxY), -1);

    // One unit: the portrait's parts.
    struct UnitCase {
        int32_t a, b;
        int16_t item;
    };
    // The code is 32 for every part of the portrait; the item tells the parts apart. The corner
    // pairs mark borders: a = 39 still belongs to item 3 where a = 40 is item 1, and a = 154 is
    // item 1 where a = 155 is item 0.
    const UnitCase unitCases[] = {{1, 85, 3}, {39, 143, 3}, {40, 100, 1}, {100, 50, 1}, {154, 136, 1},
                                  {155, 50, 0}, {27, 2, 0},     {267, 108, 5}, {12, 12, 0}};
    for (const UnitCase& c : unitCases) {
        EXPECT_EQ(hit(304 + c.a, boxY + c.b, &item, &object), 32) << c.a << "," << c.b;
        EXPECT_EQ(item, c.item) << c.a << "," << c.b;
        EXPECT_EQ(object, soldier);
    }
    // The point (12, 12) gave item 0 in the table; the same pixel becomes item 6 once the
    // condition is set.
    soldier->Conditions().poisoned = 1;
    EXPECT_EQ(hit(304 + 12, boxY + 12, &item), 32);
    EXPECT_EQ(item, 6) << "the status icon of a poisoned unit";
    soldier->Conditions().poisoned = 0;
    Select({hero});
    // This point lies between the two corners that gave item 3 for the soldier.
    EXPECT_EQ(hit(304 + 10, boxY + 100, &item), 32);
    EXPECT_EQ(item, 0) << "a hero has no experience row";

    // A transport's cargo: the passenger's cell, and the empty ones beside it.
    transport->CarriedCount() = 1;
    // Passengers are held by object id, and the count says how many entries are in use, so both
    // are set here without a boarding order.
    transport->Passengers()[0] = static_cast<int16_t>(soldier->GetId());
    Select({transport});
    EXPECT_EQ(hit(304 + 112, boxY + 50), 45);
    // The cell reaches 30 pixels past its corner; one more column is the next cell, which is empty
    // here.
    EXPECT_EQ(hit(304 + 112 + 30, boxY + 50 + 30), 45);
    EXPECT_EQ(hit(304 + 112 + 31, boxY + 50), 32) << "an empty cargo cell is the unit";
    transport->CarriedCount() = 0;

    // Several units: the group grid by slot, the empty slots and the stance mark.
    panel.SetAreaState(3, 4);
    Select({soldier, soldier2, worker});
    EXPECT_EQ(hit(305, 469, &item, &object), 0);
    // Compared with the slot's own content, not with a named unit, so the check does not depend on
    // the order in which the selection fills its slots.
    EXPECT_EQ(object, gObjects->GetSelectionSlot(0));
    // Slots step by 29 pixels, so slot 2 begins at 304 + 58. Row 30 still hits it although the
    // step is 29, while row 34 in the first column below misses.
    EXPECT_EQ(hit(304 + 58 + 5, 469 + 30, &item, &object), 2);
    EXPECT_EQ(object, gObjects->GetSelectionSlot(2));
    EXPECT_EQ(hit(304 + 87 + 5, 469, &item, &object), -1) << "slot 3 is empty";
    EXPECT_EQ(hit(304 + 5, 469 + 29 + 5), -1);
    // One pixel inside the second stance mark, whose corner is (580, 517). It gives the unit's
    // code 32 with item 5, as the one-unit view does for its own mark.
    EXPECT_EQ(hit(581, TestPanel::kTop + 68, &item), 32);
    EXPECT_EQ(item, 5);

    // A building: the production queue, then a tower's garrison.
    panel.SetAreaState(3, 5);
    Select({barracks});
    EXPECT_EQ(hit(320, 516), -1) << "nothing in production";
    // The current product and the queued orders are separate: the product code gives the large
    // cell, code 34, and the one queued order gives the next, code 35. Both are cleared
    // afterwards.
    barracks->SetProductCode(MakeFourCharCode("AHIX"));
    OrderNode queued;
    queued.kind = kOrderProduce;
    ASSERT_TRUE(barracks->Orders().PushBack(queued));
    EXPECT_EQ(hit(320, 516), 34);
    EXPECT_EQ(hit(353, 567), 34);
    EXPECT_EQ(hit(380, 516), 35);
    EXPECT_EQ(hit(440, 516), -1) << "one queued product only";
    barracks->Orders().Clear();
    barracks->SetProductCode(0);

    Select({tower});
    // The crew count alone fills the cells: three men take codes 41 and 42 in the first row and 43
    // below. The free fourth place gives -1, where a transport's empty cell falls back to the
    // unit.
    tower->Crew() = 3;
    EXPECT_EQ(hit(304 + 112, boxY + 50), 41);
    EXPECT_EQ(hit(304 + 112 + 29 + 5, boxY + 50), 42);
    EXPECT_EQ(hit(304 + 112, boxY + 50 + 29 + 5), 43) << "the third sits below the first";
    EXPECT_EQ(hit(304 + 112 + 29 + 5, boxY + 50 + 29 + 5), -1);
    EXPECT_EQ(hit(304 + 112 + 58 + 5, boxY + 50 + 5), -1) << "the garrison takes two columns";
    tower->Crew() = 0;

    panel.SetAreaState(3, kSelectionStatistics);
    // The tower is still selected, yet the page state decides: the statistics page gives its own
    // code.
    EXPECT_EQ(hit(400, 500), 33);
}

TEST_F(ControlPanelInputTest, PinnedBoxIsHitStrictlyInside) {
    EXPECT_FALSE(panel.PinnedBoxHit(50, 500)) << "without the box";
    panel.AddSideBoxes();
    struct Case {
        int32_t x, y;
        bool hit;
    };
    // The box covers x 9 to 109 and, with the panel's top added to y 5, rows 455 to 590. Both
    // bounds miss on each axis, so x hits from 10 to 108 and y from 456 to 589.
    const Case cases[] = {{9, 500, false}, {10, 500, true}, {108, 500, true}, {109, 500, false},
                          {50, 455, false}, {50, 456, true}, {50, 589, true}, {50, 590, false}};
    for (const Case& c : cases) EXPECT_EQ(panel.PinnedBoxHit(c.x, c.y), c.hit) << c.x << "," << c.y;
    // With the pinned box present these two keys are taken; key 12 is refused on the plain layout,
    // as a later test shows.
    EXPECT_TRUE(panel.OnKey(paneltest::KeyEvent(12)));
    EXPECT_TRUE(panel.OnKey(paneltest::KeyEvent(21)));
    EXPECT_FALSE(panel.OnKey(paneltest::KeyEvent(13)));
}

// --- pressing the command buttons ---

TEST_F(ControlPanelInputTest, ADisabledButtonIsNotArmedButShowsItsTooltipAsDisabled) {
    Select({soldier});
    panel.Set(1, 2, CmdMove, false);
    panel.tip = TipAt(600, 470, 80, 30);
    // The press is refused, and the release after it as well, so the click can go on to whatever
    // else handles the pointer.
    EXPECT_FALSE(panel.OnMouseDown(PanelMouse(kEventPress, 700, 460, kLeft)));
    EXPECT_FALSE(panel.PointerDown());
    EXPECT_EQ(panel.PressedButton(), -1);
    EXPECT_FALSE(panel.OnMouseUp(PanelMouse(kEventClick, 700, 460, kLeft)));
    EXPECT_EQ(Mode(), 0) << "its action did not run";

    panel.OnHover(PanelMouse(kEventMove, 700, 460, 0));
    EXPECT_TRUE(panel.Tooltip().shown);
    EXPECT_EQ(panel.Tooltip().keyKind, kTooltipButton);
    // The button was set at position 1 with icon 2: the tooltip's value is the icon and its item
    // is the position.
    EXPECT_EQ(panel.Tooltip().keyValue, 2);
    EXPECT_EQ(panel.Tooltip().keyItem, 1);
    EXPECT_EQ(panel.PressedButton(), -1) << "a disabled button is not highlighted";
}

TEST_F(ControlPanelInputTest, OnlyAReleaseOnThePressedButtonRunsIt) {
    Select({soldier});
    panel.Set(1, 2, CmdMove, true);
    panel.Set(2, 3, CmdAttack, true);
    // (700 - 650) / 45 = 1 in the top row, so the press lands on position 1. The drag to x = 745
    // gives 95 / 45 = 2, the attack button.
    const InterfaceEvent onMove = PanelMouse(kEventPress, 700, 460, kLeft);

    EXPECT_TRUE(panel.OnMouseDown(onMove));
    EXPECT_EQ(panel.PressedButton(), 1);
    EXPECT_TRUE(panel.PressedLook());
    panel.OnHover(PanelMouse(kEventDrag, 745, 460, kLeft));
    EXPECT_FALSE(panel.PressedLook()) << "off the pressed button";
    EXPECT_TRUE(panel.OnMouseUp(PanelMouse(kEventClick, 745, 460, kLeft)));
    EXPECT_EQ(Mode(), 0) << "released on another button: nothing runs";
    EXPECT_FALSE(panel.PointerDown());

    EXPECT_TRUE(panel.OnMouseDown(onMove));
    panel.OnHover(PanelMouse(kEventDrag, 400, 300, kLeft));
    EXPECT_FALSE(panel.PressedLook());
    panel.OnHover(PanelMouse(kEventDrag, 705, 470, kLeft));
    EXPECT_TRUE(panel.PressedLook()) << "back over it";
    panel.ForgetDirty();
    // The release is at (705, 470) and the press was at (700, 460): what counts is the same
    // button, not the same pixel.
    EXPECT_TRUE(panel.OnMouseUp(PanelMouse(kEventClick, 705, 470, kLeft)));
    EXPECT_EQ(Mode(), kCommandModeMove);
    EXPECT_TRUE(panel.DirtyFlag(0));
    EXPECT_FALSE(panel.PressedLook());
}

TEST_F(ControlPanelInputTest, StanceRowsNeverBecomeTheButtonPosition) {
    Select({soldier});
    for (int16_t p = 0; p < 6; ++p) panel.Set(p, static_cast<int16_t>(p + 1), DoNothingAction, true);
    panel.ShowList(true);
    panel.tip = TipAt(600, 470, 80, 30);
    // Valid positions are 0 to 8, with -1 for none. Stance rows have values from 100 up, and one
    // stored as a position would point past the nine buttons.
    const auto inRange = [&] { return panel.PressedButton() >= -1 && panel.PressedButton() < 9; };

    // Row 472 is 20 below the grid's top, and (20 - 2) / 17 = 1, so this is row value 101.
    panel.OnHover(PanelMouse(kEventMove, 700, 472, 0));
    EXPECT_EQ(panel.Tooltip().keyValue, 101) << "a row's tooltip is keyed by its value";
    EXPECT_TRUE(inRange());
    // Offset 5 is row 100. The drag to offset 23 is row 101 and the release at offset 8 is row 100
    // again, so the choice runs. The press is held without a button position.
    EXPECT_TRUE(panel.OnMouseDown(PanelMouse(kEventPress, 700, 457, kLeft)));
    EXPECT_EQ(panel.PressedButton(), -1);
    EXPECT_TRUE(panel.PressedLook());
    panel.OnHover(PanelMouse(kEventDrag, 700, 475, kLeft));
    EXPECT_FALSE(panel.PressedLook()) << "another row";
    panel.OnHover(PanelMouse(kEventDrag, 700, 460, kLeft));
    EXPECT_TRUE(panel.PressedLook());
    EXPECT_TRUE(panel.OnMouseUp(PanelMouse(kEventClick, 700, 460, kLeft)));
    EXPECT_TRUE(inRange());
    EXPECT_EQ(panel.PressedButton(), -1);
    // The choice rebuilt the buttons, which ends the list.
    panel.ShowList(true);
    // Offset 121 lies in the cancel part, value 105.
    EXPECT_TRUE(panel.OnMouseDown(PanelMouse(kEventPress, 700, 452 + 121, kLeft)));
    EXPECT_TRUE(panel.OnMouseUp(PanelMouse(kEventClick, 700, 452 + 121, kLeft)));
    EXPECT_EQ(panel.PressedButton(), -1) << "cancel is row value 105";
}

TEST_F(ControlPanelInputTest, APressOnAButtonEndsAPlacementPreview) {
    // The button's action does nothing, and no release follows, so the mode and the preview can
    // end only through the press itself.
    panel.Set(0, 1, DoNothingAction, true);
    GameScreen::SetCommandMode(kCommandModeBuild, 0, -1, -1, -1);
    ASSERT_TRUE(gMap->SetPlacementPreview(true, MakeFourCharCode("BPSM"), 0, 0, worker));
    InterfaceEvent press = PanelMouse(kEventPress, 660, 460, kLeft);
    // Sent through the free function, which takes the panel from gControlPanel, as opposed to the
    // direct calls in the other tests.
    EXPECT_EQ(ControlPanelOnPanelEvent(&press), 0);
    EXPECT_EQ(Mode(), 0);
    EXPECT_FALSE(gMap->IsPlacementPreviewActive());
    EXPECT_TRUE(gMap->IsFullRedrawRequested());
}

// --- the hero box and the selection box ---

TEST_F(ControlPanelInputTest, HeroPortraitSingleClickSelectsDoubleClickCentres) {
    const int32_t x = 181 + 50;
    const int32_t y = 464 + 50;
    // Another unit is selected and the view is moved far off first, so that both selecting the
    // hero and centring on him can be seen as changes.
    Select({soldier});
    ASSERT_TRUE(gMap->CenterViewOn(120, 120));
    const int32_t farX = gMap->PendingOriginX();
    ASSERT_GT(farX, 50);

    EXPECT_FALSE(panel.OnMouseDown(PanelMouse(kEventPress, x, y, kLeft, 1000)));
    EXPECT_EQ(gObjects->GetFirstSelected(), hero);
    EXPECT_EQ(gMap->PendingOriginX(), farX) << "a single click does not move the view";
    EXPECT_FALSE(panel.OnMouseDown(PanelMouse(kEventPress, x, y, kLeft, 1300)));
    EXPECT_EQ(gMap->PendingOriginX(), farX) << "300 ms is no double click";
    // The gap is measured from the previous click: 1549 - 1300 = 249 ms counts as a double click,
    // where 300 ms did not. A test with new times must keep clear of that limit.
    EXPECT_FALSE(panel.OnMouseDown(PanelMouse(kEventPress, x, y, kLeft, 1549)));
    EXPECT_LT(gMap->PendingOriginX(), 20) << "the view centres on the hero";
}

TEST_F(ControlPanelInputTest, RightClicksCycleTheHeroPagesWhichRevertAfterNineSeconds) {
    const int32_t x = 181 + 50;
    const int32_t y = 464 + 50;
    const int16_t pages[] = {1, 2, 3, 0};
    uint32_t now = 5000;
    for (int16_t page : pages) {
        panel.ForgetDirty();
        EXPECT_FALSE(panel.OnMouseDown(PanelMouse(kEventPress, x, y, kRight, now)));
        EXPECT_EQ(panel.AreaState(2), page);
        EXPECT_TRUE(panel.DirtyFlag(2));
        // Page 0 is the resting page, so it has no revert time and 0 means none is pending. Each
        // turn to another page starts the wait again from its own click.
        EXPECT_EQ(panel.HeroPageRevertTime(), page == 0 ? 0u : now + ControlPanel::kPageRevertMs);
        now += 100;
    }
    // With a hero the same left click would select him and leave the page alone.
    gPlayerHeroes[0] = nullptr;
    EXPECT_FALSE(panel.OnMouseDown(PanelMouse(kEventPress, x, y, kLeft, now)));
    EXPECT_EQ(panel.AreaState(2), 1) << "without a hero a left click turns the page too";
}

TEST_F(ControlPanelInputTest, TheUnitPortraitOpensTheStatisticsPageWhichAClickCloses) {
    panel.SetAreaState(3, 3);
    Select({soldier});
    EXPECT_FALSE(panel.OnMouseDown(PanelMouse(kEventPress, 304 + 100, 452 + 50, kRight, 2000)));
    EXPECT_EQ(panel.AreaState(3), kSelectionStatistics);
    // 2000 + 9000 ms. The click at 2500 comes well before that, so it is the click and not the
    // timeout that closes the page.
    EXPECT_EQ(panel.StatisticsRevertTime(), 11000u);
    EXPECT_FALSE(panel.OnMouseDown(PanelMouse(kEventPress, 304 + 100, 452 + 50, kLeft, 2500)));
    EXPECT_EQ(panel.AreaState(3), 3);
}

TEST_F(ControlPanelInputTest, GroupGridControlClicksKeepOrRemoveAType) {
    panel.SetAreaState(3, 4);
    // The reverse of the grid's hit test: eight slots to a row, 29 pixels apart, 5 pixels into the
    // cell. Slot 2 gives x = 304 + 58 + 5 = 367 and y = 474. An object that is not in the
    // selection gives -1, -1.
    const auto cellOf = [&](GameObject* object) {
        for (int32_t slot = 0; slot < kSelectionSlotCount; ++slot) {
            if (gObjects->GetSelectionSlot(slot) == object) {
                return std::pair<int32_t, int32_t>{304 + 29 * (slot % 8) + 5, 450 + 19 + 29 * (slot / 8) + 5};
            }
        }
        return std::pair<int32_t, int32_t>{-1, -1};
    };
    const auto selected = [&] {
        std::set<GameObject*> out;
        for (GameObject* o = gObjects->GetFirstSelected(); o != nullptr; o = o->GetNextSelected()) out.insert(o);
        return out;
    };

    Select({worker, soldier, soldier2});
    auto [sx, sy] = cellOf(soldier);
    ASSERT_GE(sx, 0);
    EXPECT_FALSE(panel.OnMouseDown(PanelMouse(kEventPress, sx, sy, kLeft | kEventModControl)));
    EXPECT_EQ(selected(), (std::set<GameObject*>{soldier, soldier2})) << "only the soldiers' type stays";

    Select({worker, soldier, soldier2});
    // Looked up again after each change of selection, because an object may then sit in another
    // slot and the old point would hit something else.
    std::tie(sx, sy) = cellOf(soldier2);
    EXPECT_FALSE(panel.OnMouseDown(PanelMouse(kEventPress, sx, sy, kRight | kEventModControl)));
    EXPECT_EQ(selected(), (std::set<GameObject*>{worker})) << "the soldiers' type is removed";

    Select({worker, soldier, soldier2});
    std::tie(sx, sy) = cellOf(soldier);
    EXPECT_FALSE(panel.OnMouseDown(PanelMouse(kEventPress, sx, sy, kRight)));
    EXPECT_EQ(selected(), (std::set<GameObject*>{worker, soldier2})) << "a right click toggles one out";
    std::tie(sx, sy) = cellOf(worker);
    EXPECT_FALSE(panel.OnMouseDown(PanelMouse(kEventPress, sx, sy, kLeft)));
    EXPECT_EQ(selected(), (std::set<GameObject*>{worker})) << "a left click selects it alone";
}

TEST_F(ControlPanelInputTest, SmallButtonLooksFollowThePointer) {
    panel.OnHover(PanelMouse(kEventMove, 610, 470, 0));
    // Look 0 is plain, 1 is under the pointer and 2 is pressed.
    EXPECT_EQ(panel.SendLook(), 1);
    panel.ForgetDirty();
    // The press returns false here although it is tracked: PointerDown is what tells that a press
    // is held, not the return value. Area 3, the selection box's, is marked to show the new look.
    EXPECT_FALSE(panel.OnMouseDown(PanelMouse(kEventPress, 610, 470, kLeft)));
    EXPECT_EQ(panel.SendLook(), 2);
    EXPECT_TRUE(panel.PointerDown());
    EXPECT_TRUE(panel.DirtyFlag(3));
    panel.OnHover(PanelMouse(kEventDrag, 610, 570, kLeft));
    EXPECT_EQ(panel.SendLook(), 0);
    EXPECT_EQ(panel.MenuLook(), 2) << "pressed-looking while the pointer is held";
    EXPECT_TRUE(panel.OnMouseUp(PanelMouse(kEventClick, 400, 300, kLeft)));
    EXPECT_EQ(panel.MenuLook(), 0);
    EXPECT_FALSE(panel.PointerDown()) << "the release ends the press wherever it is";
}

// --- keys ---

TEST_F(ControlPanelInputTest, ModifierKeysKeepTheTooltipOtherKeysHideIt) {
    panel.tip = TipAt(600, 470, 80, 30);
    // Shown directly by key, without a pointer, so only the keys below can hide it.
    panel.ShowTooltip(kTooltipSelection, 32, 1);
    ASSERT_TRUE(panel.Tooltip().shown);
    EXPECT_FALSE(panel.OnKey(paneltest::KeyEvent(16)));
    EXPECT_TRUE(panel.Tooltip().shown);
    EXPECT_FALSE(panel.OnKey(paneltest::KeyEvent(12))) << "no pinned box on an 800-wide screen";
    EXPECT_FALSE(panel.Tooltip().shown);
}

// --- the tooltip box ---

TEST_F(ControlPanelInputTest, ATooltipOverTwoAreasMarksBothWhenItGoes) {
    // The box spans x 600 to 699. The selection box ends at 645 and the button grid begins at 650,
    // so it lies over areas 3 and 0 and clear of the minimap and the hero box.
    panel.tip = TipAt(600, 470, 100, 40);
    panel.ShowTooltip(kTooltipButton, 3, 0);
    ASSERT_TRUE(panel.Tooltip().shown);
    EXPECT_TRUE(panel.Tooltip().needsDraw);
    EXPECT_EQ(panel.Tooltip().rect.x, 600);
    EXPECT_EQ(panel.Tooltip().rect.height, 40);

    panel.ForgetDirty();
    panel.MarkAreasUnder(panel.Tooltip().rect);
    EXPECT_TRUE(panel.DirtyFlag(0));
    EXPECT_TRUE(panel.DirtyFlag(3));

    panel.ForgetDirty();
    panel.HideTooltip();
    EXPECT_FALSE(panel.Tooltip().shown);
    EXPECT_TRUE(panel.Tooltip().needsErase);
    EXPECT_TRUE(panel.DirtyFlag(0)) << "the button grid under it";
    EXPECT_TRUE(panel.DirtyFlag(3)) << "the selection box under it";
    EXPECT_FALSE(panel.DirtyFlag(1));
    EXPECT_FALSE(panel.DirtyFlag(2));
    // The hidden box's rectangle is kept as the area to restore, since its pixels are still on the
    // screen.
    EXPECT_EQ(panel.Tooltip().oldRect.x, 600);
    EXPECT_EQ(panel.Tooltip().oldRect.width, 100);
}

TEST_F(ControlPanelInputTest, TheSameKeyIsShownOnceAndAPendingRestoreGrows) {
    panel.tip = TipAt(600, 470, 100, 40);
    panel.ShowTooltip(kTooltipButton, 3, 0);
    panel.tip = TipAt(100, 480, 50, 20);
    // The text is not asked for again while the key stays the same, so changed content needs a new
    // key or a hide first.
    panel.ShowTooltip(kTooltipButton, 3, 0);
    EXPECT_EQ(panel.Tooltip().rect.x, 600) << "the same key keeps its box";

    panel.ShowTooltip(kTooltipButton, 4, 0);
    EXPECT_EQ(panel.Tooltip().rect.x, 100);
    EXPECT_EQ(panel.Tooltip().oldRect.x, 600);
    panel.HideTooltip();
    const PanelBox& old = panel.Tooltip().oldRect;
    // The first box covers (600, 470) to (700, 510) and the second (100, 480) to (150, 500). The
    // pending area becomes the rectangle around both, x 100 to 700 and y 470 to 510, so neither is
    // left behind.
    EXPECT_EQ(old.x, 100);
    EXPECT_EQ(old.y, 470);
    EXPECT_EQ(old.x + old.width, 700) << "both boxes are restored";
    EXPECT_EQ(old.y + old.height, 510);

    panel.ShowTooltip(kTooltipButton, 5, 0);
    panel.tip.reset();
    // A shown box must not stay up under a key it does not belong to, so an empty answer takes it
    // down.
    panel.ShowTooltip(kTooltipButton, 6, 0);
    EXPECT_FALSE(panel.Tooltip().shown) << "a key without text hides the box";
}

// A headless 640 x 480 device whose panel picture (image 85) holds a pattern, with the panel's top
// at 330 so that picture row = screen y - 330 + 39.
class TooltipDrawTest : public gfxtest::DeviceTest {
protected:
    static constexpr int32_t kTop = 330;
    static constexpr int32_t kWidth = 640;

    void SetUp() override {
        DeviceTest::SetUp();
        // Images are numbered from 1 while this list starts at 0: entry 84 is image 85 and entry
        // 320 is image 321. The rest are one-pixel fillers that keep the numbering.
        std::vector<gfxtest::TestImage> images(321);
        for (auto& image : images) {
            image.width = 1;
            image.height = 1;
        }
        images[84].width = kWidth;
        // 39 rows above the part in use plus the 150 rows of the panel.
        images[84].height = 189;
        images[320].width = 256;
        images[320].height = 160;
        for (auto& image : images) image.evictable = true;
        Start(gfxtest::WithImages(images));
        ASSERT_TRUE(Device().EnsureImage(85));
        ASSERT_TRUE(Device().EnsureImage(321));
        std::vector<uint16_t> pattern(kWidth * 189);
        // Scattered values make neighbouring pixels differ, so a restore that is off by a column
        // or a row changes the comparison. A flat colour would hide that.
        for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
        Paint(85, 0, 0, kWidth, pattern);
        gGraphics = &Device();
        // Replaces the 450 from the constructor, which would put most of the panel below this
        // 480-row screen.
        panel.SetPanelTop(kTop);
        // Puts the panel on the screen as it looks without a tooltip; the test's reference pixels
        // are read from this.
        ASSERT_TRUE(Device().BlitImage(85, 0, 39, kWidth, 150, 0, 0, kTop));
    }
    void TearDown() override {
        // Cleared before the base class takes the device down, so the global does not point at a
        // device that is gone.
        gGraphics = nullptr;
        DeviceTest::TearDown();
    }

    std::vector<uint16_t> PanelPixels() { return ImagePixelsFrom(kTop, 150); }
    std::vector<uint16_t> ImagePixelsFrom(int32_t top, int32_t height) {
        std::vector<uint16_t> out;
        for (int32_t y = top; y < top + height; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) out.push_back(PixelAt(0, x, y));
        }
        return out;
    }

    TestPanel panel;
};

TEST_F(TooltipDrawTest, ADrawnBoxIsRestoredFromThePanelPicture) {
    const std::vector<uint16_t> before = PanelPixels();
    panel.tip = TipAt(300, 340, 120, 50);
    panel.tip->amounts[3] = 40;
    std::snprintf(panel.tip->lines[0], sizeof panel.tip->lines[0], "A line");
    panel.ShowTooltip(kTooltipButton, 9, 0);
    panel.DrawTooltip(true);
    EXPECT_EQ(PixelAt(0, 300, 340), gfxtest::Pack565(gfxtest::kWhite)) << "the frame";
    // The last pixel of the box: 300 + 120 - 1 = 419 and 340 + 50 - 1 = 389. With the first corner
    // it pins both position and size.
    EXPECT_EQ(PixelAt(0, 419, 389), gfxtest::Pack565(gfxtest::kWhite));
    EXPECT_EQ(PixelAt(0, 301, 341), 0) << "the gradient starts black";
    // Without this, a box that was never drawn would also pass the restore check at the end.
    EXPECT_NE(PanelPixels(), before);

    // A second box while the first's restore is still pending: both areas come back.
    panel.HideTooltip();
    // The first box is now waiting to be restored and no draw has worked it off yet when the
    // second is shown.
    panel.TickErase();
    panel.tip = TipAt(20, 400, 60, 30);
    panel.ShowTooltip(kTooltipButton, 10, 0);
    panel.DrawTooltip(true);
    panel.HideTooltip();
    panel.TickErase();
    // No box is shown any more, so this draw has just the restore to do. The check after it
    // compares all 640 x 150 panel pixels, so a leftover or an overshoot anywhere fails.
    panel.DrawTooltip(false);
    EXPECT_FALSE(panel.Tooltip().oldPending);
    EXPECT_EQ(PanelPixels(), before);
}

}  // namespace

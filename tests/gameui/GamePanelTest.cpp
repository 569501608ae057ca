// The in-game panel base: the default position, one open panel, the base slots,
// merged invalidation, closing with the control panel refresh, the close-button
// conventions the panels share (through a small panel with one control), and
// the hint balloon's parse, layout and clipped drawing.
#include "gameui/GamePanel.h"

#include "engine/core/GameText.h"
#include "engine/core/ShellState.h"
#include "engine/ui/InterfaceTypes.h"
#include "gameui/GameScreen.h"
#include "tests/gameui/PanelEvents.h"
#include "tests/map/MapFixture.h"
#include "world/InterfaceHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using paneltest::KeyEvent;
using paneltest::PointerEvent;

// Reports its own destruction through a counter the test owns, since a panel closed through the
// map is deleted and can't be asked afterwards. The counter has to outlive the panel; a panel on
// the stack takes null and reports nothing.
class CountedPanel : public GamePanel {
public:
    CountedPanel(int* deleted, int32_t x = kDefaultPosition, int32_t y = kDefaultPosition)
        : GamePanel(kStandardWidth, kStandardHeight, x, y), mDeleted(deleted) {}
    ~CountedPanel() override {
        if (mDeleted != nullptr) ++*mDeleted;
    }

private:
    int* mDeleted;
};

// A 330x370 panel with one control at x 20-119, y 40-89 (inclusive), built on
// the shared conventions.
class OneControlPanel : public GamePanel {
public:
    static constexpr uint8_t kKind = kPanelKindSendResources;
    explicit OneControlPanel(int* deleted = nullptr)
        : GamePanel(kStandardWidth, kStandardHeight, kDefaultPosition, kDefaultPosition, kKind), mDeleted(deleted) {}
    ~OneControlPanel() override {
        if (mDeleted != nullptr) ++*mDeleted;
    }

    // The move convention gets the hit code itself, because it keeps the code in the state and
    // redraws when it changes. The press and shape conventions below need just whether a control
    // was hit.
    bool OnMouseMove(const InterfaceEvent& event) override { return StandardMove(state, event, HitCode(event)); }
    bool OnMouseDown(const InterfaceEvent& event) override {
        // The shared press code settles the cases that need no control: a press it leaves to
        // others, and one it uses up itself, such as on the close button or on bare panel. Just
        // kControl goes on to the control's own work, so presses counts real control hits.
        switch (StandardPress(state, event, HitCode(event) != 0)) {
            case PressResult::kNotConsumed:
                return false;
            case PressResult::kConsumed:
                return true;
            case PressResult::kControl:
                break;
        }
        ++presses;
        return FinishControlPress(state);
    }
    bool OnMouseUp(const InterfaceEvent& event) override { return StandardRelease(state, event); }
    bool OnKey(const InterfaceEvent& event) override { return StandardEscape(event); }
    bool HitTest(const InterfaceEvent& event) override {
        return ApplyPointerShape(StandardPointerShape(event, HitCode(event) != 0));
    }
    // Gives the shape for a screen point without applying it, so a test can compare the value
    // itself. HitTest runs the same decision but hands it to ApplyPointerShape, which reduces it
    // to inside or outside.
    int32_t Shape(int32_t x, int32_t y) const {
        return StandardPointerShape(PointerEvent(x, y), HitCode(PointerEvent(x, y)) != 0);
    }

    // Events carry screen positions, so the panel's corner is taken off first. Both ends of each
    // range belong to the control: x 119 hits and x 120 misses. Zero means no control, which the
    // callers above rely on when they compare with 0.
    int32_t HitCode(const InterfaceEvent& event) const {
        const int32_t x = PointerX(event) - Left();
        const int32_t y = PointerY(event) - Top();
        return x >= 20 && x <= 119 && y >= 40 && y <= 89 ? 1 : 0;
    }

    PanelPointerState state;
    int presses = 0;

private:
    int* mDeleted;
};

// Keeps the arguments of the two control panel calls in the order they arrive, so a test can check
// both how often a refresh came and with which values. Entries pile up within a test; one that
// wants a single later call clears the list first.
class RecordingHooks : public InterfaceHooks {
public:
    void SetPanelAreaState(int16_t area, int16_t state) override { areaStates.push_back({area, state}); }
    void RefreshPanel(int16_t flag) override { refreshes.push_back(flag); }
    std::vector<std::pair<int16_t, int16_t>> areaStates;
    std::vector<int16_t> refreshes;
};

class GamePanelTest : public maptest::MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        SetInterfaceHooks(&mHooks);
        // The drag flag is set through a static call and so outlives a single test. It is put back
        // both before and after, because a flag left on would make the shared conventions refuse
        // the pointer in the next test.
        GameScreen::SetDragSelecting(false);
        ResetShellState();
    }
    void TearDown() override {
        GameScreen::SetDragSelecting(false);
        ResetShellState();
        MapFixture::TearDown();
    }

    // Whether one listed dirty rectangle holds the whole rectangle.
    bool Covered(int32_t x, int32_t y, int32_t w, int32_t h) const {
        for (int16_t i = 0; i < mMap->DirtyCount(); ++i) {
            if (!mMap->DirtyEntryInUse(i)) continue;
            const DirtyRect& r = mMap->DirtyEntry(i);
            // The right and bottom of a listed rectangle are compared with x + w and y + h, one
            // past the last pixel. Two rectangles that cover the area only between them don't
            // count.
            if (r.left <= x && r.top <= y && r.right >= x + w && r.bottom >= y + h) return true;
        }
        return false;
    }
    // A frame without a device draws nothing and empties the dirty list.
    void ClearDirty() { (void)mMap->RenderFrame(0, -1, -1, -1, -1); }

    RecordingHooks mHooks;
};

TEST_F(GamePanelTest, DefaultPositionFollowsTheViewWidth) {
    struct Case {
        bool wide;
        int32_t x;
        int32_t y;
        int32_t left;
        int32_t top;
    };
    // The default x leaves 10 pixels to the right of the panel: 800 - 330 - 10 = 460 and 1024 -
    // 330 - 10 = 684. The last row shows that x decides alone: 0 is a real position, and the y of
    // -1 beside it is then used as given.
    const Case cases[] = {
        {false, -1, -1, 460, 40},
        {true, -1, -1, 684, 120},
        // y is ignored with the default x.
        {false, -1, 300, 460, 40},
        {true, -1, 5, 684, 120},
        {false, 10, 20, 10, 20},
        {true, 0, -1, 0, -1},
    };
    for (const Case& c : cases) {
        // No terrain is needed for the view's size.
        Map view(0, 0, c.wide ? 1024 : 800, c.wide ? 768 : 600, 0, 0, c.wide ? 1024 : 800, c.wide ? 618 : 450, 64, 64);
        // The view must be in gMap before the panel is built, since the default position is worked
        // out from it. The pointer is cleared at the end of each round because view lives just
        // that long.
        gMap = &view;
        CountedPanel panel(nullptr, c.x, c.y);
        EXPECT_EQ(panel.Left(), c.left) << c.wide << " " << c.x << "," << c.y;
        EXPECT_EQ(panel.Top(), c.top) << c.wide << " " << c.x << "," << c.y;
        EXPECT_EQ(panel.PanelKind(), 0);
        EXPECT_FALSE(panel.IsHintShown());
        gMap = nullptr;
    }
    // The 330-wide panel ends at x 790 or 1014.
    EXPECT_EQ(460 + GamePanel::kStandardWidth, 790);
}

TEST_F(GamePanelTest, ASecondPanelLeavesTheOpenOneAlone) {
    BuildMap();
    int firstDeleted = 0;
    int secondDeleted = 0;
    auto* first = new CountedPanel(&firstDeleted);
    mMap->AttachPopup(first);
    // No pointer to the second panel is kept: AttachPopup takes it over and deletes it when
    // another panel is open, so a pointer would already be dangling after this line.
    mMap->AttachPopup(new CountedPanel(&secondDeleted));
    EXPECT_EQ(mMap->Popup(), first);
    EXPECT_EQ(firstDeleted, 0);
    EXPECT_EQ(secondDeleted, 1) << "the refused panel is not leaked";
    // Closing the panel the map holds deletes it, so first must not be used after this call; the
    // counter and Popup() tell the result.
    first->CloseAndRefresh();
    EXPECT_EQ(mMap->Popup(), nullptr);
    EXPECT_EQ(firstDeleted, 1);
}

TEST_F(GamePanelTest, BaseSlotsConsumeNothingButTheHitTestInside) {
    BuildMap();
    CountedPanel panel(nullptr);
    const InterfaceEvent inside = PointerEvent(panel.Left() + 5, panel.Top() + 5);
    const InterfaceEvent outside = PointerEvent(panel.Left() - 1, panel.Top() + 5);
    EXPECT_FALSE(panel.OnMouseMove(inside));
    EXPECT_FALSE(panel.OnMouseDown(inside));
    EXPECT_FALSE(panel.OnMouseUp(inside));
    EXPECT_FALSE(panel.OnTick(paneltest::TickEvent(5)));
    EXPECT_FALSE(panel.OnKey(KeyEvent(kKeyEscape)));
    EXPECT_TRUE(panel.HitTest(inside));
    EXPECT_FALSE(panel.HitTest(outside));
    // Left plus width is the first column outside, so the right edge is exclusive, unlike the
    // inclusive ranges used for the controls.
    EXPECT_FALSE(panel.HitTest(PointerEvent(panel.Left() + panel.Width(), panel.Top())));
    panel.OnGameChanged();
    panel.OnGameChanged();
    EXPECT_FALSE(panel.IsClosed());
}

TEST_F(GamePanelTest, InvalidateMergesThePanelIntoTheViewsDirtyList) {
    BuildMap();
    CountedPanel panel(nullptr);
    // BuildMap may have listed dirty rectangles of its own. Emptying the list first makes the
    // rectangle found below the work of Invalidate.
    ClearDirty();
    panel.Invalidate();
    EXPECT_TRUE(Covered(panel.Left(), panel.Top(), panel.Width(), panel.Height()));
    panel.Invalidate(272, 316, 30, 30);
    EXPECT_TRUE(Covered(panel.Left() + 272, panel.Top() + 316, 30, 30));
}

// Closing does three things the test can see: the map lets go of the panel and deletes it, the
// control panel area is set for the current selection, and a refresh with flag 1 follows.
TEST_F(GamePanelTest, CloseAndRefreshGivesTheControlPanelTheSelectionAgain) {
    BuildMap();
    int deleted = 0;
    auto* panel = new CountedPanel(&deleted);
    mMap->AttachPopup(panel);
    panel->CloseAndRefresh();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(mMap->Popup(), nullptr);
    ASSERT_EQ(mHooks.areaStates.size(), 1u);
    EXPECT_EQ(mHooks.areaStates[0], (std::pair<int16_t, int16_t>{0, 0})) << "nothing selected";
    EXPECT_EQ(mHooks.refreshes, std::vector<int16_t>{1});

    // A panel the map does not hold is only marked, and the open one stays.
    int openDeleted = 0;
    auto* open = new CountedPanel(&openDeleted);
    mMap->AttachPopup(open);
    // This panel lives on the stack and was never attached, so closing must not delete it.
    // IsClosed is the sole trace, and the panel the map holds is untouched.
    CountedPanel loose(nullptr);
    loose.CloseAndRefresh();
    EXPECT_TRUE(loose.IsClosed());
    EXPECT_EQ(mMap->Popup(), open);
    EXPECT_EQ(openDeleted, 0);
}

// --- the shared conventions ---

TEST_F(GamePanelTest, CloseButtonLooksFollowThePointer) {
    BuildMap();
    OneControlPanel panel;
    // The button takes 30 by 30 pixels from this corner: bx + 29 still hits and bx + 30 misses.
    // The looks checked below are 0 for idle, 1 for hover and 2 for pressed.
    const int32_t bx = panel.Left() + GamePanel::kCloseButtonX;
    const int32_t by = panel.Top() + GamePanel::kCloseButtonY;
    EXPECT_FALSE(panel.OnMouseMove(PointerEvent(bx, by))) << "move never consumes";
    EXPECT_EQ(panel.state.closeLook, 1);
    EXPECT_FALSE(panel.OnMouseMove(PointerEvent(bx + 30, by)));
    EXPECT_EQ(panel.state.closeLook, 0);

    EXPECT_TRUE(panel.OnMouseDown(PointerEvent(bx + 29, by + 29)));
    EXPECT_TRUE(panel.state.closeArmed);
    EXPECT_EQ(panel.state.closeLook, 2);
    (void)panel.OnMouseMove(PointerEvent(bx - 1, by));
    // Once armed, the look doesn't drop to 0 off the button. It goes to 1 and returns to 2 when
    // the pointer comes back, so the arming lasts until the release.
    EXPECT_EQ(panel.state.closeLook, 1) << "armed: falls back to hover";
    (void)panel.OnMouseMove(PointerEvent(bx + 3, by + 3));
    EXPECT_EQ(panel.state.closeLook, 2) << "armed and pressed over the button again";

    // The hit code under the pointer is kept and redraws the panel when it
    // changes.
    ClearDirty();
    (void)panel.OnMouseMove(PointerEvent(panel.Left() + 20, panel.Top() + 40));
    // Position (20, 40) is the control's first pixel, so the code goes from 0 to 1. The list was
    // emptied just before, so the earlier look changes can't account for the redraw.
    EXPECT_EQ(panel.state.hitCode, 1);
    EXPECT_TRUE(Covered(panel.Left(), panel.Top(), panel.Width(), panel.Height()));
}

// Walks one attached panel through the protocol in order, each step building on the state the last
// one left: press outside, on bare panel and on the control, then release inside, outside, off the
// close button and on it. The panel is on the heap because the last release deletes it.
TEST_F(GamePanelTest, PressAndReleaseFollowTheSharedProtocol) {
    BuildMap();
    int deleted = 0;
    auto* panel = new OneControlPanel(&deleted);
    mMap->AttachPopup(panel);
    const int32_t left = panel->Left();
    const int32_t top = panel->Top();

    EXPECT_FALSE(panel->OnMouseDown(PointerEvent(left - 1, top))) << "outside";
    // Position (200, 200) is inside the panel but on no control: the press is used up, so it
    // doesn't reach what lies beneath, and pressedInside is set while presses stays 0.
    EXPECT_TRUE(panel->OnMouseDown(PointerEvent(left + 200, top + 200))) << "on no control";
    EXPECT_TRUE(panel->state.pressedInside);
    EXPECT_EQ(panel->presses, 0);
    EXPECT_TRUE(panel->OnMouseDown(PointerEvent(left + 119, top + 89))) << "the control's inclusive corner";
    EXPECT_EQ(panel->presses, 1);
    // FinishControlPress leaves its mark here: itemChosen is set and the control panel gets one
    // refresh with flag 1, although the panel stays open.
    EXPECT_TRUE(panel->state.itemChosen);
    EXPECT_EQ(mHooks.refreshes, std::vector<int16_t>{1});

    EXPECT_TRUE(panel->OnMouseUp(PointerEvent(left + 5, top + 5))) << "inside";
    EXPECT_FALSE(panel->state.pressedInside);
    ClearDirty();
    // A release outside is left for others to handle, yet it still redraws the whole panel. The
    // list was emptied just before, so the rectangle comes from this call.
    EXPECT_FALSE(panel->OnMouseUp(PointerEvent(left - 5, top))) << "outside";
    EXPECT_TRUE(Covered(left, top, panel->Width(), panel->Height()));

    // Pressed on the close button, released off it: stays; pressed and released
    // on it: closes.
    const int32_t bx = left + GamePanel::kCloseButtonX;
    const int32_t by = top + GamePanel::kCloseButtonY;
    EXPECT_TRUE(panel->OnMouseDown(PointerEvent(bx, by)));
    // One pixel left of the button is still inside the panel, so the release is used up, but it
    // disarms the button. That is why the next release, right on the button, does not close the
    // panel.
    EXPECT_TRUE(panel->OnMouseUp(PointerEvent(bx - 1, by)));
    EXPECT_FALSE(panel->state.closeArmed);
    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(panel->OnMouseUp(PointerEvent(bx, by))) << "a release without the press does not close";
    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(panel->OnMouseDown(PointerEvent(bx, by)));
    // The control press above already recorded a refresh. Without clearing it, the check after the
    // close would find two entries instead of the single one the close adds.
    mHooks.refreshes.clear();
    EXPECT_TRUE(panel->OnMouseUp(PointerEvent(bx + 1, by + 1)));
    // The panel is gone from here on, and its pointer is not used again until a new panel is
    // assigned. The same counter serves that one too, so it goes from 1 to 2.
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(mMap->Popup(), nullptr);
    EXPECT_EQ(mHooks.refreshes, std::vector<int16_t>{1});

    // Close on release closes wherever the button comes up.
    panel = new OneControlPanel(&deleted);
    mMap->AttachPopup(panel);
    panel->state.closeOnRelease = true;
    // Screen position (0, 0) lies outside a panel at the default position. An ordinary release
    // there would return false and leave the panel open; closeOnRelease makes it close and use up
    // the event.
    EXPECT_TRUE(panel->OnMouseUp(PointerEvent(0, 0)));
    EXPECT_EQ(deleted, 2);
}

TEST_F(GamePanelTest, DragSelectionTakesThePointerFromThePanel) {
    BuildMap();
    OneControlPanel panel;
    GameScreen::SetDragSelecting(true);
    // Position (30, 50) is well inside the control, so without the drag the press would count.
    // While dragging, press, release and move are all refused, and the panel stays open.
    const InterfaceEvent onControl = PointerEvent(panel.Left() + 30, panel.Top() + 50);
    EXPECT_FALSE(panel.OnMouseDown(onControl));
    EXPECT_FALSE(panel.OnMouseUp(onControl));
    EXPECT_FALSE(panel.OnMouseMove(onControl));
    EXPECT_EQ(panel.presses, 0);
    EXPECT_FALSE(panel.IsClosed());
}

TEST_F(GamePanelTest, EscapeClosesAndOtherKeysPass) {
    BuildMap();
    int deleted = 0;
    auto* panel = new OneControlPanel(&deleted);
    mMap->AttachPopup(panel);
    for (int32_t key : std::initializer_list<int32_t>{13, 32, 'a', 266}) EXPECT_FALSE(panel->OnKey(KeyEvent(key))) << key;
    EXPECT_EQ(deleted, 0);
    // Escape deletes the attached panel inside OnKey, so it has to come last; the checks after it
    // read just the counter and the hooks.
    EXPECT_TRUE(panel->OnKey(KeyEvent(kKeyEscape)));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(mHooks.refreshes, std::vector<int16_t>{1});
}

TEST_F(GamePanelTest, PointerShapes) {
    BuildMap();
    OneControlPanel panel;
    const int32_t l = panel.Left();
    const int32_t t = panel.Top();
    struct Case {
        int32_t x;
        int32_t y;
        int32_t shape;
    };
    // The rows sit on both sides of each edge. The close button ends at (301, 345), so x 302 is
    // plain panel; the control ends at x 119, so 120 is plain panel; the panel ends at (329, 369),
    // so x 330 is outside.
    const Case cases[] = {
        {272, 316, kPointerButton}, {301, 345, kPointerButton}, {302, 345, kPointerPanel},
        {20, 40, kPointerButton},   {120, 40, kPointerPanel},   {0, 0, kPointerPanel},
        {329, 369, kPointerPanel},  {330, 0, kPointerOutside},  {-1, 10, kPointerOutside},
    };
    for (const Case& c : cases) EXPECT_EQ(panel.Shape(l + c.x, t + c.y), c.shape) << c.x << "," << c.y;
    EXPECT_TRUE(panel.HitTest(PointerEvent(l, t)));
    EXPECT_FALSE(panel.HitTest(PointerEvent(l - 1, t)));
}

// --- hint balloon ---

// Six words of eight letters: two to a 150-pixel line at the stand-in's 8
// pixels a character.
constexpr const char* kThreeLines = "abcdefgh abcdefgh abcdefgh abcdefgh abcdefgh abcdefgh";

// Writes the description in the form ShowHint parses: box position, corner number, target and
// quoted text. The text goes in unescaped, so a quote inside it ends the hint early, which one
// parse case uses on purpose.
std::string HintDescription(int x, int y, int corner, int tx, int ty, const std::string& text) {
    return "At(" + std::to_string(x) + "," + std::to_string(y) + ") Corner(" + std::to_string(corner) + ") To(" +
           std::to_string(tx) + "," + std::to_string(ty) + ") \"" + text + "\"";
}

TEST_F(GamePanelTest, HintPointerLineStartsAtTheCornerOfTheBox) {
    BuildMap();
    CountedPanel panel(nullptr);
    struct Case {
        int corner;
        int16_t lineX;
        int16_t lineY;
    };
    // Box at (30, 10), 160 wide, 8 + 3 x 20 = 68 high.
    const Case cases[] = {{0, 30, 10}, {1, 189, 10}, {2, 30, 77}, {3, 189, 77}, {7, 30, 10}, {-1, 30, 10}};
    for (const Case& c : cases) {
        // The description is a temporary that ends with this statement, so the checks below depend
        // on the balloon keeping its own text.
        panel.ShowHint(HintDescription(30, 10, c.corner, 200, 300, kThreeLines).c_str());
        EXPECT_TRUE(panel.IsHintShown());
        const HintBalloon& hint = panel.Hint();
        EXPECT_EQ(panel.HintLineCount(), 3);
        EXPECT_EQ(hint.boxWidth, 160);
        EXPECT_EQ(hint.boxHeight, 68);
        EXPECT_EQ(hint.lineX, c.lineX) << c.corner;
        EXPECT_EQ(hint.lineY, c.lineY) << c.corner;
        EXPECT_EQ(hint.targetX, 200);
        EXPECT_EQ(hint.targetY, 300);
        EXPECT_STREQ(hint.text, kThreeLines);
    }
    panel.HideHint();
    EXPECT_FALSE(panel.IsHintShown());
}

TEST_F(GamePanelTest, HintLayoutByLanguageAndLineLimit) {
    BuildMap();
    CountedPanel panel(nullptr);
    std::string many;
    for (int i = 0; i < 20; ++i) many += "abcdefgh ";
    struct Case {
        int16_t language;
        std::string text;
        int32_t lines;
        int16_t width;
        int16_t height;
    };
    // Language 0 wraps at 150 pixels with 20 a line, languages 1 and 2 at 170 with 15; the box
    // adds 10 to the width and 8 to the height. Two words take 17 x 8 = 136 pixels and three take
    // 208, so both widths hold two. Forty words, cut to 255 characters, still need 15 lines, so
    // the limit of 13 decides. Empty or blank text gives no lines, just the 8 pixels.
    const Case cases[] = {
        {0, kThreeLines, 3, 160, 68},
        // Twenty words at two a line would take ten lines; 170 pixels still hold
        // two.
        {1, kThreeLines, 3, 180, 8 + 3 * 15},
        {0, many + many, 13, 160, 8 + 13 * 20},
        {2, many + many, 13, 180, 8 + 13 * 15},
        {0, "", 0, 160, 8},
        {0, "   ", 0, 160, 8},
    };
    for (const Case& c : cases) {
        // The language must be set before ShowHint, which works out the lines and the box size
        // that are read right after it.
        gLanguage = c.language;
        panel.ShowHint(HintDescription(0, 0, 0, 0, 0, c.text).c_str());
        EXPECT_EQ(panel.HintLineCount(), c.lines) << c.language << " '" << c.text << "'";
        EXPECT_EQ(panel.Hint().boxWidth, c.width);
        EXPECT_EQ(panel.Hint().boxHeight, c.height);
    }
}

TEST_F(GamePanelTest, HintParseIsBounded) {
    BuildMap();
    CountedPanel panel(nullptr);
    const std::string longText(400, 'x');
    struct Case {
        std::string description;
        int16_t boxX;
        int16_t boxY;
        int16_t targetX;
        int16_t targetY;
        std::string text;
    };
    // Numbers beyond 16 bits stop at the limit instead of wrapping: 40000 becomes 32767, where
    // wrapping would give -25536. Fields not reached read 0 or empty even though one panel serves
    // the rows in turn, so ShowHint must clear the last hint before it parses.
    const Case cases[] = {
        {HintDescription(1, 2, 0, 3, 4, longText), 1, 2, 3, 4, longText.substr(0, 255)},
        {"At(99999999999999999999,-99999999999) Corner(0) To(40000,-5) \"big\"", 32767, -32768, 32767, -5, "big"},
        // Whatever matches before the first mismatch is taken.
        {"At(5,6)", 5, 6, 0, 0, ""},
        {"At(5,6) Corner(2) To(7,x) \"lost\"", 5, 6, 7, 0, ""},
        {"nonsense", 0, 0, 0, 0, ""},
        {"", 0, 0, 0, 0, ""},
        // No closing quote: the text runs to the end; blanks are free where the
        // pattern has one.
        {"At( 8, 9)Corner(1)   To(1,2) \"open end", 8, 9, 1, 2, "open end"},
        // A blank before a comma is no match: the parse stops after the first number.
        {"At( 8 , 9 )Corner(1) To(1,2) \"x\"", 8, 0, 0, 0, ""},
        {HintDescription(0, 0, 0, 0, 0, "cut\" here"), 0, 0, 0, 0, "cut"},
    };
    for (const Case& c : cases) {
        panel.ShowHint(c.description.c_str());
        const HintBalloon& hint = panel.Hint();
        EXPECT_EQ(hint.boxX, c.boxX) << c.description;
        EXPECT_EQ(hint.boxY, c.boxY) << c.description;
        EXPECT_EQ(hint.targetX, c.targetX) << c.description;
        EXPECT_EQ(hint.targetY, c.targetY) << c.description;
        EXPECT_EQ(std::string(hint.text), c.text) << c.description;
        EXPECT_LE(std::strlen(hint.text), 255u);
    }
    // A null description is taken like an empty one: the balloon counts as shown but has no lines.
    panel.ShowHint(nullptr);
    EXPECT_TRUE(panel.IsHintShown());
    EXPECT_EQ(panel.HintLineCount(), 0);
}

// The box sticks out of the panel's right edge; only the part inside the panel
// is drawn, and only within the redrawn rectangle.
TEST_F(GamePanelTest, HintDrawIsClippedToThePanel) {
    StartDevice(1);
    BuildMap();
    const uint16_t background = 0x1234;
    CountedPanel panel(nullptr, 100, 100);
    // The box starts at screen x 350 and is 160 wide, so it would reach 509, while the panel ends
    // at 429. Empty text keeps it 8 pixels high, y 120 to 127, with no letters to disturb the
    // sampled colours.
    panel.ShowHint(HintDescription(250, 20, 0, 10, 10, "").c_str());
    FillBack(background);
    panel.DrawHint();
    const int32_t panelRight = 100 + GamePanel::kStandardWidth;
    // The two colours are read back rather than written down: black from inside the box, green
    // from its left edge. The three inequalities then make sure that something was drawn and that
    // the colours can be told apart.
    const uint16_t black = BackPixel(100 + 260, 100 + 25);
    const uint16_t green = BackPixel(100 + 250, 100 + 22);
    EXPECT_NE(black, background);
    EXPECT_NE(green, background);
    EXPECT_NE(green, black);
    EXPECT_EQ(BackPixel(panelRight - 1, 100 + 24), black);
    EXPECT_EQ(BackPixel(panelRight, 100 + 24), background) << "past the panel's right edge";
    // Screen x 480 would still be inside the unclipped box, so this pixel stays background only
    // because of the clip.
    EXPECT_EQ(BackPixel(panelRight + 50, 100 + 24), background);
    // The pointer line from the box's corner to (10, 10) inside the panel.
    EXPECT_EQ(BackPixel(110, 110), green);
    EXPECT_EQ(mDevice->GetClipRect().width, 0) << "the clip is put back";

    // A redraw of a rectangle beside the panel draws nothing; one inside only
    // within it.
    FillBack(background);
    panel.DrawHint(0, 0, 50, 50);
    EXPECT_EQ(BackPixel(110, 110), background);
    // The rectangle is in screen positions and covers x 355 to 364. Pixel 360 is redrawn, while
    // 370 is left alone although it belongs to both the box and the panel.
    panel.DrawHint(100 + 255, 100, 10, 100);
    EXPECT_EQ(BackPixel(100 + 260, 100 + 25), black);
    EXPECT_EQ(BackPixel(100 + 270, 100 + 25), background);

    // A hidden balloon is not drawn.
    FillBack(background);
    panel.HideHint();
    panel.DrawHint();
    EXPECT_EQ(BackPixel(100 + 260, 100 + 25), background);
}

}  // namespace

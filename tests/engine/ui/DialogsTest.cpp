/*
 * Takes whole dialogs and screens through opening, moving, hiding, sliding and closing, and checks
 * what becomes of their overlays. The tests tie three things together: the manager's list of open
 * dialogs, the overlay number kept in each control, and the device's overlay slots, which are
 * counted before and after. Time moves only when a test advances the fixture's clock, so a
 * transition runs over a known number of presented frames. A dialog that closes through a
 * transition leaves the open list at once, while its overlays live on until the transition ends.
 */
#include "engine/gfx/Overlay.h"
#include "engine/ui/XciFormat.h"
#include "tests/engine/ui/InterfaceTestFixture.h"

#include <string>
#include <vector>

namespace {

using namespace uitest;

class Dialogs : public InterfaceTest {
protected:
    // Goes through every slot of the device and not only those of the interface, so tests compare
    // two counts and never rely on the number itself.
    int32_t UsedOverlays() {
        int32_t used = 0;
        for (int32_t n = 0; n < kOverlaySlotCount; ++n) {
            const Overlay* overlay = Device().GetOverlay(n);
            if (overlay != nullptr && overlay->used) ++used;
        }
        return used;
    }
    // Works only while the dialog is open, as closing sets the control's overlay to -1. A test
    // that looks at an overlay after the close has to save its number first.
    const Overlay* OverlayOf(int32_t dialog, int32_t id, int32_t subIndex = 0) {
        return Device().GetOverlay(Control(dialog, id, subIndex)->overlay);
    }
    // Presents after the clock moved on, as the refresh thread does.
    void PresentAfter(uint32_t ms) {
        // The clock goes first, so that the frame presented next already sees the later time.
        mClock.Advance(ms);
        Device().PresentFrame(false, true, true, false);
    }
};

}  // namespace

TEST_F(Dialogs, ADialogOpensOnceAndClosesOnce) {
    EXPECT_TRUE(Ui().OpenDialog(1, 0, 0, 0, nullptr));
    EXPECT_TRUE(Ui().IsDialogOpen(1));
    // Refused even with another position; the first opening stays in force and can still be closed
    // once.
    EXPECT_FALSE(Ui().OpenDialog(1, 5, 5, 0, nullptr));
    EXPECT_TRUE(Ui().CloseDialog(1));
    EXPECT_FALSE(Ui().CloseDialog(1));
    EXPECT_FALSE(Ui().IsDialogOpen(1));
    // The count is the first number past the last dialog, so this and the -1 below test both ends
    // of the range.
    EXPECT_FALSE(Ui().OpenDialog(Ui().GetDialogCount(), 0, 0, 0, nullptr));
    EXPECT_FALSE(Ui().CloseDialog(-1));
}

TEST_F(Dialogs, AtMostThirtyTwoAreOpen) {
    // Numbers 10 to 41 make 32 dialogs, each at list index number - 10.
    for (int32_t n = 10; n < 42; ++n) ASSERT_TRUE(Ui().OpenDialog(n, 0, 0, 0, nullptr)) << n;
    EXPECT_FALSE(Ui().OpenDialog(42, 0, 0, 0, nullptr));
    EXPECT_EQ(Ui().GetOpenDialogCount(), 32);
    ASSERT_TRUE(Ui().CloseDialog(20));
    // Closing moves the later ones down.
    EXPECT_EQ(Ui().GetOpenDialog(10)->number, 21);
    EXPECT_TRUE(Ui().OpenDialog(42, 0, 0, 0, nullptr));
    // The new dialog goes to the end, index 31, and not into the gap that dialog 20 left at index
    // 10.
    EXPECT_EQ(Ui().GetOpenDialog(31)->number, 42);
}

TEST_F(Dialogs, OpeningMakesAnOverlayPerControlAndClosingTakesThemAway) {
    const int32_t before = UsedOverlays();
    ASSERT_TRUE(Ui().OpenDialog(2, 30, 40, 500, nullptr));
    const DialogTemplate* dialog = Ui().GetDialog(2);
    EXPECT_EQ(UsedOverlays(), before + dialog->controlCount);
    const Overlay* label = OverlayOf(2, 201);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x, 30);
    // The position is the dialog's plus the label's own offset: 40 + 10 = 50. The depth of 501
    // lies one above the 500 given to the dialog.
    EXPECT_EQ(label->y, 50);
    EXPECT_EQ(label->depth, 501);
    EXPECT_TRUE(label->visible);
    EXPECT_TRUE(Control(2, 201)->visible);
    EXPECT_TRUE(dialog->shown);
    EXPECT_TRUE(dialog->opened);
    EXPECT_NE(Control(2, 201)->text, nullptr);
    // Opaque fills cover their rectangle; everything else is keyed.
    EXPECT_FALSE(OverlayOf(2, 206)->transparent);
    EXPECT_TRUE(OverlayOf(2, 205)->transparent);

    ASSERT_TRUE(Ui().CloseDialog(2));
    EXPECT_EQ(UsedOverlays(), before);
    // Closing also resets the control, so that no stale overlay number or text pointer is left for
    // a later call to use.
    EXPECT_EQ(Control(2, 201)->overlay, -1);
    EXPECT_EQ(Control(2, 201)->text, nullptr);
    EXPECT_EQ(Control(2, 201)->textStore, nullptr);
    // This flag stays set after the close, so it cannot tell whether a dialog is open;
    // IsDialogOpen does that.
    EXPECT_TRUE(dialog->opened);
}

// The refresh thread composes the controls and never loads a picture: opening loads what they
// draw from, and the interface's tick loads what a refresh left out since.
TEST_F(Dialogs, OpeningLoadsWhatTheControlsDrawAndTheTickWhatARefreshLeftOut) {
    auto loaded = [this](int32_t image) { return Device().GetImageSurface(image)->loaded != 0; };
    // 1 the glyphs of the buttons' fonts, 2 the check cells, 3 the picture button, 4 the strip.
    for (int32_t image = 1; image <= 4; ++image) ASSERT_FALSE(loaded(image)) << image;
    // The pictures were all unloaded just before, so it is the opening that loads them.
    OpenReady(1);
    for (int32_t image = 1; image <= 4; ++image) EXPECT_TRUE(loaded(image)) << image;

    ASSERT_TRUE(Device().UnloadImage(3));
    (void)Device().InvalidateScreen();
    mClock.Advance(40);
    // The refresh has a reason to draw, with the screen invalid and 40 ms gone, and still leaves
    // the missing picture out instead of loading it.
    Device().RefreshTick();
    EXPECT_FALSE(loaded(3));
    (void)Ui().OnTimerTick(0);
    EXPECT_TRUE(loaded(3));
    Present();
    EXPECT_EQ(Pixel(60, 20), Pack565(kCells[0]));
}

TEST_F(Dialogs, AControlWithoutATemplateKeepsTheDialogShut) {
    std::vector<uint8_t> bytes = FixtureInterface().definition;
    // Reads a 32-bit value stored low byte first, as the definition file keeps its numbers.
    const auto get = [&](size_t at) {
        return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    // The control templates follow the header, their count being stored at byte 36, and the dialog
    // templates follow them; skipping eight of those leads to dialog 8.
    const size_t dialog8 = kXciHeaderSize + get(36) * kXciControlTemplateSize + 8 * kXciDialogTemplateSize;
    // Makes sure that the offset really hits the control id before it is overwritten; if the
    // layout changes, the test stops here and does not patch some other field.
    ASSERT_EQ(get(dialog8 + 52), 999);
    bytes[dialog8 + 52] = 0x39;
    // Low byte first, 0x39 and 0x30 make 0x3039 = 12345. The two upper bytes are already 0, since
    // 999 fits into 16 bits.
    bytes[dialog8 + 53] = 0x30;
    InterfaceFiles files = FixtureInterface();
    files.definition = bytes;
    WriteInterface(files);
    ASSERT_TRUE(LoadManager());
    // Loading accepts a control without a template and leaves the pointer null; only opening the
    // dialog fails.
    EXPECT_EQ(Control(8, 12345)->controlTemplate, nullptr);
    const int32_t before = UsedOverlays();
    EXPECT_FALSE(Ui().OpenDialog(8, 0, 0, 0, nullptr));
    EXPECT_FALSE(Ui().IsDialogOpen(8));
    // A failed opening must give back whatever overlays it made for the controls before the bad
    // one.
    EXPECT_EQ(UsedOverlays(), before);
    EXPECT_EQ(Ui().GetOpenDialogCount(), 0);
}

TEST_F(Dialogs, MovingAndRelayeringChangeWhatThePointerHits) {
    ASSERT_TRUE(Ui().OpenDialog(4, 10, 10, 5, nullptr));
    // Same place and same depth as dialog 4, so the two buttons cover each other fully and only
    // the order can decide.
    ASSERT_TRUE(Ui().OpenDialog(5, 10, 10, 5, nullptr));
    ASSERT_TRUE(Ui().SetButtonState(4, 110, 0, 0));
    ASSERT_TRUE(Ui().SetButtonState(5, 110, 0, 0));
    DialogTemplate* hit = nullptr;
    // Equal depth: the earlier dialog wins.
    EXPECT_EQ(Ui().HitTest(15, 15, &hit), Control(4, 110));
    EXPECT_EQ(hit, Ui().GetDialog(4));
    ASSERT_TRUE(Ui().SetDialogDepth(5, 6));
    EXPECT_EQ(OverlayOf(5, 110)->depth, 6);
    EXPECT_EQ(Ui().HitTest(15, 15, &hit), Control(5, 110));
    ASSERT_TRUE(Ui().MoveDialog(5, 100, 100));
    EXPECT_EQ(OverlayOf(5, 110)->x, 100);
    // With dialog 5 moved away, the button of dialog 4 underneath is reached again although its
    // depth is lower.
    EXPECT_EQ(Ui().HitTest(15, 15, &hit), Control(4, 110));
    // The button is 20 wide from x 100, so 119 is its last column and 120 is already outside.
    EXPECT_EQ(Ui().HitTest(119, 119, &hit), Control(5, 110));
    EXPECT_EQ(Ui().HitTest(120, 119, &hit), nullptr);
    // A miss also clears the dialog pointer, so the one from the hit before does not linger.
    EXPECT_EQ(hit, nullptr);
    EXPECT_FALSE(Ui().MoveDialog(1, 0, 0));
    EXPECT_FALSE(Ui().SetDialogDepth(1, 0));
}

TEST_F(Dialogs, HiddenDialogsAndHiddenControlsAreNotHit) {
    ASSERT_TRUE(Ui().OpenDialog(4, 0, 0, 0, nullptr));
    DialogTemplate* hit = nullptr;
    // Buttons start hidden.
    EXPECT_EQ(Ui().HitTest(5, 5, &hit), nullptr);
    ASSERT_TRUE(Ui().SetButtonState(4, 110, 0, kStateDisabled));
    // A disabled button is still hit, unlike a hidden one, so whoever uses the result has to look
    // at the state.
    EXPECT_EQ(Ui().HitTest(5, 5, &hit), Control(4, 110));
    // The last argument of 0 only hides: the dialog stays in the open list and keeps its overlays,
    // and can be shown again.
    ASSERT_TRUE(Ui().HideDialog(4, 0, 0, 0));
    EXPECT_TRUE(Ui().IsDialogOpen(4));
    EXPECT_FALSE(OverlayOf(4, 110)->visible);
    EXPECT_EQ(Ui().HitTest(5, 5, &hit), nullptr);
    ASSERT_TRUE(Ui().ShowDialog(4, 3, 160));
    // The button can be hit at once, before a single frame of the 160 ms transition has been
    // presented.
    EXPECT_EQ(Ui().HitTest(5, 5, &hit), Control(4, 110));
    EXPECT_EQ(OverlayOf(4, 110)->transitionKind, 3);
    EXPECT_FALSE(Ui().ShowDialog(1, 0, 0));
    EXPECT_FALSE(Ui().HideDialog(1, 0, 0, 0));
    EXPECT_TRUE(Ui().RedrawDialog(4));
    EXPECT_FALSE(Ui().RedrawDialog(1));
}

TEST_F(Dialogs, ASlideMovesTheControlsOverTheRefreshesOfItsTime) {
    ASSERT_TRUE(Ui().OpenDialog(4, 0, 0, 0, nullptr));
    ASSERT_TRUE(Ui().SlideDialog(4, 200, 100, 200, 0));
    // The dialog takes its target position immediately, while the overlays are still on their way
    // there.
    EXPECT_EQ(Ui().GetDialog(4)->x, 200);
    // Four frames of 40 ms make 160 of the 200 ms, so the slide is not finished; the fifth frame
    // completes it.
    for (int i = 0; i < 4; ++i) PresentAfter(40);
    EXPECT_NE(OverlayOf(4, 110)->x, 200);
    PresentAfter(40);
    EXPECT_EQ(OverlayOf(4, 110)->x, 200);
    EXPECT_EQ(OverlayOf(4, 110)->y, 100);
    EXPECT_TRUE(Ui().IsDialogOpen(4));

    // A closing slide to where the dialog already is destroys its overlays at once.
    const int32_t overlay = Control(4, 110)->overlay;
    ASSERT_TRUE(Ui().SlideDialog(4, 200, 100, 200, 1));
    EXPECT_FALSE(Ui().IsDialogOpen(4));
    // No frame was presented since the call: with no distance to cover there is no transition to
    // wait for.
    EXPECT_FALSE(Device().GetOverlay(overlay)->used);
    EXPECT_EQ(Control(4, 110)->overlay, -1);
}

TEST_F(Dialogs, AnImmediateClosingHideIsAClose) {
    ASSERT_TRUE(Ui().OpenDialog(2, 0, 0, 0, nullptr));
    // Counted with the dialog open, so the count has to fall by its number of controls.
    const int32_t before = UsedOverlays();
    // A duration of 0 leaves the transition no time to run, and the last argument of 1 asks for
    // the close.
    ASSERT_TRUE(Ui().HideDialog(2, 3, 0, 1));
    EXPECT_FALSE(Ui().IsDialogOpen(2));
    EXPECT_EQ(UsedOverlays(), before - Ui().GetDialog(2)->controlCount);
    EXPECT_EQ(Control(2, 201)->textStore, nullptr);
}

TEST_F(Dialogs, ClosingThroughAFadeReleasesTheFocusAtOnce) {
    ASSERT_TRUE(Ui().OpenScreen(1, RecordScreenEvent));
    OpenReady(3, 100, 100);
    ASSERT_TRUE(Ui().SetEditFocus(3, 300, 0, 1));
    // Saved now, because the overlay outlives the closing and has to be found once the control is
    // done with it.
    const int32_t overlay = Control(3, 300)->overlay;
    ASSERT_TRUE(Ui().HideDialog(3, kTransitionFadeOut, 320, 1));
    EXPECT_FALSE(Ui().IsDialogOpen(3));
    EXPECT_EQ(Ui().GetFocusedEdit(), nullptr);
    // A null text means that the dialog is closed; after the second opening below the same call
    // gives an empty string, so nothing typed earlier comes back.
    EXPECT_EQ(Ui().GetEditText(3, 300, 0), nullptr);
    // Keys reach the screen again instead of a box nobody sees.
    Record().screenEvents.clear();
    (void)Ui().OnKeyDown('a', 0);
    ASSERT_EQ(Record().screenEvents.size(), 1u);
    EXPECT_EQ(Record().screenEvents[0].kind, kEventKey);
    EXPECT_EQ(Record().screenEvents[0].controlId, 'a');

    // The overlay fades out, still drawing, and then goes.
    EXPECT_TRUE(Device().GetOverlay(overlay)->used);
    // Ten frames make 400 ms, beyond the 320 of the fade, so the overlay must be gone afterwards.
    for (int i = 0; i < 10; ++i) PresentAfter(40);
    EXPECT_FALSE(Device().GetOverlay(overlay)->used);
    OpenReady(3, 100, 100);
    EXPECT_EQ(Ui().GetEditText(3, 300, 0), std::string());
}

TEST_F(Dialogs, ClosingThroughASlideReleasesThePressedButton) {
    OpenReady(1, 0, 0);
    EXPECT_FALSE(Ui().OnLeftButtonDown(65, 45, 0));
    ASSERT_EQ(Ui().GetPressedButton(), Control(1, 104));
    ASSERT_TRUE(Ui().SlideDialog(1, 600, 0, 400, 1));
    // Checked before any frame is presented: input must not keep pointing at a button whose dialog
    // is already closed.
    EXPECT_EQ(Ui().GetPressedButton(), nullptr);
    EXPECT_EQ(Ui().GetHoveredButton(), nullptr);
    EXPECT_EQ(Ui().GetOpenDialogCount(), 0);
    // Twelve frames make 480 ms, past the 400 of the slide, after which the dialog can be opened
    // again.
    for (int i = 0; i < 12; ++i) PresentAfter(40);
    EXPECT_TRUE(Ui().OpenDialog(1, 0, 0, 0, nullptr));
}

TEST_F(Dialogs, ScreenBackdropsOfEveryKind) {
    struct Case {
        int32_t screen;
        uint16_t pixel;
    };
    const Case cases[] = {
        {0, Pack565(0x0A141E)},
        {1, 0},
        {3, Pack565(kRed)},
        {4, Pack565(PicturePixel(0, 0))},
        {5, Pack565(kRed)},
    };
    for (const Case& c : cases) {
        // Each round opens the next screen straight over the last one, without a CloseScreen
        // between them.
        ASSERT_TRUE(Ui().OpenScreen(c.screen, nullptr));
        (void)Device().FillRectRgb(0, 0, 0, kScreenWidth, kScreenHeight, 0, 255, 0);
        // The back buffer was filled green just before, so the pixel must come from the backdrop.
        // This matters for screen 1, whose black would look the same as an empty buffer.
        Present();
        EXPECT_EQ(Pixel(0, 0), c.pixel) << "screen " << c.screen;
        EXPECT_EQ(Device().GetOverlay(Ui().GetScreenOverlay())->depth, 0);
        EXPECT_EQ(Device().GetOverlay(Ui().GetScreenInputOverlay())->depth, 1);
    }
    // An empty backdrop draws nothing: what the back buffer held stays.
    ASSERT_TRUE(Ui().OpenScreen(2, nullptr));
    (void)Device().FillRectRgb(0, 0, 0, kScreenWidth, kScreenHeight, 0, 255, 0);
    Present();
    EXPECT_EQ(Pixel(320, 240), Pack565(kGreen));
}

TEST_F(Dialogs, DialogsDrawOverTheScreen) {
    ASSERT_TRUE(Ui().OpenScreen(0, nullptr));
    OpenReady(1, 100, 100);
    Present();
    EXPECT_EQ(Pixel(173, 140), Pack565(kRed));
    // Next to the text the screen's colour shows through, so the button's overlay covers only the
    // pixels of its text.
    EXPECT_EQ(Pixel(172, 140), Pack565(0x0A141E));
}

TEST_F(Dialogs, AMissingScreenClosesTheOldOneAndSaysWhich) {
    ASSERT_TRUE(Ui().OpenScreen(0, RecordScreenEvent));
    const int32_t backdrop = Ui().GetScreenOverlay();
    EXPECT_FALSE(Ui().OpenScreen(99, nullptr));
    EXPECT_EQ(Ui().GetError(), kInterfaceErrorNoScreen);
    EXPECT_EQ(Ui().GetErrorDetail(), 99);
    // The old screen is closed before the new one is known to exist, so a failed OpenScreen leaves
    // none open.
    EXPECT_FALSE(Ui().IsScreenOpen());
    EXPECT_FALSE(Device().GetOverlay(backdrop)->used);
    // The screen callback stays in force for input until another screen opens.
    (void)Ui().OnLeftButtonDown(5, 5, 0);
    // A single press reaches the callback as two events, in this order.
    EXPECT_EQ(Kinds(Record().screenEvents), (std::vector<int32_t>{kEventLeftDown, kEventPress}));
    // Returns true although no screen is open, unlike CloseDialog, which fails on a closed dialog.
    EXPECT_TRUE(Ui().CloseScreen());
}

TEST_F(Dialogs, TheManagerTakesItsOverlaysWithIt) {
    const int32_t before = UsedOverlays();
    ASSERT_TRUE(Ui().OpenScreen(0, nullptr));
    ASSERT_TRUE(Ui().OpenDialog(2, 0, 0, 0, nullptr));
    EXPECT_GT(UsedOverlays(), before);
    mManager.reset();
    // The global pointer must not outlive the manager destroyed above. The device lives on, which
    // is why its overlays can still be counted.
    gInterface = nullptr;
    EXPECT_EQ(UsedOverlays(), before);
}

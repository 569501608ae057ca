// Showing and hiding overlays through the 16-step fades and zooms, on the fake clock: a white
// 64 x 64 overlay at (100, 100) over a black backdrop.

#include "tests/engine/gfx/OverlayTestFixture.h"

#include <gtest/gtest.h>

namespace overlaytest {
namespace {

constexpr uint16_t kWhite565 = 0xFFFF;
// Level 8 of 16 halves white to 15, 30 and 15 in the three fields; green is 30 here, not 31.
constexpr uint16_t kHalfWhite565 = 0x7BCF;   // white over black at level 8

// StartScene builds the scene and sets mStart, and PresentAt counts from mStart. A second
// transition in the same test needs mStart set again, or its times would be measured from the
// first one.
class OverlayTransitionTest : public OverlayDeviceTest {
protected:
    void StartScene(uint8_t visible, int32_t x = 100, int32_t y = 100) {
        Start();
        Device().CreateOverlay(0, 0, kScreenWidth, kScreenHeight, 0, 0, 1, MakeColourContent(0, 0, 0), 0, 0, 0, 0);
        mWhite = Device().CreateOverlay(x, y, 64, 64, 0, 1, visible, MakeColourContent(255, 255, 255), 0, 0, 0, 0);
        Present();
        mStart = mClock.NowMs();
    }

    // Presents with the clock at ms after the scene started.
    void PresentAt(uint32_t ms) {
        mClock.Set(mStart + ms);
        Present();
    }

    const Overlay& White() { return *Device().GetOverlay(mWhite); }
    uint16_t Shown(int32_t x, int32_t y) { return Screen()->PixelAt(x, y); }

    int32_t mWhite = -1;
    uint32_t mStart = 0;
};

TEST_F(OverlayTransitionTest, AFadeInTakesSixteenStepsAndLatePresentsCatchUp) {
    StartScene(0);
    ASSERT_TRUE(Device().ShowOverlay(mWhite, kTransitionFadeIn, 320));
    // While it changes it is visible but hides nothing.
    EXPECT_TRUE(White().visible);
    EXPECT_TRUE(White().transparent);
    EXPECT_EQ(White().opaqueWidth, 0);
    // 320 ms over 16 steps is 20 ms a step.
    EXPECT_EQ(White().stepDuration, 20);
    PresentAt(0);
    EXPECT_EQ(Shown(120, 120), 0);
    // One late present takes eight steps at once.
    PresentAt(170);
    // 170 / 20 gives 8 whole steps. The time lies between the step limits at 160 and 180, so the
    // result does not hang on an exact tick.
    EXPECT_EQ(White().transitionStep, 8);
    EXPECT_EQ(Shown(100, 100), kHalfWhite565);
    EXPECT_EQ(Shown(163, 163), kHalfWhite565);
    EXPECT_EQ(Shown(164, 164), 0);
    // 330 ms is past the sixteenth step at 320, so the transition is over: its surface is gone and
    // the overlay hides what lies below it again.
    PresentAt(330);
    EXPECT_EQ(White().transitionKind, kTransitionNone);
    EXPECT_EQ(White().transitionSurface, nullptr);
    EXPECT_TRUE(White().visible);
    EXPECT_FALSE(White().transparent);
    EXPECT_EQ(White().opaqueX, 100);
    EXPECT_EQ(White().opaqueWidth, 64);
    EXPECT_EQ(Shown(120, 120), kWhite565);
}

TEST_F(OverlayTransitionTest, AFadeOutEndsHiddenOrDestroyed) {
    StartScene(1);
    ASSERT_TRUE(Device().HideOverlay(mWhite, kTransitionFadeOut, 320, 0));
    EXPECT_TRUE(White().visible);
    PresentAt(170);
    EXPECT_EQ(Shown(120, 120), kHalfWhite565);
    PresentAt(330);
    EXPECT_FALSE(White().visible);
    EXPECT_TRUE(White().used);
    EXPECT_EQ(Shown(120, 120), 0);

    ASSERT_TRUE(Device().ShowOverlay(mWhite, kTransitionNone, 0));
    PresentAt(340);
    EXPECT_EQ(Shown(120, 120), kWhite565);
    // The clock stands at 340 of the old count; restarting the count here makes the 330 below fall
    // after the second fade's 320 ms.
    mStart = mClock.NowMs();
    // The last argument 1 destroys the overlay when the fade ends, where the 0 above left its slot
    // in use.
    ASSERT_TRUE(Device().HideOverlay(mWhite, kTransitionFadeOut, 320, 1));
    PresentAt(330);
    EXPECT_FALSE(White().used);
    EXPECT_EQ(Shown(120, 120), 0);
}

TEST_F(OverlayTransitionTest, ChangingCourseInTheMiddleOfATransitionActsAtOnce) {
    StartScene(0);
    ASSERT_TRUE(Device().ShowOverlay(mWhite, kTransitionFadeIn, 320));
    PresentAt(100);
    // The fade in is five steps along (100 / 20). Hiding now drops it and hides at once, instead
    // of starting a fade out from a half-shown state.
    ASSERT_TRUE(Device().HideOverlay(mWhite, kTransitionFadeOut, 320, 0));
    EXPECT_FALSE(White().visible);
    EXPECT_EQ(White().transitionKind, kTransitionNone);
    EXPECT_FALSE(White().transparent);
    EXPECT_EQ(White().opaqueWidth, 64);
    PresentAt(110);
    EXPECT_EQ(Shown(120, 120), 0);

    ASSERT_TRUE(Device().ShowOverlay(mWhite, kTransitionNone, 0));
    PresentAt(120);
    ASSERT_TRUE(Device().HideOverlay(mWhite, kTransitionFadeOut, 320, 0));
    PresentAt(200);
    // The fade out began at 120, so it is four steps along at 200; showing again ends it with the
    // overlay fully shown.
    ASSERT_TRUE(Device().ShowOverlay(mWhite, kTransitionFadeIn, 320));
    EXPECT_EQ(White().transitionKind, kTransitionNone);
    PresentAt(210);
    EXPECT_EQ(Shown(120, 120), kWhite565);
}

TEST_F(OverlayTransitionTest, ZoomsStretchTheOverlayAboutItsMiddle) {
    StartScene(0);
    ASSERT_TRUE(Device().ShowOverlay(mWhite, kTransitionGrow, 320));
    PresentAt(170);   // step 8: inset by a quarter of the size
    // Half of 64 is 32, so the square covers 116 to 147 both ways, and 115 and 148 are the first
    // black pixels beside it.
    EXPECT_EQ(Shown(116, 116), kWhite565);
    EXPECT_EQ(Shown(147, 147), kWhite565);
    EXPECT_EQ(Shown(115, 116), 0);
    EXPECT_EQ(Shown(148, 147), 0);
    PresentAt(330);
    EXPECT_EQ(Shown(100, 100), kWhite565);

    mStart = mClock.NowMs();
    ASSERT_TRUE(Device().HideOverlay(mWhite, kTransitionShrink, 320, 0));
    PresentAt(90);    // step 4: inset by an eighth
    EXPECT_EQ(White().transitionStep, 4);
    EXPECT_EQ(Shown(108, 108), kWhite565);
    EXPECT_EQ(Shown(107, 108), 0);
    EXPECT_EQ(Shown(155, 155), kWhite565);
    EXPECT_EQ(Shown(156, 155), 0);
}

TEST_F(OverlayTransitionTest, AZoomAtTheScreenEdgeIsClippedToTheScreen) {
    StartScene(0, 600, 440);
    ASSERT_TRUE(Device().ShowOverlay(mWhite, kTransitionGrow, 320));
    PresentAt(170);
    // The zoomed square would run from (616, 456) to (647, 487); the 640 x 480 screen keeps it up
    // to (639, 479).
    EXPECT_EQ(Shown(616, 456), kWhite565);
    EXPECT_EQ(Shown(639, 479), kWhite565);
    EXPECT_EQ(Shown(615, 456), 0);
}

TEST_F(OverlayTransitionTest, AFadeDrawnInSeveralPiecesBlendsEachPixelOnce) {
    StartScene(0);
    ASSERT_TRUE(Device().ShowOverlay(mWhite, kTransitionFadeIn, 320));
    PresentAt(170);
    ASSERT_EQ(Shown(125, 125), kHalfWhite565);
    // No step is due; two overlapping changes inside the fading overlay.
    ASSERT_TRUE(Device().InvalidateRect(110, 110, 20, 20));
    ASSERT_TRUE(Device().InvalidateRect(120, 120, 20, 20));
    // 175 / 20 is still 8, so this present just repairs the two rectangles. They share 120 to 129,
    // and (125, 125) would turn brighter than half white if it were blended a second time over its
    // own result.
    PresentAt(175);
    EXPECT_EQ(White().transitionStep, 8);
    EXPECT_EQ(Shown(112, 112), kHalfWhite565);
    EXPECT_EQ(Shown(125, 125), kHalfWhite565);
    EXPECT_EQ(Shown(135, 135), kHalfWhite565);
}

TEST_F(OverlayTransitionTest, WithoutATransitionSurfaceOrAKnownKindTheChangeIsAtOnce) {
    StartScene(0);
    gDisplayFaults.FailNext(DisplayFault::CreateSurface, 1);
    ASSERT_TRUE(Device().ShowOverlay(mWhite, kTransitionFadeIn, 320));
    EXPECT_EQ(White().transitionKind, kTransitionNone);
    EXPECT_TRUE(White().visible);
    PresentAt(10);
    EXPECT_EQ(Shown(120, 120), kWhite565);

    ASSERT_TRUE(Device().HideOverlay(mWhite, 9, 320, 0));
    EXPECT_FALSE(White().visible);
    EXPECT_EQ(White().transitionKind, kTransitionNone);

    // Showing a shown overlay changes nothing; hiding a hidden one only destroys it when asked.
    ASSERT_TRUE(Device().ShowOverlay(mWhite, kTransitionNone, 0));
    // This present empties the dirty list, so the count of 0 after the next call shows that the
    // call added nothing.
    PresentAt(20);
    ASSERT_TRUE(Device().ShowOverlay(mWhite, kTransitionFadeIn, 320));
    EXPECT_EQ(Device().GetDirtyRects().count, 0);
    ASSERT_TRUE(Device().HideOverlay(mWhite, kTransitionNone, 0, 0));
    ASSERT_TRUE(Device().HideOverlay(mWhite, kTransitionNone, 0, 0));
    EXPECT_TRUE(White().used);
    // The overlay is hidden already, so there is nothing to fade and the slot is freed during the
    // call.
    ASSERT_TRUE(Device().HideOverlay(mWhite, kTransitionFadeOut, 320, 1));
    EXPECT_FALSE(White().used);
}

TEST_F(OverlayTransitionTest, ReleasingTheOverlaysGivesTheirSurfacesBack) {
    StartScene(0);
    ASSERT_TRUE(Device().ShowOverlay(mWhite, kTransitionFadeIn, 320));
    PresentAt(50);
    // 50 ms is two steps in, so the release meets an overlay that still holds its transition
    // surface.
    ASSERT_NE(White().transitionSurface, nullptr);
    Device().ReleaseOverlays();
    EXPECT_FALSE(White().used);
    EXPECT_EQ(Device().GetOverlayHead(), -1);
    // The table starts again from the slots below the mark.
    EXPECT_EQ(Device().CreateOverlay(0, 0, 1, 1, 0, 0, 1, MakeColourContent(0, 0, 0), 0, 0, 0, 0), 0);
}

}  // namespace
}  // namespace overlaytest

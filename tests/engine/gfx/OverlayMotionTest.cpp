// Slides, one step per present, and animated overlays, at most one frame per present, on the
// fake clock with the 40 ms refresh interval.

#include "tests/engine/gfx/OverlayTestFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace overlaytest {
namespace {

// Steps slides and animations by hand on the fake clock and checks positions, frame indices and
// screen pixels after each step. The slide tests begin with StartScene, which puts a red square
// over a black backdrop, and then call PresentLater once per expected step. The animation tests
// call Start alone and set the clock themselves, since they need times that are not whole refresh
// intervals.
class OverlayMotionTest : public OverlayDeviceTest {
protected:
    void StartScene() {
        Start();
        // The backdrop fills the screen at depth 0, so a place the red square leaves is painted
        // black again; without it the old pixels would have nothing to cover them.
        Device().CreateOverlay(0, 0, kScreenWidth, kScreenHeight, 0, 0, 1, MakeColourContent(0, 0, 0), 0, 0, 0, 0);
        mRed = Device().CreateOverlay(0, 0, 10, 10, 0, 1, 1, MakeColourContent(255, 0, 0), 0, 0, 0, 0);
        Present();
    }

    std::pair<int32_t, int32_t> Position(int32_t n) { return {Device().GetOverlay(n)->x, Device().GetOverlay(n)->y}; }

    void PresentLater() {
        // The clock moves before the present, so each call stands for one 40 ms refresh.
        mClock.Advance(kRefreshMs);
        Present();
    }

    int32_t mRed = -1;
};

using Positions = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(OverlayMotionTest, ASlideOfTwoHundredMillisecondsTakesFivePresents) {
    StartScene();
    // 200 ms at 40 ms per present makes 5 steps, each 100 / 5 = 20 across and 50 / 5 = 10 down.
    ASSERT_TRUE(Device().SlideOverlay(mRed, 100, 50, 200, 0));
    Positions positions;
    for (int32_t i = 0; i < 5; ++i) {
        PresentLater();
        positions.push_back(Position(mRed));
    }
    EXPECT_EQ(positions, (Positions{{20, 10}, {40, 20}, {60, 30}, {80, 40}, {100, 50}}));
    EXPECT_FALSE(Device().GetOverlay(mRed)->sliding);
    // The opaque rectangle moved along, and the old place shows the backdrop again.
    EXPECT_EQ(Device().GetOverlay(mRed)->opaqueX, 100);
    EXPECT_EQ(Letter(Screen()->PixelAt(5, 5)), '.');
    EXPECT_EQ(Letter(Screen()->PixelAt(105, 55)), 'R');
    // The square now covers x 100 to 109, so 110 is the first column to its right.
    EXPECT_EQ(Letter(Screen()->PixelAt(110, 55)), '.');
}

TEST_F(OverlayMotionTest, AMovedOverlayKeepsSlidingFromItsNewPlace) {
    StartScene();
    ASSERT_TRUE(Device().SlideOverlay(mRed, 100, 0, 200, 0));
    PresentLater();
    PresentLater();
    EXPECT_EQ(Position(mRed), std::make_pair(40, 0));
    // Three steps remain. From (0, 100) the way to (100, 0) is divided by 3, giving 33 across and
    // 33 up, hence (33, 67); the end and the number of presents stay the same.
    ASSERT_TRUE(Device().MoveOverlay(mRed, 0, 100));
    PresentLater();
    EXPECT_EQ(Position(mRed), std::make_pair(33, 67));
    PresentLater();
    PresentLater();
    EXPECT_EQ(Position(mRed), std::make_pair(100, 0));
    EXPECT_FALSE(Device().GetOverlay(mRed)->sliding);
}

TEST_F(OverlayMotionTest, SlidesThatDestroyFreeTheSlotAtTheEnd) {
    StartScene();
    // 80 ms is two presents, and the last argument asks for the overlay to be destroyed on
    // arrival.
    ASSERT_TRUE(Device().SlideOverlay(mRed, 30, 0, 80, 1));
    PresentLater();
    EXPECT_TRUE(Device().GetOverlay(mRed)->used);
    PresentLater();
    EXPECT_FALSE(Device().GetOverlay(mRed)->used);
    // This pixel lies inside the landing place, x 30 to 39, so the destroyed square must not be
    // left on screen there.
    EXPECT_EQ(Letter(Screen()->PixelAt(35, 5)), '.');

    // Shorter than one interval: it lands at the next present. To where it is: destroyed at once.
    mRed = Device().CreateOverlay(0, 0, 10, 10, 0, 1, 1, MakeColourContent(255, 0, 0), 0, 0, 0, 0);
    ASSERT_TRUE(Device().SlideOverlay(mRed, 200, 200, 10, 0));
    PresentLater();
    EXPECT_EQ(Position(mRed), std::make_pair(200, 200));
    // No present follows: with no distance to cover, the 400 ms do not delay the destruction.
    ASSERT_TRUE(Device().SlideOverlay(mRed, 200, 200, 400, 1));
    EXPECT_FALSE(Device().GetOverlay(mRed)->used);
}

TEST_F(OverlayMotionTest, AnAnimationAdvancesAtMostOneFramePerPresent) {
    Start();
    const uint32_t start = mClock.NowMs();
    const int32_t n = Device().CreateOverlay(200, 200, 8, 8, 0, 0, 1, MakeAnimationContent(1), 0, 0, 0, 0);
    Present();
    EXPECT_EQ(Letter(Screen()->PixelAt(200, 200)), 'R');
    mClock.Set(start + 150);
    Present();
    EXPECT_EQ(Letter(Screen()->PixelAt(200, 200)), 'G');
    // However late the present, one frame on.
    mClock.Set(start + 1000);
    Present();
    EXPECT_EQ(Device().GetOverlay(n)->frameIndex, 2);
    EXPECT_EQ(Letter(Screen()->PixelAt(207, 207)), 'B');
    // The clock stands still, yet the overlay moves on again, from frame 2 round to frame 0: a
    // late animation catches up one frame per present.
    Present();
    EXPECT_EQ(Letter(Screen()->PixelAt(200, 200)), 'R');
}

TEST_F(OverlayMotionTest, AnimationsWithoutFramesOrWithTooManyStayInBounds) {
    Start();
    const int32_t none = Device().CreateOverlay(0, 0, 8, 8, 0, 0, 1, MakeAnimationContent(2), 0, 0, 0, 0);
    const int32_t many = Device().CreateOverlay(20, 0, 8, 8, 0, 0, 1, MakeAnimationContent(3), 0, 0, 0, 0);
    // The fixture defines three animations, so 77 names no record.
    const int32_t missing = Device().CreateOverlay(40, 0, 8, 8, 0, 0, 1, MakeAnimationContent(77), 0, 0, 0, 0);
    Present();
    // The 17-frame record was kept at 16 frames: its index runs 1, 2, ... 15, 0, 1 ...
    for (int32_t i = 1; i <= 40; ++i) {
        // 60 ms exceeds the 50 ms of a frame, so one step is due in each round. Effects are
        // advanced without presenting, which lets the dirty rectangles gather for the check below.
        mClock.Advance(60);
        Device().AdvanceOverlayEffects(mClock.NowMs());
        ASSERT_EQ(Device().GetOverlay(many)->frameIndex, i % 16) << i;
    }
    EXPECT_EQ(Device().GetOverlay(none)->frameIndex, 0);
    EXPECT_EQ(Device().GetOverlay(missing)->frameIndex, 0);
    // Only the animated one asked for a redraw.
    const DirtyRectList& dirty = Device().GetDirtyRects();
    // Forty advances of the same overlay still leave a single rectangle.
    ASSERT_EQ(dirty.count, 1);
    EXPECT_EQ(dirty.rects[0].x, 20);
    Present();
    // A record of 0 frames is still drawn, from its first frame entry, which is the red part of
    // the strip.
    EXPECT_EQ(Letter(Screen()->PixelAt(0, 0)), 'R');
}

}  // namespace
}  // namespace overlaytest

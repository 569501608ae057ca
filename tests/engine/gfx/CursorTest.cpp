/*
 * Drives the display device's cursor and compares surfaces pixel by pixel. SetUp paints the frame
 * sheet and the back buffer with values that tell their own position, so an image drawn at a wrong
 * offset shows up. The usual path is to choose a shape, move the mouse, let DrawCursor save what
 * lies beneath and paint the frame into the back buffer, then let RestoreUnderCursor put the saved
 * pixels back. UpdateCursorOnScreen instead changes the primary surface and leaves the back buffer
 * as it was. Both drawing calls take the time as an argument, so animation is tested without
 * waiting.
 */
#include "tests/engine/gfx/ImageTestFixture.h"

#include "platform/display/DisplayDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gfxtest::DeviceTest;
using gfxtest::MakeCursor;
using gfxtest::TestDefinition;
using gfxtest::TestImage;

// This is an image number, while the four below are cursor numbers, so the two values of 1 do not
// clash. Both series count from 1 in the order of the definition's lists.
constexpr int32_t kSheet = 1;     // three 16 x 16 frames side by side
constexpr int32_t kStill = 1;     // one frame, hot spot (5, 5)
constexpr int32_t kAnimated = 2;  // three frames of 100 ms
constexpr int32_t kStuck = 3;     // three frames without durations
constexpr int32_t kUnusable = 4;  // no frames

// Frame pixels carry their frame and place; the diagonal is the key colour.
uint16_t FramePixel(int32_t frame, int32_t x, int32_t y) {
    // Frame 1 at x 6, y 5 gives 0x0200 + 0x56 = 0x0256. The place part stays below 256, so no two
    // frames share a value off the diagonal.
    return x == y ? kColourKey565 : static_cast<uint16_t>(0x0100 * (frame + 1) + y * 16 + x);
}

// The mask keeps results between 0x2000 and 0x2FFF, above the highest position value of a frame,
// 0x03FF, so the two cannot be confused.
uint16_t BackPixel(int32_t x, int32_t y) { return static_cast<uint16_t>(0x2000 + ((y * 7 + x * 3) & 0x0FFF)); }

// Copies the pixels, so later drawing does not alter a snapshot. Going through Row for each line
// leaves out any bytes between rows.
std::vector<uint16_t> Snapshot(const DisplaySurface* surface) {
    std::vector<uint16_t> pixels;
    for (int32_t y = 0; y < surface->Height(); ++y) {
        const uint16_t* row = surface->Row(y);
        pixels.insert(pixels.end(), row, row + surface->Width());
    }
    return pixels;
}

class CursorTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        TestDefinition definition;
        TestImage sheet;
        sheet.width = 48;
        sheet.height = 16;
        sheet.keyed = true;
        definition.images = {sheet};
        const std::vector<XcgFrame> three = {{0, 0, 100}, {16, 0, 100}, {32, 0, 100}};
        const std::vector<XcgFrame> still = {{0, 0, 0}, {16, 0, 0}, {32, 0, 0}};
        // The place in this list decides the cursor number, so the order must follow the constants
        // above.
        definition.cursors = {MakeCursor(kSheet, 16, 16, 1, 5, 5, {{0, 0, 0}}),
                              MakeCursor(kSheet, 16, 16, 3, 0, 0, three), MakeCursor(kSheet, 16, 16, 3, 0, 0, still),
                              MakeCursor(kSheet, 16, 16, 0)};
        Start(definition);
        ASSERT_TRUE(Device().GetCursorState().initialised);
        ASSERT_TRUE(Device().EnsureImage(kSheet));
        std::vector<uint16_t> frames;
        for (int32_t y = 0; y < 16; ++y) {
            // Paint is given whole rows of the 48-pixel sheet, so x / 16 finds the frame and x %
            // 16 the column within it.
            for (int32_t x = 0; x < 48; ++x) frames.push_back(FramePixel(x / 16, x % 16, y));
        }
        Paint(kSheet, 0, 0, 48, frames);
        std::vector<uint16_t> back;
        for (int32_t y = 0; y < 480; ++y) {
            for (int32_t x = 0; x < 640; ++x) back.push_back(BackPixel(x, y));
        }
        // Image number 0 stands for the back buffer here.
        Paint(0, 0, 0, 640, back);
        // With the hot spot at (5, 5) the still cursor's frame starts at (95, 95), the place many
        // checks below rely on.
        MoveMouse(100, 100);
    }

    // A failed ASSERT_TRUE leaves only this function; the calling test goes on.
    static void MoveMouse(int32_t x, int32_t y) { ASSERT_TRUE(PlatformSetCursorPos(x, y)); }
    DisplaySurface* Back() { return Device().GetBackBuffer(); }
    DisplaySurface* Primary() { return Device().GetPrimarySurface(); }
    const CursorState& State() { return Device().GetCursorState(); }
};

}  // namespace

TEST_F(CursorTest, HidingNestsAndShowingStopsAtZero) {
    Device().HideCursor();
    Device().HideCursor();
    Device().ShowCursor();
    EXPECT_FALSE(State().visible);
    EXPECT_EQ(State().hideCount, 1);
    Device().ShowCursor();
    EXPECT_TRUE(State().visible);
    // One show too many must not push the count below zero, or a later single hide would leave the
    // cursor visible.
    Device().ShowCursor();
    EXPECT_EQ(State().hideCount, 0);
    EXPECT_TRUE(State().visible);
}

TEST_F(CursorTest, ShapesWithoutFramesOrOutOfRangeAreIgnored) {
    Device().SetCursorShape(kUnusable);
    Device().SetCursorShape(0);
    Device().SetCursorShape(5);
    EXPECT_EQ(State().requestedShape, -1);
    // Nothing is drawn while no shape was ever asked for.
    const std::vector<uint16_t> before = Snapshot(Back());
    // Having nothing to draw counts as success, not as a failed draw.
    EXPECT_TRUE(Device().DrawCursor(1000));
    EXPECT_TRUE(Device().UpdateCursorOnScreen(1000));
    EXPECT_EQ(Snapshot(Back()), before);
    int32_t width = 0;
    int32_t height = 0;
    Device().GetLargestCursorSize(&width, &height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
}

TEST_F(CursorTest, EveryPresentLeavesTheBackBufferAsItWas) {
    const std::vector<uint16_t> before = Snapshot(Back());
    Device().SetCursorShape(kStill);
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{100, 100}, {101, 140}, {0, 0}, {639, 479}}) {
        MoveMouse(x, y);
        Device().PresentFrame(true, true, true, false);
        EXPECT_EQ(Snapshot(Back()), before) << x << "," << y;
        // The screen shows the frame over the back buffer, keyed pixels letting it through.
        const int32_t left = x - 5;
        const int32_t top = y - 5;
        for (const auto& [fx, fy] : std::vector<std::pair<int32_t, int32_t>>{{6, 5}, {5, 5}, {15, 15}, {9, 12}}) {
            const int32_t sx = left + fx;
            const int32_t sy = top + fy;
            // Near an edge only part of the frame is on the screen. With the mouse at (639, 479)
            // the frame starts at (634, 474), so its pixel (5, 5) is checked and (6, 5), at column
            // 640, is skipped.
            if (sx < 0 || sy < 0 || sx >= 640 || sy >= 480) continue;
            const uint16_t expected = fx == fy ? BackPixel(sx, sy) : FramePixel(0, fx, fy);
            EXPECT_EQ(Primary()->PixelAt(sx, sy), expected) << "frame pixel " << fx << "," << fy;
        }
    }
    // Drawing and taking out by hand, as the map frame does, is the same.
    ASSERT_TRUE(Device().DrawCursor(5000));
    // Proves that the draw really changed the back buffer; otherwise the comparison after
    // restoring would also pass if nothing were drawn.
    EXPECT_NE(Snapshot(Back()), before);
    ASSERT_TRUE(Device().RestoreUnderCursor());
    EXPECT_EQ(Snapshot(Back()), before);
}

TEST_F(CursorTest, ACursorAtTheTopLeftIsCutFromItsHotSpot) {
    Device().SetCursorShape(kStill);
    MoveMouse(0, 0);
    ASSERT_TRUE(Device().DrawCursor(1000));
    const DisplayRect& rect = State().cursorRect;
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    // Right and bottom are exclusive: the frame starts at -5 and is 16 wide, so it ends at 11, and
    // column 11 is already untouched background.
    EXPECT_EQ(rect.right, 11);
    EXPECT_EQ(rect.bottom, 11);
    // The frame's sixth column and row land on the screen's first.
    EXPECT_EQ(Back()->PixelAt(1, 0), FramePixel(0, 6, 5));
    EXPECT_EQ(Back()->PixelAt(0, 1), FramePixel(0, 5, 6));
    EXPECT_EQ(Back()->PixelAt(0, 0), BackPixel(0, 0));
    EXPECT_EQ(Back()->PixelAt(11, 0), BackPixel(11, 0));
    int32_t width = 0;
    int32_t hotX = 0;
    Device().GetCursorMetrics(&width, nullptr, &hotX, nullptr);
    // The metrics keep the full frame size even though only 11 columns were drawn. Null skips a
    // value the caller does not want.
    EXPECT_EQ(width, 16);
    EXPECT_EQ(hotX, 5);
    ASSERT_TRUE(Device().RestoreUnderCursor());
    EXPECT_EQ(Back()->PixelAt(1, 0), BackPixel(1, 0));
}

TEST_F(CursorTest, FramesChangeAtTheFirstDrawAfterTheirDuration) {
    Device().SetCursorShape(kAnimated);
    struct Step {
        bool present;  // a present, or a move between presents
        uint32_t now;
        int32_t frame;
    };
    // Frame 0 is first drawn at 1000 and due to change at 1100, so 1099 still shows it. Frame 1
    // lasts until 1200, when an update between presents moves on to frame 2, and 1300 wraps round
    // to frame 0.
    const Step steps[] = {{true, 1000, 0},  {true, 1099, 0}, {true, 1100, 1}, {false, 1150, 1},
                          {false, 1200, 2}, {true, 1250, 2}, {true, 1300, 0}};
    for (const Step& step : steps) {
        // A draw for a present leaves the cursor in the back buffer and has to be taken out again;
        // an update between presents does not.
        if (step.present) {
            ASSERT_TRUE(Device().DrawCursor(step.now));
            ASSERT_TRUE(Device().RestoreUnderCursor());
        } else {
            ASSERT_TRUE(Device().UpdateCursorOnScreen(step.now));
        }
        EXPECT_EQ(State().frameIndex, step.frame) << step.now;
        EXPECT_EQ(State().frameSourceX, 16 * step.frame) << step.now;
    }
    // The same shape again restarts nothing; another starts at its first frame.
    Device().SetCursorShape(kAnimated);
    ASSERT_TRUE(Device().DrawCursor(1310));
    EXPECT_EQ(State().frameIndex, 0);
    // Frame 0 came back at 1300, so its 100 ms end here. A restart by the repeated shape request
    // would have delayed the change to 1410.
    ASSERT_TRUE(Device().DrawCursor(1400));
    EXPECT_EQ(State().frameIndex, 1);
    Device().SetCursorShape(kStuck);
    ASSERT_TRUE(Device().DrawCursor(1410));
    EXPECT_EQ(State().frameIndex, 0);
    // Frames without a duration never animate.
    for (uint32_t now = 2000; now < 10000; now += 500) ASSERT_TRUE(Device().DrawCursor(now));
    EXPECT_EQ(State().frameIndex, 0);
    // -1 marks that no frame change is due.
    EXPECT_EQ(State().nextFrameTime, -1);
}

TEST_F(CursorTest, AMoveBetweenPresentsDirtiesTheOldAndTheNewPlace) {
    Device().SetCursorShape(kStill);
    Device().PresentFrame(true, false, true, false);
    // The list has to start empty, so that the two rectangles below can only come from the draw
    // after the move.
    ASSERT_EQ(Device().GetDirtyRects().count, 0);
    MoveMouse(300, 200);
    ASSERT_TRUE(Device().DrawCursor(1000));
    const DirtyRectList& dirty = Device().GetDirtyRects();
    ASSERT_EQ(dirty.count, 2);
    EXPECT_EQ(dirty.rects[0].x, 95);
    EXPECT_EQ(dirty.rects[0].y, 95);
    EXPECT_EQ(dirty.rects[0].width, 16);
    EXPECT_EQ(dirty.rects[1].x, 295);
    EXPECT_EQ(dirty.rects[1].y, 195);
    EXPECT_EQ(dirty.rects[1].height, 16);
    ASSERT_TRUE(Device().RestoreUnderCursor());
}

TEST_F(CursorTest, BetweenPresentsTheCursorMovesOnTheScreenAlone) {
    Device().SetCursorShape(kStill);
    // Marks the whole screen for copying, because later checks compare all of the primary surface
    // with the back buffer.
    Device().InvalidateScreen();
    Device().PresentFrame(true, false, true, false);
    const std::vector<uint16_t> back = Snapshot(Back());
    // Frame pixel (1, 0) is used because (0, 0) lies on the diagonal and would show the
    // background.
    EXPECT_EQ(Primary()->PixelAt(96, 95), FramePixel(0, 1, 0));

    MoveMouse(200, 50);
    ASSERT_TRUE(Device().UpdateCursorOnScreen(2000));
    EXPECT_EQ(Snapshot(Back()), back);
    // The old place shows the back buffer again, the new one the cursor.
    EXPECT_EQ(Primary()->PixelAt(96, 95), BackPixel(96, 95));
    EXPECT_EQ(Primary()->PixelAt(196, 45), FramePixel(0, 1, 0));
    EXPECT_EQ(State().cursorRect.left, 195);
    // Nothing moved, changed or animated: nothing is touched.
    const std::vector<uint16_t> screen = Snapshot(Primary());
    ASSERT_TRUE(Device().UpdateCursorOnScreen(2100));
    EXPECT_EQ(Snapshot(Primary()), screen);

    // Hidden: the old image goes and nothing new is drawn.
    Device().InvalidateScreen();
    Device().PresentFrame(true, false, true, false);
    Device().HideCursor();
    MoveMouse(400, 300);
    ASSERT_TRUE(Device().UpdateCursorOnScreen(3000));
    EXPECT_EQ(Snapshot(Primary()), back);
    // This flag tells the next update that no old image is on the screen to be removed.
    EXPECT_FALSE(State().shownAtLastDraw);
    // Shown again, it comes back without restoring anything first.
    Device().ShowCursor();
    ASSERT_TRUE(Device().UpdateCursorOnScreen(3100));
    EXPECT_EQ(Primary()->PixelAt(396, 295), FramePixel(0, 1, 0));
}

TEST_F(CursorTest, AHiddenCursorIsTakenOutAndThenLeftAlone) {
    Device().SetCursorShape(kStill);
    const std::vector<uint16_t> before = Snapshot(Back());
    ASSERT_TRUE(Device().DrawCursor(1000));
    ASSERT_TRUE(Device().RestoreUnderCursor());
    Device().HideCursor();
    // Just hidden: the place is saved and marked dirty, no frame drawn.
    ASSERT_TRUE(Device().DrawCursor(1100));
    EXPECT_EQ(Snapshot(Back()), before);
    // The saved pixels are valid although no frame was drawn, so the usual restore after a draw
    // still works in this step.
    EXPECT_TRUE(State().savedUnderValid);
    ASSERT_TRUE(Device().RestoreUnderCursor());
    // Still hidden: nothing is saved.
    ASSERT_TRUE(Device().DrawCursor(1200));
    EXPECT_FALSE(State().savedUnderValid);
    EXPECT_EQ(Snapshot(Back()), before);
}

TEST_F(CursorTest, AVideoFramePutsTheCursorOverItself) {
    Device().SetCursorShape(kStill);
    ASSERT_TRUE(Device().DrawCursor(1000));
    ASSERT_TRUE(Device().RestoreUnderCursor());
    const std::vector<uint16_t> before = Snapshot(Back());
    DisplaySurface* saved = nullptr;
    ASSERT_EQ(Device().GetDirectDraw()->CreateSurface(16, 16, SurfacePlacement::SystemMemory, &saved), kDisplayOk);
    // The parts run in order: 1 saves the background into the given surface and publishes the
    // cursor's place, 2 draws the frame, 3 puts the background back. Saving after drawing would
    // store the cursor itself. Any other number tried here, 4, is refused.
    ASSERT_TRUE(Device().BlitCursorPart(1, saved));
    EXPECT_EQ(gVideoCursorX, 95);
    EXPECT_EQ(gVideoCursorWidth, 16);
    EXPECT_EQ(saved->PixelAt(0, 0), BackPixel(95, 95));
    ASSERT_TRUE(Device().BlitCursorPart(2, saved));
    EXPECT_EQ(Back()->PixelAt(96, 95), FramePixel(0, 1, 0));
    ASSERT_TRUE(Device().BlitCursorPart(3, saved));
    EXPECT_EQ(Snapshot(Back()), before);
    EXPECT_FALSE(Device().BlitCursorPart(4, saved));
    // The test created this surface and must release it.
    saved->Release();
}

TEST_F(CursorTest, OneCursorRectangleCanBeCopiedToTheScreen) {
    Device().SetCursorShape(kStill);
    ASSERT_TRUE(Device().DrawCursor(1000));
    ASSERT_TRUE(Device().PresentCursorRect(0));
    EXPECT_EQ(Primary()->PixelAt(96, 95), FramePixel(0, 1, 0));
    // The column just left of the cursor is still 0, which shows that only the rectangle was
    // copied and not the back buffer around it.
    EXPECT_EQ(Primary()->PixelAt(94, 95), 0);
    gDisplayFaults.FailNext(DisplayFault::SurfaceLost, 1);
    // The call returns true even with a surface loss pending, and also for index 7, so its result
    // does not tell whether anything was copied.
    EXPECT_TRUE(Device().PresentCursorRect(2));
    EXPECT_TRUE(Device().PresentCursorRect(7));
    ASSERT_TRUE(Device().RestoreUnderCursor());
}

TEST_F(CursorTest, ALostSurfaceAbandonsTheDraw) {
    Device().SetCursorShape(kStill);
    gDisplayFaults.FailNext(DisplayFault::SurfaceLost, 1);
    EXPECT_FALSE(Device().DrawCursor(1000));
    // An abandoned draw must not leave saved pixels marked valid, or a restore would write back
    // pixels that were never saved.
    EXPECT_FALSE(State().savedUnderValid);
    EXPECT_TRUE(Device().DrawCursor(1100));
    ASSERT_TRUE(Device().RestoreUnderCursor());
}

TEST_F(CursorTest, SaveUnderSurfacesThatCannotBeMadeLeaveTheCursorOff) {
    // SetUp has already initialised the cursor, so it is released first to make InitCursor create
    // its surfaces again.
    Device().ReleaseCursor();
    EXPECT_FALSE(State().initialised);
    gDisplayFaults.FailNext(DisplayFault::CreateSurface, 1);
    EXPECT_FALSE(Device().InitCursor());
    EXPECT_EQ(Device().GetError(), kGfxErrorImageSurface);
    EXPECT_FALSE(State().initialised);
    gDisplayFaults.FailNext(DisplayFault::InterfaceQuery, 1);
    EXPECT_FALSE(Device().InitCursor());
    EXPECT_EQ(Device().GetError(), kGfxErrorNoInterface);
    EXPECT_EQ(Device().GetErrorDetail(), -1);
    // Uninitialised, nothing changes and nothing is drawn.
    Device().SetCursorShape(kStill);
    EXPECT_EQ(State().requestedShape, -1);
    const std::vector<uint16_t> before = Snapshot(Back());
    EXPECT_TRUE(Device().DrawCursor(1000));
    EXPECT_EQ(Snapshot(Back()), before);
    // Neither failure is final: once no fault is pending, the same call succeeds.
    EXPECT_TRUE(Device().InitCursor());
    EXPECT_TRUE(State().initialised);
}

namespace {

// Derives from DeviceTest directly, because CursorTest's SetUp would start the device with cursor
// records.
class CursorlessTest : public DeviceTest {};

}  // namespace

TEST_F(CursorlessTest, WithoutCursorRecordsTheCursorStaysOff) {
    Start(gfxtest::WithImages({}));
    EXPECT_FALSE(Device().GetCursorState().initialised);
    // A definition without cursors is not an error, so callers must look at the initialised flag
    // to learn whether there is a cursor.
    EXPECT_TRUE(Device().InitCursor());
    EXPECT_FALSE(Device().GetCursorState().initialised);
}

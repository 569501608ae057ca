/*
 * Checks what PresentFrame brings from the back buffer to the front buffer, and how the hook, hold
 * and gamma settings change what is shown. A typical test starts the device, paints plain 16-bit
 * values into the back buffer, marks dirty rectangles and presents, then reads the front buffer.
 * The dirty list links these steps: InvalidateRect and InvalidateScreen fill it, a normal or
 * hooked present empties it, and a held screen keeps it. The last test checks by a table how a
 * rectangle is split around the excluded one.
 */
#include "tests/engine/gfx/PresentTestFixture.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// A back buffer with a few marks, and the dirty rectangles that cover them.
void DrawMarks(DisplaySurface* back) {
    PresentTest::Paint(back, 0, 0, 30, 20, 0x1111);
    PresentTest::Paint(back, 400, 300, 50, 60, 0x2222);
    PresentTest::Paint(back, 790, 590, 10, 10, 0x3333);
}

TEST_F(PresentTest, DirtyRectanglesGiveTheSameScreenAsAWholePresent) {
    ASSERT_TRUE(Start());
    DrawMarks(Back());
    mDevice->InvalidateScreen();
    mDevice->PresentFrame(false, true, true, false);
    // The pixels are copied out because Shutdown deletes the device before the second half
    // compares against them.
    const std::vector<uint16_t> whole = Pixels(Front());
    // Guards the comparison below: two blank screens would match as well.
    EXPECT_EQ(Count(Front(), 0x2222), 50 * 60);

    Shutdown();
    ASSERT_TRUE(Start());
    DrawMarks(Back());
    ASSERT_TRUE(mDevice->InvalidateRect(0, 0, 30, 20));
    ASSERT_TRUE(mDevice->InvalidateRect(400, 300, 50, 60));
    ASSERT_TRUE(mDevice->InvalidateRect(790, 590, 40, 40));   // reaches past the screen
    mDevice->PresentFrame(false, true, true, false);
    EXPECT_EQ(Pixels(Front()), whole);
    EXPECT_EQ(mDevice->GetDirtyRects().count, 0);
    EXPECT_FALSE(mDevice->GetDirtyRects().fullRedraw);
}

TEST_F(PresentTest, OnlyWhatIsDirtyAndInsideThePresentAreaIsCopied) {
    ASSERT_TRUE(Start());
    Paint(Back(), 0, 0, 800, 600, 0x4444);
    // Nothing dirty: nothing reaches the screen.
    mDevice->PresentFrame(false, true, true, false);
    EXPECT_EQ(Count(Front(), 0x4444), 0);

    mDevice->SetPresentArea(100, 100, 200, 200);
    // The dirty area runs from 50 to 349 both ways and the present area from 100 to 299, so their
    // overlap is 200 x 200. The pixels at 99 and 300 stay black.
    ASSERT_TRUE(mDevice->InvalidateRect(50, 50, 300, 300));
    mDevice->PresentFrame(false, true, true, false);
    EXPECT_EQ(Count(Front(), 0x4444), 200 * 200);
    EXPECT_EQ(Front()->PixelAt(100, 100), 0x4444);
    EXPECT_EQ(Front()->PixelAt(99, 100), 0);
    EXPECT_EQ(Front()->PixelAt(300, 299), 0);

    // A whole present copies the present area alone.
    mDevice->SetPresentArea(0, 0, 10, 10);
    Paint(Back(), 0, 0, 800, 600, 0x5555);
    mDevice->InvalidateScreen();
    mDevice->PresentFrame(false, true, true, false);
    EXPECT_EQ(Count(Front(), 0x5555), 100);
}

DisplaySurface* gHookBack = nullptr;
DisplaySurface* gHookPrimary = nullptr;
int gHookCalls = 0;
// The hook is a plain function and cannot reach the fixture, so it leaves its arguments in
// globals. It copies nothing, which lets the test tell a hooked present from the built-in one.
void RecordHook(DisplaySurface* back, DisplaySurface* primary) {
    gHookBack = back;
    gHookPrimary = primary;
    ++gHookCalls;
}

TEST_F(PresentTest, APresentHookCopiesInsteadAndTheDirtyListIsStillCleared) {
    ASSERT_TRUE(Start());
    gHookCalls = 0;
    mDevice->SetPresentHook(RecordHook);
    Paint(Back(), 0, 0, 10, 10, 0x6666);
    ASSERT_TRUE(mDevice->InvalidateRect(0, 0, 10, 10));
    mDevice->InvalidateScreen();
    mDevice->PresentFrame(false, true, true, false);
    EXPECT_EQ(gHookCalls, 1);
    EXPECT_EQ(gHookBack, Back());
    EXPECT_EQ(gHookPrimary, mDevice->GetPrimarySurface());
    EXPECT_EQ(Count(Front(), 0x6666), 0);
    EXPECT_EQ(mDevice->GetDirtyRects().count, 0);
    EXPECT_FALSE(mDevice->GetDirtyRects().fullRedraw);

    mDevice->SetPresentHook(nullptr);
    ASSERT_TRUE(mDevice->InvalidateRect(0, 0, 10, 10));
    mDevice->PresentFrame(false, true, true, false);
    EXPECT_EQ(gHookCalls, 1);
    EXPECT_EQ(Count(Front(), 0x6666), 100);
}

TEST_F(PresentTest, AHeldScreenShowsTheHoldPictureCentredOnBlackAndKeepsTheDirtyList) {
    ASSERT_TRUE(Start());
    Paint(Back(), 0, 0, 800, 600, 0x7777);
    Paint(Front(), 0, 0, 800, 600, 0x0101);
    DisplaySurface* picture = nullptr;
    ASSERT_EQ(mDevice->GetDirectDraw()->CreateSurface(10, 6, SurfacePlacement::SystemMemory, &picture), kDisplayOk);
    Paint(picture, 0, 0, 10, 6, 0xF800);
    const int32_t image = mDevice->GetScratchImage();
    ASSERT_TRUE(mDevice->BindScratchImage(10, 6, 0, picture));

    ASSERT_TRUE(mDevice->InvalidateRect(5, 5, 5, 5));
    mDevice->SetScreenHold(true);
    mDevice->ShowHoldPicture(image);
    EXPECT_EQ(Count(Front(), 0xF800), 60);
    // Centred: (800 - 10) / 2 = 395 and (600 - 6) / 2 = 297, so the last pixel is (404, 302).
    EXPECT_EQ(Front()->PixelAt(395, 297), 0xF800);
    EXPECT_EQ(Front()->PixelAt(404, 302), 0xF800);
    EXPECT_EQ(Front()->PixelAt(394, 297), 0);
    EXPECT_EQ(Count(Front(), 0), 800 * 600 - 60);
    EXPECT_EQ(mDevice->GetDirtyRects().count, 1);
    // The hold picture overwrote the whole screen, so the full redraw flag is set beside the one
    // rectangle kept; it makes the present after the release a whole one.
    EXPECT_TRUE(mDevice->GetDirtyRects().fullRedraw);
    EXPECT_EQ(mDevice->GetImageSurface(0)->surface, Back());

    // Held: the refresh thread leaves the screen alone.
    mClock.Advance(100);
    mDevice->RefreshTick();
    EXPECT_EQ(Count(Front(), 0x7777), 0);

    // Released: the next regular present is a whole one.
    mDevice->SetScreenHold(false);
    mClock.Advance(100);
    mDevice->RefreshTick();
    EXPECT_EQ(Count(Front(), 0x7777), 800 * 600);
    // The scratch image lets go of the picture before the test releases it, or it would keep a
    // pointer to a surface that may be gone.
    ASSERT_TRUE(mDevice->BindScratchImage(0, 0, 0, nullptr));
    picture->Release();
}

TEST_F(PresentTest, ALostPrimaryIsRestoredAndTheFrameGoesOnWithoutRepeatingTheCopy) {
    ASSERT_TRUE(Start());
    Paint(Back(), 0, 0, 20, 20, 0x0A0A);
    ASSERT_TRUE(mDevice->InvalidateRect(0, 0, 10, 10));
    ASSERT_TRUE(mDevice->InvalidateRect(10, 10, 10, 10));
    // The one failure meets the first of the two copies. The primary is restored but that copy is
    // not made again, so (5, 5) stays black while the second rectangle arrives.
    gDisplayFaults.FailNext(DisplayFault::SurfaceLost, 1);
    mDevice->PresentFrame(false, false, true, false);
    EXPECT_EQ(Front()->PixelAt(5, 5), 0);
    EXPECT_EQ(Front()->PixelAt(15, 15), 0x0A0A);
    EXPECT_EQ(gDisplayFaults.Pending(DisplayFault::SurfaceLost), 0);

    // A busy primary is waited for: the copy lands.
    ASSERT_TRUE(mDevice->InvalidateRect(0, 0, 10, 10));
    // Unlike a lost surface, a busy one is tried again: three refusals are used up and the same
    // frame still shows the rectangle.
    gDisplayFaults.FailNext(DisplayFault::StillDrawing, 3);
    mDevice->PresentFrame(false, false, true, false);
    EXPECT_EQ(Front()->PixelAt(5, 5), 0x0A0A);
}

TEST_F(PresentTest, GammaLevelsChangeTheShownColourNotThePixels) {
    ASSERT_TRUE(Start());
    Paint(Back(), 0, 0, 1, 1, 0xFFFF);
    mDevice->InvalidateRect(0, 0, 1, 1);
    mDevice->SetGamma(65535, 65535, 65535, 0);
    mDevice->PresentFrame(false, false, true, false);
    EXPECT_EQ(Sink()->DisplayedPixel(0, 0), 0xFFFFFFFFu);
    GammaRamps ramps;
    Front()->GetGammaRamp(&ramps);
    EXPECT_EQ(ramps.red[0], 0);
    // Entry i of a ramp is i x level / 255; at the full level 65535 that is 257 per entry.
    EXPECT_EQ(ramps.red[1], 257);
    EXPECT_EQ(ramps.green[255], 65535);

    // Brightness 7 of the options: 65535 - 7 x 8191.
    const int32_t level = static_cast<uint16_t>(65535 - 7 * 8191);
    EXPECT_EQ(level, 8198);
    mDevice->SetGamma(level, level, level, 0);
    // No new frame is presented: the pixel stays 0xFFFF and the ramp alone turns it to 0x20 per
    // channel, the high byte of 8198.
    mDevice->GetDirectDraw()->Flush();
    EXPECT_EQ(Sink()->DisplayedPixel(0, 0), 0xFF202020u);
    EXPECT_EQ(Front()->PixelAt(0, 0), 0xFFFF);
    uint16_t red = 0;
    mDevice->GetGamma(&red, nullptr, nullptr);
    EXPECT_EQ(red, 8198);
    Front()->GetGammaRamp(&ramps);
    EXPECT_EQ(ramps.blue[255], 8198);
    EXPECT_EQ(ramps.blue[128], 128 * 8198 / 255);
}

TEST_F(PresentTest, GammaFadesStepEveryFortyMillisecondsToTheTarget) {
    ASSERT_TRUE(Start());
    const int32_t before = Front()->GammaRampSets();
    // 79 ms holds one whole step of 40 ms, so the ramp is set once.
    mDevice->SetGamma(1000, 2000, 3000, 79);
    EXPECT_EQ(Front()->GammaRampSets(), before + 1);

    const auto start = std::chrono::steady_clock::now();
    // 400 / 40 gives ten more sets, eleven with the one before. Blue is cut to its low 16 bits, so
    // 3000 + 65536 ends as 3000.
    mDevice->SetGamma(65535, 0, 3000 + 65536, 400);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(Front()->GammaRampSets(), before + 11);
    // SetGamma waits on real time, not on the fake clock. Ten steps have nine gaps, so 360 ms is
    // the shortest time to expect.
    EXPECT_GE(elapsed, std::chrono::milliseconds(9 * 40));
    uint16_t red = 0, green = 0, blue = 0;
    mDevice->GetGamma(&red, &green, &blue);
    EXPECT_EQ(red, 65535);
    EXPECT_EQ(green, 0);
    EXPECT_EQ(blue, 3000);
}

TEST_F(PresentTest, SplitAroundTheExcludedRectangle) {
    ASSERT_TRUE(Start());
    // The excluded rectangle is given as x, y, width and height, the others as left, top, right
    // and bottom. The count tells how many of first and second are filled in; with 0 neither is
    // looked at.
    struct Case {
        ScreenRect excluded;
        DisplayRect whole;
        int32_t count;
        DisplayRect first;
        DisplayRect second;
    };
    const DisplayRect screen{0, 0, 800, 600};
    // Strips above and below take the full width and those beside take the rows that remain, so
    // two strips do not overlap. The excluded area {100, 100, 700, 500} reaches the right and
    // bottom edges, leaving 100 rows on top and 100 columns from row 100 down. Three or four
    // strips do not fit in two rectangles, so the count is 0, as it is when nothing is left.
    const Case cases[] = {
        {{0, 100, 800, 400}, screen, 2, {0, 0, 800, 100}, {0, 500, 800, 600}},       // top and bottom
        {{0, 0, 800, 510}, screen, 1, {0, 510, 800, 600}, {}},                       // bottom
        {{0, 100, 800, 500}, screen, 1, {0, 0, 800, 100}, {}},                       // top
        {{100, 0, 700, 600}, screen, 1, {0, 0, 100, 600}, {}},                       // left
        {{0, 0, 700, 600}, screen, 1, {700, 0, 800, 600}, {}},                       // right
        {{100, 100, 700, 500}, screen, 2, {0, 0, 800, 100}, {0, 100, 100, 600}},     // left and top
        {{50, 0, 700, 600}, screen, 2, {0, 0, 50, 600}, {750, 0, 800, 600}},         // left and right
        {{100, 0, 700, 500}, screen, 2, {0, 0, 100, 500}, {0, 500, 800, 600}},       // left and bottom
        {{0, 100, 700, 500}, screen, 2, {0, 0, 800, 100}, {700, 100, 800, 600}},     // top and right
        {{0, 0, 700, 500}, screen, 2, {700, 0, 800, 500}, {0, 500, 800, 600}},       // right and bottom
        {{100, 0, 600, 400}, screen, 0, {}, {}},                                     // three sides
        {{100, 100, 600, 400}, screen, 0, {}, {}},                                   // four sides
        {{0, 0, 800, 600}, {10, 10, 20, 20}, 0, {}, {}},                             // inside
        {{0, 0, 100, 100}, {200, 200, 300, 300}, 1, {200, 200, 300, 300}, {}},       // missed
        {{800, 0, 100, 600}, screen, 1, {0, 0, 800, 600}, {}},                       // touching counts as meeting
    };
    for (const Case& c : cases) {
        mDevice->SetExcludedRect(c.excluded);
        DisplayRect first{};
        DisplayRect second{};
        const int32_t count = mDevice->SplitAroundExcludedRect(c.whole, &first, &second);
        ASSERT_EQ(count, c.count) << c.excluded.x << "," << c.excluded.y;
        if (count > 0) {
            EXPECT_EQ(first.left, c.first.left);
            EXPECT_EQ(first.top, c.first.top);
            EXPECT_EQ(first.right, c.first.right);
            EXPECT_EQ(first.bottom, c.first.bottom);
        }
        if (count > 1) {
            EXPECT_EQ(second.left, c.second.left);
            EXPECT_EQ(second.top, c.second.top);
            EXPECT_EQ(second.right, c.second.right);
            EXPECT_EQ(second.bottom, c.second.bottom);
        }
    }
    mDevice->ClearExcludedRect();
}

}  // namespace

/*
 * Tests 16-bit surfaces: the row pitch, locking, the two copy calls BltFast and Blt, and injected
 * failures. The copy tests build small surfaces from literal pixels through the fixture and
 * compare the whole destination, so a stray write shows as well as a missing one. Rectangles are
 * given as left, top, right, bottom, with right and bottom lying just outside the area.
 */
#include "tests/platform/display/DisplayTestFixture.h"

#include <string>

namespace {

// Full red and blue with no green.
constexpr uint16_t K = 0xF81F;   // the 5-6-5 colour key
// Full red and blue again, 0x7C1F, plus the top bit that none of the 5-5-5 masks covers.
constexpr uint16_t Q = 0xFC1F;   // the 5-5-5 colour key

TEST_F(DisplayTest, PitchIsPaddedBeyondTwoBytesAPixel) {
    for (int32_t width : {1, 3, 4, 5, 640, 801}) {
        const int32_t pitch = DisplaySurface::PitchForWidth(width);
        EXPECT_EQ(pitch % 8, 0) << width;
        EXPECT_GE(pitch, width * 2) << width;
    }
    // Odd widths always leave padding, so a row stride of width x 2 shows in every build.
    EXPECT_NE(DisplaySurface::PitchForWidth(5), 10);
#ifndef NDEBUG
    // Builds with assertions add 32 bytes to each row: 4 pixels take 8 bytes, already a multiple
    // of 8, so the pitch is 40.
    EXPECT_EQ(DisplaySurface::PitchForWidth(4), 8 + 32);
#endif
}

TEST_F(DisplayTest, WritingRowsAtTwoBytesAPixelIsCaughtByThePadding) {
    DisplaySurface* surface = Surface(5, 2);
    SurfaceDescription description;
    ASSERT_EQ(surface->Lock(nullptr, &description), kDisplayOk);
    auto* pixels = static_cast<uint16_t*>(description.pixels);
    // The faulty writer: row 1 put at width x 2 bytes instead of the pitch.
    for (int x = 0; x < 5; ++x) pixels[5 + x] = 0x1234;
    ASSERT_EQ(surface->Unlock(nullptr), kDisplayOk);
    // The last pixel of the row is the one to check. The writer filled bytes 10 to 19, while row 1
    // starts at byte 16 or later, so its first two pixels may have been hit, but pixel 4 begins at
    // byte 24 at the earliest and still holds the zero of a new surface.
    EXPECT_EQ(surface->PixelAt(4, 1), 0) << "the second row was missed at pitch " << description.pitch;
    EXPECT_NE(description.pitch, 10);
}

TEST_F(DisplayTest, LockGivesTheMasksOfEachLayout) {
    struct Case {
        int format;
        uint32_t red;
        uint32_t green;
    };
    for (const Case& c : {Case{565, 0xF800, 0x7E0}, Case{555, 0x7C00, 0x3E0}}) {
        // The layout has to be chosen before the first Surface call, which would otherwise create
        // a 5-6-5 device.
        Device(c.format);
        DisplaySurface* surface = Surface(4, 4);
        SurfaceDescription description;
        ASSERT_EQ(surface->Lock(nullptr, &description), kDisplayOk);
        EXPECT_EQ(description.redMask, c.red);
        EXPECT_EQ(description.greenMask, c.green);
        EXPECT_EQ(description.blueMask, 0x1Fu);
        EXPECT_EQ(description.bitsPerPixel, 16);
        ASSERT_EQ(surface->Unlock(nullptr), kDisplayOk);
        // The fixture keeps its device once made, so the next layout needs a full teardown. SetUp
        // then leaves the state that the framework's own TearDown expects.
        TearDown();
        SetUp();
    }
}

TEST_F(DisplayTest, LockOfARectanglePointsAtItsFirstPixelAndRefusesOutside) {
    DisplaySurface* surface = Surface(4, 3, {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23});
    SurfaceDescription description;
    // Two pixels wide and one high, starting at column 1 of row 2. The pixel values are row x 10 +
    // column, so the first one locked is 21.
    const DisplayRect inside{1, 2, 3, 3};
    ASSERT_EQ(surface->Lock(&inside, &description), kDisplayOk);
    EXPECT_EQ(*static_cast<uint16_t*>(description.pixels), 21);
    EXPECT_EQ(description.width, 2);
    EXPECT_EQ(description.height, 1);
    EXPECT_EQ(surface->Unlock(&inside), kDisplayOk);
    EXPECT_EQ(surface->Unlock(nullptr), kDisplayNotLocked);
    // A lock is refused, not clipped as a copy is: one rectangle starts left of the surface, one
    // is wider than it, and one has its right edge before its left.
    for (const DisplayRect& outside : {DisplayRect{-1, 0, 2, 2}, DisplayRect{0, 0, 5, 1}, DisplayRect{2, 2, 1, 3}}) {
        EXPECT_EQ(surface->Lock(&outside, &description), kDisplayInvalidParams);
    }
}

// One row of the clipping table: where the source rectangle is put on a black 4x4 surface, and
// whether the colour key applies.
struct BltFastCase {
    const char* name;
    int32_t x;
    int32_t y;
    DisplayRect source;
    bool keyed;
    std::vector<uint16_t> expected;   // the 4x4 destination afterwards
};

TEST_F(DisplayTest, BltFastClipsToBothSurfacesAndSkipsTheKey) {
    // Cutting the source also shifts the destination. In "source beyond its surface" the rectangle
    // starts at column -1, so column 0 lands at x = 1 and the rows read 0, 4, K, 6 and 0, 7, 8, 9.
    // A copy with nothing left to draw still answers kDisplayOk.
    const BltFastCase cases[] = {
        {"inside", 1, 1, {0, 0, 3, 3}, false, {0, 0, 0, 0, 0, 1, 2, 3, 0, 4, K, 6, 0, 7, 8, 9}},
        {"keyed", 1, 1, {0, 0, 3, 3}, true, {0, 0, 0, 0, 0, 1, 2, 3, 0, 4, 0, 6, 0, 7, 8, 9}},
        {"left and top cut", -1, -2, {0, 0, 3, 3}, false, {8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"right and bottom cut", 3, 3, {0, 0, 3, 3}, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"source beyond its surface", 0, 0, {-1, 1, 5, 9}, false, {0, 4, K, 6, 0, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"wholly outside", 4, 0, {0, 0, 3, 3}, false, std::vector<uint16_t>(16, 0)},
        {"empty source", 0, 0, {1, 1, 1, 3}, false, std::vector<uint16_t>(16, 0)},
    };
    for (const BltFastCase& c : cases) {
        DisplaySurface* source = Surface(3, 3, {1, 2, 3, 4, K, 6, 7, 8, 9});
        // The key is set for the unkeyed rows too: without the flag in the call, K is copied like
        // any other pixel.
        ASSERT_EQ(source->SetColorKey(K), kDisplayOk);
        DisplaySurface* dest = Surface(4, 4);
        EXPECT_EQ(dest->BltFast(c.x, c.y, source, &c.source, kBltFastWait | (c.keyed ? kBltFastSourceColorKey : 0)),
                  kDisplayOk)
            << c.name;
        EXPECT_EQ(Pixels(dest), c.expected) << c.name;
    }
}

TEST_F(DisplayTest, KeyedCopiesSkipOnlyTheirOwnLayoutsKey) {
    Device(555);
    // K is the key of the other layout and an ordinary colour here, so it must arrive while Q
    // leaves the 7 in place.
    DisplaySurface* source = Surface(3, 1, {Q, K, 5});
    ASSERT_EQ(source->SetColorKey(Q), kDisplayOk);
    DisplaySurface* dest = Surface(3, 1, {7, 7, 7});
    ASSERT_EQ(dest->BltFast(0, 0, source, nullptr, kBltFastWait | kBltFastSourceColorKey), kDisplayOk);
    EXPECT_EQ(Pixels(dest), (std::vector<uint16_t>{7, K, 5}));
}

TEST_F(DisplayTest, OverlappingCopyInsideOneSurfaceReadsTheOldPixels) {
    DisplaySurface* surface = Surface(4, 1, {1, 2, 3, 4});
    const DisplayRect first{0, 0, 3, 1};
    // Source and destination share two pixels. Copying left to right without care would read
    // pixels just written and smear the 1 over the row, giving 1, 1, 1, 1.
    ASSERT_EQ(surface->BltFast(1, 0, surface, &first, kBltFastWait), kDisplayOk);
    EXPECT_EQ(Pixels(surface), (std::vector<uint16_t>{1, 1, 2, 3}));
}

TEST_F(DisplayTest, BltStretchesByNearestNeighbourAndClipsTheDestination) {
    DisplaySurface* source = Surface(2, 2, {1, 2, 3, K});
    ASSERT_EQ(source->SetColorKey(K), kDisplayOk);
    DisplaySurface* dest = Surface(4, 4);
    ASSERT_EQ(dest->Blt(nullptr, source, nullptr, kBltWait), kDisplayOk);
    EXPECT_EQ(Pixels(dest), (std::vector<uint16_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, K, K, 3, 3, K, K}));

    // Shrinking picks every second pixel; a keyed copy keeps what lies under the key.
    DisplaySurface* big = Surface(4, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    DisplaySurface* small = Surface(2, 2);
    ASSERT_EQ(small->Blt(nullptr, big, nullptr, kBltWait), kDisplayOk);
    // The centre of each destination pixel decides: (0 + 0.5) x 2 = 1 and (1 + 0.5) x 2 = 3, so
    // columns and rows 1 and 3 are taken. Sampling from the corners would give 1, 3, 9, 11.
    EXPECT_EQ(Pixels(small), (std::vector<uint16_t>{6, 8, 14, 16}));

    DisplaySurface* keyedDest = Surface(2, 2, {9, 9, 9, 9});
    ASSERT_EQ(keyedDest->Blt(nullptr, source, nullptr, kBltWait | kBltKeySource), kDisplayOk);
    EXPECT_EQ(Pixels(keyedDest), (std::vector<uint16_t>{1, 2, 3, 9}));

    // A destination reaching off the surface keeps the mapping of the whole rectangle.
    DisplaySurface* cut = Surface(3, 3);
    const DisplayRect offset{-2, -2, 2, 2};
    ASSERT_EQ(cut->Blt(&offset, source, nullptr, kBltWait), kDisplayOk);
    // The rectangle is 4x4 and just its lower right quarter is on the surface. That quarter maps
    // to source pixel (1, 1), which is K. Clipping first and stretching afterwards would squeeze
    // all four source pixels into it.
    EXPECT_EQ(Pixels(cut), (std::vector<uint16_t>{K, K, 0, K, K, 0, 0, 0, 0}));
}

TEST_F(DisplayTest, InjectedFaultsAnswerTheNextCallsThenClear) {
    DisplaySurface* source = Surface(2, 2);
    DisplaySurface* dest = Surface(2, 2);
    SurfaceDescription description;
    // The count is spent one call at a time, whichever kind of call comes: BltFast takes the first
    // failure and Lock the second.
    gDisplayFaults.FailNext(DisplayFault::SurfaceLost, 2);
    EXPECT_EQ(dest->BltFast(0, 0, source, nullptr, kBltFastWait), kDisplaySurfaceLost);
    EXPECT_EQ(dest->Lock(nullptr, &description), kDisplaySurfaceLost);
    EXPECT_EQ(dest->Restore(), kDisplayOk);
    gDisplayFaults.FailNext(DisplayFault::StillDrawing, 1);
    // The injected answer comes back even though the call asks to wait.
    EXPECT_EQ(dest->Blt(nullptr, source, nullptr, kBltWait), kDisplayStillDrawing);
    EXPECT_EQ(dest->BltFast(0, 0, source, nullptr, kBltFastWait), kDisplayOk);
    gDisplayFaults.FailNext(DisplayFault::InterfaceQuery, 1);
    EXPECT_EQ(dest->QuerySurface4(), kDisplayNoInterface);
    EXPECT_EQ(dest->QuerySurface4(), kDisplayOk);
    EXPECT_EQ(gDisplayFaults.Pending(DisplayFault::SurfaceLost), 0);
}

}  // namespace

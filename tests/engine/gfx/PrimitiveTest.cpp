/*
 * Checks the drawing primitives by the exact pixels they leave in a 10 x 6 image and on the 640 x
 * 480 screen, which is image 0. SetUp blackens both and sets white ink; a test draws, then
 * compares Picture's rows of '#' and '.' or single pixels. The draw colour and the clip rectangle
 * belong to the device and last from one call to the next, so their order within a test matters. A
 * second fixture at the end checks how colours are packed in the 565 and 555 layouts.
 */
#include "tests/engine/gfx/ImageTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gfxtest::DeviceTest;
using gfxtest::TestImage;

constexpr int32_t kSmall = 1;  // 10 x 6
// SetUp does not load this 4 x 4 image, so tests can see which primitives load their target and
// which refuse it.
constexpr int32_t kUnloaded = 2;
constexpr uint16_t kInk = 0xFFFF;

TestImage Surface(int32_t width, int32_t height) {
    TestImage image;
    image.width = width;
    image.height = height;
    return image;
}

class PrimitiveTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        Start(gfxtest::WithImages({Surface(10, 6), Surface(4, 4)}));
        ASSERT_TRUE(Device().EnsureImage(kSmall));
        Fill(0, 0);
        Fill(kSmall, 0);
        Device().SetDrawColour(255, 255, 255);
    }

    // The area as rows of '#' (ink) and '.' (anything else).
    std::vector<std::string> Picture(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height) {
        std::vector<std::string> rows;
        for (int32_t row = y; row < y + height; ++row) {
            std::string line;
            for (int32_t column = x; column < x + width; ++column)
                line += PixelAt(image, column, row) == kInk ? '#' : '.';
            rows.push_back(line);
        }
        return rows;
    }

    void Clear() {
        Fill(0, 0);
        Fill(kSmall, 0);
    }
};

using Rows = std::vector<std::string>;

}  // namespace

TEST_F(PrimitiveTest, StraightLinesClampTheirEnds) {
    // The arguments are the first x, the row and the last x, with both ends included: -5 to 5
    // leaves six pixels. A line on row -1, or one with its ends the wrong way round, draws nothing
    // and still succeeds.
    ASSERT_TRUE(Device().DrawHLine(0, -5, 0, 5));
    ASSERT_TRUE(Device().DrawHLine(0, -5, -1, 5));
    ASSERT_TRUE(Device().DrawHLine(0, 3, 2, 2));
    ASSERT_TRUE(Device().DrawVLine(0, 8, -4, 1));
    ASSERT_TRUE(Device().DrawVLine(0, 9, 3, 2));
    EXPECT_EQ(Picture(0, 0, 0, 10, 3), (Rows{"######..#.", "........#.", ".........."}));
    Clear();
    // A picture smaller than the screen cuts the lines at its own edges.
    ASSERT_TRUE(Device().DrawHLine(kSmall, 7, 2, 20));
    ASSERT_TRUE(Device().DrawVLine(kSmall, 3, -2, 100));
    ASSERT_TRUE(Device().DrawHLine(kSmall, 0, 6, 9));
    ASSERT_TRUE(Device().DrawVLine(kSmall, 10, 0, 5));
    EXPECT_EQ(Picture(kSmall, 0, 0, 10, 6),
              (Rows{"...#......", "...#......", "...#...###", "...#......", "...#......", "...#......"}));
    Clear();
    // The clip rectangle is x, y, width and height, so columns 2 to 4 and rows 1 to 3 remain; the
    // line on row 4 is lost.
    Device().SetClipRect(2, 1, 3, 3);
    ASSERT_TRUE(Device().DrawHLine(kSmall, 0, 2, 9));
    ASSERT_TRUE(Device().DrawVLine(kSmall, 4, 0, 9));
    ASSERT_TRUE(Device().DrawHLine(kSmall, 0, 4, 9));
    EXPECT_EQ(Picture(kSmall, 0, 0, 10, 6),
              (Rows{"..........", "....#.....", "..###.....", "....#.....", "..........", ".........."}));
    // These two expect a loaded image.
    EXPECT_FALSE(Device().DrawHLine(kUnloaded, 0, 0, 1));
    EXPECT_EQ(Device().GetError(), kGfxErrorImageNotLoaded);
    EXPECT_FALSE(Device().DrawVLine(kUnloaded, 0, 0, 1));
    EXPECT_FALSE(Device().GetImageSurface(kUnloaded)->loaded);
}

TEST_F(PrimitiveTest, LinesStepTheMinorCoordinateOnlyOnWholeSteps) {
    struct Case {
        int32_t x1, y1, x2, y2;
        Rows rows;
    };
    // The minor coordinate at step i is i x minor / major, rounded down: for the line to (6, 2)
    // that is 0, 0, 0, 1, 1, 1, 2. Swapping the ends, as in the second case, must give the same
    // pixels.
    const Case cases[] = {
        {0, 0, 10, 1, {"##########.", "..........#"}},
        {10, 1, 0, 0, {"##########.", "..........#"}},
        {4, 1, 4, 1, {"...........", "....#......"}},
        {0, 0, 3, 3, {"#..........", ".#.........", "..#........", "...#......."}},
        {3, 0, 0, 3, {"...#.......", "..#........", ".#.........", "#.........."}},
        {0, 0, 1, 4, {"#..........", "#..........", "#..........", "#..........", ".#........."}},
        {0, 0, 6, 2, {"###........", "...###.....", "......#...."}},
    };
    for (const Case& c : cases) {
        Clear();
        ASSERT_TRUE(Device().DrawLine(0, c.x1, c.y1, c.x2, c.y2));
        EXPECT_EQ(Picture(0, 0, 0, 11, static_cast<int32_t>(c.rows.size())), c.rows)
            << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

TEST_F(PrimitiveTest, LinesLeavingAnImageKeepTheirPixelsInside) {
    // The same lines drawn whole on the screen, 100 pixels in, show what the cut ones must keep.
    struct Line {
        int32_t x1, y1, x2, y2;
    };
    // Cutting must not restart a line at the image's edge, as the new start would round its minor
    // steps differently. The offset of 100 keeps the whole copies clear of the screen's edges.
    const Line lines[] = {{-3, -3, 12, 8}, {-20, 5, 30, -1}, {2, -9, 7, 20}, {9, 0, 0, 5}, {-5, 10, 15, -10}};
    for (const Line& l : lines) {
        Clear();
        ASSERT_TRUE(Device().DrawLine(kSmall, l.x1, l.y1, l.x2, l.y2));
        ASSERT_TRUE(Device().DrawLine(0, l.x1 + 100, l.y1 + 100, l.x2 + 100, l.y2 + 100));
        EXPECT_EQ(Picture(kSmall, 0, 0, 10, 6), Picture(0, 100, 100, 10, 6))
            << l.x1 << "," << l.y1 << " to " << l.x2 << "," << l.y2;
    }
    // A line wholly beyond one side draws nothing, also under a clip rectangle.
    Clear();
    ASSERT_TRUE(Device().DrawLine(kSmall, 10, 0, 20, 5));
    Device().SetClipRect(0, 0, 5, 5);
    ASSERT_TRUE(Device().DrawLine(0, 6, 0, 9, 4));
    // Column x lies on row x * 4 / 9, so columns 0 to 2 are on row 0 and columns 3 and 4 on row 1,
    // the same as without the cut.
    ASSERT_TRUE(Device().DrawLine(0, 0, 0, 9, 4));
    EXPECT_EQ(Picture(kSmall, 0, 0, 10, 6), Picture(0, 20, 20, 10, 6));
    EXPECT_EQ(Picture(0, 0, 0, 10, 5), (Rows{"###.......", "...##.....", "..........", "..........", ".........."}));
}

TEST_F(PrimitiveTest, FramesTouchTheirLastPixelAndNoMore) {
    // The far sides lie at x + width - 1 and y + height - 1, here 9 and 4. By the same rule the 1
    // x 1 frame is a single pixel.
    ASSERT_TRUE(Device().DrawFrame(0, 0, 0, 10, 5));
    ASSERT_TRUE(Device().DrawFrame(0, 11, 1, 1, 1));
    EXPECT_EQ(Picture(0, 0, 0, 13, 6), (Rows{"##########...", "#........#.#.", "#........#...", "#........#...",
                                             "##########...", "............."}));
    Clear();
    // The first colour goes to the top and left sides, the second to the bottom and right. The
    // second also takes the corners they share, (4, 1) and (1, 3), and remains the draw colour.
    ASSERT_TRUE(Device().DrawBevelFrame(kSmall, 1, 1, 4, 3, 255, 255, 255, 0, 0, 255));
    EXPECT_EQ(Device().GetDrawColour(), 0x001F);
    EXPECT_EQ(ImagePixels(kSmall, 6, 5), (std::vector<uint16_t>{0, 0,      0,      0,      0,      0,  //
                                                                0, kInk,   kInk,   kInk,   0x001F, 0,  //
                                                                0, kInk,   0,      0,      0x001F, 0,  //
                                                                0, 0x001F, 0x001F, 0x001F, 0x001F, 0,  //
                                                                0, 0,      0,      0,      0,      0}));
    // A frame partly outside a small image keeps to it.
    Clear();
    // The bevel left blue as the draw colour, which Picture would not count as ink.
    Device().SetDrawColour(255, 255, 255);
    ASSERT_TRUE(Device().DrawFrame(kSmall, 6, 3, 8, 8));
    EXPECT_EQ(Picture(kSmall, 0, 0, 10, 6),
              (Rows{"..........", "..........", "..........", "......####", "......#...", "......#..."}));
}

TEST_F(PrimitiveTest, FillsAreCutAtEveryEdge) {
    struct Case {
        int32_t x, y, width, height;
        Rows rows;
    };
    // Rectangles that end up empty, whether beyond the edge or 0 wide, count as success.
    const Case cases[] = {
        {-2, -2, 4, 4, {"##........", "##........", "..........", "..........", "..........", ".........."}},
        {8, 4, 5, 5, {"..........", "..........", "..........", "..........", "........##", "........##"}},
        {-5, 2, 30, 1, {"..........", "..........", "##########", "..........", "..........", ".........."}},
        {3, -10, 1, 100, {"...#......", "...#......", "...#......", "...#......", "...#......", "...#......"}},
        {10, 0, 2, 2, {"..........", "..........", "..........", "..........", "..........", ".........."}},
        {2, 2, 0, 3, {"..........", "..........", "..........", "..........", "..........", ".........."}},
    };
    for (const Case& c : cases) {
        Clear();
        ASSERT_TRUE(Device().FillRect(kSmall, c.x, c.y, c.width, c.height));
        EXPECT_EQ(Picture(kSmall, 0, 0, 10, 6), c.rows) << c.x << "," << c.y << " " << c.width << "x" << c.height;
    }
    // With a clip rectangle both it and the image cut; on the screen too.
    Clear();
    // This leaves columns 8 to 17 and rows up to 1: the small image keeps two columns, the screen
    // ten.
    Device().SetClipRect(8, -3, 10, 5);
    ASSERT_TRUE(Device().FillRect(kSmall, 0, 0, 10, 6));
    ASSERT_TRUE(Device().FillRect(0, 0, 0, 20, 20));
    EXPECT_EQ(Picture(kSmall, 0, 0, 10, 3), (Rows{"........##", "........##", ".........."}));
    EXPECT_EQ(Picture(0, 6, 0, 14, 3), (Rows{"..##########..", "..##########..", ".............."}));
    // A clip rectangle of no size turns clipping off; otherwise the fill below would draw nothing.
    Device().SetClipRect(0, 0, 0, 0);
    ASSERT_TRUE(Device().FillRectRgb(0, 635, 478, 10, 10, 0, 0, 255));
    EXPECT_EQ(PixelAt(0, 639, 479), 0x001F);
    EXPECT_EQ(PixelAt(0, 634, 479), 0);
}

TEST_F(PrimitiveTest, GradientsFollowTheWholeRectangle) {
    ASSERT_TRUE(Device().FillGradient(0, 0, 0, 3, 16, 0, 0, 0, 255, 255, 255));
    for (int32_t k = 0; k < 16; ++k) {
        // The level is the row number x 255 / height, so the end colour itself is not reached.
        // SetDrawColour packs the expected level into the screen's layout for the comparison.
        const int32_t level = k * 255 / 16;
        Device().SetDrawColour(level, level, level);
        EXPECT_EQ(PixelAt(0, 2, k), Device().GetDrawColour()) << k;
    }
    EXPECT_EQ(PixelAt(0, 3, 0), 0);
    // Row 15 has 239 in every component, one step short of white; the colour stays there.
    ASSERT_TRUE(Device().FillGradient(0, 10, 0, 1, 16, 0, 0, 0, 255, 255, 255));
    EXPECT_EQ(Device().GetDrawColour(), (239 >> 3) << 11 | (239 >> 2) << 5 | (239 >> 3));

    // Rows dropped by clipping do not move the colours of the rest.
    Clear();
    Device().SetClipRect(0, 4, 100, 100);
    ASSERT_TRUE(Device().FillGradient(0, 20, 0, 1, 16, 0, 0, 0, 255, 255, 255));
    EXPECT_EQ(PixelAt(0, 20, 3), 0);
    // Row 4 keeps its level 63 (4 x 255 / 16); counted from the first visible row it would be
    // black.
    Device().SetDrawColour(4 * 255 / 16, 4 * 255 / 16, 4 * 255 / 16);
    EXPECT_EQ(PixelAt(0, 20, 4), Device().GetDrawColour());
    Device().SetClipRect(0, 0, 0, 0);

    // Falling components divide toward zero.
    ASSERT_TRUE(Device().FillGradient(kSmall, 0, 0, 1, 3, 255, 0, 0, 0, 0, 0));
    Device().SetDrawColour(255 - 255 / 3, 0, 0);
    EXPECT_EQ(PixelAt(kSmall, 0, 1), Device().GetDrawColour());

    // An odd height gives the upper half one row fewer.
    Clear();
    // Of 11 rows the upper gradient has 5 and the lower 6, starting on row 5. Row 10 is five steps
    // into the lower one: 5 x 255 / 6 = 212, so green is 43 and blue 212.
    ASSERT_TRUE(Device().FillTwoStepGradient(0, 30, 0, 1, 11, 255, 0, 0, 0, 255, 0, 0, 0, 255));
    Device().SetDrawColour(255, 0, 0);
    EXPECT_EQ(PixelAt(0, 30, 0), Device().GetDrawColour());
    Device().SetDrawColour(0, 255, 0);
    EXPECT_EQ(PixelAt(0, 30, 5), Device().GetDrawColour());
    Device().SetDrawColour(0, 255 - 5 * 255 / 6, 5 * 255 / 6);
    EXPECT_EQ(PixelAt(0, 30, 10), Device().GetDrawColour());
    EXPECT_EQ(PixelAt(0, 30, 11), 0);
    EXPECT_TRUE(Device().FillGradient(0, 0, 0, 5, 0, 0, 0, 0, 255, 255, 255));
}

TEST_F(PrimitiveTest, PixelsOutsideTheImageOrTheScreenAreNotDrawn) {
    // PutPixel heeds the image's edges but not the clip rectangle: (9, 5) and (3, 2) lie outside
    // the 1 x 1 clip and are drawn. The other three points are dropped without an error.
    Device().SetClipRect(0, 0, 1, 1);
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{9, 5}, {3, 2}, {10, 0}, {0, 6}, {-1, 0}}) {
        ASSERT_TRUE(Device().PutPixel(kSmall, x, y));
    }
    ASSERT_TRUE(Device().PutPixel(0, 639, 479));
    ASSERT_TRUE(Device().PutPixel(0, 640, 0));
    EXPECT_EQ(Picture(kSmall, 0, 0, 10, 6),
              (Rows{"..........", "..........", "...#......", "..........", "..........", ".........#"}));
    EXPECT_EQ(PixelAt(0, 639, 479), kInk);
}

TEST_F(PrimitiveTest, FailuresLeaveThePixelsAlone) {
    EXPECT_FALSE(Device().FillRect(99, 0, 0, 1, 1));
    EXPECT_EQ(Device().GetError(), kGfxErrorImageNotLoaded);
    EXPECT_EQ(Device().GetErrorDetail(), 99);
    int32_t pitch = 0;
    // While the test holds this lock the primitives cannot get their own, so they fail without
    // writing. The pixels are compared after the unlock.
    ASSERT_NE(Device().LockImage(kSmall, nullptr, &pitch), nullptr);
    EXPECT_FALSE(Device().FillRect(kSmall, 0, 0, 2, 2));
    EXPECT_EQ(Device().GetError(), kGfxErrorLockFailed);
    EXPECT_FALSE(Device().DrawLine(kSmall, 0, 0, 3, 2));
    Device().UnlockImage(kSmall);
    EXPECT_EQ(Picture(kSmall, 0, 0, 4, 3), (Rows{"....", "....", "...."}));
    // The other primitives load the image they draw into.
    EXPECT_TRUE(Device().DrawLine(kUnloaded, 0, 0, 3, 3));
    EXPECT_EQ(PixelAt(kUnloaded, 3, 3), kInk);
}

namespace {

// The pixel layout is given when the device starts, so the test itself calls Start with the
// parameter instead of leaving it to a SetUp.
class PrimitiveColourTest : public DeviceTest, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(PrimitiveColourTest, ColoursArePackedForTheScreen) {
    const bool is555 = GetParam() == 555;
    Start(gfxtest::WithImages({Surface(2, 2)}), GetParam());
    struct Case {
        int32_t r, g, b;
        uint16_t as565;
        uint16_t as555;
    };
    // 565 keeps the top 5, 6 and 5 bits; 555 keeps five of each and sets the top bit, so black is
    // 0x8000. Green 4 shows the difference: 4 >> 2 is 1 in 565, while 4 >> 3 is 0 in 555.
    const Case cases[] = {
        {255, 0, 255, 0xF81F, 0xFC1F},  // magenta gives the colour key in either layout
        {0, 0, 0, 0x0000, 0x8000},     {255, 255, 255, 0xFFFF, 0xFFFF},
        {8, 4, 12, 0x0821, 0x8401},    {0, 252, 0, 0x07E0, 0x83E0},
    };
    for (const Case& c : cases) {
        Device().SetDrawColour(c.r, c.g, c.b);
        EXPECT_EQ(Device().GetDrawColour(), is555 ? c.as555 : c.as565) << c.r << "," << c.g << "," << c.b;
    }
    ASSERT_TRUE(Device().FillRectRgb(1, 0, 0, 2, 2, 255, 0, 255));
    EXPECT_EQ(PixelAt(1, 1, 1), is555 ? kColourKey555 : kColourKey565);
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, PrimitiveColourTest, ::testing::Values(565, 555));

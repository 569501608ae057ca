#include "tests/engine/gfx/BlendReference.h"
#include "tests/engine/gfx/ImageTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using gfxtest::DeviceTest;
using gfxtest::MakeTvb;
using gfxtest::TestDefinition;
using gfxtest::TestImage;
using gfxtest::TvbColour;

constexpr int32_t kSource = 1;   // 50 x 50, every pixel its own value
constexpr int32_t kSmall = 2;    // 8 x 8
constexpr int32_t kIndexed = 3;  // 3 x 2 indexed picture
constexpr int32_t kKeyed = 4;    // 4 x 1, keyed
constexpr int32_t kPixel = 5;    // 1 x 1
constexpr int32_t kKeyedSource = 6;  // 50 x 50, keyed
constexpr uint16_t kBackground = 0x4444;

uint16_t Pattern(int32_t x, int32_t y) { return static_cast<uint16_t>(0x0100 + y * 64 + x); }

TestImage Surface(int32_t width, int32_t height, bool keyed = false) {
    TestImage image;
    image.width = width;
    image.height = height;
    image.keyed = keyed;
    image.evictable = true;
    return image;
}

class BlitFixture : public DeviceTest {
protected:
    void Begin(int pixelFormat = 565, int32_t budget = 14000000) {
        const std::vector<uint8_t> indices = {0, 1, 2, 3, 0, 5};
        AddEntry("Idx.tvb", MakeTvb(3, 2, indices));
        TestImage indexed;
        indexed.entry = "Idx.tvb";
        indexed.evictable = true;
        Start(gfxtest::WithImages({Surface(50, 50), Surface(8, 8), indexed, Surface(4, 1, true), Surface(1, 1),
                                   Surface(50, 50, true)}),
              pixelFormat, budget);
        for (int32_t n = 1; n <= 6; ++n) ASSERT_TRUE(Device().EnsureImage(n));
        std::vector<uint16_t> pattern;
        for (int32_t y = 0; y < 50; ++y) {
            for (int32_t x = 0; x < 50; ++x) pattern.push_back(Pattern(x, y));
        }
        Paint(kSource, 0, 0, 50, pattern);
        Fill(0, kBackground);
        Fill(kSmall, kBackground);
    }

    // Every pixel of the rectangle holds the source pattern shifted by (dx, dy), every other
    // pixel of the area checked keeps the background.
    void ExpectCopied(int32_t image, int32_t areaWidth, int32_t areaHeight, int32_t left, int32_t top, int32_t right,
                      int32_t bottom, int32_t dx, int32_t dy) {
        for (int32_t y = 0; y < areaHeight; ++y) {
            for (int32_t x = 0; x < areaWidth; ++x) {
                const bool inside = x >= left && x < right && y >= top && y < bottom;
                const uint16_t expected = inside ? Pattern(x - dx, y - dy) : kBackground;
                ASSERT_EQ(PixelAt(image, x, y), expected) << "at " << x << "," << y;
            }
        }
    }
};

class BlitTest : public BlitFixture {};
class BlitLayoutTest : public BlitFixture, public ::testing::WithParamInterface<int> {};

uint16_t Key(bool is555) { return is555 ? kColourKey555 : kColourKey565; }

}  // namespace

TEST_F(BlitTest, CopiesToTheScreenAreCutAtItsEdges) {
    Begin();
    // At (-10, -10) only the lower right 40 x 40 of the 50 x 50 rectangle shows, at (0, 0).
    ASSERT_TRUE(Device().BlitImage(kSource, 0, 0, 50, 50, 0, -10, -10));
    ExpectCopied(0, 60, 60, 0, 0, 40, 40, -10, -10);
    Fill(0, kBackground);
    ASSERT_TRUE(Device().BlitImage(kSource, 0, 0, 50, 50, 0, 630, 475));
    for (const auto& [x, y, expected] : std::vector<std::tuple<int32_t, int32_t, uint16_t>>{
             {630, 475, Pattern(0, 0)}, {639, 479, Pattern(9, 4)}, {629, 479, kBackground}, {639, 474, kBackground}}) {
        EXPECT_EQ(PixelAt(0, x, y), expected) << x << "," << y;
    }
    // Nothing left after clipping is still a success.
    EXPECT_TRUE(Device().BlitImage(kSource, 0, 0, 50, 50, 0, 640, 0));
    EXPECT_TRUE(Device().BlitImage(kSource, 0, 0, 0, 50, 0, 10, 10));
    EXPECT_TRUE(Device().BlitImage(kSource, 0, 0, 50, -4, 0, 10, 10));
}

TEST_F(BlitTest, TheClipRectangleLimitsEveryCopy) {
    Begin();
    Device().SetClipRect(100, 100, 10, 10);
    ASSERT_TRUE(Device().BlitImage(kSource, 0, 0, 50, 50, 0, 80, 80));
    ASSERT_TRUE(Device().BlitImageBlended(kSource, 0, 0, 50, 50, 0, 80, 80, 0, 0));
    ASSERT_TRUE(Device().BlitIndexedImage(kIndexed, 0, 0, 3, 2, 0, 98, 98));
    for (int32_t y = 90; y < 130; ++y) {
        for (int32_t x = 90; x < 130; ++x) {
            const bool inside = x >= 100 && x < 110 && y >= 100 && y < 110;
            ASSERT_EQ(PixelAt(0, x, y), inside ? Pattern(x - 80, y - 80) : kBackground) << x << "," << y;
        }
    }
    // A width of 0 means no clip rectangle: only the screen cuts.
    Device().SetClipRect(100, 100, 0, 10);
    ASSERT_TRUE(Device().BlitImage(kSource, 0, 0, 50, 50, 0, 0, 0));
    EXPECT_EQ(PixelAt(0, 49, 49), Pattern(49, 49));
    Device().SetClipRect(0, 0, 0, 0);
    EXPECT_EQ(Device().GetClipRect().width, 0);
}

TEST_F(BlitTest, CopiesAreCutToTheRealSizeOfBothImages) {
    Begin();
    // Into an 8 x 8 image, partly off its left edge.
    ASSERT_TRUE(Device().BlitImage(kSource, 0, 0, 50, 50, kSmall, -3, 5));
    ExpectCopied(kSmall, 8, 8, 0, 5, 8, 8, -3, 5);
    // The software paths cut the same way. Level 16 writes the destination back in the blend's
    // packing, which drops green's lowest bit: that marks every pixel the blend reached.
    Fill(kSmall, 0x0020);
    ASSERT_TRUE(Device().BlitImageBlended(kSource, 0, 0, 50, 50, kSmall, 2, -4, 0, 16));
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            ASSERT_EQ(PixelAt(kSmall, x, y), x >= 2 ? 0x0000 : 0x0020) << x << "," << y;
        }
    }
    // A source rectangle reaching past the 8 x 8 source copies only what the source has.
    Fill(0, kBackground);
    Fill(kSmall, 0x0777);
    ASSERT_TRUE(Device().BlitImage(kSmall, 4, 4, 10, 10, 0, 20, 20));
    ASSERT_TRUE(Device().BlitImageBlended(kSmall, 4, 4, 10, 10, 0, 40, 20, 0, 8));
    ASSERT_TRUE(Device().BlitIndexedImage(kIndexed, 1, 1, 10, 10, 0, 60, 20));
    EXPECT_EQ(PixelAt(0, 23, 23), 0x0777);
    EXPECT_EQ(PixelAt(0, 24, 23), kBackground);
    EXPECT_EQ(PixelAt(0, 23, 24), kBackground);
    EXPECT_NE(PixelAt(0, 43, 23), kBackground);
    EXPECT_EQ(PixelAt(0, 44, 20), kBackground);
    EXPECT_EQ(PixelAt(0, 61, 20), TvbColour(5));
    EXPECT_EQ(PixelAt(0, 62, 20), kBackground);
    EXPECT_EQ(PixelAt(0, 60, 21), kBackground);
}

TEST_F(BlitTest, KeyedCopiesSkipMagenta) {
    Begin();
    Paint(kKeyed, 0, 0, 4, {0x1111, kColourKey565, 0x2222, kColourKey565});
    ASSERT_TRUE(Device().BlitImageKeyed(kKeyed, 0, 0, 4, 1, 0, 0, 0));
    ASSERT_TRUE(Device().BlitImage(kKeyed, 0, 0, 4, 1, 0, 0, 1));
    ASSERT_TRUE(Device().BlitImageKeyedUnclipped(kKeyed, 0, 0, 4, 1, 0, 0, 2));
    ASSERT_TRUE(Device().BlitImageUnclipped(kKeyed, 0, 0, 4, 1, 0, 0, 3));
    EXPECT_EQ(ImagePixels(0, 4, 4),
              (std::vector<uint16_t>{0x1111, kBackground, 0x2222, kBackground, 0x1111, kColourKey565, 0x2222,
                                     kColourKey565, 0x1111, kBackground, 0x2222, kBackground, 0x1111, kColourKey565,
                                     0x2222, kColourKey565}));
}

TEST_F(BlitTest, EveryCopyResetsTheIdleCountOfBothImages) {
    Begin();
    for (int i = 0; i < 4; ++i) Device().AgeImages();
    ASSERT_EQ(Device().GetImageSurface(kSource)->idleCount, 4);
    ASSERT_TRUE(Device().BlitImage(kSource, 0, 0, 4, 4, kSmall, 0, 0));
    EXPECT_EQ(Device().GetImageSurface(kSource)->idleCount, 0);
    EXPECT_EQ(Device().GetImageSurface(kSmall)->idleCount, 0);
    EXPECT_EQ(Device().GetImageSurface(kIndexed)->idleCount, 4);
    ASSERT_TRUE(Device().BlitImageBlended(kIndexed, 0, 0, 3, 2, kPixel, 0, 0, 0, 4));
    EXPECT_EQ(Device().GetImageSurface(kIndexed)->idleCount, 0);
    EXPECT_EQ(Device().GetImageSurface(kPixel)->idleCount, 0);
}

TEST_F(BlitTest, LoadingTheDestinationNeverEvictsTheSource) {
    // Room for one of the two images only; the source scores best for eviction.
    TestImage source = Surface(20, 20);
    source.keepClass = 0;
    Start(gfxtest::WithImages({source, Surface(20, 20)}), 565, 1000);
    ASSERT_TRUE(Device().EnsureImage(1));
    Fill(1, 0x0123);
    ASSERT_TRUE(Device().BlitImage(1, 0, 0, 20, 20, 2, 0, 0));
    EXPECT_TRUE(Device().GetImageSurface(1)->loaded);
    EXPECT_EQ(PixelAt(2, 19, 19), 0x0123);
}

TEST_F(BlitTest, ALostDestinationIsRestoredAndTheCopyRepeated) {
    Begin();
    gDisplayFaults.FailNext(DisplayFault::SurfaceLost, 1);
    ASSERT_TRUE(Device().BlitImage(kSource, 0, 0, 8, 8, 0, 0, 0));
    EXPECT_EQ(PixelAt(0, 7, 7), Pattern(7, 7));
    gDisplayFaults.FailNext(DisplayFault::StillDrawing, 2);
    ASSERT_TRUE(Device().BlitImageKeyedUnclipped(kSource, 0, 0, 8, 8, 0, 10, 0));
    EXPECT_EQ(PixelAt(0, 17, 7), Pattern(7, 7));
    // A destination without a surface cannot be copied into.
    EXPECT_FALSE(Device().BlitImage(kSource, 0, 0, 2, 2, kIndexed, 0, 0));
    EXPECT_EQ(Device().GetError(), kGfxErrorBlitFailed);
    EXPECT_EQ(Device().GetErrorDetail(), kIndexed);
    // Images that do not exist fail before anything is drawn.
    EXPECT_FALSE(Device().BlitImage(99, 0, 0, 2, 2, 0, 0, 0));
    EXPECT_FALSE(Device().BlitImageUnclipped(kSource, 0, 0, 2, 2, 99, 0, 0));
}

TEST_P(BlitLayoutTest, BlendedCopiesMixInSixteenths) {
    const bool is555 = GetParam() == 555;
    Begin(GetParam());
    const uint16_t white = 0xFFFF;
    const uint16_t black = is555 ? 0x8000 : 0x0000;
    const uint16_t green = is555 ? 0x83E0 : 0x07E0;
    struct Case {
        uint16_t source;
        uint16_t dest;
        int32_t level;
        bool keyed;
        uint16_t expected;
    };
    const std::vector<Case> cases = is555 ? std::vector<Case>{
        {white, black, 15, false, black},            // level 15 draws nothing
        {white, black, 0, false, white},             // level 0 is a plain copy
        {white, black, 8, false, 0x3DEF},            // half and half; bit 15 clear
        {white, black, 1, false, 0x77BD},            // 29 of 31 in every component
        {white, black, 14, false, 0x0C63},
        {0x7C1F, black, -1, false, 0x0000},          // other levels give the destination back
        {white, 0xFC1F, 16, false, 0x7C1F},
        {kColourKey555, black, 8, true, black},      // the key is skipped when keyed
        {kColourKey555, black, 8, false, 0x3C0F},
    } : std::vector<Case>{
        {white, black, 15, false, black},
        {white, black, 0, false, white},
        {white, black, 8, false, 0x7BCF},            // every component 15, green's lowest bit clear
        {white, black, 1, false, 0xEF5D},
        {white, black, 14, false, 0x18C3},
        {white, green, -1, false, 0x07C0},           // the destination back, less its lowest green bit
        {white, green, 16, false, 0x07C0},
        {kColourKey565, black, 8, true, black},
        {kColourKey565, black, 8, false, 0x780F},
    };
    for (const Case& c : cases) {
        Paint(kPixel, 0, 0, 1, {c.source});
        Paint(0, 5, 5, 1, {c.dest});
        ASSERT_TRUE(Device().BlitImageBlended(kPixel, 0, 0, 1, 1, 0, 5, 5, c.keyed, c.level));
        EXPECT_EQ(PixelAt(0, 5, 5), c.expected) << std::hex << c.source << " over " << c.dest << " level " << std::dec
                                                << c.level << (c.keyed ? " keyed" : "");
    }
    // Wide rows are blended many pixels at a time; they must give what one pixel at a time gives.
    std::vector<uint16_t> row;
    for (int32_t x = 0; x < 45; ++x) {
        row.push_back(x % 7 == 3 ? Key(is555) : static_cast<uint16_t>(x * 1499 + 0x1234));
    }
    std::vector<uint16_t> under;
    for (int32_t x = 0; x < 45; ++x) under.push_back(static_cast<uint16_t>(x * 2731 + 0x0F0F));
    for (const int32_t level : {1, 7, 8, 14, 16, -3}) {
        for (const uint8_t keyed : {0, 1}) {
            Paint(kSource, 0, 0, 45, row);
            Paint(0, 0, 30, 45, under);
            Paint(0, 0, 31, 45, under);
            ASSERT_TRUE(Device().BlitImageBlended(kSource, 0, 0, 45, 1, 0, 0, 30, keyed, level));
            for (int32_t x = 0; x < 45; ++x) {
                ASSERT_TRUE(Device().BlitImageBlended(kSource, x, 0, 1, 1, 0, x, 31, keyed, level));
            }
            for (int32_t x = 0; x < 45; ++x) {
                ASSERT_EQ(PixelAt(0, x, 30), PixelAt(0, x, 31))
                    << "level " << level << " keyed " << int(keyed) << " at " << x;
            }
        }
    }
    // A source blended onto itself reads what it held before the copy.
    Paint(0, 0, 0, 3, {white, black, black});
    ASSERT_TRUE(Device().BlitImageBlended(0, 0, 0, 2, 1, 0, 1, 0, 0, 8));
    EXPECT_EQ(PixelAt(0, 1, 0), is555 ? 0x3DEF : 0x7BCF);
    EXPECT_EQ(PixelAt(0, 2, 0), 0x0000);
}

// Random pictures blended (and, at level 0, copied) at every edge of the screen, of the source
// and of the clip rectangle, at odd widths, every kind of level and keyed or not, against the
// reference one pixel at a time; every pixel around the rectangle must keep its value.
TEST_P(BlitLayoutTest, BlendedCopiesMatchTheReferenceWhereverTheyAreCut) {
    const bool is555 = GetParam() == 555;
    Begin(GetParam());
    constexpr int32_t kScreenWidth = 640;
    constexpr int32_t kScreenHeight = 480;
    constexpr int32_t kSide = 50;
    std::mt19937 random(555 + GetParam());
    auto randomPixels = [&](size_t count) {
        std::vector<uint16_t> pixels(count);
        for (uint16_t& pixel : pixels) pixel = random() % 5 == 0 ? Key(is555) : static_cast<uint16_t>(random());
        return pixels;
    };
    Paint(kKeyedSource, 0, 0, kSide, randomPixels(kSide * kSide));
    Paint(0, 0, 0, kScreenWidth, randomPixels(kScreenWidth * kScreenHeight));

    struct Placement {
        int32_t source;
        int32_t sourceX, sourceY, width, height;
        int32_t destX, destY;
        ScreenRect clip;
    };
    const std::vector<Placement> placements = {
        {kKeyedSource, 0, 0, 50, 50, 100, 100, {}},
        {kKeyedSource, 3, 5, 37, 21, 101, 37, {}},                     // odd width inside both
        {kKeyedSource, 0, 0, 50, 50, -7, 60, {}},                      // the screen's left edge
        {kKeyedSource, 0, 0, 50, 50, 200, -13, {}},                    // its top
        {kKeyedSource, 0, 0, 50, 50, kScreenWidth - 23, 90, {}},       // its right
        {kKeyedSource, 0, 0, 50, 50, 300, kScreenHeight - 9, {}},      // its bottom
        {kKeyedSource, 0, 0, 50, 50, -3, -4, {}},                      // two corners
        {kKeyedSource, 1, 2, 49, 47, kScreenWidth - 31, kScreenHeight - 17, {}},
        {kKeyedSource, 41, 44, 20, 20, 50, 300, {}},                   // past the source's right and bottom
        {kKeyedSource, -5, -6, 30, 25, 400, 200, {}},                  // before its left and top
        {kKeyedSource, 0, 0, 50, 50, 100, 100, {120, 130, 33, 17}},    // inside the clip rectangle
        {kKeyedSource, 0, 0, 50, 50, 610, 460, {600, 470, 100, 100}},  // a clip reaching past the screen
        {kKeyedSource, 7, 9, 1, 1, 5, 5, {}},
        {kKeyedSource, 0, 0, 50, 50, kScreenWidth, 0, {}},             // nothing left
        {0, 100, 100, 43, 31, 103, 101, {}},                           // the screen onto itself, overlapping
    };
    auto read = [&](int32_t image, int32_t left, int32_t top, int32_t right, int32_t bottom) {
        std::vector<uint16_t> pixels;
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = left; x < right; ++x) pixels.push_back(PixelAt(image, x, y));
        }
        return pixels;
    };
    const std::vector<uint16_t> picture = read(kKeyedSource, 0, 0, kSide, kSide);
    for (const Placement& p : placements) {
        const bool fromScreen = p.source == 0;
        const int32_t sourceWidth = fromScreen ? kScreenWidth : kSide;
        const int32_t sourceHeight = fromScreen ? kScreenHeight : kSide;
        // Only the part of the screen the rectangle reads is kept as the source.
        const int32_t sourceSpan = fromScreen ? p.sourceX + p.width : kSide;
        const int32_t left = std::max(p.destX - 4, 0);
        const int32_t top = std::max(p.destY - 4, 0);
        const int32_t right = std::min(p.destX + p.width + 4, kScreenWidth);
        const int32_t bottom = std::min(p.destY + p.height + 4, kScreenHeight);
        for (const uint8_t keyed : {0, 1}) {
            for (const int32_t level : {1, 5, 8, 13, 14, 16, -3, 0, 15}) {
                Device().SetClipRect(p.clip.x, p.clip.y, p.clip.width, p.clip.height);
                const std::vector<uint16_t> before = read(0, left, top, right, bottom);
                const std::vector<uint16_t> source =
                    fromScreen ? read(0, 0, 0, sourceSpan, p.sourceY + p.height) : picture;
                ASSERT_TRUE(Device().BlitImageBlended(p.source, p.sourceX, p.sourceY, p.width, p.height, 0, p.destX,
                                                      p.destY, keyed, level));
                const std::vector<uint16_t> after = read(0, left, top, right, bottom);
                for (int32_t y = top; y < bottom; ++y) {
                    for (int32_t x = left; x < right; ++x) {
                        const size_t at = static_cast<size_t>(y - top) * (right - left) + (x - left);
                        const int32_t sx = x - p.destX + p.sourceX;
                        const int32_t sy = y - p.destY + p.sourceY;
                        const bool inClip = p.clip.width <= 0 || (x >= p.clip.x && x < p.clip.x + p.clip.width &&
                                                                  y >= p.clip.y && y < p.clip.y + p.clip.height);
                        const bool inSource = sx >= p.sourceX && sx < p.sourceX + p.width && sy >= p.sourceY &&
                                              sy < p.sourceY + p.height && sx >= 0 && sx < sourceWidth && sy >= 0 &&
                                              sy < sourceHeight;
                        uint16_t expected = before[at];
                        if (inClip && inSource && level != 15) {
                            const uint16_t s = source[static_cast<size_t>(sy) * sourceSpan + sx];
                            // Level 0 is the display's own copy, which keys only images made keyed.
                            const bool skipped = keyed && s == Key(is555) && (level != 0 || !fromScreen);
                            if (skipped) {
                                expected = before[at];
                            } else if (level == 0) {
                                expected = s;
                            } else {
                                expected = gfxtest::ReferenceBlend(s, before[at], static_cast<uint32_t>(level), is555,
                                                                   level >= 1 && level <= 14);
                            }
                        }
                        ASSERT_EQ(after[at], expected) << "placement " << (&p - placements.data()) << " level "
                                                       << level << " keyed " << int(keyed) << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST_P(BlitLayoutTest, IndexedPicturesDrawThroughPaletteFourWithIndexZeroClear) {
    const bool is555 = GetParam() == 555;
    Begin(GetParam());
    auto colour = [&](uint8_t index) {
        const uint16_t stored = TvbColour(index);
        return is555 ? static_cast<uint16_t>(((stored >> 1) & 0x7FE0) | (stored & 0x1F)) : stored;
    };
    const std::vector<uint16_t> expected = {kBackground, colour(1), colour(2), colour(3), kBackground, colour(5)};
    const int32_t row = 10;
    int32_t x = 0;
    for (int op = 0; op < 5; ++op, x += 4) {
        bool ok = false;
        switch (op) {
            case 0:
                ok = Device().BlitImage(kIndexed, 0, 0, 3, 2, 0, x, row);
                break;
            case 1:
                ok = Device().BlitImageKeyed(kIndexed, 0, 0, 3, 2, 0, x, row);
                break;
            case 2:
                ok = Device().BlitImageBlended(kIndexed, 0, 0, 3, 2, 0, x, row, 1, 8);
                break;
            case 3:
                ok = Device().BlitImageBlended(kIndexed, 0, 0, 3, 2, 0, x, row, 0, 0);
                break;
            default:
                ok = Device().BlitIndexedImage(kIndexed, 0, 0, 3, 2, 0, x, row);
                break;
        }
        ASSERT_TRUE(ok) << op;
        std::vector<uint16_t> drawn;
        for (int32_t y = row; y < row + 2; ++y) {
            for (int32_t dx = 0; dx < 3; ++dx) drawn.push_back(PixelAt(0, x + dx, y));
        }
        EXPECT_EQ(drawn, expected) << "operation " << op;
    }
    // Cut at the screen's top left corner, the picture keeps its place.
    ASSERT_TRUE(Device().BlitIndexedImage(kIndexed, 0, 0, 3, 2, 0, -1, -1));
    EXPECT_EQ(PixelAt(0, 0, 0), kBackground);
    EXPECT_EQ(PixelAt(0, 1, 0), colour(5));
    // A surface image given to the indexed path is drawn keyed.
    Paint(kKeyed, 0, 0, 4, {0x1111, Key(is555), 0x2222, Key(is555)});
    ASSERT_TRUE(Device().BlitIndexedImage(kKeyed, 0, 0, 4, 1, 0, 0, 20));
    EXPECT_EQ(PixelAt(0, 1, 20), kBackground);
    EXPECT_EQ(PixelAt(0, 2, 20), 0x2222);
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, BlitLayoutTest, ::testing::Values(565, 555));

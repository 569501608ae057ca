// The kit's interface panels on a 16-bit screen: their gradients are dithered between 5-bit
// levels, so each row's average colour moves on smoothly instead of in visible bands. And the
// menu's title clips, which must meet every title picture around the place they play. And the
// hold picture, which stands between a screen faded to black and the next and must not flash.

#include "content/kit/FrontEndArt.h"
#include "content/kit/GeneratedArt.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

bool IsFiveBitLevel(uint8_t c) {
    const int32_t five = c >> 3;
    return c == (five << 3 | five >> 2);
}

}  // namespace

TEST(PanelArt, GradientsAreDitheredToFiveBitSteps) {
    struct Case {
        const char* generator;
        int32_t number;
        int32_t width;
        int32_t height;
    };
    const Case cases[] = {{"panel", 3, 400, 300}, {"panel", 392, 309, 129}, {"panel", 58, 128, 32}, {"backdrop", 1, 800, 600},
                          {"frontpanel", 564, 530, 400}, {"frontpanel", 550, 640, 520}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generator + std::string(" ") + std::to_string(c.number));
        ImageSource image;
        image.number = c.number;
        image.generator = c.generator;
        image.width = c.width;
        image.height = c.height;
        GeneratedArtCanvas canvas(0, 0);
        std::string problem;
        ASSERT_TRUE(GenerateArt(image, {}, canvas, problem)) << problem;
        // A column band away from bevels, frames and emblems.
        const int32_t x0 = c.width * 3 / 4;
        const int32_t x1 = x0 + 16;
        // Per row, the sum of each component over the band.
        std::vector<std::array<int32_t, 3>> sums;
        for (int32_t y = c.height / 10; y < c.height * 9 / 10; ++y) {
            std::array<int32_t, 3> sum = {0, 0, 0};
            for (int32_t x = x0; x < x1; ++x) {
                const ArtColour p = canvas.At(x, y);
                ASSERT_TRUE(IsFiveBitLevel(p.r) && IsFiveBitLevel(p.g) && IsFiveBitLevel(p.b)) << x << "," << y;
                sum[0] += p.r;
                sum[1] += p.g;
                sum[2] += p.b;
            }
            sums.push_back(sum);
        }
        // Four rows hold one whole dither pattern: from one block of four rows to the next each
        // component moves with the gradient's slope. A banded gradient stands still and then
        // jumps a whole 5-bit level (8 for each of the 16 x 4 pixels) at each band edge.
        int32_t change = 0;
        for (int32_t k = 0; k < 3; ++k) {
            std::vector<int32_t> blocks;
            for (size_t i = 0; i + 4 <= sums.size(); i += 4) {
                blocks.push_back(sums[i][k] + sums[i + 1][k] + sums[i + 2][k] + sums[i + 3][k]);
            }
            const int32_t total = std::abs(blocks.back() - blocks.front());
            const int32_t slope = total / static_cast<int32_t>(blocks.size() - 1);
            int32_t largest = 0;
            for (size_t i = 1; i < blocks.size(); ++i) largest = std::max(largest, std::abs(blocks[i] - blocks[i - 1]));
            EXPECT_LE(largest, slope + 16 * 8) << "component " << k;
            change += total;
        }
        EXPECT_GT(change, 16 * 4 * 8 * 2);
    }
}

TEST(TitleArt, TheTitleClipsMeetEveryTitlePictureAroundThem) {
    GeneratedArtCanvas sheet(1600, 2000);
    std::string problem;
    ASSERT_TRUE(DrawFrontEndArt("titlesheet", 530, sheet, problem)) << problem;
    // The clips play at (168, 112) on the screen, 12 rows into the title band at y 100. The "in"
    // clip starts from the idle title (the cell at (0, 0)); the "out" clip plays over the blank
    // title (800, 1200) on a return to the menu and over a choice's picture after a hover.
    constexpr int32_t kClipX = 168;
    constexpr int32_t kClipY = 12;
    constexpr int32_t kWidth = 464;
    constexpr int32_t kHeight = 276;
    struct Cell {
        int32_t x;
        int32_t y;
    };
    constexpr Cell kCells[] = {{0, 0},   {0, 400},   {0, 800},   {0, 1200},  {0, 1600},
                               {800, 0}, {800, 400}, {800, 800}, {800, 1200}};
    for (const FrontEndClip clip : {FrontEndClip::kTitleIn, FrontEndClip::kTitleOut}) {
        for (const GeneratedArtCanvas& frame : DrawClipFrames(clip, kWidth, kHeight, 3)) {
            ASSERT_EQ(frame.Width(), kWidth);
            ASSERT_EQ(frame.Height(), kHeight);
            for (const Cell& cell : kCells) {
                SCOPED_TRACE(testing::Message() << "title cell (" << cell.x << ", " << cell.y << ")");
                // The clip's border, clear of the growing emblem, is the picture's own sky and
                // mountains at that place.
                int32_t differing = 0;
                for (int32_t y = 0; y < kHeight; ++y) {
                    for (const int32_t x : {0, 1, kWidth - 2, kWidth - 1}) {
                        const ArtColour a = frame.At(x, y);
                        const ArtColour b = sheet.At(cell.x + kClipX + x, cell.y + kClipY + y);
                        differing += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
                    }
                }
                EXPECT_EQ(differing, 0);
            }
        }
    }
}

TEST(HoldArt, TheHoldPictureIsDimButShowsItsScene) {
    ImageSource image;
    image.number = 486;
    image.generator = "hold";
    image.width = 640;
    image.height = 480;
    GeneratedArtCanvas canvas(0, 0);
    std::string problem;
    ASSERT_TRUE(GenerateArt(image, {}, canvas, problem)) << problem;
    int32_t brightest = 0;
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            const ArtColour p = canvas.At(x, y);
            ASSERT_TRUE(IsFiveBitLevel(p.r) && IsFiveBitLevel(p.g) && IsFiveBitLevel(p.b)) << x << "," << y;
            brightest = std::max<int32_t>({brightest, p.r, p.g, p.b});
            colours.insert(static_cast<uint32_t>(p.r) << 16 | static_cast<uint32_t>(p.g) << 8 | p.b);
        }
    }
    // Nothing brighter than a third of full strength, yet sky, hills and emblem still apart.
    EXPECT_LE(brightest, 90);
    EXPECT_GE(colours.size(), 8u);
    // The emblem about its centre stands out from the sky around it.
    int32_t emblem = 0;
    for (int32_t y = 140; y < 250; ++y) {
        for (int32_t x = 270; x < 370; ++x) {
            const ArtColour p = canvas.At(x, y);
            emblem = std::max(emblem, p.r + p.g + p.b);
        }
    }
    const ArtColour sky = canvas.At(20, 20);
    EXPECT_GT(emblem, sky.r + sky.g + sky.b + 60);
}

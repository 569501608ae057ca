// Blended pixels and lines and the glow line of the graphics device, on a headless back buffer
// and on a small scratch image.

#include "tests/engine/sprites/SpriteDrawFixture.h"

#include "platform/display/DisplayDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace {

// Half and half of one pixel, written per channel; the 5-6-5 green on its upper five bits.
uint16_t ReferenceMix(uint16_t p, uint16_t c, bool is555) {
    // Every channel is a sum of two five-bit values halved with the fraction dropped, so 31 mixed
    // with 0 gives 15. The channels are taken apart first because adding the packed pixels would
    // carry from one channel into the next.
    if (is555) {
        const int r = (((p >> 10) & 31) + ((c >> 10) & 31)) / 2;
        const int g = (((p >> 5) & 31) + ((c >> 5) & 31)) / 2;
        const int b = ((p & 31) + (c & 31)) / 2;
        // The top bit belongs to no channel in 5-5-5. It comes through from the screen pixel p and
        // is not taken from the colour c.
        return static_cast<uint16_t>((p & 0x8000) | r << 10 | g << 5 | b);
    }
    const int r = ((p >> 11) + (c >> 11)) / 2;
    // Shifting by 6 skips the lowest green bit, and the result is put back at bit 6, so bit 5 of a
    // mixed pixel is 0 whatever p and c held.
    const int g = (((p >> 6) & 31) + ((c >> 6) & 31)) / 2;
    const int b = ((p & 31) + (c & 31)) / 2;
    return static_cast<uint16_t>(r << 11 | g << 6 | b);
}

// Tests paint the back buffer with Fill, draw through the device, and read the outcome with
// Changed. Changed compares values, so a pixel drawn in exactly the background value goes
// unnoticed. Tests therefore need a colour whose blended result differs from the fill.
class BlendLineTest : public SpriteDrawFixture {
protected:
    void Fill(uint16_t pixel) {
        DisplaySurface* back = Back();
        SurfaceDescription description;
        // A failed ASSERT leaves only this helper, and the calling test carries on after it.
        ASSERT_EQ(back->Lock(nullptr, &description), kDisplayOk);
        for (int32_t y = 0; y < back->Height(); ++y) {
            // The pitch counts bytes, so the row address is worked out on a byte pointer before
            // the cast to 16-bit pixels.
            auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(description.pixels) +
                                                    static_cast<size_t>(y) * description.pitch);
            std::fill(row, row + back->Width(), pixel);
        }
        ASSERT_EQ(back->Unlock(nullptr), kDisplayOk);
    }

    // The pixels that differ from a uniform background.
    std::set<std::pair<int, int>> Changed(uint16_t background) {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < Back()->Height(); ++y) {
            for (int x = 0; x < Back()->Width(); ++x) {
                if (PixelAt(x, y) != background) out.insert({x, y});
            }
        }
        return out;
    }
};

TEST_F(BlendLineTest, MixesEveryPixelValueHalfAndHalf) {
    for (int format : {565, 555}) {
        StartDevice(format, 1);
        const bool is555 = format == 555;
        // White gives equal channels. The second colour has three different ones, so channels that
        // were swapped or shifted in the mix would show.
        for (const auto& rgb : {std::array<int, 3>{255, 255, 255}, std::array<int, 3>{200, 13, 90}}) {
            mDevice->SetDrawColour(rgb[0], rgb[1], rgb[2]);
            // The packed colour is read back from the device, so the reference mixes the same
            // 16-bit value as the drawing code and does not depend on how the RGB triple was
            // packed.
            const uint16_t colour = mDevice->GetDrawColour();
            // Every 16-bit value once, in 256 rows of 256, each row one blended line.
            DisplaySurface* back = Back();
            SurfaceDescription description;
            ASSERT_EQ(back->Lock(nullptr, &description), kDisplayOk);
            for (int y = 0; y < 256; ++y) {
                auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(description.pixels) +
                                                        static_cast<size_t>(y) * description.pitch);
                // The value doubles as its position: 0x1234 goes to x = 0x34 = 52, y = 0x12 = 18.
                // The check below finds it again with v % 256 and v / 256.
                for (int x = 0; x < 256; ++x) row[x] = static_cast<uint16_t>(y * 256 + x);
            }
            ASSERT_EQ(back->Unlock(nullptr), kDisplayOk);
            // Both ends are drawn, so 0 to 255 covers 256 pixels. The last argument must have no
            // influence on a horizontal line, which the 9999 checks.
            for (int y = 0; y < 256; ++y) ASSERT_TRUE(mDevice->DrawBlendedHLine(0, 0, y, 255, 9999));
            for (int v = 0; v < 65536; ++v) {
                ASSERT_EQ(PixelAt(v % 256, v / 256), ReferenceMix(static_cast<uint16_t>(v), colour, is555))
                    << format << " pixel " << std::hex << v;
            }
        }
        // The next pass starts a device with the other pixel layout, so the old one is destroyed
        // and both pointers to it are cleared first.
        delete mDevice;
        mDevice = nullptr;
        gGraphics = nullptr;
    }
}

TEST_F(BlendLineTest, BlendPixelKeepsTheLowGreenBitClearAndStaysOnScreen) {
    StartDevice(565, 1);
    Fill(0x0000);
    mDevice->SetDrawColour(255, 255, 255);
    ASSERT_EQ(mDevice->GetDrawColour(), 0xFFFF);
    EXPECT_TRUE(mDevice->BlendPixel(0, 10, 20));
    // White over black gives 31 / 2 = 15 in each channel: 15 << 11 | 15 << 6 | 15 = 0x7BCF. With
    // all six green bits halved, the lowest green bit would be set as well.
    EXPECT_EQ(PixelAt(10, 20), 0x7BCF);
    // Each point lies one step beyond one edge of the 800 by 600 screen. Drawing there counts as
    // success and changes nothing, as the pixel count of 1 afterwards shows.
    for (const auto& at : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{800, 5}, std::pair{5, 600}}) {
        EXPECT_TRUE(mDevice->BlendPixel(0, at.first, at.second));
    }
    EXPECT_EQ(Changed(0x0000).size(), 1u);

    // No image has been loaded as number 7 here. Unlike a point off the screen, that is an error:
    // the call returns false and sets the error code.
    EXPECT_FALSE(mDevice->BlendPixel(7, 10, 10));
    EXPECT_EQ(mDevice->GetError(), kGfxErrorImageNotLoaded);
    EXPECT_FALSE(mDevice->DrawBlendedLine(7, 0, 0, 10, 3));
    EXPECT_EQ(mDevice->GetError(), kGfxErrorImageNotLoaded);
}

TEST_F(BlendLineTest, HorizontalAndVerticalLinesClampToScreenAndClip) {
    StartDevice(565, 1);
    mDevice->SetDrawColour(255, 255, 255);
    // A clip of four zeros stands for no clip, leaving the screen edges as the limit. Clip ends
    // are exclusive: {100, 40, 50, 20} allows x 100 to 149 and y 40 to 59. Ends given in
    // descending order, such as 9 to 3, draw nothing because they are not swapped.
    struct Case {
        bool vertical;
        int a1, fixed, a2;     // along-axis ends and the fixed coordinate
        ScreenRect clip;
        int first, last;       // pixels drawn along the axis, none when first > last
    } cases[] = {
        {false, -5, 10, 5, {0, 0, 0, 0}, 0, 5},
        {false, -5, -1, 5, {0, 0, 0, 0}, 1, 0},
        {false, 790, 10, 900, {0, 0, 0, 0}, 790, 799},
        {false, 9, 10, 3, {0, 0, 0, 0}, 1, 0},
        {false, 0, 50, 500, {100, 40, 50, 20}, 100, 149},
        {false, 0, 39, 500, {100, 40, 50, 20}, 1, 0},
        {true, -5, 10, 5, {0, 0, 0, 0}, 0, 5},
        {true, 590, 799, 700, {0, 0, 0, 0}, 590, 599},
        {true, 0, 120, 100, {100, 40, 50, 20}, 40, 59},
        {true, 0, 150, 100, {100, 40, 50, 20}, 1, 0},
    };
    for (const Case& c : cases) {
        Fill(0x0000);
        mDevice->SetClipRect(c.clip.x, c.clip.y, c.clip.width, c.clip.height);
        // The two calls order their arguments differently: the vertical one takes x, y1, an unused
        // x, y2, and the horizontal one x1, y, x2, an unused y. The -77 fills the unused place and
        // must not affect the line.
        const bool ok = c.vertical ? mDevice->DrawBlendedVLine(0, c.fixed, c.a1, -77, c.a2)
                                   : mDevice->DrawBlendedHLine(0, c.a1, c.fixed, c.a2, -77);
        // A line that is clipped away completely still reports success.
        EXPECT_TRUE(ok);
        std::set<std::pair<int, int>> want;
        for (int i = c.first; i <= c.last; ++i) want.insert(c.vertical ? std::pair{c.fixed, i} : std::pair{i, c.fixed});
        EXPECT_EQ(Changed(0x0000), want) << (c.vertical ? "v " : "h ") << c.a1 << " " << c.fixed << " " << c.a2;
    }
    mDevice->SetClipRect(0, 0, 0, 0);
}

TEST_F(BlendLineTest, GeneralLinesMixExactlyThePixelsOfTheSolidLine) {
    StartDevice(555, 1);
    const ScreenRect noClip{0, 0, 0, 0};
    const ScreenRect clip{20, 15, 60, 40};
    // The first two cases are one line drawn from either end, where rounding may choose different
    // pixels. The others cover a single point, steep, diagonal and straight lines, lines leaving
    // the screen at opposite corners, lines crossing the clip, and finally one wholly outside it,
    // for which both sets are empty.
    struct Case {
        int x1, y1, x2, y2;
        ScreenRect clip;
    } cases[] = {
        {0, 0, 10, 1, noClip},   {10, 1, 0, 0, noClip},    {5, 5, 5, 5, noClip},   {3, 40, 17, 2, noClip},
        {0, 0, 30, 30, noClip},  {30, 0, 0, 30, noClip},   {7, 2, 7, 40, noClip},  {2, 9, 50, 9, noClip},
        {-20, -7, 40, 25, noClip}, {790, 590, 830, 640, noClip}, {0, 0, 100, 70, clip}, {90, 5, 10, 60, clip},
        {0, 0, 10, 5, clip},
    };
    const uint16_t background = 0x0000;
    for (const Case& c : cases) {
        mDevice->SetClipRect(c.clip.x, c.clip.y, c.clip.width, c.clip.height);
        Fill(background);
        mDevice->SetDrawColour(255, 255, 255);
        ASSERT_TRUE(mDevice->DrawLine(0, c.x1, c.y1, c.x2, c.y2));
        const std::set<std::pair<int, int>> solid = Changed(background);
        // The solid line has to be wiped first. Otherwise the blended line would mix with its
        // pixels, and the comparison with the background mix below would fail.
        Fill(background);
        ASSERT_TRUE(mDevice->DrawBlendedLine(0, c.x1, c.y1, c.x2, c.y2));
        const std::set<std::pair<int, int>> blended = Changed(background);
        EXPECT_EQ(blended, solid) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        for (const auto& [x, y] : blended) {
            // This also shows that no pixel is blended twice: a second pass over the same pixel
            // would raise a channel from 15 to (15 + 31) / 2 = 23.
            ASSERT_EQ(PixelAt(x, y), ReferenceMix(background, mDevice->GetDrawColour(), true));
        }
    }
    // The last case leaves a clip starting at (20, 15), which would hide all of the line drawn
    // next.
    mDevice->SetClipRect(0, 0, 0, 0);

    // The stepping itself: row 0 up to x = 9, then (10, 1).
    Fill(background);
    // The slope adds 1 to the error for each column, and the row advances when the sum reaches 10.
    // That happens after x = 9, so only the last pixel is in row 1.
    ASSERT_TRUE(mDevice->DrawBlendedLine(0, 0, 0, 10, 1));
    std::set<std::pair<int, int>> want;
    for (int x = 0; x <= 9; ++x) want.insert({x, 0});
    want.insert({10, 1});
    EXPECT_EQ(Changed(background), want);
}

// The weights of the six glow shapes, as lists.
const std::vector<int> kGlowWeights[3] = {
    {16, 14, 12, 10, 8, 6, 4, 2},
    {16, 14, 13, 12, 10, 9, 8, 6, 5, 4, 2, 1},
    {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
};

TEST_F(BlendLineTest, GlowLinesFadeWithTheirFixedWeights) {
    StartDevice(555, 1);
    Fill(0x0000);
    ASSERT_TRUE(mDevice->DrawGlowLine(0, 10, 10, 0, 1, 1, 0x7FFF));
    // Over black a channel is weight * 31 / 16 rounded down: weight 14 gives 434 / 16 = 27, and
    // weight 1 gives 1. Length 1 selects the list of twelve weights, so the pixel at x = 22 must
    // stay black.
    const int blues[] = {31, 27, 25, 23, 19, 17, 15, 11, 9, 7, 3, 1};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(PixelAt(10 + i, 10) & 31, blues[i]) << i;
    EXPECT_EQ(PixelAt(22, 10), 0x0000);

    for (int format : {555, 565}) {
        // The 5-5-5 device from the start of the test serves the first pass, so it is replaced
        // only when the second pass begins.
        if (format == 565) {
            delete mDevice;
            gGraphics = nullptr;
            StartDevice(565, 1);
        }
        const bool is555 = format == 555;
        const uint16_t background = is555 ? 0x1084 : 0x2104;   // 4 in every 5-bit channel
        const uint16_t colour = is555 ? 0x7FFF : 0xFFFF;
        for (int length = 0; length < 3; ++length) {
            for (uint8_t fadeIn : {0, 1}) {
                for (uint8_t horizontal : {0, 1}) {
                    Fill(background);
                    ASSERT_TRUE(mDevice->DrawGlowLine(0, 100, 100, fadeIn, horizontal, length, colour));
                    const std::vector<int>& weights = kGlowWeights[length];
                    const int n = static_cast<int>(weights.size());
                    for (int i = 0; i < n; ++i) {
                        // Fading in reads the same weights from the back, so the full colour comes
                        // last.
                        const int w = fadeIn ? weights[n - 1 - i] : weights[i];
                        // Weight 8 gives (8 * 31 + 8 * 4) / 16 = 17. Even weight 1 gives 91 / 16 =
                        // 5, which differs from the background's 4, so the count of changed pixels
                        // below can equal the full length.
                        const int channel = (w * 31 + (16 - w) * 4) / 16;
                        // At full weight the colour is stored as it is. In 5-6-5 this matters:
                        // white stays 0xFFFF, while putting it together from five-bit channels
                        // would give 0xFFDF.
                        const uint16_t want = w == 16 ? colour
                                              : is555 ? static_cast<uint16_t>(channel << 10 | channel << 5 | channel)
                                                      : static_cast<uint16_t>(channel << 11 | channel << 6 | channel);
                        EXPECT_EQ(PixelAt(100 + (horizontal ? i : 0), 100 + (horizontal ? 0 : i)), want)
                            << format << " length " << length << " fade " << int{fadeIn} << " pixel " << i;
                    }
                    EXPECT_EQ(Changed(background).size(), static_cast<size_t>(n));
                }
            }
        }
    }
}

TEST_F(BlendLineTest, GlowLinesMoveWholeToTheNearEdgeAndRunPastTheFarOne) {
    StartDevice(565, 1);
    const uint16_t colour = 0xFFFF;
    // Rows (or columns) that a vertical (horizontal) 16-pixel line at the fixed coordinate covers.
    struct Case {
        const char* what;
        int x, y;
        uint8_t horizontal;
        ScreenRect clip;
        int first, count;   // along the axis; count 0 for nothing
    } cases[] = {
        {"starts above the screen", 50, -4, 0, {0, 0, 0, 0}, 0, 16},
        {"ends at the screen top", 50, -16, 0, {0, 0, 0, 0}, 0, 16},
        {"wholly above", 50, -17, 0, {0, 0, 0, 0}, 0, 0},
        {"left of the screen", -10, 30, 1, {0, 0, 0, 0}, 0, 16},
        {"column off the screen", 800, 30, 0, {0, 0, 0, 0}, 0, 0},
        {"row off the screen", 30, 600, 1, {0, 0, 0, 0}, 0, 0},
        {"cut by the screen bottom", 60, 590, 0, {0, 0, 0, 0}, 590, 10},
        {"cut by the screen right", 795, 60, 1, {0, 0, 0, 0}, 795, 5},
        {"runs past the clip bottom", 120, 95, 0, {100, 50, 50, 50}, 95, 16},
        {"moved to the clip top", 120, 40, 0, {100, 50, 50, 50}, 50, 16},
        {"ends before the clip top", 120, 33, 0, {100, 50, 50, 50}, 0, 0},
        {"starts at the clip bottom", 120, 100, 0, {100, 50, 50, 50}, 0, 0},
        {"row outside the clip", 110, 120, 1, {100, 50, 50, 50}, 0, 0},
        {"column outside the clip", 99, 60, 0, {100, 50, 50, 50}, 0, 0},
    };
    for (const Case& c : cases) {
        Fill(0x0000);
        mDevice->SetClipRect(c.clip.x, c.clip.y, c.clip.width, c.clip.height);
        ASSERT_TRUE(mDevice->DrawGlowLine(0, c.x, c.y, 0, c.horizontal, 2, colour)) << c.what;
        std::set<std::pair<int, int>> want;
        for (int i = 0; i < c.count; ++i) {
            want.insert(c.horizontal ? std::pair{c.first + i, c.y} : std::pair{c.x, c.first + i});
        }
        const std::set<std::pair<int, int>> got = Changed(0x0000);
        EXPECT_EQ(got, want) << c.what;
        // The first pixel drawn has the full colour: a moved line keeps its own weights.
        if (c.count > 0 && c.first == (c.horizontal ? c.x : c.y)) {
            EXPECT_EQ(PixelAt(c.horizontal ? c.first : c.x, c.horizontal ? c.y : c.first), colour) << c.what;
        }
    }
    mDevice->SetClipRect(0, 0, 0, 0);
}

TEST_F(BlendLineTest, NothingIsWrittenOutsideASmallImage) {
    StartDevice(565, 1);
    DisplaySurface* surface = nullptr;
    ASSERT_EQ(mDevice->GetDirectDraw()->CreateSurface(20, 10, SurfacePlacement::SystemMemory, &surface), kDisplayOk);
    const int32_t scratch = mDevice->GetScratchImage();
    ASSERT_TRUE(mDevice->BindScratchImage(20, 10, 0, surface));
    mDevice->SetDrawColour(255, 255, 255);

    // Inside the screen but outside the image: rows are padded and follow one another, so a
    // write past the width would land on the next row.
    EXPECT_TRUE(mDevice->BlendPixel(scratch, 30, 5));
    EXPECT_TRUE(mDevice->DrawBlendedHLine(scratch, 15, 3, 300, 0));
    EXPECT_TRUE(mDevice->DrawBlendedVLine(scratch, 4, 5, 0, 300));
    EXPECT_TRUE(mDevice->DrawGlowLine(scratch, 12, 6, 0, 1, 2, 0xFFFF));
    // On this image a line starting above the top is cut, not moved as on the screen: 16 pixels
    // from y = -8 cover rows -8 to 7, and rows 0 to 7 remain.
    EXPECT_TRUE(mDevice->DrawGlowLine(scratch, 2, -8, 1, 0, 2, 0xFFFF));
    std::set<std::pair<int, int>> changed;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            // The comparison with zero relies on a newly created surface reading as zero.
            if (surface->PixelAt(x, y) != 0) changed.insert({x, y});
        }
    }
    std::set<std::pair<int, int>> want;
    for (int x = 15; x < 20; ++x) want.insert({x, 3});
    for (int y = 5; y < 10; ++y) want.insert({4, y});
    for (int x = 12; x < 20; ++x) want.insert({x, 6});
    for (int y = 0; y < 8; ++y) want.insert({2, y});
    EXPECT_EQ(changed, want);

    // A general line leaving the image: its pixels inside it, as the stepping places them.
    DisplaySurface* fresh = nullptr;
    // A second surface is bound because the first already holds pixels from the calls above.
    ASSERT_EQ(mDevice->GetDirectDraw()->CreateSurface(20, 10, SurfacePlacement::SystemMemory, &fresh), kDisplayOk);
    ASSERT_TRUE(mDevice->BindScratchImage(20, 10, 0, fresh));
    EXPECT_TRUE(mDevice->DrawBlendedLine(scratch, 0, 0, 300, 200));
    std::set<std::pair<int, int>> line;
    // The error grows by 200 per column and gives a new row at 300, so the line falls two rows in
    // three columns: (0, 0), (1, 0), (2, 1), (3, 2). The stepping continues beyond the image, but
    // only pixels inside are collected, the last being (14, 9).
    for (int x = 0, y = 0, error = 0; x <= 300; ++x) {
        if (x < 20 && y < 10) line.insert({x, y});
        error += 200;
        if (error >= 300) {
            error -= 300;
            ++y;
        }
    }
    changed.clear();
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            if (fresh->PixelAt(x, y) != 0) changed.insert({x, y});
        }
    }
    EXPECT_EQ(changed, line);
    (void)mDevice->BindScratchImage(0, 0, 0, nullptr);
    // The scratch image is given a null surface before the test gives up its two surfaces.
    fresh->Release();
    surface->Release();
}

}  // namespace

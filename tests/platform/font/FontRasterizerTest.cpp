// Glyphs of the system's DejaVu Sans (fonts-dejavu-core) through FreeType.

#include "platform/font/FontRasterizer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// An absolute path, so the tests that must open this font fail on a machine where it is not
// installed there.
const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Two separate rasterizers draw the same letter, so equal results cannot come from state shared
// inside one object.
TEST(FontRasterizerTest, AGlyphComesOutTheSameOnEveryRun) {
    FontRasterizer first;
    FontRasterizer second;
    ASSERT_TRUE(first.Open(kSans, 16)) << first.Error();
    ASSERT_TRUE(second.Open(kSans, 16)) << second.Error();
    for (const GlyphRendering rendering : {GlyphRendering::Smooth, GlyphRendering::Monochrome}) {
        const GlyphBitmap a = first.Render(U'A', rendering);
        const GlyphBitmap b = second.Render(U'A', rendering);
        ASSERT_TRUE(a.found);
        EXPECT_EQ(a.coverage, b.coverage);
        EXPECT_EQ(a.left, b.left);
        EXPECT_EQ(a.top, b.top);
        EXPECT_EQ(a.advance, b.advance);
        // One coverage byte per pixel, with rows packed and no padding between them.
        EXPECT_EQ(a.coverage.size(), static_cast<size_t>(a.width) * a.height);
        // A capital stands on the baseline and reaches no higher than the ascender.
        EXPECT_GT(a.top, 8);
        EXPECT_LE(a.top, first.Ascender());
        EXPECT_GT(a.advance, 6);
        EXPECT_LE(a.width, a.advance + 2);
    }
    const GlyphBitmap mono = first.Render(U'A', GlyphRendering::Monochrome);
    // Monochrome glyphs keep the one-byte format, so callers can read both renderings alike; just
    // the values are limited to 0 and 255.
    EXPECT_TRUE(std::all_of(mono.coverage.begin(), mono.coverage.end(), [](uint8_t c) { return c == 0 || c == 255; }));
    const GlyphBitmap smooth = first.Render(U'A', GlyphRendering::Smooth);
    EXPECT_TRUE(
        std::any_of(smooth.coverage.begin(), smooth.coverage.end(), [](uint8_t c) { return c > 0 && c < 255; }));
    // g reaches below the baseline; the euro sign of CP1252 is there too.
    const GlyphBitmap g = first.Render(U'g');
    // top counts rows above the baseline, so a glyph taller than its top hangs below it: top 9 and
    // height 12 would leave 3 rows underneath.
    EXPECT_LT(g.top, g.height);
    EXPECT_TRUE(first.Render(U'\u20AC').found);
    // The descender is a positive distance below the baseline, which is why it can be added to the
    // ascender for the line step.
    EXPECT_GT(first.Descender(), 0);
    EXPECT_GE(first.LineStep(), first.Ascender() + first.Descender());
}

TEST(FontRasterizerTest, ASmallerWidthNarrowsTheGlyphs) {
    FontRasterizer normal;
    FontRasterizer narrow;
    ASSERT_TRUE(normal.Open(kSans, 16));
    // The third argument sets a width apart from the height of 16, so the advance and bitmap width
    // shrink while the height stays equal.
    ASSERT_TRUE(narrow.Open(kSans, 16, 12));
    const GlyphBitmap wide = normal.Render(U'M');
    const GlyphBitmap slim = narrow.Render(U'M');
    EXPECT_LT(slim.advance, wide.advance);
    EXPECT_LT(slim.width, wide.width);
    EXPECT_EQ(slim.height, wide.height);
}

TEST(FontRasterizerTest, MissingCharactersAndFilesThatAreNoFontsFail) {
    FontRasterizer rasterizer;
    EXPECT_FALSE(rasterizer.Render(U'A').found);   // nothing open yet
    TempFolder folder;
    folder.Write("NotAFont.ttf", "these bytes are no font");
    EXPECT_FALSE(rasterizer.Open(folder.Native("NotAFont.ttf"), 16));
    EXPECT_FALSE(rasterizer.Error().empty());
    EXPECT_FALSE(rasterizer.Open(folder.Native("Missing.ttf"), 16));
    // The font file is good here, so it is the zero height, and next the negative width, that must
    // be refused.
    EXPECT_FALSE(rasterizer.Open(kSans, 0));
    EXPECT_FALSE(rasterizer.Open(kSans, 16, -1));
    EXPECT_FALSE(rasterizer.IsOpen());
    // Failed attempts must not spoil the object: the same rasterizer can still open a font.
    ASSERT_TRUE(rasterizer.Open(kSans, 12));
    EXPECT_FALSE(rasterizer.Render(U'\uE000').found);   // a private-use character
    // A blank counts as found although it has no pixels; its advance still has to move the pen.
    const GlyphBitmap space = rasterizer.Render(U' ');
    EXPECT_TRUE(space.found);
    EXPECT_EQ(space.width, 0);
    EXPECT_GT(space.advance, 0);
}

}  // namespace

// The kit's fonts: the table, the packing of the glyph pictures and their metrics.

#include "content/kit/ContentKit.h"
#include "content/kit/FontWriter.h"
#include "platform/font/FontRasterizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Nine tab-separated columns; the rows in these tests follow this order. An edge of "-" means that
// the font has no edge colour, as a plain font must.
const char* kHeader = "number\timage\tface\tsize\twidth\tcolour\tedge\tstyle\tlabel\n";

// The number is what the image column of a font row refers to, so the rows here name image 9. Size
// is left to the caller because one test needs an image that is too small.
ImageSource GlyphImage(int32_t number, int32_t width, int32_t height) {
    ImageSource image;
    image.number = number;
    image.archive = "GlobalPict.xcr";
    image.entry = "Glyphs.bmp";
    image.kind = PictureKind::kBmp16;
    image.generator = kGlyphGenerator;
    image.width = width;
    image.height = height;
    image.keyed = true;
    return image;
}

// Uses EXPECT because a function that returns a value cannot use the ASSERT macros. After a parse
// failure the test goes on with whatever faces were read.
std::vector<FontFaceSource> Faces(const std::string& rows) {
    std::vector<FontFaceSource> faces;
    std::vector<std::string> errors;
    EXPECT_TRUE(ParseFontFaces(kHeader + rows, "fonts.tsv", faces, errors)) << (errors.empty() ? "" : errors[0]);
    return faces;
}

// One font of each style, in an order the tests rely on: index 0 is outlined, 1 is shadowed and
// narrowed to 85 percent, 2 is plain without an edge.
const std::string kThreeFonts =
    "1\t9\tDejaVuSans.ttf\t14\t100\tE8DCB4\t201008\toutline\tbody\n"
    "2\t9\tDejaVuSans.ttf\t11\t85\tFFFFFF\t000000\tshadow\tsmall\n"
    "3\t9\tDejaVuSerif-Bold.ttf\t12\t100\t2A1C0E\t-\tplain\tdark\n";

TEST(FontWriterTest, TableProblemsNameTheirLine) {
    struct Case {
        const char* row;
        const char* complaint;
    };
    // Each row spoils one thing and leaves the rest valid, so the first error can only be about
    // that field. Edge and style are checked as a pair: an outline without an edge colour fails,
    // and so does a plain font with one. The row numbered 2 fails because it is the first row.
    const Case cases[] = {
        {"1\t9\tDejaVuSans.ttf\t12\t100\tFFFFFF\t-\toutline\tx", "edge"},
        {"1\t9\tDejaVuSans.ttf\t12\t100\tFFFFFF\t000000\tplain\tx", "plain"},
        {"1\t9\t../../etc/passwd\t12\t100\tFFFFFF\t-\tplain\tx", "face"},
        {"1\t9\tDejaVuSans.ttf\t2\t100\tFFFFFF\t-\tplain\tx", "size"},
        {"1\t9\tDejaVuSans.ttf\t12\t10\tFFFFFF\t-\tplain\tx", "width"},
        {"1\t9\tDejaVuSans.ttf\t12\t100\tFFFFFG\t-\tplain\tx", "colour"},
        {"1\t9\tDejaVuSans.ttf\t12\t100\tFFFFFF\t-\tbold\tx", "style"},
        {"2\t9\tDejaVuSans.ttf\t12\t100\tFFFFFF\t-\tplain\tx", "numbered"},
        {"1\t9\tDejaVuSans.ttf\t12\t100\tFFFFFF\t-\tplain", "fields"},
        {"1\t9\tDejaVuSans.ttf\t12\t100\tFFFFFF\t-\tplain\ta label far longer than the record holds", "label"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        std::vector<FontFaceSource> faces;
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseFontFaces(std::string(kHeader) + "# a comment\n" + c.row + "\n", "fonts.tsv", faces, errors));
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].rfind("fonts.tsv:3: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.complaint), std::string::npos) << errors[0];
    }
    std::vector<FontFaceSource> faces;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseFontFaces("number\timage\n", "fonts.tsv", faces, errors));
    const std::vector<FontFaceSource> good = Faces(kThreeFonts);
    ASSERT_EQ(good.size(), 3u);
    EXPECT_EQ(good[1].widthPercent, 85);
    EXPECT_EQ(good[1].style, FontStyle::kShadow);
    EXPECT_EQ(good[0].edge, (ArtColour{0x20, 0x10, 0x08}));
}

// Right and bottom sides are exclusive: boxes that merely touch do not overlap. With x 10 and
// width 5 a box covers 10 to 14, and one starting at 15 is clear of it.
struct Box {
    int32_t x, y, width, height;
    bool Overlaps(const Box& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};

// Walks the glyph records of all three fonts against the one picture they share, then scans that
// picture pixel by pixel. The first pass marks which pixels belong to a glyph; the second needs
// the finished marks to tell background from drawing.
TEST(FontWriterTest, GlyphsArePackedApartAndTheirPixelsAreNeverTheKey) {
    GraphicsSources sources;
    sources.images = {GlyphImage(9, 512, 256)};
    std::vector<std::string> errors;
    ASSERT_TRUE(RenderFonts(Faces(kThreeFonts), kSystemFontFolder, sources, errors)) << errors[0];
    ASSERT_EQ(sources.fonts.size(), 3u);
    ASSERT_EQ(sources.glyphPictures.size(), 1u);
    const GeneratedArtCanvas& atlas = sources.glyphPictures[0].second;
    std::vector<Box> boxes;
    std::vector<bool> covered(static_cast<size_t>(atlas.Width()) * atlas.Height(), false);
    for (const FontSource& font : sources.fonts) {
        ASSERT_EQ(font.glyphs.size(), 256u);
        for (int32_t code = 0; code < 256; ++code) {
            const GlyphEntry& glyph = font.glyphs[static_cast<size_t>(code)];
            // Codes without a rendering still have a record, so that a font can be indexed by any
            // byte, but that record must take no room.
            if (!IsRenderedCharacter(static_cast<uint8_t>(code))) {
                EXPECT_EQ(glyph.width, 0) << code;
                EXPECT_EQ(glyph.advance, 0) << code;
                continue;
            }
            // The real pen step is advance less bearing. It must be positive even for a character
            // with no picture, which is why this comes before the width check.
            EXPECT_GT(glyph.advance - glyph.bearing, 0) << font.number << " " << code;
            if (glyph.width == 0) continue;
            const Box box{glyph.sourceX, glyph.sourceY, glyph.width, glyph.height};
            ASSERT_GE(box.x, 0);
            ASSERT_LE(box.x + box.width, atlas.Width());
            ASSERT_LE(box.y + box.height, atlas.Height());
            // One pixel apart, so that no glyph picks up a neighbour.
            const Box grown{box.x - 1, box.y - 1, box.width + 2, box.height + 2};
            // The list runs across all fonts, so glyphs of different fonts are kept apart too. A
            // box at x 10 with width 5 grows to cover 9 to 15, so the next one in that row may
            // start at 16, leaving column 15 free.
            for (const Box& other : boxes) ASSERT_FALSE(grown.Overlaps(other)) << font.number << " " << code;
            boxes.push_back(box);
            for (int32_t y = box.y; y < box.y + box.height; ++y) {
                for (int32_t x = box.x; x < box.x + box.width; ++x)
                    covered[static_cast<size_t>(y) * atlas.Width() + x] = true;
            }
        }
    }
    // Pixels outside the glyph boxes must be exactly the key colour. Inside a box the key is
    // allowed as well, since it marks the parts of the glyph that are not drawn.
    for (int32_t y = 0; y < atlas.Height(); ++y) {
        for (int32_t x = 0; x < atlas.Width(); ++x) {
            const ArtColour pixel = atlas.At(x, y);
            if (!covered[static_cast<size_t>(y) * atlas.Width() + x]) {
                ASSERT_EQ(pixel, kArtKey) << x << "," << y;
            } else if (!(pixel == kArtKey)) {
                // Drawn pixels stay clear of magenta in either screen layout.
                ASSERT_FALSE(pixel.r >= 248 && pixel.g < 8 && pixel.b >= 248) << x << "," << y;
            }
        }
    }
    // The plain font has no mixed pixels: only its colour.
    const GlyphEntry& plainA = sources.fonts[2].glyphs['A'];
    // Font 3 has the colour 2A1C0E and no edge, so each pixel of its letter is either that colour
    // or the key, with no blend between them.
    for (int32_t y = 0; y < plainA.height; ++y) {
        for (int32_t x = 0; x < plainA.width; ++x) {
            const ArtColour pixel = atlas.At(plainA.sourceX + x, plainA.sourceY + y);
            EXPECT_TRUE(pixel == kArtKey || pixel == (ArtColour{0x2A, 0x1C, 0x0E}));
        }
    }
}

// Compares the packed records with a second, direct rendering of the same face. The face and the
// size of 14 must match the first row of kThreeFonts, and that row's width of 100 percent keeps
// the numbers comparable.
TEST(FontWriterTest, MetricsKeepTheFacesPenSteps) {
    GraphicsSources sources;
    sources.images = {GlyphImage(9, 512, 256)};
    std::vector<std::string> errors;
    ASSERT_TRUE(RenderFonts(Faces(kThreeFonts), kSystemFontFolder, sources, errors));
    FontRasterizer face;
    ASSERT_TRUE(face.Open(std::string(kSystemFontFolder) + "/DejaVuSans.ttf", 14));
    const FontSource& outline = sources.fonts[0];
    for (const char32_t c : {U'A', U'j', U'W', U'.'}) {
        SCOPED_TRACE(static_cast<char>(c));
        const GlyphBitmap glyph = face.Render(c);
        // The four characters are ASCII, so the code point given to the rasterizer and the index
        // into the glyph records are the same number.
        const GlyphEntry& entry = outline.glyphs[static_cast<uint8_t>(c)];
        // The pen steps as the face says; the picture carries a one-pixel ring.
        EXPECT_EQ(entry.advance - entry.bearing, glyph.advance);
        // The ring moves the picture one pixel left, so bearing is 1 less the face's left offset.
        // With left 0 and a pen step of 9, bearing is 1 and advance is 10, and their difference is
        // 9 again.
        EXPECT_EQ(-entry.bearing, glyph.left - 1);
        EXPECT_EQ(entry.top, glyph.top + 1);
        // One ring pixel on each side makes the picture two wider than the bare glyph.
        EXPECT_EQ(entry.width, glyph.width + 2);
    }
    // Spacing differs by style: the outlined font has 1, while the plain font, which has no ring,
    // has 0.
    EXPECT_EQ(outline.spacing, 1);
    EXPECT_EQ(outline.baseline, outline.glyphs['H'].top + 1);
    EXPECT_EQ(sources.fonts[2].spacing, 0);
    // The letters the game composes get no pictures of their own; their base letters and
    // accents are there.
    for (const int composed : {196, 214, 220, 241, 249})
        EXPECT_EQ(outline.glyphs[static_cast<size_t>(composed)].width, 0);
    // The last two codes lie outside ASCII and yet must have whole pictures, unlike the composed
    // letters above.
    const int used[] = {'A', 'O', 'U', 'n', 'u', '.', '~', '`', 0xE9, 0x80};
    for (const int code : used) {
        EXPECT_GT(outline.glyphs[static_cast<size_t>(code)].width, 0) << code;
    }
}

// Three separate failures of RenderFonts share one set of sources. The errors are cleared before
// each new call, so that errors[0] belongs to the call just made.
TEST(FontWriterTest, TooSmallAnImageOrAMissingFaceIsReported) {
    GraphicsSources sources;
    sources.images = {GlyphImage(9, 64, 32)};
    std::vector<std::string> errors;
    EXPECT_FALSE(RenderFonts(Faces(kThreeFonts), kSystemFontFolder, sources, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("do not fit"), std::string::npos) << errors[0];

    // Back to the size that holds the three fonts, so that the missing face is the sole cause
    // left.
    sources.images = {GlyphImage(9, 512, 256)};
    errors.clear();
    EXPECT_FALSE(RenderFonts(Faces("1\t9\tNoSuchFace.ttf\t12\t100\tFFFFFF\t-\tplain\tx\n"), kSystemFontFolder, sources,
                             errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("NoSuchFace.ttf"), std::string::npos);

    errors.clear();
    // Glyph pictures need a key colour for their background, so an image that is not keyed must be
    // refused.
    sources.images[0].keyed = false;
    EXPECT_FALSE(RenderFonts(Faces(kThreeFonts), kSystemFontFolder, sources, errors));
    EXPECT_NE(errors[0].find("keyed"), std::string::npos);
}

// Two runs into separate sources must agree in the pixels as well as in the records that point
// into them. If packing order varied, the records would differ even where the letters looked the
// same.
TEST(FontWriterTest, TheSameTableRendersTheSameFontsEveryTime) {
    GraphicsSources first;
    GraphicsSources second;
    first.images = second.images = {GlyphImage(9, 512, 256)};
    std::vector<std::string> errors;
    ASSERT_TRUE(RenderFonts(Faces(kThreeFonts), kSystemFontFolder, first, errors));
    ASSERT_TRUE(RenderFonts(Faces(kThreeFonts), kSystemFontFolder, second, errors));
    EXPECT_EQ(first.glyphPictures[0].second.Rgb(), second.glyphPictures[0].second.Rgb());
    for (size_t f = 0; f < first.fonts.size(); ++f) {
        for (size_t code = 0; code < 256; ++code) {
            EXPECT_EQ(std::memcmp(&first.fonts[f].glyphs[code], &second.fonts[f].glyphs[code], sizeof(GlyphEntry)), 0);
        }
    }
    std::vector<uint8_t> bytes;
    std::string problem;
    ASSERT_TRUE(MakeGlyphPicture(first, first.images[0], bytes, problem)) << problem;
    EXPECT_EQ(bytes[0], 'B');
    // Byte 28 of a BMP file is the low byte of its bits per pixel, so this confirms the 16-bit
    // form that kBmp16 asks for.
    EXPECT_EQ(bytes[28], 16);
}

TEST(FontWriterTest, SmallFacesKeepTheirThinStrokesInTheLetterColour) {
    // On a dark panel only the letter colour shows: every letter and digit of the small shadowed
    // and outlined faces keeps a good share of its strokes in it.
    GraphicsSources sources;
    sources.images = {GlyphImage(9, 512, 256)};
    std::vector<std::string> errors;
    ASSERT_TRUE(RenderFonts(Faces("1\t9\tDejaVuSans.ttf\t10\t85\tE8DCB4\t1C140A\tshadow\tsmall\n"
                                  "2\t9\tDejaVuSans.ttf\t11\t100\tB4F0A0\t0C1C08\tshadow\tmessages\n"
                                  "3\t9\tDejaVuSans.ttf\t12\t88\tE8DCB4\t201008\toutline\tnarrow\n"),
                            kSystemFontFolder, sources, errors))
        << errors[0];
    const GeneratedArtCanvas& atlas = sources.glyphPictures[0].second;
    // In the order of the three rows above, because the loop takes the letter colour by font
    // index.
    const ArtColour colours[] = {{0xE8, 0xDC, 0xB4}, {0xB4, 0xF0, 0xA0}, {0xE8, 0xDC, 0xB4}};
    for (size_t f = 0; f < sources.fonts.size(); ++f) {
        for (const char c : std::string("ilj1!tfrIl|/7ABmw")) {
            const GlyphEntry& glyph = sources.fonts[f].glyphs[static_cast<uint8_t>(c)];
            int32_t letter = 0;
            int32_t drawn = 0;
            for (int32_t y = 0; y < glyph.height; ++y) {
                for (int32_t x = 0; x < glyph.width; ++x) {
                    const ArtColour pixel = atlas.At(glyph.sourceX + x, glyph.sourceY + y);
                    if (pixel == kArtKey) continue;
                    ++drawn;
                    if (pixel == colours[f]) ++letter;
                }
            }
            // At least a quarter of the drawn pixels must have the pure letter colour. Multiplying
            // avoids the rounding of a division: 21 drawn pixels need 6, where 21 / 4 would let 5
            // pass.
            EXPECT_GE(letter * 4, drawn) << "font " << f + 1 << " '" << c << "': " << letter << " of " << drawn;
            // Catches what the share cannot: a glyph with nothing drawn would satisfy 0 >= 0.
            EXPECT_GE(letter, 2) << "font " << f + 1 << " '" << c << "'";
        }
    }
}

TEST(FontWriterTest, TheKitsTableRendersEveryFontTheGameNames) {
    GraphicsSources sources;
    // A file that cannot be opened reads as an empty string, so a wrong path shows up only in the
    // steps that use the text.
    auto read = [](const std::string& relative) {
        std::ifstream in(ContentSourceFolder() + "/" + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::vector<std::string> errors;
    // Images come first because the fonts are drawn into pictures that this call describes.
    ASSERT_TRUE(ParseImageSources(read("data/gfx/images.tsv"), "images.tsv", sources.images, errors));
    ASSERT_TRUE(RenderKitFonts(read("data/gfx/fonts.tsv"), "fonts.tsv", kSystemFontFolder, sources, errors))
        << errors[0];
    // A lower bound, so that fonts can be added to the table without touching this test.
    ASSERT_GE(sources.fonts.size(), 14u);
    // Runs last, as it looks at the images and the fonts that the two calls above have filled in.
    EXPECT_TRUE(CheckGraphicsSources(sources, errors));
}

}  // namespace

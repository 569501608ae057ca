/*
 * Feeds small hand-written tables and pictures to the content kit and checks what comes out
 * against the bytes and messages expected. Table text is parsed into sources, the sources are
 * checked against each other, and pictures and the definition file are encoded into byte vectors
 * that the tests read back at fixed offsets. Refused input has to leave a message whose text names
 * the problem. One test runs the kit's own source folder through the same steps, so it depends on
 * those tables as well as on the code.
 */
#include "content/kit/BmpWriter.h"
#include "content/kit/ContentBuild.h"
#include "content/kit/ContentKit.h"
#include "content/kit/GeneratedArt.h"
#include "content/kit/GraphicsDefinitionSource.h"
#include "content/kit/GraphicsDefinitionWriter.h"
#include "content/kit/IndexedPictureWriter.h"
#include "engine/gfx/GraphicsDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The shift binds tighter than the or, so bytes 0x34 0x12 give 0x1234. The vector is indexed
// unchecked: the caller must know that both bytes exist, which is why sizes are asserted before
// most reads.
uint32_t Le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
// Le16 returns an unsigned 32-bit value, so shifting the high half by 16 cannot overflow a signed
// int.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }

// Twelve tab-separated columns, the count that the "expected 12" case relies on. A new column
// means changing the rows below as well.
const char* const kImageHeader =
    "number\tarchive\tentry\tkind\tgenerator\twidth\theight\tkeep\tkeyed\tevictable\tplacement\tlabel\n";
const char* const kCursorHeader = "number\timage\tshape\twidth\theight\thot_x\thot_y\tframes\tduration\tlabel\n";

// The first message, or "" when there is none.
std::string FirstError(const std::vector<std::string>& errors) { return errors.empty() ? "" : errors.front(); }

}  // namespace

// The table holds one row per rule, and each bad row is expected to break that rule first, since
// only the first message is compared.
TEST(GraphicsDefinitionTest, ImageRowsAreCheckedFieldByField) {
    struct Case {
        const char* row;
        const char* problem;  // part of the message, or null when the row is good
    };
    // The long entry name has 39 characters before its ".bmp" and 43 with it, so it is refused
    // only if the extension counts towards the limit of 39.
    const Case cases[] = {
        {"5\tGlobalPict.xcr\tA.bmp\tbmp24\tpanel\t10\t20\t2\t0\t1\t0\tok\n", nullptr},
        {"6\t-\t-\tblank\t-\t8\t8\t4\t1\t0\t3\tblank\n", nullptr},
        {"7\tGlobalPict.xcr\tA.tvb\ttvb\tbadge\t10\t20\t2\t1\t1\t0\tok\n", nullptr},
        {"5\tGlobalPict.xcr\tA.bmp\tbmp24\tpanel\t10\t20\n", "expected 12"},
        {"5\tGlobalPict.xcr\tA.bmp\tbmp32\tpanel\t10\t20\t2\t0\t1\t0\tx\n", "kind must be"},
        {"5\tGlobalPict.xcr\tA.bmp\ttvb\tbadge\t10\t20\t2\t0\t1\t0\tx\n", "must end in .tvb"},
        {"5\tGlobalPict.xcr\tA.png\tbmp8\tpanel\t10\t20\t2\t0\t1\t0\tx\n", "must end in .bmp"},
        {"5\tGlobalPict.xcr\tA.bmp\tblank\tpanel\t10\t20\t2\t0\t1\t0\tx\n", "blank surface"},
        {"5\tGlobalPict.xcr\tA.bmp\tbmp8\tpanel\t0\t20\t2\t0\t1\t0\tx\n", "width"},
        {"5\tGlobalPict.xcr\tA.bmp\tbmp8\tpanel\t10\t20\t5\t0\t1\t0\tx\n", "keep"},
        {"5\tGlobalPict.xcr\tA.bmp\tbmp8\tpanel\t10\t20\t2\t2\t1\t0\tx\n", "keyed"},
        {"5\tGlobalPict.xcr\tA.bmp\tbmp8\tpanel\t10\t20\t2\t0\t1\t5\tx\n", "placement"},
        {"5x\tGlobalPict.xcr\tA.bmp\tbmp8\tpanel\t10\t20\t2\t0\t1\t0\tx\n", "number"},
        {"5\tGlobalPict.xcr\tAVeryLongEntryNameThatCannotFitItsField.bmp\tbmp8\tpanel\t1\t1\t2\t0\t1\t0\tx\n",
         "longer than 39"},
        {"5\tGlobalPict.xcr\tA.bmp\tbmp8\t\t10\t20\t2\t0\t1\t0\tx\n", "needs a generator"},
    };
    for (const Case& c : cases) {
        // Fresh vectors for each case keep rows and messages of an earlier case out of the size
        // check and out of FirstError.
        std::vector<ImageSource> images;
        std::vector<std::string> errors;
        const bool ok = ParseImageSources(std::string(kImageHeader) + c.row, "images.tsv", images, errors);
        if (c.problem == nullptr) {
            EXPECT_TRUE(ok) << c.row << FirstError(errors);
            ASSERT_EQ(images.size(), 1u);
        } else {
            EXPECT_FALSE(ok) << c.row;
            EXPECT_NE(FirstError(errors).find(c.problem), std::string::npos) << FirstError(errors);
            EXPECT_NE(FirstError(errors).find("images.tsv:2: "), std::string::npos) << FirstError(errors);
        }
    }
}

TEST(GraphicsDefinitionTest, TablesRefuseRepeatsAndAWrongHeader) {
    std::vector<ImageSource> images;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseImageSources("number\tarchive\n1\tx\n", "images.tsv", images, errors));
    EXPECT_NE(FirstError(errors).find("header"), std::string::npos);
    errors.clear();
    // The second row clashes with the first in two ways, and both are reported: the number 3 comes
    // again, and A.bmp and a.BMP are one entry because case is ignored. The comment line between
    // header and rows must not count as a row.
    const std::string twice = std::string(kImageHeader) + "# comment\n" +
                              "3\tGlobalPict.xcr\tA.bmp\tbmp8\tpanel\t1\t1\t2\t0\t1\t0\tx\n" +
                              "3\tGlobalPict.xcr\ta.BMP\tbmp8\tpanel\t1\t1\t2\t0\t1\t0\tx\n";
    EXPECT_FALSE(ParseImageSources(twice, "images.tsv", images, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("listed twice"), std::string::npos);
    EXPECT_NE(errors[1].find("both make entry"), std::string::npos);

    std::vector<CursorSource> cursors;
    errors.clear();
    // The only cursor row carries number 2, so the numbering does not start at 1.
    EXPECT_FALSE(ParseCursorSources(std::string(kCursorHeader) + "2\t1\tarrow\t32\t32\t0\t0\t1\t0\tx\n", "cursors.tsv",
                                    cursors, errors));
    EXPECT_NE(FirstError(errors).find("numbered from 1"), std::string::npos);
    errors.clear();
    // A frame 32 wide has hot spots 0 to 31, so 32 is the first value outside. Two messages for
    // one row show that the parser goes on after its first complaint.
    EXPECT_FALSE(ParseCursorSources(std::string(kCursorHeader) + "1\t1\tarrow\t32\t32\t32\t0\t17\t0\tx\n",
                                    "cursors.tsv", cursors, errors));
    EXPECT_EQ(errors.size(), 2u);  // the hot spot lies outside the frame, and more than 16 frames
}

TEST(GraphicsDefinitionTest, CursorFramesMustFitAKeyedSheet) {
    GraphicsSources sources;
    std::vector<std::string> errors;
    // Image 1 is a keyed sheet of 64 by 32 that cursors 1 and 2 fill exactly: two frames of 32 by
    // 16 on top, four of 16 by 16 below. Image 2 is neither keyed nor drawn by the cursor
    // generator.
    ASSERT_TRUE(ParseImageSources(std::string(kImageHeader) +
                                      "1\tG.xcr\tC.bmp\tbmp8\tcursors\t64\t32\t4\t1\t0\t0\tc\n" +
                                      "2\tG.xcr\tP.bmp\tbmp8\tpanel\t64\t64\t4\t0\t0\t0\tp\n",
                                  "images.tsv", sources.images, errors));
    ASSERT_TRUE(ParseCursorSources(std::string(kCursorHeader) + "1\t1\tarrow\t32\t16\t0\t0\t2\t0\ta\n" +
                                       "2\t1\tbusy\t16\t16\t0\t0\t4\t100\tb\n" + "3\t2\tarrow\t8\t8\t0\t0\t1\t0\tc\n" +
                                       "4\t9\tarrow\t8\t8\t0\t0\t1\t0\td\n",
                                   "cursors.tsv", sources.cursors, errors));
    // Shapes stack from the top of their sheet, frames side by side.
    int32_t x = 0;
    int32_t y = 0;
    // The cursor is given by its index from 0, so 1 is the "busy" row. Its frame 3 starts at 3 *
    // 16 = 48, and y is 16, the height of the strip above.
    CursorFrameOrigin(sources.cursors, 1, 3, x, y);
    EXPECT_EQ(x, 48);
    EXPECT_EQ(y, 16);
    // Parsing accepted all four cursors, because references between the tables are only looked at
    // here. Exactly two errors also means that cursors 1 and 2 fit.
    EXPECT_FALSE(CheckGraphicsSources(sources, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("cursor 3: image 2 is not a keyed cursor sheet"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("cursor 4: image 9 is not in images.tsv"), std::string::npos) << errors[1];
    // Five frames of 16 pixels need 80 in a sheet 64 wide. Cutting the list to two cursors removes
    // the bad references, so the first message is about the fit.
    sources.cursors[1].frames = 5;
    errors.clear();
    sources.cursors.resize(2);
    EXPECT_FALSE(CheckGraphicsSources(sources, errors));
    EXPECT_NE(FirstError(errors).find("do not fit"), std::string::npos);
}

TEST(GraphicsDefinitionTest, BmpFilesHaveTheOneFormTheGameReads) {
    // Red in the top left corner and blue in the bottom right tell row order, column order and
    // channel order apart in one picture.
    GeneratedArtCanvas picture(3, 2, {0, 0, 0});
    picture.Set(0, 0, {255, 0, 0});
    picture.Set(2, 1, {0, 0, 255});
    for (const int32_t bits : {8, 16, 24}) {
        std::vector<uint8_t> bytes;
        std::string problem;
        ASSERT_TRUE(EncodeBmp(picture, bits, bytes, problem)) << problem;
        // Rows are padded to a multiple of four bytes. For three pixels that gives 4 bytes at 8
        // bits, 8 at 16 bits (from 6) and 12 at 24 bits (from 9).
        const size_t stride = (3 * static_cast<size_t>(bits) / 8 + 3) & ~size_t{3};
        // The two headers take 14 + 40 = 54 bytes, and an 8-bit file adds a palette of 256 entries
        // of four bytes.
        const size_t offset = 54 + (bits == 8 ? 1024 : 0);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(Le32(bytes, 2), bytes.size());
        EXPECT_EQ(Le32(bytes, 10), offset);
        EXPECT_EQ(Le32(bytes, 14), 40u);
        EXPECT_EQ(Le32(bytes, 18), 3u);
        EXPECT_EQ(Le32(bytes, 22), 2u);  // positive: rows from the bottom
        EXPECT_EQ(Le16(bytes, 28), static_cast<uint32_t>(bits));
        EXPECT_EQ(Le32(bytes, 30), 0u);
        EXPECT_EQ(bytes.size(), offset + 2 * stride);
        // The top row is stored last; its first pixel is red.
        const size_t top = offset + stride;
        if (bits == 24) {
            // Pixels are stored blue, green, red, so red is the third byte. In the bottom row
            // pixel 2 starts at 2 * 3 = 6, where its blue byte lies.
            EXPECT_EQ(bytes[top + 2], 255);
            EXPECT_EQ(bytes[offset + 6], 255);  // blue, bottom right
        } else if (bits == 16) {
            // Five bits a channel with the top bit clear: full red is 31 << 10 = 0x7C00 and full
            // blue is 0x001F.
            EXPECT_EQ(Le16(bytes, top), 0x7C00u);
            EXPECT_EQ(Le16(bytes, offset + 4), 0x001Fu);
        } else {
            // The palette order is left to the encoder, so the test follows the pixel's index into
            // the palette. An entry is blue, green, red and a zero byte.
            const uint8_t red = bytes[top];
            EXPECT_EQ(bytes[54 + 4 * red + 2], 255);
            EXPECT_EQ(bytes[54 + 4 * red + 3], 0);
        }
    }
    std::vector<uint8_t> bytes;
    std::string problem;
    EXPECT_FALSE(EncodeBmp(picture, 32, bytes, problem));
    EXPECT_FALSE(EncodeBmp(GeneratedArtCanvas(0, 4), 24, bytes, problem));
    // The high bits of x go into green, so all 300 colours differ: 43 gives (43, 0, 0) and 299
    // gives (43, 1, 0). That is more than an 8-bit palette can hold.
    GeneratedArtCanvas many(300, 1);
    for (int32_t x = 0; x < 300; ++x) many.Set(x, 0, {static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8), 0});
    EXPECT_FALSE(EncodeBmp(many, 8, bytes, problem));
    EXPECT_NE(problem.find("256"), std::string::npos);
}

TEST(GraphicsDefinitionTest, IndexedPicturesKeepMagentaAtIndexZero) {
    GeneratedArtCanvas picture(2, 2, kArtKey);
    picture.Set(1, 0, {255, 255, 255});
    picture.Set(0, 1, {0, 0, 255});
    picture.Set(1, 1, {255, 255, 255});
    std::vector<uint8_t> bytes;
    std::string problem;
    ASSERT_TRUE(EncodeIndexedPicture(picture, bytes, problem)) << problem;
    // One byte per pixel follows the palettes, with no padding even though a row is only two bytes
    // wide.
    ASSERT_EQ(bytes.size(), kTvbPixelOffset + 4);
    // Eight bytes are compared, so the zero that ends the seven letters is part of the signature.
    EXPECT_EQ(std::memcmp(bytes.data(), "TVK8BMP", 8), 0);
    EXPECT_EQ(Le16(bytes, 8), 2u);
    EXPECT_EQ(Le16(bytes, 10), 2u);
    EXPECT_EQ(bytes[14], kTvbTeamFirst);
    EXPECT_EQ(bytes[16], kTvbTeamLast);
    const std::vector<uint8_t> indices(bytes.begin() + kTvbPixelOffset, bytes.end());
    // Unlike in the BMP, the top row comes first. Index 0 is the key, and other colours get the
    // next index as they first appear: white 1, blue 2, then white again 1.
    EXPECT_EQ(indices, (std::vector<uint8_t>{0, 1, 2, 1}));
    // A palette is 256 colours of two bytes, hence the step of 512. Ordinary colours must be the
    // same in the palettes sampled: white at index 1, blue at index 2.
    for (const size_t palette : {size_t{0}, size_t{4}, size_t{31}}) {
        const size_t base = kTvbHeaderSize + palette * 512;
        EXPECT_EQ(Le16(bytes, base + 2), 0xFFFFu);
        EXPECT_EQ(Le16(bytes, base + 4), 0x001Fu);
    }
    // Palettes differ only in the team colour range.
    EXPECT_NE(Le16(bytes, kTvbHeaderSize + 2 * kTvbTeamFirst), Le16(bytes, kTvbHeaderSize + 512 + 2 * kTvbTeamFirst));
    // Index 0 is kept for magenta, so only kTvbTeamFirst - 1 colours fit below the team range.
    // This picture has one more than that.
    GeneratedArtCanvas crowded(kTvbTeamFirst, 1);
    for (int32_t x = 0; x < kTvbTeamFirst; ++x) crowded.Set(x, 0, {static_cast<uint8_t>(x), 1, 1});
    EXPECT_FALSE(EncodeIndexedPicture(crowded, bytes, problem));
}

TEST(GraphicsDefinitionTest, RecordsLandAtTheOffsetsTheLoaderReads) {
    GraphicsSources sources;
    std::vector<std::string> errors;
    // Only numbers 2 and 4 are listed, which leaves gaps at 1 and 3 for the encoder to fill.
    ASSERT_TRUE(ParseImageSources(std::string(kImageHeader) +
                                      "2\tGamePicts.xcr\tH.bmp\tbmp24\thold\t64\t48\t1\t0\t1\t3\thold\n" +
                                      "4\tGlobalPict.xcr\tC.bmp\tbmp8\tcursors\t64\t16\t4\t1\t0\t0\tsheet\n",
                                  "images.tsv", sources.images, errors));
    ASSERT_TRUE(ParseCursorSources(std::string(kCursorHeader) + "1\t4\tbusy\t16\t16\t7\t8\t4\t120\tbusy\n",
                                   "cursors.tsv", sources.cursors, errors));
    ASSERT_TRUE(ParseFontSources("number\timage\tbaseline\tspace\tspacing\tadvance\tlabel\n1\t4\t10\t3\t1\t6\tf\n",
                                 "fonts.tsv", sources.fonts, errors));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeGraphicsDefinition(sources, bytes, errors));
    // Records are found by number, so the highest number sets the count: four images for two rows.
    // The exact sum also rules out padding between the sections.
    ASSERT_EQ(bytes.size(),
              sizeof(XcgFileHeader) + 4 * sizeof(ImageRecord) + sizeof(CursorRecord) + sizeof(FontRecord));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "xcg File 1.00");
    EXPECT_EQ(Le32(bytes, offsetof(XcgFileHeader, imageCount)), 4u);
    EXPECT_EQ(Le32(bytes, offsetof(XcgFileHeader, cursorCount)), 1u);
    EXPECT_EQ(Le32(bytes, offsetof(XcgFileHeader, fontCount)), 1u);
    EXPECT_EQ(Le32(bytes, offsetof(XcgFileHeader, animationCount)), 0u);

    // Turns an image number, counted from 1, into the offset of its record.
    auto image = [&](int32_t n) { return sizeof(XcgFileHeader) + sizeof(ImageRecord) * static_cast<size_t>(n - 1); };
    // A number the table skips is a small blank surface that is never evicted.
    EXPECT_EQ(bytes[image(1) + offsetof(ImageRecord, entryName)], 0);
    EXPECT_EQ(Le32(bytes, image(1) + offsetof(ImageRecord, width)), 8u);
    EXPECT_EQ(bytes[image(1) + offsetof(ImageRecord, evictable)], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[image(2) + offsetof(ImageRecord, archiveName)])),
              "GamePicts.xcr");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[image(2) + offsetof(ImageRecord, entryName)])), "H.bmp");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[image(2)])), "hold");
    EXPECT_EQ(Le32(bytes, image(2) + offsetof(ImageRecord, height)), 48u);
    EXPECT_EQ(Le32(bytes, image(2) + offsetof(ImageRecord, keepClass)), 1u);
    EXPECT_EQ(bytes[image(2) + offsetof(ImageRecord, evictable)], 1);
    EXPECT_EQ(bytes[image(2) + offsetof(ImageRecord, placement)], 3);
    EXPECT_EQ(bytes[image(4) + offsetof(ImageRecord, keyed)], 1);

    // One past the last image number is where the cursor records start, so this must change if the
    // table above gets more images.
    const size_t cursor = image(5);
    EXPECT_EQ(Le32(bytes, cursor + offsetof(CursorRecord, image)), 4u);
    EXPECT_EQ(Le32(bytes, cursor + offsetof(CursorRecord, frameCount)), 4u);
    EXPECT_EQ(Le32(bytes, cursor + offsetof(CursorRecord, hotSpotX)), 7u);
    EXPECT_EQ(Le32(bytes, cursor + offsetof(CursorRecord, hotSpotY)), 8u);
    // The fourth frame of the strip, index 3, starts at 3 * 16 = 48 in the sheet.
    const size_t lastFrame = cursor + offsetof(CursorRecord, frames) + 3 * sizeof(XcgFrame);
    EXPECT_EQ(Le32(bytes, lastFrame + offsetof(XcgFrame, sourceX)), 48u);
    EXPECT_EQ(Le32(bytes, lastFrame + offsetof(XcgFrame, duration)), 120u);
    // The slot after the last used frame must stay zero.
    EXPECT_EQ(Le32(bytes, lastFrame + sizeof(XcgFrame) + offsetof(XcgFrame, duration)), 0u);

    const size_t font = cursor + sizeof(CursorRecord);
    EXPECT_EQ(Le32(bytes, font + offsetof(FontRecord, image)), 4u);
    EXPECT_EQ(Le32(bytes, font + offsetof(FontRecord, baseline)), 10u);
    // Glyph entries are indexed by character code. 'A' takes the font row's advance of 6, but its
    // width stays 0.
    const size_t glyphA = font + offsetof(FontRecord, glyphs) + sizeof(GlyphEntry) * 'A';
    EXPECT_EQ(Le32(bytes, glyphA + offsetof(GlyphEntry, advance)), 6u);
    EXPECT_EQ(Le32(bytes, glyphA + offsetof(GlyphEntry, width)), 0u);
}

TEST(GraphicsDefinitionTest, TheShippedTablesNameEveryImageTheGameNeeds) {
    ContentBuild build(ContentSourceFolder());
    GraphicsSources sources;
    ASSERT_TRUE(ReadGraphicsSources(build, sources)) << FirstError(build.Errors());
    ASSERT_FALSE(sources.images.empty());
    EXPECT_GE(sources.images.back().number, 486);
    // The start-up preload and the hold picture are pictures, not blank surfaces.
    for (const int32_t n : {3, 1, 56, 58, 57, 279, 280, 281, 322, 399, 336, 374, 387, 486}) {
        const ImageSource* image = FindImageSource(sources.images, n);
        // An assertion rather than an expectation, because the pointer is used on the next line.
        ASSERT_NE(image, nullptr) << n;
        EXPECT_NE(image->kind, PictureKind::kBlank) << n;
    }
    ASSERT_GE(sources.cursors.size(), 5u);
    EXPECT_GE(sources.fonts.size(), 14u);
    // Every generator draws what its table asks, in the kind it names.
    for (const ImageSource& image : sources.images) {
        if (image.kind == PictureKind::kBlank) continue;
        std::vector<uint8_t> bytes;
        std::string problem;
        // The cursor list goes along because cursor sheets are drawn from the rows that refer to
        // them.
        EXPECT_TRUE(MakeImagePicture(image, sources.cursors, bytes, problem)) << image.number << ": " << problem;
    }
}

TEST(GraphicsDefinitionTest, GeneratorsAreKnownByName) {
    ImageSource image;
    image.number = 9;
    image.width = 4;
    image.height = 4;
    image.generator = "nonesuch";
    GeneratedArtCanvas canvas(0, 0);
    std::string problem;
    EXPECT_FALSE(GenerateArt(image, {}, canvas, problem));
    EXPECT_NE(problem.find("nonesuch"), std::string::npos);
    image.generator = "cursors";
    // The cursor refers to image 9 and its one frame of 4 by 4 fills the sheet, so the unknown
    // shape is the only thing left to refuse.
    CursorSource odd;
    odd.number = 1;
    odd.image = 9;
    odd.shape = "spiral";
    odd.width = 4;
    odd.height = 4;
    odd.frames = 1;
    EXPECT_FALSE(GenerateArt(image, {odd}, canvas, problem));
    EXPECT_NE(problem.find("spiral"), std::string::npos);
}

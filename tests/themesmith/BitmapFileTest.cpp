/*
 * Checks the BMP reader and writer with files built in memory. MakeBmp turns a BmpLayout and a
 * colour function into file bytes, Decode hands them to DecodeBitmap, and At reads the pixels back
 * from the top down, so a decoded pixel can be compared with the colour function at the same
 * coordinates. Refused input is judged by its PictureProblemKind. The writer is checked at chosen
 * bytes and then by decoding what it wrote.
 */
#include "tests/themesmith/ThemeTestSupport.h"
#include "themesmith/BitmapFile.h"

#include <gtest/gtest.h>

namespace {

PictureProblemKind Decode(const std::string& bytes, BitmapPixels* pixels, int32_t* bits = nullptr) {
    return DecodeBitmap(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), pixels, bits);
}

// Pixels are stored bottom row first and as blue, green, red. With a height of 5, yFromTop 0 reads
// stored row 4; the bytes are swapped into red, green, blue to match what Pattern returns.
TestRgb At(const BitmapPixels& pixels, int32_t x, int32_t yFromTop) {
    const uint8_t* p = pixels.At(x, pixels.height - 1 - yFromTop);
    return {p[2], p[1], p[0]};
}

// Multiples of 8 leave the low three bits clear, so a colour survives 5-bit and 6-bit fields
// unchanged and one expectation serves the 24-bit and 16-bit cases. The largest value used on a 7
// x 5 picture is (6 + 4) * 8 = 80.
TestRgb Pattern(int32_t x, int32_t y) {
    return {static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), static_cast<uint8_t>((x + y) * 8)};
}

}  // namespace

TEST(BitmapFile, ReadsEveryDepthWithOddWidthsAndLaterHeaders) {
    struct Case {
        const char* what;
        BmpLayout layout;
    };
    std::vector<Case> cases;
    BmpLayout layout;
    // A width of 7 forces row padding at both depths: 21 pixel bytes grow to 24 at 24 bits, and 14
    // grow to 16 at 16 bits. A reader that skipped the padding would shear the rows after the
    // first.
    layout.width = 7;
    layout.height = 5;
    cases.push_back({"24 bits, odd width", layout});
    // The one layout is changed step by step and copied into each case, so a setting stays in
    // force until it is set again; gap has to go back to 0 below for that reason.
    layout.infoSize = 124;
    layout.gap = 10;
    cases.push_back({"24 bits, V5 header, pixels further on", layout});
    layout.infoSize = 108;
    layout.bits = 16;
    layout.gap = 0;
    cases.push_back({"16 bits, V4 header", layout});
    layout.infoSize = 40;
    layout.compression = 3;
    layout.masks[0] = 0xF800;
    layout.masks[1] = 0x07E0;
    layout.masks[2] = 0x001F;
    cases.push_back({"16 bits 5-6-5 bit fields", layout});
    // Keeps the compression and masks of the case before and changes the header size alone.
    layout.infoSize = 124;
    cases.push_back({"16 bits 5-6-5 bit fields in a V5 header", layout});

    for (const Case& c : cases) {
        BitmapPixels pixels;
        int32_t bits = 0;
        ASSERT_EQ(Decode(MakeBmp(c.layout, Pattern), &pixels, &bits), kPictureOk) << c.what;
        EXPECT_EQ(bits, c.layout.bits) << c.what;
        // The sizes are asserted before the loops, since At would index outside the pixel buffer
        // of a smaller picture.
        ASSERT_EQ(pixels.width, 7) << c.what;
        ASSERT_EQ(pixels.height, 5) << c.what;
        for (int32_t y = 0; y < 5; ++y) {
            for (int32_t x = 0; x < 7; ++x) {
                ASSERT_EQ(At(pixels, x, y), Pattern(x, y)) << c.what << " " << x << "," << y;
            }
        }
    }
}

TEST(BitmapFile, SixteenBitWordsScaleByEight) {
    BmpLayout layout;
    layout.bits = 16;
    // 0x7FFF: every 5-bit field full; the top bit means nothing.
    std::string bytes = MakeBmp(layout, [](int32_t, int32_t) { return TestRgb{0, 0, 0}; });
    // Offset 54 is the first stored pixel, after 14 bytes of file header and 40 of info header.
    // Both bytes at 0xFF also set the unused top bit; each field is then 31, and 31 * 8 = 248.
    // At(0, 0) finds this pixel only while the default layout is one row high.
    bytes[54] = static_cast<char>(0xFF);
    bytes[55] = static_cast<char>(0xFF);
    BitmapPixels pixels;
    ASSERT_EQ(Decode(bytes, &pixels), kPictureOk);
    EXPECT_EQ(At(pixels, 0, 0), (TestRgb{248, 248, 248}));
}

TEST(BitmapFile, EightBitPicturesTakeColoursFromTheirPalette) {
    BmpLayout layout;
    layout.width = 3;
    layout.height = 2;
    layout.bits = 8;
    layout.coloursUsed = 2;
    layout.palette = {{10, 20, 30}, {200, 100, 50}};
    // Index 5 lies beyond the two colours the file has: black.
    const std::string bytes =
        MakeBmp(layout, [](int32_t x, int32_t) { return TestRgb{static_cast<uint8_t>(x == 2 ? 5 : x), 0, 0}; });
    BitmapPixels pixels;
    int32_t bits = 0;
    ASSERT_EQ(Decode(bytes, &pixels, &bits), kPictureOk);
    EXPECT_EQ(bits, 8);
    // The red value given to MakeBmp serves as the palette index here, so column 0 takes colour 0
    // and column 1 takes colour 1 in both rows.
    EXPECT_EQ(At(pixels, 0, 1), (TestRgb{10, 20, 30}));
    EXPECT_EQ(At(pixels, 1, 0), (TestRgb{200, 100, 50}));
    EXPECT_EQ(At(pixels, 2, 0), (TestRgb{0, 0, 0}));
}

TEST(BitmapFile, RefusesWhatItCannotRead) {
    const auto black = [](int32_t, int32_t) { return TestRgb{}; };
    struct Case {
        const char* what;
        std::string bytes;
        PictureProblemKind kind;
    };
    std::vector<Case> cases;
    // The cases start from a sound 4 x 4 picture of 24 bits and spoil one aspect, so the expected
    // kind can be traced to that aspect.
    BmpLayout layout;
    layout.width = 4;
    layout.height = 4;
    cases.push_back({"not BM", "PK" + MakeBmp(layout, black).substr(2), kPictureNotBmp});
    cases.push_back({"one byte", "B", kPictureNotBmp});
    cases.push_back({"header cut short", MakeBmp(layout, black).substr(0, 53), kPictureBadFile});
    // The pixels need 4 * 4 * 3 = 48 bytes; 47 leaves the last one out, as 53 above leaves the
    // header one byte short.
    cases.push_back({"pixels cut short", MakeBmp(layout, black).substr(0, 54 + 47), kPictureBadFile});
    BmpLayout deep = layout;
    deep.bits = 32;
    cases.push_back({"32 bits", MakeBmp(deep, black), kPictureBadDepth});
    BmpLayout mono = layout;
    mono.bits = 1;
    cases.push_back({"1 bit", MakeBmp(mono, black), kPictureBadDepth});
    BmpLayout topDown = layout;
    topDown.topDown = true;
    cases.push_back({"top-down", MakeBmp(topDown, black), kPictureBadDimensions});
    BmpLayout empty = layout;
    empty.width = 0;
    cases.push_back({"no width", MakeBmp(empty, black), kPictureBadDimensions});
    BmpLayout huge = layout;
    huge.width = 20000;
    huge.height = 1;
    cases.push_back({"too wide", MakeBmp(huge, black), kPictureBadDimensions});
    BmpLayout rle = layout;
    rle.bits = 8;
    rle.compression = 1;
    cases.push_back({"run-length", MakeBmp(rle, black), kPictureBadFile});
    BmpLayout oddFields = layout;
    oddFields.bits = 16;
    oddFields.compression = 3;
    oddFields.masks[0] = 0xF00;
    cases.push_back({"unknown bit fields", MakeBmp(oddFields, black), kPictureBadFile});
    BmpLayout core = layout;
    core.infoSize = 12;
    cases.push_back({"12-byte header", MakeBmp(core, black), kPictureBadFile});
    BmpLayout manyColours = layout;
    manyColours.bits = 8;
    manyColours.coloursUsed = 300;
    cases.push_back({"more than 256 colours", MakeBmp(manyColours, black), kPictureBadFile});
    std::string pastEnd = MakeBmp(layout, black);
    // Byte 10 is the low byte of the pixel offset. It becomes 240, while the file is 54 + 48 = 102
    // bytes long.
    pastEnd[10] = static_cast<char>(0xF0);
    cases.push_back({"pixel offset past the file", pastEnd, kPictureBadFile});

    for (const Case& c : cases) {
        BitmapPixels pixels;
        EXPECT_EQ(Decode(c.bytes, &pixels), c.kind) << c.what;
    }
}

TEST(BitmapFile, WritesThePaddedTwentyFourBitForm) {
    BitmapPixels pixels;
    pixels.width = 303;
    pixels.height = 2;
    // A value other than zero lets the padding, which must be 0, be told from pixel bytes.
    pixels.bgr.assign(303 * 2 * 3, 0x11);
    const std::vector<uint8_t> bytes = EncodeBitmap24(pixels);
    // Rows of 909 pixel bytes padded to 912.
    ASSERT_EQ(bytes.size(), 54u + 2 * 912);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // The size, 1878, needs two bytes, so the low and high bytes are joined; the shift binds
    // tighter than the or.
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 54 + 2 * 912);
    EXPECT_EQ(bytes[10], 54);
    EXPECT_EQ(bytes[14], 40);
    EXPECT_EQ(bytes[28], 24);
    EXPECT_EQ(bytes[54 + 909], 0);
    EXPECT_EQ(bytes[54 + 912], 0x11);
    BitmapPixels back;
    ASSERT_EQ(DecodeBitmap(bytes.data(), bytes.size(), &back, nullptr), kPictureOk);
    EXPECT_EQ(back.width, 303);
    // The decoded buffer holds 303 * 2 * 3 = 1818 bytes: the padding must not come back with the
    // pixels.
    EXPECT_EQ(back.bgr, pixels.bgr);
}

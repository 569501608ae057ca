// The frame decoder against the per-pixel reference of SpriteTestSheets.h, which reads the
// sheet's cells directly and applies the draw-mode rules one pixel at a time.

#include "engine/sprites/PixelEffects.h"
#include "engine/sprites/SpriteFrameDecoder.h"
#include "engine/sprites/SpriteSet.h"
#include "tests/engine/sprites/SpriteTestSheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using namespace sprite_test;

// A destination with a two-pixel border and a padded pitch, filled with varied colours.
struct Canvas {
    // The width and height include the border. A box 20 pixels wide gives a width of 24 and a
    // stride of 27, so each row ends in three padding pixels, which the comparison checks too.
    int width;
    int height;
    int stride;   // in pixels
    std::vector<uint16_t> pixels;

    Canvas(int w, int h, uint32_t seed) : width(w + 4), height(h + 4), stride(w + 7) {
        pixels.resize(static_cast<size_t>(stride * height));
        for (auto& p : pixels) {
            // The generator relies on unsigned arithmetic wrapping around. The upper half of each
            // state becomes the pixel, as the low bits of such a sequence repeat quickly.
            seed = seed * 1103515245u + 12345u;
            p = static_cast<uint16_t>(seed >> 16);
        }
    }
    // The box begins at row 2, column 2. The decoder gets this address, so a write slightly before
    // or after the box lands in the border, where it can be seen, and stays inside the vector.
    uint8_t* Origin() { return reinterpret_cast<uint8_t*>(&pixels[static_cast<size_t>(2 * stride + 2)]); }
    int Pitch() const { return stride * 2; }
};

// DrawAndCompare carries most of the tests: it draws one box into a new canvas and computes every
// pixel again with ReferencePixel. The decoder's operation table and palette index are globals, so
// TearDown resets the ready flag and the index for the next test.
class DrawFrameDecoderTest : public ::testing::Test {
protected:
    void TearDown() override {
        gSpriteOpsReady = false;
        gSpritePaletteIndex = 0;
    }

    // Draws the box and compares every pixel of the canvas, border included, with the reference.
    // Returns the number of differing pixels (reporting the first few).
    int DrawAndCompare(const TestSheet& sheet, const SpritePicture& picture, int palette, int sx, int sy, int w,
                       int h, int a, int b, bool is555) {
        // A table that is already filled would be kept even if the layout differs, so the flag is
        // cleared to have it built for this call's layout.
        gSpriteOpsReady = false;
        const Ops& ops = is555 ? kOps555 : kOps565;
        Canvas canvas(w, h, static_cast<uint32_t>(sx * 31 + sy * 7 + a * 3 + b));
        // The reference needs the pixels as they were before the draw, both for blending and for
        // everything that must remain untouched.
        const std::vector<uint16_t> before = canvas.pixels;
        SpriteFrameDecoder::Draw(picture, static_cast<int16_t>(palette), sx, sy, w, h, canvas.Origin(), canvas.Pitch(),
                                 a, b, is555);
        // A mode outside 0 to 29 has to act like mode 0, so -4, 30 and 255 are all looked up as 0.
        const int ra = a < 0 || a > 29 ? 0 : a;
        const int rb = b < 0 || b > 29 ? 0 : b;
        gSpritePaletteIndex = static_cast<int16_t>(palette);
        int failures = 0;
        for (int y = 0; y < canvas.height; ++y) {
            for (int x = 0; x < canvas.stride; ++x) {
                const size_t i = static_cast<size_t>(y * canvas.stride + x);
                // Canvas pixel (2, 2) is the box's first pixel and shows sheet cell (sx, sy). With
                // sx = -5, canvas column 2 is sheet column -5, and the sheet itself begins at
                // canvas column 7.
                const int col = sx + x - 2;
                const int row = sy + y - 2;
                const bool inBox = x >= 2 && y >= 2 && x < 2 + w && y < 2 + h;
                const bool inSheet = col >= 0 && row >= 0 && col < sheet.width && row < sheet.height;
                // A pixel must be in the box and on the sheet to be drawn. All others, including
                // the border and the padding, must keep their old value.
                const uint16_t want = inBox && inSheet
                                          ? ReferencePixel(sheet.At(col, row), before[i], ra, rb, picture, palette, ops)
                                          : before[i];
                // All differences are counted, but only the first three are reported.
                if (canvas.pixels[i] != want && ++failures <= 3) {
                    ADD_FAILURE() << "modes " << a << "/" << b << (is555 ? " 555" : " 565") << " box x " << sx
                                  << " y " << sy << " w " << w << ": pixel (" << x - 2 << ", " << y - 2 << ") got "
                                  << std::hex << canvas.pixels[i] << " want " << want;
                }
            }
        }
        return failures;
    }
};

TEST_F(DrawFrameDecoderTest, EveryLeftOffsetOfAWideSheet) {
    for (bool rs : {true, false}) {
        const TestSheet sheet = RandomSheet(400, 5, rs, rs ? 7u : 8u);
        const auto picture = MakePicture(sheet, false);
        const int modes[][2] = {{0, 0}, {1, 0}, {1, 8}, {1, 9}, {1, 10}, {1, 13}, {11, 9}};
        for (const auto& m : modes) {
            // Starting at every column makes the decoder enter the row data at every possible
            // place, in the middle of runs too.
            for (int sx = 0; sx < 400; ++sx) {
                // Widths that end inside runs as well as at the sheet's edge.
                const int w = std::min(17 + sx % 60, 400 - sx);
                // The widths run from 17 to 76 and shrink near the right edge, down to 1 at column
                // 399. The layout alternates with the offset, and the test stops at the first box
                // that differs.
                if (DrawAndCompare(sheet, *picture, 2, sx, 0, w, 5, m[0], m[1], sx % 2 == 0) > 0) return;
            }
        }
    }
}

TEST_F(DrawFrameDecoderTest, EntersTransparentAndShadowRunsAtEveryOffset) {
    // One row: 20 transparent, 30 shadow, 5 pixels, a 200-pixel transparent run across the strip
    // edge, 100 shadow, pixels, then transparent to the end (an end code).
    TestSheet sheet(420, 1, true);
    // The resulting columns are: shadow 20 to 49, pixels 50 to 54, transparent 55 to 254, shadow
    // 255 to 354, then fifteen pixels at 355 to 369, and transparent up to 419.
    int x = 20;
    for (int i = 0; i < 30; ++i) sheet.At(x++, 0) = kShadow;
    for (int i = 0; i < 5; ++i) sheet.At(x++, 0) = 10 + i;
    x += 200;
    for (int i = 0; i < 100; ++i) sheet.At(x++, 0) = kShadow;
    for (int v = 239; v <= 254; ++v) {
        if (v != 250) sheet.At(x++, 0) = v;   // 250 is the shadow code here
    }
    for (bool zeroRuns : {false, true}) {
        const auto picture = MakePicture(sheet, false, zeroRuns);
        for (const auto& m : {std::pair{0, 0}, std::pair{1, 0}, std::pair{5, 12}}) {
            for (int sx = 0; sx < 420; ++sx) {
                // A width of 1 enters and leaves within the same run, while 64 can span several
                // short ones.
                for (int w : {1, 9, 64}) {
                    if (sx + w > 420) continue;
                    if (DrawAndCompare(sheet, *picture, 0, sx, 0, w, 1, m.first, m.second, false) > 0) return;
                }
            }
        }
    }
}

TEST_F(DrawFrameDecoderTest, ShadowRunIsCutAtTheBoxEdgeAndEndCodeLeavesTheRest) {
    TestSheet sheet(8, 1, true);
    sheet.At(0, 0) = 7;
    for (int i = 1; i < 8; ++i) sheet.At(i, 0) = kShadow;
    const auto picture = MakePicture(sheet, false);
    std::vector<uint16_t> row(12, 0x1234);
    // The pitch of 24 bytes matches the twelve pixels of the row. The box ends after four pixels,
    // in the middle of the seven-pixel shadow run.
    SpriteFrameDecoder::Draw(*picture, 1, 0, 0, 4, 1, reinterpret_cast<uint8_t*>(row.data()), 24, 0, 0, false);
    EXPECT_EQ(row[0], picture->palettes[1][7]);
    // With modes 0/0 a shadow is painted in the palette's entry 250 and does not darken the
    // background.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(row[i], picture->palettes[1][250]) << i;
    for (int i = 4; i < 12; ++i) EXPECT_EQ(row[i], 0x1234) << i;

    TestSheet early(8, 1, false);
    early.At(0, 0) = 3;   // then transparent: the stream ends after one pixel
    const auto ended = MakePicture(early, false);
    std::vector<uint16_t> row2(8, 0x4321);
    SpriteFrameDecoder::Draw(*ended, 0, 0, 0, 8, 1, reinterpret_cast<uint8_t*>(row2.data()), 16, 0, 0, false);
    EXPECT_EQ(row2[0], ended->palettes[0][3]);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(row2[i], 0x4321) << i;
}

TEST_F(DrawFrameDecoderTest, EveryModePairOnEveryFormat) {
    const TestSheet rs = RandomSheet(150, 6, true, 11);
    const TestSheet rl = RandomSheet(150, 6, false, 12);
    const auto rsPicture = MakePicture(rs, false);
    const auto rlPicture = MakePicture(rl, false);
    const auto indexedPicture = MakePicture(rl, true);
    // Besides valid modes the list holds 30, 255 and -4, which must behave like 0. The loop over a
    // likewise goes beyond the valid range at both ends, from -1 to 31.
    const int partners[] = {0, 1, 2, 7, 8, 10, 11, 13, 15, 16, 29, 30, 255, -4};
    for (bool is555 : {true, false}) {
        for (int a = -1; a <= 31; ++a) {
            for (int b : partners) {
                int failures = DrawAndCompare(rs, *rsPicture, 4, 3, 0, 140, 6, a, b, is555);
                // The pair is repeated in reverse order, so every value of a is tried as the
                // second mode as well.
                failures += DrawAndCompare(rs, *rsPicture, 4, 3, 0, 140, 6, b, a, is555);
                failures += DrawAndCompare(rl, *rlPicture, 6, 0, 1, 150, 5, a, b, is555);
                failures += DrawAndCompare(rl, *indexedPicture, 6, 5, 1, 130, 5, a, b, is555);
                failures += DrawAndCompare(rl, *indexedPicture, 6, 5, 1, 130, 5, b, a, is555);
                if (failures > 0) return;
            }
        }
    }
}

TEST_F(DrawFrameDecoderTest, BoxesReachingOutsideTheSheetDrawOnlyTheSheet) {
    const TestSheet sheet = RandomSheet(140, 10, true, 21);
    const auto rle = MakePicture(sheet, false);
    const auto indexed = MakePicture(sheet, true);
    // In turn: over the top left corner, leaving cells 0 to 14 by 0 to 4; over the bottom right
    // corner; wholly to the left; wholly below; and the single last cell.
    const int boxes[][4] = {{-5, -3, 20, 8}, {130, 6, 30, 10}, {-200, 0, 100, 5}, {0, 12, 10, 4}, {139, 9, 1, 1}};
    for (const auto& box : boxes) {
        EXPECT_EQ(DrawAndCompare(sheet, *rle, 0, box[0], box[1], box[2], box[3], 0, 0, false), 0);
        EXPECT_EQ(DrawAndCompare(sheet, *indexed, 0, box[0], box[1], box[2], box[3], 9, 0, false), 0);
    }
}

TEST_F(DrawFrameDecoderTest, DamagedDataNeverReachesOutsideTheBlockOrTheBox) {
    const TestSheet sheet = RandomSheet(300, 4, true, 31);
    const auto whole = MakePicture(sheet, false);
    // Cut blocks: the table, the offsets or the streams end early. The picture's block is copied
    // to an exact-size allocation so a sanitizer sees any read beyond it.
    for (int32_t size = 0; size <= whole->dataSize; size += 3) {
        // A new picture is made for each size because the cut replaces its block. Steps of 3 also
        // end the block in the middle of multi-byte values.
        auto cut = MakePicture(sheet, false);
        cut->dataSize = size;
        cut->pixels = std::make_unique<uint8_t[]>(static_cast<size_t>(size));
        std::memcpy(cut->pixels.get(), whole->pixels.get(), static_cast<size_t>(size));
        Canvas canvas(290, 4, 5);
        const std::vector<uint16_t> before = canvas.pixels;
        SpriteFrameDecoder::Draw(*cut, 0, 5, 0, 290, 4, canvas.Origin(), canvas.Pitch(), 1, 0, false);
        for (int y = 0; y < canvas.height; ++y) {
            for (int x = 0; x < canvas.stride; ++x) {
                const bool inBox = x >= 2 && y >= 2 && x < 292 && y < 6;
                const size_t i = static_cast<size_t>(y * canvas.stride + x);
                if (!inBox) {
                    // Damaged data may leave any content inside the box, so only the pixels around
                    // it are compared.
                    ASSERT_EQ(canvas.pixels[i], before[i]) << "size " << size;
                }
            }
        }
    }
    // Offsets that point past the block draw nothing for their rows.
    auto wild = MakePicture(sheet, false);
    // The 48 bytes correspond to four-byte offsets for four rows in three strips, as a row of 300
    // pixels needs three strips of 128.
    for (int i = 0; i < 4 * 3 * 4; ++i) wild->pixels[i] = 0xFF;
    Canvas canvas(300, 4, 9);
    const std::vector<uint16_t> before = canvas.pixels;
    SpriteFrameDecoder::Draw(*wild, 0, 0, 0, 300, 4, canvas.Origin(), canvas.Pitch(), 0, 0, false);
    EXPECT_EQ(canvas.pixels, before);
}

TEST_F(DrawFrameDecoderTest, OperationTableIsFilledOnlyWhenEffectsNeedIt) {
    const TestSheet sheet = RandomSheet(40, 3, true, 41);
    const auto rle = MakePicture(sheet, false);
    const auto indexed = MakePicture(sheet, true);
    Canvas canvas(40, 3, 1);

    gSpriteOpsReady = false;
    // Modes 0/0 on a run-length picture copy palette colours without the operation table, so the
    // flag stays down. An indexed picture needs the table even with the same modes.
    SpriteFrameDecoder::Draw(*rle, 0, 0, 0, 40, 3, canvas.Origin(), canvas.Pitch(), 0, 0, true);
    EXPECT_FALSE(gSpriteOpsReady);
    SpriteFrameDecoder::Draw(*indexed, 0, 0, 0, 40, 3, canvas.Origin(), canvas.Pitch(), 0, 0, true);
    EXPECT_TRUE(gSpriteOpsReady);
    EXPECT_EQ(gSpritePixelOps.halveRun, HalveRun555);

    // Once filled, a later draw on the other layout keeps the first table.
    SpriteFrameDecoder::Draw(*rle, 0, 0, 0, 40, 3, canvas.Origin(), canvas.Pitch(), 1, 0, false);
    // The ready flag alone decides whether the table is built, so changing the pixel layout takes
    // effect only after the flag has been cleared, as done next.
    EXPECT_EQ(gSpritePixelOps.halveRun, HalveRun555);

    gSpriteOpsReady = false;
    SpriteFrameDecoder::Draw(*rle, 0, 0, 0, 40, 3, canvas.Origin(), canvas.Pitch(), 1, 0, false);
    EXPECT_TRUE(gSpriteOpsReady);
    EXPECT_EQ(gSpritePixelOps.halveRun, HalveRun565);
}

TEST_F(DrawFrameDecoderTest, PaletteOutsideZeroToSevenDrawsNothing) {
    const TestSheet sheet = RandomSheet(20, 2, false, 51);
    const auto picture = MakePicture(sheet, false);
    // -1 and 8 are the nearest values outside the eight palettes. The whole canvas is compared, so
    // not even transparent or shadow handling may leave a mark.
    for (int palette : {-1, 8, 300}) {
        Canvas canvas(20, 2, 3);
        const std::vector<uint16_t> before = canvas.pixels;
        SpriteFrameDecoder::Draw(*picture, static_cast<int16_t>(palette), 0, 0, 20, 2, canvas.Origin(), canvas.Pitch(),
                                 0, 0, false);
        EXPECT_EQ(canvas.pixels, before) << palette;
    }
}

}  // namespace

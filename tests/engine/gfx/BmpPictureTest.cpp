/*
 * Builds small BMP files in memory, puts them through BmpPicture and checks either the 16-bit
 * pixels that come out or that the file is refused. The pixel tests share Convert, which parses
 * the bytes, converts them for a 5-5-5 or 5-6-5 screen and returns the pixels as one list, top row
 * first. The refusal test calls Parse directly, because Convert records a failure when parsing
 * does not succeed. Offsets used to damage a file count from its first byte, so they include the
 * 14-byte file header.
 */
#include "engine/gfx/BmpPicture.h"

#include "tests/engine/gfx/ImageTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gfxtest::BmpLayout;
using gfxtest::MakeBmp;
using gfxtest::Put32;

// A 2 x 2 picture: red, green on the top row; blue, white below.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;

// The file must be one that Parse accepts: EXPECT_TRUE records a refusal but does not stop the
// function.
std::vector<uint16_t> Convert(const std::vector<uint8_t>& file, bool is555, int32_t* width = nullptr) {
    BmpPicture picture;
    EXPECT_TRUE(picture.Parse(file.data(), file.size()));
    if (width) *width = picture.Width();
    // A pitch wider than the row, as the display's surfaces have.
    const int32_t pitch = picture.Width() * 2 + 6;
    // The filler makes an unwritten pixel read back as 0xABAB rather than as a believable black. A
    // picture 2 pixels wide gets a pitch of 10 bytes, 4 of pixels and 6 spare, so stepping by the
    // row length would misplace the second row.
    std::vector<uint8_t> target(static_cast<size_t>(pitch) * picture.Height(), 0xAB);
    picture.Convert(target.data(), pitch, is555);
    std::vector<uint16_t> pixels;
    for (int32_t y = 0; y < picture.Height(); ++y) {
        for (int32_t x = 0; x < picture.Width(); ++x) {
            // The low byte comes first: 0x00, 0xF8 make 0xF800, red on a 5-6-5 screen.
            pixels.push_back(static_cast<uint16_t>(target[y * pitch + 2 * x] | target[y * pitch + 2 * x + 1] << 8));
        }
    }
    return pixels;
}

}  // namespace

TEST(BmpPictureTest, EveryAcceptedLayoutGivesTheSamePixels) {
    const std::vector<uint32_t> rgb = {kRed, kGreen, kBlue, kWhite};
    const std::vector<uint32_t> words555 = {0x7C00, 0x03E0, 0x001F, 0x7FFF};
    const std::vector<uint32_t> words565 = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    struct Case {
        const char* what;
        BmpLayout recipe;
    };
    const Case cases[] = {
        {"24-bit, 40-byte header", {2, 2, 24, 40, false, 0, 0, {}, rgb}},
        {"24-bit, top-down rows", {2, 2, 24, 40, true, 0, 0, {}, rgb}},
        {"24-bit, 108-byte header", {2, 2, 24, 108, false, 0, 0, {}, rgb}},
        {"24-bit, 124-byte header, top-down", {2, 2, 24, 124, true, 0, 0, {}, rgb}},
        {"8-bit, full palette", {2, 2, 8, 40, false, 0, 0, {}, rgb}},
        {"8-bit, four palette entries", {2, 2, 8, 40, false, 0, 4, {}, rgb}},
        {"8-bit, 124-byte header", {2, 2, 8, 124, false, 0, 0, {}, rgb}},
        {"16-bit 5-5-5", {2, 2, 16, 40, false, 0, 0, {}, words555}},
        {"15-bit", {2, 2, 15, 40, false, 0, 0, {}, words555}},
        {"16-bit 5-5-5 bit fields", {2, 2, 16, 40, false, 3, 0, {0x7C00, 0x03E0, 0x001F}, words555}},
        {"16-bit 5-6-5 bit fields in a V5 header", {2, 2, 16, 124, false, 3, 0, {0xF800, 0x07E0, 0x001F}, words565}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> file = MakeBmp(c.recipe);
        // Through 5-5-5 words green has no lowest bit on a 5-6-5 screen.
        const bool from555 =
            c.recipe.bits != 8 && c.recipe.bits != 24 && (c.recipe.masks.empty() || c.recipe.masks[0] != 0xF800);
        // Five green bits become six by a shift, so full green 31 turns into 62 of 63: 0x07E0
        // comes out as 0x07C0 and white as 0xFFDF.
        const std::vector<uint16_t> expected565 = from555 ? std::vector<uint16_t>{0xF800, 0x07C0, 0x001F, 0xFFDF}
                                                          : std::vector<uint16_t>{0xF800, 0x07E0, 0x001F, 0xFFFF};
        EXPECT_EQ(Convert(file, false), expected565);
        // One expectation fits all sources here, since five green bits survive from each of them.
        // The set top bit turns red 0x7C00 into 0xFC00.
        EXPECT_EQ(Convert(file, true), (std::vector<uint16_t>{0xFC00, 0x83E0, 0x801F, 0xFFFF}));
    }
}

TEST(BmpPictureTest, PixelFormulasOfBothScreens) {
    struct Case {
        uint32_t rgb;
        uint16_t as565;
        uint16_t as555;
    };
    // For 0x08040C the 5-6-5 parts are 8 >> 3, 4 >> 2 and 12 >> 3, each 1, which pack to 0x0821.
    // In 5-5-5 green is 4 >> 3 = 0, so red and blue give 0x0401, and the top bit makes it 0x8401.
    const Case cases[] = {
        {0xFF00FF, 0xF81F, 0xFC1F},  // magenta is the key in both layouts
        {0x000000, 0x0000, 0x8000},
        {0x08040C, 0x0821, 0x8401},  // the lowest bits of each component are dropped
        {0x7F7F7F, 0x7BEF, 0xBDEF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rgb);
        EXPECT_EQ(Convert(MakeBmp({1, 1, 24, 40, false, 0, 0, {}, {c.rgb}}), false), std::vector<uint16_t>{c.as565});
        EXPECT_EQ(Convert(MakeBmp({1, 1, 24, 40, false, 0, 0, {}, {c.rgb}}), true), std::vector<uint16_t>{c.as555});
        // Palette colours must be reduced exactly as direct 24-bit colours are, or the key colour
        // would fail to match in 8-bit pictures.
        EXPECT_EQ(Convert(MakeBmp({1, 1, 8, 40, false, 0, 0, {}, {c.rgb}}), false), std::vector<uint16_t>{c.as565});
    }
    // 16-bit words are 5-5-5: a 5-6-5 screen moves red and green up and leaves green's lowest bit 0.
    EXPECT_EQ(Convert(MakeBmp({1, 1, 16, 40, false, 0, 0, {}, {0x7FFF}}), false), std::vector<uint16_t>{0xFFDF});
    EXPECT_EQ(Convert(MakeBmp({1, 1, 16, 40, false, 0, 0, {}, {0x7C1F}}), false), std::vector<uint16_t>{0xF81F});
    // On a 5-5-5 screen the top bit is set, so 16-bit magenta matches the key as converted 24-bit magenta does.
    EXPECT_EQ(Convert(MakeBmp({1, 1, 16, 40, false, 0, 0, {}, {0x7C1F}}), true), std::vector<uint16_t>{0xFC1F});
}

TEST(BmpPictureTest, RowsArePaddedToFourBytes) {
    // Three 24-bit pixels take 9 bytes; each row is padded to 12.
    std::vector<uint32_t> pixels = {kRed, kGreen, kBlue, kWhite, kRed, kGreen};
    int32_t width = 0;
    const std::vector<uint16_t> out = Convert(MakeBmp({3, 2, 24, 40, false, 0, 0, {}, pixels}), false, &width);
    EXPECT_EQ(width, 3);
    // The bottom row is stored first, so the top row starts 12 bytes into the pixel data. A step
    // of 9 would start it in the padding and garble its colours.
    EXPECT_EQ(out, (std::vector<uint16_t>{0xF800, 0x07E0, 0x001F, 0xFFFF, 0xF800, 0x07E0}));
}

TEST(BmpPictureTest, MissingPaletteEntriesAreBlack) {
    // Index 3 lies past the two entries the file holds.
    BmpLayout recipe{2, 2, 8, 40, false, 0, 2, {}, {kRed, kGreen, kRed, kRed}};
    std::vector<uint8_t> file = MakeBmp(recipe);
    const size_t offset = file[10] | file[11] << 8;
    file[offset] = 3;  // bottom row, first pixel
    // The changed byte is the first one stored but the third one returned, because the bottom row
    // comes last in the output.
    EXPECT_EQ(Convert(file, false), (std::vector<uint16_t>{0xF800, 0x07E0, 0x0000, 0xF800}));
}

TEST(BmpPictureTest, UnreadableFilesAreRefused) {
    const BmpLayout good{2, 2, 24, 40, false, 0, 0, {}, {kRed, kGreen, kBlue, kWhite}};
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // Each call builds a fresh file, so a case carries only its own damage. Recipes that are
    // unacceptable as they stand pass a change that does nothing.
    auto edit = [&](BmpLayout recipe, auto change) {
        std::vector<uint8_t> file = MakeBmp(recipe);
        change(file);
        return file;
    };
    // Several cases sit right at a limit. The two headers take 14 + 40 = 54 bytes, so 53 is one
    // short; a third row needs 24 pixel bytes where two rows supply 16; a full palette ends at 54
    // + 1024, beyond pixels said to start at 54 + 512. Others aim at 32-bit arithmetic: 0x80000000
    // has no positive counterpart as a height, and adding a size to the offset 0xFFFFFFF0 can wrap
    // to a small number.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"shorter than the headers", edit(good, [](std::vector<uint8_t>& f) { f.resize(53); })},
        {"pixel rows cut short", edit(good, [](std::vector<uint8_t>& f) { f.resize(f.size() - 1); })},
        {"another signature", edit(good, [](std::vector<uint8_t>& f) { f[1] = 'A'; })},
        {"12-byte core header", edit(good, [](std::vector<uint8_t>& f) { Put32(f, 14, 12); })},
        {"56-byte header", edit(good, [](std::vector<uint8_t>& f) { Put32(f, 14, 56); })},
        {"header longer than the file",
         edit({1, 1, 24, 124, false, 0, 0, {}, {}}, [](std::vector<uint8_t>& f) { f.resize(14 + 100); })},
        {"4 bits per pixel", edit(good, [](std::vector<uint8_t>& f) { gfxtest::Put16(f, 28, 4); })},
        {"32 bits per pixel", edit(good, [](std::vector<uint8_t>& f) { gfxtest::Put16(f, 28, 32); })},
        {"run-length compressed", edit(good, [](std::vector<uint8_t>& f) { Put32(f, 30, 1); })},
        {"bit fields of another layout", edit({2, 2, 16, 40, false, 3, 0, {0x0F00, 0x00F0, 0x000F}, {}}, [](auto&) {})},
        {"bit fields on 24 bits", edit({2, 2, 24, 40, false, 3, 0, {0x7C00, 0x03E0, 0x001F}, {}}, [](auto&) {})},
        {"width 0", edit(good, [](std::vector<uint8_t>& f) { Put32(f, 18, 0); })},
        {"negative width", edit(good, [](std::vector<uint8_t>& f) { Put32(f, 18, static_cast<uint32_t>(-2)); })},
        {"height 0", edit(good, [](std::vector<uint8_t>& f) { Put32(f, 22, 0); })},
        {"height of the most negative number", edit(good, [](std::vector<uint8_t>& f) { Put32(f, 22, 0x80000000u); })},
        {"far too wide", edit(good, [](std::vector<uint8_t>& f) { Put32(f, 18, 0x40000000u); })},
        {"rows beyond the data", edit(good, [](std::vector<uint8_t>& f) { Put32(f, 22, 3); })},
        {"data offset inside the header", edit(good, [](std::vector<uint8_t>& f) { Put32(f, 10, 40); })},
        {"data offset past the end", edit(good, [](std::vector<uint8_t>& f) { Put32(f, 10, 0xFFFFFFF0u); })},
        {"palette of 300 colours",
         edit({2, 2, 8, 40, false, 0, 0, {}, {}}, [](std::vector<uint8_t>& f) { Put32(f, 46, 300); })},
        {"palette overlapping the pixels",
         edit({2, 2, 8, 40, false, 0, 0, {}, {}}, [](std::vector<uint8_t>& f) { Put32(f, 10, 54 + 512); })},
    };
    for (const Case& c : cases) {
        BmpPicture picture;
        EXPECT_FALSE(picture.Parse(c.file.data(), c.file.size())) << c.what;
    }
}

TEST(BmpPictureTest, RecordedFileSizeNeedsTheSignature) {
    std::vector<uint8_t> file = MakeBmp({1, 1, 24, 40, false, 0, 0, {}, {kRed}});
    EXPECT_EQ(BmpPicture::RecordedFileSize(file.data(), file.size()), static_cast<int32_t>(file.size()));
    // The signature and the size field are still within reach, yet fewer than 54 bytes of headers
    // are refused.
    EXPECT_EQ(BmpPicture::RecordedFileSize(file.data(), 53), -1);
    // This size does not fit the signed return type, so it is reported as -1 like any other
    // failure.
    Put32(file, 2, 0x80000000u);
    EXPECT_EQ(BmpPicture::RecordedFileSize(file.data(), file.size()), -1);
    file[0] = 'X';
    EXPECT_EQ(BmpPicture::RecordedFileSize(file.data(), file.size()), -1);
}

// The run-length codec shared by the content kit and the game: exact round trips, strip entries
// that agree with the row's start, and damaged data that never reads outside its block.

#include "engine/sprites/RleCodec.h"
#include "engine/sprites/RleRowCursor.h"
#include "engine/sprites/SpriteSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// Runs of every kind and length, long runs past 254 and strip edges included.
SpriteSheetImage RandomSheet(int32_t width, int32_t height, bool shadows, uint32_t seed) {
    std::mt19937 random(seed);
    SpriteSheetImage sheet;
    sheet.width = width;
    sheet.height = height;
    sheet.shadows = shadows;
    sheet.pixels.resize(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        int32_t x = 0;
        while (x < width) {
            const int32_t kind = static_cast<int32_t>(random() % 4);
            const int32_t length = static_cast<int32_t>(random() % (random() % 8 == 0 ? 400 : 12)) + 1;
            for (int32_t i = 0; i < length && x < width; ++i, ++x) {
                uint8_t value = kSheetTransparent;
                if (kind == 1) value = shadows ? kSheetShadow : 250;   // 250 is a colour in "RL"
                if (kind == 2) value = static_cast<uint8_t>(random() % 255);
                if (kind == 3) value = static_cast<uint8_t>(239 + random() % 16);
                if (shadows && value == kSheetShadow && kind != 1) value = 249;
                sheet.pixels[static_cast<size_t>(y) * width + x] = value;
            }
        }
    }
    for (int p = 0; p < 8; ++p) {
        for (int c = 0; c < 256; ++c) sheet.palettes[p][c] = static_cast<uint16_t>(random());
    }
    return sheet;
}

TEST(RleCodec, RoundTripsEveryRunKindInBothFormats) {
    const int32_t sizes[][2] = {{1, 1}, {5, 3}, {127, 4}, {128, 4}, {129, 4}, {300, 6}, {700, 3}, {1000, 1}};
    uint32_t seed = 1;
    for (bool shadows : {false, true}) {
        for (const auto& size : sizes) {
            for (int round = 0; round < 4; ++round) {
                const SpriteSheetImage sheet = RandomSheet(size[0], size[1], shadows, seed++);
                const std::vector<uint8_t> file = RleCodec::EncodeFile(sheet);
                SpriteSheetImage back;
                ASSERT_TRUE(RleCodec::DecodeFile(file.data(), file.size(), back))
                    << size[0] << "x" << size[1] << " seed " << seed - 1;
                EXPECT_EQ(back.width, sheet.width);
                EXPECT_EQ(back.height, sheet.height);
                EXPECT_EQ(back.shadows, shadows);
                EXPECT_EQ(back.pixels, sheet.pixels) << size[0] << "x" << size[1] << " seed " << seed - 1;
                EXPECT_EQ(std::memcmp(back.palettes, sheet.palettes, sizeof sheet.palettes), 0);
            }
        }
    }
}

TEST(RleCodec, HeaderFieldsAndTableLayout) {
    SpriteSheetImage sheet;
    sheet.width = 260;   // three strips
    sheet.height = 2;
    sheet.shadows = true;
    sheet.pixels.assign(520, kSheetTransparent);
    sheet.pixels[129] = 7;                 // row 0: strip 1 starts with one transparent pixel
    sheet.pixels[260 + 259] = 8;           // row 1: last pixel
    sheet.palettes[7][255] = 0xABCD;
    const std::vector<uint8_t> file = RleCodec::EncodeFile(sheet);

    RleHeader header;
    ASSERT_TRUE(RleCodec::ParseHeader(file.data(), file.size(), header));
    EXPECT_EQ(header.format, kSpriteFormatRunLengthShadow);
    EXPECT_EQ(header.width, 260);
    EXPECT_EQ(header.height, 2);
    EXPECT_EQ(header.dataSize + kRleHeaderSize, file.size());
    EXPECT_EQ(file[10 + 2 * (7 * 256 + 255)], 0xCD);
    EXPECT_EQ(file[11 + 2 * (7 * 256 + 255)], 0xAB);
    for (int i = 4106; i < kRleHeaderSize; ++i) EXPECT_EQ(file[i], 0) << i;

    // Entry s x height + y: strip 1 of row 0 reads one transparent pixel, then 7, then the end.
    RleRowCursor cursor;
    ASSERT_TRUE(cursor.Start(file.data() + kRleHeaderSize, static_cast<int32_t>(header.dataSize), header.format,
                             2, 1, 0));
    RleRun run = cursor.Next();
    EXPECT_EQ(run.kind, RleRunKind::kTransparent);
    EXPECT_EQ(run.length, 1);
    run = cursor.Next();
    EXPECT_EQ(run.kind, RleRunKind::kPixel);
    EXPECT_EQ(run.value, 7);
    EXPECT_EQ(cursor.Next().kind, RleRunKind::kEnd);
    // Strip 2 of row 0 holds nothing more: it starts at the end code.
    ASSERT_TRUE(cursor.Start(file.data() + kRleHeaderSize, static_cast<int32_t>(header.dataSize), header.format,
                             2, 2, 0));
    EXPECT_EQ(cursor.Next().kind, RleRunKind::kEnd);
}

TEST(RleCodec, EmptySheetsAndRowsEncodeToEndCodesOnly) {
    SpriteSheetImage sheet;
    sheet.width = 200;
    sheet.height = 3;
    sheet.pixels.assign(600, kSheetTransparent);
    const std::vector<uint8_t> data = RleCodec::EncodeData(sheet);
    EXPECT_EQ(data.size(), 2u * 3 * 4 + 3 * 2);
    // No strips, no entries: rows of a zero-wide sheet have nothing to point at them.
    SpriteSheetImage zero;
    zero.height = 3;
    EXPECT_EQ(RleCodec::EncodeData(zero).size(), 0u);
    const std::vector<uint8_t> file = RleCodec::EncodeFile(zero);
    SpriteSheetImage back;
    ASSERT_TRUE(RleCodec::DecodeFile(file.data(), file.size(), back));
    EXPECT_EQ(back.height, 3);
    EXPECT_TRUE(back.pixels.empty());
}

TEST(RleCodec, DamagedDataIsRefusedOrEndsTheRow) {
    const SpriteSheetImage sheet = RandomSheet(300, 4, true, 99);
    const std::vector<uint8_t> good = RleCodec::EncodeData(sheet);
    const int32_t size = static_cast<int32_t>(good.size());
    std::vector<uint8_t> pixels;

    EXPECT_FALSE(RleCodec::ValidateData(good.data(), 3 * 4 * 4 - 1, 300, 4));   // table cut
    std::vector<uint8_t> outside = good;
    outside[5 * 4 + 3] = 0x40;   // one offset far outside
    EXPECT_FALSE(RleCodec::ValidateData(outside.data(), size, 300, 4));
    EXPECT_FALSE(RleCodec::DecodeData(outside.data(), size, 2, 300, 4, pixels));
    EXPECT_FALSE(RleCodec::ValidateData(good.data(), size, -1, 4));

    // A strip entry that points elsewhere in the row disagrees with the row's start.
    std::vector<uint8_t> moved = good;
    moved[4 * 4] ^= 1;
    EXPECT_FALSE(RleCodec::DecodeData(moved.data(), size, 2, 300, 4, pixels));

    // Streams cut anywhere, even inside a two-byte code, stop at the block's end.
    for (int32_t cut = 12 * 4; cut < size; cut += 7) {
        std::vector<uint8_t> head(good.begin(), good.begin() + cut);
        for (int32_t strip = 0; strip < 3; ++strip) {
            for (int32_t row = 0; row < 4; ++row) {
                RleRowCursor cursor;
                if (!cursor.Start(head.data(), cut, 2, 4, strip, row)) continue;
                int32_t guard = 0;
                while (cursor.Next().kind != RleRunKind::kEnd) {
                    ASSERT_LE(cursor.Position(), cut);
                    ASSERT_LT(++guard, 100000);
                }
            }
        }
    }
    RleRowCursor cursor;
    EXPECT_FALSE(cursor.Start(good.data(), size, 2, 4, 0, 4));   // row past the height
    EXPECT_FALSE(cursor.Start(good.data(), size, 2, 4, -1, 0));
    EXPECT_EQ(cursor.Next().kind, RleRunKind::kEnd);
}

TEST(RleCodec, FileHeaderChecks) {
    const std::vector<uint8_t> file = RleCodec::EncodeFile(RandomSheet(40, 2, false, 5));
    SpriteSheetImage back;
    EXPECT_FALSE(RleCodec::DecodeFile(file.data(), kRleHeaderSize - 1, back));
    EXPECT_FALSE(RleCodec::DecodeFile(file.data(), file.size() - 1, back));   // data size beyond the file
    std::vector<uint8_t> magic = file;
    magic[1] = 'X';
    EXPECT_FALSE(RleCodec::DecodeFile(magic.data(), magic.size(), back));
    std::vector<uint8_t> negative = file;
    negative[9] = 0x80;
    EXPECT_FALSE(RleCodec::DecodeFile(negative.data(), negative.size(), back));
}

}  // namespace

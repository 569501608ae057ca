/*
 * Checks how pictures are resized by splitting an axis into groups of whole pixels. GroupSizes
 * decides the groups; ShrinkPixels averages the source block under each target pixel, and
 * EnlargePixels repeats a source pixel over its group. The sources are either one flat value or
 * numbered by column and stored row, so the expected results can be worked out by hand from the
 * group sizes.
 */
#include "themesmith/BitmapScaling.h"

#include <gtest/gtest.h>

namespace {

// Rows are packed without padding, three bytes a pixel. The cast makes the product a size_t before
// it is multiplied out.
BitmapPixels Solid(int32_t width, int32_t height, uint8_t value) {
    BitmapPixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.bgr.assign(static_cast<size_t>(width) * height * 3, value);
    return pixels;
}

// Every pixel's blue is its column and its green its stored row.
BitmapPixels Numbered(int32_t width, int32_t height) {
    BitmapPixels pixels = Solid(width, height, 0);
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t x = 0; x < width; ++x) {
            // Values wrap past 255, so columns 256 to 259 of a 260-wide picture read 0 to 3. The
            // tests on that size look at the first few columns and rows, where nothing wraps.
            pixels.At(x, row)[0] = static_cast<uint8_t>(x);
            pixels.At(x, row)[1] = static_cast<uint8_t>(row);
        }
    }
    return pixels;
}

}  // namespace

TEST(BitmapScaling, GroupingRuleGivesThePartsExamples) {
    using Sizes = std::vector<int32_t>;
    // 10 / 4 is 2 with 2 left over, so two groups get an extra pixel, and they are spread along
    // the axis instead of placed together. The first group takes an extra one whenever there is a
    // remainder in these examples.
    EXPECT_EQ(GroupSizes(10, 4), (Sizes{3, 2, 3, 2}));
    EXPECT_EQ(GroupSizes(7, 3), (Sizes{3, 2, 2}));
    EXPECT_EQ(GroupSizes(5, 5), (Sizes{1, 1, 1, 1, 1}));
    const Sizes by104 = GroupSizes(260, 104);
    ASSERT_EQ(by104.size(), 104u);
    EXPECT_EQ(Sizes(by104.begin(), by104.begin() + 4), (Sizes{3, 2, 3, 2}));
    const Sizes by120 = GroupSizes(260, 120);
    ASSERT_EQ(by120.size(), 120u);
    // 260 / 120 is 2 with 20 left over: 20 larger groups among 120 makes one in six, hence the
    // next 3 at the seventh place.
    EXPECT_EQ(Sizes(by120.begin(), by120.begin() + 7), (Sizes{3, 2, 2, 2, 2, 2, 3}));
    for (int32_t size : GroupSizes(520, 260)) ASSERT_EQ(size, 2);
    // More groups than pixels, or no groups, gives an empty list.
    EXPECT_TRUE(GroupSizes(3, 4).empty());
    EXPECT_TRUE(GroupSizes(3, 0).empty());
}

TEST(BitmapScaling, GroupsAlwaysCoverTheAxisWithSizesDifferingByOne) {
    for (int32_t walked = 1; walked <= 80; ++walked) {
        for (int32_t other = 1; other <= walked; ++other) {
            const std::vector<int32_t> sizes = GroupSizes(walked, other);
            ASSERT_EQ(static_cast<int32_t>(sizes.size()), other) << walked << "/" << other;
            int32_t total = 0;
            for (int32_t size : sizes) {
                // Where the division is exact, the total checked below leaves no room for a larger
                // group: all sizes must then be walked / other.
                EXPECT_TRUE(size == walked / other || size == walked / other + 1) << walked << "/" << other;
                total += size;
            }
            ASSERT_EQ(total, walked);
        }
    }
}

TEST(BitmapScaling, ShrinkAveragesBlocksDroppingTheRemainder) {
    BitmapPixels source = Solid(520, 520, 2);
    source.At(0, 0)[0] = 1;   // the block of the first target pixel holds 1, 2, 2, 2
    BitmapPixels target;
    ASSERT_EQ(ShrinkPixels(source, 260, 260, &target), kPictureOk);
    // (1 + 2 + 2 + 2) / 4 is 7 / 4, cut to 1. Green is averaged apart from blue and stays 2.
    EXPECT_EQ(target.At(0, 0)[0], 1);
    EXPECT_EQ(target.At(1, 0)[0], 2);
    EXPECT_EQ(target.At(0, 0)[1], 2);
}

TEST(BitmapScaling, ShrinkTo104By120UsesThePartsBlocks) {
    const BitmapPixels source = Numbered(260, 260);
    BitmapPixels target;
    ASSERT_EQ(ShrinkPixels(source, 104, 120, &target), kPictureOk);
    // Columns 0-2, 3-4, 5-7, 8-9: averages 1, 3 (3.5), 6, 8 (8.5).
    EXPECT_EQ(target.At(0, 0)[0], 1);
    EXPECT_EQ(target.At(1, 0)[0], 3);
    EXPECT_EQ(target.At(2, 0)[0], 6);
    EXPECT_EQ(target.At(3, 0)[0], 8);
    // Rows 0-2, 3-4, 5-6, ..., 13-15: averages 1, 3, 5, 7, 9, 11, 14.
    const uint8_t rows[] = {1, 3, 5, 7, 9, 11, 14};
    for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(target.At(0, i)[1], rows[i]) << i;
}

TEST(BitmapScaling, EnlargeRepeatsEachPixelOverItsGroup) {
    const BitmapPixels source = Numbered(3, 3);
    BitmapPixels target;
    ASSERT_EQ(EnlargePixels(source, 7, 7, &target), kPictureOk);
    // GroupSizes(7, 3) is 3, 2, 2, with the target as the walked axis, so source pixel 0 appears
    // three times and the others twice.
    const uint8_t expected[] = {0, 0, 0, 1, 1, 2, 2};
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(target.At(i, 0)[0], expected[i]) << "column " << i;
        EXPECT_EQ(target.At(0, i)[1], expected[i]) << "row " << i;
    }
}

TEST(BitmapScaling, SameSizeCopiesEveryPixel) {
    // Unequal sides would show up swapped axes. With groups of one pixel neither averaging nor
    // repeating may alter a byte.
    const BitmapPixels source = Numbered(13, 9);
    BitmapPixels shrunk;
    BitmapPixels enlarged;
    ASSERT_EQ(ShrinkPixels(source, 13, 9, &shrunk), kPictureOk);
    ASSERT_EQ(EnlargePixels(source, 13, 9, &enlarged), kPictureOk);
    EXPECT_EQ(shrunk.bgr, source.bgr);
    EXPECT_EQ(enlarged.bgr, source.bgr);
}

TEST(BitmapScaling, WrongDirectionsAndHugeTargetsAreRefused) {
    const BitmapPixels source = Solid(10, 10, 0);
    BitmapPixels target;
    EXPECT_EQ(ShrinkPixels(source, 11, 5, &target), kPictureBadDimensions);
    EXPECT_EQ(ShrinkPixels(source, 0, 5, &target), kPictureBadDimensions);
    // One side that goes the wrong way is enough: the width falls from 10 to 9 although the height
    // grows.
    EXPECT_EQ(EnlargePixels(source, 9, 20, &target), kPictureBadDimensions);
    // The direction is right, but the target would take 16384 * 16384 * 3 = 805306368 bytes, which
    // is reported as a lack of memory and not as bad dimensions.
    EXPECT_EQ(EnlargePixels(source, 16384, 16384, &target), kPictureOutOfMemory);
}

/*
 * Builds definition files in memory with the image fixture, parses them with XcgFile and checks
 * the resulting tables, counts and error details. The tables are read in the order images,
 * cursors, fonts, animations, and a failed parse reports through its detail value how far it got:
 * -1 for the header, then 0 to 3 for the tables in that order. Records from the file start at
 * index 1, so slot 0 of a table is never the file's first record. Other cases damage or shorten
 * the bytes before parsing, to pin down how counts, names and durations are limited.
 */
#include "engine/gfx/XcgFile.h"

#include "tests/engine/gfx/ImageTestFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using gfxtest::MakeXcg;
using gfxtest::Put32;
using gfxtest::TestDefinition;

// One small file with something in all four tables. The frame durations differ, so a running sum
// can't be mistaken for a copy of them.
TestDefinition SmallDefinition() {
    TestDefinition d;
    d.images = {{"Panel.bmp", 10, 20, 1, true, true, 3}, {"", 4, 4}};
    d.cursors = {gfxtest::MakeCursor(2, 32, 32, 2, 5, 6, {{0, 0, 100}, {32, 0, 50}})};
    d.fontCount = 1;
    d.animations = {{1, 3, {10, 20, 30}}};
    return d;
}

}  // namespace

TEST(XcgFileTest, ReadsEveryTableInFileOrder) {
    const std::vector<uint8_t> bytes = MakeXcg(SmallDefinition());
    XcgFile file;
    // Starts at a value Parse doesn't report here, so the 0 below shows that success writes it
    // too.
    int32_t detail = -5;
    ASSERT_EQ(file.Parse(bytes.data(), bytes.size(), &detail), 0);
    EXPECT_EQ(detail, 0);
    // The count covers the file's records only: they sit at 1 and 2, while 0 and 3 are the
    // additional slots checked below.
    ASSERT_EQ(file.ImageCount(), 2);
    const ImageRecord& panel = file.Images()[1];
    EXPECT_STREQ(panel.archiveName, "Pics.xcr");
    EXPECT_STREQ(panel.entryName, "Panel.bmp");
    EXPECT_EQ(panel.width, 10);
    EXPECT_EQ(panel.height, 20);
    EXPECT_EQ(panel.keepClass, 1);
    EXPECT_EQ(panel.keyed, 1);
    EXPECT_EQ(panel.evictable, 1);
    EXPECT_EQ(panel.placement, 3);
    EXPECT_STREQ(file.Images()[2].entryName, "");
    // The screen and the scratch image around the file's records start empty.
    EXPECT_EQ(file.Images()[0].width, 0);
    EXPECT_EQ(file.Images()[3].width, 0);

    ASSERT_EQ(file.CursorCount(), 1);
    const CursorRecord& cursor = file.Cursors()[1];
    EXPECT_EQ(cursor.image, 2);
    EXPECT_EQ(cursor.frameCount, 2);
    EXPECT_EQ(cursor.hotSpotX, 5);
    EXPECT_EQ(cursor.hotSpotY, 6);
    EXPECT_EQ(cursor.frames[1].sourceX, 32);
    EXPECT_EQ(cursor.frames[1].duration, 50);
    EXPECT_EQ(file.FontCount(), 1);

    ASSERT_EQ(file.AnimationCount(), 1);
    // Timings hold running end times, not durations: 10, 10 + 20 = 30, 30 + 30 = 60. Entries past
    // the frame count stay 0, and the total equals the last end.
    const AnimationTiming& timing = file.Timings()[1];
    EXPECT_EQ(timing.frameEnd[0], 10);
    EXPECT_EQ(timing.frameEnd[1], 30);
    EXPECT_EQ(timing.frameEnd[2], 60);
    EXPECT_EQ(timing.frameEnd[3], 0);
    EXPECT_EQ(timing.total, 60);
    EXPECT_EQ(file.Timings()[0].total, 0);
}

TEST(XcgFileTest, MagicIsComparedIgnoringCase) {
    for (const char* magic : {"XCG FILE 1.00", "xcg file 1.00"}) {
        const std::vector<uint8_t> bytes = MakeXcg({}, magic);
        XcgFile file;
        int32_t detail = 0;
        EXPECT_EQ(file.Parse(bytes.data(), bytes.size(), &detail), 0) << magic;
    }
    for (const char* magic : {"xcg File 1.01", "xcr File 1.00"}) {
        const std::vector<uint8_t> bytes = MakeXcg({}, magic);
        XcgFile file;
        int32_t detail = 0;
        EXPECT_EQ(file.Parse(bytes.data(), bytes.size(), &detail), kGfxErrorDefinitionRead) << magic;
        EXPECT_EQ(detail, -1);
    }
    // The terminating zero is part of the magic.
    std::vector<uint8_t> bytes = MakeXcg({});
    // The magic has 13 characters, so index 13 is its zero.
    bytes[13] = 'x';
    XcgFile file;
    int32_t detail = 0;
    EXPECT_EQ(file.Parse(bytes.data(), bytes.size(), &detail), kGfxErrorDefinitionRead);
}

TEST(XcgFileTest, ShortFilesNameTheTableThatIsCut) {
    const std::vector<uint8_t> whole = MakeXcg(SmallDefinition());
    const size_t header = sizeof(XcgFileHeader);
    const size_t images = header + 2 * sizeof(ImageRecord);
    const size_t cursors = images + sizeof(CursorRecord);
    const size_t fonts = cursors + sizeof(FontRecord);
    struct Case {
        size_t size;
        int32_t detail;
    };
    // A size that ends exactly on a table's edge blames the next table: with the images whole and
    // nothing after them, the detail is 1, the cursors.
    const Case cases[] = {{0, -1},          {header - 1, -1}, {header, 0},    {images - 1, 0}, {images, 1},
                          {cursors - 1, 1}, {cursors, 2},     {fonts - 1, 2}, {fonts, 3},      {whole.size() - 1, 3}};
    for (const Case& c : cases) {
        XcgFile file;
        int32_t detail = 99;
        EXPECT_EQ(file.Parse(whole.data(), c.size, &detail), kGfxErrorDefinitionRead) << c.size;
        EXPECT_EQ(detail, c.detail) << c.size;
        // Even when the images were complete and a later table was cut, no table is left visible.
        EXPECT_EQ(file.Images(), nullptr);
        EXPECT_EQ(file.Cursors(), nullptr);
    }
}

TEST(XcgFileTest, CountsFromTheFileNeverAllocateMoreThanItHolds) {
    // The largest positive 32-bit value, two that are negative when read as signed, and a modest
    // count that still exceeds the file.
    for (const uint32_t count : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 100000u}) {
        for (const size_t field : {offsetof(XcgFileHeader, imageCount), offsetof(XcgFileHeader, fontCount)}) {
            std::vector<uint8_t> bytes = MakeXcg({});
            Put32(bytes, field, count);
            XcgFile file;
            int32_t detail = 0;
            EXPECT_EQ(file.Parse(bytes.data(), bytes.size(), &detail), kGfxErrorDefinitionRead) << count;
            // The image and cursor tables are empty here, so a bad font count is reached and
            // reported as table 2.
            EXPECT_EQ(detail, field == offsetof(XcgFileHeader, imageCount) ? 0 : 2);
        }
    }
}

TEST(XcgFileTest, FrameCountsAreBroughtToZeroToSixteen) {
    struct Case {
        int32_t stored;
        int32_t kept;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {16, 16}, {17, 16}, {1000000, 16}, {-3, 0}};
    for (const Case& c : cases) {
        TestDefinition d;
        d.cursors = {gfxtest::MakeCursor(1, 8, 8, c.stored)};
        // All 16 durations are 5, so the total reveals how many frames were summed: a stored 17
        // keeps 16 and gives 80, while -3 keeps none and gives 0.
        d.animations = {{1, c.stored, std::vector<int32_t>(16, 5)}};
        const std::vector<uint8_t> bytes = MakeXcg(d);
        XcgFile file;
        int32_t detail = 0;
        ASSERT_EQ(file.Parse(bytes.data(), bytes.size(), &detail), 0);
        EXPECT_EQ(file.Cursors()[1].frameCount, c.kept) << c.stored;
        EXPECT_EQ(file.Animations()[1].frameCount, c.kept) << c.stored;
        EXPECT_EQ(file.Timings()[1].total, 5 * c.kept) << c.stored;
    }
}

TEST(XcgFileTest, NamesAreAlwaysTerminated) {
    std::vector<uint8_t> bytes = MakeXcg(gfxtest::WithImages({{"x.bmp"}}));
    // The 80 letters fill both neighbouring names without a zero, so the 39 letters read back from
    // each show that parsing ends them itself.
    std::memset(bytes.data() + sizeof(XcgFileHeader) + offsetof(ImageRecord, archiveName), 'A', 80);
    XcgFile file;
    int32_t detail = 0;
    ASSERT_EQ(file.Parse(bytes.data(), bytes.size(), &detail), 0);
    EXPECT_EQ(std::strlen(file.Images()[1].archiveName), 39u);
    EXPECT_EQ(std::strlen(file.Images()[1].entryName), 39u);
}

TEST(XcgFileTest, DurationsThatOverflowStayInside32Bits) {
    TestDefinition d;
    // The sum is limited at each step, not once at the end: the second frame stops at 0x7FFFFFFF,
    // and the -5 then brings it down to 0x7FFFFFFA.
    d.animations = {{1, 3, {0x7FFFFFF0, 0x7FFFFFF0, -5}}};
    const std::vector<uint8_t> bytes = MakeXcg(d);
    XcgFile file;
    int32_t detail = 0;
    ASSERT_EQ(file.Parse(bytes.data(), bytes.size(), &detail), 0);
    EXPECT_EQ(file.Timings()[1].frameEnd[1], 0x7FFFFFFF);
    EXPECT_EQ(file.Timings()[1].total, 0x7FFFFFFA);
}

TEST(XcgFileTest, AFileWithoutNameGivesTheScreenAndTheScratchImage) {
    XcgFile file;
    int32_t detail = -1;
    ASSERT_EQ(file.MakeEmpty(&detail), 0);
    EXPECT_EQ(file.ImageCount(), 0);
    EXPECT_EQ(file.CursorCount(), 0);
    EXPECT_EQ(file.AnimationCount(), 0);
    // Zero counts still come with allocated tables, because the additional slots exist without any
    // file records.
    EXPECT_NE(file.Images(), nullptr);
    EXPECT_NE(file.Timings(), nullptr);
}

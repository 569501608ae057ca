/*
 * Checks the BMP files that SaveScreenshot writes from the back buffer: the header and colour
 * bytes, the numbering of unnamed captures, and captures that reach past the screen. The tests
 * paint a few pixels, save, and read the file back as raw bytes, whose rows run from the bottom up
 * and whose colours come as blue, green, red.
 */
#include "tests/engine/gfx/PresentTestFixture.h"

#include <cstdio>
#include <string>

namespace {

uint32_t Little32(const std::vector<uint8_t>& bytes, size_t at) {
    // The top byte is widened to unsigned before the shift; as an int, a value of 0x80 or more
    // would run into the sign bit.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

TEST_F(PresentTest, AWholeScreenCaptureIsA24BitPictureOfTheBackBuffer) {
    struct Case {
        int format;
        uint16_t pixel;
        uint8_t blue, green, red;
    };
    // Components are moved up to eight bits with zeros below: in the 565 case red is 31 x 8 = 248,
    // green 31 x 4 = 124 and blue 16 x 8 = 128.
    for (const Case& c : {Case{565, 0xF800 | 0x07E0 >> 1 | 0x10, 128, 124, 248},
                          Case{555, 0x7C00 | 0x0200 | 0x1F, 248, 128, 248}}) {
        ASSERT_TRUE(Start(c.format));
        Paint(Back(), 0, 599, 1, 1, c.pixel);     // the bottom left corner is written first
        Paint(Back(), 799, 0, 1, 1, 0xFFFF);      // the top right corner last
        ASSERT_TRUE(mDevice->SaveScreenshot(-1, 0, 0, 0, nullptr));
        const std::vector<uint8_t> bmp = ReadNativeFile(mFolder.Native("Screen01.bmp"));
        // A row is 800 x 3 = 2400 bytes, already a multiple of 4, so there is no padding.
        ASSERT_EQ(bmp.size(), 54u + 1440000u) << c.format;
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(bmp[1], 'M');
        EXPECT_EQ(Little32(bmp, 2), 54u + 1440000u);
        EXPECT_EQ(Little32(bmp, 10), 54u);
        EXPECT_EQ(Little32(bmp, 14), 40u);
        EXPECT_EQ(Little32(bmp, 18), 800u);
        EXPECT_EQ(Little32(bmp, 22), 600u);
        EXPECT_EQ(bmp[26], 1);
        EXPECT_EQ(bmp[28], 24);
        EXPECT_EQ(Little32(bmp, 30), 0u);
        EXPECT_EQ(Little32(bmp, 34), 1440000u);
        EXPECT_EQ(Little32(bmp, 38), 4724u);
        EXPECT_EQ(Little32(bmp, 42), 4724u);
        EXPECT_EQ(bmp[54], c.blue) << c.format;
        EXPECT_EQ(bmp[55], c.green) << c.format;
        EXPECT_EQ(bmp[56], c.red) << c.format;
        EXPECT_EQ(bmp[57], 0);
        const size_t last = bmp.size() - 3;
        EXPECT_EQ(bmp[last], 248);
        EXPECT_EQ(bmp[last + 2], 248);
        Shutdown();
        // Number 01 must be free again for the next format.
        std::remove(mFolder.Native("Screen01.bmp").c_str());
    }
}

TEST_F(PresentTest, ScreenshotsTakeTheFirstFreeNumber) {
    ASSERT_TRUE(Start());
    mFolder.Write("Screen01.bmp", "x");
    // The different case of this name does not matter: number 02 still counts as taken.
    mFolder.Write("screen02.BMP", "x");
    ASSERT_TRUE(mDevice->SaveScreenshot(-1, 0, 0, 0, nullptr));
    EXPECT_EQ(ReadNativeFile(mFolder.Native("Screen03.bmp")).size(), 54u + 1440000u);

    // The capture above took 03; this fills the rest up to 99.
    for (int number = 4; number <= 99; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "Screen%02d.bmp", number);
        mFolder.Write(name, "x");
    }
    EXPECT_FALSE(mDevice->SaveScreenshot(-1, 0, 0, 0, nullptr));
    EXPECT_FALSE(mFolder.Exists("Screen100.bmp"));
}

TEST_F(PresentTest, PartialAndWideCapturesStayInsideTheBackBuffer) {
    ASSERT_TRUE(Start());
    Paint(Back(), 790, 590, 10, 10, 0xFFFF);
    // Reaches past the right and bottom edges, wider than 1600 pixels: what lies outside is black.
    ASSERT_TRUE(mDevice->SaveScreenshot(795, 595, 2001, 10, "wide.bmp"));
    const std::vector<uint8_t> bmp = ReadNativeFile(mFolder.Native("wide.bmp"));
    // 2001 x 3 = 6003 bytes, padded to 6004.
    const size_t rowBytes = (2001 * 3 + 3) / 4 * 4;
    ASSERT_EQ(bmp.size(), 54 + rowBytes * 10);
    EXPECT_EQ(Little32(bmp, 18), 2001u);
    // Bottom row first: rows 604 ... 600 are outside, then row 599 holds five white pixels.
    const size_t row599 = 54 + rowBytes * 5;
    EXPECT_EQ(bmp[54], 0);
    EXPECT_EQ(bmp[row599], 248);
    EXPECT_EQ(bmp[row599 + 4 * 3], 248);
    EXPECT_EQ(bmp[row599 + 5 * 3], 0);
    EXPECT_EQ(bmp[54 + rowBytes * 9 + 2000 * 3], 0);

    EXPECT_FALSE(mDevice->SaveScreenshot(0, 0, 0, 10, "empty.bmp"));
}

}  // namespace

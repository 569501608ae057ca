// The content kit's fonts through the game's loader and text drawing: every font draws its
// letters inside the box its measures give, and every narrow font is narrower than the one it
// stands in for.

#include "engine/core/GameText.h"
#include "tests/engine/gfx/ImageTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// CP1252: "Äpfel, Öl & Über: Año ù é € «ß»".
const char* kSample = "\xC4pfel, \xD6l & \xDC" "ber: A\xF1o \xF9 \xE9 \x80 \xAB\xDF\xBB";

class FontKitTest : public gfxtest::DeviceTest {
protected:
    // The roots must be in place before StartOn, which opens the definition by its bare name. A
    // failed ASSERT returns from this function alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void StartOnGameData() {
        mRoots = std::make_unique<ScopedFileRoots>(GameDataFolder(), mFolder.Path());
        StartOn("Vel4Gfx.xcg", 565, 14000000);
        ASSERT_GE(mArchives->OpenArchive("GlobalPict.xcr", false, false), 0);
    }
};

TEST_F(FontKitTest, EveryFontDrawsInsideTheBoxItMeasures) {
    ASSERT_NO_FATAL_FAILURE(StartOnGameData());
    ASSERT_GE(Device().GetFontCount(), 14);
    const DisplaySurface* back = Device().GetBackBuffer();
    for (int32_t font = 1; font <= Device().GetFontCount(); ++font) {
        SCOPED_TRACE(font);
        // Cleared to black for each font, so that every nonzero pixel in the scan below belongs to
        // this font's text.
        ASSERT_TRUE(Device().FillRectRgb(0, 0, 0, 640, 480, 0, 0, 0));
        const int32_t x = 40;
        const int32_t y = 100;
        ASSERT_TRUE(Device().DrawScreenText(font, x, y, kSample)) << Device().GetError();
        const FontRecord& record = *Device().GetFontRecord(font);
        const int32_t width = Device().GetTextWidth(font, kSample);
        const int32_t lineHeight = Device().GetLineHeight(font, kSample);
        // Accented capitals and the composed dots may rise above the line's top.
        int32_t highest = record.glyphs[static_cast<uint8_t>('.')].height;
        // A glyph whose top is 20 over a baseline of 16 may start 4 rows above y. The cast keeps
        // bytes above 0x7F from becoming negative indices where char is signed.
        for (const char* p = kSample; *p; ++p) {
            highest = std::max(highest, record.glyphs[static_cast<uint8_t>(*p)].top - record.baseline);
        }
        int32_t drawn = 0;
        // The box starts inside out, so the first lit pixel sets all four edges.
        int32_t left = 640, right = -1, top = 480, bottom = -1;
        for (int32_t py = 0; py < 480; ++py) {
            for (int32_t px = 0; px < 640; ++px) {
                if (back->PixelAt(px, py) == 0) continue;
                ++drawn;
                left = std::min(left, px);
                right = std::max(right, px);
                top = std::min(top, py);
                bottom = std::max(bottom, py);
            }
        }
        EXPECT_GT(drawn, 100);
        EXPECT_GE(left, x - 2);
        // With x 40 and a width of 200, this and the last check together put the final lit column
        // between 238 and 240.
        EXPECT_LE(right, x + width);
        EXPECT_GE(top, y - highest);
        EXPECT_LT(bottom, y + lineHeight);
        // The measure is tight: the last letter's picture ends at the width.
        EXPECT_GE(right, x + width - 2);
    }
}

TEST_F(FontKitTest, NarrowFontsAreNarrowerThanTheFontsTheyStandFor) {
    ASSERT_NO_FATAL_FAILURE(StartOnGameData());
    const std::pair<int32_t, int32_t> pairs[] = {{1, 5}, {3, 7}, {5, 2}, {8, 6}, {6, 2}, {7, 2}, {13, 14}};
    for (const auto& [font, narrow] : pairs) {
        SCOPED_TRACE(testing::Message() << font << " by " << narrow);
        // The width has to shrink strictly, while the line height may stay equal.
        EXPECT_LT(Device().GetTextWidth(narrow, kSample), Device().GetTextWidth(font, kSample));
        EXPECT_LE(Device().GetLineHeight(narrow, kSample), Device().GetLineHeight(font, kSample));
    }
}

TEST_F(FontKitTest, TextCutAtTheScreenEdgesAndWordFittingUseTheFonts) {
    ASSERT_NO_FATAL_FAILURE(StartOnGameData());
    for (int32_t font = 1; font <= Device().GetFontCount(); ++font) {
        // The two positions push the text over the left and top edges, then over the right and
        // bottom ones. Being cut is no failure, so both calls return true.
        EXPECT_TRUE(Device().DrawScreenText(font, -7, -5, kSample));
        EXPECT_TRUE(Device().DrawScreenTextRight(font, 645, 475, kSample));
    }
    // InstallTextWidthMeasure is static and takes no device, so the global one is set first.
    gGraphics = &Device();
    GraphicsDevice::InstallTextWidthMeasure();
    char out[64];
    // The limit is exactly the width of two words: a text that just fits is kept, and the third
    // word is dropped.
    const int32_t twoWords = Device().GetTextWidth(1, "Old stone");
    ASSERT_NE(FitWordsToWidth(1, "Old stone tower", twoWords, out, sizeof(out)), nullptr);
    EXPECT_STREQ(out, "Old stone");
    // Both globals are cleared while the device still exists, so that no later measuring reaches a
    // device that is gone.
    SetTextWidthMeasure(nullptr);
    gGraphics = nullptr;
}

}  // namespace

// Drawing text and animation frames with the fixture font and strip, checked pixel by pixel.

#include "engine/core/GameText.h"
#include "tests/engine/gfx/OverlayTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace overlaytest {
namespace {

using Rows = std::vector<std::string>;

class TextDrawTest : public OverlayDeviceTest {};

TEST_F(TextDrawTest, ALineIsDrawnGlyphByGlyphOnTheBaseline) {
    Start();
    ClearBack();
    // The line's top is y 20; A and B stand on the baseline 6 below it, one pixel of spacing apart.
    ASSERT_TRUE(Device().DrawScreenText(1, 10, 20, "AB"));
    EXPECT_EQ(Map(9, 20, 10, 7), (Rows{
                                      "..........",
                                      ".RRR.GGGG.",
                                      ".RRR.GGGG.",
                                      ".RRR.G..G.",
                                      ".RRR.GGGG.",
                                      ".RRR.GGGG.",
                                      "..........",
                                  }));
    // A space steps from A's ink; j reaches back by its bearing and below the baseline.
    ClearBack();
    ASSERT_TRUE(Device().DrawScreenText(1, 10, 20, "A gj"));
    EXPECT_EQ(Map(10, 21, 13, 8), (Rows{
                                       "RRR..........",
                                       "RRR....BBBOO.",
                                       "RRR....BBBOO.",
                                       "RRR....BBBOO.",
                                       "RRR....BBBOO.",
                                       ".......BBBOO.",
                                       ".......BBBOO.",
                                       ".............",
                                   }));
}

TEST_F(TextDrawTest, AlignmentUsesTheMeasuredWidthOfOneLine) {
    Start();
    ClearBack();
    ASSERT_TRUE(Device().DrawScreenTextRight(1, 100, 20, "AB"));
    EXPECT_EQ(Map(91, 22, 10, 1), (Rows{".RRR.GGGG."}));   // B's right edge at 100
    ClearBack();
    ASSERT_TRUE(Device().DrawScreenTextCentred(1, 100, 20, "AB"));
    EXPECT_EQ(Map(95, 22, 10, 1), (Rows{".RRR.GGGG."}));   // starts at 100 - 8 / 2
    // With a break the text is drawn left-aligned from x, the second line one line step lower.
    ClearBack();
    ASSERT_TRUE(Device().DrawScreenTextCentred(1, 100, 20, "A\\nB"));
    EXPECT_EQ(Map(99, 21, 6, 12), (Rows{
                                      ".RRR..", ".RRR..", ".RRR..", ".RRR..", ".RRR..", "......",
                                      "......", ".GGGG.", ".GGGG.", ".G..G.", ".GGGG.", ".GGGG.",
                                  }));
}

TEST_F(TextDrawTest, AccentsAreComposedAboveTheBaseLetters) {
    Start();
    ClearBack();
    // The dots of A-umlaut have their bottom row on the line's top row.
    ASSERT_TRUE(Device().DrawScreenText(1, 10, 20, "\xC4"));
    EXPECT_EQ(Map(8, 19, 6, 4), (Rows{"......", ".W.W..", "..RRR.", "..RRR."}));
    ClearBack();
    // n-tilde: the tilde one row above the line top; n stands on the baseline.
    ASSERT_TRUE(Device().DrawScreenText(1, 10, 20, "\xF1"));
    EXPECT_EQ(Map(10, 19, 3, 7), (Rows{"YYY", "...", "...", "...", "NNN", "NNN", "NNN"}));
    ClearBack();
    // u-grave: the fixture has no u, so only the accent shows, centred on an empty letter.
    ASSERT_TRUE(Device().DrawScreenText(1, 10, 20, "\xF9"));
    EXPECT_EQ(Map(8, 19, 4, 2), (Rows{".CC.", "...."}));
}

TEST_F(TextDrawTest, EffectsLiftLettersAlongTheArcOfTheTextLength) {
    Start();
    struct Case {
        int32_t effect;
        int32_t middleTop;   // where the middle A of "AAA" starts; its neighbours stay at 21
    };
    // The arc of a three-letter text is 0 4 0.
    const Case cases[] = {{0, 21}, {1, 17}, {2, 17}, {-1, 25}, {-2, 29}, {3, 21}, {-3, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        ClearBack();
        ASSERT_TRUE(Device().DrawText(1, 0, 10, 20, "AAA", kAlignLeft, c.effect));
        EXPECT_EQ(Letter(BackPixel(10, 21)), 'R');
        EXPECT_EQ(Letter(BackPixel(14, c.middleTop)), 'R');
        EXPECT_EQ(Letter(BackPixel(14, c.middleTop - 1)), '.');
        EXPECT_EQ(Letter(BackPixel(18, 21)), 'R');
    }
    // Longer than the arc tables: no effect at all.
    const std::string longText(33, 'A');
    ClearBack();
    ASSERT_TRUE(Device().DrawText(1, 0, 0, 20, longText.c_str(), kAlignLeft, 1));
    for (int32_t i = 0; i < 33; ++i) EXPECT_EQ(Letter(BackPixel(4 * i, 21)), 'R') << i;
}

TEST_F(TextDrawTest, APageEndStopsAndEveryGlyphIsClipped) {
    Start();
    ClearBack();
    ASSERT_TRUE(Device().DrawScreenText(1, 10, 20, "A\\pB"));
    EXPECT_EQ(Map(9, 22, 10, 1), (Rows{".RRR......"}));

    ClearBack();
    Device().SetClipRect(11, 0, 5, 480);
    ASSERT_TRUE(Device().DrawScreenText(1, 10, 20, "AB"));
    Device().SetClipRect(0, 0, 0, 0);
    EXPECT_EQ(Map(9, 22, 10, 1), (Rows{"..RR.GG..."}));

    // Drawn partly off the screen and off a small image: only what lies inside is touched.
    ClearBack();
    ASSERT_TRUE(Device().DrawScreenText(1, 637, 476, "AB"));
    EXPECT_EQ(Map(636, 477, 4, 3), (Rows{".RRR", ".RRR", ".RRR"}));
    ASSERT_TRUE(Device().DrawTextLeft(1, 3, 14, 12, "AB"));
    EXPECT_EQ(Device().GetImageSurface(3)->surface->PixelAt(15, 13), Pack565(kRed));
}

TEST_F(TextDrawTest, FontNumbersOutsideTheFileAndBrokenGlyphImagesFail) {
    FontRecord broken = FixtureFont(99);
    Start({FixtureFont(1), broken});
    for (int32_t font : {0, -1, 3, 1000}) {
        SCOPED_TRACE(font);
        EXPECT_FALSE(Device().DrawScreenText(font, 10, 10, "A"));
        EXPECT_EQ(Device().GetError(), kGfxErrorNoSuchFont);
        EXPECT_EQ(Device().GetTextWidth(font, "A"), -1);
        EXPECT_EQ(Device().GetTextHeight(font, "A"), -1);
        EXPECT_EQ(Device().GetLineHeight(font, "A"), -1);
        char out[8];
        EXPECT_EQ(Device().WrapText(font, "A", out, sizeof(out), 10, -1), -1);
    }
    EXPECT_EQ(Device().GetTextWidth(2, "AB"), 8);
    EXPECT_FALSE(Device().DrawScreenText(1, 10, 10, nullptr));
    EXPECT_TRUE(Device().DrawScreenText(1, 10, 10, ""));

    // Font 2 names an image that does not exist: the first glyph fails and nothing follows.
    ClearBack();
    EXPECT_FALSE(Device().DrawScreenText(2, 10, 20, "AB"));
    EXPECT_EQ(Device().GetError(), kGfxErrorBadPicture);
    EXPECT_EQ(Letter(BackPixel(14, 22)), '.');
}

TEST_F(TextDrawTest, TheGameTextMeasuresWordsWithTheDeviceFonts) {
    Start();
    GraphicsDevice::InstallTextWidthMeasure();
    char out[64];
    // "AB AB" measures 19; "AB AB AB" 30.
    const char* rest = FitWordsToWidth(1, "AB AB AB", 25, out, sizeof(out));
    EXPECT_STREQ(out, "AB AB");
    EXPECT_STREQ(rest, " AB");
    SetTextWidthMeasure(nullptr);
}

TEST_F(TextDrawTest, AnimationFramesArePickedByTimeAndPhase) {
    Start();
    struct Case {
        int32_t animation;
        int32_t phase;
        int32_t frame;
        int32_t time;
        char shown;
    };
    const Case cases[] = {
        {1, 0, -1, 250, 'B'},   // three frames of 100 ms: 250 falls in the third
        {1, 0, -1, 300, 'R'},   // and 300 wraps to the first
        {1, 0, -1, 100, 'R'},
        {1, 2, -1, 0, 'G'},     // phase 2 starts 200 ms in
        {1, 0, 1, 0, 'G'},
        {1, 0, 4, 0, 'G'},      // a frame past the count wraps
        {2, 0, -1, 150, 'R'},   // a record without frames shows its first
        {2, 0, 5, 0, 'R'},
        {3, 17, -1, 60, 'B'},   // claimed 17 frames, kept 16; phase 17 wraps to the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.animation << " " << c.phase << " " << c.frame << " " << c.time);
        ClearBack();
        ASSERT_TRUE(Device().DrawAnimation(c.animation, 0, 50, 50, c.phase, c.frame, c.time));
        EXPECT_EQ(Letter(BackPixel(50, 50)), c.shown);
        EXPECT_EQ(Letter(BackPixel(57, 57)), c.shown);
        EXPECT_EQ(Letter(BackPixel(58, 58)), '.');
    }
    EXPECT_EQ(Device().GetAnimationRecord(3)->frameCount, kMaxAnimationFrames);
    EXPECT_FALSE(Device().DrawAnimation(4, 0, 50, 50, 0, 0, 0));
    EXPECT_FALSE(Device().DrawAnimation(0, 0, 50, 50, 0, 0, 0));
    mClock.Set(1000450);   // 250 ms into a 300 ms round
    ClearBack();
    ASSERT_TRUE(Device().DrawAnimation(1, 0, 50, 50, 0, -1, -1));
    EXPECT_EQ(Letter(BackPixel(50, 50)), 'B');
}

}  // namespace
}  // namespace overlaytest

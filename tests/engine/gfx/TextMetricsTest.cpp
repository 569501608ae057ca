// Measuring, wrapping and paging with the fixture font (baseline 6, space 2, spacing 1; A is
// 3 wide, B 4, j draws one pixel back, g reaches 2 below the baseline).

#include "engine/gfx/TextMetrics.h"
#include "tests/engine/gfx/OverlayTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using overlaytest::FixtureFont;

const FontRecord& Font() {
    static const FontRecord font = FixtureFont(1);
    return font;
}

struct MeasureCase {
    const char* text;
    int32_t width;
    int32_t height;
    int32_t lineHeight;
};

TEST(TextMetricsTest, WidthsHeightsAndLineStepsFollowThePenRules) {
    const MeasureCase cases[] = {
        {"", -1, 6, 7},
        {"A", 3, 6, 7},
        {"AB", 8, 6, 7},          // B's right edge: the last spacing is not counted
        {"A B", 11, 6, 7},        // a space steps from the previous letter's ink
        {"Aj", 5, 8, 9},          // j steps back by its bearing
        {"\xC4", 3, 6, 7},        // A with dots measures as A
        {"g", 3, 8, 9},
        {"AB\\nA", 8, 6, 7},
        {"A\\nAB", 3, 6, 7},      // the line after the last break is not measured
        {"AB\r\nA", 8, 6, 7},
        {"A\nB", 3, 6, 7},        // a lone LF also ends the line
        {"g\\nA", 3, 8, 9},       // only the first line's depth counts
        {"A\\ng", 3, 6, 9},
        {"A\\ng\\nA", 3, 12, 9},  // every break adds a baseline
        {"A\\pB", 4, 6, 6},       // a page end: the extent without the spacing taken off
        {"g\\pA", 4, 8, 8},
    };
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextMetrics::Width(Font(), c.text), c.width);
        EXPECT_EQ(TextMetrics::Height(Font(), c.text), c.height);
        EXPECT_EQ(TextMetrics::LineHeight(Font(), c.text), c.lineHeight);
    }
}

TEST(TextMetricsTest, AGlyphWiderThanItsAdvanceGrowsTheLineByItsExtent) {
    FontRecord font = FixtureFont(1);
    // A swash letter: 10 wide, moving the pen by 1.
    GlyphEntry& swash = font.glyphs[static_cast<uint8_t>('S')];
    swash.width = 10;
    swash.advance = 1;
    // S: pen 2, extent 11. A: its pen 6 is still below 11, so the extent grows by A's 4.
    EXPECT_EQ(TextMetrics::Width(font, "S"), 10);
    EXPECT_EQ(TextMetrics::Width(font, "SA"), 14);
}

TEST(TextMetricsTest, MetricsOfAHostileFontStayInsideThirtyTwoBits) {
    FontRecord font = FixtureFont(1);
    font.glyphs[static_cast<uint8_t>('A')].advance = INT32_MAX;
    font.glyphs[static_cast<uint8_t>('A')].width = INT32_MAX;
    font.glyphs[static_cast<uint8_t>('A')].bearing = INT32_MIN;
    EXPECT_EQ(TextMetrics::Width(font, "AAAA"), INT32_MAX);
    font.glyphs[static_cast<uint8_t>('A')].height = INT32_MIN;
    font.glyphs[static_cast<uint8_t>('A')].top = INT32_MAX;
    font.baseline = INT32_MIN;
    EXPECT_EQ(TextMetrics::Height(font, "A\\nA\\nA"), INT32_MIN);
}

std::string Wrap(const char* source, int32_t width, int32_t pageHeight, int32_t* pages, size_t size = 256) {
    std::vector<char> out(size, '#');
    *pages = TextMetrics::Wrap(Font(), source, out.data(), out.size(), width, pageHeight);
    return std::string(out.data());
}

struct WrapCase {
    const char* source;
    int32_t width;
    int32_t pageHeight;
    const char* wrapped;
    int32_t pages;
};

TEST(TextMetricsTest, WrapBreaksAtSpacesCutsLongWordsAndFillsPages) {
    const WrapCase cases[] = {
        {"AB AB AB", 12, -1, "AB\\nAB\\nAB", 1},
        {"AB AB AB", 100, -1, "AB AB AB", 1},
        {"AB AB AB", 12, 12, "AB\\nAB\\pAB", 2},          // two lines of 6 fill a page of 12
        {"AB AB AB AB AB", 12, 12, "AB\\nAB\\pAB\\nAB\\pAB", 3},
        {"AAAAAA", 10, -1, "AA\\nAA\\nAA", 1},            // no space to break at: the word is cut
        {"A AAAAAA", 10, -1, "A\\nAA\\nAA\\nAA", 1},
        {"AB ", 10, -1, "AB", 1},                         // a break left at the end goes
        {"AB\\nAB AB", 12, 12, "AB\\nAB\\pAB", 2},         // the source's own break takes a line
        {"AB\\pAB", 100, -1, "AB\\pAB", 2},
        {"", 10, -1, "", 0},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.source);
        int32_t pages = -1;
        EXPECT_EQ(Wrap(c.source, c.width, c.pageHeight, &pages), c.wrapped);
        EXPECT_EQ(pages, c.pages);
    }
}

// The lines of a wrapped text, split at every break and page end.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'p')) {
            lines.emplace_back();
            ++i;
        } else {
            lines.back().push_back(text[i]);
        }
    }
    return lines;
}

TEST(TextMetricsTest, NoWrappedLineReachesTheLimitAndNoLetterIsLost) {
    const char* sources[] = {"A BB AAA BBBB AAAAA BBBBBB gggg jAjA", "BBBBBBBBBBBBBBBB", "A A A A A A A A A A A",
                             "jjjj AB gBgB ABABABAB A"};
    for (const char* source : sources) {
        for (int32_t width = 6; width <= 40; width += 3) {
            SCOPED_TRACE(std::string(source) + " in " + std::to_string(width));
            int32_t pages = 0;
            const std::string wrapped = Wrap(source, width, 14, &pages, 512);
            std::string letters;
            int32_t pageEnds = 0;
            for (const std::string& line : Lines(wrapped)) {
                if (line.size() > 1) {
                    EXPECT_LT(TextMetrics::Width(Font(), line.c_str()), width) << line;
                }
                for (char c : line) {
                    if (c != ' ') letters.push_back(c);
                }
            }
            for (size_t i = 0; i + 1 < wrapped.size(); ++i) pageEnds += wrapped.compare(i, 2, "\\p") == 0 ? 1 : 0;
            std::string expected;
            for (const char* p = source; *p; ++p) {
                if (*p != ' ') expected.push_back(*p);
            }
            EXPECT_EQ(letters, expected);
            EXPECT_EQ(pages, pageEnds + 1);
        }
    }
}

TEST(TextMetricsTest, WrapNeverWritesPastItsDestination) {
    int32_t pages = 0;
    std::vector<char> out(8, '#');
    out.push_back('!');   // a guard just past the given size
    pages = TextMetrics::Wrap(Font(), "AB AB AB AB", out.data(), 8, 12, -1);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(std::string(out.data()), "AB\\nAB\\");
    EXPECT_EQ(out[8], '!');
    EXPECT_EQ(TextMetrics::Wrap(Font(), "AB", out.data(), 0, 12, -1), 0);
}

TEST(TextMetricsTest, PagesAreCutOutWithoutTheirPageEnds) {
    const char* text = "one\\ptwo\\pthree";
    char page[16];
    EXPECT_FALSE(TextMetrics::Page(0, text, page, sizeof(page)));
    EXPECT_STREQ(page, "one");
    EXPECT_TRUE(TextMetrics::Page(1, text, page, sizeof(page)));
    EXPECT_STREQ(page, "two");
    EXPECT_TRUE(TextMetrics::Page(2, text, page, sizeof(page)));
    EXPECT_STREQ(page, "three");
    EXPECT_FALSE(TextMetrics::Page(3, text, page, sizeof(page)));
    EXPECT_STREQ(page, "");
    EXPECT_FALSE(TextMetrics::Page(-1, text, page, sizeof(page)));
    EXPECT_STREQ(page, "");
    char small[3];
    EXPECT_TRUE(TextMetrics::Page(2, text, small, sizeof(small)));
    EXPECT_STREQ(small, "th");
}

}  // namespace

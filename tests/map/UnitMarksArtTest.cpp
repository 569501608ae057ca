// The kit's status mark sheets as the unit sprite, the building sprite, the order lines and the
// control panel read them from the built data folder: every named rectangle lies inside its
// picture, none of them overlaps another (so no reader shows a neighbour's pixels), frames are
// brackets with a see-through middle, bars, slots and digit cells are solid, and the icons and
// digits are drawn and told apart.

#include "tests/engine/gfx/ImageTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gfxtest::DeviceTest;

// A pixel rectangle with its origin at the sheet's top left. The right and bottom edges are
// exclusive: x 97 with w 44 covers columns 97 to 140. The name only labels failure messages.
struct Cell {
    std::string name;
    int32_t x;
    int32_t y;
    int32_t w;
    int32_t h;
};

// Selects the pixel rule a cell must meet; the switch in the sheet test gives each value its
// meaning.
enum class Look { kFrame, kSolid, kIcon };

struct NamedCell {
    Cell cell;
    Look look;
};

// Seven frame sizes, paired by index with each other and with the origin tables below, so size 0
// is 44 by 33 and size 6 is 396 by 301. Changing a size moves the frames packed after it.
constexpr int32_t kWidth[7] = {44, 65, 97, 141, 197, 300, 396};
constexpr int32_t kHeight[7] = {33, 49, 73, 105, 147, 228, 301};

std::vector<NamedCell> StatusMarkCells() {
    // Sizes 0 to 4 are stacked in one column, so each y is the sum of the heights above: 33, then
    // 33 + 49 = 82, then 82 + 73 = 155. Sizes 5 and 6 stand in columns of their own, at 422 and
    // 422 + 300 = 722.
    const int32_t ownX[7] = {0, 0, 0, 0, 0, 422, 722};
    const int32_t ownY[7] = {0, 33, 82, 155, 260, 0, 0};
    const int32_t otherX[7] = {218, 218, 218, 218, 218, 422, 722};
    const int32_t otherY[7] = {0, 33, 82, 155, 260, 228, 301};
    const int32_t talkX[7] = {330, 330, 1315, 1315, 1118, 1118, 1118};
    const int32_t talkY[7] = {408, 441, 634, 529, 529, 301, 0};
    std::vector<NamedCell> cells;
    for (int k = 0; k < 7; ++k) {
        const std::string n = std::to_string(k);
        cells.push_back({{"own frame " + n, ownX[k], ownY[k], kWidth[k], kHeight[k]}, Look::kFrame});
        cells.push_back({{"other frame " + n, otherX[k], otherY[k], kWidth[k], kHeight[k]}, Look::kFrame});
        cells.push_back({{"talking frame " + n, talkX[k], talkY[k], kWidth[k], kHeight[k]}, Look::kFrame});
    }
    // Levels 1-7 of the small own frames; level 8 shares the talking unit's cell.
    for (int k = 0; k < 2; ++k) {
        // The step of 66 leaves one spare column beside the 65-pixel frame. The next step, 330, is
        // where talking frames 0 and 1 lie, so it is not listed again; a second entry would
        // overlap the first.
        for (const int32_t dx : {0, 66, 132, 198, 264}) {
            cells.push_back({{"level frame " + std::to_string(k) + "+" + std::to_string(dx), ownX[k] + dx, ownY[k] + 408,
                              kWidth[k], kHeight[k]},
                             Look::kFrame});
        }
    }
    for (int32_t level = 0; level < 16; ++level) {
        cells.push_back({{"health bar " + std::to_string(level), 97, 7 * level, 44, 7}, Look::kSolid});
        cells.push_back({{"building bar " + std::to_string(level), 142, 7 * level, 76, 7}, Look::kSolid});
    }
    // Mana bars continue the 7-pixel rows below the 16 building bars in the same column, so bar 0
    // starts at y 7 * 16 = 112.
    for (int32_t m = 0; m < 8; ++m) cells.push_back({{"mana bar " + std::to_string(m), 142, 7 * (m + 16), 32, 7}, Look::kSolid});
    for (int32_t h = 0; h < 8; ++h) {
        for (int32_t ranked = 0; ranked < 2; ++ranked) {
            const std::string n = std::to_string(h) + "/" + std::to_string(ranked);
            cells.push_back({{"small icon frame " + n, 28 * ranked, 491 + 28 * h, 28, 28}, Look::kFrame});
            // The eight values of h fold into two columns of four, and ranked moves on by two
            // columns. For h 5 and ranked 1 the cell is at x 28 * (1 + 2 + 2) = 140, y 491 + 56 =
            // 547.
            cells.push_back({{"tall icon frame " + n, 28 * (h / 4 + 2 * ranked + 2), 491 + 56 * (h % 4), 28, 56}, Look::kFrame});
            cells.push_back(
                {{"large icon frame " + n, 56 * (h / 4) + 112 * ranked + 168, 491 + 56 * (h % 4), 56, 56}, Look::kFrame});
        }
    }
    for (int32_t column = 0; column < 3; ++column) {
        for (int32_t row = 0; row < 3; ++row) {
            cells.push_back({{"order icon " + std::to_string(column) + "/" + std::to_string(row), 392 + 32 * column,
                              491 + 32 * row, 32, 32},
                             Look::kIcon});
        }
    }
    for (int32_t f = 0; f < 8; ++f) cells.push_back({{"empty slot " + std::to_string(f), 392 + 32 * f, 619, 32, 50}, Look::kSolid});
    return cells;
}

bool Overlap(const Cell& a, const Cell& b) {
    // The strict comparisons let cells touch: a frame ending at y 33 does not overlap one starting
    // at y 33.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class UnitMarksArtTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        mRoots = std::make_unique<ScopedFileRoots>(GameDataFolder(), mFolder.Path());
        StartOn("Vel4Gfx.xcg", 565, 14000000);
        // A fatal failure during set-up keeps the test body from running, so no test reads
        // pictures without this archive.
        ASSERT_GE(mArchives->OpenArchive("GlobalPict.xcr", false, false), 0);
    }

    // The picture's pixels, rows from the top, with its size.
    std::vector<uint16_t> Load(int32_t image, int32_t& width, int32_t& height) {
        // These checks are non-fatal because ASSERT macros cannot be used in a function that
        // returns a value. Callers therefore test the result for emptiness before indexing it.
        EXPECT_TRUE(Device().EnsureImage(image)) << image << ": error " << Device().GetError();
        EXPECT_TRUE(Device().GetImageRecord(image)->keyed) << image;
        EXPECT_TRUE(Device().GetImageSize(image, &width, &height));
        return ImagePixels(image, width, height);
    }
};

TEST_F(UnitMarksArtTest, NoNamedRectangleOfTheMarksSheetOverlapsAnother) {
    const std::vector<NamedCell> cells = StatusMarkCells();
    for (size_t i = 0; i < cells.size(); ++i) {
        // Starting at i + 1 tests each pair once and never a cell against itself.
        for (size_t j = i + 1; j < cells.size(); ++j) {
            EXPECT_FALSE(Overlap(cells[i].cell, cells[j].cell)) << cells[i].cell.name << " and " << cells[j].cell.name;
        }
    }
}

TEST_F(UnitMarksArtTest, EveryCellOfTheMarksSheetHoldsWhatItsReaderExpects) {
    int32_t width = 0;
    int32_t height = 0;
    const std::vector<uint16_t> pixels = Load(102, width, height);
    ASSERT_FALSE(pixels.empty());
    auto shown = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x] != kColourKey565; };
    for (const NamedCell& named : StatusMarkCells()) {
        const Cell& c = named.cell;
        SCOPED_TRACE(c.name);
        // The bounds must be fatal and come before the pixel loop, since shown() indexes without a
        // check. The table needs at least 1514 columns (talking frame 6, 1118 + 396) and 715 rows
        // (the icon frames, 491 + 224).
        ASSERT_LE(c.x + c.w, width);
        ASSERT_LE(c.y + c.h, height);
        int32_t drawn = 0;
        for (int32_t y = c.y; y < c.y + c.h; ++y) {
            for (int32_t x = c.x; x < c.x + c.w; ++x) drawn += shown(x, y) ? 1 : 0;
        }
        switch (named.look) {
        case Look::kFrame:
            // All four corners are drawn; the middle, where the unit stands, is not.
            EXPECT_TRUE(shown(c.x, c.y) && shown(c.x + c.w - 1, c.y) && shown(c.x, c.y + c.h - 1) &&
                        shown(c.x + c.w - 1, c.y + c.h - 1));
            EXPECT_FALSE(shown(c.x + c.w / 2, c.y + c.h / 2));
            // Corners and centre alone would accept a nearly filled box, so under half the area
            // may be drawn: fewer than 392 pixels for a 28 by 28 frame.
            EXPECT_LT(drawn, c.w * c.h / 2);
            break;
        case Look::kSolid:
            EXPECT_EQ(drawn, c.w * c.h);
            break;
        case Look::kIcon:
            // An icon needs both drawn and see-through pixels, so an empty cell and a fully
            // painted 32 by 32 one both fail.
            EXPECT_GT(drawn, 40);
            EXPECT_LT(drawn, c.w * c.h);
            break;
        }
    }
}

TEST_F(UnitMarksArtTest, BarsShrinkWithTheirLevel) {
    int32_t width = 0;
    int32_t height = 0;
    const std::vector<uint16_t> pixels = Load(102, width, height);
    ASSERT_FALSE(pixels.empty());
    // Filled pixels of a bar's middle row: those that differ from the track the emptiest level shows.
    auto filled = [&](int32_t x, int32_t y, int32_t w, uint16_t track) {
        int32_t count = 0;
        // Samples the fourth of the seven rows and leaves out the first and last column, so the
        // count is at most w - 2.
        for (int32_t i = x + 1; i < x + w - 1; ++i) count += pixels[static_cast<size_t>(y + 3) * width + i] != track ? 1 : 0;
        return count;
    };
    const struct {
        const char* name;
        int32_t x;
        int32_t firstRow;
        int32_t levels;
        int32_t w;
        int32_t lastFill;
    } bars[] = {{"health", 97, 0, 16, 44, 1}, {"building", 142, 0, 16, 76, 1}, {"mana", 142, 16, 8, 32, 0}};
    for (const auto& bar : bars) {
        SCOPED_TRACE(bar.name);
        const int32_t lastY = 7 * (bar.firstRow + bar.levels - 1);
        // The track colour comes from the last inner pixel of the emptiest bar, which has to be
        // unfilled. For health that is x 97 + 44 - 2 = 139, y 105 + 3 = 108.
        const uint16_t track = pixels[static_cast<size_t>(lastY + 3) * width + bar.x + bar.w - 2];
        EXPECT_EQ(filled(bar.x, 7 * bar.firstRow, bar.w, track), bar.w - 2);
        // Starts above the largest possible count, so level 0 passes the strict comparison; after
        // that, two neighbouring levels with equal fill fail.
        int32_t previous = bar.w;
        for (int32_t level = 0; level < bar.levels; ++level) {
            const int32_t now = filled(bar.x, 7 * (bar.firstRow + level), bar.w, track);
            EXPECT_LT(now, previous) << level;
            previous = now;
        }
        // A unit with hit points left still shows a sliver; an empty mana bar shows none.
        EXPECT_EQ(previous, bar.lastFill);
    }
}

TEST_F(UnitMarksArtTest, GroupDigitsAreSolidCellsThatDifferFromEachOther) {
    int32_t width = 0;
    int32_t height = 0;
    const std::vector<uint16_t> pixels = Load(321, width, height);
    ASSERT_FALSE(pixels.empty());
    // Checks the far edge of the last digit, 5 * 41 + 5 = 210 columns, before the loops index the
    // pixels.
    ASSERT_LE(5 * (9 + 32) + 5, width);
    ASSERT_LE(33 + 7, height);
    std::vector<std::vector<uint16_t>> glyphs;
    for (int32_t g = 0; g < 10; ++g) {
        std::vector<uint16_t> glyph;
        for (int32_t y = 33; y < 40; ++y) {
            // Digit cells are 5 by 7 and start at column 32 of the grid, so digit 0 covers x 160
            // to 164 and digit 9 covers x 205 to 209.
            for (int32_t x = 5 * (g + 32); x < 5 * (g + 33); ++x) {
                const uint16_t p = pixels[static_cast<size_t>(y) * width + x];
                EXPECT_NE(p, kColourKey565) << g << " at " << x << "," << y;
                glyph.push_back(p);
            }
        }
        // Each glyph is compared with all earlier ones before it is stored, which covers every
        // pair without matching a glyph to itself.
        for (const auto& other : glyphs) EXPECT_NE(glyph, other) << g;
        glyphs.push_back(glyph);
    }
}

}  // namespace

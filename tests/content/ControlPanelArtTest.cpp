// The control panel's pictures: every cell the panel's drawing reads lies inside its picture, holds
// something and shares no pixel with another cell; every race's files have their sizes; the panel
// picture frames each area where the layout puts it and is opaque below its keyed margin.

#include "content/kit/ControlPanelArt.h"
#include "content/kit/ControlPanelArtWriter.h"
#include "content/kit/GeneratedArt.h"
#include "engine/archive/ArchiveManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// A rectangle in picture pixels with x and y at its top left corner. It covers x up to x + width -
// 1, so a neighbour may start exactly at x + width. The name labels failures, and in the panel
// test it is also the key that finds the matching area.
struct Cell {
    std::string what;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// Touching edges do not count as overlap. Stances 0 and 1 start at x 234 and 251 and are 17 wide:
// 251 < 234 + 17 is false, so they are apart.
bool Overlap(const Cell& a, const Cell& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A pixel counts as drawn when it differs from the key colour, so 0 means the cell is wholly
// transparent.
int32_t DrawnPixels(const GeneratedArtCanvas& c, const Cell& cell) {
    int32_t drawn = 0;
    for (int32_t y = cell.y; y < cell.y + cell.height; ++y) {
        for (int32_t x = cell.x; x < cell.x + cell.width; ++x) drawn += c.At(x, y) == kArtKey ? 0 : 1;
    }
    return drawn;
}

// Fills in an image description by hand and runs its generator. The canvas starts at 0 by 0, so
// any size it has afterwards comes from GenerateArt. A failed generation is reported without
// stopping the test, and the canvas is returned all the same.
GeneratedArtCanvas Catalogue(const char* generator, int32_t number, int32_t width, int32_t height) {
    ImageSource image;
    image.number = number;
    image.generator = generator;
    image.width = width;
    image.height = height;
    GeneratedArtCanvas canvas(0, 0);
    std::string problem;
    EXPECT_TRUE(GenerateArt(image, {}, canvas, problem)) << problem;
    return canvas;
}

// Each cell inside the picture, drawn, and apart from every other.
void ExpectCellsApart(const GeneratedArtCanvas& picture, const std::vector<Cell>& cells) {
    // The right and bottom limits may equal the picture's size, since a cell ends one pixel before
    // x + width. The inner loop starts at i + 1, so each pair is compared once; a failure names
    // the first cell by the trace and the second by the message.
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& a = cells[i];
        SCOPED_TRACE(a.what);
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + a.width, picture.Width());
        EXPECT_LE(a.y + a.height, picture.Height());
        EXPECT_GT(DrawnPixels(picture, a), 0);
        for (size_t j = i + 1; j < cells.size(); ++j) EXPECT_FALSE(Overlap(a, cells[j])) << cells[j].what;
    }
}

// These coordinates are written out by hand rather than taken from the generator. Many cells touch
// exactly, so moving or widening one by a single pixel can make two of them overlap.
std::vector<Cell> SmallIconCells() {
    std::vector<Cell> cells;
    auto add = [&](const std::string& what, int32_t x, int32_t y, int32_t w, int32_t h) {
        cells.push_back({what, x, y, w, h});
    };
    // Row 5 is skipped but keeps its place: row 6 stands at 234 + 17 * 6 = 336, not at 319. The
    // lit row starts at 108 + 17 = 125, right under the plain one.
    for (int32_t row = 0; row < 7; ++row) {
        if (row == 5) continue;  // the list's gap has no icon
        add("stance " + std::to_string(row), 234 + 17 * row, 108, 17, 17);
        add("lit stance " + std::to_string(row), 234 + 17 * row, 125, 17, 17);
    }
    // Two rows of four, 16 pixels apart. The last ends at 218 + 16 = 234, where the stances begin.
    // The label gives x alone, so an icon and the one below it share a name in failures.
    const int32_t resources[8][2] = {{170, 108}, {186, 108}, {202, 108}, {218, 108},
                                     {170, 125}, {186, 125}, {202, 125}, {218, 125}};
    for (const auto& r : resources) add("resource icon at x " + std::to_string(r[0]), r[0], r[1], 16, 16);
    // Six cells, the last at x 280. They fill rows 0 to 15, above the quest marks that start at
    // row 19.
    for (int32_t x = 200; x <= 280; x += 16) add("status " + std::to_string(x), x, 0, 16, 16);
    // Levels count from 1, which puts the first badge at x 45, just right of the 45 pixel wide
    // resistance strips. The badges start at row 142, where the attack kinds end (128 + 14).
    for (int32_t level = 1; level <= 8; ++level) add("badge " + std::to_string(level), 40 * level + 5, 142, 40, 32);
    // The star ends at row 107, directly above the stance icons that start at 108.
    add("level star", 306, 96, 12, 12);
    add("mana column", 306, 74, 17, 20);
    add("work mark", 323, 74, 17, 17);
    // The two digit strips share columns 184 to 209, so only their rows keep them apart: the
    // larger digits start at 25 and are 8 high, which ends them at 33, where the small ones begin.
    for (int32_t d = 0; d < 10; ++d) {
        add("small digit " + std::to_string(d), 160 + 5 * d, 33, 5, 7);
        add("digit " + std::to_string(d), 184 + 6 * d, 25, 6, 8);
    }
    add("quest offered", 260, 19, 18, 21);
    add("quest counting", 278, 19, 18, 21);
    add("quest taken", 296, 19, 29, 21);
    for (int32_t kind = 0; kind < 5; ++kind) add("attack kind " + std::to_string(kind), 45 + 17 * kind, 128, 17, 14);
    add("mastery marks", 130, 128, 28, 14);
    for (int32_t level = 0; level < 10; ++level) add("resistance " + std::to_string(level), 0, 108 + 6 * level, 45, 6);
    return cells;
}

}  // namespace

TEST(ControlPanelArt, EveryCellThePanelReadsLiesInsideItsPictureApart) {
    {
        SCOPED_TRACE("image 321");
        ExpectCellsApart(Catalogue("panelicons", 321, kPanelIconsWidth, kPanelIconsHeight), SmallIconCells());
    }
    {
        SCOPED_TRACE("image 189");
        const GeneratedArtCanvas icons = Catalogue("commandicons", 189, 67 * 32, 96);
        // Icon numbers start at 1 and columns at 0, hence icon - 1. Icon 67 starts at 66 * 32 =
        // 2112 and ends at 2144, the full width of the picture.
        std::vector<Cell> cells;
        for (int32_t icon = 1; icon <= 67; ++icon) {
            for (int32_t row = 0; row < 3; ++row) {
                cells.push_back({"icon " + std::to_string(icon) + " row " + std::to_string(row), (icon - 1) * 32,
                                 32 * row, 32, 32});
            }
        }
        ExpectCellsApart(icons, cells);
    }
    {
        SCOPED_TRACE("image 461");
        // Four looks by two rows of 41 pixel cells fill the 164 by 82 picture completely.
        std::vector<Cell> cells;
        for (int32_t row = 0; row < 2; ++row) {
            for (int32_t look = 0; look < 4; ++look) {
                cells.push_back({"button " + std::to_string(row) + " look " + std::to_string(look), 41 * look,
                                 41 * row, 41, 41});
            }
        }
        ExpectCellsApart(Catalogue("smallbuttons", 461, 164, 82), cells);
    }
    {
        SCOPED_TRACE("image 190");
        const GeneratedArtCanvas queue = Catalogue("queueback", 190, 302, 78);
        // The queue cells on the screen, relative to the background's place (420, 670).
        std::vector<Cell> cells;
        // The spacing is uneven (60, 60, 61, 61), so the places are listed instead of computed.
        // The last cell starts at 674 - 420 = 254 and ends at 286, inside the width of 302.
        for (const int32_t x : {432, 492, 552, 613, 674}) cells.push_back({"cell at " + std::to_string(x), x - 420, 14, 32, 50});
        ExpectCellsApart(queue, cells);
    }
    {
        SCOPED_TRACE("image 102");
        // The panel's cells: the unit icon frames by size, health and rank, the health bars and
        // the empty production slot's frames.
        std::vector<Cell> cells;
        // Small frames stack all eight health steps in one column. Tall and large frames wrap
        // after four: h / 4 picks the column and h % 4 the row. For h 6 with rank, the tall frame
        // is at x 28 * (1 + 2 + 2) = 140 and the large one at 56 + 112 + 168 = 336, both at y 491
        // + 56 * 2 = 603.
        for (int32_t ranked = 0; ranked < 2; ++ranked) {
            for (int32_t h = 0; h < 8; ++h) {
                const std::string tag = " h" + std::to_string(h) + " r" + std::to_string(ranked);
                cells.push_back({"small frame" + tag, 28 * ranked, 491 + 28 * h, 28, 28});
                cells.push_back({"tall frame" + tag, 28 * (h / 4 + 2 * ranked + 2), 491 + 56 * (h % 4), 28, 56});
                cells.push_back({"large frame" + tag, 56 * (h / 4) + 112 * ranked + 168, 491 + 56 * (h % 4), 56, 56});
            }
        }
        // The bars take rows 0 to 111, well above the frames at 491. The empty slots start at x
        // 392, exactly where the last large frame ends (336 + 56).
        for (int32_t v = 0; v < 16; ++v) cells.push_back({"health bar " + std::to_string(v), 97, 7 * v, 44, 7});
        for (int32_t f = 0; f < 8; ++f) cells.push_back({"empty slot " + std::to_string(f), 392 + 32 * f, 619, 32, 50});
        ExpectCellsApart(Catalogue("statusmarks", 102, 1514, 716), cells);
    }
    {
        SCOPED_TRACE("image 109");
        // Frames 1-16 show the alert; the last one, copied when it ends, clears it.
        const GeneratedArtCanvas flash = Catalogue("minimapflash", 109, 18 * 64, 64);
        std::vector<Cell> cells;
        for (int32_t frame = 1; frame <= 16; ++frame) cells.push_back({"frame " + std::to_string(frame), 64 * frame, 0, 64, 64});
        ExpectCellsApart(flash, cells);
        // These two must hold nothing, so they are counted directly: ExpectCellsApart would fail a
        // cell without a drawn pixel.
        EXPECT_EQ(DrawnPixels(flash, {"frame 17", 17 * 64, 0, 64, 64}), 0);
        EXPECT_EQ(DrawnPixels(Catalogue("minimapblank", 108, 128, 128), {"template", 0, 0, 128, 128}), 0);
    }
    for (int32_t race = 0; race < kRaceCount; ++race) {
        SCOPED_TRACE("race " + std::to_string(race));
        GeneratedArtCanvas buttons(0, 0);
        DrawRaceButtons(buttons, race);
        std::vector<Cell> grids;
        // Ten grids of 134 make the width of 1340, and the hover and pressed rows make the height
        // of 268.
        for (int32_t column = 0; column < 10; ++column) {
            grids.push_back({"hover " + std::to_string(column), 134 * column, 0, 134, 134});
            grids.push_back({"pressed " + std::to_string(column), 134 * column, 134, 134, 134});
        }
        ExpectCellsApart(buttons, grids);
        // The empty-slot frames lie inside the x-0 pressed grid and apart from each other.
        std::vector<Cell> frames;
        // Checked apart from the grids because each frame lies inside pressed grid 0 and would
        // count as overlapping it. Frame 8 is at x 43 * 2 + 8 = 94 and y 43 * 2 + 142 = 228,
        // ending at 132 and 266. The pitch of 43 leaves 5 pixels between frames.
        for (int32_t b = 0; b < 9; ++b) {
            frames.push_back({"empty frame " + std::to_string(b), 43 * (b % 3) + 8, 43 * (b / 3) + 142, 38, 38});
        }
        ExpectCellsApart(buttons, frames);
        for (const Cell& f : frames) EXPECT_TRUE(f.x + f.width <= 134 && f.y >= 134 && f.y + f.height <= 268) << f.what;

        for (const bool small : {false, true}) {
            GeneratedArtCanvas powerups(0, 0);
            DrawRacePowerups(powerups, race, small);
            const int32_t w = small ? 32 : 90;
            const int32_t h = small ? 50 : 90;
            std::vector<Cell> cells;
            // One column for each upgrade code, in the order of RaceUpgradeCodes. The large
            // picture has a second, greyed row at y 90; the small one has a single row.
            for (size_t i = 0; i < RaceUpgradeCodes(race).size(); ++i) {
                const std::string code = RaceUpgradeCodes(race)[i];
                cells.push_back({code, w * static_cast<int32_t>(i), 0, w, h});
                if (!small) cells.push_back({code + " greyed", w * static_cast<int32_t>(i), 90, w, h});
            }
            ExpectCellsApart(powerups, cells);
        }
    }
}

TEST(ControlPanelArt, EveryRacesFilesHaveTheirSizes) {
    std::set<std::string> names;
    for (int32_t race = 0; race < kRaceCount; ++race) {
        SCOPED_TRACE("race " + std::to_string(race));
        const int32_t codes = static_cast<int32_t>(RaceUpgradeCodes(race).size());
        EXPECT_GE(codes, 20);
        struct Expected {
            std::string entry;
            int32_t width;
            int32_t height;
        };
        // One canvas goes through all the draws, so each must set its own size: one that kept the
        // size left by the draw before it would fail here.
        GeneratedArtCanvas c(0, 0);
        for (const int32_t width : {1024, 800}) {
            DrawRacePanel(c, race, width);
            EXPECT_EQ(c.Width(), width);
            EXPECT_EQ(c.Height(), 189);
        }
        DrawRaceButtons(c, race);
        EXPECT_EQ(c.Width(), 1340);
        EXPECT_EQ(c.Height(), 268);
        DrawRacePowerups(c, race, false);
        EXPECT_EQ(c.Width(), 90 * codes);
        EXPECT_EQ(c.Height(), 180);
        DrawRacePowerups(c, race, true);
        EXPECT_EQ(c.Width(), 32 * codes);
        EXPECT_EQ(c.Height(), 50);
        for (const std::string& name : {RacePanelEntry(race, 1024), RacePanelEntry(race, 800), RaceButtonsEntry(race),
                                        RacePowerupsEntry(race, false), RacePowerupsEntry(race, true)}) {
            // The set spans all races, so a name used twice fails, whether by two races or by two
            // files of one race. A duplicate would make two pictures claim one archive entry.
            EXPECT_TRUE(names.insert(name).second) << name;
        }
    }
    // Uniqueness alone would accept any spelling, so a few names are pinned exactly.
    EXPECT_TRUE(names.count("ControlPanel_EP_800.bmp"));
    EXPECT_TRUE(names.count("Buttons_NM.bmp"));
    EXPECT_TRUE(names.count("PowerupsDarkElf_Small.bmp"));
    EXPECT_TRUE(names.count("PowerupsHighElf.bmp"));
}

TEST(ControlPanelArt, ThePanelFramesEachAreaAndIsOpaqueBelowItsMargin) {
    std::vector<uint64_t> looks;
    for (int32_t race = 0; race < kRaceCount; ++race) {
        for (const int32_t width : {1024, 800}) {
            SCOPED_TRACE("race " + std::to_string(race) + " at " + std::to_string(width));
            GeneratedArtCanvas panel(0, 0);
            DrawRacePanel(panel, race, width);
            int32_t keyedBelow = 0;
            int32_t keyedAbove = 0;
            for (int32_t y = 0; y < panel.Height(); ++y) {
                for (int32_t x = 0; x < panel.Width(); ++x) {
                    // The margin is rows 0 to 38; the conditional picks which counter the pixel
                    // goes to. At width 1024 the margin has 39936 pixels, and more than 19968 of
                    // them, but not all, must be keyed.
                    const bool key = panel.At(x, y) == kArtKey;
                    (y < 39 ? keyedAbove : keyedBelow) += key ? 1 : 0;
                }
            }
            // The map shows through most of the margin; the panel itself restores every pixel.
            EXPECT_EQ(keyedBelow, 0);
            EXPECT_GT(keyedAbove, width * 39 / 2);
            EXPECT_LT(keyedAbove, width * 39);

            const std::vector<PanelArtRect> areas = PanelArtAreas(width);
            EXPECT_EQ(areas.size(), width == 1024 ? 9u : 7u);
            // The layout's places, screen y less the panel top plus the margin.
            const int32_t s = width == 1024 ? 0 : 112;
            // The narrow panel keeps every size and moves these areas left by 112, half of 1024 -
            // 800: the button grid goes from x 762 to 650. Areas not listed here are covered only
            // by the count above and the overlap check below.
            const std::vector<Cell> expected = {{"button grid", 762 - s, 41, 134, 134}, {"minimap", 133 - s, 47, 128, 128},
                                                {"hero box", 293 - s, 53, 104, 120},   {"selection box", 416 - s, 41, 342, 144},
                                                {"send resources", 714 - s, 49, 41, 41}, {"game menu", 714 - s, 147, 41, 41}};
            for (const Cell& e : expected) {
                SCOPED_TRACE(e.what);
                // Without this flag, an area missing from the list or renamed would skip the
                // comparisons and pass unnoticed.
                bool found = false;
                for (const PanelArtRect& a : areas) {
                    if (e.what != a.what) continue;
                    found = true;
                    EXPECT_EQ(a.x, e.x);
                    EXPECT_EQ(a.y, e.y);
                    EXPECT_EQ(a.width, e.width);
                    EXPECT_EQ(a.height, e.height);
                }
                EXPECT_TRUE(found);
                EXPECT_LE(e.x + e.width + 4, width);
                // The game-menu button ends on the picture's last row: nothing frames it below.
                EXPECT_LE(e.y + e.height, 189);
                // A frame line just outside the area: its four sides differ from the well inside.
                const ArtColour inside = panel.At(e.x + e.width / 2, e.y + e.height / 2);
                // Each sample lies three pixels outside the area: x - 3 on the left and x + width
                // + 2 on the right, as the last inside column is x + width - 1. For areas at y 41
                // the upper sample falls on row 38, the last row of the margin.
                EXPECT_FALSE(panel.At(e.x - 3, e.y + e.height / 2) == inside);
                EXPECT_FALSE(panel.At(e.x + e.width + 2, e.y + e.height / 2) == inside);
                EXPECT_FALSE(panel.At(e.x + e.width / 2, e.y - 3) == inside);
                // The game menu would be sampled at 147 + 41 + 2 = 190, past the last row, 188.
                // The selection box still is, at 41 + 144 + 2 = 187.
                if (e.y + e.height + 2 < 189) {
                    EXPECT_FALSE(panel.At(e.x + e.width / 2, e.y + e.height + 2) == inside);
                }
            }
            // The boxes apart; the small buttons and the portrait window sit within the selection box.
            std::vector<Cell> apart;
            for (const PanelArtRect& a : areas) {
                const std::string what = a.what;
                // These lie over the selection box by design, so comparing them with it would
                // fail.
                if (what == "send resources" || what == "game menu" || what == "portrait window") continue;
                apart.push_back({what, a.x, a.y, a.width, a.height});
            }
            for (size_t i = 0; i < apart.size(); ++i) {
                for (size_t j = i + 1; j < apart.size(); ++j) {
                    EXPECT_FALSE(Overlap(apart[i], apart[j])) << apart[i].what << " / " << apart[j].what;
                }
            }
            // One value per race is enough, so only the wide panel is sampled: every seventh
            // column, on rows 186 down to 182 as x % 5 changes. Multiplying before each addition
            // makes the order of colours matter, and unsigned overflow simply wraps.
            if (width == 1024) {
                uint64_t sum = 0;
                for (int32_t x = 0; x < width; x += 7) {
                    const ArtColour p = panel.At(x, 186 - x % 5);
                    sum = sum * 1000003u + (static_cast<uint64_t>(p.r) << 16 | p.g << 8 | p.b);
                }
                looks.push_back(sum);
            }
        }
    }
    // Each race has its own look.
    EXPECT_EQ(std::set<uint64_t>(looks.begin(), looks.end()).size(), looks.size());
}

TEST(ControlPanelArt, IconsDifferAndDisabledAndGreyedCellsAreGrey) {
    const GeneratedArtCanvas icons = Catalogue("commandicons", 189, 67 * 32, 96);
    // Holds the 32 by 32 colours of each icon's top row cell, three bytes a pixel; inserting an
    // equal picture again returns false.
    std::set<std::vector<uint8_t>> seen;
    for (int32_t icon = 1; icon <= 67; ++icon) {
        SCOPED_TRACE("icon " + std::to_string(icon));
        std::vector<uint8_t> pixels;
        int32_t coloured = 0;
        for (int32_t y = 0; y < 32; ++y) {
            for (int32_t x = 0; x < 32; ++x) {
                const ArtColour p = icons.At((icon - 1) * 32 + x, y);
                pixels.insert(pixels.end(), {p.r, p.g, p.b});
                // The third row, 64 pixels down, holds the disabled look. Key pixels are exempt
                // from the grey test since they are background, not part of the icon.
                const ArtColour d = icons.At((icon - 1) * 32 + x, 64 + y);
                if (!(d == kArtKey)) {
                    EXPECT_TRUE(d.r == d.g && d.g == d.b);
                }
                // Counts pixels that are neither key nor grey, so an icon drawn only in greys
                // fails.
                coloured += p == kArtKey || (p.r == p.g && p.g == p.b) ? 0 : 1;
            }
        }
        EXPECT_GT(coloured, 0);
        // Numbers no button uses may share a look; every used icon is its own.
        if (icon != 11 && icon != 15 && icon != 55 && icon != 56) {
            EXPECT_TRUE(seen.insert(pixels).second);
        }
    }
    GeneratedArtCanvas powerups(0, 0);
    // The large picture's lower half, rows 90 to 179, is the greyed copy. Unlike the icons above,
    // it gets no exemption for key pixels: all three channels must match everywhere.
    DrawRacePowerups(powerups, 4, false);
    for (int32_t y = 90; y < 180; ++y) {
        for (int32_t x = 0; x < powerups.Width(); ++x) {
            const ArtColour p = powerups.At(x, y);
            ASSERT_TRUE(p.r == p.g && p.g == p.b) << x << "," << y;
        }
    }
}

// The standard data folder holds every race's files, in the archive of the image each re-points.
TEST(ControlPanelArt, TheDataFolderHoldsEveryRacesFiles) {
    ScopedFileRoots roots(GameDataFolder());
    ArchiveManager archives;
    ASSERT_TRUE(archives.Init());
    ASSERT_GE(archives.OpenArchive("GlobalPict.xcr", false, true), 0);
    // A missing entry ends the test at once, while a short read is only recorded, so the entry is
    // still closed.
    for (const RaceArtFile& file : RaceArtFiles()) {
        SCOPED_TRACE(file.entry);
        const int32_t handle = archives.OpenEntry("GlobalPict.xcr", file.entry.c_str());
        ASSERT_GE(handle, 0);
        // Just enough of a BMP file to reach its size: the width is the four bytes at offset 18
        // and the height those at 22. They are little-endian and copied as they stand, which
        // relies on a little-endian machine. A positive height means the rows are stored bottom
        // up.
        uint8_t header[26] = {};
        EXPECT_EQ(archives.ReadEntry(handle, header, sizeof header), static_cast<int32_t>(sizeof header));
        archives.CloseEntry(handle);
        int32_t width = 0;
        int32_t height = 0;
        std::memcpy(&width, header + 18, 4);
        std::memcpy(&height, header + 22, 4);
        const int32_t codes = static_cast<int32_t>(RaceUpgradeCodes(file.race).size());
        // The image number tells which kind of picture the entry replaces, and so which size it
        // needs. Only the panel comes in two widths under one number, so its name decides: without
        // "_1024" it must be 800 wide.
        switch (file.image) {
            case 85:
                EXPECT_EQ(width, file.entry.find("_1024") != std::string::npos ? 1024 : 800);
                EXPECT_EQ(height, 189);
                break;
            case 188:
                EXPECT_EQ(width, 1340);
                EXPECT_EQ(height, 268);
                break;
            case 465:
                EXPECT_EQ(width, 90 * codes);
                EXPECT_EQ(height, 180);
                break;
            // Any other number is taken as the small powerups, one 32 by 50 cell for each code.
            default:
                EXPECT_EQ(width, 32 * codes);
                EXPECT_EQ(height, 50);
                break;
        }
    }
}

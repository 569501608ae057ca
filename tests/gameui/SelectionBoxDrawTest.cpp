/*
 * Checks how the selection box of the control panel is laid out and painted. Pure helpers for icon
 * placement, strip frames and text are run straight from value tables, while the drawing itself
 * runs against a headless device whose pictures are filled with flat colours. A pixel test selects
 * objects, sets the panel state, calls DrawSelectionBox and reads single pixels back, so a colour
 * tells which picture landed where. The device, local player and selection are shared globals or
 * world state, so the fixture sets them up before each test and puts the platform settings back
 * afterwards.
 */
#include "gameui/SelectionBoxDraw.h"

#include "engine/core/GameClock.h"
#include "engine/core/GameText.h"
#include "engine/core/ShellState.h"
#include "gameui/ControlPanel.h"
#include "rules/AbilityMask.h"
#include "tests/engine/gfx/ImageTestFixture.h"
#include "tests/world/ObjectWorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using objecttest::TestUnit;

// The panel with its layout set by hand (the art loader is not needed for area 3).
class BoxPanel : public ControlPanel {
public:
    static constexpr int32_t kTop = 400;
    static constexpr int32_t kBoxX = 304;

    // Some positions count from the panel top and others from the top of the screen. The selection
    // box has y 2 and is read back at kTop + 2 = 402, and the group grid has y 19 and starts at
    // 419, while the portrait window and stance marks already include kTop.
    BoxPanel() {
        mPanelTop = kTop;
        mSelectionRect = PanelBox{kBoxX, 2, 342, 144};
        mPortraitWindowRect = PanelBox{352, kTop + 22, 110, 110};
        mPortraitPoint[0] = 403;
        mPortraitPoint[1] = 72;
        mNamePoint[0] = 460;
        mNamePoint[1] = 35;
        mBuildingPortraitPoint[0] = 403;
        mBuildingPortraitPoint[1] = 72;
        mBuildingNamePoint[0] = 460;
        mBuildingNamePoint[1] = 35;
        mGroupGridOrigin[0] = kBoxX;
        mGroupGridOrigin[1] = 19;
        mStanceMarkA = PanelBox{kBoxX + 267, kTop + 110, 17, 17};
        mStanceMarkB = PanelBox{460 + 120, kTop + 67, 17, 17};
        mPanelRect[0] = 0;
        mPanelRect[1] = kTop;
        mPanelRect[2] = 800;
        mPanelRect[3] = 150;
    }
    // Sets the state of area 3 directly. The drawing tests use 3 for one unit, 4 for a group, 5
    // for a building and 6 as a state that draws nothing.
    void Show(int16_t state) { mAreaState[3] = state; }
    void SetAnimationFrame(int16_t frame) { mAnimationFrame = frame; }
    static int32_t BoxY() { return kTop + 2; }
};

std::vector<int16_t> CellsOf(std::span<const IconPlacement> placed) {
    std::vector<int16_t> cells;
    for (const IconPlacement& p : placed) cells.push_back(p.cell);
    return cells;
}

class SelectionPlacementTest : public objecttest::ObjectWorldTest {
protected:
    // Creates one unit of the local player per size and keeps the order given, so a test can name
    // a unit by its index in the list. The sizes alone decide the placement passes.
    std::vector<const Unit*> Units(std::initializer_list<int16_t> sizes) {
        std::vector<const Unit*> units;
        for (int16_t size : sizes) units.push_back(AddUnit(0, size));
        return units;
    }
};

TEST_F(SelectionPlacementTest, GroupGridFillsByPassesFromTheLastPlace) {
    IconPlacement placed[kGroupGridCells];

    // Ten single units run along the first row and on into the second.
    const std::vector<const Unit*> singles = Units({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    // With nothing larger in the way, cell number equals selection index: the ninth unit gets cell
    // 8, the start of the second row of eight.
    int32_t count = PlaceGroupIcons(singles, placed);
    ASSERT_EQ(count, 10);
    EXPECT_EQ(CellsOf({placed, 10}), (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // A large unit takes 0, 1, 8 and 9 whatever its place in the selection; the rest follow
    // from cell 2 and step over the block in the second row.
    const std::vector<const Unit*> mixed = Units({1, 1, 1, 1, 1, 1, 1, 4});
    count = PlaceGroupIcons(mixed, placed);
    ASSERT_EQ(count, 8);
    EXPECT_EQ(placed[0].unit, mixed[7]);
    EXPECT_EQ(placed[0].cell, 0);
    EXPECT_EQ(placed[0].columns, 2);
    EXPECT_EQ(placed[0].rows, 2);
    // The block holds 0, 1, 8 and 9, so six of the seven singles fill 2 to 7 and the last one
    // skips to 10.
    EXPECT_EQ(CellsOf({placed + 1, 7}), (std::vector<int16_t>{2, 3, 4, 5, 6, 7, 10}));

    // Pairs stand upright and come before the singles; size 3 is not shown.
    const std::vector<const Unit*> pairs = Units({1, 2, 3, 2});
    count = PlaceGroupIcons(pairs, placed);
    // Four units give three icons, since size 3 gets none. The two pairs hold cells 0 and 8, then
    // 1 and 9, which leaves cell 2 as the first free one for the single.
    ASSERT_EQ(count, 3);
    EXPECT_EQ(placed[0].unit, pairs[1]);
    EXPECT_EQ(placed[0].rows, 2);
    EXPECT_EQ(CellsOf({placed, 3}), (std::vector<int16_t>{0, 1, 2}));
    EXPECT_EQ(placed[2].unit, pairs[0]);
}

TEST_F(SelectionPlacementTest, GroupGridStopsWhenFull) {
    std::vector<const Unit*> many;
    for (int i = 0; i < 40; ++i) many.push_back(AddUnit(0, 1));
    IconPlacement placed[kGroupGridCells];
    // The output array has exactly kGroupGridCells entries, so placement has to stop at 32 icons
    // although 40 units are passed; one more would be written past its end.
    EXPECT_EQ(PlaceGroupIcons(many, placed), kGroupGridCells);
    EXPECT_EQ(placed[kGroupGridCells - 1].cell, 31);

    // Nine blocks: eight fill the grid, the ninth has nowhere to go.
    std::vector<const Unit*> blocks;
    for (int i = 0; i < 9; ++i) blocks.push_back(AddUnit(0, 4));
    const int32_t count = PlaceGroupIcons(blocks, placed);
    ASSERT_EQ(count, 8);
    // Four blocks fill rows 0 and 1 at cells 0, 2, 4 and 6. The next free corner is 16, the start
    // of row 2, and 8 blocks of 4 cells use up all 32.
    EXPECT_EQ(CellsOf({placed, 8}), (std::vector<int16_t>{0, 2, 4, 6, 16, 18, 20, 22}));
}

TEST_F(SelectionPlacementTest, CargoGridTakesLargeUnitsAsRowPairsFirst) {
    const std::vector<const Unit*> cargo = Units({1, 4, 2, 3, 1});
    IconPlacement placed[kCargoGridCells];
    const int32_t count = PlaceCargoIcons(cargo, placed);
    // Five units give four icons. The size 4 unit lies flat on cells 0 and 1, unlike its 2x2 block
    // in the group grid, and the size 2 unit follows in cell 2, ahead of the size 1 unit that was
    // listed first.
    ASSERT_EQ(count, 4);
    EXPECT_EQ(placed[0].unit, cargo[1]);
    EXPECT_EQ(placed[0].columns, 2);
    EXPECT_EQ(placed[0].rows, 1);
    EXPECT_EQ(placed[1].unit, cargo[2]);
    EXPECT_EQ(CellsOf({placed, 4}), (std::vector<int16_t>{0, 2, 3, 4}));
}

// Blocks never reach past an edge of the grid nor onto a taken cell: they move on to the next
// position that fits, or are not placed.
TEST(SelectionBlockFit, BlocksKeepInsideTheGrid) {
    // Cells are numbered row by row, so cell = row * columns + column. The taken list holds such
    // numbers, from is the first cell tried, and expected is the top left cell of the block or -1
    // when no position is left.
    struct Case {
        const char* what;
        int32_t columns;
        int32_t rows;
        std::vector<int32_t> taken;
        int32_t from;
        int32_t blockColumns;
        int32_t blockRows;
        int32_t expected;
    };
    // Two traces: a 2x2 block from cell 7 would need a ninth column, so the search goes on to 8,
    // which is row 1, column 0. With cell 9 taken, starts 0 and 1 both cover it, since they need
    // 0, 1, 8, 9 and 1, 2, 9, 10, so the answer is 2.
    const std::vector<Case> cases = {
        {"2x2 at column 7 goes to the next row", 8, 4, {}, 7, 2, 2, 8},
        {"2x2 over a taken second column", 8, 4, {1}, 0, 2, 2, 2},
        {"2x2 over a taken second row", 8, 4, {9}, 0, 2, 2, 2},
        {"2x2 on the last row has no room", 8, 4, {}, 24, 2, 2, -1},
        {"2x2 on row 2 still fits", 8, 4, {}, 16, 2, 2, 16},
        {"pair on the last row has no room", 8, 4, {}, 24, 1, 2, -1},
        {"pair over a taken lower cell", 8, 4, {11}, 3, 1, 2, 4},
        {"cargo pair at column 3 goes to the next row", 4, 2, {}, 3, 2, 1, 4},
        {"cargo pair at the last cell has no room", 4, 2, {}, 7, 2, 1, -1},
        {"cargo pair over a taken cell", 4, 2, {1}, 0, 2, 1, 2},
        {"single skips taken cells", 4, 2, {0, 1, 2}, 0, 1, 1, 3},
        {"a full grid gives none", 4, 2, {0, 1, 2, 3, 4, 5, 6, 7}, 0, 1, 1, -1},
        {"a negative start counts from 0", 8, 4, {}, -5, 1, 1, 0},
    };
    for (const Case& c : cases) {
        std::vector<char> flags(static_cast<size_t>(c.columns * c.rows), 0);
        for (int32_t t : c.taken) flags[static_cast<size_t>(t)] = 1;
        // FindIconBlock reads a plain bool array. A std::vector<bool> packs its bits and has no
        // such pointer to give, so the flags are copied into an array of their own.
        std::unique_ptr<bool[]> taken(new bool[flags.size()]);
        for (size_t i = 0; i < flags.size(); ++i) taken[i] = flags[i] != 0;
        EXPECT_EQ(FindIconBlock(taken.get(), c.columns, c.rows, c.from, c.blockColumns, c.blockRows), c.expected)
            << c.what;
    }
}

TEST(SelectionIconFrame, FrameBySizeHealthAndRank) {
    struct Case {
        const char* what;
        int16_t size;
        int32_t hitPoints;
        int32_t maxHitPoints;
        bool ranked;
        IconFrame expected;
    };
    // Lost health moves a single's frame down the strip by 28 pixels for each step of h, which is
    // half of v rounded down. At h 4 the y is 491 + 112 = 603; at h 7 it is 687, and that frame
    // ends at 715, inside the 720 rows given to picture 102 below. Rank changes only the x of a
    // single, from 0 to 28.
    const std::vector<Case> cases = {
        {"single at full health", 1, 20, 20, false, {0, 491, 28, 28}},
        {"single ranked", 1, 20, 20, true, {28, 491, 28, 28}},
        {"single at half health (v 8, h 4)", 1, 10, 20, false, {0, 491 + 28 * 4, 28, 28}},
        {"single nearly dead (v 15, h 7)", 1, 1, 20, false, {0, 491 + 28 * 7, 28, 28}},
        {"pair at half health", 2, 10, 20, false, {28 * 3, 491, 28, 56}},
        {"pair ranked at full health", 2, 20, 20, true, {28 * 4, 491, 28, 56}},
        {"block at full health", 4, 20, 20, false, {168, 491, 56, 56}},
        {"block ranked at half health", 4, 10, 20, true, {56 + 112 + 168, 491, 56, 56}},
        {"larger sizes use the block", 6, 20, 20, false, {168, 491, 56, 56}},
        // Outside values stay inside the strip: v is kept to 0-15.
        {"above the maximum", 1, 40, 20, false, {0, 491, 28, 28}},
        {"below zero", 1, -5, 20, false, {0, 491 + 28 * 7, 28, 28}},
        {"maximum 0 is taken as 1", 1, 1, 0, false, {0, 491, 28, 28}},
        {"negative maximum is taken as 1", 1, 1, -3, false, {0, 491, 28, 28}},
    };
    for (const Case& c : cases) {
        const IconFrame f = UnitIconFrame(c.size, c.hitPoints, c.maxHitPoints, c.ranked);
        EXPECT_EQ(f.x, c.expected.x) << c.what;
        EXPECT_EQ(f.y, c.expected.y) << c.what;
        EXPECT_EQ(f.width, c.expected.width) << c.what;
        EXPECT_EQ(f.height, c.expected.height) << c.what;
    }
}

TEST(SelectionTexts, BaseAndBonus) {
    struct Case {
        int32_t base;
        int32_t current;
        const char* expected;
    };
    // The second number is current minus base with its sign, so base -2 and current 1 give +3. It
    // is left out when both are equal.
    const std::vector<Case> cases = {
        {7, 7, "7"}, {7, 10, "7 +3"}, {7, 5, "7 -2"}, {0, 0, "0"}, {-2, 1, "-2 +3"}, {3, -1, "3 -4"},
    };
    for (const Case& c : cases) {
        char text[32];
        FormatBaseAndBonus(c.base, c.current, text, sizeof text);
        EXPECT_STREQ(text, c.expected) << c.base << " " << c.current;
    }
    // A short buffer is cut, never overrun.
    char small[4] = {'x', 'x', 'x', 'x'};
    // The full text would be "100 +150". A size of 3 leaves room for two characters and the
    // terminator, and the fourth byte, kept out of the size, must still hold its x.
    FormatBaseAndBonus(100, 250, small, 3);
    EXPECT_STREQ(small, "10");
    EXPECT_EQ(small[3], 'x');
}

// Game text lines come from a file: their '%' signs never reach a format call.
TEST(SelectionTexts, TextLineTakesOneNumberAndNothingElse) {
    struct Case {
        const char* pattern;
        int64_t value;
        const char* expected;
    };
    // Only the first integer mark (%d, %i or %ld) is replaced. Other marks are copied as they
    // stand, "%%" becomes one sign, and a lone % at the end is kept: "%s and %d" with 5 gives "%s
    // and 5".
    const std::vector<Case> cases = {
        {"Experience: %d", 42, "Experience: 42"},
        {"Refills in %ld s", -3, "Refills in -3 s"},
        {"%i", 7, "7"},
        {"%s and %d", 5, "%s and 5"},
        {"%d then %d", 1, "1 then %d"},
        {"100%% of %d", 9, "100% of 9"},
        {"no number", 9, "no number"},
        {"ends in %", 9, "ends in %"},
        {"%n%x%p %d", 2, "%n%x%p 2"},
    };
    for (const Case& c : cases) {
        char out[64];
        FormatTextWithNumber(c.pattern, c.value, out, sizeof out);
        EXPECT_STREQ(out, c.expected) << c.pattern;
    }
    char small[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    // Size 5 allows four characters and the terminator, so the cut falls inside the word, before
    // the number is reached. The sixth byte is the guard.
    FormatTextWithNumber("value %d", 12345, small, 5);
    EXPECT_STREQ(small, "valu");
    EXPECT_EQ(small[5], 'x');
    // A null pattern still has to write the terminator; without it the buffer would keep "valu"
    // from the call before.
    FormatTextWithNumber(nullptr, 1, small, 5);
    EXPECT_STREQ(small, "");
}

TEST(SelectionTexts, CoveredRowsOfTheProgressCircle) {
    struct Case {
        int32_t percent;
        int32_t rows;
    };
    // The uncovered part is rounded down: 32 * 99 / 100 = 31.68 counts as 31 rows, so one row
    // stays covered until 100 percent. Percentages outside 0 to 100 act like the nearest end.
    for (const Case& c : std::vector<Case>{{0, 32}, {50, 16}, {1, 32}, {99, 1}, {100, 0}, {150, 0}, {-10, 32}}) {
        EXPECT_EQ(CoveredRows(c.percent), c.rows) << c.percent;
    }
}

class ResistanceTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shell state is reset before the text is loaded, so nothing an earlier test left
        // there can affect the load.
        ResetShellState();
        std::string file = "1107\n";
        const char* names[] = {"None", "Very weak", "Weak",   "Slight", "Moderate",
                               "Good", "Strong",    "Strongest", "Immune", "Unknown"};
        for (int i = 0; i < 10; ++i) file += "[" + std::to_string(1097 + i) + "] " + names[i] + "\n";
        mFolder.Write("English/GAME.TXT", file);
        ASSERT_TRUE(LoadGameText());
    }
    void TearDown() override { FreeGameText(); }

    TempFolder mFolder;
    // Must stay declared after mFolder. Members are built in declaration order and destroyed in
    // reverse, so the folder exists before its path is taken and outlives the roots that point to
    // it.
    ScopedFileRoots mRoots{mFolder.Path()};
};

TEST_F(ResistanceTextTest, LevelsZeroToEightHaveTheirLineOthersTheUnknownOne) {
    struct Case {
        int32_t level;
        const char* expected;
    };
    const std::vector<Case> cases = {{0, "None"},   {1, "Very weak"}, {4, "Moderate"}, {8, "Immune"},
                                     {9, "Unknown"}, {-1, "Unknown"}, {1000, "Unknown"}};
    for (const Case& c : cases) {
        char text[80];
        GetResistanceLevelText(c.level, text, sizeof text);
        EXPECT_STREQ(text, c.expected) << c.level;
    }
}

// The box drawn into the back buffer of a headless 800 x 600 device whose pictures are blank
// surfaces the test paints.
class SelectionBoxPixelTest : public objecttest::ObjectWorldTest {
protected:
    // Pixels are compared as raw 16-bit values in 5-6-5 format: white, pure red, pure green and
    // pure blue. None of them is 0, the value of a cleared buffer.
    static constexpr uint16_t kCircleColour = 0xFFFF;
    static constexpr uint16_t kCargoColour = 0xF800;
    static constexpr uint16_t kFrameColour = 0x07E0;
    static constexpr uint16_t kSlotColour = 0x001F;

    void SetUp() override {
        ObjectWorldTest::SetUp();
        // The platform settings and the message queue are process-wide, so their old values are
        // saved before being replaced and TearDown can hand them back.
        mSavedConfig = gPlatformConfig;
        mSavedQueue = gMessageQueue;
        gMessageQueue = &mQueue;
        gPlatformConfig.headless = true;
        gPlatformConfig.pixelFormat = 565;
        // Every picture starts as 1x1, which keeps the archive small; only those listed below get
        // a real size.
        std::vector<gfxtest::TestImage> images(480, gfxtest::TestImage{"", 1, 1});
        // Picture numbers start at 1 while the vector starts at 0, hence the n - 1. Number 0 is
        // not in the archive: the tests use it for the back buffer.
        auto size = [&](int32_t n, int32_t w, int32_t h) {
            images[static_cast<size_t>(n - 1)].width = w;
            images[static_cast<size_t>(n - 1)].height = h;
        };
        size(102, 660, 720);
        size(190, 302, 78);
        size(191, 36, 36);
        size(321, 400, 180);
        size(392, 309, 129);
        size(464, 110, 110);
        size(466, 640, 50);
        size(475, 309, 129);
        size(479, 309, 129);
        // The file roots and the written archive have to be in place before the device starts, as
        // its Init is given only the file name and the archive manager.
        mRoots = std::make_unique<ScopedFileRoots>(mFolder.Path());
        mFolder.Write("Test.xcg", gfxtest::AsString(gfxtest::MakeXcg(gfxtest::WithImages(images))));
        ASSERT_TRUE(StartWindowSystem());
        mArchives = std::make_unique<ArchiveManager>();
        ASSERT_TRUE(mArchives->Init());
        mDevice = std::make_unique<GraphicsDevice>();
        ASSERT_TRUE(mDevice->Init("Test.xcg", 1, mArchives.get(), 20000000, gfxtest::TestWindowProc,
                                  "SkarnholdBoxTest", "Box test", 1, 1000000, 0, nullptr))
            << mDevice->GetError();
        // The tests use fixed screen coordinates, which hold only for this width.
        ASSERT_EQ(mDevice->GetWidth(), 800);
        gGraphics = mDevice.get();
        // Paints the three pictures that several tests look for. Tests that need finer detail
        // repaint parts of a picture afterwards.
        Fill(191, kCircleColour);
        Fill(475, kCargoColour);
        Fill(102, kFrameColour);
        // Some tests switch the local player to 1 or create units for player 0, so the value is
        // set afresh for each test.
        gLocalPlayer = 0;
        mBoxOwner = std::make_unique<BoxPanel>();
        mBox = mBoxOwner.get();
    }

    void TearDown() override {
        // Takes things down in the reverse order of their creation: the panel goes while the
        // device still exists, and the global pointer is cleared before the device it points to is
        // destroyed. The archive manager goes after the device that was given its address.
        mBoxOwner.reset();
        gGraphics = nullptr;
        mDevice.reset();
        mArchives.reset();
        StopWindowSystem();
        gMessageQueue = mSavedQueue;
        gPlatformConfig = mSavedConfig;
        mRoots.reset();
        ObjectWorldTest::TearDown();
    }

    // Fills a rectangle of a picture, or of the back buffer for image 0. A width or height of -1
    // means up to the picture's edge. The function returns void because the ASSERT macros need
    // that, and a failed one ends only this function.
    void Fill(int32_t image, uint16_t colour, int32_t x = 0, int32_t y = 0, int32_t w = -1, int32_t h = -1) {
        ASSERT_TRUE(mDevice->EnsureImage(image));
        int32_t pitch = 0;
        uint8_t* pixels = mDevice->LockImage(image, nullptr, &pitch);
        ASSERT_NE(pixels, nullptr);
        const DisplaySurface* surface = mDevice->GetImageSurface(image)->surface;
        const int32_t right = w < 0 ? surface->Width() : x + w;
        const int32_t bottom = h < 0 ? surface->Height() : y + h;
        for (int32_t row = y; row < bottom; ++row) {
            // The pitch counts bytes and may be larger than the visible width, so the row is found
            // on the byte pointer and only then read as 16-bit pixels.
            auto* line = reinterpret_cast<uint16_t*>(pixels + static_cast<size_t>(row) * pitch);
            for (int32_t column = x; column < right; ++column) line[column] = colour;
        }
        mDevice->UnlockImage(image);
    }

    uint16_t Screen(int32_t x, int32_t y) { return mDevice->GetImageSurface(0)->surface->PixelAt(x, y); }

    // Adds to the selection without clearing it, which is why the group test can call it twice to
    // select two units. Both the object's own flag and the manager's list are set.
    void SelectOnly(GameObject* object) {
        object->SetSelected(true);
        mManager->AddToSelection(object);
    }

    TempFolder mFolder;
    std::unique_ptr<ScopedFileRoots> mRoots;
    std::unique_ptr<ArchiveManager> mArchives;
    std::unique_ptr<GraphicsDevice> mDevice;
    PlatformConfig mSavedConfig;
    MessageQueue* mSavedQueue = nullptr;
    MessageQueue mQueue;
    std::unique_ptr<BoxPanel> mBoxOwner;
    BoxPanel* mBox = nullptr;
};

TEST_F(SelectionBoxPixelTest, ConversionAtHalfCoversSixteenRowsOfTheCircle) {
    TestUnit* unit = AddUnit(0, 1);
    unit->Conversion().converting = 1;
    unit->Conversion().start = 0;
    unit->Conversion().end = 10000;
    SetGameTime(5000);
    // Game time 5000 in a span of 0 to 10000 is 50 percent, which gives CoveredRows(50) = 16.
    // Checking it here separates a wrong progress from a wrong drawing.
    ASSERT_EQ(unit->GetConversionProgress(), 50);
    SelectOnly(unit);
    mBox->Show(3);
    mBox->DrawSelectionBox();

    const int32_t x = BoxPanel::kBoxX + 263;
    const int32_t y = BoxPanel::BoxY() + 81;
    // The covered rows are black and count from the top. Both ends of the 32 pixel wide middle are
    // read, so a cover that is too narrow fails as well.
    for (int32_t row = 0; row < 16; ++row) {
        EXPECT_EQ(Screen(x, y + row), 0) << "row " << row;
        EXPECT_EQ(Screen(x + 31, y + row), 0) << "row " << row;
    }
    EXPECT_EQ(Screen(x, y + 16), kCircleColour);
    // Column 32 is the first one right of the middle. The picture is 36 wide, which leaves a ring
    // of 2 pixels on each side of 32.
    EXPECT_EQ(Screen(x + 32, y), kCircleColour);
    // The ring around the middle stays.
    EXPECT_EQ(Screen(x - 2, y - 2), kCircleColour);

    // Without a conversion no circle is drawn.
    unit->Conversion().converting = 0;
    // Repaints the whole buffer in a colour no picture uses, so an untouched pixel can be told
    // from one drawn black.
    Fill(0, 0x1234);
    mBox->DrawSelectionBox();
    EXPECT_EQ(Screen(x - 2, y - 2), 0x1234);
}

TEST_F(SelectionBoxPixelTest, TransportShowsItsCargoOnlyWhileCarrying) {
    TestUnit* transport = AddUnit(0, 1);
    transport->SetAbilityMask(kAbilityTransport);
    SelectOnly(transport);
    mBox->Show(3);
    const int32_t bx = BoxPanel::kBoxX;
    const int32_t by = BoxPanel::BoxY();

    // Empty: the one-unit view, without the cargo background.
    mBox->DrawSelectionBox();
    // This pixel is the top left corner of the 309x129 cargo background. The bottom right corner,
    // read further down, lies 308 and 128 pixels on.
    EXPECT_NE(Screen(bx + 3, by + 1), kCargoColour);

    TestUnit* passenger = AddUnit(0, 1);
    transport->Passengers()[0] = static_cast<int16_t>(passenger->GetId());
    transport->CarriedCount() = 1;
    mBox->DrawSelectionBox();
    EXPECT_EQ(Screen(bx + 3, by + 1), kCargoColour);
    EXPECT_EQ(Screen(bx + 3 + 308, by + 1 + 128), kCargoColour);
    // The passenger's icon frame in the first cargo cell.
    EXPECT_EQ(Screen(bx + 112, by + 50), kFrameColour);
    // A single's frame is 28 pixels wide and high, so its last pixel is at offset 27.
    EXPECT_EQ(Screen(bx + 112 + 27, by + 50 + 27), kFrameColour);

    // A passenger id that names nothing leaves the transport empty again.
    Fill(0, 0);
    // The carried count stays 1 here. The view must therefore depend on finding a living passenger
    // by its id, not on the count alone.
    transport->Passengers()[0] = 1999;
    mBox->DrawSelectionBox();
    EXPECT_NE(Screen(bx + 3, by + 1), kCargoColour);

    // Another player's transport never opens its hold.
    Fill(0, 0);
    transport->Passengers()[0] = static_cast<int16_t>(passenger->GetId());
    // The passenger id is valid again, so the change of local player is the only thing left that
    // can keep the cargo hidden.
    gLocalPlayer = 1;
    mBox->DrawSelectionBox();
    EXPECT_NE(Screen(bx + 3, by + 1), kCargoColour);
}

TEST_F(SelectionBoxPixelTest, WaitingProductShowsTheAnimatedEmptySlot) {
    objecttest::TestBuilding* building = AddBuilding(0);
    building->SetProductCode(kProductWaiting);
    // A precondition of the test: with no garrison capacity, what is shown must come from the
    // product code.
    ASSERT_EQ(building->GetGarrisonCapacity(false), 0);
    // Frame 2 of the slot's strip in its own colour, the others in the frame colour.
    Fill(102, kSlotColour, 392 + 32 * 2, 619, 32, 50);
    mBox->SetAnimationFrame(2);
    SelectOnly(building);
    mBox->Show(5);
    mBox->DrawSelectionBox();

    // The slot is 32x50 with a border one pixel wide. Offsets 30 and 48 are the last pixels inside
    // it, 31 and 49 the corner of the border.
    const int32_t x = BoxPanel::kBoxX + 16;
    const int32_t y = BoxPanel::kTop + 66;
    EXPECT_EQ(Screen(x + 5, y + 5), kSlotColour);
    EXPECT_EQ(Screen(x + 30, y + 48), kSlotColour);
    // Framed in red.
    EXPECT_EQ(Screen(x, y), gfxtest::Pack565(0xC80000));
    EXPECT_EQ(Screen(x + 31, y + 49), gfxtest::Pack565(0xC80000));
    // The next frame of the animation takes the next picture.
    mBox->SetAnimationFrame(3);
    mBox->DrawSelectionBox();
    // Frame 3 starts at 392 + 32 * 3 = 488 in the strip, just past the 32 columns painted in the
    // slot colour, so the plain frame colour shows.
    EXPECT_EQ(Screen(x + 5, y + 5), kFrameColour);

    // Another player's producing building shows its state instead of the queue.
    Fill(0, 0);
    mBox->SetAnimationFrame(2);
    // The product code is unchanged, so only the new owner can make the slot disappear. The buffer
    // was cleared first, which makes 0 mean that nothing was painted there.
    building->SetOwner(1);
    mBox->DrawSelectionBox();
    EXPECT_EQ(Screen(x + 5, y + 5), 0);
}

TEST_F(SelectionBoxPixelTest, GroupIconsStandOnTheirGridCells) {
    // Frames by health: full health at the strip's top, the single's in its own colour.
    Fill(102, kSlotColour, 0, 491, 28, 28);
    TestUnit* single = AddUnit(0, 1);
    single->Stats().maxHitPoints = 10;
    TestUnit* large = AddUnit(0, 4);
    large->Stats().maxHitPoints = 10;
    SelectOnly(single);
    // The large unit is selected last but still gets cell 0, because blocks are placed before
    // singles.
    SelectOnly(large);
    mBox->Show(4);
    mBox->DrawSelectionBox();

    const int32_t x = BoxPanel::kBoxX;
    const int32_t y = BoxPanel::kTop + 19;
    // The block's 56x56 frame from cell 0, the single in cell 2 (two cells of 29 to the right).
    EXPECT_EQ(Screen(x, y), kFrameColour);
    EXPECT_EQ(Screen(x + 55, y + 55), kFrameColour);
    // Cells are 29 pixels apart and frames 28 wide, so cell 2 starts at 58. Reading the slot
    // colour there also proves that the frame came from the strip's top left corner, the only part
    // painted that way.
    EXPECT_EQ(Screen(x + 58, y), kSlotColour);
    EXPECT_EQ(Screen(x + 58 + 27, y + 27), kSlotColour);
    // Offset 87 is the start of cell 3, which must stay empty with two units selected.
    EXPECT_EQ(Screen(x + 58 + 29, y), 0);
}

TEST_F(SelectionBoxPixelTest, ResistancePageShowsTheRowsFirstThirdSecondFourthFifth) {
    // The level is raised by one before multiplying so that level 0 is not black and cannot be
    // mistaken for an empty pixel.
    auto colourOf = [](int32_t level) { return static_cast<uint16_t>(0x0841 * (level + 1)); };
    for (int32_t level = 0; level <= 9; ++level) Fill(321, colourOf(level), 0, 108 + 6 * level, 45, 6);
    TestUnit* unit = AddUnit(0, 1);
    unit->Stats().defense = DefenseRows{{1, 2, 3, 4, 5}};
    DefenseRows shown{};
    // The expected colours are taken from the values GetDefense returns rather than from the raw
    // rows, so the test follows whatever that call makes of them.
    unit->GetDefense(shown, kCurrentValue);
    ASSERT_EQ(shown.rows[0], 1);
    SelectOnly(unit);
    mBox->Show(kSelectionStatistics);
    mBox->DrawSelectionBox();

    const int32_t x = BoxPanel::kBoxX + 103;
    const int32_t y = BoxPanel::BoxY();
    const int32_t rowY[5] = {22, 45, 68, 91, 114};
    // Screen row to defense row: the second line shows rows[2] and the third rows[1], the others
    // stand in their own order.
    const int32_t order[5] = {0, 2, 1, 3, 4};
    for (int i = 0; i < 5; ++i) {
        // Each strip is 45x6 and drawn 2 pixels below its row, so the two reads hit opposite
        // corners: offsets 0 and 2, then 44 and 7.
        EXPECT_EQ(Screen(x, y + rowY[i] + 2), colourOf(shown.rows[order[i]])) << "row " << i;
        EXPECT_EQ(Screen(x + 44, y + rowY[i] + 7), colourOf(shown.rows[order[i]])) << "row " << i;
    }
}

TEST_F(SelectionBoxPixelTest, StatusIconFollowsTheConditionsInTheirOrder) {
    // Each status cell of image 321 in a colour of its own.
    const int32_t cellX[6] = {200, 216, 232, 248, 264, 280};
    auto colourOf = [](int32_t x) { return static_cast<uint16_t>(0x1000 + x); };
    for (int32_t x : cellX) Fill(321, colourOf(x), x, 0, 16, 16);
    struct Case {
        const char* what;
        int16_t flags;
        bool poisoned;
        bool diseased;
        int32_t expected;  // the cell's x, 0 for no icon
    };
    // The flags are tried in the order 8, 4, 1, 2, and only then poisoned and diseased. With 4, 1
    // and 2 set together the icon comes from x 248, the cell of flag 4.
    const std::vector<Case> cases = {
        {"flag 8 before every other", 8 | 4 | 1 | 2, true, true, 232},
        {"flag 4 before 1 and 2", 4 | 1 | 2, true, false, 248},
        {"flag 1 before 2", 1 | 2, false, true, 200},
        {"flag 2", 2, true, true, 216},
        {"the second status byte before the first", 0, true, true, 280},
        {"the first status byte", 0, false, true, 264},
        {"the resisted mark alone shows nothing", 16, false, false, 0},
        {"nothing", 0, false, false, 0},
    };
    TestUnit* unit = AddUnit(0, 1);
    SelectOnly(unit);
    mBox->Show(3);
    const int32_t x = BoxPanel::kBoxX + 10;
    const int32_t y = BoxPanel::BoxY() + 10;
    for (const Case& c : cases) {
        // Without this the icon of the case before would still be on screen and could hide a
        // missing one.
        Fill(0, 0);
        unit->Stats().conditionFlags = c.flags;
        unit->Conditions().poisoned = c.poisoned ? 1 : 0;
        unit->Conditions().diseased = c.diseased ? 1 : 0;
        mBox->DrawSelectionBox();
        EXPECT_EQ(Screen(x + 8, y + 8), c.expected == 0 ? 0 : colourOf(c.expected)) << c.what;
    }
}

TEST_F(SelectionBoxPixelTest, LevelBadgeForRankedUnitsButNeverForHeroes) {
    for (int32_t level = 1; level <= 7; ++level) {
        // Each badge is 40x32 and starts at 40 * level + 5, so level 5 is cut from x 205. The
        // level is part of the colour, which makes a wrong column show up as a wrong number.
        Fill(321, static_cast<uint16_t>(0x2000 + level), 40 * level + 5, 142, 40, 32);
    }
    TestUnit* unit = AddUnit(0, 1);
    SelectOnly(unit);
    mBox->Show(3);
    const int32_t x = BoxPanel::kBoxX + 20;
    const int32_t y = BoxPanel::BoxY() + 95 + 16;
    struct Case {
        int16_t level;
        bool hero;
        uint16_t expected;
    };
    // Level 0 has no badge, and level 3 with the hero flag has none either, although its badge is
    // painted in the picture.
    for (const Case& c : std::vector<Case>{{0, false, 0}, {1, false, 0x2001}, {5, false, 0x2005}, {3, true, 0}}) {
        Fill(0, 0);
        unit->Stats().level = c.level;
        unit->Stats().heroFlag = c.hero ? 1 : 0;
        mBox->DrawSelectionBox();
        EXPECT_EQ(Screen(x, y), c.expected) << "level " << c.level << (c.hero ? " hero" : "");
    }
    unit->Stats().heroFlag = 0;
}

TEST_F(SelectionBoxPixelTest, NothingSelectedOrAnUnlistedStateDrawsNothing) {
    Fill(0, 0x4321);
    mBox->Show(3);
    mBox->DrawSelectionBox();
    TestUnit* unit = AddUnit(0, 1);
    // The unit is halfway through a conversion, which draws a circle in state 3. The later states
    // therefore have something they could wrongly draw.
    unit->Conversion().converting = 1;
    unit->Conversion().end = 10000;
    SetGameTime(5000);
    SelectOnly(unit);
    mBox->Show(6);
    mBox->DrawSelectionBox();
    // A building state with a unit selected draws nothing either.
    mBox->Show(5);
    mBox->DrawSelectionBox();
    // Reads every seventh pixel in both directions over the 342x144 box, so any painted patch of
    // 7x7 or more is hit at least once.
    for (int32_t y = BoxPanel::BoxY(); y < BoxPanel::BoxY() + 144; y += 7) {
        for (int32_t x = BoxPanel::kBoxX; x < BoxPanel::kBoxX + 342; x += 7) {
            ASSERT_EQ(Screen(x, y), 0x4321) << x << ", " << y;
        }
    }
}

}  // namespace

/*
 * Follows a chosen picture through the portrait import: PreparePortrait brings it to 260 x 260
 * (temp0.bmp) and 104 x 120 (temp1.bmp), and the full import lays these into the two templates as
 * HeroPic.bmp and HeroPic_Panel.bmp in the theme's temporary folder. The tests write source
 * pictures outside the game folder, run the import and then read pixels, sizes, messages and
 * gTheme's picture slot. Known colours at known places show which source pixel ended up where.
 */
#include "tests/themesmith/ThemeTestSupport.h"
#include "themesmith/PortraitImport.h"
#include "themesmith/ThemeRecord.h"
#include "themesmith/ThemeState.h"

#include <filesystem>

namespace {

// Distinct colours everywhere, so a pixel tells where it came from.
TestRgb Portrait(int32_t x, int32_t y) {
    // Red is the column and green the row, both wrapping past 255; blue runs from 51 to 200 and
    // helps tell the wrapped ones apart. Pixel (259, 259) is red 3, green 3 and blue 200 - 518 %
    // 150 = 132, while (3, 3) has blue 194.
    return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(200 - (x + y) % 150)};
}

// The part taken away is rounded down, so the result leans upwards: 3 at 60 percent loses 180 /
// 100 = 1 and stays 2. Writing it as c * 40 / 100 would give 1 and break the comparison.
uint8_t Tint(uint8_t c, int percent) { return static_cast<uint8_t>(c - (percent * c) / 100); }

}  // namespace

class PortraitImportTest : public ThemeEditorTest {
protected:
    std::string Temp(const std::string& name) { return ReadGame(JoinGamePath(ThemeTempFolder(), name)); }
};

TEST_F(PortraitImportTest, ComposedPicturesHoldThePortraitAndTheTints) {
    const std::string chosen = Outside("me.bmp", MakeBmp24(260, 260, Portrait));
    // Comparing the whole list also proves that no second message was given.
    EXPECT_EQ(ImportPortrait(chosen), std::vector<std::string>{"Success: Picture file accepted"});
    EXPECT_EQ(gTheme.slots[kSlotPicture], chosen);
    EXPECT_EQ(mUi.choices.back().filter, "Windows BMP Files (*.bmp)|*.bmp|");

    const std::string large = Temp("HeroPic.bmp");
    ASSERT_EQ(large.size(), 480054u);
    // The portrait fills columns 67 to 326 and rows 69 to 328, 260 each way. The checks take its
    // two opposite corners, then pixels just left of, above and right of it, where the template
    // must be untouched.
    EXPECT_EQ(PixelOf(large, 67, 69), Portrait(0, 0));
    EXPECT_EQ(PixelOf(large, 326, 328), Portrait(259, 259));
    EXPECT_EQ(PixelOf(large, 66, 69), kLargeTemplateColour);
    EXPECT_EQ(PixelOf(large, 67, 68), kLargeTemplateColour);
    EXPECT_EQ(PixelOf(large, 327, 200), kLargeTemplateColour);
    EXPECT_EQ(PixelOf(large, 0, 0), (TestRgb{1, 2, 3}));

    const std::string panel = Temp("HeroPic_Panel.bmp");
    // 54 header bytes and 312 * 120 * 3 pixel bytes: three panels of 104 x 120 side by side.
    ASSERT_EQ(panel.size(), 112374u);
    EXPECT_EQ(PixelOf(panel, 0, 0), kSmallBorderColour);
    EXPECT_EQ(PixelOf(panel, 5, 5), kNearKeyColour);
    // The strip's pixel (x, y) is the 104 x 120 portrait's, in three tints; find the plain
    // one from the first panel and check the two others against it.
    for (const int32_t y : {1, 60, 118}) {
        // The samples stay one pixel inside the panel's edges at 0, 103 and 119, since the
        // template's border covers the corner checked above.
        for (const int32_t x : {1, 50, 102}) {
            const TestRgb plain = PixelOf(panel, x, y);
            const TestRgb warm = PixelOf(panel, x + 104, y);
            const TestRgb dark = PixelOf(panel, x + 208, y);
            // The second panel keeps red and takes 60 percent off green and blue; the third takes
            // 70 percent off all three.
            EXPECT_EQ(warm, (TestRgb{plain.r, Tint(plain.g, 60), Tint(plain.b, 60)})) << x << "," << y;
            EXPECT_EQ(dark, (TestRgb{Tint(plain.r, 70), Tint(plain.g, 70), Tint(plain.b, 70)})) << x << "," << y;
        }
    }
    // The second column of the 104-wide portrait is the average of columns 3 and 4 (red 3 and 4).
    EXPECT_EQ(PixelOf(panel, 1, 1).r, 3);

    // The stage files are gone.
    for (const char* name : {"temp0.bmp", "temp1.bmp", "temp2.bmp", "temp0a.bmp"}) {
        EXPECT_FALSE(GameFileExists(JoinGamePath(ThemeTempFolder(), name))) << name;
    }
}

TEST_F(PortraitImportTest, StageOneBringsEverySizeTo260) {
    struct Case {
        int32_t width;
        int32_t height;
        int32_t enlargedWidth;   // 0: no whole-factor step
        int32_t enlargedHeight;
    };
    // A side below 260 beside one that is not calls for a whole-factor step first. 100 x 300 needs
    // a factor of 3 to bring 100 to at least 260, giving 300 x 900; 1 x 300 needs 260, giving 260
    // x 78000; 260 x 400 gets by with 1. When both sides are larger or both smaller, one resize
    // does and temp0a.bmp is not written.
    const Case cases[] = {
        {300, 500, 0, 0}, {100, 120, 0, 0}, {100, 300, 300, 900}, {260, 100, 780, 300}, {260, 400, 260, 400},
        {1, 300, 260, 78000},
    };
    for (const Case& c : cases) {
        const std::string chosen = Outside("p.bmp", MakeBmp24(c.width, c.height, Portrait));
        ASSERT_EQ(PreparePortrait(chosen), kPictureOk) << c.width << "x" << c.height;
        const std::string temp0 = Temp("temp0.bmp");
        EXPECT_EQ(WidthOf(temp0), 260);
        EXPECT_EQ(HeightOf(temp0), 260);
        const std::string temp1 = Temp("temp1.bmp");
        EXPECT_EQ(WidthOf(temp1), 104);
        EXPECT_EQ(HeightOf(temp1), 120);
        const std::string temp0a = Temp("temp0a.bmp");
        // An expected 0 means that there is no temp0a.bmp to read a size from.
        EXPECT_EQ(WidthOf(temp0a), c.enlargedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(HeightOf(temp0a), c.enlargedHeight) << c.width << "x" << c.height;
        // Clears the stage files so that the next case cannot read a temp0a.bmp left by this one.
        DeletePictureTempFiles();
    }
}

TEST_F(PortraitImportTest, A260PictureIsCopiedUnchangedWhateverItsDepth) {
    BmpLayout layout;
    layout.width = 260;
    layout.height = 260;
    layout.bits = 8;
    // The palette runs evenly from blue to red, with index i as (i, 0, 255 - i), so a column's
    // index can be read from its colour.
    for (int i = 0; i < 256; ++i) layout.palette.push_back({static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i)});
    const std::string bytes = MakeBmp(layout, [](int32_t x, int32_t) { return TestRgb{static_cast<uint8_t>(x), 0, 0}; });
    ASSERT_EQ(PreparePortrait(Outside("eight.bmp", bytes)), kPictureOk);
    // The bytes must match in full: the file is copied as it is, not decoded and written again at
    // 24 bits.
    EXPECT_EQ(Temp("temp0.bmp"), bytes);
    // The 104 x 120 copy takes the palette's colours: columns 0-2 give red 1, blue 254.
    const std::string temp1 = Temp("temp1.bmp");
    EXPECT_EQ(PixelOf(temp1, 0, 0), (TestRgb{1, 0, 254}));
}

TEST_F(PortraitImportTest, RefusedPicturesGiveTheirMessageAndEmptyTheSlot) {
    const auto grey = [](int32_t, int32_t) { return TestRgb{128, 128, 128}; };
    BmpLayout deep;
    deep.width = 300;
    deep.height = 300;
    deep.bits = 32;
    BmpLayout topDown;
    topDown.width = 300;
    topDown.height = 300;
    topDown.topDown = true;
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // The cases share one file name, and the messages must give that name without its folder. The
    // picture cut to 1000 bytes keeps its whole header, so the fault is in the missing pixels.
    const Case cases[] = {
        {"32 bits", MakeBmp(deep, grey), "Error: bad.bmp: BMP must be 24bit, 16bit, 15bit or 8bit"},
        {"not a BMP", "GIF89a" + std::string(100, '\0'), "Error: bad.bmp: File must be a BMP"},
        {"top-down", MakeBmp(topDown, grey), "Error: bad.bmp: Invalid BMP Dimensions"},
        {"cut short", MakeBmp24(300, 300, grey).substr(0, 1000), "Error: bad.bmp: Bad BMP file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImportPortrait(Outside("bad.bmp", c.bytes)), std::vector<std::string>{c.message}) << c.what;
        EXPECT_TRUE(gTheme.slots[kSlotPicture].empty()) << c.what;
    }
    // Adding to the path of a written file names one that does not exist, in a folder that does.
    EXPECT_EQ(ImportPortrait(Outside("x.bmp", "") + ".missing"),
              std::vector<std::string>{"Error: x.bmp.missing: Invalid File"});

    // Cancel empties the slot too, quietly.
    gTheme.slots[kSlotPicture] = "HeroPic.bmp";
    // An empty answer in the queue plays the part of a cancelled chooser.
    mUi.files.push_back(std::nullopt);
    ImportPicture(mUi);
    EXPECT_TRUE(gTheme.slots[kSlotPicture].empty());
    EXPECT_TRUE(mUi.messages.empty());
}

TEST_F(PortraitImportTest, TemplatesAreCheckedLikeAnyPicture) {
    const std::string chosen = Outside("me.bmp", MakeBmp24(260, 260, Portrait));
    std::filesystem::remove(DataFile("TemplateSmall.bmp"));
    // The message names the template at fault, not the picture chosen.
    EXPECT_EQ(ImportPortrait(chosen), std::vector<std::string>{"Error: TemplateSmall.bmp: Invalid File"});
    mData.Write("TemplateSmall.bmp", "XX" + std::string(200000, '\0'));
    EXPECT_EQ(ImportPortrait(chosen), std::vector<std::string>{"Error: TemplateSmall.bmp: File must be a BMP"});
    // Well formed, but 300 wide where the three panels need 312. For a template this counts as a
    // bad file, not as bad dimensions.
    mData.Write("TemplateSmall.bmp", MakeBmp24(300, 120, Portrait));
    EXPECT_EQ(ImportPortrait(chosen), std::vector<std::string>{"Error: TemplateSmall.bmp: Bad BMP file"});
    EXPECT_TRUE(gTheme.slots[kSlotPicture].empty());
}

TEST_F(PortraitImportTest, TheContentKitsTemplatesMakeHeroPictures) {
    // The kit becomes the data root until the end of the test, with the fixture's user root kept.
    // The editor is reset after the switch so that it starts from the new roots.
    ScopedFileRoots kit(GameDataFolder(), mUser.Path());
    ResetThemeEditor(kGameRoot);
    ASSERT_EQ(ImportPortrait(Outside("me.bmp", MakeBmp24(200, 200, Portrait))),
              std::vector<std::string>{"Success: Picture file accepted"});
    std::string bad;
    EXPECT_EQ(CheckHeroPictures(ThemeTempFolder(), &bad), kPictureOk) << bad;
    // The kit keys the inside of each panel, so the strip shows through its middle.
    const std::string panel = Temp("HeroPic_Panel.bmp");
    EXPECT_NE(PixelOf(panel, 52, 60), (TestRgb{255, 255, 0}));
    // Column 52 + 208 is the same spot in the third panel, where red has lost 70 percent.
    EXPECT_EQ(PixelOf(panel, 52 + 208, 60).r, Tint(PixelOf(panel, 52, 60).r, 70));
}

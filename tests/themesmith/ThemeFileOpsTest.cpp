/*
 * Drives saving and loading of whole themes through the editor's global state: gTheme's slots,
 * gThemeFilePath and the files in the temporary folder. A test queues chooser answers in
 * mUi.files, calls SaveTheme or LoadTheme, and then looks at messages, slots and files. An
 * imported sound's slot holds the chosen path until a save copies the file into the temporary
 * folder and puts the entry name in the slot. Failed saves and loads must leave the earlier state
 * as it was, which the tests check against copies taken beforehand.
 */
#include "tests/themesmith/ThemeTestSupport.h"
#include "themesmith/ThemeFile.h"
#include "themesmith/PortraitImport.h"
#include "themesmith/ThemeFileOps.h"
#include "themesmith/ThemeRecord.h"
#include "themesmith/ThemeSound.h"
#include "themesmith/ThemeState.h"

#include <filesystem>

namespace {

// Red wraps from column 86 on (258 becomes 2); the colours merely need to vary, as no test here
// looks up a single pixel.
TestRgb Face(int32_t x, int32_t y) { return {static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y), 90}; }

}  // namespace

class ThemeFileOpsTest : public ThemeEditorTest {
protected:
    std::string Temp(const std::string& name) { return ReadGame(JoinGamePath(ThemeTempFolder(), name)); }

    // A theme of two sounds and a portrait, saved to "theme.qht" outside the game folder.
    std::string SaveSample() {
        // The two sounds are made with different arguments so that one stored under the other's
        // name would be noticed.
        mOrder = MakeThemeSound(3000, 7);
        mMana = MakeThemeSound(5000, 9);
        ImportSound(kSlotOrder1, Outside("a/order.wav", mOrder));
        ImportSound(kSlotMana, Outside("b/mana.wav", mMana));
        EXPECT_EQ(ImportPortrait(Outside("face.bmp", MakeBmp24(260, 260, Face))),
                  std::vector<std::string>{"Success: Picture file accepted"});
        const std::string path = Outside("theme.qht", "");
        // The answer has to be queued before SaveTheme runs, because the chooser takes it during
        // the call.
        mUi.files.push_back(path);
        SaveTheme(mUi);
        // Taking the messages also empties the list, so a test that goes on from here can compare
        // against its own messages alone.
        EXPECT_EQ(mUi.TakeMessages(), std::vector<std::string>{"Success: Theme Saved"});
        return path;
    }

    // The bytes of the sounds as first written outside the game folder, kept to compare with the
    // temporary copies and the theme's entries.
    std::string mOrder;
    std::string mMana;
};

TEST_F(ThemeFileOpsTest, SaveWritesEntriesAndTurnsSlotsIntoEntryNames) {
    const std::string path = SaveSample();
    EXPECT_EQ(mUi.choices.back().filter, "Skarnhold Hero Themes (*.qht)|*.qht|");
    EXPECT_EQ(mUi.choices.back().defaultExtension, "qht");
    EXPECT_TRUE(mUi.choices.back().save);
    EXPECT_EQ(gThemeFilePath, path);
    EXPECT_EQ(gTheme.slots[kSlotOrder1], "Order1.wav");
    EXPECT_EQ(gTheme.slots[kSlotMana], "Mana.wav");
    EXPECT_EQ(gTheme.slots[kSlotPicture], "HeroPic.bmp");
    EXPECT_EQ(Temp("Order1.wav"), mOrder);
    EXPECT_EQ(Temp("Mana.wav"), mMana);

    const std::string bytes = ReadGame(path);
    ThemeFileImage image;
    ASSERT_EQ(ParseThemeFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &image, nullptr),
              ThemeFileProblem::kNone);
    // Three slots make four entries, because the portrait brings its panel picture along.
    ASSERT_EQ(image.entries.size(), 4u);
    EXPECT_EQ(image.entries[0].name, "Order1.wav");
    EXPECT_EQ(image.entries[1].name, "Mana.wav");
    EXPECT_EQ(image.entries[2].name, "HeroPic.bmp");
    EXPECT_EQ(image.entries[3].name, "HeroPic_Panel.bmp");
    EXPECT_EQ(std::string(image.entries[0].bytes.begin(), image.entries[0].bytes.end()), mOrder);
    EXPECT_EQ(image.entries[2].bytes.size(), 480054u);

    // A second save copies each file onto itself and writes the same theme.
    mUi.files.push_back(path);
    SaveTheme(mUi);
    EXPECT_EQ(ReadGame(path), bytes);
}

TEST_F(ThemeFileOpsTest, SavingAnEmptyThemeWritesTheBareFile) {
    const std::string path = Outside("empty.qht", "");
    mUi.files.push_back(path);
    SaveTheme(mUi);
    // 3904 bytes of header and one 24-byte end marker.
    EXPECT_EQ(ReadGame(path).size(), 3928u);
}

TEST_F(ThemeFileOpsTest, SilentSaveWithoutAThemeFileWritesNothing) {
    const std::string chosen = Outside("s.wav", MakeThemeSound());
    ImportSound(kSlotSelect1, chosen);
    gSaveSilently = true;
    gShowThemeSaved = false;
    SaveTheme(mUi);
    // With no theme path known, even a silent save asks for one. No answer is queued, so it stops
    // there: no message, the slot still names the chosen file, and nothing is copied to the
    // temporary folder.
    EXPECT_EQ(mUi.choices.size(), 1u);
    EXPECT_TRUE(mUi.messages.empty());
    EXPECT_EQ(gTheme.slots[kSlotSelect1], chosen);
    EXPECT_FALSE(GameFileExists(JoinGamePath(ThemeTempFolder(), "Select1.wav")));
}

TEST_F(ThemeFileOpsTest, AFailedSaveKeepsTheFileItWasToReplace) {
    const std::string path = SaveSample();
    const std::string saved = ReadGame(path);
    const std::string gone = Outside("gone.wav", MakeThemeSound());
    // The sound is imported while its file exists and removed afterwards, so the import succeeds
    // and the failure comes in the middle of the save.
    ImportSound(kSlotSelect3, gone);
    std::filesystem::remove(mOutside.Native("gone.wav"));
    mUi.files.push_back(path);
    SaveTheme(mUi);
    EXPECT_EQ(mUi.TakeMessages(), std::vector<std::string>{"Error: gone.wav: Error opening sound file"});
    EXPECT_EQ(ReadGame(path), saved);
    // The slot must go on naming the chosen file; an entry name here would point at a temporary
    // copy that was never made.
    EXPECT_EQ(gTheme.slots[kSlotSelect3], gone);
}

TEST_F(ThemeFileOpsTest, LoadReplacesTheThemeAndTheTemporaryFiles) {
    const std::string path = SaveSample();
    // Empties the record and the editor, so that the slots checked below can have come from the
    // file alone.
    ClearTheme(gTheme);
    ResetThemeEditor(kGameRoot);
    // A leftover for a slot that the saved theme does not use. Writing it after the reset leaves
    // its removal to the load.
    mUser.Write("THEMETEMP/Select2.wav", "stale");

    mUi.files.push_back(path);
    EXPECT_TRUE(LoadTheme(mUi));
    EXPECT_EQ(mUi.TakeMessages(), std::vector<std::string>{"Success: Theme Opened"});
    EXPECT_EQ(gThemeFilePath, path);
    EXPECT_EQ(gTheme.slots[kSlotOrder1], "Order1.wav");
    EXPECT_EQ(gTheme.slots[kSlotPicture], "HeroPic.bmp");
    EXPECT_TRUE(gTheme.slots[kSlotSelect2].empty());
    EXPECT_EQ(Temp("Order1.wav"), mOrder);
    EXPECT_EQ(Temp("HeroPic_Panel.bmp").size(), 112374u);
    EXPECT_FALSE(GameFileExists(JoinGamePath(ThemeTempFolder(), "Select2.wav")));
    // The load must not leave its own working folder behind in the start folder.
    EXPECT_FALSE(GameFileExists(JoinGamePath(gStartFolder, kThemeLoadFolderName)));
}

TEST_F(ThemeFileOpsTest, AFailedLoadChangesNothing) {
    const std::string path = SaveSample();
    const std::string good = ReadGame(path);
    // Copies of the record and of one temporary file, taken while the good theme is open, are what
    // each failed load is measured against.
    const ThemeRecord before = gTheme;
    const std::string order = Temp("Order1.wav");

    std::string stereoTheme = good;
    // Order1.wav's format chunk says two channels: the sound check refuses it at load.
    const size_t channels = kThemeHeaderSize + kThemeEntryHeaderSize + 22;
    stereoTheme[channels] = 2;
    std::string notTheme = good;
    // Spoils the tag at the start of the file, which a theme needs before anything else is read.
    notTheme[0] = 7;
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"not a theme", notTheme, "Error: bad.qht: Not a QHT file"},
        {"header only", good.substr(0, kThemeHeaderSize), "Error: bad.qht: Error reading file"},
        {"cut inside an entry", good.substr(0, kThemeHeaderSize + 100), "Error: bad.qht: Error reading file"},
        {"a sound that fails the check", stereoTheme, "Error: Order1.wav: Sound must be MONO"},
    };
    for (const Case& c : cases) {
        const std::string bad = Outside("bad.qht", c.bytes);
        mUi.files.push_back(bad);
        EXPECT_FALSE(LoadTheme(mUi)) << c.what;
        EXPECT_EQ(mUi.TakeMessages(), std::vector<std::string>{c.message}) << c.what;
        // The slots, the temporary sound and the theme path are checked together: a load that
        // stopped halfway could have replaced one and not the others.
        EXPECT_EQ(gTheme.slots, before.slots) << c.what;
        EXPECT_EQ(Temp("Order1.wav"), order) << c.what;
        EXPECT_EQ(gThemeFilePath, path) << c.what;
    }
    mUi.files.push_back(Outside("x", "") + "-missing.qht");
    EXPECT_FALSE(LoadTheme(mUi));
    EXPECT_EQ(mUi.TakeMessages(), std::vector<std::string>{"Error: x-missing.qht: Error opening file"});

    // Cancel asks for the buttons' refresh and changes nothing else.
    mUi.files.push_back(std::nullopt);
    EXPECT_TRUE(LoadTheme(mUi));
    EXPECT_EQ(gTheme.slots, before.slots);
}

TEST_F(ThemeFileOpsTest, ALoadedPortraitMustBeTheEditorsPictures) {
    ThemeRecord record;
    record.slots[kSlotPicture] = "HeroPic.bmp";
    // A valid BMP of the wrong size. The theme file itself is in order, with the slot and both
    // entries present, so the refusal has to come from the picture check made at load.
    const std::string small = MakeBmp24(10, 10, Face);
    std::vector<ThemeFileEntry> entries = {{"HeroPic.bmp", std::vector<uint8_t>(small.begin(), small.end())},
                                           {"HeroPic_Panel.bmp", std::vector<uint8_t>(small.begin(), small.end())}};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeThemeFile(record, entries, &bytes));
    mUi.files.push_back(Outside("face.qht", std::string(bytes.begin(), bytes.end())));
    EXPECT_FALSE(LoadTheme(mUi));
    EXPECT_EQ(mUi.TakeMessages(), std::vector<std::string>{"Error: HeroPic.bmp: Invalid BMP Dimensions"});
    EXPECT_FALSE(ThemeHasContent());
}

// Each chooser says what it is for, and all of them start in the editor's start folder, so the
// picture and the sound choosers open in the same place.
TEST_F(ThemeFileOpsTest, EveryFileChooserNamesWhatItOpensAndStartsInTheStartFolder) {
    // One cancelled answer for each of the four choosers below, so that no call goes on to open or
    // write a file.
    for (int i = 0; i < 4; ++i) mUi.files.push_back(std::nullopt);
    (void)BrowseThemeSound(mUi, kSlotOrder1);
    ImportPicture(mUi);
    SaveTheme(mUi);
    (void)LoadTheme(mUi);
    // Asserted first, since the loop indexes the list. The titles stand in the order of the calls
    // above.
    ASSERT_EQ(mUi.choices.size(), 4u);
    const char* titles[] = {"Choose a Sound", "Choose a Portrait Picture", "Save Theme As", "Load Theme"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(titles[i]);
        EXPECT_EQ(mUi.choices[i].title, titles[i]);
        EXPECT_EQ(mUi.choices[i].startFolder, gStartFolder);
    }
}

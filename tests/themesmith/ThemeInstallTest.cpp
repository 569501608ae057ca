/*
 * Runs theme installs and uninstalls through the scripted dialogs of mUi and checks the outcome
 * from the game's side: voice files through FindVoiceFile, hero pictures as entries of
 * HeroFaces.xcr. Most tests import a sample theme into the global gTheme, queue a hero name, run
 * the install and compare the messages it showed. Dialog answers have to be queued before the call
 * that uses them, because an unexpected dialog fails the test. Theme, hero names and the
 * game-running probe are globals, so each test depends on the base fixture to set and clear them.
 */
#include "audio/world/UnitVoiceFolders.h"
#include "engine/gfx/BmpPicture.h"
#include "heroes/data/HeroRecord.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/win/PlatformWindow.h"
#include "tests/themesmith/ThemeTestSupport.h"
#include "themesmith/ThemeFileOps.h"
#include "themesmith/ThemeInstall.h"
#include "themesmith/ThemeRecord.h"
#include "themesmith/ThemeState.h"

#include <cstring>
#include <filesystem>
#include <tuple>

namespace {

// Red carries the column and green the row, so every pixel of the 120 by 150 sample differs from
// the others; both sizes fit in a byte.
TestRgb Face(int32_t x, int32_t y) { return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 40}; }

}  // namespace

class ThemeInstallTest : public ThemeEditorTest {
protected:
    // Sounds in Select1 and Deathblow and a portrait, imported and not saved.
    void ImportSample() {
        // The bytes are kept in mSelect so that a test can compare the installed file with what
        // was imported.
        mSelect = MakeThemeSound(4000, 3);
        ImportSound(kSlotSelect1, Outside("select.wav", mSelect));
        ImportSound(kSlotDeathblow, Outside("blow.wav", MakeThemeSound(2500, 5)));
        ASSERT_EQ(ImportPortrait(Outside("face.bmp", MakeBmp24(120, 150, Face))),
                  std::vector<std::string>{"Success: Picture file accepted"});
    }

    // Queues one dialog answer, installs, and returns the messages while emptying the list.
    // Messages left over from an earlier step would be returned too, so a test that shows some
    // first has to drain them.
    std::vector<std::string> Install(const std::string& field) {
        mUi.installFields.push_back(field);
        InstallTheme(mUi);
        return mUi.TakeMessages();
    }

    std::vector<std::string> Uninstall(const std::string& field) {
        // The return value is dropped because the messages already tell success from refusal; the
        // cancel case calls UninstallTheme directly.
        mUi.uninstallFields.push_back(field);
        (void)UninstallTheme(mUi);
        return mUi.TakeMessages();
    }

    // What the game finds for a hero: FindVoiceFile is its own lookup of a custom hero's sound.
    bool GameFindsVoice(const char* hero, const char* file) {
        // The buffer starts zeroed and at most kHeroNameSize - 1 characters are copied, so the
        // name ends in a zero however long hero is.
        char name[kHeroNameSize] = {};
        std::strncpy(name, hero, kHeroNameSize - 1);
        char path[kVoicePathSize];
        return FindVoiceFile("UserData", name, kHeroNameSize, file, path, sizeof path);
    }

    std::string mSelect;
};

TEST_F(ThemeInstallTest, InstalledThemeIsWhatTheGameReads) {
    ImportSample();
    EXPECT_EQ(Install("Bob"), std::vector<std::string>{"Success: Theme Installed"});

    EXPECT_TRUE(GameFindsVoice("Bob", "Select1.wav"));
    EXPECT_TRUE(GameFindsVoice("Bob", "Deathblow.wav"));
    // The sample never fills this slot, which shows that the lookup does not simply succeed for
    // any file of an installed hero.
    EXPECT_FALSE(GameFindsVoice("Bob", "Order1.wav"));
    EXPECT_EQ(ReadGame("UserData\\Bob\\Select1.wav"), mSelect);

    // Entry names are the hero name followed by the picture name. The 120 by 150 portrait is not
    // stored at its own size: the two pictures have the sizes of the two template files that SetUp
    // writes.
    for (const auto& [entry, width, height] :
         {std::tuple{"BobHeroPic.bmp", 400, 400}, std::tuple{"BobHeroPic_Panel.bmp", 312, 120}}) {
        const std::optional<std::string> bytes = ArchiveEntry("HeroFaces.xcr", entry);
        ASSERT_TRUE(bytes) << entry;
        BmpPicture picture;
        ASSERT_TRUE(picture.Parse(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size())) << entry;
        EXPECT_EQ(picture.Width(), width);
        EXPECT_EQ(picture.Height(), height);
        EXPECT_EQ(picture.BitsPerPixel(), 24);
    }
    // The archived picture has to match the temporary one byte for byte; only the name gains the
    // hero prefix on the way.
    EXPECT_EQ(ArchiveEntry("HeroFaces.xcr", "BobHeroPic.bmp"),
              ReadGame(JoinGamePath(ThemeTempFolder(), "HeroPic.bmp")));
    // The stock entry stays, and everything went to the user folder: the data folder is as it was.
    EXPECT_TRUE(ArchiveEntry("HeroFaces.xcr", "HeroPic0.bmp"));
    EXPECT_TRUE(std::filesystem::exists(UserFile("HeroFaces.xcr")));
    EXPECT_TRUE(std::filesystem::exists(UserFile("UserData/Bob/Select1.wav")));
    EXPECT_FALSE(std::filesystem::exists(DataFile("UserData")));
    // No copy under the prefixed name may stay behind in the temporary folder.
    EXPECT_FALSE(GameFileExists(JoinGamePath(ThemeTempFolder(), "BobHeroPic.bmp")));
}

TEST_F(ThemeInstallTest, InstallTakesTheSlotsNotWhateverLiesInTheFolder) {
    ImportSample();
    // Left by an earlier theme: neither is part of this one.
    mUser.Write("THEMETEMP/Order3.wav", MakeThemeSound());
    // With the picture slot empty the install must add no picture entry, although a portrait was
    // imported a moment ago.
    gTheme.slots[kSlotPicture].clear();
    EXPECT_EQ(Install("Ann"), std::vector<std::string>{"Success: Theme Installed"});
    EXPECT_TRUE(GameFindsVoice("Ann", "Select1.wav"));
    EXPECT_FALSE(GameFindsVoice("Ann", "Order3.wav"));
    EXPECT_FALSE(ArchiveEntry("HeroFaces.xcr", "AnnHeroPic.bmp"));
}

TEST_F(ThemeInstallTest, ReinstallingReplacesTheOldInstallation) {
    ImportSample();
    ASSERT_EQ(Install("Bob"), std::vector<std::string>{"Success: Theme Installed"});
    // The second install has fewer parts than the first. Overwriting files of the same name would
    // leave the old Deathblow.wav and portrait in place, so the earlier installation has to be
    // removed first.
    gTheme.slots[kSlotDeathblow].clear();
    gTheme.slots[kSlotPicture].clear();
    // Install's own Uninstall runs without a dialog or a message.
    EXPECT_EQ(Install("Bob"), std::vector<std::string>{"Success: Theme Installed"});
    EXPECT_TRUE(GameFindsVoice("Bob", "Select1.wav"));
    EXPECT_FALSE(GameFindsVoice("Bob", "Deathblow.wav"));
    EXPECT_FALSE(ArchiveEntry("HeroFaces.xcr", "BobHeroPic.bmp"));
    // Nothing was queued for the uninstall dialog, so opening it would also have failed the test
    // inside RunUninstallDialog.
    EXPECT_TRUE(mUi.uninstallFields.empty());
}

TEST_F(ThemeInstallTest, InstallSavesSilentlyToTheKnownThemeFile) {
    ImportSample();
    const std::string path = Outside("mine.qht", "");
    mUi.files.push_back(path);
    SaveTheme(mUi);
    // Drops the messages of the save, so that the list returned by Install below holds only its
    // own.
    mUi.TakeMessages();
    ImportSound(kSlotOrder2, Outside("order.wav", MakeThemeSound(1500, 2)));
    // Each file chooser that opens adds to choices; an unchanged count after the install means it
    // saved without asking for a path.
    const size_t choices = mUi.choices.size();
    EXPECT_EQ(Install("Bob"), std::vector<std::string>{"Success: Theme Installed"});
    EXPECT_EQ(mUi.choices.size(), choices);
    EXPECT_GT(ReadGame(path).find("Order2.wav"), 0u);
    // The import had put the full path of order.wav here. After the save the slot holds the bare
    // entry name, which is looked up in the temporary folder.
    EXPECT_EQ(gTheme.slots[kSlotOrder2], "Order2.wav");
    EXPECT_TRUE(GameFindsVoice("Bob", "Order2.wav"));
    // These flags are globals, so a value left changed by the install would carry over into the
    // next save or uninstall of the same run.
    EXPECT_TRUE(gShowThemeSaved);
    EXPECT_FALSE(gSaveSilently);
    EXPECT_TRUE(gUninstallAsks);
}

TEST_F(ThemeInstallTest, NamesTheGameWouldNotUseAreRefused) {
    ImportSample();
    // The list covers empty and dot names, path separators, a colon, a leading space, a trailing
    // dot, a character outside the permitted set, a plain word of 20 letters and a byte beyond
    // ASCII.
    const char* names[] = {"", ".", "..", "a/b", "a\\b", "C:x", "Sir:Bob", " Bob", "Bob.", "Bob!",
                           "TwentyCharactersLong", "Ed\xC9"};
    for (const char* name : names) {
        EXPECT_EQ(Install(name), std::vector<std::string>{"Error: Invalid Hero Name"}) << name;
    }
    // Has to be checked before the accepted names below, since their installs create this folder.
    EXPECT_FALSE(std::filesystem::exists(UserFile("UserData")));
    // The longest name, and names with the characters a voice folder may hold.
    for (const char* name : {"NineteenCharacters", "Sir.Bob", "O'Neil-2 of_Ost"}) {
        // The theme is imported once and installed under several names, so an install must leave
        // the slots of gTheme usable.
        EXPECT_EQ(Install(name), std::vector<std::string>{"Success: Theme Installed"}) << name;
        EXPECT_TRUE(GameFindsVoice(name, "Select1.wav")) << name;
    }
    // Cancel ends the install with nothing said.
    mUi.installFields.push_back(std::nullopt);
    // Called directly because the Install helper takes a string and cannot express a cancelled
    // dialog.
    InstallTheme(mUi);
    EXPECT_TRUE(mUi.messages.empty());
    // The name of the last successful install must not survive a cancel.
    EXPECT_TRUE(gInstallHeroName.empty());
}

TEST_F(ThemeInstallTest, UninstallRemovesTheThemeAndRemembersTheLastName) {
    ImportSample();
    ASSERT_EQ(Install("Bob"), std::vector<std::string>{"Success: Theme Installed"});
    // The first uninstall of a run with an empty field has no name to fall back on.
    EXPECT_EQ(Uninstall(""), std::vector<std::string>{"Error: Invalid Hero Name"});
    // Besides removing the files, this gives the later empty field a name to fall back on. The
    // install above did not: the empty field before this line was still refused.
    EXPECT_EQ(Uninstall("Bob"), std::vector<std::string>{"Success: Theme Uninstalled"});
    EXPECT_FALSE(GameFindsVoice("Bob", "Select1.wav"));
    EXPECT_FALSE(GameFileExists("UserData\\Bob"));
    EXPECT_FALSE(ArchiveEntry("HeroFaces.xcr", "BobHeroPic.bmp"));
    EXPECT_FALSE(ArchiveEntry("HeroFaces.xcr", "BobHeroPic_Panel.bmp"));

    ASSERT_EQ(Install("Bob"), std::vector<std::string>{"Success: Theme Installed"});
    EXPECT_EQ(Uninstall(""), std::vector<std::string>{"Success: Theme Uninstalled"});
    EXPECT_FALSE(GameFindsVoice("Bob", "Select1.wav"));
    EXPECT_EQ(gUninstallHeroName, "Bob");

    // A hero never installed: reported as uninstalled, nothing changes.
    const std::string faces = ReadGame("HeroFaces.xcr");
    EXPECT_EQ(Uninstall("Nobody"), std::vector<std::string>{"Success: Theme Uninstalled"});
    // Comparing the whole archive also catches a rewrite that keeps the same entries but changes
    // the bytes.
    EXPECT_EQ(ReadGame("HeroFaces.xcr"), faces);
    mUi.uninstallFields.push_back(std::nullopt);
    EXPECT_FALSE(UninstallTheme(mUi));
    EXPECT_TRUE(mUi.messages.empty());
}

TEST_F(ThemeInstallTest, ArchiveFailuresAreReportedNotInstalled) {
    ImportSample();
    // No install has run yet, so there is no copy in the user folder and the archive is now
    // missing altogether.
    std::filesystem::remove(DataFile("HeroFaces.xcr"));
    const std::vector<std::string> messages = Install("Bob");
    ASSERT_EQ(messages.size(), 1u);
    // rfind with position 0 matches only at the start, so this checks the beginning of the message
    // and leaves the rest free.
    EXPECT_EQ(messages[0].rfind("Error: Error writing HeroFaces.xcr", 0), 0u) << messages[0];
    mData.Write("HeroFaces.xcr", "not an archive at all, but long enough to be read as one maybe");
    const std::vector<std::string> again = Install("Bob");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].rfind("Error: Error writing HeroFaces.xcr", 0), 0u) << again[0];
}

TEST_F(ThemeInstallTest, ASoundThatNoLongerPassesStopsTheInstall) {
    ImportSample();
    // Replaces the imported file under the same path with a stereo one. The slot still points to
    // that path, so the install has to check the sound again and not rely on the result of the
    // import.
    mOutside.Write("select.wav", MakeWave(2, 22050, 16, 4000));
    EXPECT_EQ(Install("Bob"), std::vector<std::string>{"Error: Select1.wav: Sound must be MONO"});
    EXPECT_FALSE(GameFileExists("UserData\\Bob"));
}

TEST_F(ThemeInstallTest, NothingIsRewrittenWhileTheGameRuns) {
    ImportSample();
    // The base fixture puts the real probe back in TearDown, so this answer does not reach other
    // tests.
    gGameRunningProbe = [] { return true; };
    EXPECT_EQ(Install("Bob"),
              std::vector<std::string>{"Error: Close the game before installing a theme: it keeps HeroFaces.xcr open"});
    EXPECT_EQ(Uninstall("Bob"), std::vector<std::string>{
                                    "Error: Close the game before uninstalling a theme: it keeps HeroFaces.xcr open"});
    // A changed archive is written to the user folder, so its absence shows that neither call got
    // as far as writing.
    EXPECT_FALSE(std::filesystem::exists(UserFile("HeroFaces.xcr")));
}

TEST_F(ThemeInstallTest, TheGamesOneCopyLockShowsItRunning) {
    ImportSample();
    // SetUp had replaced the probe with one that answers false; this test needs the real one. The
    // first install succeeds because nothing holds the lock yet.
    gGameRunningProbe = mRealProbe;
    EXPECT_EQ(Install("Bob"), std::vector<std::string>{"Success: Theme Installed"});
    // The game's start-up takes its one-copy lock for this user folder and keeps it while it runs;
    // this test's user folder goes with the test, and the lock with it.
    ASSERT_FALSE(AnotherGameWindowExists("VSKClass", "Velmoran Skarnhold"));
    // The same install as before is now refused; the lock taken in between is the only difference.
    EXPECT_EQ(Install("Bob"),
              std::vector<std::string>{"Error: Close the game before installing a theme: it keeps HeroFaces.xcr open"});
    EXPECT_TRUE(GameFindsVoice("Bob", "Select1.wav"));
}

TEST_F(ThemeInstallTest, GameFolderIsFoundOnceFromTheStartFolder) {
    EXPECT_EQ(FindGameFolder(kGameRoot), kGameRoot);
    ASSERT_TRUE(gPlatformFiles->CreateFolder("Tools"));
    ASSERT_TRUE(gPlatformFiles->CreateFolder("Tools\\Deeper"));
    // The search goes up one level at most: a folder directly below the game root gives the root,
    // while one two levels down, or one outside the game, comes back unchanged.
    EXPECT_EQ(FindGameFolder("C:\\SKARNHOLD\\Tools"), kGameRoot);
    EXPECT_EQ(FindGameFolder("C:\\SKARNHOLD\\Tools\\Deeper"), "C:\\SKARNHOLD\\Tools\\Deeper");
    const std::string outside = gPlatformFiles->GamePath(mOutside.Path());
    EXPECT_EQ(FindGameFolder(outside), outside);
}

// The editor's dialogs on a real display (a virtual X server): the main dialog opens as the
// program opens it, every button goes through the message maps, the file choosers and message
// boxes are answered by a ModalScript, and the files on disk show what happened.

#include "platform/dialogs/DialogApplication.h"
#include "platform/dialogs/DialogWindow.h"
#include "platform/dialogs/FileChooser.h"
#include "platform/dialogs/ModalScript.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/sound/WavePlayer.h"
#include "tests/support/TestSupport.h"
#include "tests/themesmith/ThemeTestSupport.h"
#include "themesmith/ThemeFile.h"
#include "themesmith/ThemeRecord.h"
#include "themesmith/dialogs/CThemeEditorApp.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Queues the answers to a whole editor session, runs the program's one global application object
// through it, then compares the script's log and the files left behind. Queue entries follow the
// order in which dialogs, choosers and messages open, so those of a nested dialog come after it.
// The callbacks press the buttons, and a press returns once what it opened has been answered,
// which lets the next line check the result. The last test checks the chooser's filter text alone,
// and main starts and stops the toolkit around them all.
class DialogsSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The content kit's data folder, with a user folder of the test's own: as tools/themesmith runs it.
        mRoots = std::make_unique<ScopedFileRoots>(GameDataFolder(), mUser.Path());
    }

    // InitInstance runs the whole session, main dialog included, and gives false when it is over.
    // Problems the script noted become test failures here; without the loop they would pass
    // unseen.
    void Run(ModalScript& script) {
        EXPECT_FALSE(gThemeEditorApp.InitInstance());
        for (const std::string& problem : script.Problems()) ADD_FAILURE() << problem;
    }

    std::string Log(const ModalScript& script) {
        std::string text;
        for (const std::string& line : script.Log()) text += line + "\n";
        return text;
    }

    TempFolder mUser;
    TempFolder mFiles;
    // Declared last so that it is destroyed first, while the user folder it was given still
    // exists.
    std::unique_ptr<ScopedFileRoots> mRoots;
};

TEST_F(DialogsSmokeTest, ImportSaveAndQuit) {
    mFiles.Write("face.bmp", MakeBmp24(180, 200, [](int32_t x, int32_t y) {
                     return TestRgb{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 77};
                 }));
    mFiles.Write("voice.wav", MakeThemeSound(6000));
    // Same rate, sample width and size as voice.wav; only the channel count differs, so the
    // refusal must come from that.
    mFiles.Write("stereo.wav", MakeWave(2, 22050, 16, 6000));
    const std::string theme = mFiles.Native("mine.qht");

    ModalScript script;
    int32_t plays = 0;
    // Control numbers belong to their dialog: 1002 saves the theme here but plays a sound in
    // dialog 149.
    script.RunDialog(102, [&](DialogWindow& main) {
        EXPECT_EQ(main.Caption(), "Velmoran Skarnhold - Hero Theme Editor");
        EXPECT_FALSE(main.IsControlEnabled(1002));
        EXPECT_FALSE(main.IsControlEnabled(1004));
        // A disabled button gives false and opens nothing, so this press uses up no queued answer.
        EXPECT_FALSE(main.PressButton(1002));
        EXPECT_TRUE(main.PressButton(1001));
        EXPECT_TRUE(main.IsControlEnabled(1002));
        EXPECT_TRUE(main.IsControlEnabled(1004));
        EXPECT_TRUE(main.PressButton(1000));
        EXPECT_TRUE(main.PressButton(1002));
        EXPECT_TRUE(main.PressButton(16));
        EXPECT_TRUE(main.PressButton(1));
    });
    script.ChooseFile(mFiles.Native("face.bmp"));
    script.CloseMessage();
    script.RunDialog(149, [&](DialogWindow& sounds) {
        EXPECT_FALSE(sounds.IsControlShown(1002));
        EXPECT_TRUE(sounds.PressButton(1001));
        EXPECT_TRUE(sounds.IsControlShown(1002));
        EXPECT_TRUE(sounds.PressButton(1002));
        // With no player the count becomes -1, which fails the comparison with 1 below instead of
        // crashing inside the callback.
        plays = gWavePlayer != nullptr ? gWavePlayer->RequestCount() : -1;
        EXPECT_TRUE(sounds.PressButton(1006));
        // The refused stereo file leaves its slot empty, so the play button stays hidden, unlike
        // 1002 after the accepted file.
        EXPECT_FALSE(sounds.IsControlShown(1003));
        EXPECT_FALSE(sounds.PressButton(1003));
        // Cancel empties the Deathblow slot quietly.
        EXPECT_TRUE(sounds.PressButton(1016));
        EXPECT_TRUE(sounds.PressButton(1));
    });
    script.ChooseFile(mFiles.Native("voice.wav"));
    script.ChooseFile(mFiles.Native("stereo.wav"));
    script.CloseMessage();
    script.CancelFileChooser();
    script.ChooseFile(theme);
    script.CloseMessage();
    script.RunDialog(100, [](DialogWindow& about) { EXPECT_TRUE(about.PressButton(1)); });
    Run(script);

    // The whole log is compared, so an extra message fails too: the save chooser directly after
    // "cancel" shows that cancelling gave no message.
    const std::string expected =
        "dialog 102\n"
        "open Windows BMP Files (*.bmp)|*.bmp| " + mFiles.Native("face.bmp") + "\n"
        "Success: Picture file accepted\n"
        "dialog 149\n"
        "open Wave Files (*.wav)|*.wav| " + mFiles.Native("voice.wav") + "\n"
        "open Wave Files (*.wav)|*.wav| " + mFiles.Native("stereo.wav") + "\n"
        "Error: stereo.wav: Sound must be MONO\n"
        "open Wave Files (*.wav)|*.wav| cancel\n"
        "save Skarnhold Hero Themes (*.qht)|*.qht| " + theme + "\n"
        "Success: Theme Saved\n"
        "dialog 100\n";
    EXPECT_EQ(Log(script), expected);
    EXPECT_EQ(plays, 1);

    const std::string saved = mFiles.Read("mine.qht");
    ThemeFileImage image;
    ASSERT_EQ(ParseThemeFile(reinterpret_cast<const uint8_t*>(saved.data()), saved.size(), &image, nullptr),
              ThemeFileProblem::kNone);
    // Must stop the test on a wrong count, because the lines below index the entries.
    ASSERT_EQ(image.entries.size(), 3u);
    EXPECT_EQ(image.entries[0].name, "Select1.wav");
    EXPECT_EQ(image.entries[1].name, "HeroPic.bmp");
    // Quit took the temporary folder away.
    EXPECT_FALSE(std::filesystem::exists(mUser.Native("THEMETEMP")));
}

TEST_F(DialogsSmokeTest, LoadInstallAndUninstall) {
    ThemeRecord record;
    record.slots[kSlotMana] = "Mana.wav";
    const std::string sound = MakeThemeSound(3000);
    std::vector<uint8_t> bytes;
    // The theme comes straight from the encoder, so loading is tested without relying on the
    // editor's own save.
    ASSERT_TRUE(EncodeThemeFile(record, {{"Mana.wav", std::vector<uint8_t>(sound.begin(), sound.end())}}, &bytes));
    mFiles.Write("mana.qht", std::string(bytes.begin(), bytes.end()));

    ModalScript script;
    script.RunDialog(102, [&](DialogWindow& main) {
        EXPECT_TRUE(main.PressButton(1003));
        EXPECT_TRUE(main.IsControlEnabled(1004));
        EXPECT_TRUE(main.PressButton(1004));
        // Read inside the callback because the uninstall below removes the folder before Run
        // returns. The installed sound must equal the original byte for byte.
        EXPECT_EQ(mUser.Read("UserData/Bob/Mana.wav"), sound);
        // The first press meets the empty field and ends in the error; the second gives the name
        // and uninstalls.
        EXPECT_TRUE(main.PressButton(1005));
        EXPECT_TRUE(main.PressButton(1005));
        EXPECT_TRUE(main.PressButton(1));
    });
    script.ChooseFile(mFiles.Native("mana.qht"));
    script.CloseMessage();
    script.RunDialog(157, [](DialogWindow& install) {
        EXPECT_EQ(install.TextLimit(1003), 20);
        install.SetControlText(1003, "Bob");
        EXPECT_TRUE(install.PressButton(1));
    });
    script.CloseMessage();
    // An empty field with no name confirmed before, then the name.
    script.RunDialog(163, [](DialogWindow& uninstall) { EXPECT_TRUE(uninstall.PressButton(1)); });
    script.CloseMessage();
    script.RunDialog(163, [](DialogWindow& uninstall) {
        EXPECT_EQ(uninstall.ControlText(1003), "");
        uninstall.SetControlText(1003, "Bob");
        EXPECT_TRUE(uninstall.PressButton(1));
    });
    script.CloseMessage();

    Run(script);
    const std::string expected =
        "dialog 102\n"
        "open Skarnhold Hero Themes (*.qht)|*.qht| " + mFiles.Native("mana.qht") + "\n"
        "Success: Theme Opened\n"
        "dialog 157\n"
        "Success: Theme Installed\n"
        "dialog 163\n"
        "Error: Invalid Hero Name\n"
        "dialog 163\n"
        "Success: Theme Uninstalled\n";
    EXPECT_EQ(Log(script), expected);
    EXPECT_FALSE(std::filesystem::exists(mUser.Native("UserData/Bob")));
    // Uninstalling removes the hero's folder but leaves the archive in the user folder.
    EXPECT_TRUE(std::filesystem::exists(mUser.Native("HeroFaces.xcr")));
}

TEST(DialogsFileChooser, FiltersMatchEitherLetterCase) {
    // Each pattern gains an upper-case twin, the label keeps its text and the closing bar is
    // dropped. A bare "*" has no letters and stays single.
    EXPECT_EQ(ToolkitWildcard("Wave Files (*.wav)|*.wav|"), "Wave Files (*.wav)|*.wav;*.WAV");
    EXPECT_EQ(ToolkitWildcard("A (*.a;*.b)|*.a;*.b|All|*|"), "A (*.a;*.b)|*.a;*.A;*.b;*.B|All|*");
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Must come before the tests, which open dialogs. Without a display the exit code is 1, so a
    // run that tested nothing does not count as passed.
    if (!StartDialogToolkit(argv[0])) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    // The result is held so that the toolkit can be stopped before the exit code is returned.
    const int result = RUN_ALL_TESTS();
    StopDialogToolkit();
    return result;
}

// The start-up messages with and without the game text, and the standard-error line of a
// graphics device that could not start.

#include "app/StartupError.h"

#include "engine/core/GameText.h"
#include "engine/core/ShellState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/gfx/XcgFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The order matters: the first test takes kit[0], text 1273, as the caption and kit[1], text 1274,
// as the missing-archive format.
constexpr int32_t kStartupTexts[] = {1273, 1274, 1275, 1276, 1277, 1278, 1318, 1319, 1320};

// The loaded game text and the recorded error outlive a single test, so both are cleared before
// and after each one; a test therefore begins with no text loaded.
class StartupErrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellState();
        FreeGameText();
        ClearStartupError();
    }
    void TearDown() override {
        FreeGameText();
        ClearStartupError();
    }

    // Returns everything written to standard error, newline included, so an empty result means
    // nothing was reported.
    static std::string GraphicsLine(int32_t code, int32_t detail) {
        testing::internal::CaptureStderr();
        ReportGraphicsFailure(code, detail, "Vel4Gfx.xcg");
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(StartupErrorTest, WithoutTheGameTextTheMessagesFallBackToTheKitsEnglish) {
    // What the kit's English game text says, read first...
    std::string kit[std::size(kStartupTexts)];
    {
        // The kit's folder is the file root for this block only. The strings are copied into kit
        // before the text is freed, so the comparison below runs with no game text loaded.
        ScopedFileRoots roots(GameDataFolder());
        ASSERT_TRUE(LoadGameText());
        for (size_t i = 0; i < std::size(kStartupTexts); ++i) kit[i] = GetGameText(kStartupTexts[i]);
        FreeGameText();
    }
    // ...is what a start without any game text shows.
    char line[80];
    for (size_t i = 0; i < std::size(kStartupTexts); ++i) {
        SCOPED_TRACE(kStartupTexts[i]);
        EXPECT_FALSE(kit[i].empty());
        EXPECT_EQ(GetStartupText(kStartupTexts[i], line), kit[i]);
    }
    // A number without a fallback gives an empty string, not null.
    EXPECT_STREQ(GetStartupText(1279, line), "");

    SetStartupError(kStartupErrorMissingArchive, "Terrain.xcr");
    EXPECT_EQ(gStartupError, kStartupErrorMissingArchive);
    EXPECT_EQ(std::string(gStartupErrorCaption), kit[0]);
    const std::string format = kit[1];
    // The expected text is the format with its %s swapped for the archive name: what stands before
    // it, the name, then what follows, where + 2 steps over the two characters of %s.
    EXPECT_EQ(std::string(gStartupErrorText), format.substr(0, format.find("%s")) + "Terrain.xcr" +
                                                  format.substr(format.find("%s") + 2));
    SetStartupError(kStartupErrorDigitalOutput);
    EXPECT_NE(std::string(gStartupErrorText).find("NOSOUND"), std::string::npos) << gStartupErrorText;
}

TEST_F(StartupErrorTest, TheGameTextWinsOverTheFallback) {
    TempFolder data;
    // Holds the caption 1273 and the digital-output text 1276 but nothing for the music message,
    // so one file exercises both the loaded text and the fallback.
    data.Write("English/GAME.TXT", "1400\r\n[1273] Kaputt\r\n[1276] Kein Ton\r\n");
    ScopedFileRoots roots(data.Path());
    ASSERT_TRUE(LoadGameText());
    SetStartupError(kStartupErrorDigitalOutput);
    EXPECT_STREQ(gStartupErrorCaption, "Kaputt");
    EXPECT_STREQ(gStartupErrorText, "Kein Ton");
    // A line the text lacks still falls back.
    SetStartupError(kStartupErrorMusic);
    EXPECT_NE(std::string(gStartupErrorText).find("NOMUSIC"), std::string::npos) << gStartupErrorText;
}

TEST_F(StartupErrorTest, GraphicsFailuresGiveOneLineNamingTheCause) {
    struct Case {
        int32_t code;
        int32_t detail;
        const char* mentions;  // null: no line
    };
    // The detail can change the wording for one code: a definition read error with -1 says
    // damaged, with kDetailFonts it names the font table. For the desktop depth the detail is the
    // number printed, 8 here.
    const Case cases[] = {
        {kGfxErrorDefinitionMissing, -1, "Vel4Gfx.xcg is missing"},
        {kGfxErrorDefinitionRead, -1, "Vel4Gfx.xcg is damaged"},
        {kGfxErrorDefinitionRead, XcgFile::kDetailFonts, "font table"},
        {kGfxErrorNoMemory, XcgFile::kDetailImages, "out of memory"},
        {kGfxErrorDesktopDepth, 8, "8 bits per pixel"},
        {kGfxErrorPrimarySurface, 3, "display could not start"},
        {kGfxErrorMainWindow, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string line = GraphicsLine(c.code, c.detail);
        if (!c.mentions) {
            EXPECT_EQ(line, "");
            continue;
        }
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test; it also rejects empty output.
        EXPECT_EQ(line.rfind("skarnhold: ", 0), 0u) << line;
        // The first newline must be the last character, which rules out a second line as well as a
        // missing line end.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        EXPECT_NE(line.find(c.mentions), std::string::npos) << line;
    }
    // A damaged or missing definition says what to do about it.
    EXPECT_NE(GraphicsLine(kGfxErrorDefinitionRead, -1).find("--data=DIR"), std::string::npos);
}

}  // namespace

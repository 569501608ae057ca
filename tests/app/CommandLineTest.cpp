/*
 * Runs ParseCommandLine over tables of command lines and checks the shell globals it leaves
 * behind. Each language case gets its own temporary data folder, because the outcome depends on
 * which language folders are installed as well as on the words given; the sound cases share one
 * folder. ResetShellState comes before every parse, so that no case inherits flags from the one
 * before.
 */
#include "app/CommandLine.h"

#include "engine/core/ShellState.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LanguageCase {
    const char* commandLine;
    std::vector<const char*> creditsPresent;  // language folders holding Credits.txt
    int16_t language;
    const char* folder;
};

}  // namespace

TEST(ParseCommandLine, LanguageWordsAndTheInstalledFolders) {
    // With no language word, English beats German and German beats French; with no folder
    // installed the result is English, 0.
    const LanguageCase cases[] = {
        {"", {"English", "German", "French"}, 0, "English\\"},
        {"", {"French"}, 1, "French\\"},
        {"", {"German", "French"}, 2, "German\\"},
        {"", {}, 0, "English\\"},
        {"english", {"German"}, 2, "German\\"},   // the probe runs with ENGLISH given too
        {"FRENCH GERMAN", {}, 2, "German\\"},     // the last language word checked wins
        {"french", {"English"}, 1, "French\\"},   // an asked-for language is not probed
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(std::string("line '") + c.commandLine + "'");
        TempFolder data;
        for (const char* folder : c.creditsPresent) data.Write(std::string(folder) + "/credits.TXT", "END\r\n");
        ScopedFileRoots roots(data.Path());
        ResetShellState();
        ParseCommandLine(c.commandLine);
        EXPECT_EQ(gLanguage, c.language);
        EXPECT_STREQ(gLanguageFolder, c.folder);
    }
}

TEST(ParseCommandLine, SoundWordsInAnyCase) {
    struct Case {
        const char* line;
        uint8_t sound, directMusic, music, simple;
    };
    // nosound clears three flags, NoMusic spares gSoundEnabled but takes DirectMusic down too, and
    // NODIRECTMUSIC clears only its own.
    const Case cases[] = {
        {"", 1, 1, 1, 0},
        {"nosound", 0, 0, 0, 0},
        {"-NoMusic", 1, 0, 0, 0},
        {"NODIRECTMUSIC", 1, 0, 1, 0},
        {"simplesound", 1, 1, 1, 1},
    };
    TempFolder data;
    data.Write("English/Credits.txt", "END\r\n");
    ScopedFileRoots roots(data.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ResetShellState();
        ParseCommandLine(c.line);
        EXPECT_EQ(gSoundEnabled, c.sound);
        EXPECT_EQ(gDirectMusicEnabled, c.directMusic);
        EXPECT_EQ(gMusicEnabled, c.music);
        EXPECT_EQ(gSimpleSound, c.simple);
    }
    // The last case leaves gSimpleSound at 1, which later tests in this process would otherwise
    // see.
    ResetShellState();
}

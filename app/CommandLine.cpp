/*
 * Turns the command line into the global sound, music and language settings, then checks the disk
 * for an installed language if neither French nor German was chosen. It has to run before the
 * start-up archives are opened, because their paths are built from the language folder set here.
 */
#include "app/CommandLine.h"

#include "engine/core/ShellState.h"
#include "platform/PlatformMain.h"
#include "platform/fs/PlatformFileSystem.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The folder must end in a backslash, since file names are appended to it directly.
void SetLanguage(int16_t language, const char* folder) {
    gLanguage = language;
    std::snprintf(gLanguageFolder, sizeof gLanguageFolder, "%s", folder);
}

bool CanOpen(const char* path) {
    FILE* file = PlatformFopen(path, "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

}  // namespace

void ParseCommandLine(const char* text) {
    // Null skips the language check as well; an empty string still goes through it.
    if (!text) return;
    std::string line(text);
    // The cast matters: toupper is undefined for negative values, which a plain char may hold for
    // accented letters.
    for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto has = [&line](const char* word) { return line.find(word) != std::string::npos; };

    if (has("NOSOUND")) {
        gSoundEnabled = 0;
        gDirectMusicEnabled = 0;
        gMusicEnabled = 0;
    }
    if (has("NOMUSIC")) {
        gMusicEnabled = 0;
        gDirectMusicEnabled = 0;
    }
    // Leaves gMusicEnabled alone, unlike NOMUSIC, which is not a substring of this word.
    if (has("NODIRECTMUSIC")) gDirectMusicEnabled = 0;
    // The tests run in sequence, so the last match wins: ENGLISH and GERMAN together give German.
    if (has("ENGLISH")) SetLanguage(0, "English\\");
    if (has("FRENCH")) SetLanguage(1, "French\\");
    if (has("GERMAN")) SetLanguage(2, "German\\");
    if (has("SIMPLESOUND")) gSimpleSound = 1;

    // Without French or German asked for, the first language folder that is installed wins.
    if (gLanguage == 0) {
        // ENGLISH also leaves gLanguage at 0, so it too gives way to German or French when this
        // file cannot be opened. If none opens, the settings stay as they are.
        if (CanOpen("English\\Credits.txt")) return;
        if (CanOpen("German\\Credits.txt")) {
            SetLanguage(2, "German\\");
        } else if (CanOpen("French\\Credits.txt")) {
            SetLanguage(1, "French\\");
        }
    }
}

// The words above, as the platform's --help lists them.
const char* GameCommandWordsHelp() {
    // Nothing links this text to the tests in ParseCommandLine; a word added there needs its line
    // here too.
    return "  NOSOUND                     no sound and no music (for a machine without sound output)\n"
           "  NOMUSIC                     no music of any kind\n"
           "  NODIRECTMUSIC               no segment music player (CD audio tracks still play)\n"
           "  SIMPLESOUND                 plain stereo: no 3D sound, environment effects or terrain ambience\n"
           "  ENGLISH, FRENCH, GERMAN     the language (default: English if installed, else German, else\n"
           "                              French)\n"
           "A word counts wherever it appears, even inside a longer one.\n";
}

// The main menu's label: the game's own version, which stays as it is from build to build.
const char* GameVersionLabel() { return "V 1.04"; }

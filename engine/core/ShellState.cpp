/*
 * Defines the shell's global settings; ResetShellState repeats their initial values, so a changed
 * start-up value must be changed in both places.
 */
#include "engine/core/ShellState.h"

#include "engine/core/GameState.h"

#include <cstring>

int16_t gLanguage = 0;
PROGRAM_STATE(gLanguage);
char gLanguageFolder[16] = "English\\";
PROGRAM_STATE(gLanguageFolder);
uint8_t gSoundEnabled = 1;
PROGRAM_STATE(gSoundEnabled);
uint8_t gDirectMusicEnabled = 1;
PROGRAM_STATE(gDirectMusicEnabled);
uint8_t gMusicEnabled = 1;
PROGRAM_STATE(gMusicEnabled);
uint8_t gSimpleSound = 0;
PROGRAM_STATE(gSimpleSound);
uint8_t gMediaDriveLetter = 'E';
PROGRAM_STATE(gMediaDriveLetter);

void ResetShellState() {
    gLanguage = 0;
    // The trailing backslash matters: TabbedTextFile::Read appends the file name directly.
    std::strcpy(gLanguageFolder, "English\\");
    gSoundEnabled = 1;
    gDirectMusicEnabled = 1;
    gMusicEnabled = 1;
    gSimpleSound = 0;
    gMediaDriveLetter = 'E';
}

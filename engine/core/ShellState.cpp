#include "engine/core/ShellState.h"

#include <cstring>

int16_t gLanguage = 0;
char gLanguageFolder[16] = "English\\";
uint8_t gSoundEnabled = 1;
uint8_t gDirectMusicEnabled = 1;
uint8_t gMusicEnabled = 1;
uint8_t gSimpleSound = 0;
uint8_t gMediaDriveLetter = 'E';

void ResetShellState() {
    gLanguage = 0;
    std::strcpy(gLanguageFolder, "English\\");
    gSoundEnabled = 1;
    gDirectMusicEnabled = 1;
    gMusicEnabled = 1;
    gSimpleSound = 0;
    gMediaDriveLetter = 'E';
}

#pragma once
// The pending start-up error, shown in a message box when start-up fails.

#include <cstdint>

enum StartupErrorKind : int {
    kStartupErrorNone = 0,
    kStartupErrorMissingArchive = 1,
    kStartupErrorSoundSystem = 2,
    kStartupErrorMusic = 3,
    kStartupErrorDigitalOutput = 4,
    kStartupErrorInterface = 5,
};

extern uint8_t gStartupError;
extern char gStartupErrorCaption[80];
extern char gStartupErrorText[144];

// Fills caption and text from the game text for kinds 1-5; name is the archive for kind 1.
void SetStartupError(int kind, const char* name = nullptr);
void ShowStartupError();
void ClearStartupError();

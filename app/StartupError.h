#pragma once
// The pending start-up error, shown in a message box when start-up fails, and the one line on
// standard error that a failed start without a message box gives instead.

#include <cstdint>
#include <string>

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
// What this machine adds below the game text: the folders searched and what to do, for the
// cause found. Shown in the box under the text and written to standard error with it.
extern std::string gStartupErrorDetail;

// Fills caption and text from the game text for kinds 1-5; name is the archive for kind 1.
void SetStartupError(int kind, const char* name = nullptr);
void ShowStartupError();
void ClearStartupError();

// Line n of the game text (at most 79 characters, out holds 80), or, when the game text has no
// such line, the built-in English of a start-up message (1273-1278, 1318-1320), so a failed start
// still says why without its text file.
const char* GetStartupText(int32_t n, char* out);

// Writes "skarnhold: <what>" on standard error.
void ReportStartupFailure(const char* what);
// The line for a game text that cannot be read: the file and the folders searched.
void ReportMissingGameText();
// A game path as this system names files: "German\GameSpeech.xcr" gives "German/GameSpeech.xcr".
std::string DisplayGamePath(const char* gamePath);
// The line for a graphics device that could not start (GraphicsDevice::GetError and its
// detail) with the definition file it read. Nothing for a refused window: the window layer
// names that cause itself (a second copy of the game, or the window system's refusal).
void ReportGraphicsFailure(int32_t code, int32_t detail, const char* definitionFile);

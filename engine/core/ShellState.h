#pragma once
// Process-wide settings the shell fixes at start-up and every subsystem reads.

#include <cstdint>

// 0 English, 1 French, 2 German.
extern int16_t gLanguage;
// Folder prefix of every language file: "English\", "French\" or "German\".
extern char gLanguageFolder[16];

extern uint8_t gSoundEnabled;
extern uint8_t gDirectMusicEnabled;
extern uint8_t gMusicEnabled;
extern uint8_t gSimpleSound;
// Drive letter of the second place FindVideoFile looks; the CD audio code opens the same drive.
extern uint8_t gMediaDriveLetter;

// Restores the start-up values (tests use it between cases).
void ResetShellState();

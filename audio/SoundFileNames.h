#pragma once
// What the sound layer decides from a sound's file name alone.

#include "audio/SoundTypes.h"

#include <cstddef>

// Longest file name the layer takes, terminator excluded.
inline constexpr size_t kMaxSoundFileName = 259;
// Larger sound files are refused rather than allocated: a sound is held in memory whole.
inline constexpr int32_t kMaxSoundImageBytes = 64 * 1024 * 1024;

// True when the sound is to be decoded as MP3: the name's last extension, in its last path
// component, is anything but "wav" in any letter case. A name without an extension is WAV.
bool IsMp3SoundName(const char* fileName);

// True for a relative game path that stays inside the game folder: not empty, no drive letter,
// no leading separator, no ".." component, no control characters, not too long.
bool IsSafeSoundPath(const char* path);

// The archive a source reads from, the language folder included; null for loose files and
// unknown sources.
const char* SoundArchiveName(SoundSource source, char* out, size_t outSize);

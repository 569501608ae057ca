#pragma once
// The rows of the options screen: which field each edits, the value that follows the current
// one on a click, and the text of its label from the interface's string lists.

#include "engine/core/Options.h"

#include <cstddef>
#include <cstdint>

inline constexpr int32_t kOptionRowCount = 17;
inline constexpr int32_t kOptionRowButton = 239;
inline constexpr int32_t kScrollSpeedRowButton = 259;
inline constexpr int32_t kMouseStyleRowButton = 252;

enum OptionRow : int32_t {
    kRowSound3d = 0,
    kRowTerrainAmbience = 1,
    kRowUnitMoveLoop = 2,
    kRowSoundVolume = 3,
    kRowMusicVolume = 4,
    kRowMovementSounds = 5,
    kRowUnitVoices = 6,
    kRowEax = 7,
    kRowTooltipLevel = 8,
    kRowScrollSpeed = 9,
    kRowGameSpeed = 10,
    kRowHighResolution = 11,
    kRowShadowEffects = 12,
    kRowSpriteEffects = 13,
    kRowBloodEffects = 14,
    kRowBrightness = 15,
    kRowMouseStyle = 16,
};

// The button of a row (its sub-index is the row).
int32_t OptionRowControl(int32_t row);

// The values that follow the current one. Anything out of the cycle starts it again.
int16_t NextSoundVolume(int16_t volume);
int16_t NextMusicVolume(int16_t setting);
int16_t NextTooltipLevel(int16_t level);
int16_t NextScrollSpeed(int16_t speed);
int16_t NextGameSpeed(int16_t speed);
int16_t NextBrightness(int16_t level);

// The line of string list 201 that names a sound volume, and a music volume setting.
int32_t SoundVolumeItem(int16_t volume);
int32_t MusicVolumeItem(int16_t setting);

// Where a row's label reads its texts: a line of a string list by list and line.
using XciStringLookup = const char* (*)(int32_t list, int32_t line);

struct OptionRowContext {
    bool simpleSound = false;
    bool gammaSupported = true;
};

// The row's label: its format line with the value text in place of its "%s" (the first only; a
// format without one shows as it stands).
void OptionRowLabel(int32_t row, const OptionsBlock& block, const OptionRowContext& context, XciStringLookup lookup,
                    char* out, size_t outSize);

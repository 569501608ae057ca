#pragma once
// Custom heroes speak from their own files under "UserData\<name>\", which the hero theme editor
// installs. The names come from peers (player names), scenarios (character names) and the hero
// record, so a name is used as a folder only when it cannot lead anywhere else.

#include "engine/core/HeroNames.h"

#include <cstddef>
#include <cstdint>

class Unit;

inline constexpr size_t kVoiceFolderNameMax = kHeroVoiceFolderNameMax;
inline constexpr size_t kVoicePathSize = 64;

// True for 1 to 19 characters of letters, digits, space, '_', '-', '.' and '\'', terminated
// within fieldSize, neither starting with '.' or a space nor ending with one. Anything else,
// separators and drive colons included, is refused rather than trimmed, so that no name ever
// stands for another.
bool IsSafeVoiceFolderName(const char* name, size_t fieldSize);

// Writes "<root>\<name>\<file>" into out when the name is safe, the folder exists (looked up,
// the working folder untouched) and the file opens for reading; false otherwise.
bool FindVoiceFile(const char* root, const char* name, size_t fieldSize, const char* file, char* out,
                   size_t outSize);

// The player name that is a custom hero unit's voice folder: only for hero types (at or above
// gUnitTypeCount), the first active side whose player name equals the unit's name. Null for none.
const char* CustomHeroVoiceName(const Unit& unit);

// Plays "UserData\<hero folder>\<file>" once as a loose file; false when the unit has no custom
// folder or the file is missing, so that the caller falls back to the bank.
bool PlayCustomHeroVoice(const Unit& unit, const char* file, float pan, int32_t volume);

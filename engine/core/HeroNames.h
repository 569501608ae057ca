#pragma once
// The name rules the game and the hero theme editor must agree on: a hero's name becomes a
// saved-game folder, a voice folder under "UserData\" and part of its portrait entries, and a
// theme installed under a name the game would not use never applies.

#include <cstddef>
#include <string>

// A voice folder name has at most this many characters (a hero name's field holds 19 and the
// terminator).
inline constexpr size_t kHeroVoiceFolderNameMax = 19;

// Replaces in place each of . > < * ? | \ / % ; : " ' by '_', so that a name can stand in a file
// or folder name.
void SanitiseFileName(char* text);
void SanitiseFileName(std::string& text);

// A character a hero name may hold: a letter, digit, space, '_', '-', '.' or '\''.
bool IsHeroNameCharacter(char c);

// True for 1 to 19 characters of letters, digits, space, '_', '-', '.' and '\'', terminated
// within fieldSize, neither starting with '.' or a space nor ending with one. Anything else,
// separators and drive colons included, is refused rather than trimmed, so that no name ever
// stands for another folder.
bool IsHeroVoiceFolderName(const char* name, size_t fieldSize);
bool IsHeroVoiceFolderName(const std::string& name);

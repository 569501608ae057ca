#pragma once
// Reads the game's command-line words (substrings, any letter case) and picks the language.
void ParseCommandLine(const char* text);

#pragma once
// What the game expects of particular game texts: the printf conversions of the lines it uses as
// formats, and the lengths of the lines it copies into small fields. A text that breaks a rule
// fails the kit, since the game would print garbage, read a missing argument or cut the text.

#include "content/kit/GameTextSource.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct GameTextRule {
    int32_t first;
    int32_t last;
    // One letter per argument the callers pass, in order: 'd' an int, 's' a text. Empty: the
    // line is printed as it is and may hold no '%' at all.
    const char* conversions;
    // Longest text in CP1252 bytes.
    int32_t maxLength;
    // For the messages: what the line is.
    const char* meaning;
};

// A line of GAME.TXT is "[NNNN] " + text + CR LF and the game reads at most 254 characters of it.
inline constexpr int32_t kMaxGameTextLength = 254 - 7 - 2;

// The rule of line n, or null when no caller needs more than the default (no conversions,
// kMaxGameTextLength).
const GameTextRule* FindGameTextRule(int32_t n);
// Every rule, ascending; format lines among them must be written in the source.
const std::vector<GameTextRule>& GameTextRules();

// The arguments a printf format takes, one letter each: 'd' for d i o u x X, 's', 'c', 'f' for
// floating conversions, 'p'. False with error on a malformed conversion or one the game never
// passes safely: '*' widths, positional arguments, length modifiers and %n.
[[nodiscard]] bool ScanFormatConversions(std::string_view text, std::string& conversions, std::string& error);

// Checks one text (CP1252) against its rule. False with messages naming the number.
[[nodiscard]] bool CheckGameTextLine(int32_t n, std::string_view text, std::vector<std::string>& errors);

// Checks a whole table (CP1252): every line, every format line present, and the flag-site names
// that must match their format.
[[nodiscard]] bool CheckGameTextTable(const GameTextTable& table, std::vector<std::string>& errors);

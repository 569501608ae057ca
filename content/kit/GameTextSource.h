#pragma once
// Our numbered game text as a readable source: one line per number, "NNNN<TAB>text" in UTF-8,
// numbers in four digits and strictly ascending. Blank lines and lines starting with '#' are
// notes for the writer of the texts.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

using GameTextTable = std::map<int32_t, std::string>;

// The game reads numbers 0 to 2226; GAME.TXT announces exactly this many entries.
inline constexpr int32_t kGameTextEntryCount = 2227;

// Adds the source's lines to table. False with one message per bad line ("name:line: ...").
[[nodiscard]] bool ParseGameTextSource(std::string_view source, const std::string& sourceName,
                                       GameTextTable& table, std::vector<std::string>& errors);

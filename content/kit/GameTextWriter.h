#pragma once
// Makes "English\GAME.TXT" from the readable table in text/English/GameText.txt: the entry count,
// then "[NNNN] text" for every number, CR LF line ends, CP1252.

#include "content/kit/GameTextSource.h"

#include <cstdint>
#include <string>
#include <vector>

class ContentBuild;

// Shown for the numbers the source does not write yet.
inline constexpr const char* kGameTextPlaceholder = "-";

// The bytes of GAME.TXT for a table of UTF-8 texts. False, with messages, when a text does not
// convert to CP1252 or breaks its rule (GameTextRules.h).
[[nodiscard]] bool BuildGameTextFile(const GameTextTable& table, std::vector<uint8_t>& bytes,
                                     std::vector<std::string>& errors);

[[nodiscard]] bool WriteGameText(ContentBuild& build);

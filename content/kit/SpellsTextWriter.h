#pragma once
// Makes "English\Spells.txt" from text/English/Spells.txt: one "KEY value" line for every text
// the spell table reads at start-up (school names, spell names and descriptions, the dialogue
// texts). The source gives each key once, with a value that fits the room the table keeps for
// it; a key the table would miss would leave an empty label in the game, so the kit refuses it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The bytes of Spells.txt (CP1252, CR LF) for a UTF-8 source of "KEY value" lines; blank lines
// and lines starting with '#' are left out. False, with one message per problem.
[[nodiscard]] bool BuildSpellsTextFile(std::string_view source, const std::string& sourceName,
                                       std::vector<uint8_t>& bytes, std::vector<std::string>& errors);

class ContentBuild;

[[nodiscard]] bool WriteSpellsText(ContentBuild& build);

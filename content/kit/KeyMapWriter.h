#pragma once
// Makes "English\KeyMap.txt" from text/English/KeyMap.txt: one key a line (61 commands, 31
// building keys, 21 ability keys), written with CR LF ends. The game reads a line by its start
// ("CTRL x", "ALT x", "F11", "F12", "SPACE", else its first character), so the source keeps
// neither comments nor blank lines: every line is a binding.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ContentBuild;

inline constexpr size_t kKeyMapFileLines = 113;
// The game reads the first 79 characters of a line.
inline constexpr size_t kKeyMapFileLineLength = 79;

// The file's bytes from the source. False with one message per problem: a line count other than
// 113, an empty or overlong line, or a control character.
[[nodiscard]] bool BuildKeyMapFile(std::string_view source, const std::string& sourceName, std::vector<uint8_t>& bytes,
                                   std::vector<std::string>& errors);

[[nodiscard]] bool WriteKeyMap(ContentBuild& build);

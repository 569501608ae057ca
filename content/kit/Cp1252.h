#pragma once
// The game's texts are stored in Windows code page 1252; the kit's sources are UTF-8.

#include <string>
#include <string_view>

// Converts UTF-8 text to CP1252. False, with error naming the first offending character and its
// byte position, on malformed UTF-8 or a character CP1252 cannot hold; out is then unspecified.
[[nodiscard]] bool Utf8ToCp1252(std::string_view utf8, std::string& out, std::string& error);

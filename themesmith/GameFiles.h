#pragma once
// Whole files through the file layer, by game path.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class GameFileRead { kRead, kCannotOpen, kCannotRead, kTooLarge };

// Reads a whole file of at most maxBytes.
GameFileRead ReadGameFile(const std::string& gamePath, size_t maxBytes, std::vector<uint8_t>* bytes);
// Writes a whole file through a temporary name beside it and a rename, so a failed write leaves
// any older file of that name as it was.
[[nodiscard]] bool WriteGameFile(const std::string& gamePath, const std::vector<uint8_t>& bytes);

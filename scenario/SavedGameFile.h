#pragma once
// The ".KSV" form of a saved game: the plain file cut into blocks of 2048 bytes, each stored
// enciphered behind the CRC of its enciphered bytes; no file header.

#include <cstdint>

inline constexpr int32_t kSavedGameBlockSize = 2048;
// The plain form both directions work through.
inline constexpr const char* kSavedGameTempFile = "SavedGames\\System.tmp";

// True when every block was read and written and both files closed cleanly.
[[nodiscard]] bool EncodeSavedGameFile(const char* plainPath, const char* ksvPath);
// True when every block's checksum matched, every block was written and both files closed
// cleanly. A mismatch stops at that block; the plain file holds what was decoded before it.
[[nodiscard]] bool DecodeSavedGameFile(const char* ksvPath, const char* plainPath);

#pragma once
// The ".qht" theme file: the 3904-byte ThemeRecord header (tag and fifteen 260-byte slot names),
// then one entry per file (a 24-byte ThemeEntryHeader and the bytes), then the end marker "END"
// with length -1. Everything is read from and written to memory here; the file operations
// (ThemeFileOps.h) move the bytes. All integers little-endian.

#include "themesmith/ThemeRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t kThemeHeaderSize = 4 + kThemeSlotCount * kThemeSlotFieldSize;
static_assert(kThemeHeaderSize == 3904);

struct ThemeEntryHeader {
    char name[20];    // zero-terminated; bytes after the terminator mean nothing
    int32_t length;   // -1 in the end marker
};
static_assert(sizeof(ThemeEntryHeader) == 24);
inline constexpr size_t kThemeEntryHeaderSize = sizeof(ThemeEntryHeader);
inline constexpr const char* kThemeEndName = "END";

// A theme file that holds nothing: the header and the end marker.
inline constexpr size_t kEmptyThemeFileSize = kThemeHeaderSize + kThemeEntryHeaderSize;

// No theme of fourteen sounds and a portrait comes near this; anything larger is refused before
// it is read.
inline constexpr size_t kMaxThemeFileSize = 16 * 1024 * 1024;

struct ThemeFileEntry {
    std::string name;
    std::vector<uint8_t> bytes;
};

struct ThemeFileImage {
    ThemeRecord record;
    std::vector<ThemeFileEntry> entries;
};

enum class ThemeFileProblem {
    kNone,
    kUnreadable,    // too short, a field without its terminator, a length outside the file, or
                    // slots and entries that do not match: "Error reading file"
    kNotTheme,      // the tag is not 102: "Not a QHT file"
    kBadEntryName,  // an entry that is no theme file (not a plain name, unknown, or twice):
                    // "Error creating " and the name
};

// Reads a theme file. Besides the layout, a theme is only accepted when every non-empty slot
// holds its own entry name, every entry is one of the sixteen names a theme has (at most once),
// and the entries are exactly those of the non-empty slots (both portrait files for the picture).
// On kBadEntryName, badName holds the entry's name.
[[nodiscard]] ThemeFileProblem ParseThemeFile(const uint8_t* bytes, size_t size, ThemeFileImage* image,
                                              std::string* badName);

// The bytes of a theme file with this header (slots already set to their entry names) and
// these entries in order; false when a slot or entry name does not fit its field or an entry
// passes 2 GB.
[[nodiscard]] bool EncodeThemeFile(const ThemeRecord& record, const std::vector<ThemeFileEntry>& entries,
                                   std::vector<uint8_t>* bytes);

// Not empty, no "\", "/" or ":", neither "." nor "..".
bool IsPlainFileName(const std::string& name);

#pragma once
// Random names for computer heroes, retinue units, quests and named items, built from the
// naming-set files in the game folder. Any failure gives the fixed name "Duzoza".

#include <array>
#include <cstdint>
#include <cstdio>

inline constexpr int kNamingSetCount = 15;
inline constexpr int kRandomNameLength = 79;
inline constexpr const char* kFallbackRandomName = "Duzoza";

// File paths by naming-set number, relative to the game folder.
extern const std::array<const char*, kNamingSetCount> gNamingSets;

// The last name built; every call overwrites it, so callers copy the name they keep.
extern char gRandomName[kRandomNameLength + 1];

// A name from naming set 0-14 (in gRandomName, possibly empty), or "Duzoza" when the set number
// is unknown or its file gives no name.
const char* GetRandomName(int set);

// Builds a name from the file at path into out (kRandomNameLength + 1 characters); false when
// the file cannot be opened or gives no name. out is empty unless a name was built.
[[nodiscard]] bool ReadNamingSet(const char* path, char* out);

// The same for a file already open; leaves it open.
[[nodiscard]] bool ReadNamingSetFrom(FILE* file, char* out);

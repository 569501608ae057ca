#pragma once
// Loads the type tables from "GameData.xcr" whenever a game world is built or a saved game is
// loaded, registers the types' sprites and sounds, and replaces the type names by those of the
// language's names file. Main thread only.

#include <cstdint>

inline constexpr const char* kGameDataArchive = "GameData.xcr";
// Each names file line is read into this many bytes, its terminator included.
inline constexpr int kNamesLineBuffer = 79;
// The characters before the name on a names file line.
inline constexpr int kNamesLinePrefix = 9;
inline constexpr int kNameLength = 19;

// The sound layer's LoadGameSounds(editor set, reload). The sound layer stands on this library,
// so the start-up installs it here; while it is null the game sounds are not loaded.
using LoadGameSoundsHook = bool (*)(uint8_t editorSet, uint8_t reload);
extern LoadGameSoundsHook gLoadGameSoundsHook;

// True on success, false at the first failure; the archive is closed on every path. Without a
// sprite set (outside a game session) the types load but no sprite is registered or preloaded.
[[nodiscard]] bool LoadGameData();

// Read one record into a slot of its table from the open "GameData.xcr". code is the type's four
// characters; false for a slot outside the table or an entry that is missing, fails its
// checksum or is shorter than the record.
[[nodiscard]] bool LoadUnitTypeRecord(int16_t slot, const char* code);
[[nodiscard]] bool LoadBuildingTypeRecord(int16_t slot, const char* code);
[[nodiscard]] bool LoadFeatureTypeRecord(int16_t slot, const char* code);

// Replaces the names of the unit (heroes included), building and feature slots from the language
// folder's "Names.txt", one line per slot in table order. Slots without a line, or whose line
// holds no name, keep the name they have. False when the file cannot be opened.
bool LoadTypeNames();

// Standard unit types stored 2 x 2 become 1 x 1 and 3 x 3 become 2 x 2, with their anchor points
// and animation points moved to match. Runs before the hero types are loaded.
void AdjustUnitFootprints();

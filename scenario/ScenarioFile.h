#pragma once
// Scenario files (.SCN): the 328-byte header chunk "SCNH", then the chunks of the sides, the
// custom types, the map, the objects, the events and the end mark. The reader checks every chunk
// of a file before it applies the first, so a damaged file leaves the running world as it was.

#include <cstddef>
#include <cstdint>

inline constexpr int kScenarioHeaderSize = 328;
inline constexpr int32_t kScenarioLoaded = 0;
inline constexpr int32_t kScenarioNotOpened = 255;
inline constexpr int32_t kScenarioBadHeader = 254;
// A chunk is short, damaged or out of range: nothing of the file was applied.
inline constexpr int32_t kScenarioDamaged = 253;
inline constexpr int32_t kScenarioWritten = 1;
inline constexpr int32_t kScenarioWrittenWithoutChecksum = 0;
inline constexpr int32_t kScenarioNotWritten = 255;

// The header of the scenario last loaded.
extern uint8_t gScenarioHeader[kScenarioHeaderSize];

// The game path of a scenario by the game mode: random maps "RANDOM\<name>.SCN", campaigns
// "CAMPAIGNSCENARIO\<name>" (the name carries its extension), tutorials "TUTORIAL\<name>.SCN",
// every other mode "SCENARIO\<name>.SCN". False when the path does not fit.
bool ScenarioPath(const char* name, bool random, char* out, size_t size);

// Reads a scenario into the current world (gMap and the object manager must exist; building the
// world itself belongs to the session start, so rebuild is not acted on here): 0 read to the end
// or to "ENDX", 255 not opened, 254 not a scenario or a map size other than 64, 128, 192, 256,
// 253 a damaged chunk. The objects arrive through the creation messages and exist after the next
// FlushPendingCreations.
int32_t LoadScenarioFile(const char* name, uint8_t rebuild, uint8_t random);
int32_t LoadScenarioFileAt(const char* gamePath);
// The same checks and application for a file's bytes already in memory.
int32_t LoadScenarioBytes(const uint8_t* bytes, size_t size);

// Writes the current world as a scenario with the given header (its name, description, side
// count, settings and flags; the size, tag, version and checksum are filled here): 1 written,
// 255 not created or a write failed, 0 written but not opened again for the checksum.
int32_t SaveScenarioFile(const uint8_t* header, bool random);
int32_t SaveScenarioFileAt(const uint8_t* header, const char* gamePath);

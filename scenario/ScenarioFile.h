#pragma once
// Scenario files (.SCN): the 328-byte header chunk "SCNH", then the chunks of the sides, the
// preview picture, the custom types, the map, the objects, the events and the end mark. The
// reader checks the header and every chunk of a file before it applies the first (or rebuilds
// the world for it), so a refused file leaves the running world as it was.

#include "engine/core/RecordLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

class Map;

inline constexpr int kScenarioHeaderSize = 328;
inline constexpr int kScenarioNameSize = 32;
inline constexpr int kScenarioDescriptionSize = 200;
inline constexpr int kScenarioSettingsSize = 22;
inline constexpr int32_t kScenarioLoaded = 0;
inline constexpr int32_t kScenarioNotOpened = 255;
inline constexpr int32_t kScenarioBadHeader = 254;
// A chunk is short, damaged or out of range: nothing of the file was applied.
inline constexpr int32_t kScenarioDamaged = 253;
// The file was sound but the world for it could not be built.
inline constexpr int32_t kScenarioWorldNotBuilt = 252;
inline constexpr int32_t kScenarioWritten = 1;
inline constexpr int32_t kScenarioWrittenWithoutChecksum = 0;
inline constexpr int32_t kScenarioNotWritten = 255;
// The preview chunk: 128 rows of 128 pixels of blue, green, red.
inline constexpr int32_t kScenarioPreviewSide = 128;
inline constexpr size_t kScenarioPreviewBodySize = 3u * kScenarioPreviewSide * kScenarioPreviewSide;
// Images of the graphics device the preview is composed from: the minimap's terrain and its
// keyed overlay, into the preview picture.
inline constexpr int32_t kMinimapTerrainImage = 94;
inline constexpr int32_t kMinimapOverlayImage = 98;
inline constexpr int32_t kScenarioPreviewImage = 430;

struct ScenarioHeader {
    char tag[4] = {};
    uint32_t length = 0;
    char version[32] = {};                       // never checked on reading
    char name[kScenarioNameSize] = {};           // the game's title
    int32_t sideCount = 0;
    int32_t width = 0;                           // tiles
    int32_t height = 0;
    char description[kScenarioDescriptionSize] = {};
    uint8_t settings[kScenarioSettingsSize] = {};   // the set-up screen's settings for the scenario
    int16_t kind = 0;                            // 0 skirmish, 1 multiplayer, 2 campaign, 3 tutorial
    uint8_t zero = 0;
    uint8_t heroFlag = 0;      // computer heroes and starting armies at the start of play
    uint8_t victoryFlag = 0;   // the standard victory checks apply
    uint8_t previewFlag = 0;   // a preview chunk follows the sides
    uint32_t checksum = 0;
    uint8_t reserved[12] = {};

    using Layout = RecordLayout<
        ScenarioHeader, kScenarioHeaderSize, Field<&ScenarioHeader::tag, 0>, Field<&ScenarioHeader::length, 4>,
        Field<&ScenarioHeader::version, 8>, Field<&ScenarioHeader::name, 40>, Field<&ScenarioHeader::sideCount, 72>,
        Field<&ScenarioHeader::width, 76>, Field<&ScenarioHeader::height, 80>,
        Field<&ScenarioHeader::description, 84>, Field<&ScenarioHeader::settings, 284>,
        Field<&ScenarioHeader::kind, 306>, Field<&ScenarioHeader::zero, 308>, Field<&ScenarioHeader::heroFlag, 309>,
        Field<&ScenarioHeader::victoryFlag, 310>, Field<&ScenarioHeader::previewFlag, 311>,
        Field<&ScenarioHeader::checksum, 312>, Field<&ScenarioHeader::reserved, 316>>;
    void Encode(uint8_t out[kScenarioHeaderSize]) const { Layout::Encode(*this, out); }
    static ScenarioHeader Decode(const uint8_t in[kScenarioHeaderSize]) { return Layout::Decode(in); }
};

// The header of the scenario last read or generated.
extern ScenarioHeader gScenarioHeader;
// The header of the game in play: its kind and its hero and victory flags are read during play.
extern ScenarioHeader gGameScenarioHeader;
// Map size in tiles of the game in play.
extern int16_t gGameMapWidth;
// Set by the minimap while it exists: only then does a saved scenario carry a preview.
extern uint8_t gMinimapExists;

// Tag "SCNH" and a map size of 64, 128, 192 or 256 tiles each way.
bool IsValidScenarioHeader(const ScenarioHeader& header);
// A name that stays inside its scenario folder: not empty, no drive, no forward slash, and no
// part between backslashes that is empty, "." or "..".
bool IsSafeScenarioName(const char* name);

// The game path of a scenario by the game mode: random maps "RANDOM\<name>.SCN", campaigns
// "CAMPAIGNSCENARIO\<name>" (the name carries its extension), tutorials "TUTORIAL\<name>.SCN",
// every other mode "SCENARIO\<name>.SCN". False when the path does not fit.
bool ScenarioPath(const char* name, bool random, char* out, size_t size);

// The header of a scenario by name (the game mode's folder, never the random one). False when the
// file does not open, the header is short, or it is not a scenario of a size a map can have.
[[nodiscard]] bool ReadScenarioHeader(const char* name, ScenarioHeader* out);
// gScenarioHeader, for the editor after a load.
void GetScenarioHeader(ScenarioHeader* out);

// The world being rebuilt for a scenario the editor loads (width, height, for play); the session
// installs it. False when the world could not be built.
using ScenarioWorldBuilder = bool (*)(int32_t width, int32_t height, bool forPlay);
void SetScenarioWorldBuilder(ScenarioWorldBuilder builder);

// Reads a scenario: 0 read to the end or to "ENDX", 255 not opened (or a name leaving its
// folder), 254 not a scenario or a map size other than 64, 128, 192, 256, 253 a damaged chunk, 252
// the rebuilt world could not be made. The whole file is checked first; with rebuild the world is
// built anew for it (through the installed builder), otherwise gMap and the object manager must
// exist. Then the sizes, gScenarioHeader and the statistics are set and the chunks applied: the
// objects arrive through the creation messages and exist after the next FlushPendingCreations;
// the event table is replaced.
// One chunk of a scenario's bytes after the header: its tag and its body within the bytes.
struct ChunkSpan {
    char tag[4];
    const uint8_t* body;
    size_t size;
};
// Splits the chunks after the header into spans, checking each against the bytes present and
// against the size its kind has on this map. False for a damaged or truncated chunk.
bool SplitScenarioChunks(const Map& map, const uint8_t* bytes, size_t size, std::vector<ChunkSpan>& out);
// A chunk the map reads (terrain, buildings, features, the types); the others carry their own.
bool IsMapChunk(const Map& map, const ChunkSpan& chunk);

int32_t LoadScenarioFile(const char* name, uint8_t rebuild, uint8_t random);
int32_t LoadScenarioFileAt(const char* gamePath, uint8_t rebuild = 0);
// The same checks and application for a file's bytes already in memory.
int32_t LoadScenarioBytes(const uint8_t* bytes, size_t size, uint8_t rebuild = 0);

// Writes the current world as a scenario with the given header (its name, description, side
// count, settings and flags; the size, tag, version and checksum are filled here), through a
// temporary file that replaces the old one only once it is whole: 1 written, 255 not created or a
// write failed (the old file stays), 0 written but not opened again for the checksum.
int32_t SaveScenarioFile(ScenarioHeader header, bool random);
int32_t SaveScenarioFileAt(const ScenarioHeader& header, const char* gamePath);
// XOR of the file from its start as little-endian 32-bit words, a last partial word filled with
// zero bytes in its high part: the header's checksum, taken while the field is 0.
uint32_t ChecksumScenarioFile(FILE* file);
// The "SM24" chunk from the minimap's pictures; false (no chunk) while there is no minimap or the
// preview picture cannot hold 128 x 128 pixels.
bool WriteScenarioPreview(FILE* file);
// One row of 128 screen pixels (5-5-5 or 5-6-5) as the preview stores it: blue, green, red.
void ConvertScenarioPreviewRow(const uint16_t* pixels, bool is555, uint8_t* out);

#pragma once
// Writes a kit map as a scenario file: the header chunk ("SCNH", with the map size at 76 and 80),
// the two block layers ("MAPH", written by the map's own writer), one "FTRH" per tree in scene
// order and the end mark ("ENDX"). The side, type and event chunks of a full scenario are left to
// the issues that bring them; readers skip what a file does not hold.

#include "content/kit/KitMapLayout.h"
#include "content/kit/KitMapSource.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t kScenarioHeaderSize = 328;
inline constexpr size_t kScenarioChunkHeadSize = 8;
inline constexpr size_t kFeatureRecordSize = 24;
inline constexpr size_t kScenarioChecksumOffset = 312;

// The header chunk: tag, length, version, the title, the map size and the description.
void EncodeKitMapHeader(const KitMapSource& source, std::vector<uint8_t>& bytes);
void AppendChunkHead(std::vector<uint8_t>& bytes, const char* tag, uint32_t length);
// Appends "MAPH" as the map's own writer writes it, once the map's reader has taken the layers
// under the size of the header in bytes. False, with the reason, when it refuses them.
[[nodiscard]] bool AppendKitBlockChunk(const KitMapLayout& layout, std::vector<uint8_t>& bytes, std::string& problem);
// "FTRH" of a feature standing on the centre of its tile in its standing picture.
void AppendKitFeatureChunk(uint32_t code, int32_t tileX, int32_t tileY, std::vector<uint8_t>& bytes);

// False, with the reason, when the map's reader refuses the layers or a scratch file fails.
[[nodiscard]] bool EncodeKitMap(const KitMapSource& source, const KitMapLayout& layout, std::vector<uint8_t>& bytes,
                                std::string& problem);

// XOR of the file as little-endian 32-bit words, the last one zero-filled: the header's checksum,
// taken while the checksum field is 0.
uint32_t ScenarioChecksum(const std::vector<uint8_t>& bytes);

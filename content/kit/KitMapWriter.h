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

// False, with the reason, when the map's reader refuses the layers or a scratch file fails.
[[nodiscard]] bool EncodeKitMap(const KitMapSource& source, const KitMapLayout& layout, std::vector<uint8_t>& bytes,
                                std::string& problem);

// XOR of the file as little-endian 32-bit words, the last one zero-filled: the header's checksum,
// taken while the checksum field is 0.
uint32_t ScenarioChecksum(const std::vector<uint8_t>& bytes);

#pragma once
// Writes a kit scenario: the header chunk ("SCNH" with the count of sides taking part, a skirmish
// with the standard victory checks), the side records ("SIDH"), the block layers ("MAPH"), one
// object chunk per tree, feature, building, unit and item pile in scene order (row by row from
// the top, by tile x within a row), the event table ("EVSH", every record unused) and the end mark
// ("ENDX"). The records are laid out as the map's chunk reader takes them; the statistics blocks
// come from the game's own initialisation over the kit's type tables, so a scenario loaded in the
// editor shows what play would give.
// Events and custom type rows are left to the issues that bring them; no preview picture.

#include "content/kit/GameDataWriter.h"
#include "content/kit/KitMapLayout.h"
#include "content/kit/KitMapSource.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t kSideChunkBodySize = 224;
inline constexpr size_t kSideRecordBytes = 32;
inline constexpr size_t kObjectRecordBytes = 132;
inline constexpr size_t kItemChunkBodySize = 696;
inline constexpr size_t kScenarioSideCountOffset = 72;
inline constexpr size_t kScenarioHeroFlagOffset = 309;
inline constexpr size_t kScenarioVictoryFlagOffset = 310;
// The picture of an item pile lying on the map.
inline constexpr const char* kKitPileSpriteCode = "IMAP";

// False with one message per problem: a code the type tables do not hold, a building whose
// footprint leaves level open ground, objects on the same cell, a unit standing in water.
[[nodiscard]] bool EncodeKitScenario(const KitMapSource& source, const KitMapLayout& layout,
                                     const std::vector<TerrainPiece>& pieces, const GameDataRecords& types,
                                     std::vector<uint8_t>& bytes, std::vector<std::string>& errors);

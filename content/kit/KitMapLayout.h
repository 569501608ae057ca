#pragma once
// Turns a kit map's source into block layers and trees. Every block takes the piece whose corner
// materials match the map's corners there: a material's base piece where all four agree, else the
// transition of the two materials met; pieces placed by hand replace what they cover when their
// corners match too. Trees grow at the forest densities on open grass.

#include "content/kit/KitMapSource.h"
#include "content/kit/TerrainTable.h"
#include "map/MapTypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct KitMapTree {
    uint32_t code = 0;
    int32_t tileX = 0;
    int32_t tileY = 0;
};

struct KitMapLayout {
    int32_t width = 0;
    int32_t height = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    std::vector<MapBlock> base;      // row by row: by * columns + bx
    std::vector<MapBlock> overlay;   // piece -1 where there is none
    std::vector<KitMapTree> trees;   // in scene order: by row from the top, then by column

    const MapBlock& BaseAt(int32_t bx, int32_t by) const { return base[static_cast<size_t>(by) * columns + bx]; }
    const MapBlock& OverlayAt(int32_t bx, int32_t by) const {
        return overlay[static_cast<size_t>(by) * columns + bx];
    }
};

// Ground type of the tiles trees grow on (features of template maps need it too).
inline constexpr uint8_t kTreeGroundType = 2;

// The cell a tile reads, the overlay's unless it is transparent there, as the map's queries answer.
PieceCell KitMapCellAt(const KitMapLayout& layout, const std::vector<TerrainPiece>& pieces, int32_t x, int32_t y);

// pieces: the records of the whole table, in load order. False with one message per problem: a
// letter that is no material, corners that no piece joins, a placement whose piece does not fit.
[[nodiscard]] bool LayOutKitMap(const TerrainTable& table, const std::vector<TerrainPiece>& pieces,
                                const KitMapSource& source, KitMapLayout& layout, std::vector<std::string>& errors);

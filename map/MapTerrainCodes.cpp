/*
 * Keeps one piece code per map tile in a row-major grid, sized by SetSizeInTiles; outside it reads
 * give 0 and writes are ignored.
 */
#include "map/Map.h"

#include <cstddef>

void Map::SetSizeInTiles(int16_t width, int16_t height) {
    mWidthInTiles = width > 0 ? width : int16_t{0};
    mHeightInTiles = height > 0 ? height : int16_t{0};
    // Clears every code, even when the size stays the same, so codes are set after sizing.
    mBasePieces.assign(static_cast<std::size_t>(mWidthInTiles) * static_cast<std::size_t>(mHeightInTiles), 0);
}

uint32_t Map::BasePieceCodeAt(int32_t column, int32_t row) const {
    if (column < 0 || row < 0 || column >= mWidthInTiles || row >= mHeightInTiles) return 0;
    return mBasePieces[static_cast<std::size_t>(row) * static_cast<std::size_t>(mWidthInTiles) + static_cast<std::size_t>(column)];
}

void Map::SetBasePieceCode(int32_t column, int32_t row, uint32_t code) {
    if (column < 0 || row < 0 || column >= mWidthInTiles || row >= mHeightInTiles) return;
    mBasePieces[static_cast<std::size_t>(row) * static_cast<std::size_t>(mWidthInTiles) + static_cast<std::size_t>(column)] = code;
}

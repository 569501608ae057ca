/*
 * Converts a feature record between its 68 stored bytes and the struct, using the same offsets
 * both ways, so decoding and then encoding restores every byte.
 */
#include "rules/FeatureType.h"

#include "engine/core/LittleEndian.h"

#include <cstring>

FeatureType DecodeFeatureType(const uint8_t* bytes) {
    FeatureType t{};
    t.code = LoadU32(bytes + 0);
    // Copies all 20 bytes as stored; no terminator is added.
    std::memcpy(t.name, bytes + 4, sizeof t.name);
    t.footprintWidth = bytes[24];
    t.footprintHeight = bytes[25];
    t.footprintRows = DecodeFootprintMask(bytes + 26);
    t.passable = bytes[58];
    t.reserved59 = bytes[59];
    t.ambientSound = bytes[60];
    std::memcpy(t.reserved61, bytes + 61, sizeof t.reserved61);
    return t;
}

void EncodeFeatureType(const FeatureType& t, uint8_t* bytes) {
    StoreU32(bytes + 0, t.code);
    std::memcpy(bytes + 4, t.name, sizeof t.name);
    bytes[24] = t.footprintWidth;
    bytes[25] = t.footprintHeight;
    // The mask takes sixteen 16-bit rows, bytes 26 to 57, so passable follows at 58.
    EncodeFootprintMask(t.footprintRows, bytes + 26);
    bytes[58] = t.passable;
    bytes[59] = t.reserved59;
    bytes[60] = t.ambientSound;
    std::memcpy(bytes + 61, t.reserved61, sizeof t.reserved61);
}

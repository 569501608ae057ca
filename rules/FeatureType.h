#pragma once
// The type record of a map feature (tree, rock, ruin and the like): entry "<code>.FEA" of
// "GameData.xcr", 68 bytes, kept as stored.

#include "rules/FootprintMask.h"
#include "rules/UnitType.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kFeatureTypeRecordSize = 68;

#pragma pack(push, 1)
struct FeatureType {
    uint32_t code;                    // first letter 'F'
    char name[kTypeNameSize];         // replaced at load by the names file
    uint8_t footprintWidth;           // at most 16
    uint8_t footprintHeight;
    FootprintMask footprintRows;
    uint8_t passable;                 // nonzero: marks no cells of the path grid
    uint8_t reserved59;
    uint8_t ambientSound;             // 1: loops bank category 1 sound number <type index>
    uint8_t reserved61[7];
};
#pragma pack(pop)

static_assert(sizeof(FeatureType) == kFeatureTypeRecordSize);
static_assert(offsetof(FeatureType, name) == 4);
static_assert(offsetof(FeatureType, footprintWidth) == 24);
static_assert(offsetof(FeatureType, footprintHeight) == 25);
static_assert(offsetof(FeatureType, footprintRows) == 26);
static_assert(offsetof(FeatureType, passable) == 58);
static_assert(offsetof(FeatureType, reserved59) == 59);
static_assert(offsetof(FeatureType, ambientSound) == 60);
static_assert(offsetof(FeatureType, reserved61) == 61);

// bytes holds kFeatureTypeRecordSize bytes.
FeatureType DecodeFeatureType(const uint8_t* bytes);
void EncodeFeatureType(const FeatureType& type, uint8_t* bytes);

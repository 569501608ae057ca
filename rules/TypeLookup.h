#pragma once
// Type lookups by four-character code: whole 32-bit compare, slot order, first match. Linear scans
// over at most 120 records, cheap enough to call per object and per frame.

#include "rules/BuildingType.h"
#include "rules/FeatureType.h"
#include "rules/UnitType.h"

#include <cstdint>

// Standard and hero types (slots 0 to gUnitTypeCount + 7); null when none matches.
UnitType* FindUnitType(uint32_t code);
// Standard types only; -1 when none matches.
int16_t FindUnitTypeIndex(uint32_t code);
BuildingType* FindBuildingType(uint32_t code);
// -1 when none matches.
int16_t FindBuildingTypeIndex(uint32_t code);
FeatureType* FindFeatureType(uint32_t code);

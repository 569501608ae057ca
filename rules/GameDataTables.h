#pragma once
// The global type tables filled by LoadGameData. Each slot holds one record as stored; a type
// index is the slot number. Standard unit types fill slots 0 to gUnitTypeCount - 1 and the eight
// hero types the slots after them, which the count does not include.

#include "rules/BuildingType.h"
#include "rules/FeatureType.h"
#include "rules/TypeCodeTables.h"
#include "rules/UnitType.h"

#include <cstdint>

inline constexpr int kUnitTypeSlots = 100;
inline constexpr int kBuildingTypeSlots = 80;
inline constexpr int kFeatureTypeSlots = 120;
inline constexpr int kMissileCodeSlots = 16;

extern UnitType gUnitTypes[kUnitTypeSlots];
extern int16_t gUnitTypeCount;
extern BuildingType gBuildingTypes[kBuildingTypeSlots];
extern int16_t gBuildingTypeCount;
extern FeatureType gFeatureTypes[kFeatureTypeSlots];
extern int16_t gFeatureTypeCount;
extern uint32_t gMissileCodes[kMissileCodeSlots];
extern int16_t gMissileCodeCount;
// Item sprite kinds, read by the scenario editor.
extern int16_t gItemKindCount;

// Slots searched by lookups that include the heroes, bounded by the table.
int UnitSlotsWithHeroes();

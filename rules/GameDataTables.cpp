#include "rules/GameDataTables.h"

#include <algorithm>

UnitType gUnitTypes[kUnitTypeSlots] = {};
int16_t gUnitTypeCount = 0;
BuildingType gBuildingTypes[kBuildingTypeSlots] = {};
int16_t gBuildingTypeCount = 0;
FeatureType gFeatureTypes[kFeatureTypeSlots] = {};
int16_t gFeatureTypeCount = 0;
uint32_t gMissileCodes[kMissileCodeSlots] = {};
int16_t gMissileCodeCount = 0;
int16_t gItemKindCount = 0;

int UnitSlotsWithHeroes() {
    // A saved game or a scenario restores the count, so it is kept inside the table here.
    return std::clamp(gUnitTypeCount + kHeroTypeCount, 0, kUnitTypeSlots);
}

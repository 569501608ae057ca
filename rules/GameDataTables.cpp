#include "rules/GameDataTables.h"

#include "engine/core/GameState.h"

#include <algorithm>

UnitType gUnitTypes[kUnitTypeSlots] = {};
PROGRAM_STATE(gUnitTypes);
int16_t gUnitTypeCount = 0;
PROGRAM_STATE(gUnitTypeCount);
BuildingType gBuildingTypes[kBuildingTypeSlots] = {};
PROGRAM_STATE(gBuildingTypes);
int16_t gBuildingTypeCount = 0;
PROGRAM_STATE(gBuildingTypeCount);
FeatureType gFeatureTypes[kFeatureTypeSlots] = {};
PROGRAM_STATE(gFeatureTypes);
int16_t gFeatureTypeCount = 0;
PROGRAM_STATE(gFeatureTypeCount);
uint32_t gMissileCodes[kMissileCodeSlots] = {};
PROGRAM_STATE(gMissileCodes);
int16_t gMissileCodeCount = 0;
PROGRAM_STATE(gMissileCodeCount);
int16_t gItemKindCount = 0;
PROGRAM_STATE(gItemKindCount);

int UnitSlotsWithHeroes() {
    // A saved game or a scenario restores the count, so it is kept inside the table here.
    return std::clamp(gUnitTypeCount + kHeroTypeCount, 0, kUnitTypeSlots);
}

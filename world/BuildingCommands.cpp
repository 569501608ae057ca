// The building's production commands: the products of its type's list that its owner's race
// may train, with their requirements, checked against the tech tree and resources on request.

#include "world/Building.h"

#include "rules/BuildOptions.h"
#include "rules/GameDataTables.h"
#include "rules/Side.h"
#include "rules/TypeLookup.h"

#include <algorithm>

namespace {

constexpr int16_t kProductCategory = 2;

}  // namespace

int16_t Building::GetCommands(int16_t categories, BuildOption* list, int32_t check) {
    if ((categories & kProductCategory) == 0 || list == nullptr) return 0;
    if (mTypeIndex < 0 || mTypeIndex >= kBuildingTypeSlots) return 0;
    const BuildingType& type = gBuildingTypes[mTypeIndex];
    int16_t count = 0;
    const int entries = type.ValidProductionCount();
    for (int i = 0; i < entries; ++i) {
        const ProductionEntry& entry = type.production[i];
        const UnitType* unitType = FindUnitType(entry.unitCode);
        if (unitType == nullptr || !Side::RaceMatchesMask(mOwner, unitType->raceMask)) continue;
        BuildOption& option = list[count++];
        BuildOption::Init(entry.unitCode, option);
        option.optionCount = static_cast<int16_t>(entry.ValidOptionCount());
        std::copy_n(entry.optionCodes, kProductionOptionCount, option.optionCodes);
    }
    if (check != 0 && count > 0) (void)Side::CheckBuildOptions(mOwner, list, count);
    return count;
}

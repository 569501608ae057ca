/*
 * Finds type records by scanning the global tables in slot order until a code matches. The
 * pointers returned lead into those tables, so a write through one changes the type itself.
 */
#include "rules/TypeLookup.h"

#include "rules/GameDataTables.h"

#include <algorithm>

namespace {

// The counts come back from saved games and scenarios, so a scan never trusts them past its table.
int Bounded(int16_t count, int slots) { return std::clamp<int>(count, 0, slots); }

}  // namespace

UnitType* FindUnitType(uint32_t code) {
    const int slots = UnitSlotsWithHeroes();
    for (int i = 0; i < slots; ++i) {
        if (gUnitTypes[i].code == code) return &gUnitTypes[i];
    }
    return nullptr;
}

// Stops at gUnitTypeCount, before the hero slots, so a hero code gives -1 here although
// FindUnitType finds it.
int16_t FindUnitTypeIndex(uint32_t code) {
    const int slots = Bounded(gUnitTypeCount, kUnitTypeSlots);
    for (int i = 0; i < slots; ++i) {
        if (gUnitTypes[i].code == code) return static_cast<int16_t>(i);
    }
    return -1;
}

int16_t FindBuildingTypeIndex(uint32_t code) {
    // A count of -3 becomes 0, so the loop is skipped and the result is -1.
    const int slots = Bounded(gBuildingTypeCount, kBuildingTypeSlots);
    for (int i = 0; i < slots; ++i) {
        if (gBuildingTypes[i].code == code) return static_cast<int16_t>(i);
    }
    return -1;
}

BuildingType* FindBuildingType(uint32_t code) {
    const int16_t index = FindBuildingTypeIndex(code);
    // The index is tested first because -1 must not reach the table.
    return index < 0 ? nullptr : &gBuildingTypes[index];
}

FeatureType* FindFeatureType(uint32_t code) {
    const int slots = Bounded(gFeatureTypeCount, kFeatureTypeSlots);
    for (int i = 0; i < slots; ++i) {
        if (gFeatureTypes[i].code == code) return &gFeatureTypes[i];
    }
    return nullptr;
}

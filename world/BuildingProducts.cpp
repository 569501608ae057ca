/*
 * Builds the list of products a building offers by matching its owner's race and building code to
 * a table row, then filtering the row's entries by their conditions. Each entry that holds is
 * priced for the owner and written to its cell; one without a price is left out. The list is
 * filled afresh on each call, so it follows changes in the hero's life or the building's code.
 * FindProductCell then searches the result.
 */
#include "world/BuildingProducts.h"

#include "engine/core/FourCharCode.h"
#include "rules/Costs.h"
#include "rules/CostsHelpers.h"
#include "rules/GameDataTables.h"
#include "scenario/GameSession.h"
#include "world/Building.h"
#include "world/BuildingProductTables.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

namespace {

// The victory by 2500 of every resource: its markets and inns sell no trade research.
constexpr int16_t kEveryResourceVictory = 8;

// The sprite's code follows retyping; a building without a sprite goes by its type row.
uint32_t BuildingCodeOf(const Building& building) {
    if (building.GetCode() != 0) return building.GetCode();
    const int16_t index = building.GetTypeIndex();
    return index >= 0 && index < gBuildingTypeCount ? gBuildingTypes[index].code : 0;
}

bool OwnerHeroAlive(int16_t owner) {
    // The owner indexes the array unchecked; ListBuildingProducts validates the side before any
    // condition is tested.
    const Unit* hero = gPlayerHeroes[owner];
    return hero != nullptr && hero->GetHitPoints() > 0;
}

bool EntryHolds(const ProductEntry& entry, int16_t owner, int16_t level) {
    switch (entry.condition) {
    case ProductCondition::kAlways: return true;
    // The bound is inclusive: an entry of level 3 is offered at level 3 but not at level 2.
    case ProductCondition::kLevel: return level >= entry.level;
    case ProductCondition::kHeroAlive: return OwnerHeroAlive(owner);
    case ProductCondition::kNotType8: return GetVictoryType() != kEveryResourceVictory;
    }
    return false;
}

const BuildingProductRow* FindRow(int16_t race, uint32_t buildingCode) {
    for (int i = 0; i < kBuildingProductRowCount; ++i) {
        const BuildingProductRow& row = kBuildingProductRows[i];
        if (row.race == race && MakeFourCharCode(row.building) == buildingCode) return &row;
    }
    return nullptr;
}

}  // namespace

void AddBuildingProduct(int cell, uint32_t code, int16_t owner, uint32_t buildingCode, ProductList& list) {
    if (cell < 0 || cell >= kProductCellCount) return;
    uint8_t source = 0;
    switch (FourCharCodeChar(code, 0)) {
    case 'A': source = kProductFromUnit; break;
    case 'B': source = kProductFromUpgrade; break;
    case 'P': source = kProductFromResearch; break;
    case 'R': source = kProductFromPower; break;
    default: return;
    }
    ResearchCost cost{};
    // Pricing comes before any write, so a failure leaves the cell exactly as it was.
    if (!GetCostForSide(code, buildingCode, owner, cost)) return;
    list.used[cell] = 1;
    list.pictureSource[cell] = source;
    list.codes[cell] = code;
    for (int r = 0; r < kResourceCount; ++r) list.costs[cell][r] = cost.costs[r];
    list.greyed[cell] = 0;
    list.times[cell] = cost.time;
}

bool ListBuildingProducts(const Building& building, ProductList& list) {
    list.builderId = 0;
    list.builder = nullptr;
    list.buildingId = building.GetId();
    list.building = const_cast<Building*>(&building);
    // Only the used flags are reset. Codes and costs from an earlier fill may remain, so readers
    // must test used first, as FindProductCell does.
    for (uint8_t& used : list.used) used = 0;
    const int16_t owner = building.GetOwner();
    if (!IsValidSide(owner)) return true;
    const int16_t race = gSides[owner].race;
    if (race < 0 || race >= kRaceCount) return true;
    const uint32_t buildingCode = BuildingCodeOf(building);
    const BuildingProductRow* row = FindRow(race, buildingCode);
    if (row == nullptr) return true;
    const int16_t level = GetSetupLevelOption(owner);
    for (const ProductEntry& entry : row->entries) {
        // Unfilled table entries have a null code, which ends a short row; a full row ends with
        // the array.
        if (entry.code == nullptr) break;
        // When two entries that hold name the same cell, the later one replaces the earlier.
        if (EntryHolds(entry, owner, level)) {
            AddBuildingProduct(entry.cell, MakeFourCharCode(entry.code), owner, buildingCode, list);
        }
    }
    return true;
}

int FindProductCell(const ProductList& list, uint32_t code) {
    for (int cell = 0; cell < kProductCellCount; ++cell) {
        if (list.used[cell] != 0 && list.codes[cell] == code) return cell;
    }
    return -1;
}

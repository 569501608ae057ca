/*
 * Prepares the entries of a command list and decides for one side which of them can be taken. Init
 * fills in the code, price and time from the type tables; CheckBuildOptions then compares the
 * costs stored in each option with the side's stock, so they must be set beforehand.
 */
#include "rules/BuildOptions.h"

#include "engine/core/FourCharCode.h"
#include "rules/Side.h"
#include "rules/SideRecord.h"
#include "rules/TechTree.h"
#include "rules/TypeLookup.h"

#include <cstring>

namespace {

char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void BuildOption::Init(uint32_t code, BuildOption& option) {
    std::memset(&option, 0, sizeof option);
    option.code = code;
    option.available = 1;
    // Upper-casing only picks the table; the lookup still gets the code as passed.
    const char kind = UpperCase(FourCharCodeChar(code, 0));
    if (kind == 'B') {
        if (const BuildingType* type = FindBuildingType(code)) {
            for (int r = 0; r < kResourceCount; ++r) option.costs[r] = type->cost[r];
            option.buildTime = type->buildTime;
        }
    } else if (kind == 'A') {
        if (const UnitType* type = FindUnitType(code)) {
            for (int r = 0; r < kResourceCount; ++r) option.costs[r] = type->cost[r];
            option.buildTime = type->buildTime;
        }
    }
}

bool Side::CheckBuildOptions(int16_t side, BuildOption* options, int count) {
    if (options == nullptr) return true;
    for (int i = 0; i < count; ++i) {
        BuildOption& option = options[i];
        // Each check states all three flags afresh, so a list checked again after the side has
        // grown richer loses its old too-expensive marks.
        option.available = 0;
        option.tooExpensive = 0;
        option.requirementMissing = 0;
        const TechEntry* entry = FindTechEntry(option.code);
        // A code without a technology entry keeps all three flags at 0: not available, and no
        // reason given.
        if (entry == nullptr) continue;
        // An invalid side becomes race -1, which keeps it from indexing gSides or the
        // requirements.
        const int race = IsValidSide(side) ? gSides[side].race : -1;
        if (race < 0 || race >= kRaceCount) {
            option.requirementMissing = 1;
            continue;
        }
        bool missing = false;
        for (uint32_t requirement : entry->requirements[race]) {
            if (requirement == 0) break;
            if (!HasBuilding(side, requirement)) {
                missing = true;
                break;
            }
        }
        if (missing) {
            // The price is not looked at, so an option lacking both shows only the missing
            // requirement.
            option.requirementMissing = 1;
            continue;
        }
        const int16_t* stock = gSides[side].resources;
        // A stock equal to the price suffices: cost 100 against stock 100 is available, against 99
        // too expensive.
        if (option.costs[2] > stock[2] || option.costs[0] > stock[0] || option.costs[1] > stock[1] ||
            option.costs[3] > stock[3]) {
            option.tooExpensive = 1;
        } else {
            option.available = 1;
        }
    }
    return true;
}

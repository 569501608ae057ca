/*
 * Finds a research price by searching the table from the start, with a default for unlisted codes;
 * the tutorial price of PTRA is tested first because the table lists PTRA too, at 500 of each
 * resource.
 */
#include "rules/ResearchCost.h"

#include "engine/core/FourCharCode.h"
#include "rules/ResearchCostTables.h"
#include "scenario/GameMode.h"

namespace {

constexpr uint32_t kTradeCode = MakeFourCharCode("PTRA");
constexpr ResearchCost kUnlistedCost = {{100, 100, 0, 0}, 60};
constexpr ResearchCost kTutorialTradeCost = {{100, 100, 100, 100}, 60};

}  // namespace

void GetResearchCost(uint32_t code, ResearchCost& out) {
    if (code == kTradeCode && gGameMode == kGameModeTutorial) {
        out = kTutorialTradeCost;
        return;
    }
    for (const ResearchCostEntry& entry : kResearchCostEntries) {
        if (entry.code != code) continue;
        for (int r = 0; r < kResourceCount; ++r) out.costs[r] = entry.costs[r];
        out.time = entry.time;
        return;
    }
    out = kUnlistedCost;
}

/*
 * Defines constant data only: fixed unit prices and computer cost attributes.
 */
#include "rules/CostsTables.h"

#include "engine/core/FourCharCode.h"

const std::array<FixedPriceUnit, kFixedPriceUnitCount> kFixedPriceUnits = {{
    {MakeFourCharCode("AEAX"), 100, 2},
    {MakeFourCharCode("AUJX"), 90, 1},
    {MakeFourCharCode("AUKX"), 75, 2},
    {MakeFourCharCode("AULX"), 175, 1},
    {MakeFourCharCode("AUMX"), 220, 2},
    {MakeFourCharCode("AUXX"), 160, 2},
}};

// The position is the setting: 2 gives 10, 3 and 4 both give 20.
const std::array<int16_t, kComputerSettingCount> kComputerCostAttributes = {0, 0, 10, 20, 20, 25};

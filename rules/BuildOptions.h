#pragma once
// One choice of a control panel command list: a unit or building on offer, its list price and
// time, the options of the offering building's production entry, and why it may not be taken.

#include "rules/BuildingType.h"
#include "rules/SideRecord.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kBuildOptionSize = 48;

#pragma pack(push, 1)
struct BuildOption {
    uint32_t code;
    int16_t costs[kResourceCount];
    int16_t buildTime;
    int16_t optionCount;                            // 0-5
    uint32_t optionCodes[kProductionOptionCount];   // only the first optionCount are valid
    uint8_t reserved36[4];
    uint8_t flag40;
    uint8_t available;
    uint8_t flag42;
    uint8_t tooExpensive;
    uint8_t flag44;
    uint8_t requirementMissing;
    uint8_t flag46;
    uint8_t reserved47;

    // Sets the code and, for a unit or building code of the tables, its list price and time;
    // every other code keeps zero costs. Marks the option available.
    static void Init(uint32_t code, BuildOption& option);
};
#pragma pack(pop)

static_assert(sizeof(BuildOption) == kBuildOptionSize);
static_assert(offsetof(BuildOption, costs) == 4);
static_assert(offsetof(BuildOption, buildTime) == 12);
static_assert(offsetof(BuildOption, optionCount) == 14);
static_assert(offsetof(BuildOption, optionCodes) == 16);
static_assert(offsetof(BuildOption, flag40) == 40);
static_assert(offsetof(BuildOption, available) == 41);
static_assert(offsetof(BuildOption, tooExpensive) == 43);
static_assert(offsetof(BuildOption, requirementMissing) == 45);

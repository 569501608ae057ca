#pragma once
// What a building can make or a worker can build, in the nine cells of the production panel's
// 3x3 grid (row-major). Only the worker's list of buildings is filled so far.

#include "rules/SideRecord.h"

#include <cstdint>

class GameObject;
class Unit;

inline constexpr int kProductCellCount = 9;
// The picture source of an entry of a worker's command list.
inline constexpr uint8_t kProductFromCommandList = 4;

struct ProductList {
    int32_t builderId = 0;
    GameObject* builder = nullptr;
    int32_t buildingId = 0;
    GameObject* building = nullptr;
    uint8_t used[kProductCellCount] = {};
    uint8_t pictureSource[kProductCellCount] = {};
    uint32_t codes[kProductCellCount] = {};
    int16_t costs[kProductCellCount][kResourceCount] = {};
    uint8_t greyed[kProductCellCount] = {};
    int32_t times[kProductCellCount] = {};
};

// The buildings the worker can place (its command list of category 2), one per cell in order;
// the building fields and every cell are cleared first. Always true.
bool CollectCommandsKind2(Unit& unit, ProductList& list);

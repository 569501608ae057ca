#pragma once
// What a building can train, research or upgrade into, and what a worker can build, in the nine
// cells of the production panel's 3x3 grid (row-major). The building's list is the only authority
// on its products: the panel shows it and Building::QueueProduction accepts only what it holds.

#include "rules/SideRecord.h"

#include <cstdint>

class Building;
class GameObject;

inline constexpr int kProductCellCount = 9;
// Where a cell's picture comes from: the code's first letter, or a worker's command list.
inline constexpr uint8_t kProductFromUnit = 0;      // "A"
inline constexpr uint8_t kProductFromResearch = 1;  // "P"
inline constexpr uint8_t kProductFromPower = 2;     // "R"
inline constexpr uint8_t kProductFromUpgrade = 3;   // "B"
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

// The building's products by its owner's race, the set-up's level, whether the owner's hero lives
// and the game's victory type. A building without a row (or an owner outside the sides) gets an
// empty list. Always true.
bool ListBuildingProducts(const Building& building, ProductList& list);

// Puts the code into the cell at the owner's price for that building. Codes that do not start
// with A, B, P or R, cells outside 0-8 and codes without a price leave the cell untouched, so a
// product nobody can price is never offered for nothing.
void AddBuildingProduct(int cell, uint32_t code, int16_t owner, uint32_t buildingCode, ProductList& list);

// The used cell holding the code, or -1.
int FindProductCell(const ProductList& list, uint32_t code);

#pragma once
// The lists the production panel shows: a building's products come from ListBuildingProducts
// (world/BuildingProducts.h); a worker's lists are copied from its own command lists.

#include "world/BuildingProducts.h"

class Unit;

// A worker's list from its command list of category 2 (the buildings it can place), 4 (a category
// units never fill: the list stays empty) or 8 (walls and towers), one option per cell in order;
// the building fields and every cell are cleared first. Always true.
bool CollectCommandsKind2(Unit& unit, ProductList& list);
bool CollectCommandsKind4(Unit& unit, ProductList& list);
bool CollectCommandsKind8(Unit& unit, ProductList& list);

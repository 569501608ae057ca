/*
 * Fills a production panel list for a worker from one of its command lists; the public functions
 * differ only in the category they pass. The list is reset first, so cells past the last option
 * stay unused.
 */
#include "gameui/ProductList.h"

#include "rules/BuildOptions.h"
#include "world/Unit.h"

#include <algorithm>

namespace {

bool CollectCommands(Unit& unit, int16_t category, ProductList& list) {
    list = ProductList{};
    list.builderId = unit.GetId();
    list.builder = &unit;
    BuildOption options[kUnitBuildListCapacity] = {};
    // The clamp keeps the loop inside the options array whatever count comes back; a negative one
    // gives an empty list.
    const int16_t count = std::clamp<int16_t>(unit.GetCommands(category, options, 0), 0, kUnitBuildListCapacity);
    int cell = 0;
    for (int16_t i = 0; i < count && cell < kProductCellCount; ++i, ++cell) {
        list.used[cell] = 1;
        list.pictureSource[cell] = kProductFromCommandList;
        list.codes[cell] = options[i].code;
        std::copy(options[i].costs, options[i].costs + kResourceCount, list.costs[cell]);
        list.greyed[cell] = 0;
        list.times[cell] = options[i].buildTime;
    }
    return true;
}

}  // namespace

bool CollectCommandsKind2(Unit& unit, ProductList& list) { return CollectCommands(unit, 2, list); }
bool CollectCommandsKind4(Unit& unit, ProductList& list) { return CollectCommands(unit, 4, list); }
bool CollectCommandsKind8(Unit& unit, ProductList& list) { return CollectCommands(unit, 8, list); }

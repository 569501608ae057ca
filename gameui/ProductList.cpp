#include "gameui/ProductList.h"

#include "rules/BuildOptions.h"
#include "world/Unit.h"

#include <algorithm>

namespace {

// The category of a worker's command list that holds the buildings it can place.
constexpr int16_t kBuildingCommands = 2;

}  // namespace

bool CollectCommandsKind2(Unit& unit, ProductList& list) {
    list = ProductList{};
    list.builderId = unit.GetId();
    list.builder = &unit;
    BuildOption options[kUnitBuildListCapacity] = {};
    const int16_t count = std::min<int16_t>(unit.GetCommands(kBuildingCommands, options, 0), kUnitBuildListCapacity);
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

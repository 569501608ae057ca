#include "world/Building.h"

#include "engine/core/FourCharCode.h"
#include "map/MapSprite.h"

namespace {

constexpr uint32_t kBashCode = MakeFourCharCode("BASH");

}  // namespace

Building::Building(int32_t id, int16_t owner, const BuildingStats& stats) : mStats(stats) {
    mId = id;
    mOwner = owner;
}

bool Building::CanBeRepaired() const {
    if (mWorkUnderWay) return false;
    return mSprite == nullptr || mSprite->GetCode() != kBashCode;
}

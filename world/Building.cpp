#include "world/Building.h"

#include "engine/core/FourCharCode.h"
#include "map/MapSprite.h"
#include "scenario/GameWorldState.h"
#include "world/MapFeature.h"
#include "world/ObjectManager.h"

namespace {

constexpr uint32_t kBashCode = MakeFourCharCode("BASH");
constexpr uint32_t kTowerCodes[] = {MakeFourCharCode("BWT0"), MakeFourCharCode("BWTC"), MakeFourCharCode("BWTM"),
                                    MakeFourCharCode("BWTR")};
constexpr int16_t kFullGarrison = 3;

}  // namespace

Building::Building(int32_t id, int16_t owner, const BuildingStats& stats)
    : GameObject(owner, nullptr, id), mStats(stats) {
    mKind = kObjectKindBuilding;
    if (gObjects != nullptr && !IsLoadingSavedGame()) gObjects->RegisterObject(this);
}

bool Building::Deselect() { return MapFeature::DeselectObject(*this); }

int16_t Building::GetGarrisonCapacity(bool checkFull) const {
    if (mWorkUnderWay) return 0;
    if (checkFull && mCrew > kFullGarrison) return 0;
    const uint32_t code = mSprite != nullptr ? mSprite->GetCode() : 0;
    for (uint32_t tower : kTowerCodes) {
        if (code == tower) return kGarrisonCapacity;
    }
    return 0;
}

void Building::ResetNetSequences() {
    mHitPointSequence = 0;
    mDamageSequence = 0;
}

bool Building::CanBeRepaired() const {
    if (mWorkUnderWay) return false;
    return mSprite == nullptr || mSprite->GetCode() != kBashCode;
}

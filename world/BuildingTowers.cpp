// Towers' shots. Least forms until towers and garrisons are built: the hit chance from the
// building's own combat value, without the computer players' and garrison bonuses.

#include "world/Building.h"

#include "engine/core/FourCharCode.h"
#include "map/MapSprite.h"
#include "world/Unit.h"
#include "world/UnitCombatValuesTables.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t kSpeedHitDivisor = -6;
constexpr int32_t kHighestTowerChance = 25;

}  // namespace

int16_t Building::ComputeHitChance(const GameObject* target) const {
    int32_t skill = GetArmor(1);
    const MapSprite* to = target != nullptr ? target->GetSprite() : nullptr;
    if (target != nullptr && target->GetKind() == kObjectKindUnit && to != nullptr) {
        // A target at the tower's foot is hard to hit from above.
        if (mSprite != nullptr && std::abs(mSprite->GetTileColumn() - to->GetTileColumn()) <= 1 &&
            std::abs(mSprite->GetTileRow() - to->GetTileRow()) <= 1) {
            skill >>= 1;
        }
        skill += static_cast<const Unit*>(target)->GetSpeed(kCurrentValue) / kSpeedHitDivisor;
    }
    const int32_t chance = kMissileHitTable[static_cast<size_t>(std::clamp<int32_t>(skill, 0, kMissileHitTableSize - 1))];
    return static_cast<int16_t>(std::clamp<int32_t>(chance, 0, kHighestTowerChance));
}

bool Building::IsHitBy(uint32_t missileCode) {
    for (const char* code : {"EMA0", "EMA1", "EMA2", "EMA3", "EMA4", "EMA5", "EMM3"}) {
        if (MakeFourCharCode(code) == missileCode) return true;
    }
    return false;
}

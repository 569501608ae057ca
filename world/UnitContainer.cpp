// A unit going into and coming out of a container: a transport, a tower or a building it works
// in. The effect sprites that follow the unit (boost, empowerment, timed effects) hide and show
// with it, while the states themselves run on inside.

#include "world/Unit.h"

#include "map/MapSprite.h"
#include "map/UnitSoundEvents.h"
#include "rules/FreeCellNear.h"
#include "rules/UnitType.h"

#include <algorithm>

namespace {

void ShowEffect(MapSprite* effect, bool shown) {
    if (effect == nullptr) return;
    effect->hiddenWithParent = shown ? 0 : 1;
    effect->Invalidate();
}

}  // namespace

void Unit::EnterContainer() {
    mHidden = 1;
    ClearFootprint();
    if (mSprite != nullptr) mSprite->Invalidate();
    PostUnitSoundEvent(mSprite, 0, -1);
    if (mBoost.active != 0) ShowEffect(mBoost.effectSprite, false);
    if (mSpecial.empowered != 0) ShowEffect(mSpecial.empowerSprite, false);
    mTimedEffects.HideSprites();
}

void Unit::LeaveContainer(int32_t x, int32_t y) {
    mHidden = 0;
    if (mSprite == nullptr) return;
    if (x < 0 || (x == mSprite->GetTileColumn() && y == mSprite->GetTileRow())) {
        x = mSprite->GetTileColumn();
        y = mSprite->GetTileRow();
    }
    const UnitType* type = Type();
    const int32_t movement = type != nullptr ? type->movementClass : 0;
    const int32_t size = IsHero() || mStats.namedFlag != 0 || type == nullptr
                             ? 1
                             : std::max<int32_t>(1, type->footprintHeight);
    int32_t cx = -1;
    int32_t cy = -1;
    if (FindFreeCellNear(x, y, cx, cy, movement, size)) mSprite->MoveToTileCenter(cx, cy);
    OccupyCells(0);
    mSprite->Invalidate();
    if (mBoost.active != 0) ShowEffect(mBoost.effectSprite, true);
    if (mSpecial.empowered != 0) ShowEffect(mSpecial.empowerSprite, true);
    mTimedEffects.ShowSprites();
}

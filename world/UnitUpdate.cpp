// The once-a-second update: summoned life times, idle units starting queued orders, effects and
// states running out, regeneration and the boost's ticks.

#include "world/Unit.h"

#include "map/MapSprite.h"
#include "net/NetSession.h"
#include "scenario/ScriptedSequence.h"
#include "world/InterfaceHooks.h"

namespace {

void Invalidate(MapSprite* sprite) {
    if (sprite != nullptr) sprite->Invalidate();
}

}  // namespace

// Compares now with the stored end times and gathers in changed whether the panel must hear of it,
// so that several changes in one pass send a single notice at the end.
bool Unit::Update(int32_t now) {
    bool changed = false;

    // An expiry time of 0 means no limit. A visible unit dies only through the host's
    // SetHitPoints; a hidden one is taken out of play directly.
    if (mSpecial.expiryTime != 0 && mSpecial.expiryTime < now) {
        if (IsHidden()) {
            RemoveFromPlay(true);
        } else if (IsHostMachine()) {
            SetHitPoints(0, nullptr, 1);
        }
        changed = true;
    }
    if (!IsHidden() && mState == kObjectStateIdle && !mOrders.IsEmpty()) (void)StartNextOrder();
    if (mAuraTouched != 0) {
        mAuraTouched = 0;
        changed = true;
    }
    if (GetConversionProgress() != 0) changed = true;
    (void)mTimedEffects.ExpireDue(now);

    // The end second still counts: a bonus with end 100 is active at 100 and goes at 101.
    if (mBonus.active != 0 && mBonus.end < now) {
        mBonus.active = 0;
        Invalidate(mSprite);
    }
    if (mSpecial.empowered != 0 && mSpecial.empowerEnd < now) {
        EndEmpowerment();
        Invalidate(mSprite);
        changed = true;
    }
    if (mSpecial.invisible != 0 && mSpecial.invisibleEnd < now) {
        SetInvisible(false, 0);
        changed = true;
    }

    // Heroes regenerate through this call even at full mana; other units only below their maximum.
    if (IsHero()) {
        if (UpdateHeldQuest(now)) changed = true;
        if (RegenerateMana(now)) changed = true;
    } else if (mMana < mMaxMana) {
        if (RegenerateMana(now)) changed = true;
    }
    if (mHitPointTime != 0 && mHitPointTime < now) {
        if (RegenerateHitPoints(0)) changed = true;
    }

    if (mBoost.active != 0) {
        // Tested before the tick, so no hit points are taken once the end is reached.
        if (now >= mBoost.end) {
            mBoost.active = 0;
            if (mBoost.effectSprite != nullptr) {
                // Detached before the delete, or the unit's sprite would keep a pointer to a freed
                // child.
                if (mSprite != nullptr) (void)mSprite->DetachChild(mBoost.effectSprite);
                delete mBoost.effectSprite;
                mBoost.effectSprite = nullptr;
            }
            mStance = mBoost.savedStance;
            changed = true;
        } else if (now >= mBoost.nextTick) {
            // Counted from now, so missed ticks are not made up: due at 100 with interval 5 but
            // run at 102, the next comes at 107.
            mBoost.nextTick = now + mBoost.interval;
            if (IsHostMachine()) {
                SetHitPoints(static_cast<int16_t>(mStats.hitPoints - mBoost.hitPointCost), nullptr, 1);
            }
            changed = true;
        }
    }

    if (!IsHidden() && gTalkingObject == this) Invalidate(mSprite);
    if (changed) gInterfaceHooks->ObjectChanged(PanelEvent::Changed, mOwner, mId);
    return true;
}

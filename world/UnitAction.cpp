// What a unit does at the event frames of its animations: the missile frame of a blow releases
// the missile (or lands a blow of no range at once), the cast frame lets the pending spell go off.
// The blow's values come from the sprite-action slot every machine filled from the attack message,
// so every machine releases the same missile.

#include "world/Unit.h"

#include "audio/MusicManager.h"
#include "engine/core/FourCharCode.h"
#include "map/MapSprite.h"
#include "map/MissileSprite.h"
#include "map/Scene.h"
#include "map/UnitSoundEvents.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "rules/MissileEffect.h"
#include "rules/TypeCodeTables.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/Spell.h"

namespace {

constexpr int32_t kActionMissileFrame = 2;
constexpr int32_t kActionCastFrame = 7;
constexpr int kCombatMusicCue = 5;
constexpr int16_t kHuntingDamage = 100;
constexpr int16_t kThrowStyle = 1;
constexpr int16_t kBoostStyle = 6;
constexpr int16_t kThrowDamageFactor = 3;
constexpr int32_t kMovementSoundEvent = 1;

constexpr uint32_t C(const char* text) { return MakeFourCharCode(text); }

}  // namespace

void Unit::DoAction(int32_t actionCode) {
    if (actionCode == kActionCastFrame && mCast.spell >= 0) {
        if (mCast.pending != 0) {
            mCast.pending = 0;
            if (IsObjectLocallyControlled(this) || mCast.value < 0) {
                (void)Spell::Cast(this, mCast.spell, mCast.value, mCast.target);
            }
        }
        return;
    }
    if (actionCode != kActionMissileFrame && actionCode != kActionCastFrame) return;

    if (mOwner == gLocalPlayer) PlayMusicCue(kCombatMusicCue);
    SpriteAction& blow = mSpriteActions[0];
    GameObject* target = gObjects != nullptr ? gObjects->FindById(blow.targetId, blow.targetOwner) : nullptr;
    MapSprite* targetSprite = target != nullptr ? target->GetSprite() : nullptr;
    const uint32_t own = GetCode();
    if (targetSprite != nullptr && HuntsLivestock(own, targetSprite->GetCode())) {
        blow.missileParameter = 0;
        blow.damage = kHuntingDamage;
    }
    if (blow.missileParameter < 1) {
        if (target != nullptr) {
            PostUnitSoundEvent(mSprite, 1, kMovementSoundEvent);
            (void)Attack(target);
        }
        return;
    }
    if (mSprite == nullptr || gScene == nullptr) return;

    const AttackValues attack{blow.damage, blow.attackStyle, blow.missileParameter};
    uint32_t missileCode = GetMissileEffectCode(attack, own, mOwner);
    int16_t damage = blow.damage;
    // A thrower carrying livestock hurls a head of it instead of its stone.
    if (blow.attackStyle == kThrowStyle && mCarriedCount > 0 && (own == C("AOMX") || own == C("ASCA"))) {
        missileCode = own == C("AOMX") ? C("ACSH") : C("ACCO");
        damage = static_cast<int16_t>(damage * kThrowDamageFactor);
        --mCarriedCount;
        gInterfaceHooks->ObjectChanged(PanelEvent::Changed, mOwner, mId);
    }
    const int32_t combat = GetCombat(kCurrentValue);
    MissileSprite* missile =
        targetSprite != nullptr
            ? new MissileSprite(missileCode, mSprite, targetSprite, combat, blow.missileParameter, -1)
            : MissileSprite::MissileSpriteToPoint(missileCode, mSprite, blow.pointX, blow.pointY, combat,
                                                  blow.missileParameter, -1);
    missile->Launch();
    missile->SetDamage(blow.attackStyle, damage);
    if (blow.attackStyle == kBoostStyle) {
        missile->special = kMissileSpecialBoost;
        missile->specialValue = blow.specialValue;
    }
    if (own == C("AOXX")) {
        missile->special = kMissileSpecialPetrify;
        missile->specialValue = blow.specialValue;
    }
    gScene->AddToActiveList(missile);
}

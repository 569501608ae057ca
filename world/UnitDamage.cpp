// Blows and hit points. Damage is decided on the host alone: a blow landing there works out the hit
// points it leaves and hands them to Unit::SetHitPoints, which tells every machine in kHitPointsMessage;
// every machine, the host included, then runs the same reaction (Unit::ApplyDamage) from the
// message. Other machines only show the blow.

#include "world/Unit.h"

#include "ai/world/AiRoster.h"
#include "audio/MusicManager.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "engine/core/Options.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/ParticleSprite.h"
#include "map/Scene.h"
#include "net/ClearTimedEffectsMessage.h"
#include "net/EffectAtPointMessage.h"
#include "net/HitPointUpdateMessage.h"
#include "net/HitPointsMessage.h"
#include "net/MessageRecord.h"
#include "net/NetSession.h"
#include "net/ObjectCreation.h"
#include "net/PetrifyListMessage.h"
#include "net/PlayerState.h"
#include "net/TimedBoostMessage.h"
#include "platform/win/PlatformClock.h"
#include "rules/GameDataTables.h"
#include "rules/Side.h"
#include "rules/SideRecord.h"
#include "rules/UnitType.h"
#include "scenario/GameWorldState.h"
#include "world/Building.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/TimedEffect.h"

#include <algorithm>

namespace {

// This and kSpecialDisease serve twice: as the attacker's specialAttackKind and as the ability
// class asked of the victim in GetConditionResistance.
constexpr uint8_t kSpecialPoison = 5;
constexpr uint8_t kSpecialDisease = 6;
// The kSpecialBoost, kSpecialPetrify and kSpecialEffectAtTarget values are compared with a blow's
// specialType, a separate numbering from specialAttackKind above.
constexpr int16_t kSpecialBoost = 1;
constexpr int16_t kSpecialPetrify = 3;
constexpr int16_t kSpecialEffectAtTarget = 4;
// The reward a petrifying blow hands on: none, the stone is its own reward.
constexpr int16_t kPetrifyReward = 0;
// A diseased attacker passes its disease on at 75 percent, 5 less per point of resistance.
constexpr int32_t kContagionChance = 75;
constexpr int16_t kReviveEffect = 62;
constexpr uint32_t kEmpowerResearch = MakeFourCharCode("PDRU");
constexpr uint32_t kNeverFleeCode = MakeFourCharCode("ASFP");
// A current target scored at 10 or more is worth standing for.
constexpr uint8_t kFleeScoreLimit = 10;
constexpr int kMusicHeroHit = 16;
constexpr int kMusicHeroHitByUs = 17;
// Alerts are for units more than this many cells outside the view.
constexpr int32_t kAlertMargin = 10;
constexpr int16_t kHeroLowHitPoints = 50;
constexpr int16_t kAnnounceHeroLow = 5;
constexpr int16_t kAnnounceHeroHit = 3;
constexpr int16_t kAnnounceUnitHit = 1;
// Losing a single hit point raises no alert, except for a hero already below kHeroLowHitPoints.
constexpr int16_t kAlertLoss = 2;
// Blood particles: kind 1, size 1, a new serial.
constexpr int32_t kBloodCurveKind = 1;
constexpr int32_t kBloodSize = 1;
constexpr int32_t kNewSerial = -1;

// The blood a unit sheds, by what a blow on it sounds like: 0 flesh, 1 armour, 2 bone, 3 wood.
int32_t BloodKind(const Unit& unit) {
    const UnitType* type = unit.Type();
    if (type == nullptr) return 0;
    // The numbers differ on the two sides: category 4 gives kind 3, while category 3 falls to the
    // default, 0.
    switch (type->targetCategory) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    default: return 0;
    }
}

// A burst at the sprite's base point, where the blow strikes.
void SpawnBlood(const MapSprite& sprite, int16_t amount, int32_t colourFlags) {
    // Without a scene nothing would own the burst.
    if (gScene == nullptr) return;
    (void)new ParticleSprite(sprite.pixelX - sprite.baseOffsetX, sprite.pixelY - sprite.baseOffsetY, amount / 4 + 8,
                             colourFlags, kBloodCurveKind, kBloodSize, kNewSerial);
}

bool RollsAtMost(int32_t chance) { return RollDice(1, 100, 0) <= chance; }

// Outside the view's tile rectangle widened by the margin on every side.
bool IsFarOutOfView(const MapSprite& sprite) {
    // Without a map there is no view to be outside of, so no alert is raised.
    if (gMap == nullptr) return false;
    const int32_t left = gMap->ViewOriginX(0) - kAlertMargin;
    const int32_t top = gMap->ViewOriginY(0) - kAlertMargin;
    // With the view starting at column 20 and 30 tiles wide, left is 10 and right is 59: a unit in
    // column 59 is still near, one in column 60 is far.
    const int32_t right = gMap->ViewOriginX(0) + gMap->ViewWidthInTiles() - 1 + kAlertMargin;
    const int32_t bottom = gMap->ViewOriginY(0) + gMap->ViewHeightInTiles() - 1 + kAlertMargin;
    return sprite.tileX < left || sprite.tileX > right || sprite.tileY < top || sprite.tileY > bottom;
}

// The side is checked first because it indexes gComputerPlayer.
bool IsComputerSide(int16_t side) { return IsValidSide(side) && gComputerPlayer[side] != 0; }

}  // namespace

bool Unit::Attack(GameObject* target) {
    if (target == nullptr) return true;
    const int16_t kind = target->GetKind();
    if (kind != kObjectKindUnit && kind != kObjectKindBuilding) return true;
    const SpriteAction& blow = mSpriteActions[0];
    if (IsHostMachine()) {
        // Must come before DealDamage: it resets the stored result to 0, which DealDamage then
        // fills in and ApplyHitObject delivers.
        SetHitObject(target);
        (void)DealDamage(target, blow.damage, blow.specialType, blow.specialValue);
        return true;
    }
    // From here on only the look of the blow is made; the hit points change when the host's
    // message arrives.
    if (blow.damage <= 0) return true;
    if (Building* building = ObjectCast<Building>(target)) {
        building->SpawnHitEffect(blow.damage);
    } else if (Unit* unit = ObjectCast<Unit>(target); !unit->IsLivestock()) {
        unit->SpawnHitEffect(blow.damage);
    }
    return true;
}

// The first matching bit decides, in the order 2, 4, 8. With resistance 3 the result is 8, -2 or
// 0, and 3 when none is set; a negative result raises the chance of infection.
int32_t Unit::GetConditionResistance(int32_t conditionClass) const {
    const int32_t answer = HasAbility(conditionClass);
    const int32_t resistance = GetResistance(kCurrentValue);
    if ((answer & 2) != 0) return resistance + 5;
    if ((answer & 4) != 0) return resistance - 5;
    if ((answer & 8) != 0) return 0;
    return resistance;
}

// Works out the victim's remaining hit points, rolls for poison and disease, then strikes through
// ApplyHitObject. That call hits mHitObject, so SetHitObject must have been given the same target
// beforehand.
bool Unit::DealDamage(GameObject* target, int16_t damage, int16_t specialType, int32_t specialValue) {
    if (target == nullptr) return true;
    Unit* victim = nullptr;
    // Buildings take only the plain damage; conditions, petrifying and the boost need a unit as
    // victim.
    if (const Building* building = ObjectCast<Building>(target)) {
        mTargeting.hitObjectHitPoints = static_cast<int16_t>(building->Stats().hitPoints - damage);
    } else if ((victim = ObjectCast<Unit>(target)) != nullptr) {
        // May go below zero: it is tested for a kill further down, and SetHitPoints brings it up
        // to 0.
        mTargeting.hitObjectHitPoints = static_cast<int16_t>(victim->GetHitPoints() - damage);
        const int32_t strength = mStats.specialAttackStrength;
        if (mStats.specialAttackKind == kSpecialPoison && victim->CanBePoisoned()) {
            // Equal strength and resistance give (0 + 10) * 5 = 50; strength 10 against 4 gives
            // 80. The floor of 1 leaves a slight chance against any resistance.
            const int32_t chance = std::max(1, (strength - victim->GetConditionResistance(kSpecialPoison) + 10) * 5);
            if (RollsAtMost(chance)) {
                victim->SetPoisoned(true);
                victim->SendConditions();
            }
        }
        // Poison is rolled first, and a victim just poisoned fails CanBeDiseased, so one blow
        // never leaves both.
        if (mStats.specialAttackKind == kSpecialDisease) {
            if (victim->CanBeDiseased()) {
                const int32_t chance = std::max(1, (strength - victim->GetConditionResistance(kSpecialDisease) + 10) * 5);
                if (RollsAtMost(chance)) {
                    victim->SetDiseased(true);
                    victim->SendConditions();
                }
            }
        } else if (mConditions.diseased != 0 && victim->CanBeDiseased()) {
            // Contagion ignores the attacker's strength: resistance 4 gives 75 - 20 = 55, and
            // resistance 15 or more ends at the floor of 1.
            const int32_t chance = std::max(1, kContagionChance - 5 * victim->GetConditionResistance(kSpecialDisease));
            if (RollsAtMost(chance)) {
                victim->SetDiseased(true);
                victim->SendConditions();
            }
        }
        // Sent whether or not the blow kills, with the point taken from the sprite before the blow
        // can remove the unit.
        if (specialType == kSpecialEffectAtTarget) {
            if (const MapSprite* sprite = victim->GetSprite()) {
                EffectAtPointRecord point;
                point.tileX = sprite->tileX;
                point.tileY = sprite->tileY;
                point.pixelX = static_cast<int16_t>(sprite->pixelX - sprite->baseOffsetX);
                point.pixelY = static_cast<int16_t>(sprite->pixelY - sprite->baseOffsetY);
                SendToAll(point);
            }
        }
    } else {
        return true;
    }

    // The stone comes before the blow: the blow would kill the unit here at once, and a dead unit
    // can no longer be turned.
    const bool kills = mTargeting.hitObjectHitPoints <= 0;
    // Only a killing blow petrifies; a weaker one with this type does its plain damage.
    if (victim != nullptr && specialType == kSpecialPetrify && kills) {
        PetrifyListRecord record;
        (void)record.units.Add(static_cast<int16_t>(victim->GetId()), victim->GetOwner());
        record.attackerPlayer = mOwner;
        record.attackerId = static_cast<int16_t>(mId);
        record.reward = kPetrifyReward;
        SendToAll(record);
    }
    ApplyHitObject();
    // Checked again after the blow, as the victim may have died from it. A victim revived by
    // SetHitPoints still gets the boost.
    if (victim != nullptr && specialType == kSpecialBoost && victim->GetHitPoints() > 0 &&
        victim->GetState() != kObjectStateDead) {
        TimedBoostRecord record;
        (void)record.units.Add(static_cast<int16_t>(victim->GetId()), victim->GetOwner());
        // Clamped so that the cast cannot wrap: 256 would otherwise become level 0.
        // StartTimedBoost ignores levels outside its table.
        record.level = static_cast<uint8_t>(std::clamp<int32_t>(specialValue, 0, 255));
        SendToAll(record);
    }
    return true;
}

// The stored result starts at 0, so ApplyHitObject called before DealDamage has filled it would
// take all the object's hit points.
void Unit::SetHitObject(GameObject* object) {
    mHitObject = object;
    mTargeting.hitObjectHitPoints = 0;
}

void Unit::ApplyHitObject() {
    if (!IsHostMachine() || mHitObject == nullptr) return;
    mHitObject->SetHitPoints(mTargeting.hitObjectHitPoints, this, 1);
}

// Takes the new total and not the loss. It stores the total, sends it to every machine and leaves
// fleeing, life drain and death to ApplyDamage.
void Unit::SetHitPoints(int16_t hitPoints, GameObject* attacker, int32_t) {
    if (mOwner == gLocalPlayer && gInvulnerableCheat != 0) return;
    // A unit already at 0 or dead is left alone, so a second blow cannot kill it twice. A unit
    // inside a container is hidden and cannot be hurt.
    if (mStats.hitPoints <= 0 || IsHidden() || mState == kObjectStateDead) return;
    if (mSpecial.invisible != 0) SetInvisible(false, 0);

    // Worked out before the old total is overwritten. Going from 20 to -5 is a loss of 25,
    // overkill included; going from 20 to 25 is a loss of 0, not a negative one.
    const int16_t loss = static_cast<int16_t>(std::max(0, mStats.hitPoints - hitPoints));
    mStats.hitPoints = hitPoints;
    if (mStats.hitPoints <= 0) {
        mStats.hitPoints = 0;
        // A unit with this effect comes back at full hit points in place of dying. The message
        // then carries that full total along with the whole loss, so ApplyDamage treats it as a
        // survivor.
        const TimedEffectData* revive = mTimedEffects.FindStrongest(kReviveEffect);
        if (revive != nullptr && revive->strength > 0) {
            mStats.hitPoints = GetMaxHitPoints(kCurrentValue);
            SendClearTimedEffects(static_cast<int16_t>(mId), mOwner);
        }
    }

    // The attacker may fall to this very update's reaction, so what the later steps need of it is
    // read first.
    const int16_t attackerOwner = attacker != nullptr ? attacker->GetOwner() : mOwner;
    HitPointsRecord record;
    record.id = static_cast<int16_t>(mId);
    record.owner = static_cast<uint8_t>(mOwner);
    record.attackerOwner = static_cast<uint8_t>(attackerOwner);
    // Without an attacker the unit names itself, and its own owner above. ApplyDamage therefore
    // has to tell a unit apart from its own attacker.
    record.attackerId = static_cast<int16_t>(attacker != nullptr ? attacker->GetId() : mId);
    record.hitPoints = mStats.hitPoints;
    record.damage = loss;
    record.sequence = static_cast<int32_t>(PlatformTimeMs());
    SendToAll(record);

    // The host sheds blood here because Attack calls SpawnHitEffect only on the other machines.
    if (IsHostMachine() && gOptions.bloodEffects == 1 && mSprite != nullptr && loss > 0) {
        const int32_t blood = BloodKind(*this);
        SpawnBlood(*mSprite, loss, blood == 1 ? kParticlePaleGrey : blood == 2 ? kParticleGreen : kParticleDarkRed);
    }
    if (attacker != nullptr && IsComputerSide(attackerOwner) && gAiRoster != nullptr) {
        gAiRoster->ReportDamage(mOwner, loss, attackerOwner);
    }
}

void Unit::SpawnHitEffect(int16_t damage) {
    if (gOptions.bloodEffects != 1 || mSprite == nullptr || damage < 1) return;
    int32_t colour = kParticleDarkRed;
    switch (BloodKind(*this)) {
    case 1: colour = kParticlePaleGrey; break;
    case 2: colour = kParticleGreen; break;
    case 3: colour = kParticleBrown; break;
    default: break;
    }
    // SpawnBlood scales the amount as damage / 4 + 8, so 20 damage gives 13 and even the smallest
    // hit gives 8.
    SpawnBlood(*mSprite, damage, colour);
}

// Expects mStats.hitPoints to hold the new total already. The loss only steers the reaction and is
// not subtracted here.
void Unit::ApplyDamage(GameObject* attacker, int16_t loss) {
    // Only the host raises this wish, and only for a computer side with the research whose unit
    // can be empowered and is not yet.
    if (IsHostMachine() && IsComputerSide(mOwner) && mSpecial.canEmpower != 0 && mSpecial.empowered == 0 &&
        Side::GetResearchLevel(mOwner, kEmpowerResearch) != 0) {
        mSpecial.wantsEmpower = 1;
        mSpecialFlag = 1;
    }
    // Any real loss breaks off a conversion; a blow that takes nothing lets it run on.
    if (loss > 0 && mConversion.converting != 0) {
        OrderNode* head = mOrders.Head();
        if (head != nullptr && head->kind == kOrderConvert) {
            (void)FinishOrder(head);
            // Removed only after FinishOrder has used the node. The orders behind it stay queued.
            mOrders.Remove(head);
        } else {
            // The conversion is no longer the head order, so there is nothing to finish and only
            // the flag is dropped.
            mConversion.converting = 0;
        }
    }
    if (mStats.hitPoints < 0) mStats.hitPoints = 0;

    Unit* drainer = ObjectCast<Unit>(attacker);
    // The host alone grants the drain, or each machine would add it again. A unit that stands as
    // its own attacker must not heal from its own loss.
    if (IsHostMachine() && drainer != nullptr && drainer != this) {
        const int16_t level = drainer->GetLifeDrain();
        int16_t amount = 0;
        // A loss of 10 gives back 3 at level 1, 5 at level 2 and all 10 at any other level but 0.
        // Small losses can round down to nothing, and then no message is sent.
        if (level == 1) amount = static_cast<int16_t>(loss / 3);
        else if (level == 2) amount = static_cast<int16_t>(loss / 2);
        else if (level != 0) amount = loss;
        if (amount != 0) drainer->SendLifeDrain(amount);
    }
    if (loss > 0) {
        gInterfaceHooks->ObjectChanged(PanelEvent::Changed, mOwner, mId);
        // The hero box shows its hero wounded.
        if (IsHero()) gInterfaceHooks->ObjectChanged(PanelEvent::HeroBox, mOwner, mId);
    }

    if (mStats.hitPoints > 0) {
        // Only the machine that runs the unit gives it orders.
        const bool neverFlees = GetCode() == kNeverFleeCode && IsComputerSide(mOwner);
        const OrderNode* head = mOrders.Head();
        // A fixed order, such as a conversion, is not abandoned to run away.
        if (attacker != nullptr && !neverFlees && IsObjectLocallyControlled(this) &&
            (head == nullptr || head->mode != kOrderModeFixed)) {
            const uint8_t score = ObjectManager::ScoreTarget(this, attacker);
            // The unit gives way only if the attacker scores above its current target and that
            // target scores below 10. With a current score of 4 an attacker at 7 makes it move;
            // with 10 it stands against anyone.
            if (mTargeting.lastTargetKind < score && mTargeting.lastTargetKind < kFleeScoreLimit) {
                // KeepAway is the fallback for when RunToRandomCell does not succeed.
                if (!RunToRandomCell()) KeepAway(attacker);
            }
        }
        (void)RegenerateHitPoints(0);
        if (IsHero()) {
            if (mOwner == gLocalPlayer) PlayMusicCue(kMusicHeroHit);
            if (attacker != nullptr && attacker->GetOwner() == gLocalPlayer) PlayMusicCue(kMusicHeroHitByUs);
        }
    } else {
        Die(attacker);
    }

    // Reached by survivors and by units that have just died, hence the fresh test of mSprite. Only
    // the owner's machine gives alerts, and only for units well outside the view.
    if (mOwner != gLocalPlayer || mSprite == nullptr || !IsFarOutOfView(*mSprite)) return;
    int16_t announcement = -1;
    if (IsHero()) {
        // Below 50 any hit counts, whatever the loss, and so does death at 0. From 50 up the loss
        // must be at least kAlertLoss.
        if (mStats.hitPoints < kHeroLowHitPoints) announcement = kAnnounceHeroLow;
        else if (loss >= kAlertLoss) announcement = kAnnounceHeroHit;
    } else if (loss >= kAlertLoss && attacker != nullptr && attacker->GetOwner() != mOwner) {
        // Ordinary units are announced only when another player's object did the damage.
        announcement = kAnnounceUnitHit;
    }
    // The minimap flashes only if the announcement really played, so the two signals stay
    // together.
    if (announcement >= 0 && gScene != nullptr && gScene->PlayAnnouncement(announcement)) {
        gInterfaceHooks->FlashMinimap(mSprite->tileX, mSprite->tileY);
    }
}

// Sends the new total and leaves this machine's copy unchanged here.
void Unit::SendLifeDrain(int16_t amount) {
    HitPointUpdateRecord record;
    record.id = static_cast<int16_t>(mId);
    record.player = mOwner;
    // Added in 32 bits before the cap, so a large drain cannot overflow: 95 plus 10 with a maximum
    // of 100 sends 100.
    record.hitPoints = static_cast<int16_t>(
        std::min<int32_t>(GetMaxHitPoints(kCurrentValue), static_cast<int32_t>(mStats.hitPoints) + amount));
    record.sequence = static_cast<int32_t>(PlatformTimeMs());
    SendHitPointUpdate(record);
}

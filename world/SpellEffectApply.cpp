// What every machine does with a spell's effect record once the host has completed and broadcast
// it: the action on the targets, the statistics of a hero's cast, the caster, attached and target
// sprites, the timed effects, the sprite mode, and the sound and music. Nothing here rolls dice or
// chooses targets: the host did that, so every machine comes out the same.

#include "net/SpellEffectMessage.h"

#include "audio/MusicManager.h"
#include "audio/world/SceneSound.h"
#include "engine/core/GameClock.h"
#include "heroes/data/PlayerHeroState.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/MissileSprite.h"
#include "map/Scene.h"
#include "map/SpawnEffect.h"
#include "map/TimedAnimationSprite.h"
#include "map/UnitSoundEvents.h"
#include "map/UnitSprite.h"
#include "map/WorldEffects.h"
#include "net/PlayerState.h"
#include "rules/MissileEffect.h"
#include "rules/ObjectRemoval.h"
#include "rules/ResourceAmounts.h"
#include "rules/Resources.h"
#include "rules/SideRecord.h"
#include "rules/UnitType.h"
#include "scenario/GameStatistics.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstdio>

namespace {

// Target sprites of these codes stand at the target's own position, one row behind it.
constexpr uint32_t kBehindCodes[] = {SpellSpriteCode("EZ08"), SpellSpriteCode("EZ14"), SpellSpriteCode("EZ18"),
                                     SpellSpriteCode("EZ34"), SpellSpriteCode("EZ35"), SpellSpriteCode("EZ40")};
constexpr uint32_t kBoneCodes[] = {SpellSpriteCode("EDT1"), SpellSpriteCode("EDT2"), SpellSpriteCode("EDTH")};

constexpr int16_t kWeatherFineDay = 0;
constexpr int16_t kWeatherRainDay = 1;
constexpr int16_t kWeatherFineNight = 2;
constexpr int16_t kWeatherRainNight = 3;
constexpr int16_t kWeatherTransitionUnits = 3;

constexpr int16_t kSpellMusicCue = 9;
// The caster's sprite starts the looping sound of its first timed effect.
constexpr int32_t kSoundEventStart = 1;
constexpr int16_t kSoundChannelEffect = 10;

// Sub-kinds of the special-state action and the condition bits they give.
constexpr int16_t kConditionBits[] = {1, 2, 8, 4};
constexpr int16_t kSpecialPoison = 4;
constexpr int16_t kSpecialDisease = 5;

bool IsBehindCode(uint32_t code) {
    return std::find(std::begin(kBehindCodes), std::end(kBehindCodes), code) != std::end(kBehindCodes);
}

bool IsBoneCode(uint32_t code) {
    return std::find(std::begin(kBoneCodes), std::end(kBoneCodes), code) != std::end(kBoneCodes);
}

int32_t RowOffsetOf(uint32_t code) { return IsBehindCode(code) ? -1 : 1; }

void PlayAtObject(GameObject* object, uint32_t code) {
    if (code == 0 || object == nullptr) return;
    (void)SpawnEffectAtObject(object, code, IsBehindCode(code), true, RowOffsetOf(code), false, nullptr, false, false);
}

void PlayAtCell(int32_t x, int32_t y, uint32_t code) {
    // Cells come from the record: one off the map shows nothing.
    if (code == 0 || gMap == nullptr || x < 0 || y < 0 || x >= gMap->WidthInTiles() || y >= gMap->HeightInTiles()) {
        return;
    }
    (void)SpawnEffectAtCell(x, y, code, true, RowOffsetOf(code), false, nullptr, false, false);
}

bool IsLiving(const GameObject* object) {
    return object != nullptr && object->GetHitPoints() > 0 && object->GetState() != kObjectStateDead;
}

GameObject* FindObject(int32_t id, int32_t owner) {
    return gObjects != nullptr && id >= 0 ? gObjects->FindById(id, owner) : nullptr;
}

bool WithinCells(const MapSprite& sprite, int32_t x, int32_t y, int32_t radius) {
    const int32_t dx = sprite.tileX - x;
    const int32_t dy = sprite.tileY - y;
    return dx * dx + dy * dy <= radius * radius;
}

// Bones are plain effect sprites and go at once; a corpse is a dead unit whose sprite is still
// playing its death, possibly in the scene's active walk that sent this record, so it is hidden
// without remains and the scene's next tick frees it.
void ClearRemains(const MapSprite* centre, int32_t radius, bool corpses, bool bones) {
    if (gScene == nullptr || centre == nullptr || radius < 0) return;
    const int32_t x = centre->tileX;
    const int32_t y = centre->tileY;
    const int32_t top = std::max(0, y - radius);
    const int32_t bottom = std::min(gScene->RowCount() - 1, y + radius);
    for (int32_t row = top; row <= bottom; ++row) {
        for (MapSprite* sprite = gScene->RowHead(row); sprite != nullptr;) {
            MapSprite* next = sprite->rowNext;
            if (!WithinCells(*sprite, x, y, radius)) {
                sprite = next;
                continue;
            }
            if (bones && IsBoneCode(sprite->code) && dynamic_cast<TimedAnimationSprite*>(sprite) != nullptr) {
                DestroySpriteObject(sprite);
                next = gScene->RowHead(row);
            } else if (corpses && sprite->kind == kSpriteKindUnit) {
                Unit* unit = ObjectCast<Unit>(sprite->owner);
                if (unit != nullptr && unit->GetState() == kObjectStateDead && !unit->IsHidden()) {
                    if (auto* body = dynamic_cast<UnitSprite*>(sprite)) body->deathAnimationCode = 0;
                    unit->SetHidden(true);
                    if (sprite->inActiveList == 0) gScene->AddToActiveList(sprite);
                    sprite->Invalidate();
                }
            }
            sprite = next;
        }
    }
}

void ApplyWeather(int16_t choice) {
    if (gWorldEffects == nullptr || choice < kWeatherFineDay || choice > kWeatherRainNight) return;
    const bool night = choice >= kWeatherFineNight;
    if (night && !gWorldEffects->IsNight()) {
        gWorldEffects->StartDusk(kWeatherTransitionUnits);
    } else if (!night && gWorldEffects->IsNight()) {
        gWorldEffects->StartDawn(kWeatherTransitionUnits);
    }
    const bool rain = choice == kWeatherRainDay || choice == kWeatherRainNight;
    if (rain && !gWorldEffects->IsWeatherActive()) {
        gWorldEffects->StartLightRain();
    } else if (!rain && gWorldEffects->IsWeatherActive()) {
        gWorldEffects->StopWeather();
    }
}

// The host's new hit points, unless a later hit-point update reached the target first. The host
// computed them from its own current value a moment ago, so it always takes them. A heal leaves
// its living target living: a value below 1 from a peer is read as 1.
bool ApplyHeal(GameObject* target, int16_t hitPoints, int32_t hostTime) {
    if (!IsLiving(target)) return false;
    hitPoints = std::max<int16_t>(hitPoints, 1);
    if (Unit* unit = ObjectCast<Unit>(target)) {
        if (!IsHostMachine() && hostTime <= unit->GetHitPointSequence()) return true;
        unit->SetHitPointsSequence(hostTime);
        unit->SetHitPointsCapped(hitPoints);
        return true;
    }
    if (Building* building = ObjectCast<Building>(target)) {
        if (!IsHostMachine() && hostTime <= building->GetHitPointSequence()) return true;
        building->SetHitPointsSequence(hostTime);
        building->Stats().hitPoints = std::min(hitPoints, building->GetMaxHitPoints(kCurrentValue));
        if (MapSprite* sprite = building->GetSprite()) sprite->Invalidate();
        return true;
    }
    return false;
}

bool Cure(GameObject* target) {
    Unit* unit = ObjectCast<Unit>(target);
    if (unit == nullptr) return false;
    unit->SetPoisoned(false);
    unit->SetDiseased(false);
    return true;
}

bool DrainMana(GameObject* target) {
    Unit* unit = ObjectCast<Unit>(target);
    if (unit == nullptr || !IsLiving(unit)) return false;
    if (unit->IsHero() && IsValidSide(unit->GetOwner())) gPlayerHeroStates[unit->GetOwner()].mana = 0;
    unit->SpendMana(unit->GetMana());
    return true;
}

bool GiveSpecialState(GameObject* target, int16_t kind) {
    Unit* unit = ObjectCast<Unit>(target);
    if (unit == nullptr || !IsLiving(unit) || unit->IsHero()) return false;
    if (kind >= 0 && kind < static_cast<int16_t>(std::size(kConditionBits))) {
        return unit->ApplyCondition(kConditionBits[kind]);
    }
    if (kind == kSpecialPoison) {
        if (!unit->CanBePoisoned()) return false;
        unit->SetPoisoned(true);
        return true;
    }
    if (kind == kSpecialDisease) {
        if (!unit->CanBeDiseased()) return false;
        unit->SetDiseased(true);
        return true;
    }
    return false;
}

// Buildings cast these too, so the caster is any object with a sprite.
bool LaunchMissile(GameObject* caster, GameObject* target, const SpellCastRecord& record) {
    if (caster == nullptr || !IsLiving(target) || gScene == nullptr) return false;
    MapSprite* source = caster->GetSprite();
    MapSprite* aim = target->GetSprite();
    if (source == nullptr || aim == nullptr || source->owner == nullptr || aim->owner == nullptr) return false;
    const AttackValues attack{record.actionValues[0], record.actionValues[1], record.actionValues[2]};
    const uint32_t code = GetMissileEffectCode(attack, source->GetCode(), caster->GetOwner());
    // The host's 1d100 travels in D so that every machine makes the same missile.
    auto* missile = new MissileSprite(code, source, aim, record.actionValues[3], attack.range, -1);
    missile->Launch();
    missile->SetDamage(attack.damageKind, attack.damage);
    gScene->AddToActiveList(missile);
    return true;
}

bool GainExperience(GameObject* target, int16_t most, int16_t ceiling) {
    Unit* unit = ObjectCast<Unit>(target);
    if (unit == nullptr || !IsLiving(unit)) return false;
    const int32_t experience = unit->GetExperience();
    if (experience >= ceiling) return false;
    unit->AddExperience(std::min<int32_t>(ceiling - experience, most));
    return true;
}

bool Teleport(GameObject* target, int16_t x, int16_t y) {
    Unit* unit = ObjectCast<Unit>(target);
    MapSprite* sprite = unit != nullptr ? unit->GetSprite() : nullptr;
    if (sprite == nullptr || !IsLiving(unit) || gPathGrid == nullptr || !gPathGrid->Contains(x, y)) return false;
    // The host picks each target's cell on its own, so two targets of one record can be sent to
    // the same cell: the later one stays where it is rather than stand on the first.
    const UnitType* type = unit->Type();
    if (type != nullptr) {
        const int32_t size = std::max<int32_t>(1, std::max(type->footprintWidth, type->footprintHeight));
        OccupantList list;
        if (!gPathGrid->CanStandAt(x, y, size, type->movementClass, list, unit, nullptr)) return false;
    }
    unit->ClearFootprint();
    sprite->MoveToTileCenter(x, y);
    unit->OccupyCells(0);
    sprite->Invalidate();
    return true;
}

// The action on every machine; affected[i] says whether target i shows the record's sprites.
void ApplyAction(const SpellCastRecord& record, GameObject* caster, GameObject* const* targets, int32_t count,
                 bool* affected) {
    const int16_t a = record.actionValues[0];
    const int16_t b = record.actionValues[1];
    const int16_t c = record.actionValues[2];
    const int32_t until = gGameTimeMs + record.duration;
    MapSprite* casterSprite = caster != nullptr ? caster->GetSprite() : nullptr;
    for (int32_t i = 0; i < count; ++i) affected[i] = targets[i] != nullptr;

    switch (record.action) {
    case kSpellActionDrainMana:
        for (int32_t i = 0; i < count; ++i) affected[i] = DrainMana(targets[i]);
        break;
    case kSpellActionHeal:
    case kSpellActionHealAndCure:
        for (int32_t i = 0; i < count; ++i) {
            affected[i] = ApplyHeal(targets[i], record.actionValues[i], record.hostTime);
            if (record.action == kSpellActionHealAndCure) (void)Cure(targets[i]);
        }
        break;
    case kSpellActionCure:
        for (int32_t i = 0; i < count; ++i) affected[i] = Cure(targets[i]);
        break;
    case kSpellActionWeather:
        ApplyWeather(a);
        break;
    case kSpellActionRaiseDead:
        ClearRemains(casterSprite, record.radius, true, false);
        break;
    case kSpellActionEthereal:
        for (int32_t i = 0; i < count; ++i) {
            Unit* unit = ObjectCast<Unit>(targets[i]);
            affected[i] = unit != nullptr && IsLiving(unit);
            if (affected[i]) {
                unit->StartTimedBonus(until, static_cast<int8_t>(a), static_cast<int8_t>(b), static_cast<int8_t>(c));
            }
        }
        break;
    case kSpellActionSpecialState:
        for (int32_t i = 0; i < count; ++i) affected[i] = GiveSpecialState(targets[i], a);
        break;
    case kSpellActionInvisibility:
        for (int32_t i = 0; i < count; ++i) {
            Unit* unit = ObjectCast<Unit>(targets[i]);
            affected[i] = unit != nullptr && IsLiving(unit);
            if (affected[i]) unit->SetInvisible(true, until);
        }
        break;
    case kSpellActionMissiles:
        for (int32_t i = 0; i < count; ++i) affected[i] = LaunchMissile(caster, targets[i], record);
        break;
    case kSpellActionExperience:
        for (int32_t i = 0; i < count; ++i) affected[i] = GainExperience(targets[i], a, b);
        break;
    case kSpellActionTeleport:
        for (int32_t i = 0; i < count; ++i) affected[i] = Teleport(targets[i], record.cellX[i], record.cellY[i]);
        break;
    case kSpellActionRaiseFromBones:
        ClearRemains(casterSprite, c, false, true);
        break;
    case kSpellActionTimedBoost:
        for (int32_t i = 0; i < count; ++i) {
            Unit* unit = ObjectCast<Unit>(targets[i]);
            affected[i] = unit != nullptr && IsLiving(unit);
            if (affected[i]) unit->StartTimedBoost(a);
        }
        break;
    case kSpellActionMutate:
        // The host left a value for every target it mutated; the others resisted.
        for (int32_t i = 0; i < count; ++i) affected[i] = record.actionValues[i] != 0;
        break;
    case kSpellActionResources: {
        if (IsValidSide(record.casterPlayer)) {
            ResourceAmounts gain{};
            for (int r = 0; r < kResourceCount; ++r) gain.amounts[r] = record.actionValues[1 + r];
            AddResources(record.casterPlayer, gain);
        }
        ClearRemains(casterSprite, a, true, true);
        break;
    }
    default:
        // Timed spells, summons, buildings, damage, banishing and transforms: the host's part
        // did the work; the targets show the sprites.
        break;
    }
}

// Creations carry their target sprite in their own spawn message.
bool TargetSpriteTravelsWithSpawn(int16_t action) {
    return action == kSpellActionRaiseDead || action == kSpellActionSummon || action == kSpellActionSpellBuilding ||
           action == kSpellActionRaiseFromBones || action == kSpellActionIllusions;
}

void ShowTargets(const SpellCastRecord& record, GameObject* const* targets, int32_t count, const bool* affected,
                 int32_t timedEffects) {
    const int32_t now = gGameTimeMs;
    const int32_t expiry = now + record.duration;
    const bool targetSprite = record.targetSprite != 0 && !TargetSpriteTravelsWithSpawn(record.action);
    for (int32_t i = 0; i < count; ++i) {
        GameObject* target = targets[i];
        if (target == nullptr) {
            // Gone already (killed by the host's part, say): the sprite marks where it stood,
            // unless it resisted a mutation.
            const bool resisted = record.action == kSpellActionMutate && record.actionValues[i] == 0;
            if (targetSprite && !resisted) PlayAtCell(record.cellX[i], record.cellY[i], record.targetSprite);
            continue;
        }
        Unit* unit = ObjectCast<Unit>(target);
        // Timed effects go to every target that still exists, and make it count as affected.
        const bool takesEffects = unit != nullptr && timedEffects > 0;
        if (!affected[i] && !takesEffects) continue;
        MapSprite* sprite = target->GetSprite();
        TimedAnimationSprite* attached = nullptr;
        if (record.attachedSprite != 0 && sprite != nullptr) {
            // Kept with the first timed effect, which ends it; without one it plays once.
            attached = SpawnEffectAtObject(target, record.attachedSprite, false, !takesEffects, 0, false, nullptr,
                                           false, false);
            if (attached != nullptr) sprite->AttachChild(attached);
        }
        if (targetSprite) PlayAtObject(target, record.targetSprite);
        if (takesEffects) {
            for (int32_t e = 0; e < timedEffects; ++e) {
                (void)unit->TimedEffects().Add(record.effects[e], expiry, unit, e == 0 ? attached : nullptr,
                                               static_cast<int16_t>(record.key));
            }
        }
        if (record.spriteMode >= 0 && sprite != nullptr) {
            sprite->flashEffect = record.spriteMode;
            sprite->flashEnd = expiry;
            sprite->Invalidate();
        }
    }
}

}  // namespace

void ApplySpellEffectRecord(const SpellCastRecord& record) {
    if (record.casterId < 0) {
        PlayAtCell(record.pointX, record.pointY, record.casterSprite);
        return;
    }
    GameObject* casterObject = FindObject(record.casterId, record.casterPlayer);
    Unit* caster = ObjectCast<Unit>(casterObject);
    if (caster != nullptr && caster->IsHero()) {
        (void)RecordPlayerStatistic(caster->GetOwner(), kPlayerStatHeroSpell, 1);
    }

    // A damaged count must never walk past the arrays, whoever built the record.
    const int32_t count = std::min<int32_t>(record.targetCount, kSpellEffectTargets);
    const int32_t timedEffects = std::min<int32_t>(record.timedEffectCount, kSpellEffectTimedEffects);
    GameObject* targets[kSpellEffectTargets] = {};
    bool affected[kSpellEffectTargets] = {};
    for (int32_t i = 0; i < count; ++i) targets[i] = FindObject(record.targetIds[i], record.targetPlayers[i]);
    ApplyAction(record, casterObject, targets, count, affected);
    // The action may have taken objects away (or made them leave their ids).
    for (int32_t i = 0; i < count; ++i) targets[i] = FindObject(record.targetIds[i], record.targetPlayers[i]);

    PlayAtObject(casterObject, record.casterSprite);
    ShowTargets(record, targets, count, affected, timedEffects);

    MapSprite* casterSprite = casterObject != nullptr ? casterObject->GetSprite() : nullptr;
    if (casterSprite != nullptr) {
        PostUnitSoundEvent(casterSprite, kSoundEventStart, kSoundChannelEffect);
        if (record.sound > 0) {
            char name[16];
            std::snprintf(name, sizeof name, "STEZ%02d.wav", record.sound);
            PlaySoundAtCell(name, casterSprite->tileX, casterSprite->tileY);
        }
    }
    const int32_t casterOwner = casterObject != nullptr ? casterObject->GetOwner() : record.casterPlayer;
    if (casterOwner == gLocalPlayer) PlayMusicCue(kSpellMusicCue);
}

/*
 * Carries out a spell message in two passes. A request marked hostFirst is completed by the host
 * alone: RunSpellEffectHostPart picks area targets, rolls dice, settles cells and sends any spawn,
 * removal, morph or building messages. The host then broadcasts the record with the mark cleared,
 * and whoever receives it hands it to ApplySpellEffectRecord. The record is thus both input and
 * output, and action values can change meaning on the way: a heal's amount becomes one hit point
 * total per target.
 */
#include "net/SpellEffectMessage.h"

#include "engine/core/GameClock.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/WorldEffects.h"
#include "net/BuildingBySpellMessage.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/MorphMessage.h"
#include "net/RemoveUnitMessage.h"
#include "net/UnitSpawnMessage.h"
#include "platform/win/PlatformClock.h"
#include "rules/Alliances.h"
#include "rules/CombatResolution.h"
#include "rules/FreeCellNear.h"
#include "rules/SideRecord.h"
#include "rules/TypeCodeTables.h"
#include "rules/TypeLookup.h"
#include "rules/UnitType.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstring>

namespace {

// A transform makes at most this many units of one record.
constexpr int kMostTransformed = 15;
// The spell's first action value indexes this table, from 0 for the first code to 19 for the last,
// so the order must stay in step with whoever sets that value.
constexpr uint32_t kTransformCodes[] = {
    SpellSpriteCode("AOSX"), SpellSpriteCode("AKIX"), SpellSpriteCode("AHIX"), SpellSpriteCode("AEIX"),
    SpellSpriteCode("AOIX"), SpellSpriteCode("ABIX"), SpellSpriteCode("AUJX"), SpellSpriteCode("AHMX"),
    SpellSpriteCode("AMIX"), SpellSpriteCode("AULX"), SpellSpriteCode("ADJX"), SpellSpriteCode("AUMX"),
    SpellSpriteCode("AHGW"), SpellSpriteCode("AKNX"), SpellSpriteCode("ABGX"), SpellSpriteCode("AONX"),
    SpellSpriteCode("ADGX"), SpellSpriteCode("AHGR"), SpellSpriteCode("AEGX"), SpellSpriteCode("AWGX"),
};
constexpr int kTransformCodeCount = static_cast<int>(sizeof(kTransformCodes) / sizeof(kTransformCodes[0]));

// Summoned ships, and the one creature that moves as they do, look for a cell as fliers do.
constexpr uint32_t kShipLikeSummon = SpellSpriteCode("AAEW");
bool SeeksCellAsFlier(uint32_t code) { return IsShipCode(code) || code == kShipLikeSummon; }
constexpr int32_t kFlyingMovement = 1;

// Effects drawn behind the object they stand at: at a spawn they play at the cell.
constexpr uint32_t kEffectsAtCell[] = {
    SpellSpriteCode("EZ08"), SpellSpriteCode("EZ14"), SpellSpriteCode("EZ18"),
    SpellSpriteCode("EZ34"), SpellSpriteCode("EZ35"), SpellSpriteCode("EZ40"),
};

// What a mutated unit becomes depends on these ability flags.
constexpr uint32_t kGoatAbility = uint32_t{1} << 21;
// One of the two bits is enough. The goat bit is tested first, so a unit with both kinds becomes a
// goat, and one with neither a sheep.
constexpr uint32_t kCowAbilities = (uint32_t{1} << 30) | (uint32_t{1} << 31);

// IsWellFormed refuses an action that is not listed here, so a new action needs an entry besides
// any case in RunSpellEffectHostPart.
constexpr int16_t kKnownActions[] = {
    kSpellActionTimed,      kSpellActionDrainMana,   kSpellActionHeal,         kSpellActionCure,
    kSpellActionWeather,    kSpellActionRaiseDead,   kSpellActionSummon,       kSpellActionSpellBuilding,
    kSpellActionEthereal,   kSpellActionSpecialState, kSpellActionInvisibility, kSpellActionMissiles,
    kSpellActionExperience, kSpellActionTeleport,    kSpellActionDamage,       kSpellActionHealAndCure,
    kSpellActionRaiseFromBones, kSpellActionTimedBoost, kSpellActionBanish,    kSpellActionIllusions,
    kSpellActionMutate,     kSpellActionTransform,   kSpellActionResources,
};

template <size_t N>
bool IsOneOf(uint32_t code, const uint32_t (&codes)[N]) {
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

// The side of the square a unit type's footprint takes, at least 1.
int32_t FootprintSizeOf(const UnitType& type) {
    // Taking the larger side makes the area square: a 1 by 2 footprint asks for 2, and a type with
    // 0 by 0 still asks for 1.
    return std::max<int32_t>(1, std::max(type.footprintWidth, type.footprintHeight));
}

bool IsLiving(const GameObject& object) {
    // Both tests are needed: an object in the dead state counts as dead even with hit points above
    // 0.
    return object.GetHitPoints() > 0 && object.GetState() != kObjectStateDead;
}

// Inside a building or a transport: never a target of an area spell.
bool IsInsideSomething(const GameObject& object) {
    if (object.IsHidden()) return true;
    const Unit* unit = ObjectCast<Unit>(&object);
    return unit != nullptr && (unit->IsAboard() || unit->IsGarrisoned());
}

bool PassesHitPointFilter(const GameObject& object, uint8_t filter) {
    const int16_t hitPoints = object.GetHitPoints();
    const bool living = IsLiving(object);
    switch (filter) {
        case kSpellHitPointsDead: return !living;
        // With a maximum of 60, a living object at 45 is wounded and one at 60 or more is full; a
        // dead object is neither.
        case kSpellHitPointsWounded: return living && hitPoints < object.GetMaxHitPoints(kCurrentValue);
        case kSpellHitPointsFull: return living && hitPoints >= object.GetMaxHitPoints(kCurrentValue);
        case kSpellHitPointsLiving: return living;
        default: return true;
    }
}

// The filters and masks of an area record; the masks judge units only, buildings carry no
// ability flags.
bool PassesFilters(const SpellCastRecord& record, const GameObject& caster, const GameObject& object) {
    const int16_t kind = object.GetKind();
    if (kind != kObjectKindUnit && kind != kObjectKindBuilding) return false;
    if (record.objectFilter == kSpellObjectsUnits && kind != kObjectKindUnit) return false;
    if (record.objectFilter == kSpellObjectsBuildings && kind != kObjectKindBuilding) return false;
    if (record.includeCaster == 0 && &object == &caster) return false;
    if (IsInsideSomething(object)) return false;
    const int16_t owner = object.GetOwner();
    const bool friendly = owner == record.casterPlayer || IsAllyOf(record.casterPlayer, owner);
    if (record.sideFilter == kSpellSideFriendly && !friendly) return false;
    if (record.sideFilter == kSpellSideEnemy && friendly) return false;
    if (!PassesHitPointFilter(object, record.hitPointFilter)) return false;
    if (const Unit* unit = ObjectCast<Unit>(&object)) {
        const uint32_t mask = unit->GetAbilityMask();
        // One shared bit excludes, and one shared bit satisfies the requirement: with required
        // bits 6, a mask of 2 passes and a mask of 1 fails. Required bits of 0 ask for nothing.
        if ((mask & record.excludedFlags) != 0) return false;
        if (record.requiredFlags != 0 && (mask & record.requiredFlags) == 0) return false;
    }
    return true;
}

// The objects within the radius of the caster's tile, row by row from the top and in each row's
// list order, at most the record's 24.
void CollectAreaTargets(SpellCastRecord& record, const GameObject& caster) {
    // Targets sent with the request are discarded, so a caster without a sprite leaves the list
    // empty.
    record.targetCount = 0;
    const MapSprite* sprite = caster.GetSprite();
    if (gScene == nullptr || sprite == nullptr) return;
    const int32_t cx = sprite->GetTileColumn();
    const int32_t cy = sprite->GetTileRow();
    const int32_t radius = record.radius;
    const int32_t top = std::max(0, cy - radius);
    const int32_t bottom = std::min(gScene->RowCount() - 1, cy + radius);
    for (int32_t row = top; row <= bottom; ++row) {
        for (MapSprite* s = gScene->RowHead(row); s != nullptr; s = s->GetNextInRow()) {
            GameObject* object = s->GetOwner();
            // A sprite counts only if it is the one its owner names as its own, so an object is
            // not taken again through another sprite in the lists.
            if (object == nullptr || object->GetSprite() != s) continue;
            const int32_t dx = s->GetTileColumn() - cx;
            const int32_t dy = s->GetTileRow() - cy;
            // Squares are compared, so no root is needed: with radius 2, an offset of (1, 1) gives
            // 2 against 4 and is in, while (2, 1) gives 5 and is out.
            if (dx * dx + dy * dy > radius * radius) continue;
            if (!PassesFilters(record, caster, *object)) continue;
            const int i = record.targetCount++;
            record.targetPlayers[i] = static_cast<uint8_t>(object->GetOwner());
            record.targetIds[i] = static_cast<int16_t>(object->GetId());
            record.cellX[i] = s->GetTileColumn();
            record.cellY[i] = s->GetTileRow();
            // Stops at the capacity of the target arrays; in a crowded area the lower rows are the
            // ones left out.
            if (record.targetCount == kSpellEffectTargets) return;
        }
    }
}

// Records keep ids, not pointers, so a target may have gone since it was picked; callers must
// expect null.
GameObject* FindTarget(const SpellCastRecord& record, int i) {
    if (gObjects == nullptr) return nullptr;
    return gObjects->FindById(record.targetIds[i], record.targetPlayers[i]);
}

Unit* FindUnitTarget(const SpellCastRecord& record, int i) {
    return ObjectCast<Unit>(FindTarget(record, i));
}

// Room in the army for one more unit of the code (the rule of Spell::CheckSummonLimit, without its
// announcement: the host decides for every machine).
bool HasArmyRoom(int16_t player, uint32_t code) {
    if (!IsValidSide(player)) return false;
    // A code without a type counts as size 1. With 48 of 50 places taken, a size of 2 fits and 3
    // does not.
    const UnitType* type = FindUnitType(code);
    const int32_t size = type != nullptr ? type->populationCost : 1;
    return gArmyCount[player] + size <= gArmyLimit[player];
}

// One creation for the player near the cell, the host giving it an id (message 250).
void SpawnForPlayer(int16_t player, uint32_t code, int32_t x, int32_t y, const SpellCastRecord& record,
                    int16_t experience, bool illusion) {
    UnitSpawnRecord spawn = UnitSpawnRecord::Request(player, code, x, y);
    // Codes that seek a cell as fliers have it settled here, and no spawn is sent when none is
    // free; other codes go out with the cell as given.
    if (SeeksCellAsFlier(code)) {
        const UnitType* type = FindUnitType(code);
        const int32_t size = type != nullptr ? FootprintSizeOf(*type) : 1;
        int32_t fx = -1;
        int32_t fy = -1;
        if (!FindFreeCellNear(x, y, fx, fy, kFlyingMovement, size)) return;
        spawn.tileX = static_cast<int16_t>(fx);
        spawn.tileY = static_cast<int16_t>(fy);
    }
    spawn.experience = experience;
    spawn.effectCode = record.targetSprite;
    spawn.effectAtCell = IsOneOf(record.targetSprite, kEffectsAtCell) ? 1 : 0;
    spawn.lifetimeMs = std::max(0, record.duration);
    if (illusion) std::strncpy(spawn.name, kIllusionName, kUnitSpawnNameSize - 1);
    SendUnitSpawnWithNewId(spawn);
}

void HostHeal(SpellCastRecord& record) {
    // Read before the loop, which overwrites the values with one result per target, slot 0 first.
    const int16_t amount = record.actionValues[0];
    for (int i = 0; i < record.targetCount; ++i) {
        const GameObject* target = FindTarget(record, i);
        int16_t hitPoints = 0;
        if (target != nullptr && IsLiving(*target)) {
            // The sum is formed in 32 bits, then held between 1 and the maximum: 45 plus 30 with a
            // maximum of 60 gives 60, and a negative amount cannot take a living target below 1.
            // Missing or dead targets get 0.
            const int32_t raised = static_cast<int32_t>(target->GetHitPoints()) + amount;
            hitPoints = static_cast<int16_t>(
                std::clamp<int32_t>(raised, 1, std::max<int16_t>(1, target->GetMaxHitPoints(kCurrentValue))));
        }
        record.actionValues[i] = hitPoints;
    }
    record.hostTime = static_cast<int32_t>(PlatformTimeMs());
}

void HostRaiseDead(const SpellCastRecord& record) {
    const int16_t player = record.casterPlayer;
    for (int i = 0; i < record.targetCount; ++i) {
        const Unit* dead = FindUnitTarget(record, i);
        // Passed over are targets that are gone or alive, illusions, and units with a nonzero
        // expiry time.
        if (dead == nullptr || IsLiving(*dead) || dead->IsIllusion() || dead->Special().expiryTime != 0) continue;
        const uint32_t code = dead->GetCode();
        // Lack of room ends the whole raise: later corpses are not tried, even if they would take
        // less.
        if (!HasArmyRoom(player, code)) return;
        const MapSprite* sprite = dead->GetSprite();
        const int32_t x = sprite != nullptr ? sprite->GetTileColumn() : record.cellX[i];
        const int32_t y = sprite != nullptr ? sprite->GetTileRow() : record.cellY[i];
        SpawnForPlayer(player, code, x, y, record, 0, false);
    }
}

void HostSummon(const SpellCastRecord& record, bool illusions) {
    // Only the low byte holds the count, so 0x0103 means 3; the cap keeps the cell index within
    // the record's 24.
    const int count = std::min<int>(record.actionValues[0] & 0xFF, kSpellEffectTargets);
    for (int i = 0; i < count; ++i) {
        if (!HasArmyRoom(record.casterPlayer, record.code)) return;
        SpawnForPlayer(record.casterPlayer, record.code, record.cellX[i], record.cellY[i], record,
                       record.actionValues[1], illusions);
    }
}

void HostSpellBuilding(const SpellCastRecord& record) {
    BuildingBySpellRecord building;
    building.player = record.casterPlayer;
    building.code = record.code;
    building.tileX = record.cellX[0];
    building.tileY = record.cellY[0];
    building.effectCode = record.targetSprite;
    building.lifetimeMs = std::max(0, record.duration);
    SendBuildingBySpellWithNewId(building);
}

void HostTeleport(SpellCastRecord& record) {
    for (int i = 0; i < record.targetCount; ++i) {
        const Unit* unit = FindUnitTarget(record, i);
        if (unit == nullptr || !IsLiving(*unit) || unit->Type() == nullptr || unit->GetSprite() == nullptr) continue;
        const UnitType& type = *unit->Type();
        int32_t x = -1;
        int32_t y = -1;
        // The record's cells are the wanted destinations going in and the settled ones coming out,
        // so the broadcast carries one result for all machines. Targets skipped above keep the
        // cell they came with.
        if (!FindFreeCellNear(record.cellX[i], record.cellY[i], x, y, type.movementClass, FootprintSizeOf(type))) {
            // Nowhere to go: the target stays where it stands.
            x = unit->GetSprite()->GetTileColumn();
            y = unit->GetSprite()->GetTileRow();
        }
        record.cellX[i] = static_cast<int16_t>(x);
        record.cellY[i] = static_cast<int16_t>(y);
    }
}

void HostDamage(const SpellCastRecord& record, GameObject* caster) {
    // Value 0 is the damage, the low byte of value 1 the grade and value 2 the damage kind. Unlike
    // a heal, nothing is written back: the loss is applied here on the host.
    const int16_t damage = record.actionValues[0];
    const auto grade = static_cast<uint8_t>(record.actionValues[1]);
    const int16_t damageKind = record.actionValues[2];
    for (int i = 0; i < record.targetCount; ++i) {
        GameObject* target = FindTarget(record, i);
        if (target == nullptr || !IsLiving(*target)) continue;
        DefenseRows rows{};
        target->GetDefense(rows, kCurrentValue);
        const int16_t loss = ScaleDamageByGrade(damage, grade, damageKind, rows);
        target->SetHitPoints(static_cast<int16_t>(std::max(0, target->GetHitPoints() - loss)), caster, 0);
    }
}

void HostBanish(const SpellCastRecord& record, GameObject* caster) {
    const int16_t highestLevel = record.actionValues[0];
    for (int i = 0; i < record.targetCount; ++i) {
        Unit* unit = FindUnitTarget(record, i);
        // The level in value 0 is still banished: with 5, a level 5 unit falls and a level 6 one
        // stays.
        if (unit == nullptr || !IsLiving(*unit) || unit->GetLevel() > highestLevel) continue;
        unit->SetHitPoints(0, caster, 0);
    }
}

// A unit that does not resist is taken from play and a neutral head of livestock stands in its
// place; each target's value says whether that happened.
void HostMutate(SpellCastRecord& record) {
    // Saved first because the loop writes each target's outcome over the values, including this
    // one.
    const int16_t strength = record.actionValues[0];
    for (int i = 0; i < record.targetCount; ++i) {
        Unit* unit = FindUnitTarget(record, i);
        record.actionValues[i] = 0;
        if (unit == nullptr || !IsLiving(*unit) || unit->IsHero() || unit->IsLivestock()) continue;
        const int32_t roll = RollDice(1, 100, 0);
        // Resistance equal to the strength holds on a roll of 50 or less, and each point of
        // difference shifts that by 5. Resistance 12 against strength 10 gives 60, so a roll of 60
        // resists and 61 mutates.
        if ((unit->GetResistance(kCurrentValue) - strength + 10) * 5 >= roll) continue;
        const uint32_t mask = unit->GetAbilityMask();
        const uint32_t code = (mask & kGoatAbility) != 0    ? kLivestockGoat
                              : (mask & kCowAbilities) != 0 ? kLivestockCow
                                                            : kLivestockSheep;
        const MapSprite* sprite = unit->GetSprite();
        const int32_t x = sprite != nullptr ? sprite->GetTileColumn() : record.cellX[i];
        const int32_t y = sprite != nullptr ? sprite->GetTileRow() : record.cellY[i];
        // Cell and ability flags are taken before this, since the unit need not remain usable once
        // its removal is sent.
        SendRemoveUnit(static_cast<int16_t>(unit->GetId()), unit->GetOwner(), 0);
        SendUnitSpawnWithNewId(UnitSpawnRecord::Request(kNeutralOwner, code, x, y));
        record.actionValues[i] = 1;
    }
}

// False for a table entry that does not exist.
bool HostTransform(const SpellCastRecord& record) {
    const int16_t entry = record.actionValues[0];
    // A bad entry fails the whole cast: the caller returns false in turn and the record is not
    // broadcast.
    if (entry < 0 || entry >= kTransformCodeCount) return false;
    int made = 0;
    // The limit counts units actually changed, not targets seen, so skipped heroes or illusions
    // use up none of the 15.
    for (int i = 0; i < record.targetCount && made < kMostTransformed; ++i) {
        const Unit* unit = FindUnitTarget(record, i);
        if (unit == nullptr || !IsLiving(*unit) || unit->IsHero() || unit->IsIllusion() || unit->IsLivestock() ||
            unit->HasOwnPicture() || unit->GetSprite() == nullptr) {
            continue;
        }
        MorphRecord morph;
        morph.oldId = static_cast<int16_t>(unit->GetId());
        morph.newId = -1;
        morph.player = static_cast<uint8_t>(unit->GetOwner());
        morph.code = kTransformCodes[entry];
        morph.tileX = static_cast<uint8_t>(unit->GetSprite()->GetTileColumn());
        morph.tileY = static_cast<uint8_t>(unit->GetSprite()->GetTileRow());
        SendMorphWithNewId(morph);
        ++made;
    }
    return true;
}

}  // namespace

bool SpellCastRecord::IsWellFormed() const {
    if (!IsValidSide(casterPlayer) || hostFirst > 1 || includeCaster > 1) return false;
    // Bounds the target count before the loop below uses it to index the arrays.
    if (targetCount > kSpellEffectTargets || timedEffectCount > kSpellEffectTimedEffects) return false;
    if (sideFilter > kSpellSideEnemy || objectFilter > kSpellObjectsBuildings) return false;
    if (hitPointFilter > kSpellHitPointsLiving) return false;
    if (std::find(std::begin(kKnownActions), std::end(kKnownActions), action) == std::end(kKnownActions)) return false;
    if (duration < 0 || duration > kSpellEffectMaxDurationMs || spriteMode < -1) return false;
    for (int i = 0; i < targetCount; ++i) {
        if (!IsValidSide(targetPlayers[i])) return false;
    }
    return true;
}

void SpellCastRecord::TargetCaster(const Unit& caster) {
    // Replaces the target list with the caster alone. Without a sprite the cells keep their former
    // values.
    targetCount = 1;
    targetPlayers[0] = static_cast<uint8_t>(caster.GetOwner());
    targetIds[0] = static_cast<int16_t>(caster.GetId());
    if (const MapSprite* sprite = caster.GetSprite(); sprite != nullptr) {
        cellX[0] = sprite->GetTileColumn();
        cellY[0] = sprite->GetTileRow();
    }
}

bool RunSpellEffectHostPart(SpellCastRecord& record) {
    // Cleared before the record is broadcast: with the mark still set, ApplySpellEffect would take
    // it for a new request, and receivers would never reach the part that applies it.
    record.hostFirst = 0;
    // Without a caster only the point's sprite plays; nothing is picked or rolled.
    if (record.casterId == -1) return true;
    GameObject* caster = gObjects != nullptr ? gObjects->FindById(record.casterId, record.casterPlayer) : nullptr;
    // False means no broadcast: the caster is gone, a day and night change is already running, or
    // the transform entry does not exist.
    if (caster == nullptr) return false;
    // With radius 0 the targets named in the request are used as they came.
    if (record.radius > 0) CollectAreaTargets(record, *caster);

    switch (record.action) {
        case kSpellActionHeal:
        case kSpellActionHealAndCure: HostHeal(record); break;
        case kSpellActionWeather:
            if (gWorldEffects != nullptr && gWorldEffects->IsDayNightTransitionRunning()) return false;
            break;
        case kSpellActionRaiseDead: HostRaiseDead(record); break;
        case kSpellActionSummon:
        case kSpellActionRaiseFromBones: HostSummon(record, false); break;
        case kSpellActionIllusions: HostSummon(record, true); break;
        case kSpellActionSpellBuilding: HostSpellBuilding(record); break;
        // The host's roll travels in value 3, so all machines get the same number instead of
        // rolling apart.
        case kSpellActionMissiles: record.actionValues[3] = static_cast<int16_t>(RollDice(1, 100, 0)); break;
        case kSpellActionTeleport: HostTeleport(record); break;
        case kSpellActionDamage: HostDamage(record, caster); break;
        case kSpellActionBanish: HostBanish(record, caster); break;
        case kSpellActionMutate: HostMutate(record); break;
        case kSpellActionTransform:
            if (!HostTransform(record)) return false;
            break;
        default: break;
    }
    return true;
}

void ApplySpellEffect(GameMessage* message) {
    auto record = ReadRecord<SpellCastRecord>(message);
    // Requests and completed broadcasts both pass this check, before any host work indexes arrays
    // by the record's counts and sides.
    if (!record.IsWellFormed()) {
        CountDroppedMessage();
        return;
    }
    if (record.hostFirst != 0) {
        // Only the host completes a record; the requester sees it when the host broadcasts.
        if (!IsHostMachine() || !RunSpellEffectHostPart(record)) return;
        SendToAll(record);
        return;
    }
    ApplySpellEffectRecord(record);
}

/*
 * Sets up a unit's sprite from its type code, answers for its anchors and pictures, keeps the fog
 * round it current and packs its walk, attack and special-animation messages. The constructor
 * first resolves the code to a row of the type table, because the type record, the sprite index,
 * the flags and the frame counts all depend on that row. Idle timing rests on nextIdleFrameTime,
 * which the constructor and StopAnimation set from the game clock. The senders read the owning
 * unit and send nothing without one.
 */
#include "map/UnitSprite.h"

#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
#include "engine/sprites/SpriteSet.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "net/AttackStartMessage.h"
#include "net/MessageRecord.h"
#include "net/PlayerState.h"
#include "net/SpecialAnimationMessage.h"
#include "net/UnitStepMessage.h"
#include "rules/CombatResolution.h"
#include "rules/GameDataTables.h"
#include "rules/ResearchState.h"
#include "rules/SideRecord.h"
#include "rules/TypeCodeTables.h"
#include "rules/UnitType.h"
#include "scenario/GameMode.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstring>

// StartAttackAnimation clamps the rate to 0-99 and splits the entry evenly over the action's
// frames, so a higher rate shortens the whole blow. Rate 20 gives 550 ms, or 55 ms a frame for ten
// frames.
const int32_t kAttackTimeByRate[kAttackRateEntries] = {
    3000, 2500, 2300, 2100, 1900, 1700, 1500, 1400, 1300, 1200, 1100, 1000, 950, 900, 850, 800,  // 0
    750, 700, 650, 600, 550, 500, 475, 450, 425, 415, 400, 375, 350, 325, 300, 250,  // 16
    248, 246, 244, 242, 240, 238, 236, 234, 232, 230, 228, 226, 224, 222, 220, 218,  // 32
    216, 214, 212, 210, 208, 206, 204, 202, 200, 198, 196, 194, 192, 190, 188, 186,  // 48
    184, 182, 180, 178, 176, 174, 172, 170, 168, 166, 164, 162, 160, 158, 156, 154,  // 64
    152, 150, 148, 146, 144, 142, 140, 138, 136, 134, 132, 130, 128, 126, 124, 122,  // 80
    120, 118, 116, 114,  // 96
};

// Spread over the frames so that neighbours in the sequence differ for any walk of 2 to 16 frames.
const int16_t kWalkStartFrames[kWalkStartFrameCount] = {0, 5, 10, 15, 3, 8, 13, 2, 7, 12, 1, 6, 11, 4, 9, 14};
// The next entry of kWalkStartFrames. StartWalkStep moves it on only when a walk starts afresh,
// not between the steps of one walk, and wraps it at 16.
int16_t gStartFrameCursor = 0;
GAME_STATE(gStartFrameCursor);
int16_t gDeathAnimationCycle = 0;
GAME_STATE(gDeathAnimationCycle);

namespace {

constexpr int kHeroCodeCount = 8;
constexpr const char* kHeroCodes[kHeroCodeCount] = {"AEHX", "AHHX", "ADHX", "AUHX", "ABHX", "AOHX", "AWHX", "AKHX"};
constexpr int32_t kIdleDelayMs = 100;
constexpr int32_t kSlowIdleDelayMs = 160;
constexpr uint32_t kSlowIdleCode = MakeSpriteCode("AADR");
constexpr int32_t kPlacementFogMargin = 3;

bool CodeIn(uint32_t code, std::initializer_list<const char*> codes) {
    for (const char* c : codes) {
        if (MakeSpriteCode(c) == code) return true;
    }
    return false;
}

// Player-made heroes take the rows just after the standard types, which is what IsPlayerMadeHero
// tests, so the order of kHeroCodes matters. With 60 types, "ADHX" at place 2 gets row 62. An
// unknown code gives -1.
int16_t TypeRowOf(uint32_t code) {
    for (int i = 0; i < kHeroCodeCount; ++i) {
        if (MakeSpriteCode(kHeroCodes[i]) == code) return static_cast<int16_t>(gUnitTypeCount + i);
    }
    for (int16_t i = 0; i < gUnitTypeCount && i < kUnitTypeSlots; ++i) {
        if (gUnitTypes[i].code == code) return i;
    }
    return -1;
}

bool IsHeroCode(uint32_t code) {
    for (const char* c : kHeroCodes) {
        if (MakeSpriteCode(c) == code) return true;
    }
    return false;
}

// Limits a value to a one-byte message field; negatives become 0. The maximum itself must fit in a
// byte, or the cast would cut off its high bits.
uint8_t Saturate(int32_t value, int32_t max) { return static_cast<uint8_t>(std::clamp(value, 0, max)); }

}  // namespace

uint16_t AnimationFlagsOf(const UnitType& type) {
    return type.spriteFlags;
}

UnitSprite::UnitSprite(uint32_t unitCode, int32_t startAction, int32_t startFacing, int32_t startFrame, int32_t serialId)
    : MapSprite(unitCode, startAction, startFacing, startFrame, serialId) {
    sight = 10;
    sightRange = 10;
    sightShape = 4;
    spriteCategory = 0;
    typeIndex = TypeRowOf(unitCode);
    const int16_t remainsClass =
        IsHeroCode(unitCode) ? 1 : (TypeRecord() != nullptr ? TypeRecord()->deathEffectKind : 0);
    spriteIndex = gSprites != nullptr && typeIndex >= 0 ? gSprites->GetCategoryIndex(kSpriteCategoryUnits, typeIndex)
                                                        : kSpriteNoIndex;
    kind = kSpriteKindUnit;
    if (remainsClass == 1) {
        static constexpr const char* kRemains[3] = {"EDTH", "EDT1", "EDT2"};
        // The cycle moves on before it is used, so from 0 the next three units get "EDT1", "EDT2"
        // and "EDTH". Classes outside 1-5 keep a code of 0.
        gDeathAnimationCycle = static_cast<int16_t>((gDeathAnimationCycle + 1) % 3);
        deathAnimationCode = MakeSpriteCode(kRemains[gDeathAnimationCycle]);
    } else if (remainsClass >= 2 && remainsClass <= 5) {
        deathAnimationCode = MakeSpriteCode("EDTH");
    }
    idleFrames = FrameCountOf(kUnitActionStand);
    idleLoop = idleFrames > 1 ? 1 : 0;
    if (idleLoop != 0) nextIdleFrameTime = gGameTimeMs + IdleFrameDelay();
    singleFacing = CodeIn(unitCode, {"AAEA", "AAEF", "AAEW"}) ? 1 : 0;
    jolting = CodeIn(unitCode, {"ASBA", "ASCA", "ADNX"}) ? 1 : 0;
    sparklesOn = IsShipCode(unitCode) || CodeIn(unitCode, {"AAEW"}) ? 1 : 0;
    sparkleCount = 0;
    const bool fogOrShroud = gFogOfWar != nullptr && (gFogOfWar->IsFogEnabled() || gFogOfWar->IsShroudEnabled());
    // Nothing hides units in the editor or with both fog and shroud off, so the sprite starts as
    // seen.
    if (gGameMode == kGameModeEditor || gFogOfWar == nullptr || !fogOrShroud) seen = 1;
}

UnitSprite::~UnitSprite() {
    if (inRow != 0 && gScene != nullptr) gScene->RemoveFromRow(this);
}

Unit* UnitSprite::OwnerUnit() const { return ObjectCast<Unit>(owner); }

// Null for an unknown code or a row past the table, so callers need a fallback.
const UnitType* UnitSprite::TypeRecord() const {
    return typeIndex >= 0 && typeIndex < kUnitTypeSlots ? &gUnitTypes[typeIndex] : nullptr;
}

uint16_t UnitSprite::AnimationFlags() const {
    const UnitType* type = TypeRecord();
    return type != nullptr ? AnimationFlagsOf(*type) : 0;
}

bool UnitSprite::IsSinglePicture() const { return (AnimationFlags() & kSpriteFlagOneFacing) != 0; }

bool UnitSprite::IsPlayerMadeHero() const { return typeIndex >= gUnitTypeCount; }

int32_t UnitSprite::FrameCountOf(int32_t which) const {
    return gSprites != nullptr ? gSprites->GetFrameCount(spriteIndex, static_cast<int16_t>(which)) : 0;
}

int32_t UnitSprite::IdleFrameDelay() const { return code == kSlowIdleCode ? kSlowIdleDelayMs : kIdleDelayMs; }

// Acts only for the local player's units. The radius is sight plus the side's bonus plus the
// margin: 10 + 2 + 3 gives 15. The side is checked before it indexes gSightBonus.
void UnitSprite::MarkFog(int32_t x, int32_t y, int32_t margin) const {
    if (gFogOfWar == nullptr || owner == nullptr || owner->GetOwner() != gLocalPlayer) return;
    const int16_t player = owner->GetOwner();
    const int32_t bonus = IsValidSide(player) ? gSightBonus[player] : 0;
    gFogOfWar->MarkAreaForRecheck(x, y, bonus + sight + margin);
}

void UnitSprite::SetPosition(int32_t x, int32_t y, GameObject* newOwner) {
    // Runs first because MarkFog reads the tile and owner as this call leaves them.
    MapSprite::SetPosition(x, y, newOwner);
    MarkFog(tileX, tileY, kPlacementFogMargin);
}

void UnitSprite::StopAnimation() {
    MapSprite::StopAnimation();
    // Without a fresh delay an old time could already have passed, and the idle loop would jump on
    // at once.
    if (idleLoop != 0) nextIdleFrameTime = gGameTimeMs + IdleFrameDelay();
}

// A negative index stands for the current facing. Unknown types, player-made heroes and facings
// outside the table give 0.
int32_t UnitSprite::AnchorX(int32_t index) const {
    const UnitType* type = TypeRecord();
    if (type == nullptr || IsPlayerMadeHero()) return 0;
    const int32_t f = index < 0 ? facing : index;
    return f >= 0 && f < kUnitFacingCount ? type->facingPoints[f].x : 0;
}

int32_t UnitSprite::AnchorY(int32_t index) const {
    const UnitType* type = TypeRecord();
    if (type == nullptr || IsPlayerMadeHero()) return 0;
    const int32_t f = index < 0 ? facing : index;
    return f >= 0 && f < kUnitFacingCount ? type->facingPoints[f].y : 0;
}

// Unlike AnchorX and AnchorY, this reads anchorPoints and does not exclude player-made heroes.
// Without a usable record or facing it gives the bare pixel position. Either result pointer may be
// null.
void UnitSprite::GetPixelPosition(int32_t index, int32_t* x, int32_t* y) const {
    int32_t ax = 0;
    int32_t ay = 0;
    const UnitType* type = TypeRecord();
    const int32_t f = index < 0 ? facing : index;
    if (type != nullptr && f >= 0 && f < kUnitFacingCount) {
        ax = type->anchorPoints[f].x;
        ay = type->anchorPoints[f].y;
    }
    if (x != nullptr) *x = pixelX + ax;
    if (y != nullptr) *y = pixelY + ay;
}

// --- messages ---

void UnitSprite::SendWalkStep(int32_t tx, int32_t ty) {
    Unit* unit = OwnerUnit();
    if (unit == nullptr) return;
    UnitStepRecord record;
    // The record's fields are narrow: the player keeps three bits, the speed is limited, the id
    // keeps its low 16 bits and each tile coordinate one byte.
    record.player = static_cast<uint8_t>(unit->GetOwner() & 7);
    record.speed = Saturate(unit->GetStepSpeed(), kUnitStepMaxSpeed);
    record.id = static_cast<int16_t>(unit->GetId() & 0xFFFF);
    record.tileX = static_cast<uint8_t>(tx);
    record.tileY = static_cast<uint8_t>(ty);
    SendUnitStep(record);
}

void UnitSprite::SendSpecialAnimationMessage() {
    Unit* unit = OwnerUnit();
    if (unit == nullptr) return;
    SpecialAnimationRecord record;
    record.id = static_cast<int16_t>(unit->GetId() & 0xFFFF);
    record.tileX = static_cast<uint8_t>(tileX);
    record.tileY = static_cast<uint8_t>(tileY);
    SendToAll(record);
}

// A unit without a target sends nothing. A target without a sprite is sent with tile (0, 0).
void UnitSprite::SendAttack(int32_t attackFacing) {
    Unit* unit = OwnerUnit();
    if (unit == nullptr) return;
    GameObject* target = unit->GetTarget();
    if (target == nullptr) return;
    AttackValues values{};
    unit->GetAttackValues(values, kCurrentValue);
    AttackStartRecord record;
    record.attackerId = static_cast<uint16_t>(unit->GetId() & kAttackIdMask);
    record.targetId = static_cast<uint16_t>(target->GetId() & kAttackIdMask);
    record.attackerPlayer = static_cast<uint8_t>(unit->GetOwner() & 0xF);
    record.sequence = static_cast<uint8_t>(NextSequenceNumber());
    record.rate = Saturate(unit->GetCurrentSpeed(), kAttackMaxRate);
    record.attackerTileX = static_cast<uint8_t>(tileX);
    record.attackerTileY = static_cast<uint8_t>(tileY);
    const MapSprite* targetSprite = target->GetSprite();
    record.targetTileX = static_cast<uint8_t>(targetSprite != nullptr ? targetSprite->tileX : 0);
    record.targetTileY = static_cast<uint8_t>(targetSprite != nullptr ? targetSprite->tileY : 0);
    record.roll = static_cast<uint8_t>(RollDice(1, 100, 0));
    record.missileParameter = Saturate(values.range, kAttackMaxMissileParameter);
    record.facing = static_cast<uint8_t>(attackFacing & 7);
    record.targetPlayer = static_cast<uint8_t>(target->GetOwner() & 7);
    record.attackStyle = Saturate(values.damageKind, kAttackMaxStyle);
    // At range 1 or less the blow is resolved here, so its damage, outcome and grade travel in the
    // message. Longer attacks send the attacker's damage value and leave outcome and grade at the
    // record's defaults.
    if (unit->Stats().attack.range <= 1) {
        AttackResult result{};
        ResolveAttack(unit, target, result);
        record.value = static_cast<uint16_t>(std::clamp<int32_t>(result.damage, 0, kAttackMaxValue));
        record.outcome = result.outcome;
        record.grade = static_cast<uint8_t>(result.second & 7);
    } else {
        record.value = static_cast<uint16_t>(std::clamp<int32_t>(values.damage, 0, kAttackMaxValue));
    }
    SendAttackStart(record);
}

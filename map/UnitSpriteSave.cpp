// What a unit sprite stores: the scenario record "ARMH" and the saved-game chunk "SDSA" with the
// looping effects riding on it, and the restore from a checked "SDSA" body.

#include "map/UnitSprite.h"

#include "engine/core/LittleEndian.h"
#include "engine/sprites/SpriteSet.h"
#include "map/SpriteChunks.h"
#include "rules/UnitStats.h"
#include "world/GameObject.h"
#include "world/Unit.h"

#include <cstring>

namespace {

// Offsets in the "SDSA" body.
constexpr int kCodeAt = 0;
constexpr int kPlayerAt = 4;
constexpr int kPixelXAt = 8;
constexpr int kPixelYAt = 12;
constexpr int kStatsAt = 16;
constexpr int kFrameAt = 132;
constexpr int kFacingAt = 136;
constexpr int kActionAt = 140;
constexpr int kVisionAt = 144;
constexpr int kReserved0At = 156;
constexpr int kReserved1At = 160;
constexpr int kReservedByteAt = 164;
constexpr int kActionOverrideAt = 165;
constexpr int kLastStepAt = 168;
constexpr int kCurrentStepAt = 172;
constexpr int kTargetTileAt = 176;
constexpr int kFootprintAt = 180;
constexpr int kSoundCounterAt = 182;
constexpr int kIdleLoopAt = 184;
constexpr int kIdleFramesAt = 188;
constexpr int kNextIdleAt = 192;
constexpr int kSingleFacingAt = 196;
constexpr int kSerialAt = 200;
constexpr int kHiddenWithParentAt = 204;
constexpr int kSeenAt = 205;
constexpr int kFlashEffectAt = 206;
constexpr int kFlashEndAt = 208;
constexpr int kReservedWordAt = 212;
constexpr int kPlayingAt = 214;

constexpr int kHighestAction = kSpriteActionCount - 1;
constexpr int kFacings = 8;

}  // namespace

void UnitSprite::WriteRecord(FILE* file) {
    uint8_t body[kUnitScenarioRecordSize] = {};
    StoreU32(body, code);
    StoreU32(body + 4, kScenarioCreatingPlayer);
    StoreI32(body + 8, pixelX);
    StoreI32(body + 12, pixelY);
    if (const Unit* unit = OwnerUnit()) EncodeUnitStats(unit->Stats(), body + 16);
    // The scenario writer notices failed writes on its file; the record has no answer.
    (void)WriteSpriteChunk(file, "ARMH", body, sizeof body);
}

void UnitSprite::EncodeSavedState(uint8_t (&body)[kSavedUnitSpriteSize]) const {
    std::memset(body, 0, sizeof body);
    const Unit* unit = OwnerUnit();
    StoreU32(body + kCodeAt, code);
    StoreI32(body + kPlayerAt, owner != nullptr ? owner->GetOwner() : kNeutralOwner);
    StoreI32(body + kPixelXAt, pixelX);
    StoreI32(body + kPixelYAt, pixelY);
    if (unit != nullptr) EncodeUnitStats(unit->Stats(), body + kStatsAt);
    // Livestock on the move is kept standing: its walk is not restored.
    const bool walkingLivestock = unit != nullptr && unit->IsLivestock() && action == kUnitActionWalk;
    StoreI32(body + kFrameAt, walkingLivestock ? 0 : frame);
    StoreI32(body + kFacingAt, facing);
    StoreI32(body + kActionAt, walkingLivestock ? 0 : action);
    StoreI16(body + kVisionAt, sight);
    body[kVisionAt + 2] = visionFlag;
    StoreI16(body + kVisionAt + 4, visionReserved);
    StoreI16(body + kVisionAt + 6, visionValue);
    StoreI16(body + kVisionAt + 8, sightShape);
    StoreI32(body + kReserved0At, reserved0);
    StoreI32(body + kReserved1At, reserved1);
    body[kReservedByteAt] = reservedByte;
    body[kActionOverrideAt] = actionOverride;
    StoreI32(body + kLastStepAt, lastStep);
    StoreI32(body + kCurrentStepAt, currentStep);
    StoreI16(body + kTargetTileAt, targetTileX);
    StoreI16(body + kTargetTileAt + 2, targetTileY);
    StoreI16(body + kFootprintAt, footprintSize);
    StoreI16(body + kSoundCounterAt, soundCounter);
    body[kIdleLoopAt] = idleLoop;
    StoreI32(body + kIdleFramesAt, idleFrames);
    StoreI32(body + kNextIdleAt, nextIdleFrameTime);
    body[kSingleFacingAt] = singleFacing;
    StoreI32(body + kSerialAt, serial);
    body[kHiddenWithParentAt] = hiddenWithParent;
    body[kSeenAt] = seen;
    StoreI16(body + kFlashEffectAt, flashEffect);
    StoreI32(body + kFlashEndAt, flashEnd);
    StoreI16(body + kReservedWordAt, reservedWord);
    body[kPlayingAt] = playing;
}

bool UnitSprite::Save(FILE* file) {
    uint8_t body[kSavedUnitSpriteSize];
    EncodeSavedState(body);
    if (!WriteSpriteChunk(file, "SDSA", body, sizeof body)) return false;
    if (!WriteLoopingChildren(file, *this)) return false;
    return owner == nullptr || owner->Save(file);
}

void UnitSprite::RestoreSavedState(const uint8_t (&body)[kSavedUnitSpriteSize]) {
    facing = LoadI32(body + kFacingAt);
    frame = LoadI32(body + kFrameAt);
    action = LoadI32(body + kActionAt);
    sight = LoadI16(body + kVisionAt);
    visionFlag = body[kVisionAt + 2];
    visionReserved = LoadI16(body + kVisionAt + 4);
    visionValue = LoadI16(body + kVisionAt + 6);
    sightShape = LoadI16(body + kVisionAt + 8);
    reservedByte = body[kReservedByteAt];
    currentStep = LoadI32(body + kCurrentStepAt);
    lastStep = LoadI32(body + kLastStepAt);
    reserved0 = LoadI32(body + kReserved0At);
    reserved1 = LoadI32(body + kReserved1At);
    hiddenWithParent = body[kHiddenWithParentAt];
    seen = body[kSeenAt];
    flashEffect = LoadI16(body + kFlashEffectAt);
    flashEnd = LoadI32(body + kFlashEndAt);
    reservedWord = LoadI16(body + kReservedWordAt);
    // An idle act is a short flourish: the sprite comes back standing.
    if (action == kUnitActionIdleAct) {
        action = kUnitActionStand;
        frame = 0;
    }
    UpdateBounds();
    UpdateHitBox();
}

SavedUnitSprite DecodeSavedUnitSprite(const uint8_t (&body)[kSavedUnitSpriteSize]) {
    SavedUnitSprite saved;
    saved.code = LoadU32(body + kCodeAt);
    saved.player = LoadI32(body + kPlayerAt);
    saved.pixelX = LoadI32(body + kPixelXAt);
    saved.pixelY = LoadI32(body + kPixelYAt);
    saved.stats = DecodeUnitStats(body + kStatsAt);
    saved.action = LoadI32(body + kActionAt);
    saved.serial = LoadI32(body + kSerialAt);
    return saved;
}

bool IsValidSavedUnitSprite(const uint8_t (&body)[kSavedUnitSpriteSize]) {
    const int32_t player = LoadI32(body + kPlayerAt);
    const int32_t action = LoadI32(body + kActionAt);
    const int32_t facing = LoadI32(body + kFacingAt);
    const int32_t frame = LoadI32(body + kFrameAt);
    const int32_t lastStep = LoadI32(body + kLastStepAt);
    const int32_t currentStep = LoadI32(body + kCurrentStepAt);
    const int32_t x = LoadI32(body + kPixelXAt);
    const int32_t y = LoadI32(body + kPixelYAt);
    return player >= 0 && player <= kNeutralOwner && action >= 0 && action <= kHighestAction && facing >= 0 &&
           facing < kFacings && frame >= 0 && frame <= INT16_MAX && lastStep >= 0 && lastStep < kKeyframeCapacity &&
           currentStep >= 0 && currentStep <= kKeyframeCapacity && x >= 0 && x <= INT16_MAX && y >= 0 &&
           y <= INT16_MAX;
}

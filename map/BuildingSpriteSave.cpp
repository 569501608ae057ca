// What a building sprite stores: the scenario record "BLDH", the saved-game chunk "SDSB" with the
// looping effects riding on it ("SDIE") and its fires ("SBFR"), and the checked reading of those
// chunks and the restore from them.

#include "map/BuildingSprite.h"

#include "engine/core/LittleEndian.h"
#include "engine/sprites/SpriteSet.h"
#include "map/SpriteChunks.h"
#include "map/TimedAnimationSprite.h"
#include "world/Building.h"
#include "world/GameObject.h"

#include <cstring>

namespace {

// Offsets in the "SDSB" body.
constexpr int kCodeAt = 0;
constexpr int kPlayerAt = 4;
constexpr int kPixelXAt = 8;
constexpr int kPixelYAt = 12;
constexpr int kFrameAt = 16;
constexpr int kFacingAt = 20;
constexpr int kActionAt = 24;
constexpr int kVisionAt = 28;
constexpr int kStatsAt = 40;
constexpr int kAnimatingAt = 148;
constexpr int kFrameCountAt = 150;
constexpr int kNextFrameAt = 152;
constexpr int kCollapsingAt = 156;
constexpr int kCentreTileAt = 158;
constexpr int kFadeLevelAt = 162;
constexpr int kFadeOnAt = 164;
constexpr int kFadeStepAt = 166;
constexpr int kFadeFromFrameAt = 168;
constexpr int kFadeToFrameAt = 172;
constexpr int kFadeFromActionAt = 176;
constexpr int kFadeToActionAt = 180;
constexpr int kFadeFlagAt = 184;
constexpr int kSerialAt = 188;
constexpr int kHiddenWithParentAt = 192;
constexpr int kSeenAt = 193;
constexpr int kFlashEffectAt = 194;
constexpr int kFlashEndAt = 196;
constexpr int kMessageSerialAt = 200;

// Offsets in the "BLDH" record.
constexpr int kRecordStatsAt = 24;

constexpr uint32_t kChunkHeadSize = 8;
constexpr int32_t kHighestAction = kSpriteActionCount - 1;
constexpr int32_t kFacings = 8;
constexpr int32_t kHighestPlayer = 6;
constexpr uint32_t kFireCodes[3] = {MakeSpriteCode("EF01"), MakeSpriteCode("EF02"), MakeSpriteCode("EF03")};
// More looping effects than this never ride on one building; a longer run is a damaged file.
constexpr int32_t kMaxChildEffects = kBuildingFireSlots * 4;

bool ReadExactly(FILE* file, uint8_t* out, size_t size) { return std::fread(out, 1, size, file) == size; }

bool IsFireCode(uint32_t code) {
    for (uint32_t fire : kFireCodes) {
        if (fire == code) return true;
    }
    return false;
}

bool FitsPixel(int32_t value) { return value >= 0 && value <= INT16_MAX; }

bool IsFadeAction(int32_t value) { return value >= -1 && value <= kHighestAction; }

}  // namespace

void BuildingSprite::WriteRecord(FILE* file) {
    uint8_t body[kBuildingScenarioRecordSize] = {};
    StoreU32(body, code);
    StoreI32(body + 4, action);
    StoreI32(body + 8, facing);
    StoreI32(body + 12, frame);
    StoreI32(body + 16, pixelX);
    StoreI32(body + 20, pixelY);
    if (const Building* building = OwnerBuilding()) EncodeBuildingStats(building->Stats(), body + kRecordStatsAt);
    // The scenario writer notices failed writes on its file; the record has no answer.
    (void)WriteSpriteChunk(file, "BLDH", body, sizeof body);
}

void BuildingSprite::EncodeSavedState(uint8_t (&body)[kSavedBuildingSpriteSize]) const {
    std::memset(body, 0, sizeof body);
    StoreU32(body + kCodeAt, code);
    StoreI32(body + kPlayerAt, owner != nullptr ? owner->GetOwner() : kHighestPlayer);
    StoreI32(body + kPixelXAt, pixelX);
    StoreI32(body + kPixelYAt, pixelY);
    StoreI32(body + kFrameAt, frame);
    StoreI32(body + kFacingAt, facing);
    StoreI32(body + kActionAt, action);
    StoreI16(body + kVisionAt, sight);
    body[kVisionAt + 2] = visionFlag;
    StoreI16(body + kVisionAt + 4, visionReserved);
    StoreI16(body + kVisionAt + 6, visionValue);
    StoreI16(body + kVisionAt + 8, sightShape);
    if (const Building* building = OwnerBuilding()) EncodeBuildingStats(building->Stats(), body + kStatsAt);
    body[kAnimatingAt] = animating;
    StoreI16(body + kFrameCountAt, frameCount);
    StoreI32(body + kNextFrameAt, nextFrameTime);
    body[kCollapsingAt] = collapsing;
    StoreI16(body + kCentreTileAt, centreTileX);
    StoreI16(body + kCentreTileAt + 2, centreTileY);
    StoreI16(body + kFadeLevelAt, crossFadeLevel);
    body[kFadeOnAt] = crossFadeOn;
    StoreI16(body + kFadeStepAt, crossFadeStep);
    StoreI32(body + kFadeFromFrameAt, fadeFromFrame);
    StoreI32(body + kFadeToFrameAt, fadeToFrame);
    StoreI32(body + kFadeFromActionAt, fadeFromAction);
    StoreI32(body + kFadeToActionAt, fadeToAction);
    body[kFadeFlagAt] = fadeFlag;
    StoreI32(body + kSerialAt, serial);
    body[kHiddenWithParentAt] = hiddenWithParent;
    body[kSeenAt] = seen;
    StoreI16(body + kFlashEffectAt, flashEffect);
    StoreI32(body + kFlashEndAt, flashEnd);
    StoreI16(body + kMessageSerialAt, messageSerial);
}

bool BuildingSprite::Save(FILE* file) {
    uint8_t body[kSavedBuildingSpriteSize];
    EncodeSavedState(body);
    if (!WriteSpriteChunk(file, "SDSB", body, sizeof body)) return false;
    if (!WriteLoopingChildren(file, *this)) return false;
    // The reader takes the fires in slot order, so the first empty slot ends them.
    for (int32_t i = 0; i < kBuildingFireSlots && effectSprites[i] != nullptr; ++i) {
        uint8_t fire[kFireEffectBodySize];
        StoreI32(fire, i);
        StoreU32(fire + 4, effectSprites[i]->code);
        StoreI32(fire + 8, effectSprites[i]->serial);
        if (!WriteSpriteChunk(file, "SBFR", fire, sizeof fire)) return false;
    }
    return owner == nullptr || owner->Save(file);
}

void BuildingSprite::RestoreSavedState(const uint8_t (&body)[kSavedBuildingSpriteSize]) {
    action = LoadI32(body + kActionAt);
    facing = LoadI32(body + kFacingAt);
    sight = LoadI16(body + kVisionAt);
    visionFlag = body[kVisionAt + 2];
    visionReserved = LoadI16(body + kVisionAt + 4);
    visionValue = LoadI16(body + kVisionAt + 6);
    sightShape = LoadI16(body + kVisionAt + 8);
    animating = body[kAnimatingAt];
    frameCount = LoadI16(body + kFrameCountAt);
    nextFrameTime = LoadI32(body + kNextFrameAt);
    collapsing = body[kCollapsingAt];
    centreTileX = LoadI16(body + kCentreTileAt);
    centreTileY = LoadI16(body + kCentreTileAt + 2);
    crossFadeLevel = LoadI16(body + kFadeLevelAt);
    crossFadeOn = body[kFadeOnAt];
    crossFadeStep = LoadI16(body + kFadeStepAt);
    fadeFromFrame = LoadI32(body + kFadeFromFrameAt);
    fadeToFrame = LoadI32(body + kFadeToFrameAt);
    fadeFromAction = LoadI32(body + kFadeFromActionAt);
    fadeToAction = LoadI32(body + kFadeToActionAt);
    fadeFlag = body[kFadeFlagAt];
    frame = 0;
    UpdateBounds();
    SetHitBoxFromFrame(action);
}

SavedBuildingSprite DecodeSavedBuildingSprite(const uint8_t (&body)[kSavedBuildingSpriteSize]) {
    SavedBuildingSprite saved;
    saved.code = LoadU32(body + kCodeAt);
    saved.player = LoadI32(body + kPlayerAt);
    saved.pixelX = LoadI32(body + kPixelXAt);
    saved.pixelY = LoadI32(body + kPixelYAt);
    saved.stats = DecodeBuildingStats(body + kStatsAt);
    saved.serial = LoadI32(body + kSerialAt);
    return saved;
}

bool IsValidSavedBuildingSprite(const uint8_t (&body)[kSavedBuildingSpriteSize]) {
    const int32_t player = LoadI32(body + kPlayerAt);
    const int32_t action = LoadI32(body + kActionAt);
    const int32_t facing = LoadI32(body + kFacingAt);
    const int16_t frames = LoadI16(body + kFrameCountAt);
    // The restored cycle takes frames modulo the count.
    return player >= 0 && player <= kHighestPlayer && action >= 0 && action <= kHighestAction && facing >= 0 &&
           facing < kFacings && frames >= 1 && FitsPixel(LoadI32(body + kPixelXAt)) &&
           FitsPixel(LoadI32(body + kPixelYAt)) && IsFadeAction(LoadI32(body + kFadeFromActionAt)) &&
           IsFadeAction(LoadI32(body + kFadeToActionAt));
}

bool DecodeSavedFireEffect(const uint8_t (&body)[kFireEffectBodySize], SavedFireEffect& out) {
    out.slot = LoadI32(body);
    out.code = LoadU32(body + 4);
    out.serial = LoadI32(body + 8);
    return out.slot >= 0 && out.slot < kBuildingFireSlots && IsFireCode(out.code);
}

SavedBuildingSpriteResult ReadSavedBuildingSpriteChunks(FILE* file, uint32_t headLength,
                                                        SavedBuildingSpriteChunks& out) {
    out = SavedBuildingSpriteChunks{};
    constexpr auto kDamaged = SavedBuildingSpriteResult::kDamaged;
    if (file == nullptr || headLength != kSavedBuildingSpriteSize + kChunkHeadSize) return kDamaged;
    if (!ReadExactly(file, out.body, sizeof out.body) || !IsValidSavedBuildingSprite(out.body)) return kDamaged;
    out.sprite = DecodeSavedBuildingSprite(out.body);
    uint8_t* head = out.nextHead;
    if (!ReadExactly(file, head, kChunkHeadSize)) return kDamaged;
    while (std::memcmp(head, "SDIE", 4) == 0) {
        if (LoadU32(head + 4) != kChildEffectBodySize + kChunkHeadSize || out.childCount >= kMaxChildEffects) {
            return kDamaged;
        }
        uint8_t child[kChildEffectBodySize];
        if (!ReadExactly(file, child, sizeof child)) return kDamaged;
        out.children[out.childCount++] =
            SavedChildEffect{LoadI32(child), LoadI32(child + 4), LoadU32(child + 8), LoadI32(child + 12), child[16]};
        if (!ReadExactly(file, head, kChunkHeadSize)) return kDamaged;
    }
    while (std::memcmp(head, "SBFR", 4) == 0) {
        if (LoadU32(head + 4) != kFireEffectBodySize + kChunkHeadSize || out.fireCount >= kBuildingFireSlots) {
            return kDamaged;
        }
        uint8_t body[kFireEffectBodySize];
        SavedFireEffect fire;
        if (!ReadExactly(file, body, sizeof body) || !DecodeSavedFireEffect(body, fire)) return kDamaged;
        for (int32_t i = 0; i < out.fireCount; ++i) {
            if (out.fires[i].slot == fire.slot) return kDamaged;
        }
        out.fires[out.fireCount++] = fire;
        if (!ReadExactly(file, head, kChunkHeadSize)) return kDamaged;
    }
    return SavedBuildingSpriteResult::kRead;
}

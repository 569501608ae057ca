/*
 * Finds a feature's type and sprite from its code, cycles its frames, draws it and writes it out
 * in two chunk layouts. The constructor resolves the type first, because the sprite index and then
 * the frame count depend on it. Animate steps the frame and repaints when fog covers or uncovers
 * the tile, while Draw asks the fog again for itself and does not use the flag Animate keeps.
 */
#include "map/FeatureSprite.h"

#include "engine/core/LittleEndian.h"
#include "engine/core/Options.h"
#include "engine/sprites/SpriteSet.h"
#include "map/FogOfWar.h"
#include "map/MapTypes.h"
#include "map/SpriteChunks.h"
#include "rules/GameDataTables.h"

#include "engine/core/GameClock.h"

namespace {

constexpr int32_t kIdleFrameMs = 100;
constexpr int32_t kShadedDrawMode = 11;
// The darkened palette of things remembered under fog.
constexpr int32_t kFoggedPalette = 6;
constexpr uint32_t kFeatureRecordSize = 24;
constexpr uint32_t kSavedFeatureSize = 40;

}  // namespace

FeatureSprite::FeatureSprite(uint32_t code, int32_t action, int32_t facing, int32_t frame, int32_t serial)
    : MapSprite(code, action, facing, frame, serial) {
    spriteCategory = kSpriteCategoryFeatures;
    typeIndex = -1;
    for (int16_t i = 0; i < gFeatureTypeCount && i < kFeatureTypeSlots; ++i) {
        if (gFeatureTypes[i].code == code) {
            typeIndex = i;
            break;
        }
    }
    // A code outside the type table has no sprite and draws nothing.
    spriteIndex = gSprites != nullptr && typeIndex >= 0 ? gSprites->GetCategoryIndex(kSpriteCategoryFeatures, typeIndex)
                                                        : kSpriteNoIndex;
    const int32_t frames = gSprites != nullptr && spriteIndex >= 0 ? gSprites->GetFrameCount(spriteIndex, 0) : 0;
    // A sprite with one frame or none keeps animating at 0 and frameCount at 1, so the modulo in
    // Animate never divides by zero.
    if (frames > 1) {
        animating = 1;
        frameCount = static_cast<int16_t>(frames);
        nextFrameTime = gGameTimeMs + kIdleFrameMs;
    }
    kind = kSpriteKindFeature;
    visible = 1;
    seen = 1;
    shaded = 0;
}

FeatureSprite::~FeatureSprite() {
    if (inRow != 0) LeaveScene();
}

bool FeatureSprite::Animate(int32_t now) {
    if (FogEnabled(gFogOfWar)) {
        const uint8_t hidden = gFogOfWar->IsTileVisible(tileX, tileY) ? 0 : 1;
        if (hidden != hiddenAtTile) {
            hiddenAtTile = hidden;
            Invalidate();
        }
    }
    // The next deadline counts from now, so a late call steps once and does not catch up: with a
    // deadline of 100 and a call at 350, one frame passes and the next waits until after 450.
    if (animating != 0 && gOptions.spriteEffects == 1 && now > nextFrameTime && hiddenAtTile == 0) {
        nextFrameTime = now + kIdleFrameMs;
        frame = (frame + 1) % frameCount;
        Invalidate();
    }
    return true;
}

void FeatureSprite::Draw(const ViewRect* clip) {
    ViewRect area;
    if (!ClipToView(clip, area)) return;
    const int32_t palette = FogEnabled(gFogOfWar) && !gFogOfWar->IsTileVisible(tileX, tileY) ? kFoggedPalette : -1;
    DrawCurrentFrame(area, -1, shaded != 0 ? kShadedDrawMode : -1, -1, palette);
}

void FeatureSprite::WriteRecord(FILE* file) {
    uint8_t body[kFeatureRecordSize];
    StoreU32(body, code);
    StoreI32(body + 4, action);
    StoreI32(body + 8, facing);
    StoreI32(body + 12, frame);
    StoreI32(body + 16, pixelX);
    StoreI32(body + 20, pixelY);
    // Write failures are the scenario writer's to notice; the record has no answer.
    (void)WriteSpriteChunk(file, "FTRH", body, sizeof body);
}

bool FeatureSprite::Save(FILE* file) {
    // The fields end at byte 38; the zero fill gives the last two bytes a fixed value.
    uint8_t body[kSavedFeatureSize] = {};
    StoreU32(body, code);
    StoreI32(body + 4, action);
    StoreI32(body + 8, facing);
    StoreI32(body + 12, frame);
    StoreI32(body + 16, pixelX);
    StoreI32(body + 20, pixelY);
    StoreI32(body + 24, serial);
    body[28] = hiddenWithParent;
    body[29] = seen;
    StoreI16(body + 30, flashEffect);
    StoreI32(body + 32, flashEnd);
    StoreI16(body + 36, messageSerial);
    // The children follow their parent's chunk and are not written if that chunk fails.
    return WriteSpriteChunk(file, "SDSF", body, sizeof body) && WriteLoopingChildren(file, *this);
}

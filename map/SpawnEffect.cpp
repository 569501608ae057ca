/*
 * Creates effect animations on the map and plays the sound that goes with them. The object and
 * cell variants work out a tile and a pixel position, and all variants end in Spawn, which makes
 * the sprite and places it. The view test comes first and the sound last, so an effect that is not
 * made is not heard either. Callers must expect null: it is returned outside the view when
 * onlyInView is set, and without a scene or map.
 */
#include "map/SpawnEffect.h"

#include "audio/SoundSystem.h"
#include "audio/world/SceneSound.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "map/TimedAnimationSprite.h"
#include "world/GameObject.h"

namespace {

// Effects asked for only near the view are made within this many tiles around it.
constexpr int32_t kViewMargin = 4;
constexpr float kCentrePan = 64.0f;
constexpr int32_t kFullVolume = 127;

// Works in tiles, with the far edge excluded: a view from column 10 that is 20 wide takes columns
// 6 to 33. Without a map nothing is near.
bool NearView(int32_t tileX, int32_t tileY) {
    if (gMap == nullptr) return false;
    const int32_t left = gMap->ViewOriginX(0);
    const int32_t top = gMap->ViewOriginY(0);
    return tileX >= left - kViewMargin && tileX < left + gMap->ViewWidthInTiles() + kViewMargin &&
           tileY >= top - kViewMargin && tileY < top + gMap->ViewHeightInTiles() + kViewMargin;
}

// Plays at full volume from the centre wherever the effect is; silent without a sound system.
void PlayOnce(const char* sound) {
    if (gSoundSystem != nullptr) (void)gSoundSystem->PlaySoundOnce(sound, 0, kCentrePan, kFullVolume, kSoundSourceEffects);
}

TimedAnimationSprite* Spawn(int32_t tileX, int32_t tileY, int32_t pixelX, int32_t pixelY, uint32_t code, bool oneShot,
                            int32_t rowOffset, bool alwaysLit) {
    // Without a scene nothing would own the sprite.
    if (gScene == nullptr || gMap == nullptr) return nullptr;
    auto* effect = new TimedAnimationSprite(code, 0, 0, 0, oneShot, -1);
    effect->SetPosition(pixelX, pixelY, nullptr);
    // The offset goes into the tile only, after the position is set; the pixel position handed to
    // SetPosition does not include it.
    if (rowOffset != 0) effect->SetTile(tileX, tileY + rowOffset);
    if (alwaysLit) effect->alwaysLit = 1;
    return effect;
}

}  // namespace

// Takes position and tile from the object's sprite, so an object without one gets no effect.
TimedAnimationSprite* SpawnEffectAtObject(GameObject* object, uint32_t code, bool atHotSpot, bool oneShot,
                                          int32_t rowOffset, bool onlyInView, const char* sound, bool soundAtCell,
                                          bool alwaysLit) {
    const MapSprite* sprite = object != nullptr ? object->GetSprite() : nullptr;
    if (sprite == nullptr) return nullptr;
    int32_t x = sprite->pixelX;
    int32_t y = sprite->pixelY;
    // The sprite's own pixel position is its hot spot; taking off the base offset gives the other
    // anchor.
    if (!atHotSpot) {
        x -= sprite->baseOffsetX;
        y -= sprite->baseOffsetY;
    }
    const int32_t tx = sprite->tileX;
    const int32_t ty = sprite->tileY;
    // Tests the object's tile without rowOffset.
    if (onlyInView && !NearView(tx, ty)) return nullptr;
    TimedAnimationSprite* effect = Spawn(tx, ty, x, y, code, oneShot, rowOffset, alwaysLit);
    if (effect == nullptr) return nullptr;
    if (sound != nullptr) {
        if (!soundAtCell) {
            PlayOnce(sound);
        } else if (gFogOfWar == nullptr || gFogOfWar->IsCellShown(tx, ty) ||
                   gFogOfWar->IsCellShown(gMap->ViewCenterX(), gMap->ViewCenterY())) {
            // Reached when there is no fog, when the object's cell is shown, or when the cell at
            // the view centre is.
            PlaySoundAtCell(sound, static_cast<int16_t>(tx), static_cast<int16_t>(ty));
        }
    }
    return effect;
}

TimedAnimationSprite* SpawnEffectAtCell(int32_t tileX, int32_t tileY, uint32_t code, bool oneShot, int32_t rowOffset,
                                        bool onlyInView, const char* sound, bool soundAtCell, bool alwaysLit) {
    int32_t x = 0;
    int32_t y = 0;
    Map::TileToPixelCenter(tileX, tileY, &x, &y);
    return SpawnEffectAtPoint(tileX, tileY, x, y, code, oneShot, rowOffset, onlyInView, sound, soundAtCell, alwaysLit);
}

TimedAnimationSprite* SpawnEffectAtPoint(int32_t tileX, int32_t tileY, int32_t pixelX, int32_t pixelY, uint32_t code,
                                         bool oneShot, int32_t rowOffset, bool onlyInView, const char* sound,
                                         bool soundAtCell, bool alwaysLit) {
    if (onlyInView && !NearView(tileX, tileY)) return nullptr;
    TimedAnimationSprite* effect = Spawn(tileX, tileY, pixelX, pixelY, code, oneShot, rowOffset, alwaysLit);
    if (effect == nullptr) return nullptr;
    if (sound != nullptr) {
        if (soundAtCell) {
            // Unlike the object variant, this plays without asking the fog.
            PlaySoundAtCell(sound, static_cast<int16_t>(tileX), static_cast<int16_t>(tileY));
        } else {
            PlayOnce(sound);
        }
    }
    return effect;
}

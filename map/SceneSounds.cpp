// The scene's sound members: each hands the scene to the sound code through its hook.

#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "map/SceneSoundHooks.h"

#include <algorithm>
#include <cstdlib>

// All hooks start out null, and each member below tests its own, so they can be installed in part.
SceneSoundHooks gSceneSoundHooks;

bool Scene::UpdateAmbience() {
    // Reports success without a hook, as the terrain ambience does; PlayAnnouncement reports false
    // instead.
    return gSceneSoundHooks.updateAmbience ? gSceneSoundHooks.updateAmbience(*this) : true;
}

bool Scene::UpdateTerrainAmbience(bool volumeOnly) {
    return gSceneSoundHooks.updateTerrainAmbience ? gSceneSoundHooks.updateTerrainAmbience(*this, volumeOnly) : true;
}

void Scene::BuildVolumeTable() {
    if (gSceneSoundHooks.buildVolumeTable) gSceneSoundHooks.buildVolumeTable(*this);
}

// Entry 0 is 3, entry 1 is 5, entry 24 is 63, entry 25 is 65 and the last is 125, so the cap of
// 127 would only matter with more steps.
void Scene::BuildPanTable() {
    // Steps of 3 and 2 in turn, so the centre falls between entries 24 and 25.
    for (int i = 0; i < kScenePanSteps; ++i) mSound.panTable[i] = static_cast<float>(std::min((5 * i + 6) / 2, 127));
}

// The larger of the column and row distances from the view centre, in tiles: 10 columns and 4 rows
// away gives 10. From 24 tiles on the index stays at the last entry, which is also the answer
// without a map, so the result can always index volumeTable.
int32_t Scene::VolumeIndexAt(int32_t column, int32_t row) const {
    if (gMap == nullptr) return kSceneVolumeSteps - 1;
    const int32_t dx = std::abs(column - gMap->ViewCenterX());
    const int32_t dy = std::abs(row - gMap->ViewCenterY());
    return std::clamp(std::max(dx, dy), 0, kSceneVolumeSteps - 1);
}

bool Scene::PlayAnnouncement(int16_t type) {
    return gSceneSoundHooks.playAnnouncement ? gSceneSoundHooks.playAnnouncement(*this, type) : false;
}

void Scene::PlayDeathSound(int16_t type, int16_t column, int16_t row) {
    if (gSceneSoundHooks.playDeathSound) gSceneSoundHooks.playDeathSound(*this, type, column, row);
}

void Scene::PlayMissileSound(int16_t type, int16_t column, int16_t row) {
    if (gSceneSoundHooks.playMissileSound) gSceneSoundHooks.playMissileSound(*this, type, column, row);
}

void Scene::ForgetSpriteSounds(MapSprite* sprite) {
    if (sprite != nullptr && gSceneSoundHooks.forgetSprite) gSceneSoundHooks.forgetSprite(*this, *sprite);
}

void Scene::StopSounds() {
    if (gSceneSoundHooks.stopSounds) gSceneSoundHooks.stopSounds(*this);
}

void MapSprite::UpdateSound() {
    if (gSceneSoundHooks.updateSpriteSound) gSceneSoundHooks.updateSpriteSound(*this);
}

#pragma once
// The sound code that the scene and its sprites call. The world's sounds (audio/world) include
// the map, so the scene reaches them through these hooks, which they install at start-up; until
// then the calls do nothing, which keeps a scene silent in tests that build no sound.

#include <cstdint>

class MapSprite;
class Scene;

struct SceneSoundHooks {
    bool (*updateAmbience)(Scene& scene) = nullptr;
    bool (*updateTerrainAmbience)(Scene& scene, bool volumeOnly) = nullptr;
    void (*buildVolumeTable)(Scene& scene) = nullptr;
    bool (*playAnnouncement)(Scene& scene, int16_t type) = nullptr;
    void (*playDeathSound)(Scene& scene, int16_t type, int16_t column, int16_t row) = nullptr;
    void (*playMissileSound)(Scene& scene, int16_t type, int16_t column, int16_t row) = nullptr;
    void (*updateSpriteSound)(MapSprite& sprite) = nullptr;
    // Releases the voices and channels a departing sprite holds.
    void (*forgetSprite)(Scene& scene, MapSprite& sprite) = nullptr;
    // Closes the terrain ambience and every stream.
    void (*stopSounds)(Scene& scene) = nullptr;
};

extern SceneSoundHooks gSceneSoundHooks;

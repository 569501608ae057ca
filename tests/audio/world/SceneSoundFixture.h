#pragma once
// A game world for the scene sound tests: a 100 x 100 map viewed at its middle, a scene with
// the sound code installed, a sound bank over the fixture archives, and unit, building and
// feature sprites made on request. Every global it sets is restored afterwards.

#include "audio/world/SceneSound.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "tests/audio/AudioTestSupport.h"
#include "world/Building.h"
#include "world/Unit.h"

#include <memory>
#include <vector>

namespace audiotest {

inline constexpr int16_t kViewColumn = 50;
inline constexpr int16_t kViewRow = 50;
// Unit type slots of the fixture: a plain unit with four replies, one with a single reply, a
// second sound set, and the first hero type right after the standard types.
inline constexpr int16_t kFootman = 0;
inline constexpr int16_t kScout = 1;
inline constexpr int16_t kRider = 2;
inline constexpr int16_t kHeroType = 3;
// Sound ids the fixture registers for the movement loops of sound sets 0 and 1.
inline constexpr int32_t kLoopSoundSet0 = 40;
inline constexpr int32_t kLoopSoundSet1 = 41;

class SceneSoundFixture : public SoundLayerFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    FixtureSounds Sounds() const override;

    // A unit sprite of that type at a tile, drawn visible, in the scene's rows.
    MapSprite& AddUnit(int16_t type, int16_t column, int16_t row, int16_t owner = 0);
    MapSprite& AddBuilding(int16_t type, int16_t column, int16_t row);
    Unit& UnitOf(const MapSprite& sprite);
    Building& BuildingOf(const MapSprite& sprite);

    // One sound step of the scene.
    void Step();
    // Ends and frees every sample voice, keeping the registered sounds.
    void ReleaseAllVoices();
    // The sound ids of the voices in use, in voice order.
    std::vector<int32_t> SoundsInUse() const;
    // The bank id a tuple has once loaded (slot + 200); -1 when it names no sound.
    static int32_t BankId(int16_t kind, int16_t type, int16_t variant);
    // Mixes frames and gives the summed absolute level of each channel.
    void Levels(uint32_t frames, int64_t* left, int64_t* right);

    std::unique_ptr<Map> mMap;
    std::unique_ptr<Scene> mScene;
    std::vector<std::unique_ptr<GameObject>> mObjects;
    std::vector<std::unique_ptr<MapSprite>> mSprites;
};

}  // namespace audiotest

#pragma once
// The scene of the current game world: its rows of sprites and the shared sound state. Only what
// the rules call so far.

#include "map/SceneSoundState.h"

#include <cstdint>
#include <vector>

class MapSprite;

class Scene {
public:
    // Builds the sound tables; the counters and channels start as SceneSoundState gives them.
    Scene();
    virtual ~Scene() = default;

    // Drops every reference the scene keeps to a sprite that goes away.
    virtual void ForgetSprite(MapSprite* sprite);
    // Plays the announcement of that type; true when it was played.
    virtual bool PlayAnnouncement(int16_t type);
    // Marks every sprite visible and seen: the whole map revealed.
    virtual void MarkAllSpritesSeen();

    // The first sprite of a map row, null when the row is empty; sprites link to the next of
    // their row.
    virtual MapSprite* RowHead(int16_t row) const;
    void SetRowHead(int16_t row, MapSprite* sprite);

    // --- sound (the bodies live with the sound code, see SceneSoundHooks) ---

    // The sound step: every sprite's sound operation, the shared loop channels, the ambience.
    bool UpdateAmbience();
    // Starts, switches or re-levels the terrain ambience; false only when it cannot be opened.
    bool UpdateTerrainAmbience(bool volumeOnly);
    // Rebuilds the distance volumes from the effects volume.
    void BuildVolumeTable();
    void BuildPanTable();
    // The distance step 0-24 of a tile from the view centre.
    int32_t VolumeIndexAt(int32_t column, int32_t row) const;
    void PlayDeathSound(int16_t type, int16_t column, int16_t row);
    void PlayMissileSound(int16_t type, int16_t column, int16_t row);
    // Releases the voices and channels a departing sprite holds.
    void ForgetSpriteSounds(MapSprite* sprite);
    // Closes the terrain ambience and every stream: the sound part of the scene's teardown.
    void StopSounds();
    // The scene's teardown: its sounds stop and its rows are emptied; the caller then deletes it.
    void StopSoundsAndClear();

    SceneSoundState& SoundState() { return mSound; }
    const SceneSoundState& SoundState() const { return mSound; }

private:
    SceneSoundState mSound;
    std::vector<MapSprite*> mRowHeads;
};

// Null when no game world exists.
extern Scene* gScene;

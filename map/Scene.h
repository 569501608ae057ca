#pragma once
// The index of every map sprite: one list per tile row sorted by column, so drawing runs top to
// bottom and every spatial query touches only the rows near a point; the list of animating
// sprites; the per-frame game tick of the map; and the sound state the sound code keeps per scene.
// One per built world, reached through gScene. Main thread only.

#include "map/SceneSoundState.h"

#include <cstdint>
#include <cstdio>

class MapSprite;
struct ViewRect;

inline constexpr int kSceneMaxRows = 256;
inline constexpr int kSceneNearestCandidates = 128;

// Filter bits of the collect queries.
enum CollectFlag : uint32_t {
    kCollectUnits = 1u << 0,
    kCollectBuildings = 1u << 1,
    kCollectFeatures = 1u << 2,
    kCollectItems = 1u << 3,
    kCollectMarkers = 1u << 4,
    kCollectTimedAnimations = 1u << 5,
    kCollectMissiles = 1u << 6,
    kCollectEveryKind = 0x7fu,
    kCollectLocalPlayer = 1u << 8,
    kCollectAllies = 1u << 9,
    kCollectOtherPlayers = 1u << 10,
    kCollectSeenByFilter = 1u << 11,
    kCollectAlive = 1u << 12,
    kCollectFlyingOnly = 1u << 13,
    kCollectGroundOnly = 1u << 14,
    kCollectSeen = 1u << 15,
    kCollectSkipInvisible = 1u << 16,
};

// Globals of the tick.
extern int16_t gSceneTickPhase;
extern int16_t gSceneSweepCounter;
extern int16_t gFogPassStep;
extern uint8_t gFogPassRunning;
extern int16_t gVisibilityPassCounter;

class Scene {
public:
    // Set while a campaign's opening sequence holds the computer players still; the sequence's
    // end clears it.
    uint8_t aiHeld = 0;

    // rows: the map height in tiles (at most 256). Builds the sound tables and installs the
    // voice-end callback.
    explicit Scene(int32_t rows = kSceneMaxRows);
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // --- lists ---
    void InsertInRow(MapSprite* sprite);
    void RemoveFromRow(MapSprite* sprite);
    void AddToActiveList(MapSprite* sprite);
    void RemoveFromActiveList(MapSprite* sprite);
    // The first and last sprite of a row, null when empty or outside the rows.
    MapSprite* RowHead(int32_t y) const { return y >= 0 && y < rowCount ? rowHeads[y] : nullptr; }
    MapSprite* RowTail(int32_t y) const { return y >= 0 && y < rowCount ? rowTails[y] : nullptr; }
    int32_t RowCount() const { return rowCount; }
    MapSprite* ActiveHead() const { return activeHead; }

    // --- per frame ---
    void Tick();
    void UpdateSpriteVisibility(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void DrawSprites(const ViewRect* clip);
    void RevealAroundSprites();
    void ExploreAroundSprites();

    // --- queries ---
    MapSprite* SpriteAtTile(int32_t x, int32_t y) const;
    MapSprite* SpriteAtScreenPoint(int32_t x, int32_t y) const;
    int32_t CollectSpritesInRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags, MapSprite** out,
                                 int32_t max);
    // out holds up to kSceneNearestCandidates sprites.
    int32_t CollectSpritesAtPoint(int32_t x, int32_t y, uint32_t flags, MapSprite** out, int32_t mode);
    int32_t FindEnemyBuildingsInRadius(int32_t x, int32_t y, int32_t radius, int16_t player, MapSprite** out,
                                       int32_t max, bool yieldingOnly) const;
    MapSprite* FindNearestWithCode(uint32_t code, int32_t x, int32_t y, int32_t radius) const;
    int32_t FindNearestUnits(int16_t player, MapSprite** out, int32_t max, int32_t refX, int32_t refY, int32_t minX,
                             int32_t minY, int32_t maxX, int32_t maxY, int32_t code) const;
    bool TryRandomIdle();

    // --- whole scene ---
    virtual void MarkAllSpritesSeen();
    // Drops every reference to a sprite that goes away: missile targets, parent links of a
    // timed animation, sound slots.
    virtual void ForgetSprite(MapSprite* sprite);
    void DeleteAllSprites();
    // The scene's teardown: sounds stop and every sprite is deleted; the caller then deletes it.
    void StopSoundsAndClear();
    void WriteSpriteRecords(FILE* file);
    void ShadeDenseFeatures();
    void RefreshUnitCells();
    void OnVoiceEnded(int32_t voice);

    // --- sound (the bodies live with the sound code, see SceneSoundHooks) ---
    virtual bool PlayAnnouncement(int16_t type);
    bool UpdateAmbience();
    bool UpdateTerrainAmbience(bool volumeOnly);
    void BuildVolumeTable();
    void BuildPanTable();
    int32_t VolumeIndexAt(int32_t column, int32_t row) const;
    void PlayDeathSound(int16_t type, int16_t column, int16_t row);
    void PlayMissileSound(int16_t type, int16_t column, int16_t row);
    void ForgetSpriteSounds(MapSprite* sprite);
    void StopSounds();

    SceneSoundState& SoundState() { return mSound; }
    const SceneSoundState& SoundState() const { return mSound; }

    int32_t tickCount = 1000;
    uint8_t sequenceRunning = 0;
    int32_t ambientVoice = -1;

private:
    // The view's tile rectangle widened by the margins (above, below, left, right), clamped to the
    // map and the rows; false without a map.
    bool NearViewRange(int32_t top, int32_t bottom, int32_t left, int32_t right, int32_t* y0, int32_t* y1,
                       int32_t* x0, int32_t* x1) const;
    // The filter of the collect queries; rectQuery enables bit 11.
    static bool PassesFilter(const MapSprite& sprite, uint32_t flags, bool rectQuery);
    // Animates a sprite of the near-view pass; destroys it when it is finished.
    static void AnimateOrDestroy(MapSprite* sprite, int32_t now);
    // The fog or shroud circle's centre row, sight and eye height of an own or allied unit or
    // building; false for any other sprite.
    static bool RevealValues(const MapSprite& sprite, int32_t* centreY, int32_t* radius, int32_t* eyeHeight);

    SceneSoundState mSound;
    MapSprite* rowHeads[kSceneMaxRows] = {};
    MapSprite* rowTails[kSceneMaxRows] = {};
    int32_t rowCount = 0;
    MapSprite* activeHead = nullptr;
};

// Null when no world exists.
extern Scene* gScene;

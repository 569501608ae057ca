#pragma once
// The sound state of the scene in use: the distance and pan tables, the hearing range, and the
// sounds played at a map position or for the whole map. The Scene members of the same names
// reach these through SceneSoundHooks, which InstallSceneSounds fills. Main thread only.

#include <cstdint>

class MapSprite;
class Scene;

inline constexpr int32_t kHearingRange = 25;
inline constexpr int32_t kSilentVolumeStep = 24;
// Announcement types that end the game and so are never held back.
inline constexpr int16_t kAnnouncementVictory = 12;
inline constexpr int16_t kAnnouncementDefeat = 13;
inline constexpr int32_t kAnnouncementPriority = 140;
inline constexpr int32_t kDeathSoundPriority = 30;
inline constexpr int32_t kMissileSoundPriority = 10;
inline constexpr int32_t kMovementLoopPriority = 10;
inline constexpr int32_t kTerrainAmbiencePriority = 60;
// PlayUnitSpellSound kinds.
inline constexpr int16_t kHeroSpellReply = 0;
inline constexpr int16_t kHeroManaReply = 1;

// Fills the scene hooks and the unit sound event sink with the sound code below; the shell calls
// it once at start-up. Also answers the sound bank's local hero query.
void InstallSceneSounds();
// The part of it the sound bank needs: names of sounds after the world's type tables.
void InstallBankTypeCodes();

// --- tables and positions ---

// Rebuilds the 25 distance volumes from the effects volume.
void BuildSceneVolumeTable(Scene& scene);
// Pan step 0-49 of a column for positional sounds: the view centre sits at 30 on a
// 1024-pixel-wide display, else 25.
int32_t PanIndexAt(int32_t column);
// Pan step 0-49 of a column for unit replies: centred at 25 and pushed outwards.
int32_t PanIndexForColumn(int32_t column);
// Strictly within 25 columns and 25 rows of the view centre.
bool IsNearViewCentre(int32_t column, int32_t row);
// Near the view centre, and the sprite is visible or the view centre's tile is.
bool IsInHearingRange(const MapSprite& sprite);
// The effects volume of the options, 0-127.
int32_t EffectsVolume();
// Table entries of gScene; the silent or centre value when there is no scene.
int32_t DistanceVolume(int32_t column, int32_t row);
float PositionPan(int32_t column);
float ColumnPan(int32_t column);
// True while sprites may play: sound enabled, the world built for play, a layer, a scene, a map.
bool SceneSoundsLive();

// --- players ---

// A sound of "SoundFX.xcr" once at a map position.
void PlaySoundAtCell(const char* fileName, int16_t column, int16_t row);
bool PlaySceneAnnouncement(Scene& scene, int16_t type);
void PlaySceneDeathSound(Scene& scene, int16_t type, int16_t column, int16_t row);
void PlaySceneMissileSound(Scene& scene, int16_t type, int16_t column, int16_t row);
// The local hero's spell reply (kind 0) or mana reply (kind 1).
void PlayUnitSpellSound(int16_t kind);

// --- the sound step ---

bool UpdateSceneAmbience(Scene& scene);
bool UpdateSceneTerrainAmbience(Scene& scene, bool volumeOnly);
void ForgetSceneSpriteSounds(Scene& scene, MapSprite& sprite);
void StopSceneSounds(Scene& scene);

// Frees a shared loop or fire channel, releasing its voice.
struct MovementLoopChannel;
void ReleaseChannel(MovementLoopChannel& channel);

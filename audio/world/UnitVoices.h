#pragma once
// Unit voices and positional sounds of the sprites on the map. Game code posts sound events on a
// sprite with PostUnitSoundEvent (the sink below records them); the scene's sound step then runs
// each sprite's UpdateSound, which plays what is pending: replies, attack sounds, the shared
// movement loops, spell loops, building selection, ambience, fire and collapse sounds. Every
// player returns at once while sound is off or the world is not built for play. Main thread only.

#include <cstdint>

class MapSprite;
class Unit;

// Event codes of PostUnitSoundEvent besides the movement loop codes.
inline constexpr int16_t kSoundEventMovementLoop = 1;
inline constexpr int16_t kSoundEventSelect = 4;
inline constexpr int16_t kSoundEventOrder = 5;
inline constexpr int16_t kSoundEventReady = 6;
inline constexpr int16_t kSoundEventFireStart = 7;
inline constexpr int16_t kSoundEventFireStop = 8;
inline constexpr int16_t kSoundEventCollapse = 9;
inline constexpr int16_t kSoundEventSpellLoop = 10;
inline constexpr int16_t kSoundEventUnitAmbience = 12;
inline constexpr int16_t kSoundEventBuildReply = 13;
inline constexpr int16_t kSoundEventCannotBuild = 14;
inline constexpr int16_t kSoundEventConversion = 15;

inline constexpr int32_t kReplyPriority = 100;
inline constexpr int32_t kReadyPriority = 100;
inline constexpr int32_t kSpeechPriority = 130;
inline constexpr int32_t kShoutPriority = 30;
inline constexpr int32_t kUnitAmbiencePriority = 10;
inline constexpr int32_t kLoopPriority = 70;
inline constexpr int32_t kCollapsePriority = 70;
// Loop claims move to a new sprite only when the holder is this many distance steps farther.
inline constexpr int32_t kLoopTakeOverMargin = 5;

// The sink installed as gUnitSoundEventSink: records the event on the sprite.
void RecordUnitSoundEvent(MapSprite* sprite, int32_t on, int16_t code);

// Bodies of MapSprite::UpdateSound; UpdateSpriteSound picks the body by the sprite's kind.
void UpdateSpriteSound(MapSprite& sprite);
void UpdateUnitSpriteSound(MapSprite& sprite);
void UpdateBuildingSpriteSound(MapSprite& sprite);
void UpdateFeatureSpriteSound(MapSprite& sprite);

// The unit a unit sprite draws; null for any other sprite.
Unit* SpriteUnit(const MapSprite& sprite);
// The reply variant 1-4 of a select or order reply (0: the type has none), drawn on the sound
// code's own generator.
int16_t DrawReplyVariant(const Unit& unit);

// --- unit players ---

void PlayUnitSelectSound(MapSprite& sprite);
void PlayUnitOrderSound(MapSprite& sprite);
void PlayUnitReadySound(MapSprite& sprite);
void PlayUnitConversionSound(MapSprite& sprite);
void PlayUnitBuildReply(MapSprite& sprite, bool cannot);
void PlayUnitAmbientSound(MapSprite& sprite);
void PlayUnitDeathblowSound(MapSprite& sprite);
void UpdateUnitSpellLoop(MapSprite& sprite);
void StartUnitLoopSound(MapSprite& sprite);
void KeepUnitLoopSound(MapSprite& sprite);
// False when the sprite holds no loop voice on a channel; true once released, and while sound is off.
bool StopUnitLoopSound(MapSprite& sprite);
void CheckHeroPickups(MapSprite& sprite);
// Called by the unit's attack action; false when the bank refuses the sound.
bool PlayUnitAttackSound(MapSprite& sprite);
// A place for the unit code to hear about replies; does nothing.
void EmptySoundHook(Unit* unit);

// --- building players ---

void PlayBuildingSelectSound(MapSprite& sprite);
void UpdateBuildingAmbience(MapSprite& sprite);
void UpdateBuildingFireSound(MapSprite& sprite);
void StopBuildingFireSound(MapSprite& sprite);
void PlayBuildingCollapseSound(MapSprite& sprite);

#pragma once
// The interface sounds and the fixed game sounds, registered under small fixed ids from
// "SoundFX.xcr". The interface sets also allocate one voice per sound, kept in the globals
// below; screens play them with SoundSystem::PlayVoice(voice, 0, 0). A voice global is -1 while
// its set is not loaded.

#include <cstdint>

// Fixed sound ids.
inline constexpr int32_t kSoundIdBoom = 0;
inline constexpr int32_t kSoundIdPageTurn = 1;
inline constexpr int32_t kSoundIdPageTurn2 = 2;
inline constexpr int32_t kSoundIdClick = 3;
inline constexpr int32_t kSoundIdHighlight = 4;
inline constexpr int32_t kSoundIdHighlightLeft = 5;
inline constexpr int32_t kSoundIdHighlightRight = 6;
inline constexpr int32_t kSoundIdFire = 7;
inline constexpr int32_t kSoundIdBuild = 8;
inline constexpr int32_t kSoundIdFade = 9;
inline constexpr int32_t kSoundIdStatPop = 10;
inline constexpr int32_t kSoundIdSlider = 20;
inline constexpr int32_t kSoundIdError = 21;
inline constexpr int32_t kSoundIdFalling0 = 53;
inline constexpr int32_t kSoundIdFalling1 = 54;
// The game set's movement and collapse sounds lie in this range.
inline constexpr int32_t kFirstMovementSoundId = 22;
inline constexpr int32_t kLastGameSoundId = 54;

inline constexpr int32_t kInterfaceVoicePriority = 20;
inline constexpr int kMovementSoundSets = 12;

extern int32_t gBoomVoice;
extern int32_t gClickVoice;
extern int32_t gErrorVoice;
extern int32_t gSliderVoice;
extern int32_t gHighlightVoice;
extern int32_t gHighlightLeftVoice;
extern int32_t gHighlightRightVoice;
extern int32_t gFadeVoice;
extern int32_t gStatPopVoice;
extern int32_t gPageTurnVoice;
extern int32_t gPageTurn2Voice;
extern int32_t gScreenClickVoice;

// The loop sound id of each movement sound set (Unit::GetSoundSet), filled by LoadGameSounds.
extern int32_t gSoundSetLoopIds[kMovementSoundSets];

// Each load returns true and does nothing when its set is loaded, unless reload is asked for;
// a reload of a loaded set frees it first. Each free returns true and does nothing when its
// set is not loaded.
bool LoadMenuSounds(uint8_t reload);
bool FreeMenuSounds();
// Also takes the error sound away until the menu set is loaded again.
bool LoadSliderSound();
bool FreeSliderSound();
// Needs the menu set for its click voice.
bool LoadScreenSounds(uint8_t reload);
bool FreeScreenSounds();
// The movement, collapse, fire and construction sounds and the sound bank; the editor set
// leaves out the movement and collapse sounds.
bool LoadGameSounds(uint8_t editorSet, uint8_t reload);
bool FreeGameSounds();

bool AreMenuSoundsLoaded();
bool AreScreenSoundsLoaded();
bool IsSliderSoundLoaded();
bool AreGameSoundsLoaded();
// Forgets every set without touching the sound layer (tests use it between cases).
void ResetSoundSetState();

// The interface's click: a press on a command button, a product, a list row.
void PlayClickVoice();

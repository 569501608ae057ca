#pragma once
// Records of the sound layer: voices, registered sounds, where a sound file comes from.

#include "platform/sound/SoundDriver.h"

#include <cstdint>

inline constexpr int32_t kMaxSoundVoices = 30;
inline constexpr int32_t kSoundRegistrySize = 200;
inline constexpr int32_t kDefaultSoundVoices = 16;
inline constexpr int32_t kSimpleSoundVoices = 8;
inline constexpr int32_t kFreeVoicePriority = -10;
inline constexpr int32_t kOneShotPriority = 140;
inline constexpr int32_t kNoSoundId = -1;

// Volumes 0-127; pans 0 (left) to 127 (right).
inline constexpr int32_t kMaxSoundVolume = 127;
inline constexpr int32_t kMaxSoundPan = 127;
inline constexpr int32_t kCentrePan = 64;

// The one-shot counter runs from kFirstOneShotCount to -2; ids are the counter minus 2000.
inline constexpr int32_t kFirstOneShotCount = -2000;
inline constexpr int32_t kOneShotIdOffset = 2000;

// Codes of SoundSystem::GetLastError.
inline constexpr int32_t kSoundErrorNoOutput = 2;
inline constexpr int32_t kSoundErrorBadVoice = 9;
inline constexpr int32_t kSoundErrorNoFreeVoice = 11;
inline constexpr int32_t kSoundErrorNoSuchSound = 18;
inline constexpr int32_t kSoundErrorNotStream = 19;

// Where RegisterSound and PlaySoundOnce read a file.
enum SoundSource : int16_t {
    kSoundSourceEffects = 0,         // entry of "SoundFX.xcr"
    kSoundSourceGameSpeech = 1,      // entry of the language folder's "GameSpeech.xcr"
    kSoundSourceCampaignSpeech = 2,  // entry of the language folder's "CampaignSpeech.xcr"
    kSoundSourceLooseFile = 3,       // a file of the game folder
};

// Told the index of a voice that finished or was taken away.
using SoundVoiceCallback = int (*)(int voice);

struct SoundVoice {
    // The registry entry the voice was last allocated for; kept after release.
    int32_t registryIndex = -1;
    uint8_t inUse = 0;
    SampleHandle sample = 0;
    uint8_t playing = 0;
    StreamHandle stream = 0;
    uint8_t isStream = 0;
    uint8_t autoRelease = 0;
    int32_t priority = kFreeVoicePriority;
};

struct SoundRegistryEntry {
    // The whole sound file, or null when it could not be read (the sound is then silent).
    uint8_t* image = nullptr;
    int32_t id = kNoSoundId;
    uint8_t isMp3 = 0;
    // The image's length in bytes, handed to the library with it.
    int32_t size = 0;
    // A one-shot sound's entry, freed by Update once its voice has finished.
    uint8_t temporary = 0;
};

#pragma once
// Plays one of the interface sound sets' voices (audio/GameSoundSets.h) once; nothing while the
// set is not loaded or there is no sound layer.

#include "audio/GameSoundSets.h"
#include "audio/SoundSystem.h"

#include <cstdint>

inline void PlayScreenVoice(int32_t voice) {
    if (gSoundSystem != nullptr && voice >= 0) (void)gSoundSystem->PlayVoice(voice, 0, 0);
}

#pragma once
// The machine's 3D sound providers as last listed, for the options screen's choice.

#include "platform/sound/SoundDriver.h"

#include <cstdint>

inline constexpr int kSoundProviderSlots = 16;
inline constexpr int kProviderNameField = 256;
inline constexpr int kNoProviderTextField = 20;

struct SoundProviderSlot {
    char name[kProviderNameField];  // empty for an empty slot
    ProviderHandle handle;
};

struct SoundProviderList {
    SoundProviderSlot slots[kSoundProviderSlots];
    uint16_t count;
    // Where SelectNextProvider looks next; kSoundProviderSlots once every slot was offered.
    int32_t position;
    // Game text 1077, the answer for "no provider".
    char noProviderText[kNoProviderTextField];
};

extern SoundProviderList gSoundProviders;

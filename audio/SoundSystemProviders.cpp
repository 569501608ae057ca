// The 3D provider list, the choice of a provider and its EAX reverb.

#include "audio/SoundProviderList.h"
#include "audio/SoundSystem.h"
#include "engine/core/GameText.h"
#include "engine/core/ShellState.h"

#include <cstring>

SoundProviderList gSoundProviders{};

namespace {

constexpr int32_t kTextSoundDisabled = 1076;
constexpr int32_t kTextNoProvider = 1077;
constexpr const char* kEaxEnvironmentAttribute = "EAX environment selection";
constexpr const char* kEaxEffectVolume = "EAX effect volume";
constexpr int32_t kNoEax = -1;
constexpr int32_t kEaxPlain = 19;

// EAX environment numbers for the game's codes 0 to 7.
constexpr int32_t kEaxEnvironments[8] = {19, 14, 0, 12, 4, 20, 5, 22};

char gSoundDisabledText[80];

// The first matching slot wins when two share a name. An empty slot name marks a free slot, so
// null and an empty string both find nothing.
const SoundProviderSlot* FindProviderSlot(const char* name) {
    if (!name) return nullptr;
    for (const SoundProviderSlot& slot : gSoundProviders.slots) {
        if (slot.name[0] != '\0' && std::strcmp(slot.name, name) == 0) return &slot;
    }
    return nullptr;
}

}  // namespace

void SoundSystem::SetProviderValue(const char* name, int32_t value) {
    gSoundDriver->SetProviderPreference(mCurrentProvider, name, &value);
}

void SoundSystem::CloseCurrentProvider() {
    if (mCurrentProvider != 0) gSoundDriver->CloseProvider(mCurrentProvider);
}

void SoundSystem::OpenCurrentProvider() {
    if (mCurrentProvider != 0) (void)gSoundDriver->OpenProvider(mCurrentProvider);
}

// The value starts as kNoEax, so an attribute the driver leaves unwritten reads as no EAX. Both
// flags are set afresh here: an mEaxOn chosen through SetEaxEnabled lasts only until the next
// detection.
void SoundSystem::DetectEaxOnCurrent() {
    int32_t value = kNoEax;
    gSoundDriver->GetProviderAttribute(mCurrentProvider, kEaxEnvironmentAttribute, &value);
    if (value != kNoEax) {
        mEaxAvailable = 1;
        mEaxOn = 1;
        SetProviderValue(kEaxEffectVolume, 0);
    } else {
        mEaxAvailable = 0;
        mEaxOn = 0;
    }
}

// Returns the number of slots filled, or 0xFFFF while sound is off. Names are emptied first
// because an empty name marks a free slot for the searches. The position of SelectNextProvider
// stays as it was.
uint16_t SoundSystem::EnumerateProviders() {
    if (!mEnabled) return 0xFFFF;
    gSoundProviders.count = 0;
    for (SoundProviderSlot& slot : gSoundProviders.slots) slot.name[0] = '\0';
    int32_t cursor = 0;
    while (gSoundProviders.count < kSoundProviderSlots) {
        ProviderHandle handle = 0;
        const char* name = nullptr;
        if (gSoundDriver->EnumerateProviders(&cursor, &handle, &name) == 0) break;
        SoundProviderSlot& slot = gSoundProviders.slots[gSoundProviders.count];
        // A null name is stored as an empty one: the slot is counted, yet both searches pass over
        // it. strncpy writes no terminator when the name fills the field, so the next line puts
        // one there.
        std::strncpy(slot.name, name ? name : "", kProviderNameField - 1);
        slot.name[kProviderNameField - 1] = '\0';
        slot.handle = handle;
        ++gSoundProviders.count;
    }
    return gSoundProviders.count;
}

void SoundSystem::ResetProviderChoice() {
    if (mEnabled) gSoundProviders.position = 0;
}

// Each call tries the next named slot and gives its name. With names in slots 0 and 1 and position
// 0, calls return slot 0, then slot 1, then the no-provider text. That text also answers for a
// provider that fails to open, and the position has already moved past it.
const char* SoundSystem::SelectNextProvider() {
    if (!mEnabled) return GetGameText(kTextSoundDisabled, gSoundDisabledText, sizeof gSoundDisabledText - 1);
    GetGameText(kTextNoProvider, gSoundProviders.noProviderText, kNoProviderTextField - 1);
    CloseCurrentProvider();
    const char* answer = gSoundProviders.noProviderText;
    int32_t position = gSoundProviders.position < 0 ? 0 : gSoundProviders.position;
    while (position < kSoundProviderSlots && gSoundProviders.slots[position].name[0] == '\0') ++position;
    if (position < kSoundProviderSlots) {
        const SoundProviderSlot& slot = gSoundProviders.slots[position];
        gSoundProviders.position = position + 1;
        if (gSoundDriver->OpenProvider(slot.handle) == 0) {
            gSoundDriver->CloseProvider(slot.handle);
            answer = slot.name;
        }
    } else {
        gSoundProviders.position = kSoundProviderSlots;
    }
    ReopenProvider();
    return answer;
}

// The old provider is closed and forgotten before the search, so a name that isn't found leaves no
// provider selected.
int32_t SoundSystem::SelectProvider(const char* name) {
    if (!mEnabled) return -1;
    CloseCurrentProvider();
    mCurrentProvider = 0;
    const SoundProviderSlot* slot = FindProviderSlot(name);
    if (!slot) {
        mEaxAvailable = 0;
        mEaxOn = 0;
        return -1;
    }
    if (slot->handle == 0) return -1;
    mCurrentProvider = slot->handle;
    OpenCurrentProvider();
    DetectEaxOnCurrent();
    return 0;
}

void SoundSystem::ReopenProvider() {
    if (!mEnabled || mCurrentProvider == 0) return;
    OpenCurrentProvider();
    DetectEaxOnCurrent();
}

void SoundSystem::DetectEax() {
    if (!mEnabled || mCurrentProvider == 0) return;
    OpenCurrentProvider();
    SetProviderValue(kEaxEffectVolume, 0);
    DetectEaxOnCurrent();
}

// The probe closes the current provider, opens the named one to read its attribute, then restores
// the current one. Restoring also runs EAX detection again, which sets the flags anew.
bool SoundSystem::ProviderHasEax(const char* name) {
    if (!mEnabled) return false;
    const SoundProviderSlot* slot = FindProviderSlot(name);
    if (!slot || slot->handle == 0) return false;
    CloseCurrentProvider();
    (void)gSoundDriver->OpenProvider(slot->handle);
    int32_t value = kNoEax;
    gSoundDriver->GetProviderAttribute(slot->handle, kEaxEnvironmentAttribute, &value);
    gSoundDriver->CloseProvider(slot->handle);
    ReopenProvider();
    return value != kNoEax;
}

int32_t SoundSystem::SetEaxEnabled(uint8_t on) {
    if (IsSimple() || !mEnabled) return -1;
    // Stored before the call since SetEaxEnvironment refuses while mEaxOn is 0. Switching on sends
    // code 3, which the table turns into environment 12.
    mEaxOn = on;
    (void)SetEaxEnvironment(on ? 3 : -1);
    return 0;
}

bool SoundSystem::IsEaxActive() const {
    if (IsSimple() || !mEnabled) return false;
    return mEaxOn != 0;
}

// Code 5 sends environment 20; code -1 sets the effect volume to 0 and the environment to 19. A
// code outside -1 to 7 changes nothing but still returns 0.
int32_t SoundSystem::SetEaxEnvironment(int32_t code) {
    if (IsSimple() || !mEnabled || !mEaxOn || mCurrentProvider == 0) return -1;
    if (code == -1) {
        SetProviderValue(kEaxEffectVolume, 0);
        SetProviderValue(kEaxEnvironmentAttribute, kEaxPlain);
    } else if (code >= 0 && code < 8) {
        SetProviderValue(kEaxEnvironmentAttribute, kEaxEnvironments[code]);
    }
    return 0;
}

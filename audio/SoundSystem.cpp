/*
 * Plays the game's sounds through two fixed tables: a registry of whole sound files held in
 * memory, and voices that each play one registered sound or stream one file. A sound is registered
 * under an id, a voice is allocated for that id and then played; PlaySoundOnce does all three
 * steps in one call. Streams bypass the registry and use only a voice. Update has to be called
 * regularly, since finished voices are noticed, reported and given back there. The output must be
 * open before voices are allocated, because samples and streams are made on mDigitalDriver.
 */
#include "audio/SoundSystem.h"

#include "audio/SoundFileNames.h"
#include "audio/SoundProviderList.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/GameState.h"
#include "engine/core/ShellState.h"
#include "platform/fs/PlatformFileSystem.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

SoundSystem* gSoundSystem = nullptr;
int32_t gOneShotSoundCounter = kFirstOneShotCount;
PROGRAM_STATE(gOneShotSoundCounter);

namespace {

// What a loop request of -1 is turned into; the library takes a count of 0 as endless.
constexpr int32_t kDefaultLoopPasses = 0;

int32_t ClampVolume(int32_t volume) {
    if (volume < 0) return 0;
    return volume > kMaxSoundVolume ? kMaxSoundVolume : volume;
}

// Pans arrive as floats computed from map positions; anything outside 0-127 (or not a number)
// would make the truncation undefined.
int32_t TruncatePan(float pan) {
    // Comparisons with NaN are false, so without this test it would slip past both range checks
    // and reach the cast. Within the range the fraction is dropped: 63.9 gives 63.
    if (std::isnan(pan)) return kCentrePan;
    if (pan <= 0.0f) return 0;
    if (pan >= static_cast<float>(kMaxSoundPan)) return kMaxSoundPan;
    return static_cast<int32_t>(pan);
}

uint8_t* ReadArchiveEntry(const char* archive, const char* entry, int32_t* size) {
    if (!gArchives) return nullptr;
    // The length is checked before the entry is opened, so an empty or oversized entry leaves
    // nothing to close. Once it is open, success and failure both pass through CloseEntry, and a
    // failed allocation or short read returns null with *size untouched.
    const int32_t length = gArchives->GetEntrySizeByName(archive, entry);
    if (length <= 0 || length > kMaxSoundImageBytes) return nullptr;
    const int32_t handle = gArchives->OpenEntry(archive, entry);
    if (handle <= -1) return nullptr;
    auto* image = new (std::nothrow) uint8_t[static_cast<size_t>(length)];
    const bool read = image && gArchives->ReadEntry(handle, image, length) == length;
    gArchives->CloseEntry(handle);
    if (!read) {
        delete[] image;
        return nullptr;
    }
    *size = length;
    return image;
}

uint8_t* ReadLooseFile(const char* path, int32_t* size) {
    if (!IsSafeSoundPath(path)) return nullptr;
    FILE* file = PlatformFopen(path, "rb");
    if (!file) return nullptr;
    uint8_t* image = nullptr;
    // Stays -1 when the seek fails, and ftell also gives -1 on failure, so the single range test
    // below covers both, along with empty and oversized files.
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    // Measuring left the position at the end of the file; without the seek back the read would
    // return nothing.
    if (length > 0 && length <= kMaxSoundImageBytes && std::fseek(file, 0, SEEK_SET) == 0) {
        image = new (std::nothrow) uint8_t[static_cast<size_t>(length)];
        if (image && std::fread(image, 1, static_cast<size_t>(length), file) != static_cast<size_t>(length)) {
            delete[] image;
            image = nullptr;
        }
    }
    std::fclose(file);
    if (image) *size = static_cast<int32_t>(length);
    return image;
}

}  // namespace

SoundSystem::SoundSystem(int32_t voices, uint8_t enabled) : mEnabled(enabled) {
    // The provider list is global and outlives the object, so it is emptied even when this one is
    // disabled.
    std::memset(&gSoundProviders, 0, sizeof gSoundProviders);
    // Returning here leaves mVoiceCount at 0, so no voice index is in range, even if SetEnabled
    // turns the layer on later.
    if (!mEnabled) return;
    if (gSimpleSound) voices = kSimpleSoundVoices;
    gOneShotSoundCounter = kFirstOneShotCount;
    // Only a count other than the default touches the library's limit: 40 is set as 30 and 0 as 1,
    // while 16 goes through without a preference call.
    if (voices != kDefaultSoundVoices) {
        if (voices < 1) voices = 1;
        if (voices > kMaxSoundVoices) voices = kMaxSoundVoices;
        gSoundDriver->SetPreference(kPreferenceSampleHandles, voices);
    }
    mVoiceCount = voices;
    gSoundDriver->Startup();
}

SoundSystem::~SoundSystem() {
    // Comes first so that the library is finished with the images before they are freed. The loop
    // then frees whatever is still registered, such as sounds registered while the output was not
    // open.
    Shutdown();
    for (SoundRegistryEntry& entry : mRegistry) FreeRegistryEntry(entry);
}

int32_t SoundSystem::Shutdown() {
    // A second call, or one before the output was opened, ends here, so the destructor may follow
    // an explicit Shutdown.
    if (mOpen != 1) return 0;
    // Needs the library still running, since it ends samples and closes streams. Voices that are
    // allocated but idle outlast it; the loop at the end clears their records without releasing
    // handles one by one.
    StopEverything();
    mOpen = 0;
    gSoundDriver->Shutdown();
    mDigitalDriver = nullptr;
    mCurrentProvider = 0;
    // The library took every handle with it.
    for (SoundVoice& voice : mVoices) FreeVoiceRecord(voice);
    return 0;
}

int32_t SoundSystem::OpenDigitalOutput(int32_t listProviders, int32_t, SoundVoiceCallback finished) {
    // Disabled gives 0, the same as success, so a result of 0 does not prove that there is an
    // output; IsOpen tells.
    if (!mEnabled) return 0;
    if (IsSimple()) listProviders = 0;
    mVoiceFinishedCallback = finished;
    const PcmWaveFormat format;
    if (gSoundDriver->WaveOutOpen(&mDigitalDriver, nullptr, 0, &format) != kWaveOutOk) {
        mLastError = kSoundErrorNoOutput;
        return kSoundErrorNoOutput;
    }
    if (listProviders == 1) {
        EnumerateProviders();
    } else {
        mEaxOn = 0;
    }
    mCurrentProvider = 0;
    // Set only once the output has opened, so after a failed first open Shutdown has nothing to
    // do.
    mOpen = 1;
    return 0;
}

int32_t SoundSystem::StopAll() {
    if (!mEnabled) return -1;
    StopEverything();
    return 0;
}

void SoundSystem::StopEverything() {
    for (SoundRegistryEntry& entry : mRegistry) {
        // UnregisterSound removes the first entry with the id. Entries sharing an id are still all
        // reached, because each has its own step in this loop.
        if (entry.id != kNoSoundId) (void)UnregisterSound(entry.id, 0);
    }
    for (int32_t i = 0; i < mVoiceCount; ++i) {
        if (mVoices[i].inUse && mVoices[i].isStream) (void)CloseStream(i);
    }
}

bool SoundSystem::IsSimple() const { return gSimpleSound != 0; }

SoundVoice* SoundSystem::Voice(int32_t voice) {
    // The limit is the configured count, not the size of the array: with 8 voices, index 8 already
    // gives null.
    if (voice < 0 || voice >= mVoiceCount) return nullptr;
    return &mVoices[voice];
}

const SoundVoice* SoundSystem::GetVoice(int32_t voice) const {
    if (voice < 0 || voice >= mVoiceCount) return nullptr;
    return &mVoices[voice];
}

const SoundRegistryEntry* SoundSystem::GetRegistryEntry(int32_t index) const {
    if (index < 0 || index >= kSoundRegistrySize) return nullptr;
    return &mRegistry[index];
}

// Searching for kNoSoundId finds a free entry, which is how RegisterSound picks one. Registering
// does not check for duplicate ids, so the lowest entry hides later ones with the same id.
int32_t SoundSystem::FindSound(int32_t soundId) const {
    for (int32_t i = 0; i < kSoundRegistrySize; ++i) {
        if (mRegistry[i].id == soundId) return i;
    }
    return -1;
}

void SoundSystem::FreeVoiceRecord(SoundVoice& voice) {
    // The index survives the reset and is stale on a voice that is not in use, so UnregisterSound
    // and Update test inUse before they rely on it.
    const int32_t registryIndex = voice.registryIndex;
    voice = SoundVoice{};
    voice.registryIndex = registryIndex;
}

void SoundSystem::FreeRegistryEntry(SoundRegistryEntry& entry) {
    // The image may be null after a failed load, which delete[] accepts. Resetting the entry
    // afterwards drops the pointer, so the block is not freed twice.
    FreeSoundData(entry.image);
    entry = SoundRegistryEntry{};
}

// --- voices ---

int32_t SoundSystem::AllocateVoice(int32_t soundId, int32_t priority) {
    if (!mEnabled) return -1;
    int32_t index = 0;
    while (index < mVoiceCount && mVoices[index].inUse) ++index;
    // A full table is reported before an unknown id, so when both apply the caller sees
    // kSoundErrorNoFreeVoice.
    if (index == mVoiceCount) {
        mLastError = kSoundErrorNoFreeVoice;
        return -1;
    }
    const int32_t entryIndex = FindSound(soundId);
    if (entryIndex < 0) {
        mLastError = kSoundErrorNoSuchSound;
        return -1;
    }
    const SoundRegistryEntry& entry = mRegistry[entryIndex];
    SoundVoice& voice = mVoices[index];
    voice.registryIndex = entryIndex;
    voice.sample = gSoundDriver->AllocateSampleHandle(mDigitalDriver);
    // Without a handle, or with a sound whose file did not load, the voice is still taken and its
    // index returned; the caller gets a silent voice, not an error.
    if (voice.sample != 0) {
        gSoundDriver->InitSample(voice.sample);
        if (entry.image) {
            (void)gSoundDriver->SetNamedSampleFile(voice.sample, entry.isMp3 ? ".mp3" : ".wav", entry.image,
                                                   entry.size, 0);
        }
    }
    voice.inUse = 1;
    voice.isStream = 0;
    voice.playing = 0;
    voice.autoRelease = 0;
    voice.stream = 0;
    voice.priority = priority;
    return index;
}

int32_t SoundSystem::ReleaseVoice(int32_t voice) {
    if (!mEnabled) return -1;
    SoundVoice* record = Voice(voice);
    if (!record) return -1;
    if (!record->inUse) return 0;
    if (!record->isStream && record->sample != 0) gSoundDriver->ReleaseSampleHandle(record->sample);
    FreeVoiceRecord(*record);
    return 0;
}

void SoundSystem::ApplyLoops(SoundVoice& voice, int32_t loops) {
    if (loops == 0) return;
    // A request of -1 reaches the library as 0, while 3 is passed on as 3. A request of 0 never
    // gets this far, so it cannot turn into endless looping.
    const int32_t count = loops == -1 ? kDefaultLoopPasses : loops;
    if (voice.isStream) {
        if (voice.stream != 0) gSoundDriver->SetStreamLoopCount(voice.stream, count);
    } else if (voice.sample != 0) {
        gSoundDriver->SetSampleLoopCount(voice.sample, count);
    }
}

int32_t SoundSystem::PlayVoice(int32_t voice, int32_t loops, uint8_t autoRelease) {
    if (voice < 0 || voice >= mVoiceCount) {
        mLastError = kSoundErrorBadVoice;
        return kSoundErrorBadVoice;
    }
    if (!mEnabled) return -1;
    SoundVoice& record = mVoices[voice];
    // A released voice may since have been taken by another sound; a stale index must not
    // restart it.
    if (!record.inUse) return -1;
    ApplyLoops(record, loops);
    if (record.isStream) {
        if (record.stream != 0) gSoundDriver->StartStream(record.stream);
    } else if (record.sample != 0) {
        gSoundDriver->StartSample(record.sample);
    }
    record.playing = 1;
    // With this set, Update gives a finished sample voice back; with 0 the voice stays allocated
    // and its owner can play it again. Streams are closed at their end either way.
    record.autoRelease = autoRelease;
    return 0;
}

int32_t SoundSystem::StopVoice(int32_t voice) {
    if (!mEnabled) return -1;
    SoundVoice* record = Voice(voice);
    if (!record) return -1;
    if (record->isStream) return record->inUse ? CloseStream(voice) : 0;
    // The playing flag is left set on purpose: Update needs it to find the ended sample, call the
    // finished callback and release the voice if autoRelease asks for it.
    if (record->sample != 0) gSoundDriver->EndSample(record->sample);
    return 0;
}

int32_t SoundSystem::PauseVoice(int32_t voice, int32_t pause) {
    if (!mEnabled) return -1;
    SoundVoice* record = Voice(voice);
    if (!record) return -1;
    if (!record->playing) return 0;
    if (record->isStream) {
        if (record->stream != 0) gSoundDriver->PauseStream(record->stream, pause == 1 ? 1 : 0);
    } else if (record->sample != 0) {
        // StopSample keeps the position for ResumeSample, whereas EndSample would finish the sound
        // and let Update treat the voice as done.
        if (pause == 1) {
            gSoundDriver->StopSample(record->sample);
        } else {
            gSoundDriver->ResumeSample(record->sample);
        }
    }
    return 0;
}

int32_t SoundSystem::PauseAll(int32_t pause) {
    if (!mEnabled) return -1;
    for (int32_t i = 0; i < mVoiceCount; ++i) {
        if (mVoices[i].playing) (void)PauseVoice(i, pause);
    }
    return 0;
}

int32_t SoundSystem::SetVoiceVolume(int32_t voice, int32_t volume) {
    if (!mEnabled) return -1;
    SoundVoice* record = Voice(voice);
    if (!record) return -1;
    volume = ClampVolume(volume);
    if (record->isStream) {
        if (record->stream != 0) gSoundDriver->SetStreamVolume(record->stream, volume);
    } else if (record->sample != 0) {
        gSoundDriver->SetSampleVolume(record->sample, volume);
    }
    return 0;
}

int32_t SoundSystem::SetVoicePan(int32_t voice, float pan) {
    if (!mEnabled || IsSimple()) return -1;
    SoundVoice* record = Voice(voice);
    if (!record) return -1;
    const int32_t value = TruncatePan(pan);
    if (record->isStream) {
        if (record->stream != 0) gSoundDriver->SetStreamPan(record->stream, value);
    } else if (record->sample != 0) {
        gSoundDriver->SetSamplePan(record->sample, value);
    }
    return 0;
}

bool SoundSystem::SetVoiceStolenCallback(SoundVoiceCallback callback) {
    mVoiceStolenCallback = callback;
    return true;
}

// --- sounds ---

int32_t SoundSystem::RegisterSound(const char* fileName, int32_t soundId, SoundSource source) {
    if (!mEnabled) return -1;
    const int32_t index = FindSound(kNoSoundId);
    if (index < 0) return -1;
    SoundRegistryEntry& entry = mRegistry[index];
    entry = SoundRegistryEntry{};
    int32_t size = 0;
    entry.image = LoadSoundData(fileName, source, &size);
    entry.id = soundId;
    entry.isMp3 = IsMp3SoundName(fileName) ? 1 : 0;
    // The library needs the image's real length, which archive entries have and no file does.
    entry.size = size;
    entry.temporary = 0;
    return index;
}

int32_t SoundSystem::UnregisterSound(int32_t soundId, int32_t) {
    if (!mEnabled) return -1;
    const int32_t index = FindSound(soundId);
    if (index < 0) {
        mLastError = kSoundErrorNoSuchSound;
        return -1;
    }
    for (int32_t i = 0; i < mVoiceCount; ++i) {
        SoundVoice& voice = mVoices[i];
        // Stream voices are skipped because one may still carry the registry index of a sound the
        // voice played earlier.
        if (!voice.inUse || voice.isStream || voice.registryIndex != index) continue;
        if (voice.playing) {
            (void)StopVoice(i);
            (void)ReleaseVoice(i);
        } else {
            // The voice stays its owner's, but no longer plays a sound that is gone, and no
            // longer names an entry that another sound may take next.
            if (voice.sample != 0) gSoundDriver->InitSample(voice.sample);
            voice.registryIndex = -1;
        }
    }
    // Has to come last, after the voices on this entry were ended or reinitialised, because their
    // samples were set up from this image.
    FreeRegistryEntry(mRegistry[index]);
    return 0;
}

uint8_t* SoundSystem::LoadSoundData(const char* fileName, SoundSource source, int32_t* size) {
    int32_t ignored = 0;
    if (!size) size = &ignored;
    *size = 0;
    // Counting stops at 260 characters, which is enough to tell a name of the permitted 259 from a
    // longer one.
    if (!fileName || fileName[0] == '\0' || strnlen(fileName, kMaxSoundFileName + 1) > kMaxSoundFileName) {
        return nullptr;
    }
    if (source == kSoundSourceLooseFile) return ReadLooseFile(fileName, size);
    char archive[64];
    if (!SoundArchiveName(source, archive, sizeof archive)) return nullptr;
    return ReadArchiveEntry(archive, fileName, size);
}

void SoundSystem::FreeSoundData(uint8_t* image) { delete[] image; }

int32_t SoundSystem::PlaySoundOnce(const char* fileName, int32_t loops, float pan, int32_t volume,
                                   SoundSource source) {
    if (IsSimple()) pan = static_cast<float>(kCentrePan);
    if (!mEnabled) return -1;
    // A counter of -2000 gives id -4000 and one of -2 gives -2002. AllocateVoice looks the sound
    // up by this id, so no other registered sound may use that range.
    const int32_t id = gOneShotSoundCounter - kOneShotIdOffset;
    const int32_t entry = RegisterSound(fileName, id, source);
    if (entry < 0) return -1;
    // Must follow RegisterSound, which clears the flag. It marks the entry as one that Update
    // frees once its voice is done.
    mRegistry[entry].temporary = 1;
    const int32_t voice = AllocateVoice(id, kOneShotPriority);
    if (voice < 0) {
        (void)UnregisterSound(id, 0);
        return -1;
    }
    SoundVoice& record = mVoices[voice];
    (void)SetVoiceVolume(voice, volume);
    (void)SetVoicePan(voice, pan);
    ApplyLoops(record, loops);
    if (record.sample != 0) gSoundDriver->StartSample(record.sample);
    record.playing = 1;
    record.autoRelease = 1;
    // Advances only on success; a failed attempt leaves no entry behind, so its id can be used
    // again. After -2 the count reaches -1 and starts over at -2000.
    ++gOneShotSoundCounter;
    if (gOneShotSoundCounter == -1) gOneShotSoundCounter = kFirstOneShotCount;
    return voice;
}

// --- streams ---

int32_t SoundSystem::OpenStream(const char* fileName, int32_t priority) {
    if (!mEnabled) return -1;
    int32_t index = 0;
    while (index < mVoiceCount && mVoices[index].inUse) ++index;
    if (index == mVoiceCount) {
        mLastError = kSoundErrorNoFreeVoice;
        return -1;
    }
    SoundVoice& voice = mVoices[index];
    voice.sample = 0;
    voice.stream = 0;
    // The handle stays 0 when the output is not open or the path is refused, and the voice is
    // handed out all the same.
    if (mDigitalDriver && IsSafeSoundPath(fileName)) voice.stream = gSoundDriver->OpenStream(mDigitalDriver, fileName, 0);
    voice.isStream = 1;
    voice.inUse = 1;
    voice.playing = 0;
    voice.autoRelease = 0;
    voice.priority = priority;
    return index;
}

int32_t SoundSystem::CloseStream(int32_t voice) {
    if (!mEnabled) return -1;
    SoundVoice* record = Voice(voice);
    if (!record) return -1;
    // Closing clears isStream along with the rest of the record, so a second close ends here
    // instead of passing the old handle to the library again.
    if (!record->isStream) {
        mLastError = kSoundErrorNotStream;
        return -1;
    }
    if (record->stream != 0) gSoundDriver->CloseStream(record->stream);
    FreeVoiceRecord(*record);
    return 0;
}

int32_t SoundSystem::CloseAllStreams() {
    if (!mEnabled) return -1;
    for (int32_t i = 0; i < mVoiceCount; ++i) {
        if (mVoices[i].inUse && mVoices[i].isStream) (void)CloseStream(i);
    }
    return 0;
}

// --- service step ---

void SoundSystem::Update() {
    if (!mEnabled) return;
    // Pass 1: one-shot entries whose voice is done. Only allocated sample voices count: a free
    // voice keeps the index of the entry it last played, which may since belong to another sound.
    for (int32_t e = 0; e < kSoundRegistrySize; ++e) {
        SoundRegistryEntry& entry = mRegistry[e];
        if (entry.id == kNoSoundId || !entry.temporary) continue;
        const SoundVoice* owner = nullptr;
        for (int32_t i = 0; i < mVoiceCount && !owner; ++i) {
            const SoundVoice& voice = mVoices[i];
            if (voice.inUse && !voice.isStream && voice.registryIndex == e) owner = &voice;
        }
        // An entry without a sample voice was given up early and no voice will ever report it
        // done, so it is freed at once. Where the voice has finished, the voice itself is dealt
        // with in the second pass.
        if (!owner || gSoundDriver->SampleStatus(owner->sample) == kSoundDone) FreeRegistryEntry(entry);
    }
    // Pass 2: voices that finished playing.
    for (int32_t i = 0; i < mVoiceCount; ++i) {
        SoundVoice& voice = mVoices[i];
        // Resetting a record clears this flag, so free voices are skipped here as well as
        // allocated ones that were not started.
        if (!voice.playing) continue;
        const int32_t status = voice.isStream ? gSoundDriver->StreamStatus(voice.stream)
                                              : gSoundDriver->SampleStatus(voice.sample);
        if (status != kSoundDone) continue;
        if (mVoiceFinishedCallback) {
            // Kept for comparison after the callback: if the voice was given to a new sound,
            // playing and inUse can both be set again, and only the handles show the change.
            const SampleHandle sample = voice.sample;
            const StreamHandle stream = voice.stream;
            mVoiceFinishedCallback(i);
            // The callback may have released the voice and given it to a new sound already.
            if (!voice.playing || !voice.inUse || voice.sample != sample || voice.stream != stream) continue;
        }
        // Clearing the flag makes sure one playback is reported once. A sample voice without
        // autoRelease then stays allocated until its owner plays or releases it.
        voice.playing = 0;
        if (voice.isStream) {
            (void)CloseStream(i);
        } else if (voice.autoRelease) {
            (void)ReleaseVoice(i);
        }
    }
}

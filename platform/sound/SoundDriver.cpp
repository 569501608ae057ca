/*
 * Implements a handle-based sound library on top of one mixer: samples held in memory, streams fed
 * from files, CD audio and PCM voices fed by the caller. Startup must come first, and samples and
 * streams also need the output that WaveOutOpen opens. Each kind keeps its state in fixed slots
 * that own the clip or ring, while the mixer sees only a voice number and a plain pointer.
 * Teardown therefore detaches or releases the voice, or stops the output, before freeing the data.
 * Calls with a stale handle do nothing or return a neutral value.
 */
#include "platform/sound/SoundDriver.h"

#include "platform/PlatformConfig.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/sound/AudioOutput.h"
#include "platform/sound/CompressedAudio.h"
#include "platform/sound/MixerLock.h"
#include "platform/sound/NullAudioOutput.h"
#include "platform/sound/SdlAudioOutput.h"
#include "platform/sound/WaveImage.h"

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

namespace {

SoundDriver gDefaultSoundDriver;

// Bounds for the ring of a PCM voice: about 23 ms at the low end, ten seconds at the high end.
constexpr uint32_t kMinPcmFrames = 1024;
constexpr uint32_t kMaxPcmFrames = Mixer::kRate * 10;

// Handles carry the slot in the low byte and a generation above it, so a handle kept after its
// slot was freed and reused no longer matches.
uint32_t MakeHandle(uint32_t generation, size_t slot) {
    // Slot 0 with generation 5 gives 5 * 256 + 1 = 1281. Adding 1 to the slot keeps every handle
    // different from 0, which means failure; the slot must stay below 255 to fit the byte.
    return generation << 8 | static_cast<uint32_t>(slot + 1);
}

size_t HandleSlot(uint32_t handle) {
    // Handle 0 wraps round to the largest size_t, which the range checks in the Find methods
    // refuse.
    return static_cast<size_t>(handle & 0xFF) - 1;
}

uint32_t HandleGeneration(uint32_t handle) {
    return handle >> 8;
}

int32_t StatusOf(VoiceState state) {
    switch (state) {
    case VoiceState::Playing: return kSoundPlaying;
    case VoiceState::Stopped: return kSoundStopped;
    case VoiceState::Done: break;
    }
    return kSoundDone;
}

// Loop counts as the library takes them: 0 without end, n passes; a negative count plays once.
uint32_t Passes(int32_t loops) {
    return loops < 0 ? 1 : static_cast<uint32_t>(loops);
}

// True when the last extension of the name (after the last '.', within the last path component)
// is "wav" in any case; a name without an extension counts as WAVE too.
bool NamesWave(const char* fileName) {
    if (!fileName) return true;
    const std::string name(fileName);
    const size_t slash = name.find_last_of("\\/");
    const size_t dot = name.find_last_of('.');
    // In "music.old/theme" the dot belongs to the folder, so the name counts as having no
    // extension. Both slash directions are accepted as separators.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return true;
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "wav";
}

}  // namespace

// Callers reach the driver through this pointer, which starts at the built-in instance and can be
// set to another.
SoundDriver* gSoundDriver = &gDefaultSoundDriver;

SoundDriver::SoundDriver() : mRedbook(mMixer, mFeeder) {}

SoundDriver::~SoundDriver() {
    CloseEverything();
}

// --- start-up and output ---

int32_t SoundDriver::SetPreference(int32_t number, int32_t value) {
    // The new limit is only stored here; Startup puts it into effect. An unknown preference
    // changes nothing and returns 0.
    if (number != kPreferenceSampleHandles) return 0;
    const int32_t previous = mPreferredSampleLimit;
    mPreferredSampleLimit = std::clamp(value, 1, kMaxSampleHandles);
    return previous;
}

void SoundDriver::Startup() {
    // A second Startup without Shutdown begins afresh, and all handles given out before it become
    // invalid.
    if (mStarted) CloseEverything();
    mSampleLimit = mPreferredSampleLimit;
    mStarted = true;
}

// Checks the format, then opens an output unless one is already open, in which case the call just
// succeeds again. The driver pointer is cleared first, so a failed call leaves null behind.
// waveOut and device do not influence the choice.
int32_t SoundDriver::WaveOutOpen(SoundDriver** driver, void* waveOut, int32_t device, const PcmWaveFormat* format) {
    if (!driver) return kWaveOutError;
    *driver = nullptr;
    if (!mStarted) return kWaveOutError;
    // Nothing converts on this path, so a given format must be PCM, stereo, 16-bit and at the
    // mixer's rate. A null format skips the check.
    if (format && (format->formatTag != 1 || format->channels != 2 || format->samplesPerSecond != Mixer::kRate ||
                   format->bitsPerSample != 16)) {
        return kWaveOutBadFormat;
    }
    if (!mOutput) {
        // An installed output takes precedence over the configuration and is not owned here, so
        // teardown closes it without deleting it.
        if (mInstalledOutput) {
            if (!mInstalledOutput->Open(&mMixer)) return kWaveOutError;
            mOutput = mInstalledOutput;
        } else {
            const std::string& choice = gPlatformConfig.audio;
            // Headless runs use the null output unless "sdl" is asked for by name. If the device
            // then fails, headless falls back to the null output, while a normal run reports an
            // error.
            const bool quiet = choice == "null" || choice == "manual" || (gPlatformConfig.headless && choice != "sdl");
            if (!quiet) {
                auto device = std::make_unique<SdlAudioOutput>();
                if (device->Open(&mMixer)) {
                    mOwnedOutput = std::move(device);
                } else if (!gPlatformConfig.headless) {
                    return kWaveOutError;
                } else {
                    std::fprintf(stderr, "skarnhold: no sound device (%s); sounds go nowhere\n",
                                 SdlAudioOutput::LastError().c_str());
                }
            }
            // Reached without an owned output in the quiet case and after a headless device
            // failure.
            if (!mOwnedOutput) {
                auto null = std::make_unique<NullAudioOutput>();
                if (!null->Open(&mMixer)) return kWaveOutError;
                mOwnedOutput = std::move(null);
            }
            mOutput = mOwnedOutput.get();
        }
    }
    *driver = this;
    return kWaveOutOk;
}

void SoundDriver::Shutdown() {
    CloseEverything();
    mStarted = false;
    // Shutdown also forgets the preference, so a later Startup uses the default limit unless
    // SetPreference is called again.
    mPreferredSampleLimit = kDefaultSampleHandles;
    mSampleLimit = kDefaultSampleHandles;
}

// Takes everything apart in dependency order and leaves the driver ready for another WaveOutOpen;
// mStarted is left to the callers. Safe to repeat, since each step copes with finding nothing
// open.
void SoundDriver::CloseEverything() {
    // An audio thread waiting for the lock could never finish while its device is closed.
    while (mMixer.Lock().IsOwnedByCaller()) mMixer.Lock().Release();
    // The output goes first, so no mixing runs while the sources are taken apart.
    if (mOutput) mOutput->Close();
    mOutput = nullptr;
    mOwnedOutput.reset();
    // CD audio and streams take their streams off the feeder themselves, so both go before the
    // feeder is stopped.
    mRedbook.Close();
    mRedbookHandle = 0;
    for (size_t i = 0; i < mStreams.size(); ++i) {
        if (mStreams[i].inUse) CloseStream(MakeHandle(mStreams[i].generation, i));
    }
    mFeeder.Stop();
    // With the output closed no mixing can read the clips and rings, so they are dropped without
    // the lock; the mixer's voices are reset last.
    for (Sample& sample : mSamples) sample = Sample{};
    for (PcmVoice& voice : mPcmVoices) voice = PcmVoice{};
    mClipCache.fill(CachedClip{});
    mMixer.Reset();
}

uint32_t SoundDriver::TakeGeneration() {
    const uint32_t generation = mNextGeneration;
    // Kept to 24 bits because MakeHandle shifts it up by 8. After 0xFFFFFF the count continues at
    // 1, passing over 0.
    mNextGeneration = (mNextGeneration + 1) & 0xFFFFFF;
    if (mNextGeneration == 0) mNextGeneration = 1;
    return generation;
}

// --- 3D providers ---

int32_t SoundDriver::EnumerateProviders(int32_t* cursor, ProviderHandle* provider, const char** name) const {
    // The cursor starts at 0 for the caller. The first call yields the single software provider
    // and sets it to 1, so the second call returns 0 and ends the enumeration.
    if (!cursor || *cursor != 0) return 0;
    *cursor = 1;
    if (provider) *provider = kSoftwareProvider;
    if (name) *name = kSoftwareProviderName;
    return 1;
}

int32_t SoundDriver::OpenProvider(ProviderHandle provider) const {
    return provider == kSoftwareProvider ? 0 : 1;
}

void SoundDriver::CloseProvider(ProviderHandle) const {}

void SoundDriver::GetProviderAttribute(ProviderHandle, const char*, int32_t* value) const {
    if (value) *value = -1;
}

void SoundDriver::SetProviderPreference(ProviderHandle, const char*, const int32_t*) const {}

// --- samples ---

SoundDriver::Sample* SoundDriver::FindSample(SampleHandle handle) {
    const size_t slot = HandleSlot(handle);
    if (handle == 0 || slot >= mSamples.size()) return nullptr;
    Sample& sample = mSamples[slot];
    // If slot 0 is freed at generation 5 and reused at 6, the old handle 1281 still points to slot
    // 0 but fails the generation test.
    return sample.inUse && sample.generation == HandleGeneration(handle) ? &sample : nullptr;
}

// Volume and pan combine into one pair of gains, so a change to either recomputes both from the
// stored values.
void SoundDriver::ApplySampleGains(const Sample& sample) {
    float left = 0;
    float right = 0;
    Mixer::VolumePanGains(sample.volume, sample.pan, &left, &right);
    mMixer.SetGains(sample.voice, left, right);
}

SampleHandle SoundDriver::AllocateSampleHandle(SoundDriver* driver) {
    if (driver != this || !mOutput) return 0;
    // Only the first mSampleLimit slots are searched, which is how the preference caps the number
    // of samples.
    for (size_t slot = 0; slot < static_cast<size_t>(mSampleLimit); ++slot) {
        if (mSamples[slot].inUse) continue;
        const int voice = mMixer.AcquireVoice();
        if (voice < 0) return 0;
        Sample& sample = mSamples[slot];
        // Clears what the slot's last owner left, so the gains applied below come from default
        // volume and pan.
        sample = Sample{};
        sample.inUse = true;
        sample.generation = TakeGeneration();
        sample.voice = voice;
        ApplySampleGains(sample);
        return MakeHandle(sample.generation, slot);
    }
    return 0;
}

void SoundDriver::ReleaseSampleHandle(SampleHandle handle) {
    Sample* sample = FindSample(handle);
    if (!sample) return;
    {
        // The voice must be released before its clip is freed, and the lock keeps a mix from
        // running between the two.
        MixerLock hold(mMixer.Lock());
        mMixer.ReleaseVoice(sample->voice);
        sample->clip.reset();
    }
    *sample = Sample{};
}

// Returns a sample to full volume, centre pan, one pass and no clip. The handle and its voice stay
// valid.
void SoundDriver::InitSample(SampleHandle handle) {
    Sample* sample = FindSample(handle);
    if (!sample) return;
    MixerLock hold(mMixer.Lock());
    mMixer.AttachClip(sample->voice, nullptr);
    sample->clip.reset();
    sample->volume = 127;
    sample->pan = 64;
    sample->loops = 1;
    mMixer.SetLoopCount(sample->voice, 1);
    ApplySampleGains(*sample);
}

int32_t SoundDriver::SetNamedSampleFile(SampleHandle handle, const char* fileName, const void* image, int32_t size,
                                        int32_t) {
    Sample* sample = FindSample(handle);
    if (!sample) return 0;
    // Decoding can take long, so it happens before the lock is taken and does not hold up the
    // audio thread.
    std::shared_ptr<const PcmClip> clip = image && size > 0 ? DecodeImage(fileName, image, static_cast<size_t>(size)) : nullptr;
    // Declared outside the locked block so that the old clip, if this was its last owner, is freed
    // after the lock is released.
    std::shared_ptr<const PcmClip> previous;
    {
        MixerLock hold(mMixer.Lock());
        previous = std::move(sample->clip);
        sample->clip = clip;
        // The mixer gets a plain pointer; sample->clip keeps the data alive even when the cache
        // drops its entry. A failed decode attaches null, so the previous sound is gone as well.
        mMixer.AttachClip(sample->voice, sample->clip.get());
    }
    return clip ? 1 : 0;
}

// Returns a decoded clip, from the cache when the same bytes came before. Clips are shared and
// const, so several samples can play one copy.
std::shared_ptr<const PcmClip> SoundDriver::DecodeImage(const char* fileName, const void* image, size_t size) {
    const bool wave = NamesWave(fileName);
    // FNV-1a over every byte: the caller's block may be freed and reused for another sound, so
    // neither its address nor its size alone identifies the content.
    uint64_t hash = 1469598103934665603ull;
    const auto* bytes = static_cast<const uint8_t*>(image);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    ++mCacheClock;
    // Tracks the least recently used entry during the search: with lastUse values 7, 3 and 9, the
    // second one is replaced on a miss.
    CachedClip* oldest = &mClipCache[0];
    for (CachedClip& entry : mClipCache) {
        // wave is part of the key because it decides which decoder tries first, so the same bytes
        // under another name may decode differently.
        if (entry.clip && entry.hash == hash && entry.size == size && entry.wave == wave) {
            entry.lastUse = mCacheClock;
            return entry.clip;
        }
        if (entry.lastUse < oldest->lastUse) oldest = &entry;
    }

    auto clip = std::make_shared<PcmClip>();
    // The name gives the first try; the other decoder is the fallback, so a sound whose
    // extension does not match its content still plays.
    const bool decoded = wave ? WaveImage::Decode(image, size, clip.get()) || CompressedAudio::DecodeImage(image, size, clip.get())
                              : CompressedAudio::DecodeImage(image, size, clip.get()) || WaveImage::Decode(image, size, clip.get());
    if (!decoded) return nullptr;
    // The limit counts samples, not frames, so a stereo clip reaches it at half the length. A
    // longer clip is still returned, but is decoded again each time.
    if (clip->samples.size() <= kMaxCachedSamples) *oldest = CachedClip{hash, size, wave, mCacheClock, clip};
    return clip;
}

void SoundDriver::SetSampleLoopCount(SampleHandle handle, int32_t loops) {
    if (Sample* sample = FindSample(handle)) {
        // The caller's value is stored as given; the mixer gets it through Passes, where -1
        // becomes 1 and 0 stays endless.
        sample->loops = loops;
        mMixer.SetLoopCount(sample->voice, Passes(loops));
    }
}

void SoundDriver::StartSample(SampleHandle handle) {
    if (Sample* sample = FindSample(handle)) mMixer.Start(sample->voice);
}

void SoundDriver::EndSample(SampleHandle handle) {
    if (Sample* sample = FindSample(handle)) mMixer.End(sample->voice);
}

void SoundDriver::StopSample(SampleHandle handle) {
    if (Sample* sample = FindSample(handle)) mMixer.Stop(sample->voice);
}

void SoundDriver::ResumeSample(SampleHandle handle) {
    if (Sample* sample = FindSample(handle)) mMixer.Resume(sample->voice);
}

void SoundDriver::SetSampleVolume(SampleHandle handle, int32_t volume) {
    if (Sample* sample = FindSample(handle)) {
        // Out-of-range values are limited, not refused: 200 is stored as 127 and -5 as 0.
        sample->volume = std::clamp(volume, 0, 127);
        ApplySampleGains(*sample);
    }
}

void SoundDriver::SetSamplePan(SampleHandle handle, int32_t pan) {
    if (Sample* sample = FindSample(handle)) {
        sample->pan = std::clamp(pan, 0, 127);
        ApplySampleGains(*sample);
    }
}

int32_t SoundDriver::SampleStatus(SampleHandle handle) {
    const Sample* sample = FindSample(handle);
    // A released or unknown handle reads as done, so a caller polling for the end of a sound does
    // not wait forever.
    return sample ? StatusOf(mMixer.State(sample->voice)) : kSoundDone;
}

// --- streams ---

SoundDriver::Stream* SoundDriver::FindStream(StreamHandle handle) {
    const size_t slot = HandleSlot(handle);
    if (handle == 0 || slot >= mStreams.size()) return nullptr;
    Stream& stream = mStreams[slot];
    return stream.inUse && stream.generation == HandleGeneration(handle) ? &stream : nullptr;
}

void SoundDriver::ApplyStreamGains(const Stream& stream) {
    float left = 0;
    float right = 0;
    Mixer::VolumePanGains(stream.volume, stream.pan, &left, &right);
    mMixer.SetGains(stream.voice, left, right);
}

// Opens a file as a stream without starting it. The voice is acquired after the file has opened,
// so the earlier failures have nothing to give back.
StreamHandle SoundDriver::OpenStream(SoundDriver* driver, const char* fileName, int32_t) {
    if (driver != this || !mOutput || !fileName) return 0;
    size_t slot = 0;
    while (slot < mStreams.size() && mStreams[slot].inUse) ++slot;
    if (slot == mStreams.size()) return 0;
    const std::string native = gPlatformFiles->FindNative(fileName);
    if (native.empty()) return 0;
    auto audio = std::make_unique<AudioStream>();
    StreamPiece piece;
    piece.nativePath = native;
    if (!audio->Open({piece})) return 0;
    const int voice = mMixer.AcquireVoice();
    if (voice < 0) return 0;

    Stream& stream = mStreams[slot];
    stream = Stream{};
    stream.inUse = true;
    stream.generation = TakeGeneration();
    stream.voice = voice;
    stream.audio = std::move(audio);
    // The voice gets its ring now but is started only by StartStream; until then StreamStatus
    // reports stopped.
    mMixer.AttachRing(voice, &stream.audio->Ring());
    ApplyStreamGains(stream);
    const StreamHandle handle = MakeHandle(stream.generation, slot);
    // The slot is already filled in at this point, so CloseStream can find it by its handle and
    // undo everything.
    if (!mFeeder.Add(stream.audio.get())) {
        CloseStream(handle);
        return 0;
    }
    return handle;
}

void SoundDriver::CloseStream(StreamHandle handle) {
    Stream* stream = FindStream(handle);
    if (!stream) return;
    // The feeder must forget the stream and the voice must be released before the assignment below
    // destroys the ring both of them use.
    mFeeder.Remove(stream->audio.get());
    mMixer.ReleaseVoice(stream->voice);
    *stream = Stream{};
}

void SoundDriver::SetStreamLoopCount(StreamHandle handle, int32_t loops) {
    if (Stream* stream = FindStream(handle)) {
        // The feeder's guard keeps its thread from working on the stream while the pass count
        // changes.
        std::lock_guard<std::mutex> hold(mFeeder.Guard());
        stream->audio->SetPasses(Passes(loops));
    }
}

void SoundDriver::StartStream(StreamHandle handle) {
    Stream* stream = FindStream(handle);
    if (!stream) return;
    // The first start plays from where OpenStream left the stream, its beginning. Each later start
    // has to rewind.
    if (stream->started) {
        // The voice is done before the ring is emptied, so the mixer no longer reads it.
        mMixer.End(stream->voice);
        std::lock_guard<std::mutex> hold(mFeeder.Guard());
        stream->audio->Restart();
        // Filled here instead of waiting for the feeder, so the voice has frames to read as soon
        // as it starts.
        stream->audio->Fill();
    }
    stream->started = true;
    mMixer.Start(stream->voice);
}

void SoundDriver::PauseStream(StreamHandle handle, int32_t onOff) {
    Stream* stream = FindStream(handle);
    if (!stream) return;
    if (onOff) {
        mMixer.Stop(stream->voice);
    } else {
        mMixer.Resume(stream->voice);
    }
}

void SoundDriver::SetStreamVolume(StreamHandle handle, int32_t volume) {
    if (Stream* stream = FindStream(handle)) {
        stream->volume = std::clamp(volume, 0, 127);
        ApplyStreamGains(*stream);
    }
}

void SoundDriver::SetStreamPan(StreamHandle handle, int32_t pan) {
    if (Stream* stream = FindStream(handle)) {
        stream->pan = std::clamp(pan, 0, 127);
        ApplyStreamGains(*stream);
    }
}

int32_t SoundDriver::StreamStatus(StreamHandle handle) {
    const Stream* stream = FindStream(handle);
    if (!stream) return kSoundDone;
    // Answered from the slot, without asking the mixer, because the voice has not been started
    // yet.
    if (!stream->started) return kSoundStopped;
    return StatusOf(mMixer.State(stream->voice));
}

int32_t SoundDriver::FileSize(const char* fileName) const {
    if (!fileName) return -1;
    const int64_t size = gPlatformFiles->FileSize(fileName);
    if (size < 0) return -1;
    // Sizes beyond the 32-bit result are capped: a 3 GB file reports 2147483647. A missing name
    // gives -1.
    return static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));
}

void SoundDriver::Lock() {
    // Holds up mixing until Unlock, so a caller can change several sounds as one step. Each Lock
    // needs its own Unlock; CloseEverything releases whatever the calling thread still holds.
    mMixer.Lock().Acquire();
}

void SoundDriver::Unlock() {
    mMixer.Lock().Release();
}

// --- CD audio ---

RedbookHandle SoundDriver::RedbookOpenDrive(char) {
    // CD audio needs Startup but no open output. The drive letter is ignored; the folder comes
    // from the configuration.
    if (!mStarted) return 0;
    // There is one virtual drive, so opening it again returns the same handle, and a single
    // RedbookClose closes it for everyone.
    if (mRedbookHandle != 0) return mRedbookHandle;
    if (!mRedbook.Open(gPlatformConfig.cdAudioRoot)) return 0;
    // The slot is always 0; the fresh generation is what makes a handle from before a close stop
    // matching.
    mRedbookHandle = MakeHandle(TakeGeneration(), 0);
    return mRedbookHandle;
}

void SoundDriver::RedbookClose(RedbookHandle drive) {
    if (drive == 0 || drive != mRedbookHandle) return;
    mRedbook.Close();
    mRedbookHandle = 0;
}

void SoundDriver::RedbookTrackInfo(RedbookHandle drive, uint32_t track, uint32_t* startMs, uint32_t* endMs) {
    // Track 0 lies outside the disc, so TrackInfo writes zeros to both outputs for a wrong handle.
    if (drive == 0 || drive != mRedbookHandle) track = 0;
    mRedbook.TrackInfo(track, startMs, endMs);
}

uint32_t SoundDriver::RedbookTracks(RedbookHandle drive) const {
    return drive != 0 && drive == mRedbookHandle ? mRedbook.TrackCount() : 0;
}

uint32_t SoundDriver::RedbookPlay(RedbookHandle drive, uint32_t startMs, uint32_t endMs) {
    if (drive == 0 || drive != mRedbookHandle) return 0;
    return mRedbook.Play(startMs, endMs) ? 1 : 0;
}

uint32_t SoundDriver::RedbookStop(RedbookHandle drive) {
    if (drive == 0 || drive != mRedbookHandle) return 0;
    mRedbook.Stop();
    return 1;
}

uint32_t SoundDriver::RedbookStatus(RedbookHandle drive) {
    if (drive == 0 || drive != mRedbookHandle) return 0;
    return mRedbook.IsPlaying() ? kRedbookPlaying : kRedbookStopped;
}

uint32_t SoundDriver::RedbookSetVolume(RedbookHandle drive, int32_t volume) {
    if (drive == 0 || drive != mRedbookHandle) return 0;
    mRedbook.SetVolume(volume);
    // Returns the volume after limiting, so a request for 200 answers 127.
    return static_cast<uint32_t>(mRedbook.Volume());
}

// --- PCM voices ---

SoundDriver::PcmVoice* SoundDriver::FindPcmVoice(PcmVoiceHandle handle) {
    const size_t slot = HandleSlot(handle);
    if (handle == 0 || slot >= mPcmVoices.size()) return nullptr;
    PcmVoice& voice = mPcmVoices[slot];
    return voice.inUse && voice.generation == HandleGeneration(handle) ? &voice : nullptr;
}

const SoundDriver::PcmVoice* SoundDriver::FindPcmVoice(PcmVoiceHandle handle) const {
    // Reuses the lookup above; the result is const again, so const callers cannot change the voice
    // through it.
    return const_cast<SoundDriver*>(this)->FindPcmVoice(handle);
}

// Opens a voice whose frames the caller supplies. Only Startup is needed, so frames can be queued
// before an output exists, though nothing reads them until one mixes.
PcmVoiceHandle SoundDriver::OpenPcmVoice(uint32_t capacityFrames) {
    if (!mStarted) return 0;
    size_t slot = 0;
    while (slot < mPcmVoices.size() && mPcmVoices[slot].inUse) ++slot;
    if (slot == mPcmVoices.size()) return 0;
    const int mixerVoice = mMixer.AcquireVoice();
    if (mixerVoice < 0) return 0;
    PcmVoice& voice = mPcmVoices[slot];
    voice = PcmVoice{};
    voice.inUse = true;
    voice.generation = TakeGeneration();
    voice.voice = mixerVoice;
    // A request for 100 frames gets 1024 and one for 1000000 gets 441000; PcmVoiceCapacity tells
    // the caller the real size.
    voice.ring = std::make_unique<PcmRing>(std::clamp(capacityFrames, kMinPcmFrames, kMaxPcmFrames));
    MixerLock hold(mMixer.Lock());
    mMixer.AttachRing(mixerVoice, voice.ring.get());
    // The voice starts with an empty ring, so queued frames play without a separate start call.
    mMixer.Start(mixerVoice);
    return MakeHandle(voice.generation, slot);
}

void SoundDriver::ClosePcmVoice(PcmVoiceHandle handle) {
    PcmVoice* voice = FindPcmVoice(handle);
    if (!voice) return;
    // Released first, because the assignment below frees the ring the voice reads from.
    mMixer.ReleaseVoice(voice->voice);
    *voice = PcmVoice{};
}

uint32_t SoundDriver::QueuePcmFrames(PcmVoiceHandle handle, const int16_t* frames, uint32_t count) {
    PcmVoice* voice = FindPcmVoice(handle);
    // May accept fewer frames than offered when the ring is nearly full; the caller must offer the
    // rest again. No mixer lock is taken, as the ring allows one writer beside the audio thread.
    return voice && frames ? voice->ring->Write(frames, count) : 0;
}

uint32_t SoundDriver::QueuedPcmFrames(PcmVoiceHandle handle) const {
    const PcmVoice* voice = FindPcmVoice(handle);
    return voice ? voice->ring->Queued() : 0;
}

uint32_t SoundDriver::PcmVoiceCapacity(PcmVoiceHandle handle) const {
    const PcmVoice* voice = FindPcmVoice(handle);
    return voice ? voice->ring->Capacity() : 0;
}

uint64_t SoundDriver::PlayedPcmFrames(PcmVoiceHandle handle) const {
    const PcmVoice* voice = FindPcmVoice(handle);
    // Counts frames the mixer has taken from the ring since opening or the last ClearPcmVoice,
    // which sets it back to 0.
    return voice ? voice->ring->TotalRead() : 0;
}

void SoundDriver::ClearPcmVoice(PcmVoiceHandle handle) {
    PcmVoice* voice = FindPcmVoice(handle);
    if (!voice) return;
    // Clear resets both counters, so the audio thread must be kept out. The lock does not stop
    // QueuePcmFrames, so the caller must not queue from another thread meanwhile.
    MixerLock hold(mMixer.Lock());
    voice->ring->Clear();
}

void SoundDriver::PausePcmVoice(PcmVoiceHandle handle, bool pause) {
    PcmVoice* voice = FindPcmVoice(handle);
    if (!voice) return;
    if (pause) {
        mMixer.Stop(voice->voice);
    } else {
        mMixer.Resume(voice->voice);
    }
}

void SoundDriver::SetPcmVoiceGain(PcmVoiceHandle handle, float left, float right) {
    // The gains go to the mixer as given, with no 0-127 scale or limiting here.
    if (PcmVoice* voice = FindPcmVoice(handle)) mMixer.SetGains(voice->voice, left, right);
}

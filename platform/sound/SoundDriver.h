#pragma once
// The game's sound library: start-up and the digital output, 3D providers, sample handles that
// play whole sound images from memory, streams played from files, CD audio, PCM voices fed by
// the music and video code, and the global mixer lock. Every call is made on the main thread,
// except Lock/Unlock and the queueing of PCM frames.
//
// Handles are small numbers, 0 meaning none. A handle that was released (or outlived a shutdown)
// is recognised and ignored: a sample's status then reads done.

#include "platform/sound/AudioStream.h"
#include "platform/sound/Mixer.h"
#include "platform/sound/PcmClip.h"
#include "platform/sound/PcmRing.h"
#include "platform/sound/RedbookAudio.h"
#include "platform/sound/StreamFeeder.h"

#include <array>
#include <cstdint>
#include <memory>

class AudioOutput;

using SampleHandle = uint32_t;
using StreamHandle = uint32_t;
using ProviderHandle = uint32_t;
using RedbookHandle = uint32_t;
using PcmVoiceHandle = uint32_t;

// Sample and stream status.
inline constexpr int32_t kSoundDone = 2;     // finished, ended, or never started
inline constexpr int32_t kSoundPlaying = 4;
inline constexpr int32_t kSoundStopped = 8;  // stopped or paused, keeping its place

// CD status.
inline constexpr uint32_t kRedbookPlaying = 1;
inline constexpr uint32_t kRedbookStopped = 3;

// WaveOutOpen results.
inline constexpr int32_t kWaveOutOk = 0;
inline constexpr int32_t kWaveOutError = 1;
inline constexpr int32_t kWaveOutBadFormat = 32;

inline constexpr int32_t kPreferenceSampleHandles = 1;
inline constexpr int32_t kDefaultSampleHandles = 16;
inline constexpr int32_t kMaxSampleHandles = 30;
inline constexpr uint32_t kMaxStreams = 8;
inline constexpr uint32_t kMaxPcmVoices = 8;
inline constexpr ProviderHandle kSoftwareProvider = 1;
inline constexpr const char* kSoftwareProviderName = "Software Stereo";

// The digital output's format; the only one the mixer produces.
struct PcmWaveFormat {
    uint16_t formatTag = 1;
    uint16_t channels = 2;
    uint32_t samplesPerSecond = 44100;
    uint32_t bytesPerSecond = 176400;
    uint16_t blockAlign = 4;
    uint16_t bitsPerSample = 16;
};

class SoundDriver {
public:
    SoundDriver();
    ~SoundDriver();
    SoundDriver(const SoundDriver&) = delete;
    SoundDriver& operator=(const SoundDriver&) = delete;

    // --- start-up and output ---

    // Preference kPreferenceSampleHandles sets the sample-handle limit (clamped to 1-30) that the
    // next Startup applies. Returns the previous value; other preferences are ignored (0).
    int32_t SetPreference(int32_t number, int32_t value);
    // Starts the library afresh: everything open is closed and the preferred limit applied.
    void Startup();
    // Opens the digital output and stores this driver in *driver. The output is the one a test
    // installed, else the null output when headless (or --audio=null), else an SDL device.
    // kWaveOutOk on success; otherwise *driver is null and the result kWaveOutBadFormat for
    // another format, or kWaveOutError when not started or when the SDL device cannot open
    // outside headless runs (headless runs fall back to the null output).
    [[nodiscard]] int32_t WaveOutOpen(SoundDriver** driver, void* waveOut, int32_t device, const PcmWaveFormat* format);
    // Closes the output and every handle, and sets the preferences back to their defaults. A
    // caller still holding the mixer lock gives it up here.
    void Shutdown();
    bool IsStarted() const { return mStarted; }
    bool IsOpen() const { return mOutput != nullptr; }

    // Tests put a ManualAudioOutput (or any other) here before WaveOutOpen; null goes back to the
    // normal choice. The driver does not own it.
    void InstallOutput(AudioOutput* output) { mInstalledOutput = output; }
    AudioOutput* Output() const { return mOutput; }
    Mixer& GetMixer() { return mMixer; }

    // --- 3D providers: one software provider, no EAX ---

    // Starting with *cursor 0: non-zero while a provider comes, with its handle and name.
    int32_t EnumerateProviders(int32_t* cursor, ProviderHandle* provider, const char** name) const;
    int32_t OpenProvider(ProviderHandle provider) const;  // 0 when it opens
    void CloseProvider(ProviderHandle provider) const;
    // No attribute exists: *value becomes -1.
    void GetProviderAttribute(ProviderHandle provider, const char* name, int32_t* value) const;
    void SetProviderPreference(ProviderHandle provider, const char* name, const int32_t* value) const;

    // --- samples ---

    // A fresh sample on this open driver; 0 when the limit is reached or driver is not this.
    SampleHandle AllocateSampleHandle(SoundDriver* driver);
    void ReleaseSampleHandle(SampleHandle sample);
    // Back to no sound, volume 127, pan 64, one pass; status done.
    void InitSample(SampleHandle sample);
    // Gives the sample a sound image of size bytes; its type follows the last extension of
    // fileName (any case): ".wav" or none decodes as WAVE through SDL, anything else through
    // FFmpeg, each falling back on the other. The image is decoded at once (the last 16 decoded
    // images are kept by content), so the caller may free it afterwards. size must be the
    // image's length: 0 or less is refused. 1 on success; 0 leaves the sample silent.
    int32_t SetNamedSampleFile(SampleHandle sample, const char* fileName, const void* image, int32_t size, int32_t block);
    void SetSampleLoopCount(SampleHandle sample, int32_t loops);  // 0 without end, n passes
    void StartSample(SampleHandle sample);   // from the start
    void EndSample(SampleHandle sample);     // done at once
    void StopSample(SampleHandle sample);    // pauses, keeping the position
    void ResumeSample(SampleHandle sample);  // a stopped sample plays on
    void SetSampleVolume(SampleHandle sample, int32_t volume);  // 0-127
    void SetSamplePan(SampleHandle sample, int32_t pan);        // 0-127, 64 centre
    int32_t SampleStatus(SampleHandle sample);                  // kSoundDone/Playing/Stopped

    // --- streams ---

    // Streams a game file (any audio FFmpeg reads) through the stream feeder. 0 when the file
    // cannot be opened as audio, the driver is not open, or kMaxStreams are open.
    StreamHandle OpenStream(SoundDriver* driver, const char* fileName, int32_t memory);
    void CloseStream(StreamHandle stream);
    void SetStreamLoopCount(StreamHandle stream, int32_t loops);  // 0 without end, n passes
    // Plays the stream; a stream already started plays again from its start.
    void StartStream(StreamHandle stream);
    void PauseStream(StreamHandle stream, int32_t onOff);  // 1 pauses, 0 plays on
    void SetStreamVolume(StreamHandle stream, int32_t volume);
    void SetStreamPan(StreamHandle stream, int32_t pan);
    // kSoundDone once finished, kSoundPlaying, kSoundStopped while paused or not yet started.
    int32_t StreamStatus(StreamHandle stream);

    // Size of a game file, -1 when there is none.
    int32_t FileSize(const char* fileName) const;

    // The mixer lock: while held, nothing is mixed. Recursive for its owner; an Unlock by a
    // thread that does not hold it does nothing.
    void Lock();
    void Unlock();

    // --- CD audio ---

    // 0 (no drive) unless the platform's CD audio folder holds track files; the letter is not
    // looked at.
    RedbookHandle RedbookOpenDrive(char driveLetter);
    void RedbookClose(RedbookHandle drive);
    // Milliseconds on the virtual disc; 0 and 0 for an unknown track.
    void RedbookTrackInfo(RedbookHandle drive, uint32_t track, uint32_t* startMs, uint32_t* endMs);
    uint32_t RedbookTracks(RedbookHandle drive) const;
    // Plays the range; returns 1 when something plays, 0 when nothing lies there.
    uint32_t RedbookPlay(RedbookHandle drive, uint32_t startMs, uint32_t endMs);
    uint32_t RedbookStop(RedbookHandle drive);
    uint32_t RedbookStatus(RedbookHandle drive);  // kRedbookPlaying, kRedbookStopped; 0 for no drive
    uint32_t RedbookSetVolume(RedbookHandle drive, int32_t volume);  // returns the volume set

    // --- PCM voices: interleaved S16 stereo at 44100 Hz queued by the caller ---

    // A voice with room for capacityFrames (clamped to 1024 frames-10 s) that plays whatever is
    // queued; an empty queue is silence. 0 when not started or kMaxPcmVoices are open.
    PcmVoiceHandle OpenPcmVoice(uint32_t capacityFrames);
    void ClosePcmVoice(PcmVoiceHandle voice);
    // Queues as many of count frames as fit; returns how many. One producer thread at a time.
    uint32_t QueuePcmFrames(PcmVoiceHandle voice, const int16_t* frames, uint32_t count);
    uint32_t QueuedPcmFrames(PcmVoiceHandle voice) const;
    uint32_t PcmVoiceCapacity(PcmVoiceHandle voice) const;
    // Frames the mixer has taken since open or the last clear: the voice's clock.
    uint64_t PlayedPcmFrames(PcmVoiceHandle voice) const;
    // Drops what is queued and sets the clock to 0. Not while the voice's producer is queueing.
    void ClearPcmVoice(PcmVoiceHandle voice);
    void PausePcmVoice(PcmVoiceHandle voice, bool pause);
    void SetPcmVoiceGain(PcmVoiceHandle voice, float left, float right);

private:
    struct Sample {
        bool inUse = false;
        uint32_t generation = 0;
        int voice = -1;
        std::shared_ptr<const PcmClip> clip;
        int32_t volume = 127;
        int32_t pan = 64;
        int32_t loops = 1;
    };
    struct Stream {
        bool inUse = false;
        uint32_t generation = 0;
        int voice = -1;
        bool started = false;
        int32_t volume = 127;
        int32_t pan = 64;
        std::unique_ptr<AudioStream> audio;
    };
    // A decoded image kept for the next sample given the same bytes: interface and one-shot
    // sounds are attached again and again, and compressed ones are costly to decode.
    struct CachedClip {
        uint64_t hash = 0;
        size_t size = 0;
        bool wave = false;
        uint64_t lastUse = 0;
        std::shared_ptr<const PcmClip> clip;
    };
    static constexpr size_t kClipCacheSize = 16;
    // Longer clips are not kept: 2^21 samples is about 24 s of stereo.
    static constexpr size_t kMaxCachedSamples = size_t{1} << 21;

    struct PcmVoice {
        bool inUse = false;
        uint32_t generation = 0;
        int voice = -1;
        std::unique_ptr<PcmRing> ring;
    };

    // The clip of an image: from the cache, else decoded (null when nothing decodes).
    std::shared_ptr<const PcmClip> DecodeImage(const char* fileName, const void* image, size_t size);
    Sample* FindSample(SampleHandle sample);
    Stream* FindStream(StreamHandle stream);
    PcmVoice* FindPcmVoice(PcmVoiceHandle voice);
    const PcmVoice* FindPcmVoice(PcmVoiceHandle voice) const;
    void ApplySampleGains(const Sample& sample);
    void ApplyStreamGains(const Stream& stream);
    void CloseEverything();
    // The next handle generation, 1 to 2^24 - 1.
    uint32_t TakeGeneration();

    bool mStarted = false;
    int32_t mPreferredSampleLimit = kDefaultSampleHandles;
    int32_t mSampleLimit = kDefaultSampleHandles;
    AudioOutput* mInstalledOutput = nullptr;
    AudioOutput* mOutput = nullptr;
    std::unique_ptr<AudioOutput> mOwnedOutput;
    uint32_t mNextGeneration = 1;

    Mixer mMixer;
    StreamFeeder mFeeder;
    std::array<Sample, kMaxSampleHandles> mSamples{};
    std::array<Stream, kMaxStreams> mStreams{};
    std::array<PcmVoice, kMaxPcmVoices> mPcmVoices{};
    std::array<CachedClip, kClipCacheSize> mClipCache{};
    uint64_t mCacheClock = 0;
    RedbookAudio mRedbook;
    RedbookHandle mRedbookHandle = 0;
};

// The game's sound library instance.
extern SoundDriver* gSoundDriver;

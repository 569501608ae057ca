#pragma once
// Sums every playing voice into interleaved S16 stereo at 44100 Hz. A voice plays either a
// decoded clip held in memory (resampled linearly from its own rate, with loop passes) or the
// frames arriving in a PcmRing (streams, CD tracks, music and video feeds).
//
// Every method takes the mixer lock, which is recursive for its owner, so callers can hold it
// across several changes and know the audio thread sees them together. Mix takes it too: while
// a caller holds it, nothing is mixed. Mix never allocates and never blocks on anything else.

#include "platform/sound/PcmClip.h"
#include "platform/sound/PcmRing.h"
#include "platform/win/PlatformMutex.h"

#include <array>
#include <cstdint>

enum class VoiceState : uint8_t { Done, Playing, Stopped };

class Mixer {
public:
    static constexpr uint32_t kRate = 44100;
    static constexpr uint32_t kMaxVoices = 64;
    // Frames mixed per pass over the voices; longer requests are mixed in passes of this size.
    static constexpr uint32_t kChunkFrames = 2048;
    // Highest source rate accepted, so one output frame never skips more than a few source frames.
    static constexpr uint32_t kMaxSourceRate = 384000;

    Mixer() = default;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // A free voice (silent, Done, full gain), or -1 when all are taken.
    int AcquireVoice();
    void ReleaseVoice(int voice);
    // Frees every voice.
    void Reset();

    // The voice plays this clip (null for silence) from its start once started; it is left Done.
    // The clip must stay alive until the voice is released or given another source.
    void AttachClip(int voice, const PcmClip* clip);
    // The voice plays whatever arrives in the ring; it is left Done. It ends only when the ring
    // is marked ended and empty; an empty ring otherwise gives silence.
    void AttachRing(int voice, PcmRing* ring);

    // Clip passes: 0 repeats without end, n plays n passes. Set while playing, it counts from
    // the pass under way.
    void SetLoopCount(int voice, uint32_t loops);
    void Start(int voice);   // from the start of the clip
    void Stop(int voice);    // a playing voice pauses, keeping its position
    void Resume(int voice);  // a stopped voice plays on from where it stopped
    void End(int voice);     // Done at once
    void SetGains(int voice, float left, float right);
    VoiceState State(int voice);
    // Source frame the clip voice has reached.
    uint32_t ClipPosition(int voice);

    // The gain law of volume 0-127 and pan 0-127 (64 centre).
    static void VolumePanGains(int volume, int pan, float* left, float* right);

    // Mixes frames frames into out (2 x frames samples), clamped to 16 bits.
    void Mix(int16_t* out, uint32_t frames);

    PlatformMutex& Lock() { return mLock; }

private:
    struct Voice {
        bool inUse = false;
        VoiceState state = VoiceState::Done;
        const PcmClip* clip = nullptr;
        PcmRing* ring = nullptr;
        uint64_t position = 0;  // source frames, 32.32 fixed point
        uint64_t step = 0;      // source frames per output frame, 32.32
        uint32_t loopCount = 1;
        uint32_t passesLeft = 1;
        float gainLeft = 1.0f;
        float gainRight = 1.0f;
    };

    Voice* Find(int voice);
    void MixChunk(int16_t* out, uint32_t frames);
    void MixClip(Voice& voice, uint32_t frames);
    void MixRing(Voice& voice, uint32_t frames);

    PlatformMutex mLock;
    std::array<Voice, kMaxVoices> mVoices{};
    std::array<float, kChunkFrames * 2> mSum{};
    std::array<int16_t, kChunkFrames * 2> mScratch{};
};

/*
 * Mixes the playing voices into 16-bit stereo. A caller acquires a voice, attaches a clip or a
 * ring, sets loops and gains and starts it; Mix then works in chunks, adding each playing voice to
 * a float sum that is clamped at the end. The voice table is shared between the controlling
 * threads and the mixing one, so the methods that use it hold mLock. Find turns a voice number
 * into its entry, and a number out of range or not in use has no effect.
 */
#include "platform/sound/Mixer.h"

#include "platform/sound/MixerLock.h"

#include <algorithm>
#include <cmath>

namespace {

// One over 2^32: turns the low half of a 32.32 position into a fraction of a frame.
constexpr float kFractionScale = 1.0f / 4294967296.0f;

// One pass over a clip voice's frames; kChannels is the clip's channel count. Returns false
// when the voice reached its last frame.
template <uint32_t kChannels>
bool MixClipFrames(const int16_t* source, uint32_t length, uint64_t& position, uint64_t step, uint32_t loopCount,
                   uint32_t& passesLeft, float gainLeft, float gainRight, float* sum, uint32_t frames) {
    // Positions are 32.32 fixed point. A 22050 Hz clip has a step of 0x80000000, half a frame, so
    // successive outputs read 0, 0.5, 1 and 1.5.
    const uint64_t end = static_cast<uint64_t>(length) << 32;
    for (uint32_t i = 0; i < frames; ++i) {
        // position is below end here, because it starts at 0 and the loop at the bottom brings it
        // back. index therefore stays inside the clip as long as the clip does not shrink.
        const uint32_t index = static_cast<uint32_t>(position >> 32);
        const bool wraps = loopCount == 0 || passesLeft > 1;
        // Interpolate towards the frame that really comes next: the first one again when the
        // clip loops, else the last one held.
        const uint32_t next = index + 1 < length ? index + 1 : (wraps ? 0 : index);
        const float fraction = static_cast<float>(static_cast<uint32_t>(position)) * kFractionScale;
        if constexpr (kChannels == 1) {
            const float a = source[index];
            const float x = a + (static_cast<float>(source[next]) - a) * fraction;
            sum[2 * i] += x * gainLeft;
            sum[2 * i + 1] += x * gainRight;
        } else {
            const float a = source[2 * index];
            const float b = source[2 * index + 1];
            sum[2 * i] += (a + (static_cast<float>(source[2 * next]) - a) * fraction) * gainLeft;
            sum[2 * i + 1] += (b + (static_cast<float>(source[2 * next + 1]) - b) * fraction) * gainRight;
        }
        position += step;
        // A step can cross a very short clip more than once. With 2 frames and a step of 5,
        // position goes from 0 to 5, wraps twice and lands on 1; subtracting end keeps the
        // fraction.
        while (position >= end) {
            if (loopCount != 0) {
                if (passesLeft <= 1) {
                    // Parked at the end, so ClipPosition then reports the clip's full length.
                    position = end;
                    return false;
                }
                --passesLeft;
            }
            position -= end;
        }
    }
    return true;
}

}  // namespace

// The caller must hold mLock for as long as it uses the returned pointer.
Mixer::Voice* Mixer::Find(int voice) {
    if (voice < 0 || voice >= static_cast<int>(kMaxVoices) || !mVoices[voice].inUse) return nullptr;
    return &mVoices[voice];
}

int Mixer::AcquireVoice() {
    MixerLock hold(mLock);
    for (uint32_t i = 0; i < kMaxVoices; ++i) {
        if (!mVoices[i].inUse) {
            mVoices[i] = Voice{};
            mVoices[i].inUse = true;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Mixer::ReleaseVoice(int voice) {
    MixerLock hold(mLock);
    if (Voice* v = Find(voice)) *v = Voice{};
}

// Voice numbers handed out earlier become free and may go to the next caller of AcquireVoice.
void Mixer::Reset() {
    MixerLock hold(mLock);
    mVoices.fill(Voice{});
}

void Mixer::AttachClip(int voice, const PcmClip* clip) {
    MixerLock hold(mLock);
    Voice* v = Find(voice);
    if (!v) return;
    v->state = VoiceState::Done;
    v->ring = nullptr;
    v->clip = clip;
    v->position = 0;
    // A rate of 0 is raised to 1, so the step is never 0 and a playing clip always moves on.
    const uint32_t rate = clip ? std::clamp<uint32_t>(clip->rate, 1, kMaxSourceRate) : kRate;
    // 44100 Hz gives a step of exactly 1, and 48000 Hz about 1.088.
    v->step = (static_cast<uint64_t>(rate) << 32) / kRate;
}

void Mixer::AttachRing(int voice, PcmRing* ring) {
    MixerLock hold(mLock);
    Voice* v = Find(voice);
    if (!v) return;
    v->state = VoiceState::Done;
    v->clip = nullptr;
    v->ring = ring;
    v->position = 0;
}

void Mixer::SetLoopCount(int voice, uint32_t loops) {
    MixerLock hold(mLock);
    if (Voice* v = Find(voice)) {
        v->loopCount = loops;
        // Setting 3 in the middle of a pass plays the rest of it and two more.
        v->passesLeft = loops;
    }
}

void Mixer::Start(int voice) {
    MixerLock hold(mLock);
    Voice* v = Find(voice);
    if (!v) return;
    v->position = 0;
    v->passesLeft = v->loopCount;
    // A ring counts as sound even while empty, since frames may still arrive. An empty or missing
    // clip goes straight to Done.
    const bool hasSound = v->ring || (v->clip && v->clip->Frames() > 0);
    v->state = hasSound ? VoiceState::Playing : VoiceState::Done;
}

void Mixer::Stop(int voice) {
    MixerLock hold(mLock);
    Voice* v = Find(voice);
    // Only a playing voice can pause, so Stop followed by Resume does not revive a voice that is
    // Done.
    if (v && v->state == VoiceState::Playing) v->state = VoiceState::Stopped;
}

void Mixer::Resume(int voice) {
    MixerLock hold(mLock);
    Voice* v = Find(voice);
    if (v && v->state == VoiceState::Stopped) v->state = VoiceState::Playing;
}

void Mixer::End(int voice) {
    MixerLock hold(mLock);
    if (Voice* v = Find(voice)) v->state = VoiceState::Done;
}

void Mixer::SetGains(int voice, float left, float right) {
    MixerLock hold(mLock);
    if (Voice* v = Find(voice)) {
        v->gainLeft = left;
        v->gainRight = right;
    }
}

VoiceState Mixer::State(int voice) {
    MixerLock hold(mLock);
    const Voice* v = Find(voice);
    return v ? v->state : VoiceState::Done;
}

uint32_t Mixer::ClipPosition(int voice) {
    MixerLock hold(mLock);
    const Voice* v = Find(voice);
    return v ? static_cast<uint32_t>(v->position >> 32) : 0;
}

// Pan lowers only the far side. The divisors differ because centre is 64: there 63/63 and 64/64
// both give 1. At volume 127, pan 32 gives left 1.0 and right 0.5, and pan 0 silences the right.
void Mixer::VolumePanGains(int volume, int pan, float* left, float* right) {
    const float gain = static_cast<float>(std::clamp(volume, 0, 127)) / 127.0f;
    const int p = std::clamp(pan, 0, 127);
    *left = gain * std::min(1.0f, static_cast<float>(127 - p) / 63.0f);
    *right = gain * std::min(1.0f, static_cast<float>(p) / 64.0f);
}

void Mixer::Mix(int16_t* out, uint32_t frames) {
    // Held across all the chunks, so a change from another thread falls between whole requests. A
    // request for 5000 frames is mixed as 2048, 2048 and 904.
    MixerLock hold(mLock);
    while (frames > 0) {
        const uint32_t n = std::min(frames, kChunkFrames);
        MixChunk(out, n);
        out += static_cast<size_t>(n) * 2;
        frames -= n;
    }
}

void Mixer::MixChunk(int16_t* out, uint32_t frames) {
    // mSum and mScratch hold kChunkFrames frames, so frames must not exceed that; Mix sees to it.
    std::fill_n(mSum.begin(), static_cast<size_t>(frames) * 2, 0.0f);
    for (Voice& voice : mVoices) {
        if (!voice.inUse || voice.state != VoiceState::Playing) continue;
        if (voice.clip) {
            MixClip(voice, frames);
        } else if (voice.ring) {
            MixRing(voice, frames);
        }
    }
    for (size_t i = 0; i < static_cast<size_t>(frames) * 2; ++i) {
        // Clamping waits until all voices are added, so a peak in one can still be cancelled by
        // another. It also keeps the cast to int16_t in range.
        const float x = std::clamp(mSum[i], -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lrint(x));
    }
}

void Mixer::MixClip(Voice& voice, uint32_t frames) {
    const PcmClip& clip = *voice.clip;
    const uint32_t length = clip.Frames();
    if (length == 0) {
        voice.state = VoiceState::Done;
        return;
    }
    const bool more = clip.channels == 1
        ? MixClipFrames<1>(clip.samples.data(), length, voice.position, voice.step, voice.loopCount, voice.passesLeft,
                           voice.gainLeft, voice.gainRight, mSum.data(), frames)
        : MixClipFrames<2>(clip.samples.data(), length, voice.position, voice.step, voice.loopCount, voice.passesLeft,
                           voice.gainLeft, voice.gainRight, mSum.data(), frames);
    if (!more) voice.state = VoiceState::Done;
}

void Mixer::MixRing(Voice& voice, uint32_t frames) {
    // The end mark is read before the frames: everything written before it is then visible, so an
    // empty ring after an ended one really is the end.
    const bool ended = voice.ring->Ended();
    // A short read adds nothing for the remaining frames, which leaves this voice silent there.
    const uint32_t got = voice.ring->Read(mScratch.data(), frames);
    for (uint32_t i = 0; i < got; ++i) {
        mSum[2 * i] += static_cast<float>(mScratch[2 * i]) * voice.gainLeft;
        mSum[2 * i + 1] += static_cast<float>(mScratch[2 * i + 1]) * voice.gainRight;
    }
    if (ended && voice.ring->Queued() == 0) voice.state = VoiceState::Done;
}

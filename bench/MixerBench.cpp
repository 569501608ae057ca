// Mixing 16 looping voices into 1024-frame buffers, as one audio callback does, against a memcpy
// of the same source bytes timed in the same run. Items are output frames, so items_per_second
// is frames mixed per second; "vs_memcpy" is how many times longer mixing takes than copying
// the voices' bytes, and "x_realtime" how many 44100 Hz streams of output one core could feed.

#include "platform/sound/Mixer.h"
#include "platform/sound/PcmClip.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kVoices = 16;
constexpr uint32_t kFrames = 1024;
// Bytes the voices give per buffer: 16 voices of 1024 stereo 16-bit frames.
constexpr size_t kVoiceBytes = static_cast<size_t>(kVoices) * kFrames * 4;

PcmClip MakeClip(uint32_t channels, uint32_t rate, uint32_t seed) {
    PcmClip clip;
    clip.channels = channels;
    clip.rate = rate;
    clip.samples.resize(static_cast<size_t>(rate) * channels);  // one second
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        clip.samples[i] = static_cast<int16_t>(std::lrint(3000 * std::sin(0.001 * static_cast<double>(i * (seed + 1)))));
    }
    return clip;
}

// Sixteen endless voices on clips of the given rates and channel counts, cycled.
struct MixerSetup {
    Mixer mixer;
    std::vector<PcmClip> clips;

    MixerSetup(std::initializer_list<std::pair<uint32_t, uint32_t>> kinds) {
        for (uint32_t i = 0; i < kVoices; ++i) {
            const auto& kind = *(kinds.begin() + i % kinds.size());
            clips.push_back(MakeClip(kind.first, kind.second, i));
        }
        for (uint32_t i = 0; i < kVoices; ++i) {
            const int voice = mixer.AcquireVoice();
            mixer.AttachClip(voice, &clips[i]);
            mixer.SetLoopCount(voice, 0);
            float left = 0;
            float right = 0;
            Mixer::VolumePanGains(100, static_cast<int>(i * 8), &left, &right);
            mixer.SetGains(voice, left, right);
            mixer.Start(voice);
        }
    }
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct CopyBuffers {
    std::vector<uint8_t> source = std::vector<uint8_t>(kVoiceBytes, 0x5A);
    std::vector<uint8_t> target = std::vector<uint8_t>(kFrames * 4 + 2048, 0);
};

void CopyVoices(CopyBuffers& buffers) {
    for (uint32_t v = 0; v < kVoices; ++v) {
        std::memcpy(buffers.target.data() + 2048, buffers.source.data() + static_cast<size_t>(v) * kFrames * 4, kFrames * 4);
        benchmark::DoNotOptimize(buffers.target.data());
        benchmark::ClobberMemory();
    }
}

// Seconds for one buffer's worth of copying, best of a few rounds.
double MemcpySeconds() {
    CopyBuffers buffers;
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        constexpr int kRepeats = 2000;
        const auto start = std::chrono::steady_clock::now();
        for (int repeat = 0; repeat < kRepeats; ++repeat) CopyVoices(buffers);
        best = std::min(best, SecondsSince(start) / kRepeats);
    }
    return best;
}

void MixBuffers(benchmark::State& state, MixerSetup& setup) {
    std::array<int16_t, kFrames * 2> out{};
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        setup.mixer.Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double perBuffer = SecondsSince(start) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kVoiceBytes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrames);
    state.counters["vs_memcpy"] = perBuffer / MemcpySeconds();
    state.counters["x_realtime"] = kFrames / perBuffer / Mixer::kRate;
}

void BM_MemcpyBaseline(benchmark::State& state) {
    CopyBuffers buffers;
    for (auto _ : state) CopyVoices(buffers);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kVoiceBytes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrames);
}

// Every voice at the output rate: no interpolation work beyond the multiply-add.
void BM_Mix16VoicesAt44100(benchmark::State& state) {
    MixerSetup setup({{2, 44100}, {1, 44100}});
    MixBuffers(state, setup);
}

// The game's mix of sources: stereo and mono at 44100, 22050 and 11025 Hz.
void BM_Mix16VoicesMixedRates(benchmark::State& state) {
    MixerSetup setup({{2, 44100}, {1, 22050}, {2, 22050}, {1, 11025}});
    MixBuffers(state, setup);
}

}  // namespace

BENCHMARK(BM_MemcpyBaseline);
BENCHMARK(BM_Mix16VoicesAt44100);
BENCHMARK(BM_Mix16VoicesMixedRates);
BENCHMARK_MAIN();

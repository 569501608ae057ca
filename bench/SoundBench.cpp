// One second of game audio through the sound layer: 16 looping sample voices (half of them at
// 22050 Hz, so resampled) and 2 looping file streams, mixed on the manual output in 1024-frame
// buffers as the audio callback takes them. "x_realtime" is seconds of audio mixed per second of
// CPU time; Baseline copies the bytes the voices read in the same second, so bytes_per_second of
// the two compares mixing with plain copying.

#include "audio/SoundSystem.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/sound/ManualAudioOutput.h"
#include "platform/win/PlatformThread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSampleVoices = 16;
constexpr int kStreams = 2;
constexpr uint32_t kRate = 44100;
constexpr uint32_t kBufferFrames = 1024;
// What the voices read in one second: mono 16-bit samples at their rates, stereo 16-bit streams.
constexpr size_t kSourceBytes = (kSampleVoices / 2) * (44100 + 22050) * 2 + kStreams * kRate * 4;

void Put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::string Wave(uint32_t rate, uint16_t channels, double seconds, double frequency) {
    const uint32_t frames = static_cast<uint32_t>(rate * seconds);
    std::string out = "RIFF";
    Put32(out, 36 + frames * channels * 2);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * 2);
    Put16(out, channels * 2u);
    Put16(out, 16);
    out += "data";
    Put32(out, frames * channels * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        const auto value = static_cast<int16_t>(std::lrint(4000 * std::sin(6.283185307 * frequency * i / rate)));
        for (uint16_t c = 0; c < channels; ++c) Put16(out, static_cast<uint16_t>(value));
    }
    return out;
}

// A game folder of the voices' and streams' files, and a layer playing all of them.
class SoundScene {
public:
    SoundScene() {
        mFolder = std::filesystem::temp_directory_path() / ("skarnhold-sound-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(mFolder);
        for (int i = 0; i < kSampleVoices; ++i) {
            std::ofstream(mFolder / ("Voice" + std::to_string(i) + ".wav"), std::ios::binary)
                << Wave(i % 2 ? 22050 : 44100, 1, 1.0 + 0.1 * i, 220.0 + 40 * i);
        }
        for (int i = 0; i < kStreams; ++i) {
            std::ofstream(mFolder / ("Stream" + std::to_string(i) + ".wav"), std::ios::binary)
                << Wave(kRate, 2, 3.0, 110.0 + 30 * i);
        }
        PlatformFileRoots roots;
        roots.dataRoot = mFolder.string();
        if (!gPlatformFiles->Configure(roots)) std::abort();

        gSoundDriver->InstallOutput(&mOutput);
        mSound = std::make_unique<SoundSystem>(kSampleVoices + kStreams, 1);
        if (mSound->OpenDigitalOutput(0, -1, nullptr) != 0) std::abort();
        for (int i = 0; i < kSampleVoices; ++i) {
            const std::string name = "Voice" + std::to_string(i) + ".wav";
            if (mSound->RegisterSound(name.c_str(), i, kSoundSourceLooseFile) < 0) std::abort();
            const int32_t voice = mSound->AllocateVoice(i, 50);
            (void)mSound->SetVoiceVolume(voice, 60 + 4 * i);
            (void)mSound->SetVoicePan(voice, static_cast<float>(8 * i));
            if (mSound->PlayVoice(voice, -1, 0) != 0) std::abort();
        }
        for (int i = 0; i < kStreams; ++i) {
            const std::string name = "Stream" + std::to_string(i) + ".wav";
            const int32_t voice = mSound->OpenStream(name.c_str(), 50);
            if (voice < 0 || mSound->GetVoice(voice)->stream == 0) std::abort();
            (void)mSound->SetVoicePan(voice, i ? 100.0f : 28.0f);
            if (mSound->PlayVoice(voice, -1, 0) != 0) std::abort();
        }
    }
    ~SoundScene() {
        mSound->Shutdown();
        mSound.reset();
        gSoundDriver->InstallOutput(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    ManualAudioOutput& Output() { return mOutput; }
    SoundSystem& Sound() { return *mSound; }

private:
    std::filesystem::path mFolder;
    ManualAudioOutput mOutput;
    std::unique_ptr<SoundSystem> mSound;
};

void BM_Mix16VoicesAnd2StreamsForOneSecond(benchmark::State& state) {
    SoundScene scene;
    double mixing = 0;
    for (auto _ : state) {
        for (uint32_t done = 0; done < kRate; done += kBufferFrames) {
            // The stream feeder tops the rings up every 10 ms, as it does while the device plays.
            state.PauseTiming();
            PlatformSleep(12);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            std::vector<int16_t> frames = scene.Output().Render(std::min(kBufferFrames, kRate - done));
            mixing += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize(frames.data());
        }
        scene.Sound().Update();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSourceBytes));
    state.counters["x_realtime"] = static_cast<double>(state.iterations()) / mixing;
}

void BM_Baseline(benchmark::State& state) {
    std::vector<uint8_t> source(kSourceBytes, 0x5A);
    std::vector<uint8_t> target(kSourceBytes, 0);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), kSourceBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSourceBytes));
}

}  // namespace

BENCHMARK(BM_Mix16VoicesAnd2StreamsForOneSecond)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

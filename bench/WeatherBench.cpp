// Rain over a whole 1024 x 768 view of the kit's 256 x 256 map.
//   BM_WeatherFrame: a frame's weather work with all 600 streaks at the heaviest count the
//     presets reach, raised to the full 600 slots: the erase of last frame's streaks, then the
//     draw (respawns, movement, the pixels saved and brightened). Items = streaks. Counters:
//     frame_us (mean), p99_frame_us, vs_memcpy (a frame against a memcpy of the view's pixels,
//     timed in the same iteration).
//   BM_BaselineView: the memcpy of the view's 16-bit pixels alone.
//
// The data folder is SKARNHOLD_DATA, else the content kit's output beside the program's folder.

#include "bench/BenchStats.h"
#include "bench/DrawBench.h"
#include "bench/KitWorldBench.h"
#include "bench/ViewCopy.h"
#include "engine/core/LittleEndian.h"
#include "engine/gfx/GraphicsDevice.h"
#include "map/Map.h"
#include "map/WorldEffects.h"
#include "platform/PlatformConfig.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kViewWidth = 1024;
constexpr int32_t kViewHeight = 768;

struct RainWorld {
    bool ready = false;
    std::string error;
    benchkit::KitWorld world;
    GraphicsDevice device;
    std::unique_ptr<Map> map;
    std::unique_ptr<WorldEffects> effects;
};

RainWorld& TheRainWorld() {
    static RainWorld rain;
    static bool tried = false;
    if (tried) return rain;
    tried = true;
    if (!benchkit::OpenKitWorld(rain.world, false)) {
        rain.error = rain.world.error;
        return rain;
    }
    gPlatformConfig.headless = true;
    if (!rain.device.Init("", 2, &rain.world.archives, 1 << 24, drawbench::IgnoreMessages, "SkarnholdBench",
                          "bench_weather", 0, 1000000, 0, nullptr)) {
        rain.error = "no headless device";
        return rain;
    }
    gGraphics = &rain.device;
    rain.device.StopRefreshThread();
    rain.map = std::make_unique<Map>(0, 0, kViewWidth, kViewHeight, 0, 0, kViewWidth, kViewHeight, 256, 256);
    gMap = rain.map.get();
    rain.map->PlaceView(40, 40);
    // A ground of no black pixels, so every streak pixel is brightened.
    int32_t pitch = 0;
    uint8_t* pixels = rain.device.LockImage(0, nullptr, &pitch);
    if (pixels == nullptr) {
        rain.error = "the back buffer does not lock";
        return rain;
    }
    for (int32_t y = 0; y < kViewHeight; ++y) {
        uint16_t* row = reinterpret_cast<uint16_t*>(pixels + static_cast<intptr_t>(y) * pitch);
        for (int32_t x = 0; x < kViewWidth; ++x) row[x] = static_cast<uint16_t>(0x2104 + ((x ^ y) & 0x0821));
    }
    rain.device.UnlockImage(0);
    rain.effects = std::make_unique<WorldEffects>();
    gWorldEffects = rain.effects.get();
    rain.effects->StartHeavyRain();
    // Up to the 600 slots: a restored record may hold that many.
    uint8_t record[kWeatherRecordSize] = {};
    FILE* file = std::tmpfile();
    if (file == nullptr || !rain.effects->Save(file)) {
        rain.error = "no temporary file";
        return rain;
    }
    std::rewind(file);
    uint8_t head[8];
    const bool read = std::fread(head, 1, 8, file) == 8 && std::fread(record, 1, sizeof record, file) == sizeof record;
    std::fclose(file);
    StoreI16(record + 2, kWeatherParticleCount);
    StoreI16(record + 8, kWeatherParticleCount);
    if (!read || !rain.effects->LoadRecord(record, sizeof record)) {
        rain.error = "the full record does not load";
        return rain;
    }
    for (int f = 0; f < 60; ++f) {
        rain.effects->EraseWeatherParticles();
        rain.effects->DrawWeather();
    }
    rain.ready = true;
    return rain;
}

void BM_WeatherFrame(benchmark::State& state) {
    RainWorld& rain = TheRainWorld();
    if (!rain.ready) {
        state.SkipWithError(rain.error.c_str());
        return;
    }
    ViewCopy copy(kViewWidth, kViewHeight);
    std::vector<double> frames;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        rain.effects->EraseWeatherParticles();
        rain.effects->DrawWeather();
        frames.push_back(Microseconds(Clock::now() - start));
        state.PauseTiming();
        copy.TimeOnce();
        state.ResumeTiming();
    }
    if (rain.effects->ParticleCount() != kWeatherParticleCount) state.SkipWithError("the count left 600");
    state.counters["frame_us"] = Mean(frames);
    state.counters["p99_frame_us"] = Percentile(frames, 0.99);
    state.counters["vs_memcpy"] = copy.Ratio(frames);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWeatherParticleCount);
}
BENCHMARK(BM_WeatherFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_BaselineView(benchmark::State& state) {
    RunViewCopy(state, kViewWidth, kViewHeight);
}
BENCHMARK(BM_BaselineView)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The random map generator on the generator tests' own archive of blocks and templates.
//   BM_RandomBlockMap: a 256 x 256 block map (9 x 9 blocks);
//   BM_RandomTemplateMap/192 and /256: a template map of that size;
//   BM_FixedPlacement: the baseline, the same pieces and features as one 256 block map placed
//     from a fixed list, so "vs_fixed" of the others is what the draws and matching cost beyond
//     the placing itself.
// Each reports its mean and 99th percentile in milliseconds and the mean restarts per map; the
// world (map and scene) is built outside the figures (the library's own times include it).

#include "bench/BenchStats.h"
#include "map/FeatureSprite.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "platform/fs/PlatformFileSystem.h"
#include "scenario/RandomMapDice.h"
#include "scenario/RandomMapGenerator.h"
#include "tests/scenario/RandomMapFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t kGrassKind = 1;

struct FixedPiece {
    int32_t x;
    int32_t y;
    int16_t piece;
};

struct Bench {
    ~Bench() {
        gArchives = nullptr;
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }
    bool ready = false;
    fs::path folder;
    ArchiveManager archives;
    std::vector<FixedPiece> pieces;
    std::vector<PlacedFeature> features;
    double fixedMs = 0;
};

Bench& TheBench() {
    static Bench bench;
    static bool made = false;
    if (made) return bench;
    made = true;
    bench.folder = fs::temp_directory_path() / ("skarnhold_random_map_bench_" + std::to_string(Clock::now().time_since_epoch().count()));
    fs::create_directories(bench.folder);
    PlatformFileRoots roots;
    roots.dataRoot = bench.folder.string();
    if (gPlatformFiles == nullptr || !gPlatformFiles->Configure(roots)) return bench;
    if (!rmfixture::WriteFixtureArchives() || !bench.archives.Init()) return bench;
    gArchives = &bench.archives;
    // The list the baseline places: what one 256 block map placed.
    rmfixture::GeneratorWorld world;
    if (!world.Build(256)) return bench;
    SetMapRandomSeed(1);
    if (!GenerateRandomMap(2, kGrassKind, 256, 0, 9, 0, 1)) return bench;
    for (int32_t x = 0; x < 256; x += 10) {
        for (int32_t y = 0; y < 256; y += 10) bench.pieces.push_back({x, y, world.map->BasePieceAt(x, y)});
    }
    bench.features = gGeneratedFeatures;
    bench.ready = true;
    return bench;
}

void Report(benchmark::State& state, const std::vector<double>& samples, double restarts) {
    state.counters["mean_ms"] = Mean(samples);
    state.counters["p99_ms"] = Percentile(samples, 0.99);
    state.counters["restarts"] = samples.empty() ? 0.0 : restarts / static_cast<double>(samples.size());
    const double fixed = TheBench().fixedMs;
    if (fixed > 0) state.counters["vs_fixed"] = Mean(samples) / fixed;
}

void BM_FixedPlacement(benchmark::State& state) {
    Bench& bench = TheBench();
    if (!bench.ready) {
        state.SkipWithError("the fixture archives could not be written or generated");
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        rmfixture::GeneratorWorld world;
        if (!world.Build(256)) {
            state.SkipWithError("no world");
            return;
        }
        const auto start = Clock::now();
        for (const FixedPiece& p : bench.pieces) (void)world.map->PlacePiece(p.x, p.y, p.piece);
        for (const PlacedFeature& f : bench.features) {
            auto* sprite = new FeatureSprite(f.code, 0, 0, 0, -1);
            sprite->SetPosition(f.x, f.y, nullptr);
        }
        samples.push_back(Microseconds(Clock::now() - start) / 1000.0);
    }
    bench.fixedMs = Mean(samples);
    Report(state, samples, 0);
}

void RunGenerator(benchmark::State& state, int32_t size, int32_t templateKind) {
    if (!TheBench().ready) {
        state.SkipWithError("the fixture archives could not be written or generated");
        return;
    }
    std::vector<double> samples;
    double restarts = 0;
    uint16_t seed = 100;
    for (auto _ : state) {
        rmfixture::GeneratorWorld world;
        if (!world.Build(size)) {
            state.SkipWithError("no world");
            return;
        }
        SetMapRandomSeed(seed++);
        const auto start = Clock::now();
        const bool generated = GenerateRandomMap(2, kGrassKind, size, templateKind, 9, 0, 1);
        samples.push_back(Microseconds(Clock::now() - start) / 1000.0);
        if (world.map->WidthInTiles() != size) {
            state.SkipWithError("the template is of another size");
            return;
        }
        if (!generated) {
            state.SkipWithError("the generation failed");
            return;
        }
        restarts += gRandomMapRestarts;
    }
    Report(state, samples, restarts);
}

void BM_RandomBlockMap(benchmark::State& state) { RunGenerator(state, 256, 0); }
// Kind 1 has the fixture's one 192 template; kind 4 its one 256 template.
void BM_RandomTemplateMap(benchmark::State& state) {
    const int32_t size = static_cast<int32_t>(state.range(0));
    RunGenerator(state, size, size == 192 ? 1 : 4);
}

}  // namespace

BENCHMARK(BM_FixedPlacement)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RandomBlockMap)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RandomTemplateMap)->Arg(192)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();

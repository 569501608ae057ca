// The start placement of a generated game on the kit's 256 x 256 map:
//   BM_ChooseStartsForSixSides: six sides' start cells, each judged against those before it;
//   BM_PlaceRandomNeutrals: the whole placement as the host runs it (the six starts, resource
//     sites near each and spread over the map, special sites, towers, creatures and treasures),
//     once on a fresh path grid, since what it places blocks the ground for a second run.

#include "bench/BenchStats.h"
#include "bench/KitWorldBench.h"
#include "engine/core/GameClock.h"
#include "rules/SideRecord.h"
#include "scenario/GameSession.h"
#include "scenario/GameWorldState.h"
#include "scenario/RandomMapDice.h"
#include "scenario/StartPositions.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

benchkit::KitWorld& TheKitWorld() {
    static benchkit::KitWorld world;
    static bool made = false;
    if (!made) {
        made = true;
        world.ready = benchkit::OpenKitWorld(world, false);
        world.session.SetHost(true);
        gNetSession = &world.session;
    }
    return world;
}

void ResetSides() {
    for (int side = 0; side < kSideCount; ++side) gSides[side] = SideRecord{};
    for (int side = 0; side < kPlayerSideCount; ++side) {
        gSides[side].active = 1;
        gSides[side].race = static_cast<int16_t>(side);
    }
}

void BM_ChooseStartsForSixSides(benchmark::State& state) {
    if (!TheKitWorld().ready) {
        state.SkipWithError(TheKitWorld().error.c_str());
        return;
    }
    std::vector<double> samples;
    uint16_t seed = 1;
    for (auto _ : state) {
        ResetSides();
        SetMapRandomSeed(seed++);
        const auto start = Clock::now();
        for (int16_t side = 0; side < kPlayerSideCount; ++side) {
            const uint32_t cell = ChooseMapStartPosition(side);
            gSides[side].startX = static_cast<int32_t>(cell & 0xFFFFu);
            gSides[side].startY = static_cast<int32_t>(cell >> 16);
        }
        samples.push_back(Microseconds(Clock::now() - start) / 1000.0);
    }
    state.counters["mean_ms"] = Mean(samples);
    state.counters["p99_ms"] = Percentile(samples, 0.99);
}

void BM_PlaceRandomNeutrals(benchmark::State& state) {
    if (!TheKitWorld().ready) {
        state.SkipWithError(TheKitWorld().error.c_str());
        return;
    }
    gRandomMapSize = 256;
    gRandomMapDensity = 16;
    gRandomMapOption = 1;
    gLobbyPlayerCount = kPlayerSideCount;
    gQuestSetting = 1;
    for (auto _ : state) {
        ResetSides();
        SetMapRandomSeed(7);
        SeedRandom(11);
        gRandomUnseeded = 0;
        const auto start = Clock::now();
        benchmark::DoNotOptimize(PlaceRandomNeutrals());
        state.counters["ms"] = Microseconds(Clock::now() - start) / 1000.0;
    }
}

}  // namespace

BENCHMARK(BM_ChooseStartsForSixSides)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PlaceRandomNeutrals)->Unit(benchmark::kMillisecond)->Iterations(1);

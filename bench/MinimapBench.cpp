// The minimap's layers on the kit's 256 x 256 map with about 1,000 objects of two players, on a
// headless 1024x768 device:
//   BM_LayerCopy: the baseline, a memcpy of one 128 x 128 16-bit layer (32 KB).
//   BM_RenderTerrain/side: the whole terrain layer of a side x side map (64-256 cells; the
//     smaller maps are the kit's pieces laid out at that size).
//   BM_Layer/n: one layer draw on the kit map: 0 units, 1 buildings, 2 features, 3 fog, 4
//     unexplored, 5 view frame.
//   BM_CostliestTick: the schedule's heaviest step (terrain and every layer, as the fog-and-
//     shroud state redraws them) beside the 5 ms a whole tick may take.
// Each reports its mean in microseconds and "vs_memcpy" against the baseline's copy timed in the
// same iteration.
//
// The data folder is SKARNHOLD_DATA, else the content kit's output beside the program's folder.

#include "bench/BenchStats.h"
#include "bench/DrawBench.h"
#include "bench/KitWorldBench.h"
#include "engine/core/DisplayWidth.h"
#include "engine/gfx/GraphicsDevice.h"
#include "gameui/Minimap.h"
#include "map/FogOfWar.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"
#include "scenario/GameWorldState.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kUnitCount = 900;
constexpr int kBuildingCount = 100;
constexpr double kTickAimUs = 5000.0;
constexpr uint32_t kSeed = 8107;
constexpr int32_t kLayerBytes = 128 * 128 * 2;

struct MinimapWorld : benchkit::KitWorld {
    ArchiveManager deviceArchives;
    GraphicsDevice device;
    std::unique_ptr<FogOfWar> fog;
    std::vector<Unit*> units;
    std::mt19937 random{kSeed};
};

bool StartDevice(MinimapWorld& world) {
    return drawbench::StartHeadlessDevice(world.deviceArchives, world.device, benchkit::DataFolder(), "Minimap bench",
                                          world.error);
}

MinimapWorld& TheWorld() {
    static MinimapWorld* made = nullptr;
    if (made != nullptr) return *made;
    made = new MinimapWorld;
    MinimapWorld& world = *made;
    gInGame = 1;
    gLocalPlayer = 0;
    for (int p = 0; p < 2; ++p) {
        gSides[p].active = 1;
        gSides[p].colour = static_cast<int16_t>(p);
    }
    if (!StartDevice(world) || !benchkit::OpenKitWorld(world, true)) return world;
    gArchives = &world.archives;
    (void)world.map->LoadPieceBitmaps();
    gDisplayWidth = 1024;
    const int16_t walker = benchkit::FindSmallWalkerType([](const UnitType&) { return true; });
    if (walker < 0 || gBuildingTypeCount <= 0) {
        world.error = "no walker or building among the types";
        return world;
    }
    const uint32_t code = gUnitTypes[walker].code;
    if (!benchkit::PlaceUnits(world, world.units, kUnitCount, [&](int i) {
            return benchkit::PlaceUnit(*world.grid, world.random, code, static_cast<int16_t>(i % 2));
        })) {
        return world;
    }
    for (int i = 0; i < kBuildingCount; ++i) {
        const int16_t row = static_cast<int16_t>(i % gBuildingTypeCount);
        if (benchkit::PlaceBuilding(*world.grid, world.random, static_cast<int16_t>(i % 2), row) == nullptr) {
            world.error = "no free spot for building " + std::to_string(i);
            return world;
        }
    }
    // Fog and shroud on, the local side's units revealing what they see.
    world.fog = std::make_unique<FogOfWar>(true, true);
    gFogOfWar = world.fog.get();
    for (Unit* unit : world.units) {
        if (unit->GetOwner() != 0) continue;
        const MapSprite* sprite = unit->GetSprite();
        (void)world.fog->ExploreCircle(sprite->GetTileColumn(), sprite->GetTileRow(), 8, 0, 4, 0);
        (void)world.fog->RevealCircle(sprite->GetTileColumn(), sprite->GetTileRow(), 6, 0, 4, 0);
    }
    if (!Minimap::Create(MinimapSizeCode(256), 133, 626)) {
        world.error = "the minimap's layers are not in the data folder";
        return world;
    }
    Minimap::RenderTerrain(true, -1, -1, -1, -1);
    world.ready = true;
    return world;
}

// One memcpy of a layer, in microseconds.
double TimeCopy() {
    static std::vector<uint8_t> from(kLayerBytes, 0x5A);
    static std::vector<uint8_t> to(kLayerBytes);
    const auto start = Clock::now();
    std::memcpy(to.data(), from.data(), kLayerBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

template <typename Work>
void Measure(benchmark::State& state, Work&& work, bool withAim = false) {
    std::vector<double> times;
    std::vector<double> copies;
    for (auto _ : state) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        copies.push_back(TimeCopy());
    }
    state.counters["mean_us"] = Mean(times);
    state.counters["p99_us"] = Percentile(times, 0.99);
    state.counters["vs_memcpy"] = Mean(copies) > 0 ? Mean(times) / Mean(copies) : 0;
    if (withAim) {
        state.counters["aim_us"] = kTickAimUs;
        state.counters["p99_of_aim"] = Percentile(times, 0.99) / kTickAimUs;
    }
}

void BM_LayerCopy(benchmark::State& state) {
    std::vector<double> copies;
    for (auto _ : state) copies.push_back(TimeCopy());
    state.counters["mean_us"] = Mean(copies);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kLayerBytes);
}
BENCHMARK(BM_LayerCopy)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_RenderTerrain(benchmark::State& state) {
    MinimapWorld& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    const int32_t side = static_cast<int32_t>(state.range(0));
    std::unique_ptr<Map> sized;
    Map* const saved = gMap;
    if (side != saved->WidthInTiles()) {
        sized = std::make_unique<Map>(0, 0, 1024, 768, 0, 0, 1024, 618, side, side);
        gMap = sized.get();
        (void)sized->LoadPieceBitmaps();
    }
    Minimap::Destroy();
    if (!Minimap::Create(MinimapSizeCode(side), 133, 626)) {
        gMap = saved;
        state.SkipWithError("no minimap");
        return;
    }
    Measure(state, [] { Minimap::RenderTerrain(true, -1, -1, -1, -1); });
    Minimap::Destroy();
    gMap = saved;
    (void)Minimap::Create(MinimapSizeCode(256), 133, 626);
    Minimap::RenderTerrain(true, -1, -1, -1, -1);
}
BENCHMARK(BM_RenderTerrain)->ArgName("side")->Arg(64)->Arg(128)->Arg(192)->Arg(256)->Unit(benchmark::kMicrosecond)->Iterations(100);

void BM_Layer(benchmark::State& state) {
    MinimapWorld& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    switch (state.range(0)) {
    case 0: Measure(state, [] { Minimap::DrawUnits(); }); break;
    case 1: Measure(state, [] { Minimap::DrawBuildings(false); }); break;
    case 2: Measure(state, [] { Minimap::DrawFeatures(); }); break;
    case 3: Measure(state, [] { Minimap::DrawFogOfWar(); }); break;
    case 4: Measure(state, [] { Minimap::DrawUnexplored(); }); break;
    default: Measure(state, [] { Minimap::DrawViewFrame(100, 100); }); break;
    }
}
BENCHMARK(BM_Layer)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond)->Iterations(400);

void BM_CostliestTick(benchmark::State& state) {
    MinimapWorld& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    Measure(
        state,
        [] {
            Minimap::RenderTerrain(true, -1, -1, -1, -1);
            Minimap::DrawUnits();
            Minimap::DrawBuildings(false);
            Minimap::DrawFeatures();
            Minimap::DrawFogOfWar();
            Minimap::DrawUnexplored();
            Minimap::DrawViewFrame(100, 100);
        },
        true);
}
BENCHMARK(BM_CostliestTick)->Unit(benchmark::kMicrosecond)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();

// The game screen's work on a headless 1024x768 device.
//   BM_ScenarioLoad: the largest scenario of the kit's data folder built into a world as a
//     skirmish's start builds one (the world objects, then every chunk of the file);
//     BM_ScenarioRead reads the file's bytes alone, and its "load_vs_read" is how many times
//     longer the load takes.
//   BM_GameTick: one 50 ms tick of a running game on the kit's 256 x 256 map with 1,000 units
//     and 200 buildings of two players: the world's steps and the map frame, through the same
//     routine the game screen calls; "vs_frame" is how many times longer it takes than the map
//     frame alone (BM_MapFrame).
// Each reports its mean and 99th percentile in microseconds.

#include "bench/BenchStats.h"
#include "bench/DrawBench.h"
#include "bench/KitWorldBench.h"
#include "engine/core/GameClock.h"
#include "engine/core/LittleEndian.h"
#include "engine/gfx/GraphicsDevice.h"
#include "net/NetSession.h"
#include "platform/PlatformConfig.h"
#include "rules/SideRecord.h"
#include "scenario/GameMode.h"
#include "scenario/GameRunState.h"
#include "scenario/GameSession.h"
#include "scenario/GameTick.h"
#include "scenario/GameWorldState.h"
#include "scenario/ScenarioFile.h"
#include "scenario/SessionServices.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kUnitCount = 1000;
constexpr int kBuildingCount = 200;
constexpr int32_t kTickMs = 50;
constexpr uint32_t kSeed = 20260;

// ---- the scenario load ----------------------------------------------------------------------

struct LoadBench {
    bool ready = false;
    std::string error;
    ArchiveManager archives;
    GraphicsDevice device;
    NetSession session{gNetApplicationGuid};
    std::string name;        // the scenario's name, as a start names it
    std::string nativePath;
    int32_t tiles = 0;
};

// A skirmish of six sides, this machine hosting player 0.
void SetUpSides(NetSession& session) {
    gGameMode = kGameModeSkirmish;
    gInGame = 1;
    gNetSession = &session;
    gLocalPlayer = 0;
    for (int p = 0; p < kSideCount; ++p) {
        gSides[p] = SideRecord{};
        gComputerPlayer[p] = p > 0 && p < kPlayerSideCount ? 1 : 0;
    }
    for (int p = 0; p < kPlayerSideCount; ++p) {
        gSides[p].active = 1;
        gSides[p].race = static_cast<int16_t>(p);
        gSides[p].colour = static_cast<int16_t>(p);
    }
}

bool StartDevice(ArchiveManager& archives, GraphicsDevice& device, const std::string& data, std::string& error) {
    PlatformFileRoots roots;
    roots.dataRoot = data;
    if (!gPlatformFiles->Configure(roots) || !archives.Init()) {
        error = "no data folder at " + data;
        return false;
    }
    gArchives = &archives;
    for (const char* name : {"Terrain.xcr", "GlobalPict.xcr", "English\\GamePicts.xcr"}) {
        if (archives.OpenArchive(name, false, false) < 0) {
            error = std::string("the data folder ") + data + " has no " + name;
            return false;
        }
    }
    gPlatformConfig.headless = true;
    if (!device.Init("Vel4Gfx.xcg", 2, &archives, 1 << 25, drawbench::IgnoreMessages, "SkarnholdBench",
                     "Game screen bench", 0, 1000000, 0, nullptr)) {
        error = "the headless device does not start on " + data + "/Vel4Gfx.xcg";
        return false;
    }
    device.StopRefreshThread();
    gGraphics = &device;
    return true;
}

LoadBench& TheLoadBench() {
    static LoadBench* made = nullptr;
    if (made != nullptr) {
        gArchives = &made->archives;
        gGraphics = &made->device;
        return *made;
    }
    made = new LoadBench;
    LoadBench& bench = *made;
    const std::string data = benchkit::DataFolder();
    if (!StartDevice(bench.archives, bench.device, data, bench.error)) return bench;
    // The largest scenario file of the folder.
    std::error_code error;
    uintmax_t largest = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(data) / "SCENARIO", error)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".SCN") continue;
        if (entry.file_size() <= largest) continue;
        largest = entry.file_size();
        bench.name = entry.path().stem().string();
        bench.nativePath = entry.path().string();
    }
    if (bench.name.empty()) {
        bench.error = "no scenario in " + data + "/SCENARIO";
        return bench;
    }
    ScenarioHeader header;
    if (!ReadScenarioHeader(bench.name.c_str(), &header)) {
        bench.error = "the header of " + bench.nativePath + " is refused";
        return bench;
    }
    bench.tiles = header.width;
    bench.ready = true;
    return bench;
}

double gLoadMeanUs = 0;

void BM_ScenarioLoad(benchmark::State& state) {
    LoadBench& bench = TheLoadBench();
    if (!bench.ready) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        SetUpSides(bench.session);
        const Clock::time_point start = Clock::now();
        const bool built = BuildGameWorld(bench.tiles, bench.tiles, true);
        const int32_t loaded = built ? LoadScenarioFile(bench.name.c_str(), 0, 0) : -1;
        samples.push_back(Microseconds(Clock::now() - start));
        if (!built || loaded != kScenarioLoaded) {
            state.SkipWithError(("the world of " + bench.nativePath + " could not be built").c_str());
            break;
        }
        state.PauseTiming();
        DeleteWorldObjects(true);
        state.ResumeTiming();
    }
    gLoadMeanUs = Mean(samples);
    state.counters["us"] = gLoadMeanUs;
    state.counters["p99_us"] = Percentile(samples, 0.99);
    state.counters["tiles"] = bench.tiles;
}
BENCHMARK(BM_ScenarioLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ScenarioRead(benchmark::State& state) {
    LoadBench& bench = TheLoadBench();
    if (!bench.ready) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    std::vector<double> samples;
    std::vector<char> bytes;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::ifstream file(bench.nativePath, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes.data());
        samples.push_back(Microseconds(Clock::now() - start));
    }
    const double read = Mean(samples);
    state.counters["us"] = read;
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["load_vs_read"] = read > 0 ? gLoadMeanUs / read : 0.0;
}
BENCHMARK(BM_ScenarioRead)->Unit(benchmark::kMicrosecond)->Iterations(50);

// ---- the tick on a full map -------------------------------------------------------------------

struct TickWorld : benchkit::KitWorld {
    std::vector<Unit*> units;
    std::mt19937 random{kSeed};
};

// A building row the placing helper can stand on the map: stats and a footprint of at most 3x3.
int16_t SmallBuildingRow() {
    for (int16_t row = 0; row < gBuildingTypeCount; ++row) {
        const BuildingType& type = gBuildingTypes[row];
        BuildingStats stats{};
        if (type.footprintWidth >= 1 && type.footprintWidth <= 3 && type.footprintHeight >= 1 &&
            type.footprintHeight <= 3 && InitBuildingStats(0, type.code, stats)) {
            return row;
        }
    }
    return -1;
}

TickWorld& TheTickWorld() {
    static TickWorld* made = nullptr;
    if (made != nullptr) return *made;
    made = new TickWorld;
    TickWorld& world = *made;
    // Whatever world the load bench left goes: this one has its own objects.
    DeleteWorldObjects(true);
    SetUpSides(world.session);
    if (!benchkit::OpenKitWorld(world, true)) return world;
    if (world.archives.OpenArchive("English\\GamePicts.xcr", false, false) < 0) {
        world.error = "the data folder has no English\\GamePicts.xcr";
        return world;
    }
    // One headless device a process: the load bench's, which stays for the whole run.
    LoadBench& load = TheLoadBench();
    if (!load.ready) {
        world.error = load.error;
        return world;
    }
    gGraphics = &load.device;
    gArchives = &world.archives;
    (void)world.map->LoadPieceBitmaps();
    const int16_t walker = benchkit::FindSmallWalkerType([](const UnitType&) { return true; });
    const int16_t buildingRow = SmallBuildingRow();
    if (walker < 0 || buildingRow < 0) {
        world.error = "no walker or small building among the types";
        return world;
    }
    const uint32_t code = gUnitTypes[walker].code;
    if (!benchkit::PlaceUnits(world, world.units, kUnitCount, [&](int i) {
            return benchkit::PlaceUnit(*world.grid, world.random, code, static_cast<int16_t>(i % 2));
        })) {
        return world;
    }
    for (int i = 0; i < kBuildingCount; ++i) {
        if (benchkit::PlaceBuilding(*world.grid, world.random, static_cast<int16_t>(i % 2), buildingRow) == nullptr) {
            world.error = "no free spot for building " + std::to_string(i);
            return world;
        }
    }
    world.objects.ResetUpdateTimers(gGameTimeMs);
    world.map->PlaceView(100, 100);
    // The terrain pictures of the view are loaded before anything is timed.
    for (int frame = 0; frame < 20; ++frame) {
        world.map->RequestFullRedraw();
        (void)world.map->RenderFrame(0, -1, -1, -1, -1);
    }
    gGameScreenActive = 1;
    gGameScreenStarted = 1;
    gGameRunState = kGameRunRunning;
    world.ready = true;
    return world;
}

void AdvanceClock(TickWorld& world) {
    SetGameTime(gGameTimeMs + kTickMs);
    world.clock.Advance(kTickMs);
}

std::vector<double> gFrameSamples;

void BM_MapFrame(benchmark::State& state) {
    TickWorld& world = TheTickWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    gFrameSamples.clear();
    for (auto _ : state) {
        AdvanceClock(world);
        world.map->RequestFullRedraw();
        const Clock::time_point start = Clock::now();
        (void)world.map->RenderFrame(0, -1, -1, -1, -1);
        gFrameSamples.push_back(Microseconds(Clock::now() - start));
    }
    state.counters["us"] = Mean(gFrameSamples);
    state.counters["p99_us"] = Percentile(gFrameSamples, 0.99);
}
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_GameTick(benchmark::State& state) {
    TickWorld& world = TheTickWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        AdvanceClock(world);
        world.map->RequestFullRedraw();
        const Clock::time_point start = Clock::now();
        RunGameTick(nullptr, gGameTimeMs);
        samples.push_back(Microseconds(Clock::now() - start));
    }
    const double frame = Mean(gFrameSamples);
    state.counters["us"] = Mean(samples);
    state.counters["p99_us"] = Percentile(samples, 0.99);
    state.counters["vs_frame"] = frame > 0 ? Mean(samples) / frame : 0.0;
    state.counters["objects"] = kUnitCount + kBuildingCount;
}
BENCHMARK(BM_GameTick)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();

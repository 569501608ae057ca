// The resident memory of a whole world on the kit's 256 x 256 map, as a game holds it: the map
// and its scene, fog and shroud (masks loaded), the world effects with a heavy storm running,
// the object manager and path grid, 1,000 units of up to four walker types and 200 buildings of
// up to four footprint sizes for four players (one here, three computer players), the sprite set
// and a headless 1024 x 768 device.
// Before the timed frames the world runs kWarmFrames frames with every unit ordered to a cell
// nearby, so the path search, fog, sprite and image caches hold what play puts in them.
//   BM_WorldFrame: one frame of that world: the 25 ms scene tick (walks, fog passes), every 40th
//     frame the once-a-second UpdatePlayers, then Map::RenderFrame of the whole view (terrain,
//     sprites, fog, shroud, rain). Counters: frame_us (mean), p99_frame_us, vs_memcpy (a frame
//     against a memcpy of the view's pixels, timed in the same iteration), steps_per_frame (units
//     entering a new cell), unit_types and building_sizes (what the kit gave); and the memory once
//     the frames have run, from /proc/self/status: rss and hwm (VmRSS, VmHWM), baseline_rss (the
//     program's VmRSS at the start of main, before any world was built), world_rss (rss less
//     baseline_rss), fixed (the sum of sizeof of the world objects made, the units' and
//     buildings' records and sprites, and the game data tables) and hwm_of_aim (VmHWM against
//     256 MB). Each in bytes, and as *_mb in MB of 2^20 bytes. rss_kit_mb, rss_screen_mb,
//     rss_objects_mb and rss_warm_mb are VmRSS after each step of the set-up (the kit world; the
//     device, fog and effects; the units and buildings; the warm-up frames).
//   BM_Baseline: the memcpy of the view's 16-bit pixels alone; its baseline_rss_mb counter is the
//     same start-of-main figure.
// The sizeof breakdown goes into the run's context lines.
//
// The data folder is SKARNHOLD_DATA, else the content kit's output beside the program's folder.

#include "bench/BenchStats.h"
#include "bench/DrawBench.h"
#include "bench/KitWorldBench.h"
#include "bench/ViewCopy.h"
#include "engine/core/GameClock.h"
#include "engine/gfx/GraphicsDevice.h"
#include "map/BuildingSprite.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "map/UnitSprite.h"
#include "map/WorldEffects.h"
#include "platform/PlatformConfig.h"
#include "rules/GameDataTables.h"
#include "rules/SideRecord.h"
#include "scenario/GameWorldState.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/Unit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kUnitCount = 1000;
constexpr int kBuildingCount = 200;
constexpr int kPlayerCount = 4;
constexpr int kTypesWanted = 4;
constexpr uint32_t kSeed = 2560;
constexpr int32_t kFrameMs = 25;
constexpr int32_t kFramesPerUpdate = 1000 / kFrameMs;
constexpr int32_t kWarmFrames = 200;
constexpr int32_t kOrderReach = 12;
// New orders every so many timed frames, so the walks (and their searches) go on.
constexpr int32_t kReorderFrames = 200;
constexpr int32_t kViewWidth = 1024;
constexpr int32_t kViewHeight = 618;
constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr double kAimBytes = 256.0 * kMegabyte;

// VmRSS and VmHWM in bytes; zero where the line is missing.
struct ResidentMemory {
    double rss = 0;
    double hwm = 0;
};

ResidentMemory ReadResidentMemory() {
    ResidentMemory memory;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string key;
        double kilobytes = 0;
        fields >> key >> kilobytes;
        if (key == "VmRSS:") memory.rss = kilobytes * 1024.0;
        if (key == "VmHWM:") memory.hwm = kilobytes * 1024.0;
    }
    return memory;
}

// Taken first thing in main.
ResidentMemory gStartMemory;

struct World : benchkit::KitWorld {
    GraphicsDevice device;
    std::unique_ptr<FogOfWar> fog;
    std::unique_ptr<WorldEffects> effects;
    std::vector<Unit*> units;
    std::vector<Building*> buildings;
    std::mt19937 random{kSeed};
    int32_t frame = 0;
    int unitTypes = 0;
    int buildingSizes = 0;
    // VmRSS as the set-up goes: the kit world (data, map, scene, grid), then the device, fog and
    // effects, then the objects, then the warm-up frames.
    double kitRss = 0;
    double screenRss = 0;
    double objectsRss = 0;
    double warmRss = 0;
};

// The sizeof of each world object the bench makes, for the context lines and the fixed counter.
std::vector<std::pair<std::string, double>> FixedSizes() {
    return {
        {"Map", sizeof(Map)},
        {"Scene", sizeof(Scene)},
        {"FogOfWar", sizeof(FogOfWar)},
        {"WorldEffects", sizeof(WorldEffects)},
        {"ObjectManager", sizeof(ObjectManager)},
        {"PathGrid", sizeof(PathGrid)},
        {"SpriteSet", sizeof(SpriteSet)},
        {"GraphicsDevice", sizeof(GraphicsDevice)},
        {"ArchiveManager", sizeof(ArchiveManager)},
        {"units (Unit + UnitSprite)", static_cast<double>(kUnitCount) * (sizeof(Unit) + sizeof(UnitSprite))},
        {"buildings (Building + BuildingSprite)",
         static_cast<double>(kBuildingCount) * (sizeof(Building) + sizeof(BuildingSprite))},
        {"game data tables", sizeof(gUnitTypes) + sizeof(gBuildingTypes) + sizeof(gFeatureTypes) + sizeof(gSides)},
    };
}

double FixedBytes() {
    double sum = 0;
    for (const auto& [name, bytes] : FixedSizes()) sum += bytes;
    return sum;
}

// Walkers of one cell, one row per code, the first kTypesWanted of them.
std::vector<uint32_t> WalkerCodes() {
    std::vector<uint32_t> codes;
    for (int16_t i = 0; i < gUnitTypeCount && static_cast<int>(codes.size()) < kTypesWanted; ++i) {
        const UnitType& type = gUnitTypes[i];
        if (type.movementClass != kMoveWalk || type.footprintWidth > 1 || type.footprintHeight > 1) continue;
        if (std::find(codes.begin(), codes.end(), type.code) == codes.end()) codes.push_back(type.code);
    }
    return codes;
}

// Building rows of different footprints, smallest first, the first kTypesWanted of them.
std::vector<int16_t> BuildingRows() {
    std::vector<int16_t> rows;
    std::vector<int32_t> sizes;
    for (int16_t i = 0; i < gBuildingTypeCount; ++i) {
        const BuildingType& type = gBuildingTypes[i];
        BuildingStats stats{};
        if (type.footprintWidth < 1 || type.footprintHeight < 1 || !InitBuildingStats(0, type.code, stats)) continue;
        const int32_t size = type.footprintWidth * 100 + type.footprintHeight;
        if (std::find(sizes.begin(), sizes.end(), size) != sizes.end()) continue;
        sizes.push_back(size);
        rows.push_back(i);
    }
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const BuildingType& ta = gBuildingTypes[rows[a]];
        const BuildingType& tb = gBuildingTypes[rows[b]];
        return ta.footprintWidth * ta.footprintHeight < tb.footprintWidth * tb.footprintHeight;
    });
    std::vector<int16_t> sorted;
    for (size_t i = 0; i < order.size() && static_cast<int>(sorted.size()) < kTypesWanted; ++i) sorted.push_back(rows[order[i]]);
    return sorted;
}

uint32_t CellOf(const Unit* unit) { return PackCell(unit->GetSprite()->tileX, unit->GetSprite()->tileY); }

// Every unit to an open cell up to kOrderReach away; a refused order leaves the unit standing.
void OrderEveryUnit(World& world) {
    for (Unit* unit : world.units) {
        const MapSprite* sprite = unit->GetSprite();
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int32_t x = sprite->tileX + static_cast<int32_t>(world.random() % (2 * kOrderReach + 1)) - kOrderReach;
            const int32_t y = sprite->tileY + static_cast<int32_t>(world.random() % (2 * kOrderReach + 1)) - kOrderReach;
            if (!world.grid->IsCellOpen(x, y, 1, kMoveWalk)) continue;
            (void)unit->OrderMove(x, y, -1, 0, false, QueuePlacement::Replace, false);
            break;
        }
    }
}

// A frame as the game loop runs one.
void RunFrame(World& world) {
    world.clock.Advance(kFrameMs);
    SetGameTime(gGameTimeMs + kFrameMs);
    world.scene->Tick();
    if (++world.frame % kFramesPerUpdate == 0) world.objects.UpdatePlayers(gGameTimeMs);
    world.map->RequestFullRedraw();
    (void)world.map->RenderFrame(0, -1, -1, -1, -1);
}

World& TheWorld() {
    static World world;
    static bool tried = false;
    if (tried) return world;
    tried = true;
    if (!benchkit::OpenKitWorld(world, true)) return world;
    world.kitRss = ReadResidentMemory().rss;
    if (world.archives.OpenArchive("English\\GamePicts.xcr", false, true) < 0) {
        world.error = "the data folder has no English\\GamePicts.xcr";
        return world;
    }
    gPlatformConfig.headless = true;
    if (!world.device.Init("", 2, &world.archives, 1 << 24, drawbench::IgnoreMessages, "SkarnholdBench",
                           "bench_world_memory", 0, 1000000, 0, nullptr)) {
        world.error = "no headless device";
        return world;
    }
    gGraphics = &world.device;
    world.device.StopRefreshThread();

    gFogSetting = 1;
    world.fog = std::make_unique<FogOfWar>(true, true);
    for (int32_t i = 0; i < kFogMaskCount; ++i) {
        if (!world.fog->LoadMask(i)) {
            world.error = "the fog masks do not load from English\\GamePicts.xcr";
            return world;
        }
    }
    gFogOfWar = world.fog.get();
    world.effects = std::make_unique<WorldEffects>();
    gWorldEffects = world.effects.get();
    world.effects->SeedWeatherRandom(kSeed);
    world.effects->SetDay(true);
    world.effects->StartHeavyStorm();
    world.screenRss = ReadResidentMemory().rss;

    const std::vector<uint32_t> codes = WalkerCodes();
    const std::vector<int16_t> rows = BuildingRows();
    if (codes.empty() || rows.empty()) {
        world.error = "the kit has no walker or no building type";
        return world;
    }
    world.unitTypes = static_cast<int>(codes.size());
    world.buildingSizes = static_cast<int>(rows.size());
    // One player here and three computer players, which this machine moves too: a remote
    // player's units would only replay the steps its machine sends.
    for (int p = 0; p < kPlayerCount; ++p) {
        gSides[p].active = 1;
        gComputerPlayer[p] = p == 0 ? 0 : 1;
    }
    SetGameTime(1000);
    // Buildings first: their footprints need room that the units would otherwise take.
    for (int i = 0; i < kBuildingCount; ++i) {
        const auto owner = static_cast<int16_t>(i % kPlayerCount);
        Building* building = benchkit::PlaceBuilding(*world.grid, world.random, owner, rows[i % rows.size()]);
        if (building == nullptr) {
            world.error = "no room for building " + std::to_string(i);
            return world;
        }
        world.buildings.push_back(building);
    }
    for (int i = 0; i < kUnitCount; ++i) {
        const auto owner = static_cast<int16_t>(i % kPlayerCount);
        Unit* unit = benchkit::PlaceUnit(*world.grid, world.random, codes[i % codes.size()], owner);
        if (unit == nullptr) {
            world.error = "no free cell for unit " + std::to_string(i);
            return world;
        }
        world.units.push_back(unit);
    }
    world.objects.ResetUpdateTimers(gGameTimeMs);
    world.objectsRss = ReadResidentMemory().rss;
    world.map->PlaceView(100, 100);
    OrderEveryUnit(world);
    for (int32_t f = 0; f < kWarmFrames; ++f) RunFrame(world);
    world.warmRss = ReadResidentMemory().rss;
    world.ready = true;
    return world;
}

void SetMemoryCounter(benchmark::State& state, const std::string& name, double bytes) {
    state.counters[name] = benchmark::Counter(bytes, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters[name + "_mb"] = bytes / kMegabyte;
}

void BM_WorldFrame(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    ViewCopy copy(kViewWidth, kViewHeight);
    std::vector<double> frames;
    std::vector<uint32_t> cells(world.units.size());
    for (size_t i = 0; i < world.units.size(); ++i) cells[i] = CellOf(world.units[i]);
    int64_t steps = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        RunFrame(world);
        frames.push_back(Microseconds(Clock::now() - start));
        state.PauseTiming();
        copy.TimeOnce();
        for (size_t i = 0; i < world.units.size(); ++i) {
            const uint32_t cell = CellOf(world.units[i]);
            steps += cell != cells[i] ? 1 : 0;
            cells[i] = cell;
        }
        if (world.frame % kReorderFrames == 0) OrderEveryUnit(world);
        state.ResumeTiming();
    }
    if (!world.effects->IsWeatherActive()) state.SkipWithError("the weather stopped");
    const ResidentMemory now = ReadResidentMemory();
    state.counters["frame_us"] = Mean(frames);
    state.counters["p99_frame_us"] = Percentile(frames, 0.99);
    state.counters["vs_memcpy"] = copy.Ratio(frames);
    state.counters["steps_per_frame"] = frames.empty() ? 0.0 : static_cast<double>(steps) / static_cast<double>(frames.size());
    state.counters["unit_types"] = world.unitTypes;
    state.counters["building_sizes"] = world.buildingSizes;
    SetMemoryCounter(state, "rss", now.rss);
    SetMemoryCounter(state, "hwm", now.hwm);
    SetMemoryCounter(state, "baseline_rss", gStartMemory.rss);
    SetMemoryCounter(state, "world_rss", now.rss - gStartMemory.rss);
    SetMemoryCounter(state, "fixed", FixedBytes());
    state.counters["hwm_of_aim"] = now.hwm / kAimBytes;
    state.counters["rss_kit_mb"] = world.kitRss / kMegabyte;
    state.counters["rss_screen_mb"] = world.screenRss / kMegabyte;
    state.counters["rss_objects_mb"] = world.objectsRss / kMegabyte;
    state.counters["rss_warm_mb"] = world.warmRss / kMegabyte;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond)->Iterations(1000);

void BM_Baseline(benchmark::State& state) {
    RunViewCopy(state, kViewWidth, kViewHeight);
    state.counters["baseline_rss_mb"] = gStartMemory.rss / kMegabyte;
}
BENCHMARK(BM_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Before anything of the world exists, so the figure is the program and its libraries alone.
    gStartMemory = ReadResidentMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (const auto& [name, bytes] : FixedSizes()) {
        benchmark::AddCustomContext("sizeof " + name, std::to_string(static_cast<int64_t>(bytes)) + " bytes");
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

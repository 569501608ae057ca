// Fog of war on the kit's 256 x 256 map.
//   BM_FogRevealPass/los:0|1: the fog pass of the scene for 500 units of the local side walking
//     one cell between passes: each step marks its area for re-check as a unit's step does, each
//     unit then reveals its sight shape, and every eighth pass (step 35 of the 40-step cycle) the
//     cells left pending are hidden. los:0 is fog setting 1, los:1 fog setting 2 (every marked cell
//     asks the line of sight over the kit's hills and trees). Sight 4-19 by vision class, so radii
//     6-19 after the clamp. Items = units revealed. Counters: pass_us (mean of every pass),
//     hide_pass_us (the passes that also hide), p99_pass_us, vs_memcpy (a pass against BM_Baseline's
//     copy, timed in the same iteration).
//   BM_FogDrawLayers: both layers (fog, then shroud) over a whole 1024 x 768 view of mixed fog and
//     shroud, blocks already up to date: what a frame draws. Bytes = the view's 16-bit pixels.
//   BM_FogUpdateAndDraw: the same after every block of the view was flagged changed: the frame's
//     block updates (fog, shroud) reclassify all of them first. The worst frame.
//   BM_Baseline: a memcpy, per unit, of the grid cells of its sight square (the least a reveal pass
//     reads and writes), and of the view's pixels for the drawing benches.
//
// The data folder is SKARNHOLD_DATA, else the content kit's output beside the program's folder.

#include "bench/BenchStats.h"
#include "bench/KitWorldBench.h"
#include "bench/ViewCopy.h"
#include "engine/gfx/GraphicsDevice.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "platform/PlatformConfig.h"
#include "scenario/GameWorldState.h"
#include "world/PathGrid.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kUnitCount = 500;
constexpr uint32_t kSeed = 500;
constexpr int32_t kStepMargin = 3;
constexpr int kPassesPerCycle = 8;   // reveals at steps 0, 5, ... 35 of 40; the hide after the last
constexpr int32_t kVisionSights[] = {4, 7, 10, 13, 16, 19};
constexpr int32_t kViewWidth = 1024;
constexpr int32_t kViewHeight = 768;

struct Walker {
    int32_t x = 0;
    int32_t y = 0;
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t radius = 0;
    int32_t facing = 0;
};

struct World : benchkit::KitWorld {
    std::vector<Walker> walkers;
};

World& TheWorld() {
    static World world;
    static bool tried = false;
    if (tried) return world;
    tried = true;
    if (!benchkit::OpenKitWorld(world, false)) return world;
    std::mt19937 random(kSeed);
    const int32_t w = world.grid->Width();
    const int32_t h = world.grid->Height();
    while (static_cast<int>(world.walkers.size()) < kUnitCount) {
        Walker walker;
        walker.x = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(w - 2));
        walker.y = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(h - 2));
        if (!world.grid->IsCellOpen(walker.x, walker.y, 1, kMoveWalk)) continue;
        walker.dx = static_cast<int32_t>(random() % 3) - 1;
        walker.dy = walker.dx == 0 ? 1 : static_cast<int32_t>(random() % 3) - 1;
        walker.radius = kVisionSights[world.walkers.size() % std::size(kVisionSights)];
        walker.facing = static_cast<int32_t>(random() % 8);
        world.walkers.push_back(walker);
    }
    world.ready = true;
    return world;
}

// One cell on, turning back where the ground closes or the map ends.
void Step(const PathGrid& grid, Walker& walker) {
    for (int tries = 0; tries < 2; ++tries) {
        const int32_t x = walker.x + walker.dx;
        const int32_t y = walker.y + walker.dy;
        if (grid.IsCellOpen(x, y, 1, kMoveWalk)) {
            walker.x = x;
            walker.y = y;
            return;
        }
        walker.dx = -walker.dx;
        walker.dy = -walker.dy;
    }
}

// The copy a pass is measured against: each unit's sight square of grid cells, column by column.
void CopySightSquares(const std::vector<Walker>& walkers, const std::vector<FogCell>& from, std::vector<FogCell>& to) {
    for (const Walker& walker : walkers) {
        const int32_t r = std::clamp(walker.radius, kFogMinRadius, kFogMaxRadius);
        const int32_t x0 = std::max(0, walker.x - r);
        const int32_t x1 = std::min(kFogGridSide - 1, walker.x + r);
        const int32_t y0 = std::max(0, walker.y - r);
        const int32_t y1 = std::min(kFogGridSide - 1, walker.y + r);
        for (int32_t x = x0; x <= x1; ++x) {
            const size_t at = static_cast<size_t>(x) * kFogGridSide + y0;
            std::memcpy(&to[at], &from[at], static_cast<size_t>(y1 - y0 + 1) * sizeof(FogCell));
        }
    }
    benchmark::DoNotOptimize(to.data());
}

int64_t SightSquareBytes(const std::vector<Walker>& walkers) {
    int64_t bytes = 0;
    for (const Walker& walker : walkers) {
        const int32_t side = 2 * std::clamp(walker.radius, kFogMinRadius, kFogMaxRadius) + 1;
        bytes += static_cast<int64_t>(side) * side * static_cast<int64_t>(sizeof(FogCell));
    }
    return bytes;
}

void BM_FogRevealPass(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    const int16_t savedSetting = gFogSetting;
    gFogSetting = state.range(0) != 0 ? 2 : 1;
    auto fog = std::make_unique<FogOfWar>(true, false);
    gFogOfWar = fog.get();
    std::vector<Walker> walkers = world.walkers;
    std::vector<FogCell> from(kFogGridCells);
    std::vector<FogCell> to(kFogGridCells);
    std::vector<double> passes;
    std::vector<double> hidePasses;
    std::vector<double> copies;
    int64_t pass = 0;
    int64_t revealed = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (Walker& walker : walkers) {
            Step(*world.grid, walker);
            fog->MarkAreaForRecheck(walker.x, walker.y, walker.radius + kStepMargin);
        }
        for (const Walker& walker : walkers) {
            fog->RevealCircle(walker.x, walker.y, walker.radius, walker.facing, 0, 0);
        }
        const bool hide = pass % kPassesPerCycle == kPassesPerCycle - 1;
        if (hide) fog->HidePendingCells(0, 0, world.map->WidthInTiles(), world.map->HeightInTiles());
        const double us = Microseconds(Clock::now() - start);
        passes.push_back(us);
        if (hide) hidePasses.push_back(us);
        revealed += static_cast<int64_t>(walkers.size());
        ++pass;
        state.PauseTiming();
        const Clock::time_point copyStart = Clock::now();
        CopySightSquares(walkers, from, to);
        copies.push_back(Microseconds(Clock::now() - copyStart));
        state.ResumeTiming();
    }
    state.counters["pass_us"] = Mean(passes);
    state.counters["hide_pass_us"] = Mean(hidePasses);
    state.counters["p99_pass_us"] = Percentile(passes, 0.99);
    state.counters["vs_memcpy"] = Mean(copies) > 0 ? Mean(passes) / Mean(copies) : 0.0;
    state.SetItemsProcessed(revealed);
    gFogOfWar = nullptr;
    fog.reset();
    gFogSetting = savedSetting;
}
BENCHMARK(BM_FogRevealPass)->ArgName("los")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(400);

// A headless 1024 x 768 screen and a map whose view fills it, over the kit's archives, with fog
// and shroud set in discs: explored ground in large ones, visible ground in smaller ones inside
// them, so the view holds every kind of block (clear, edged, wholly fogged, black).
struct DrawWorld {
    bool ready = false;
    std::string error;
    GraphicsDevice device;
    std::unique_ptr<Map> map;
    std::unique_ptr<FogOfWar> fog;
};

intptr_t IgnoreMessages(WindowHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

void FlagViewBlocks(FogOfWar& fog, const Map& map) {
    const int32_t cols = map.ViewWidthInPixels() / 32 + 2;
    const int32_t rows = map.ViewHeightInPixels() / 24 + 2;
    fog.MarkFogBlocksChanged(0, 0, cols, rows);
    for (int32_t x = 0; x < cols; x += kFogBlockTiles) {
        for (int32_t y = 0; y < rows; y += kFogBlockTiles) fog.MarkShroudBlockChanged(x, y);
    }
}

void UpdateViewBlocks(FogOfWar& fog, const Map& map) {
    // As the frame asks: the view's cells and one around them.
    const int32_t cols = map.ViewWidthInPixels() / 32 + 2;
    const int32_t rows = map.ViewHeightInPixels() / 24 + 2;
    fog.UpdateFogBlocks(-1, -1, cols + 2, rows + 2, true);
    fog.UpdateShroudBlocks(-1, -1, cols + 2, rows + 2, true);
}

DrawWorld& TheDrawWorld() {
    static DrawWorld draw;
    static bool tried = false;
    if (tried) return draw;
    tried = true;
    World& world = TheWorld();
    if (!world.ready) {
        draw.error = world.error;
        return draw;
    }
    if (world.archives.OpenArchive("English\\GamePicts.xcr", false, true) < 0) {
        draw.error = "the data folder has no English\\GamePicts.xcr";
        return draw;
    }
    gPlatformConfig.headless = true;
    if (!draw.device.Init("", 2, &world.archives, 1 << 24, IgnoreMessages, "SkarnholdBench", "bench_fog", 0, 1000000, 0,
                          nullptr)) {
        draw.error = "no headless device";
        return draw;
    }
    gGraphics = &draw.device;
    draw.device.StopRefreshThread();
    draw.map = std::make_unique<Map>(0, 0, kViewWidth, kViewHeight, 0, 0, kViewWidth, kViewHeight, 256, 256);
    if (!draw.map->IsTerrainLoaded()) {
        draw.error = "no terrain for the drawing map";
        return draw;
    }
    Map* const saved = gMap;
    gMap = draw.map.get();
    draw.fog = std::make_unique<FogOfWar>(true, true);
    for (int32_t i = 0; i < kFogMaskCount; ++i) {
        if (!draw.fog->LoadMask(i)) {
            draw.error = "the fog masks do not load from English\\GamePicts.xcr";
            gMap = saved;
            return draw;
        }
    }
    std::mt19937 random(kSeed);
    struct Disc {
        int32_t x, y, r;
    };
    std::vector<Disc> discs;
    for (int i = 0; i < 14; ++i) {
        discs.push_back({static_cast<int32_t>(random() % 36), static_cast<int32_t>(random() % 36),
                         4 + static_cast<int32_t>(random() % 7)});
    }
    for (int32_t x = 0; x < draw.map->WidthInTiles(); ++x) {
        for (int32_t y = 0; y < draw.map->HeightInTiles(); ++y) {
            FogCell* cell = draw.fog->CurrentCell(x, y);
            for (const Disc& d : discs) {
                const int32_t dd = (x - d.x) * (x - d.x) + (y - d.y) * (y - d.y);
                if (dd <= (d.r + 3) * (d.r + 3)) cell->explored = 1;
                if (dd <= d.r * d.r) cell->visible = 1;
            }
        }
    }
    FlagViewBlocks(*draw.fog, *draw.map);
    UpdateViewBlocks(*draw.fog, *draw.map);
    gMap = saved;
    draw.ready = true;
    return draw;
}

void DrawBench(benchmark::State& state, bool reclassify) {
    DrawWorld& draw = TheDrawWorld();
    if (!draw.ready) {
        state.SkipWithError(draw.error.c_str());
        return;
    }
    Map* const saved = gMap;
    gMap = draw.map.get();
    gFogOfWar = draw.fog.get();
    ViewCopy copy(kViewWidth, kViewHeight);
    std::vector<double> frames;
    for (auto _ : state) {
        if (reclassify) {
            state.PauseTiming();
            FlagViewBlocks(*draw.fog, *draw.map);
            state.ResumeTiming();
        }
        const Clock::time_point start = Clock::now();
        if (reclassify) UpdateViewBlocks(*draw.fog, *draw.map);
        draw.fog->DrawFogLayer(nullptr);
        draw.fog->DrawShroudLayer(nullptr);
        frames.push_back(Microseconds(Clock::now() - start));
        state.PauseTiming();
        copy.TimeOnce();
        state.ResumeTiming();
    }
    state.counters["frame_us"] = Mean(frames);
    state.counters["vs_memcpy"] = copy.Ratio(frames);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(copy.Bytes()));
    gFogOfWar = nullptr;
    gMap = saved;
}

void BM_FogDrawLayers(benchmark::State& state) { DrawBench(state, false); }
BENCHMARK(BM_FogDrawLayers)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_FogUpdateAndDraw(benchmark::State& state) { DrawBench(state, true); }
BENCHMARK(BM_FogUpdateAndDraw)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_Baseline(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    std::vector<FogCell> from(kFogGridCells);
    std::vector<FogCell> to(kFogGridCells);
    for (auto _ : state) CopySightSquares(world.walkers, from, to);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * SightSquareBytes(world.walkers));
}
BENCHMARK(BM_Baseline)->Unit(benchmark::kMicrosecond);

void BM_BaselineView(benchmark::State& state) {
    RunViewCopy(state, kViewWidth, kViewHeight);
}
BENCHMARK(BM_BaselineView)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

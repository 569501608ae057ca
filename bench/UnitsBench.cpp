// Units on the kit's 256 x 256 map (lake, river, marsh, woods): 1,000 walkers of the local player
// with their unit sprites, each ordered to a random reachable cell up to 40 cells away, at its own
// pace (no group speed).
//   BM_UnitsWalk: the per-frame walk, frame after frame of 25 ms (the scene's tick: waits counted
//     down, keyframes applied, steps ended and the next ones chosen, paths re-planned around
//     blockers) until the orders are done or kWalkFrames have run. Items processed = unit steps
//     (a unit entering a new cell). Counters: frame_us (mean per frame), p99_frame_us, steps_per_frame,
//     arrived (the share of units on their goal at the end), us_per_step, baseline_frame_us and
//     vs_baseline (time per step against the baseline's, both walks run in the same iteration).
//   BM_UnitsUpdate: the world's once-a-second update of the 1,000 units (ObjectManager's pass:
//     each unit's Update, with hit points and mana to regain). Items = units updated; counter us.
//   BM_Baseline: the least a frame of walking does: 1,000 points each moving its pixel offset
//     along a precomputed route and, at the end of a step, taking the next cell off one byte plane
//     and onto it. Items = steps; counter frame_us.
// The orders are planned before the timed frames start (BM_UnitsWalk's first frames still hold the
// first steps of every unit, which is what a group order costs).
//
// The data folder is SKARNHOLD_DATA, else the content kit's output beside the program's folder.

#include "ai/world/SectorMap.h"
#include "bench/BenchStats.h"
#include "bench/KitWorldBench.h"
#include "engine/core/GameClock.h"
#include "engine/sprites/SpriteSet.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "map/UnitSprite.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformClock.h"
#include "rules/GameDataTables.h"
#include "rules/UnitStats.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/PathSearch.h"
#include "world/Unit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kUnitCount = 1000;
constexpr uint32_t kSeed = 1000;
constexpr int32_t kOrderReach = 40;
constexpr int32_t kWalkFrames = 1200;   // 30 s of game time
constexpr int32_t kFrameMs = 25;
constexpr int32_t kUpdatePeriodMs = 1000;

struct World : benchkit::KitWorld {
    std::vector<Unit*> units;
    std::mt19937 random{kSeed};
};

World& TheWorld() {
    static World world;
    static bool tried = false;
    if (tried) return world;
    tried = true;
    if (!benchkit::OpenKitWorld(world, true)) return world;

    const int16_t walkerType = benchkit::FindSmallWalkerType([](const UnitType&) { return true; });
    if (walkerType < 0) {
        world.error = "no walker among the unit types";
        return world;
    }
    const uint32_t code = gUnitTypes[walkerType].code;
    if (!benchkit::PlaceUnits(world, world.units, kUnitCount,
                              [&](int) { return benchkit::PlaceUnit(*world.grid, world.random, code, 0); })) {
        return world;
    }
    world.objects.ResetUpdateTimers(gGameTimeMs);
    world.ready = true;
    return world;
}

uint32_t CellOf(const Unit* unit) { return PackCell(unit->GetSprite()->tileX, unit->GetSprite()->tileY); }

// Every unit gets a move to a reachable cell within the reach; returns the goals.
std::vector<uint32_t> OrderEveryUnit(World& world) {
    std::vector<uint32_t> goals;
    for (Unit* unit : world.units) {
        const std::vector<uint32_t> cells = benchkit::ReachableCells(*world.grid, CellOf(unit), kOrderReach);
        const uint32_t goal = cells[world.random() % cells.size()];
        goals.push_back(unit->OrderMove(CellX(goal), CellY(goal), -1, 0, false, QueuePlacement::Replace, false)
                            ? goal
                            : CellOf(unit));
    }
    return goals;
}

// The baseline walk: each point covers its step in 8 frames and then moves to the next cell of
// its route, taking the occupied mark with it.
struct PlainWalk {
    struct Walker {
        std::vector<uint32_t> route;
        size_t next = 0;
        int32_t progress = 0;
        int32_t pixelX = 0;
        int32_t pixelY = 0;
    };
    std::vector<Walker> walkers;
    std::vector<uint8_t> occupied;
    int32_t width = 0;

    // One frame; returns the steps ended.
    int64_t Frame() {
        int64_t steps = 0;
        for (Walker& walker : walkers) {
            if (walker.next >= walker.route.size()) continue;
            const uint32_t to = walker.route[walker.next];
            const uint32_t from = walker.route[walker.next - 1];
            walker.progress += 1;
            walker.pixelX = CellX(from) * 32 + (CellX(to) - CellX(from)) * 32 * walker.progress / 8;
            walker.pixelY = CellY(from) * 24 + (CellY(to) - CellY(from)) * 24 * walker.progress / 8;
            if (walker.progress < 8) continue;
            const size_t toIndex = static_cast<size_t>(CellY(to) * width + CellX(to));
            if (occupied[toIndex] != 0) {
                walker.progress = 7;   // blocked: waits a frame
                continue;
            }
            occupied[static_cast<size_t>(CellY(from) * width + CellX(from))] = 0;
            occupied[toIndex] = 1;
            walker.progress = 0;
            walker.next += 1;
            steps += 1;
        }
        return steps;
    }
};

// The plain walk from the units' cells, straight runs of up to kOrderReach open cells; the frame
// times are appended and the steps returned.
int64_t RunPlainWalk(const World& world, std::vector<double>& frames) {
    PlainWalk walk;
    walk.width = world.grid->Width();
    walk.occupied.assign(static_cast<size_t>(world.grid->Width() * world.grid->Height()), 0);
    std::mt19937 random(kSeed);
    for (const Unit* unit : world.units) {
        PlainWalk::Walker walker;
        walker.route.push_back(CellOf(unit));
        const int32_t dx = static_cast<int32_t>(random() % 3) - 1;
        const int32_t dy = dx == 0 ? 1 : static_cast<int32_t>(random() % 3) - 1;
        for (int32_t i = 1; i <= kOrderReach; ++i) {
            const int32_t x = CellX(walker.route[0]) + dx * i;
            const int32_t y = CellY(walker.route[0]) + dy * i;
            if (x < 1 || y < 1 || x > walk.width - 2 || y > world.grid->Height() - 2) break;
            if (!world.grid->IsCellOpen(x, y, 1, kMoveWalk)) break;
            walker.route.push_back(PackCell(x, y));
        }
        walker.next = 1;
        walk.occupied[static_cast<size_t>(CellY(walker.route[0]) * walk.width + CellX(walker.route[0]))] = 1;
        walk.walkers.push_back(std::move(walker));
    }
    int64_t steps = 0;
    for (int32_t frame = 0; frame < kWalkFrames; ++frame) {
        const Clock::time_point start = Clock::now();
        const int64_t ended = walk.Frame();
        frames.push_back(Microseconds(Clock::now() - start));
        steps += ended;
        if (ended == 0 && frame > 16) break;
    }
    return steps;
}

void BM_UnitsWalk(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    std::vector<double> frames;
    std::vector<double> baselineFrames;
    int64_t baselineSteps = 0;
    std::vector<uint32_t> cells(world.units.size());
    int64_t steps = 0;
    double arrived = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<uint32_t> goals = OrderEveryUnit(world);
        for (size_t i = 0; i < world.units.size(); ++i) cells[i] = CellOf(world.units[i]);
        state.ResumeTiming();
        for (int32_t frame = 0; frame < kWalkFrames; ++frame) {
            const Clock::time_point start = Clock::now();
            world.clock.Advance(kFrameMs);
            SetGameTime(gGameTimeMs + kFrameMs);
            world.scene->Tick();
            frames.push_back(Microseconds(Clock::now() - start));
            state.PauseTiming();
            bool moving = false;
            for (size_t i = 0; i < world.units.size(); ++i) {
                const uint32_t cell = CellOf(world.units[i]);
                if (cell != cells[i]) steps += 1;
                cells[i] = cell;
                moving |= !world.units[i]->Orders().IsEmpty();
            }
            state.ResumeTiming();
            if (!moving) break;
        }
        state.PauseTiming();
        int onGoal = 0;
        for (size_t i = 0; i < world.units.size(); ++i) onGoal += CellOf(world.units[i]) == goals[i] ? 1 : 0;
        arrived += static_cast<double>(onGoal) / static_cast<double>(world.units.size());
        baselineSteps += RunPlainWalk(world, baselineFrames);
        state.ResumeTiming();
    }
    const double frameUs = Mean(frames);
    const double baselineUs = Mean(baselineFrames);
    state.counters["frame_us"] = frameUs;
    state.counters["p99_frame_us"] = Percentile(frames, 0.99);
    state.counters["steps_per_frame"] = frames.empty() ? 0.0 : static_cast<double>(steps) / static_cast<double>(frames.size());
    state.counters["arrived"] = arrived / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["baseline_frame_us"] = baselineUs;
    // Per step, so that the two walks' different step counts do not decide the ratio.
    const double perStep = steps > 0 ? Mean(frames) * static_cast<double>(frames.size()) / static_cast<double>(steps) : 0.0;
    const double baselinePerStep = baselineSteps > 0 ? baselineUs * static_cast<double>(baselineFrames.size()) /
                                                           static_cast<double>(baselineSteps)
                                                     : 0.0;
    state.counters["us_per_step"] = perStep;
    state.counters["vs_baseline"] = baselinePerStep > 0 ? perStep / baselinePerStep : 0.0;
    state.SetItemsProcessed(steps);
}
BENCHMARK(BM_UnitsWalk)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UnitsUpdate(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    // Half the units have hit points to regain, so that the pass does its timed work.
    for (size_t i = 0; i < world.units.size(); i += 2) {
        UnitStats& stats = world.units[i]->Stats();
        stats.hitPoints = static_cast<int16_t>(std::max(1, stats.maxHitPoints / 2));
    }
    std::vector<double> samples;
    for (auto _ : state) {
        SetGameTime(gGameTimeMs + kUpdatePeriodMs);
        const Clock::time_point start = Clock::now();
        world.objects.UpdatePlayers(gGameTimeMs);
        samples.push_back(Microseconds(Clock::now() - start));
    }
    state.counters["us"] = Mean(samples);
    state.counters["p99_us"] = Percentile(samples, 0.99);
    state.SetItemsProcessed(static_cast<int64_t>(samples.size() * world.units.size()));
}
BENCHMARK(BM_UnitsUpdate)->Unit(benchmark::kMicrosecond)->Iterations(100);

void BM_Baseline(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    std::vector<double> frames;
    int64_t steps = 0;
    for (auto _ : state) steps += RunPlainWalk(world, frames);
    state.counters["frame_us"] = Mean(frames);
    state.SetItemsProcessed(steps);
}
BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

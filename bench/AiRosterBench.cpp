// The computer players' roster on the kit's 256 x 256 map: six computer players (races 0-5,
// level 2) own 1,000 armed ground units on random open cells, holding their cells.
//   BM_RosterRound: six roster steps, one full round in which every player takes its turn (the
//     objects' own thinking under the player's lock; the players' own decisions come later).
//     Items = objects thought for. Counters: round_us (mean per round), p99_round_us, step_us
//     (one step, what a single AI frame costs at most), vs_loop (a round against the baseline,
//     timed in the same iteration).
//   BM_PlainLoop: the same objects' Think, side by side, in one plain loop over them: what the
//     round does without the roster and the players. Items = objects.
//
// The data folder is SKARNHOLD_DATA, else the content kit's output beside the program's folder.

#include "ai/world/AiRoster.h"
#include "bench/BenchStats.h"
#include "bench/KitWorldBench.h"
#include "engine/core/GameClock.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "rules/GameDataTables.h"
#include "rules/SideRecord.h"
#include "scenario/GameRunState.h"
#include "scenario/GameWorldState.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kUnitCount = 1000;
constexpr int kComputerSides = 6;
constexpr uint32_t kSeed = 9101;

struct World : benchkit::KitWorld {
    std::vector<Unit*> units;
    std::unique_ptr<AiRoster> roster;
};

World& TheWorld() {
    static World world;
    static bool tried = false;
    if (tried) return world;
    tried = true;
    if (!benchkit::OpenKitWorld(world, true)) return world;
    const int16_t armedType = benchkit::FindSmallWalkerType([](const UnitType& type) {
        return type.attack.damage > 0 && (type.attackTargets == 1 || type.attackTargets == 3);
    });
    if (armedType < 0) {
        world.error = "no armed walker among the unit types";
        return world;
    }
    for (int p = 0; p < kSideCount; ++p) {
        gSides[p] = {};
        gSides[p].active = p < kComputerSides ? 1 : 0;
        gSides[p].race = static_cast<int16_t>(p % kRaceCount);
        gSides[p].computerPlayerSetting = 2;
        gComputerPlayer[p] = p < kComputerSides ? 1 : 0;
    }
    std::mt19937 random(kSeed);
    const uint32_t code = gUnitTypes[armedType].code;
    const bool placed = benchkit::PlaceUnits(world, world.units, kUnitCount, [&](int n) {
        Unit* unit = benchkit::PlaceUnit(*world.grid, random, code, static_cast<int16_t>(n % kComputerSides));
        if (unit != nullptr) (void)world.objects.AddToPlayerList(unit);
        return unit;
    });
    if (!placed) return world;
    world.session.SetHost(true);
    gSessionReady = 1;
    gGameRunState = kGameRunRunning;
    gGameSpeed = kGameSpeedRealTime;
    gRandomUnseeded = 0;
    SeedRandom(static_cast<int32_t>(kSeed));
    world.roster = std::make_unique<AiRoster>();
    for (int p = 0; p < kComputerSides; ++p) {
        if (world.roster->Player(p) == nullptr) {
            world.error = "the roster made no computer player for every side";
            return world;
        }
    }
    world.ready = true;
    return world;
}

void PlainLoop(World& world) {
    for (int p = 0; p < kComputerSides; ++p) {
        for (Unit* unit : world.units) {
            if (unit->GetOwner() == p) benchmark::DoNotOptimize(unit->Think());
        }
    }
}

void BM_RosterRound(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    std::vector<double> rounds;
    std::vector<double> loops;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int step = 0; step < kComputerSides; ++step) world.roster->Tick();
        rounds.push_back(Microseconds(Clock::now() - start));
        state.PauseTiming();
        const Clock::time_point loopStart = Clock::now();
        PlainLoop(world);
        loops.push_back(Microseconds(Clock::now() - loopStart));
        state.ResumeTiming();
    }
    state.counters["round_us"] = Mean(rounds);
    state.counters["p99_round_us"] = Percentile(rounds, 0.99);
    state.counters["step_us"] = Mean(rounds) / kComputerSides;
    state.counters["vs_loop"] = Mean(loops) > 0 ? Mean(rounds) / Mean(loops) : 0.0;
    state.SetItemsProcessed(state.iterations() * kUnitCount);
}
BENCHMARK(BM_RosterRound)->Unit(benchmark::kMicrosecond)->Iterations(400);

void BM_PlainLoop(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    for (auto _ : state) PlainLoop(world);
    state.SetItemsProcessed(state.iterations() * kUnitCount);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace


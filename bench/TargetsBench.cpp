// Target search and the aura pass on the kit's 256 x 256 map: 1,000 armed ground units of six
// sides on random open cells, holding their cells in the path grid; twelve of them heroes (two a
// side, command radius 8-19) and 48 with a fear-type aura of kind 1-4 (strength 5, radius 6-9).
//   BM_FindBestTarget: one scene tick in which every unit searches (the worst tick: in play only
//     idle units search, one at a time): FindBestTarget over its square of radius 8, both layers
//     where its attack class allows. Items = searches. Counters: tick_us (mean per tick),
//     p99_tick_us, found (the share of searches that found a target), vs_memcpy (a tick against
//     the baseline's copy, timed in the same iteration).
//   BM_AuraPass/fresh:1|0: the pass that runs on every 40th scene tick. fresh:1 clears every
//     unit's conditions before each pass, so every unit in a fear aura throws and is told with
//     kConditionsMessage (the worst pass); fresh:0 lets the conditions stand from pass to pass
//     (most units marked, few throws). Items = units passed over. Counters: pass_us, p99_pass_us,
//     throws (kConditionsMessage sends a pass), per_tick_us (the pass spread over its 40 ticks).
//   BM_Baseline: a memcpy, per unit, of the path grid cells of its search square on both layers
//     (what a scan of every cell of the square reads). Bytes = the cells copied.
//
// The data folder is SKARNHOLD_DATA, else the content kit's output beside the program's folder.

#include "bench/BenchStats.h"
#include "bench/KitWorldBench.h"
#include "engine/core/GameClock.h"
#include "heroes/data/PlayerHeroState.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "map/UnitSprite.h"
#include "net/ConditionsMessage.h"
#include "net/GameMessage.h"
#include "net/NetSession.h"
#include "rules/GameDataTables.h"
#include "rules/SideRecord.h"
#include "rules/UnitStats.h"
#include "scenario/GameRunState.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/PlayerHeroes.h"
#include "world/Unit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kUnitCount = 1000;
constexpr int kSideCountUsed = 6;
constexpr int kHeroesPerSide = 2;
constexpr int kFearSources = 48;
constexpr uint32_t kSeed = 108;
constexpr int32_t kSearchRadius = 8;

struct World : benchkit::KitWorld {
    std::vector<Unit*> units;
    int64_t throws = 0;
};

void CountThrow(void* context, const GameMessage& message) {
    if (message.header.type == kConditionsMessage) ++static_cast<World*>(context)->throws;
}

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
        gSides[p].active = p < kSideCountUsed ? 1 : 0;
        gPlayerRemoved[p] = 0;
        gPlayerHeroStates[p] = PlayerHeroState{};
        gPlayerHeroStates[p].commandRadius = static_cast<int16_t>(8 + 2 * p);
    }
    std::mt19937 random(kSeed);
    const uint32_t code = gUnitTypes[armedType].code;
    const bool placed = benchkit::PlaceUnits(world, world.units, kUnitCount, [&](int n) {
        const auto owner = static_cast<int16_t>(n % kSideCountUsed);
        UnitStats stats{};
        RefreshUnitStatsFromType(code, stats);
        stats.resistance = static_cast<int16_t>(n % 7);
        if (n < kSideCountUsed * kHeroesPerSide) {
            stats.heroFlag = 1;
            stats.side = owner;
        } else if (n < kSideCountUsed * kHeroesPerSide + kFearSources) {
            stats.specialAttackKind = static_cast<uint8_t>(1 + n % 4);
            stats.specialAttackStrength = 5;
            stats.specialAttackReserve = static_cast<int16_t>(6 + n % 4);
        }
        Unit* unit = benchkit::PlaceOnRandomFreeCell(*world.grid, random, code, stats, owner);
        if (unit == nullptr) return unit;
        (void)world.objects.AddToPlayerList(unit);
        if (stats.heroFlag != 0 && gPlayerHeroes[owner] == nullptr) gPlayerHeroes[owner] = unit;
        return unit;
    });
    if (!placed) return world;
    gGameRunState = kGameRunRunning;
    gGameSpeed = kGameSpeedRealTime;
    gRandomUnseeded = 0;
    SeedRandom(static_cast<int32_t>(kSeed));
    world.ready = true;
    return world;
}

// The copy a tick is measured against: the rows of each unit's search square, both layers.
int64_t CopySearchSquares(const World& world, std::vector<PathCell>& to) {
    const PathGrid& grid = *world.grid;
    int64_t bytes = 0;
    size_t at = 0;
    for (const Unit* unit : world.units) {
        const int32_t x0 = std::max(0, unit->GetSprite()->tileX - kSearchRadius);
        const int32_t x1 = std::min(grid.Width() - 1, unit->GetSprite()->tileX + kSearchRadius);
        const int32_t y0 = std::max(0, unit->GetSprite()->tileY - kSearchRadius);
        const int32_t y1 = std::min(grid.Height() - 1, unit->GetSprite()->tileY + kSearchRadius);
        const size_t row = static_cast<size_t>(x1 - x0 + 1);
        for (int32_t layer : {kGroundLayer, kAirLayer}) {
            for (int32_t y = y0; y <= y1; ++y) {
                if (at + row > to.size()) at = 0;
                std::memcpy(&to[at], grid.CellAt(x0, y, layer), row * sizeof(PathCell));
                at += row;
                bytes += static_cast<int64_t>(row * sizeof(PathCell));
            }
        }
    }
    benchmark::DoNotOptimize(to.data());
    return bytes;
}

void BM_FindBestTarget(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    std::vector<PathCell> scratch(1 << 16);
    std::vector<double> ticks;
    std::vector<double> copies;
    int64_t searches = 0;
    int64_t found = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (Unit* unit : world.units) {
            uint8_t score = 0;
            const GameObject* target =
                gObjects->FindBestTarget(unit->GetOwner(), unit->GetSprite()->tileX, unit->GetSprite()->tileY,
                                         kSearchRadius, unit, &score, 255);
            benchmark::DoNotOptimize(target);
            found += target != nullptr ? 1 : 0;
        }
        ticks.push_back(Microseconds(Clock::now() - start));
        searches += static_cast<int64_t>(world.units.size());
        state.PauseTiming();
        const Clock::time_point copyStart = Clock::now();
        (void)CopySearchSquares(world, scratch);
        copies.push_back(Microseconds(Clock::now() - copyStart));
        state.ResumeTiming();
    }
    state.counters["tick_us"] = Mean(ticks);
    state.counters["p99_tick_us"] = Percentile(ticks, 0.99);
    state.counters["found"] = searches > 0 ? static_cast<double>(found) / static_cast<double>(searches) : 0.0;
    state.counters["vs_memcpy"] = Mean(copies) > 0 ? Mean(ticks) / Mean(copies) : 0.0;
    state.SetItemsProcessed(searches);
}
BENCHMARK(BM_FindBestTarget)->Unit(benchmark::kMicrosecond)->Iterations(400);

void BM_AuraPass(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    const bool fresh = state.range(0) != 0;
    world.session.SetOutgoingTap(&CountThrow, &world);
    std::vector<double> passes;
    int64_t passed = 0;
    world.throws = 0;
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            for (Unit* unit : world.units) {
                unit->Stats().conditionFlags = 0;
                unit->Conditions().auraCountdown = 0;
            }
            state.ResumeTiming();
        }
        const Clock::time_point start = Clock::now();
        gAuraTickCounter = kAuraPassPeriod - 1;
        gObjects->ApplyAuras();
        passes.push_back(Microseconds(Clock::now() - start));
        passed += static_cast<int64_t>(world.units.size());
    }
    world.session.SetOutgoingTap(nullptr, nullptr);
    state.counters["pass_us"] = Mean(passes);
    state.counters["p99_pass_us"] = Percentile(passes, 0.99);
    state.counters["throws"] = passes.empty() ? 0.0 : static_cast<double>(world.throws) / static_cast<double>(passes.size());
    state.counters["per_tick_us"] = Mean(passes) / kAuraPassPeriod;
    state.SetItemsProcessed(passed);
}
BENCHMARK(BM_AuraPass)->ArgName("fresh")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(400);

void BM_Baseline(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    std::vector<PathCell> scratch(1 << 16);
    int64_t bytes = 0;
    for (auto _ : state) bytes += CopySearchSquares(world, scratch);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Missiles on the kit's 256 x 256 map: 500 arrows, stones and spears in flight every frame between
// 500 shooters of player 0 and 500 targets of player 1 six to ten cells away; a missile that ends
// is replaced at once by the next shot, so the count stays at 500.
//   BM_MissilesInFlight: one frame of 25 ms: every missile's step (row moves, the search of the
//     cells under it, hits with their armour, splash and sound lookups) and the replacements'
//     flight plans. Items = missile steps. Counters: frame_us, baseline_frame_us and vs_baseline.
//   BM_Baseline: a memcpy of the 500 missiles' bytes per frame, the least a frame can touch.
// The data folder is SKARNHOLD_DATA, else the content kit's output beside the program's folder.

#include "bench/KitWorldBench.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "engine/sprites/SpriteSet.h"
#include "map/MissileSprite.h"
#include "map/UnitSprite.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/win/PlatformClock.h"
#include "rules/GameDataLoader.h"
#include "rules/GameDataTables.h"
#include "rules/UnitStats.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/Unit.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPairs = 500;
constexpr int32_t kFrameMs = 25;
constexpr int kFrames = 400;
constexpr const char* kCodes[3] = {"EMA0", "EMC0", "EMA3"};

struct World : benchkit::KitWorld {
    std::vector<Unit*> shooters;
    std::vector<Unit*> targets;
    std::vector<MissileSprite*> missiles;
    std::mt19937 random{135};
};

Unit* PlaceUnit(World& world, uint32_t code, int16_t player, int32_t x, int32_t y) {
    UnitStats stats{};
    RefreshUnitStatsFromType(code, stats);
    stats.hitPoints = 30000;
    stats.maxHitPoints = 30000;
    auto* sprite = new UnitSprite(code, 0, 2, 0, -1);
    auto* unit = new Unit(stats, player, sprite, kAllocateUnitId, 0, -1);
    sprite->PlaceAtTile(x, y, unit);
    unit->OccupyCells(0);
    return unit;
}

MissileSprite* Shoot(World& world, int i) {
    Unit* shooter = world.shooters[static_cast<size_t>(i)];
    Unit* target = world.targets[static_cast<size_t>(i)];
    shooter->SpriteActions()[0].extraValue = static_cast<int16_t>(world.random() % 100 + 1);
    auto* missile = new MissileSprite(MakeFourCharCode(kCodes[i % 3]), shooter->GetSprite(), target->GetSprite(), 0, 10, -1);
    missile->Launch();
    missile->SetDamage(0, 1);
    return missile;
}

World& TheWorld() {
    static World world;
    static bool tried = false;
    if (tried) return world;
    tried = true;
    if (!benchkit::OpenKitWorld(world, true)) return world;
    const uint32_t code = gUnitTypes[0].code;
    const int32_t w = world.grid->Width();
    const int32_t h = world.grid->Height();
    while (static_cast<int>(world.shooters.size()) < kPairs) {
        const int32_t x = 2 + static_cast<int32_t>(world.random() % static_cast<uint32_t>(w - 16));
        const int32_t y = 2 + static_cast<int32_t>(world.random() % static_cast<uint32_t>(h - 4));
        const int32_t tx = x + 6 + static_cast<int32_t>(world.random() % 5);
        if (!world.grid->IsCellFree(x, y, 1, kMoveWalk) || !world.grid->IsCellFree(tx, y, 1, kMoveWalk)) continue;
        world.shooters.push_back(PlaceUnit(world, code, 0, x, y));
        world.targets.push_back(PlaceUnit(world, code, 1, tx, y));
    }
    for (int i = 0; i < kPairs; ++i) world.missiles.push_back(Shoot(world, i));
    world.ready = true;
    return world;
}

// One frame; returns the steps taken.
int64_t Frame(World& world) {
    SetGameTime(gGameTimeMs + kFrameMs);
    world.clock.Advance(kFrameMs);
    int64_t steps = 0;
    for (int i = 0; i < kPairs; ++i) {
        MissileSprite*& missile = world.missiles[static_cast<size_t>(i)];
        const int16_t before = missile->position;
        const bool alive = missile->Animate(gGameTimeMs);
        steps += missile->position != before ? 1 : 0;
        if (!alive) {
            missile->RemoveFromScene();
            delete missile;
            missile = Shoot(world, i);
        }
    }
    return steps;
}

double BaselineFrameUs(World& world) {
    static std::vector<uint8_t> copy(sizeof(MissileSprite) * kPairs);
    const auto start = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
        for (int i = 0; i < kPairs; ++i) {
            std::memcpy(copy.data() + sizeof(MissileSprite) * static_cast<size_t>(i), world.missiles[static_cast<size_t>(i)],
                        sizeof(MissileSprite));
        }
        benchmark::DoNotOptimize(copy.data());
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kFrames;
}

void BM_MissilesInFlight(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    int64_t steps = 0;
    double frameUs = 0;
    double baselineUs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int f = 0; f < kFrames; ++f) steps += Frame(world);
        frameUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kFrames;
        baselineUs = BaselineFrameUs(world);
    }
    state.SetItemsProcessed(steps);
    state.counters["frame_us"] = frameUs;
    state.counters["baseline_frame_us"] = baselineUs;
    state.counters["vs_baseline"] = baselineUs > 0 ? frameUs / baselineUs : 0;
}
BENCHMARK(BM_MissilesInFlight)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Baseline(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    std::vector<uint8_t> copy(sizeof(MissileSprite) * kPairs);
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            std::memcpy(copy.data() + sizeof(MissileSprite) * static_cast<size_t>(i), world.missiles[static_cast<size_t>(i)],
                        sizeof(MissileSprite));
        }
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(copy.size()));
}
BENCHMARK(BM_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

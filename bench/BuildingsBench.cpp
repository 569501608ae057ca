// Buildings on the kit's 256 x 256 map: 200 buildings of two players with their building sprites,
// placed on free ground: 100 trainers each with a running product and three more queued (the army
// is full, so finished units wait and their buildings look again every second), 50 resource sites
// with a crew of 4 and stocks that last, 25 sites under a paid repair and 25 damaged sites decaying
// without their worker (the host's hit-point message each second).
//   BM_BuildingsUpdate: the once-a-second work: the object manager's pass over every building's
//     Update, then each player's income sum with the sites' yield applied (multiplier 2). Items =
//     buildings updated; counters us (mean per pass), p99_us, ns_per_building, baseline_us and
//     vs_baseline (the pass against the baseline's, run in the same iteration).
//   BM_Baseline: the least such a pass does: 200 plain records, each taking a percent of its
//     span, a clamped hit-point gain and a stock decrement. Items = records.
//
// The data folder is SKARNHOLD_DATA, else the content kit's output beside the program's folder.

#include "bench/BenchStats.h"
#include "bench/KitWorldBench.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "map/BuildingSprite.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "rules/BuildingStats.h"
#include "rules/GameDataTables.h"
#include "rules/SideRecord.h"
#include "scenario/GameWorldState.h"
#include "world/Building.h"
#include "world/BuildingProducts.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTrainers = 100;
constexpr int kSites = 50;
constexpr int kRepaired = 25;
constexpr int kDecaying = 25;
constexpr int kBuildingCount = kTrainers + kSites + kRepaired + kDecaying;
constexpr int kQueued = 3;
constexpr uint32_t kSeed = 1800;
constexpr int32_t kUpdatePeriodMs = 1000;
constexpr int16_t kPlenty = 30000;

struct World : benchkit::KitWorld {
    std::vector<Building*> buildings;
    std::mt19937 random{kSeed};
};

// Both sides play race 0, whose barracks trains units; a resource site. -1 when the kit has none.
constexpr int16_t kBenchRace = 0;
constexpr uint32_t kTrainerCode = MakeFourCharCode("BPSB");

struct Rows {
    int16_t trainer = -1;
    int16_t site = -1;
};

Rows FindRows() {
    Rows rows;
    for (int16_t i = 0; i < gBuildingTypeCount; ++i) {
        const BuildingType& type = gBuildingTypes[i];
        if (rows.site < 0 && FourCharCodeChar(type.code, 1) == 'R') rows.site = i;
        if (rows.trainer < 0 && type.code == kTrainerCode) rows.trainer = i;
    }
    return rows;
}

Building* Place(World& world, int16_t owner, int16_t row) {
    Building* building = benchkit::PlaceBuilding(*world.grid, world.random, owner, row);
    if (building != nullptr) world.buildings.push_back(building);
    return building;
}

void Refill() {
    for (int p = 0; p < 2; ++p) {
        for (int16_t& amount : gSides[p].resources) amount = kPlenty;
    }
}

World& TheWorld() {
    static World world;
    static bool tried = false;
    if (tried) return world;
    tried = true;
    if (!benchkit::OpenKitWorld(world, true)) return world;
    const Rows rows = FindRows();
    if (rows.trainer < 0 || rows.site < 0) {
        world.error = "the kit has no trainer or no resource site";
        return world;
    }
    for (int p = 0; p < 2; ++p) {
        gSides[p].active = 1;
        gSides[p].race = kBenchRace;
        gArmyCount[p] = 0;
        gArmyLimit[p] = 0;
    }
    Refill();
    SetGameTime(1000);
    for (int i = 0; i < kBuildingCount; ++i) {
        const auto owner = static_cast<int16_t>(i % 2);
        const bool trainer = i < kTrainers || i >= kTrainers + kSites;
        Building* building = Place(world, owner, trainer ? rows.trainer : rows.site);
        if (building == nullptr) {
            world.error = "no room for building " + std::to_string(i);
            return world;
        }
        if (i < kTrainers) {
            ProductList products;
            (void)ListBuildingProducts(*building, products);
            uint32_t unit = 0;
            for (int k = 0; k < kProductCellCount && unit == 0; ++k) {
                if (products.used[k] != 0 && FourCharCodeChar(products.codes[k], 0) == 'A') unit = products.codes[k];
            }
            if (unit == 0 || !building->QueueProduction(unit)) {
                world.error = "a trainer does not start its unit";
                return world;
            }
            for (int k = 0; k < kQueued; ++k) {
                OrderNode order;
                order.kind = kOrderProduce;
                order.targetId = static_cast<int32_t>(unit);
                (void)building->Orders().PushBack(order);
            }
        } else if (i < kTrainers + kSites) {
            building->SetStock(0, kPlenty);
            building->SetRate(0, 3);
            building->Crew() = 4;
        } else if (i < kTrainers + kSites + kRepaired) {
            building->Stats().hitPoints = 1;
            building->StartTimedRepair(0, 1, 3600);
        } else {
            building->Stats().hitPoints = kPlenty;
            building->Stats().maxHitPoints = kPlenty;
            building->SetWorkPending(true);
        }
    }
    world.objects.ResetUpdateTimers(gGameTimeMs);
    world.ready = true;
    return world;
}

struct PlainRecord {
    int32_t start = 0;
    int32_t end = 0;
    int16_t percent = 0;
    int16_t hitPoints = 0;
    int16_t most = 0;
    int16_t stock = 0;
};

std::vector<PlainRecord> PlainRecords() {
    std::vector<PlainRecord> records(kBuildingCount);
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].start = static_cast<int32_t>(i);
        records[i].end = 1000000 + static_cast<int32_t>(i) * 7;
        records[i].most = 800;
        records[i].stock = kPlenty;
    }
    return records;
}

double RunPlainPass(std::vector<PlainRecord>& records, int32_t now) {
    const Clock::time_point start = Clock::now();
    for (PlainRecord& r : records) {
        const auto percent = static_cast<int16_t>(std::clamp<int64_t>(int64_t{now - r.start} * 100 / (r.end - r.start), 1, 100));
        const int32_t gain = r.most * percent / 100 - r.most * r.percent / 100;
        r.hitPoints = static_cast<int16_t>(std::min<int32_t>(r.hitPoints + gain, r.most));
        r.percent = percent;
        r.stock = static_cast<int16_t>(std::max(r.stock - 10, 0));
    }
    benchmark::DoNotOptimize(records.data());
    return Microseconds(Clock::now() - start);
}

double RunBuildingPass(World& world) {
    SetGameTime(gGameTimeMs + kUpdatePeriodMs);
    Refill();
    const Clock::time_point start = Clock::now();
    world.objects.UpdatePlayers(gGameTimeMs);
    for (int p = 0; p < 2; ++p) {
        ResourceAmounts rates{};
        ResourceAmounts caps{};
        benchmark::DoNotOptimize(world.objects.SumResourceRates(p, rates, caps, 1, 2));
    }
    return Microseconds(Clock::now() - start);
}

void BM_BuildingsUpdate(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    std::vector<double> samples;
    std::vector<double> baseline;
    std::vector<PlainRecord> records = PlainRecords();
    for (auto _ : state) {
        samples.push_back(RunBuildingPass(world));
        baseline.push_back(RunPlainPass(records, gGameTimeMs));
    }
    const double us = Mean(samples);
    const double baseUs = Mean(baseline);
    state.counters["us"] = us;
    state.counters["p99_us"] = Percentile(samples, 0.99);
    state.counters["ns_per_building"] = us * 1000.0 / kBuildingCount;
    state.counters["baseline_us"] = baseUs;
    state.counters["vs_baseline"] = baseUs > 0 ? us / baseUs : 0.0;
    state.SetItemsProcessed(static_cast<int64_t>(samples.size()) * kBuildingCount);
}
BENCHMARK(BM_BuildingsUpdate)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_Baseline(benchmark::State& state) {
    std::vector<PlainRecord> records = PlainRecords();
    int32_t now = 1000;
    std::vector<double> samples;
    for (auto _ : state) {
        now += kUpdatePeriodMs;
        samples.push_back(RunPlainPass(records, now));
    }
    state.counters["us"] = Mean(samples);
    state.SetItemsProcessed(static_cast<int64_t>(samples.size()) * kBuildingCount);
}
BENCHMARK(BM_Baseline)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();

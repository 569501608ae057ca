// Path search on the kit's 256 x 256 map (lake, river, marsh, woods): a fixed set of random
// orders between reachable cells for a walker, each timed over its whole route, leg after leg to
// the goal (FindPath and every NextStep until the walk ends). Counters: median_us and p99_us per
// order; astar_median_us and vs_astar, a plain A* of each whole route over the same grid timed in
// the same run and the median's ratio to it (BM_Baseline shows the A* alone); arrived, the share
// of routes that ended at their goal; legs and steps per route; regions, the walker's regions of
// the map, the most a plan's flood covers. BM_SectorRebuild places a building and times the
// sector map's rebuild of its sectors.
//
// The data folder is SKARNHOLD_DATA, else the content kit's output beside the program's folder.

#include "ai/world/SectorMap.h"
#include "bench/BenchStats.h"
#include "bench/KitWorldBench.h"
#include "map/MapSprite.h"
#include "rules/GameDataTables.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/PathSearch.h"
#include "world/Unit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kOrderCount = 300;
constexpr uint32_t kOrderSeed = 256;
constexpr int32_t kWalkStepLimit = 5000;

// A sprite that only carries a tile for the objects' footprints.
class CellSprite : public MapSprite {
public:
    explicit CellSprite(uint8_t spriteKind) : MapSprite(0, 0, 0, 0, -1) { kind = spriteKind; }
    void Draw(const ViewRect*) override {}
    bool Animate(int32_t) override { return false; }
    bool PlayRandomIdle() override { return false; }
    void WriteRecord(FILE*) override {}
};

struct Order {
    uint32_t from;
    uint32_t to;
};

struct World : benchkit::KitWorld {
    std::unique_ptr<CellSprite> walkerSprite;
    std::unique_ptr<Unit> walker;
    std::vector<Order> orders;
};

World& TheWorld() {
    static World world;
    static bool tried = false;
    if (tried) return world;
    tried = true;
    if (!benchkit::OpenKitWorld(world, false)) return world;

    const int16_t walkerType = benchkit::FindSmallWalkerType([](const UnitType&) { return true; });
    if (walkerType < 0) {
        world.error = "no walker among the unit types";
        return world;
    }
    UnitStats stats{};
    stats.typeIndex = walkerType;
    stats.hitPoints = 10;
    world.walker = std::make_unique<Unit>(world.objects.AllocateId(0), 0, stats);
    world.walkerSprite = std::make_unique<CellSprite>(kSpriteKindUnit);
    world.walkerSprite->owner = world.walker.get();
    world.walker->SetSprite(world.walkerSprite.get());

    std::mt19937 random(kOrderSeed);
    while (static_cast<int>(world.orders.size()) < kOrderCount) {
        const uint32_t from = benchkit::RandomOpenCell(*world.grid, random);
        const Order order{from, benchkit::RandomOpenCell(*world.grid, random)};
        if (order.from != order.to && benchkit::Reachable(*world.grid, order.from, order.to)) world.orders.push_back(order);
    }
    world.ready = true;
    return world;
}

void PlaceWalker(World& world, uint32_t cell) {
    world.walker->ClearFootprint();
    world.walkerSprite->tileX = static_cast<int16_t>(CellX(cell));
    world.walkerSprite->tileY = static_cast<int16_t>(CellY(cell));
    world.walker->OccupyCells(0);
}

struct RouteStats {
    int legs = 0;
    int steps = 0;
};

// The whole route: the plan, then every step handed out until the walk ends. Returns whether it
// ended at the goal.
bool RunRoute(World& world, const Order& order, RouteStats& stats) {
    PathSearch search(world.walker.get());
    if (!search.FindPath(order.from, order.to, nullptr, nullptr, false, 0)) return false;
    uint32_t last = order.from;
    uint32_t legGoal = search.GetLegGoal();
    stats.legs += 1;
    for (int32_t i = 0; i < kWalkStepLimit; ++i) {
        const std::optional<uint32_t> next = search.NextStep(true);
        if (!next.has_value()) break;
        last = *next;
        stats.steps += 1;
        if (search.GetLegGoal() != legGoal) {
            legGoal = search.GetLegGoal();
            stats.legs += 1;
        }
    }
    return last == order.to;
}

// A plain A* of the whole route over the same cells (units ignored, 8 neighbours of cost 1,
// Chebyshev distance as the estimate), with a binary heap and a closed set.
struct AStar {
    std::vector<int32_t> g;
    std::vector<uint8_t> closed;
    int32_t Run(const PathGrid& grid, uint32_t from, uint32_t to) {
        const int32_t w = grid.Width();
        const int32_t h = grid.Height();
        const size_t cells = static_cast<size_t>(w) * h;
        g.assign(cells, INT32_MAX);
        closed.assign(cells, 0);
        using Entry = std::pair<int32_t, uint32_t>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        const int32_t tx = CellX(to);
        const int32_t ty = CellY(to);
        auto estimate = [&](int32_t x, int32_t y) { return std::max(std::abs(x - tx), std::abs(y - ty)); };
        g[static_cast<size_t>(CellY(from) * w + CellX(from))] = 0;
        open.push({estimate(CellX(from), CellY(from)), from});
        while (!open.empty()) {
            const uint32_t cell = open.top().second;
            open.pop();
            const int32_t x = CellX(cell);
            const int32_t y = CellY(cell);
            const size_t index = static_cast<size_t>(y * w + x);
            if (closed[index] != 0) continue;
            closed[index] = 1;
            if (cell == to) return g[index];
            for (int32_t dy = -1; dy <= 1; ++dy) {
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int32_t nx = x + dx;
                    const int32_t ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx < 1 || ny < 1 || nx > w - 2 || ny > h - 2) continue;
                    const size_t next = static_cast<size_t>(ny * w + nx);
                    if (closed[next] != 0 || g[index] + 1 >= g[next]) continue;
                    if (PackCell(nx, ny) != to && !grid.IsCellOpen(nx, ny, 1, kMoveWalk)) continue;
                    g[next] = g[index] + 1;
                    open.push({g[next] + estimate(nx, ny), PackCell(nx, ny)});
                }
            }
        }
        return -1;
    }
};

void BM_PathSearchRoutes(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    AStar astar;
    std::vector<double> routes;
    std::vector<double> baseline;
    RouteStats stats;
    int arrived = 0;
    for (auto _ : state) {
        // All the routes, then the same orders by A*, each pass with its own caches.
        for (const Order& order : world.orders) {
            PlaceWalker(world, order.from);
            const Clock::time_point start = Clock::now();
            arrived += RunRoute(world, order, stats) ? 1 : 0;
            routes.push_back(Microseconds(Clock::now() - start));
        }
        for (const Order& order : world.orders) {
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(astar.Run(*world.grid, order.from, order.to));
            baseline.push_back(Microseconds(Clock::now() - start));
        }
    }
    const double median = Percentile(routes, 0.5);
    const double orders = static_cast<double>(routes.size());
    state.counters["median_us"] = median;
    state.counters["p99_us"] = Percentile(routes, 0.99);
    state.counters["astar_median_us"] = Percentile(baseline, 0.5);
    state.counters["vs_astar"] = median / std::max(1e-9, Percentile(baseline, 0.5));
    state.counters["arrived"] = orders > 0 ? arrived / orders : 0.0;
    state.counters["legs"] = orders > 0 ? stats.legs / orders : 0.0;
    state.counters["steps"] = orders > 0 ? stats.steps / orders : 0.0;
    size_t regions = 0;
    for (int32_t i = 0; i < gSectorMap->SectorsPerRow() * gSectorMap->SectorRows(); ++i) {
        regions += gSectorMap->RegionsOf(i, 1)->size();
    }
    state.counters["regions"] = static_cast<double>(regions);
    state.SetItemsProcessed(static_cast<int64_t>(routes.size()));
}
BENCHMARK(BM_PathSearchRoutes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Baseline(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    AStar astar;
    std::vector<double> samples;
    for (auto _ : state) {
        for (const Order& order : world.orders) {
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(astar.Run(*world.grid, order.from, order.to));
            samples.push_back(Microseconds(Clock::now() - start));
        }
    }
    state.counters["median_us"] = Percentile(samples, 0.5);
    state.counters["p99_us"] = Percentile(samples, 0.99);
    state.SetItemsProcessed(static_cast<int64_t>(samples.size()));
}
BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 4 x 3 building placed on open ground: the sector map rebuilds the sectors it touches and
// relinks them with their ring. Its removal (another rebuild) is not timed.
void BM_SectorRebuild(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    gBuildingTypes[0].footprintWidth = 4;
    gBuildingTypes[0].footprintHeight = 3;
    std::memset(gBuildingTypes[0].footprintRows.rows, 0, sizeof gBuildingTypes[0].footprintRows.rows);
    BuildingStats stats{};
    stats.typeIndex = 0;
    stats.hitPoints = 100;
    Building building(world.objects.AllocateId(1), 1, stats);
    CellSprite sprite(kSpriteKindBuilding);
    sprite.owner = &building;
    building.SetSprite(&sprite);
    std::mt19937 random(7);
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        uint32_t cell = 0;
        do {
            cell = PackCell(4 + static_cast<int32_t>(random() % 248), 4 + static_cast<int32_t>(random() % 248));
        } while (!world.grid->IsCellFree(CellX(cell) + 2, CellY(cell) + 2, 3, kMoveWalk));
        sprite.tileX = static_cast<int16_t>(CellX(cell));
        sprite.tileY = static_cast<int16_t>(CellY(cell));
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        building.OccupyCells(0);
        samples.push_back(Microseconds(Clock::now() - start));
        state.PauseTiming();
        building.ClearFootprint();
        state.ResumeTiming();
    }
    state.counters["median_us"] = Percentile(samples, 0.5);
    state.counters["p99_us"] = Percentile(samples, 0.99);
}
BENCHMARK(BM_SectorRebuild)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace


BENCHMARK_MAIN();

// The pointer's work on a crowded view: 500 units of two players (400 own, 100 enemy) packed into
// the 800 x 450 view of a 64 x 64 map, their sprites filed in the scene's rows.
//   BM_ChooseCursor: the cursor shape at 256 points spread over the view with a soldier selected
//     (the scene's point queries of the object under the pointer, the enemy test and the hover
//     box). Items = points. "vs_scan": how many times longer than BM_CursorScan.
//   BM_CursorScan: the baseline, a plain walk of all 500 sprites per point testing the hit box
//     and the owner, as the point queries would without the scene's rows.
//   BM_RectangleSelect: a left drag whose rectangle holds 32 of the 500 units, released into its
//     command and executed (the scene's rectangle query up to 32, then the selection of the
//     object manager). Items = rectangles. "vs_scan": against BM_RectangleScan.
//   BM_RectangleScan: the baseline, a plain walk of all 500 sprites collecting the own ones that
//     meet the rectangle, stopping at 32 (the rectangle's units come last in its walk).

#include "bench/BenchStats.h"
#include "engine/core/FourCharCode.h"
#include "gameui/CommandState.h"
#include "gameui/GameScreen.h"
#include "gameui/PlayerCommand.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kOwnUnits = 400;
constexpr int kEnemyUnits = 100;
constexpr int kPoints = 256;
constexpr int kRectangleUnits = 32;
constexpr uint32_t kSeed = 103;

class BenchSprite : public MapSprite {
public:
    explicit BenchSprite(uint32_t code) : MapSprite(code, 0, 0, 0, -1) { kind = kSpriteKindUnit; }
    void Draw(const ViewRect*) override {}
    bool Animate(int32_t) override { return true; }
    bool PlayRandomIdle() override { return false; }
    void WriteRecord(FILE*) override {}
};

struct World {
    std::unique_ptr<Map> map;
    std::unique_ptr<Scene> scene;
    ObjectManager objects;
    std::vector<std::unique_ptr<BenchSprite>> sprites;
    std::vector<std::unique_ptr<Unit>> units;
    std::vector<std::pair<int32_t, int32_t>> points;
    // The rectangle, in screen pixels, that holds the first 32 own units.
    int32_t rect[4] = {};
    double cursorMeanUs = 0;
    double rectangleMeanUs = 0;
};

World& TheWorld() {
    static World world;
    static bool built = false;
    if (built) return world;
    built = true;
    world.map = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, 64, 64);
    gMap = world.map.get();
    world.scene = std::make_unique<Scene>(64);
    gScene = world.scene.get();
    gObjects = &world.objects;
    gLocalPlayer = 0;
    gSides[0].active = 1;
    gSides[1].active = 1;
    gPanelTop = 450;
    std::mt19937 random(kSeed);
    auto add = [](int16_t owner, int32_t px, int32_t py) {
        UnitStats stats{};
        stats.hitPoints = 10;
        stats.maxHitPoints = 10;
        stats.populationCost = 1;
        auto unit = std::make_unique<Unit>(world.objects.AllocateId(owner), owner, stats);
        auto sprite = std::make_unique<BenchSprite>(MakeFourCharCode("AHSW"));
        sprite->tileX = static_cast<int16_t>(px / 32);
        sprite->tileY = static_cast<int16_t>(py / 24);
        sprite->hitBox = SpriteBox{static_cast<int16_t>(px), static_cast<int16_t>(py), 24, 20};
        sprite->seen = 1;
        sprite->visible = 1;
        sprite->owner = unit.get();
        unit->SetSprite(sprite.get());
        (void)world.objects.AddToPlayerList(unit.get());
        world.scene->InsertInRow(sprite.get());
        world.sprites.push_back(std::move(sprite));
        world.units.push_back(std::move(unit));
    };
    // 32 own units in a block of 8 x 4 at the top left, which the rectangle holds; the rest
    // anywhere right of it and below.
    for (int i = 0; i < kRectangleUnits; ++i) add(0, 8 + (i % 8) * 26, 8 + (i / 8) * 22);
    for (int i = kRectangleUnits; i < kOwnUnits + kEnemyUnits; ++i) {
        const int32_t px = 240 + static_cast<int32_t>(random() % 530);
        const int32_t py = 100 + static_cast<int32_t>(random() % 320);
        add(i < kOwnUnits ? 0 : 1, px, py);
    }
    world.rect[0] = 4;
    world.rect[1] = 4;
    world.rect[2] = 8 + 8 * 26;
    world.rect[3] = 8 + 4 * 22;
    for (int i = 0; i < kPoints; ++i) {
        world.points.emplace_back(static_cast<int32_t>(random() % 800), static_cast<int32_t>(random() % 450));
    }
    return world;
}

void SelectOneSoldier(World& world) {
    while (GameObject* head = world.objects.GetFirstSelected()) {
        head->SetSelected(false);
        world.objects.RemoveFromSelection(head);
    }
    Unit* soldier = world.units.back().get();
    for (auto& unit : world.units) {
        if (unit->GetOwner() == 0) soldier = unit.get();
    }
    soldier->SetSelected(true);
    world.objects.AddToSelection(soldier);
}

void BM_ChooseCursor(benchmark::State& state) {
    World& world = TheWorld();
    SelectOneSoldier(world);
    gCommandMode = kCommandModeNone;
    std::vector<double> samples;
    int64_t sum = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const auto& [x, y] : world.points) sum += GameScreen::ChooseCursor(x, y, 0);
        samples.push_back(Microseconds(Clock::now() - start));
    }
    benchmark::DoNotOptimize(sum);
    world.cursorMeanUs = Mean(samples);
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.counters["points_us"] = world.cursorMeanUs;
    state.counters["p99_points_us"] = Percentile(samples, 0.99);
}

void BM_CursorScan(benchmark::State& state) {
    World& world = TheWorld();
    std::vector<double> samples;
    int64_t found = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const auto& [x, y] : world.points) {
            for (const auto& sprite : world.sprites) {
                const SpriteBox& b = sprite->hitBox;
                if (x < b.x || y < b.y || x > b.x + b.w || y > b.y + b.h) continue;
                if (sprite->owner != nullptr && sprite->owner->GetHitPoints() > 0) ++found;
            }
        }
        samples.push_back(Microseconds(Clock::now() - start));
    }
    benchmark::DoNotOptimize(found);
    const double mean = Mean(samples);
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.counters["points_us"] = mean;
    if (mean > 0 && world.cursorMeanUs > 0) state.counters["cursor_vs_scan"] = world.cursorMeanUs / mean;
}

void BM_RectangleSelect(benchmark::State& state) {
    World& world = TheWorld();
    std::vector<double> samples;
    int32_t selected = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        PlayerCommand command;
        (void)GameScreen::MouseToCommand(1, true, world.rect[0], world.rect[1], 0, command);
        (void)GameScreen::MouseToCommand(3, true, world.rect[2], world.rect[3], 0, command);
        if (GameScreen::MouseToCommand(2, true, world.rect[2], world.rect[3], 0, command)) {
            (void)ExecutePlayerCommand(command);
        }
        samples.push_back(Microseconds(Clock::now() - start));
        selected = world.objects.GetSelectionCount();
    }
    world.rectangleMeanUs = Mean(samples);
    state.SetItemsProcessed(state.iterations());
    state.counters["rect_us"] = world.rectangleMeanUs;
    state.counters["p99_rect_us"] = Percentile(samples, 0.99);
    state.counters["selected"] = selected;
}

void BM_RectangleScan(benchmark::State& state) {
    World& world = TheWorld();
    std::vector<double> samples;
    const MapSprite* found[kRectangleUnits] = {};
    int32_t count = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        count = 0;
        // From the end of the list: the rectangle's units were placed first.
        for (auto it = world.sprites.rbegin(); it != world.sprites.rend(); ++it) {
            const BenchSprite* sprite = it->get();
            const SpriteBox& b = sprite->hitBox;
            if (b.x > world.rect[2] || b.x + b.w < world.rect[0] || b.y > world.rect[3] || b.y + b.h < world.rect[1]) {
                continue;
            }
            if (sprite->owner == nullptr || sprite->owner->GetOwner() != gLocalPlayer) continue;
            found[count++] = sprite;
            if (count == kRectangleUnits) break;
        }
        benchmark::DoNotOptimize(found);
        samples.push_back(Microseconds(Clock::now() - start));
    }
    const double mean = Mean(samples);
    state.SetItemsProcessed(state.iterations());
    state.counters["rect_us"] = mean;
    state.counters["found"] = count;
    if (mean > 0 && world.rectangleMeanUs > 0) state.counters["rect_vs_scan"] = world.rectangleMeanUs / mean;
}

}  // namespace

BENCHMARK(BM_ChooseCursor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CursorScan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RectangleSelect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RectangleScan)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

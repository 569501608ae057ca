// The control panel's share of a game-screen tick on the kit's 256 x 256 map with about 1,000
// objects of two players, on a headless 1024x768 device:
//   BM_PanelCopy: the baseline, a memcpy of the panel's pixels (1024 x 150, 16 bits) into the
//     back buffer, as a full repaint of the strip would write them.
//   BM_PanelTickGroup: ControlPanel::Tick, then DrawControlPanel under the screen lock, once per
//     50 ms tick over whole rounds of the minimap's 19-step schedule, with a group of 32 own units
//     selected.
//   BM_PanelTickKeep: the same with one own keep selected while it produces.
// Each reports its mean and 99th percentile in microseconds; the panel rounds add "aim_us" (the
// 5 ms a whole tick may take at the 99th percentile), "p99_of_aim" (the panel's share of it) and
// "vs_memcpy" (mean against the baseline's mean).

#include "bench/BenchStats.h"
#include "bench/DrawBench.h"
#include "bench/KitWorldBench.h"
#include "engine/core/DisplayWidth.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/GameClock.h"
#include "engine/gfx/GraphicsDevice.h"
#include "gameui/ControlPanel.h"
#include "gameui/ControlPanelHooks.h"
#include "gameui/GameScreen.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"
#include "scenario/GameRunState.h"
#include "scenario/GameTick.h"
#include "scenario/GameWorldState.h"
#include "world/BuildingProductTables.h"
#include "world/BuildingProducts.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kUnitCount = 900;
constexpr int kBuildingCount = 100;
constexpr int kGroupSize = 32;
constexpr int32_t kTickMs = 50;
constexpr int kScheduleSteps = 19;
constexpr int kRounds = 40;
constexpr double kTickAimUs = 5000.0;
constexpr uint32_t kSeed = 8120;
constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kPanelTop = 618;
constexpr int32_t kPanelHeight = 150;

struct PanelWorld : benchkit::KitWorld {
    // The device has archives of its own for the interface pictures, as the game screen bench's.
    ArchiveManager deviceArchives;
    GraphicsDevice device;
    ControlPanelHooks hooks;
    std::unique_ptr<ControlPanel> panel;
    std::vector<Unit*> units;
    std::vector<Unit*> group;
    Building* keep = nullptr;
    uint32_t keepProduct = 0;
    std::mt19937 random{kSeed};
};

bool StartDevice(PanelWorld& world) {
    return drawbench::StartHeadlessDevice(world.deviceArchives, world.device, benchkit::DataFolder(), "Control panel bench",
                                          world.error);
}

// Two sides of a skirmish, this machine hosting player 0; player 0 can afford anything.
void SetUpSides() {
    gInGame = 1;
    gLocalPlayer = 0;
    for (int p = 0; p < kSideCount; ++p) {
        gSides[p] = SideRecord{};
        gComputerPlayer[p] = 0;
    }
    for (int p = 0; p < 2; ++p) {
        gSides[p].active = 1;
        gSides[p].race = static_cast<int16_t>(p);
        gSides[p].colour = static_cast<int16_t>(p);
    }
    for (int16_t& amount : gSides[0].resources) amount = 30000;
}

// A keep (its code's second letter) that trains a unit whatever the set-up: its race and its
// building type row; -1 for both when the kit has none.
struct KeepChoice {
    int16_t race = -1;
    int16_t typeRow = -1;
};

KeepChoice ChooseKeep() {
    for (int i = 0; i < kBuildingProductRowCount; ++i) {
        const BuildingProductRow& row = kBuildingProductRows[i];
        if (row.building == nullptr || row.building[1] != 'K') continue;
        bool trains = false;
        for (const ProductEntry& entry : row.entries) {
            if (entry.code != nullptr && entry.code[0] == 'A' && entry.condition == ProductCondition::kAlways) {
                trains = true;
            }
        }
        if (!trains) continue;
        const uint32_t code = MakeFourCharCode(row.building);
        for (int16_t type = 0; type < gBuildingTypeCount; ++type) {
            if (gBuildingTypes[type].code == code) return {row.race, type};
        }
    }
    return {};
}

// The first unit the keep lists, 0 when none.
uint32_t FirstUnitProduct(const Building& keep) {
    ProductList list;
    (void)ListBuildingProducts(keep, list);
    for (int cell = 0; cell < kProductCellCount; ++cell) {
        if (list.used[cell] != 0 && FourCharCodeChar(list.codes[cell], 0) == 'A') return list.codes[cell];
    }
    return 0;
}

PanelWorld& ThePanelWorld() {
    static PanelWorld* made = nullptr;
    if (made != nullptr) return *made;
    made = new PanelWorld;
    PanelWorld& world = *made;
    SetUpSides();
    if (!StartDevice(world) || !benchkit::OpenKitWorld(world, true)) return world;
    if (world.archives.OpenArchive("English\\GamePicts.xcr", false, false) < 0) {
        world.error = "the data folder has no English\\GamePicts.xcr";
        return world;
    }
    gArchives = &world.archives;
    (void)world.map->LoadPieceBitmaps();
    gDisplayWidth = kScreenWidth;
    gPanelTop = kPanelTop;

    const int16_t walker = benchkit::FindSmallWalkerType([](const UnitType&) { return true; });
    const KeepChoice keep = ChooseKeep();
    if (walker < 0 || keep.typeRow < 0) {
        world.error = "no walker or training keep among the types";
        return world;
    }
    // The local side is of the keep's race, so that the keep offers its units.
    gSides[0].race = keep.race;
    const int16_t keepRow = keep.typeRow;
    const uint32_t code = gUnitTypes[walker].code;
    if (!benchkit::PlaceUnits(world, world.units, kUnitCount, [&](int i) {
            return benchkit::PlaceUnit(*world.grid, world.random, code, static_cast<int16_t>(i % 2));
        })) {
        return world;
    }
    world.keep = benchkit::PlaceBuilding(*world.grid, world.random, 0, keepRow);
    for (int i = 1; i < kBuildingCount; ++i) {
        if (benchkit::PlaceBuilding(*world.grid, world.random, static_cast<int16_t>(i % 2), keepRow) == nullptr) {
            world.error = "no free spot for building " + std::to_string(i);
            return world;
        }
    }
    world.keepProduct = world.keep != nullptr ? FirstUnitProduct(*world.keep) : 0;
    if (world.keepProduct == 0) {
        world.error = "the keep lists no unit to produce";
        return world;
    }
    for (Unit* unit : world.units) {
        if (unit->GetOwner() != 0) continue;
        // One place each, so that the whole group fits the selection's weight limit.
        unit->Stats().populationCost = 1;
        world.group.push_back(unit);
        if (static_cast<int>(world.group.size()) == kGroupSize) break;
    }
    world.objects.ResetUpdateTimers(gGameTimeMs);
    world.map->PlaceView(100, 100);
    (void)world.map->RenderFrame(0, -1, -1, -1, -1);

    // The panel as a game session makes it, with the interface's hooks routing the world's
    // notices to it.
    SetInterfaceHooks(&world.hooks);
    world.panel = std::make_unique<ControlPanel>();
    gControlPanel = world.panel.get();
    world.panel->LoadRaceArt();
    gGameScreenActive = 1;
    gGameScreenStarted = 1;
    gGameRunState = kGameRunRunning;
    world.ready = true;
    return world;
}

void AdvanceClock(PanelWorld& world) {
    SetGameTime(gGameTimeMs + kTickMs);
    world.clock.Advance(kTickMs);
}

void SelectGroup(PanelWorld& world) {
    world.objects.ClearSelection();
    (void)world.group.front()->Select(false);
    for (size_t i = 1; i < world.group.size(); ++i) (void)world.group[i]->ToggleSelect(false);
    RefreshControlPanel(true);
}

void KeepProducing(PanelWorld& world) {
    if (!world.keep->IsProducing()) (void)world.keep->QueueProduction(world.keepProduct);
}

void SelectKeep(PanelWorld& world) {
    world.objects.ClearSelection();
    KeepProducing(world);
    (void)world.keep->Select(false);
    RefreshControlPanel(true);
}

double gCopyMeanUs = 0;

void BM_PanelCopy(benchmark::State& state) {
    PanelWorld& world = ThePanelWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    drawbench::BoxCopy copy(world.device, {{0, kPanelTop, kScreenWidth, kPanelHeight}}, kScreenWidth);
    std::vector<double> samples;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        copy.Run();
        samples.push_back(Microseconds(Clock::now() - start));
    }
    gCopyMeanUs = Mean(samples);
    drawbench::CountPixels(state, copy.Pixels());
    state.counters["us"] = gCopyMeanUs;
    state.counters["p99_us"] = Percentile(samples, 0.99);
}
BENCHMARK(BM_PanelCopy)->Unit(benchmark::kMicrosecond)->Iterations(kScheduleSteps * kRounds);

// Whole rounds of the schedule, one sample a tick; the samples hold the panel's own work alone,
// not the clock's step or the keep's next order.
void RunPanelTicks(benchmark::State& state, PanelWorld& world, bool keep) {
    std::vector<double> samples;
    world.panel->InvalidateAll();
    for (auto _ : state) {
        AdvanceClock(world);
        if (keep) KeepProducing(world);
        const Clock::time_point start = Clock::now();
        world.panel->Tick();
        {
            GraphicsDevice::ScreenLockScope lock;
            DrawControlPanel(world.panel.get());
        }
        samples.push_back(Microseconds(Clock::now() - start));
    }
    const double mean = Mean(samples);
    const double p99 = Percentile(samples, 0.99);
    state.counters["us"] = mean;
    state.counters["p99_us"] = p99;
    state.counters["aim_us"] = kTickAimUs;
    state.counters["p99_of_aim"] = p99 / kTickAimUs;
    state.counters["vs_memcpy"] = gCopyMeanUs > 0 ? mean / gCopyMeanUs : 0.0;
    state.counters["selected"] = world.objects.GetSelectionCount();
    state.counters["objects"] = kUnitCount + kBuildingCount;
}

void BM_PanelTickGroup(benchmark::State& state) {
    PanelWorld& world = ThePanelWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    SelectGroup(world);
    RunPanelTicks(state, world, false);
}
BENCHMARK(BM_PanelTickGroup)->Unit(benchmark::kMicrosecond)->Iterations(kScheduleSteps * kRounds);

void BM_PanelTickKeep(benchmark::State& state) {
    PanelWorld& world = ThePanelWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    SelectKeep(world);
    RunPanelTicks(state, world, true);
}
BENCHMARK(BM_PanelTickKeep)->Unit(benchmark::kMicrosecond)->Iterations(kScheduleSteps * kRounds);

}  // namespace

BENCHMARK_MAIN();

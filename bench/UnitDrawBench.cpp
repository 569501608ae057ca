// Drawing 500 selected units on the kit's 256 x 256 map under a headless 1024x768 device: half of
// them the local player's (green frame, health and mana bars, a group digit on every fifth), half
// another side's (red frame and health bar), at health levels spread over the bar, each through
// UnitSprite::Draw (status marks from pictures 102 and 321, the unit's frame in its side's colours).
//   BM_UnitsDrawn: one pass over the 500 sprites. Items = units drawn; bytes = the 16-bit pixels
//     of their marks and frames. Counter vs_memcpy: time against the baseline's.
//   BM_UnitsDrawnBaseline: a memcpy of the same boxes' bytes into the back buffer.
// Built into bench_missiles; the data folder is SKARNHOLD_DATA, else the content kit's output
// beside the program's folder.

#include "bench/DrawBench.h"
#include "bench/KitMapBench.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "map/UnitSprite.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "platform/PlatformConfig.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/win/PlatformClock.h"
#include "rules/GameDataLoader.h"
#include "rules/GameDataTables.h"
#include "rules/UnitStats.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kUnits = 500;
constexpr int32_t kViewTileX = 100;
constexpr int32_t kViewTileY = 100;
constexpr int32_t kColumns = 25;

class GroupHooks : public InterfaceHooks {
public:
    int16_t FindSelectionGroupOf(int32_t unitId) override { return unitId % 5 == 0 ? int16_t(unitId % 10) : int16_t{-1}; }
};

struct DrawWorld {
    bool ready = false;
    std::string error;
    ArchiveManager archives;
    GraphicsDevice device;
    std::unique_ptr<SpriteSet> sprites;
    std::unique_ptr<Map> map;
    std::unique_ptr<Scene> scene;
    ObjectManager objects;
    NetSession session{gNetApplicationGuid};
    FakeClock clock;
    GroupHooks hooks;
    std::vector<UnitSprite*> units;
    std::vector<drawbench::Box> boxes;
    int64_t drawnPixels = 0;
};

// The screen boxes a unit's drawing covers: its marks and its frame, cut to the screen.
void AddBoxes(DrawWorld& world, UnitSprite& sprite) {
    auto add = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
        const int32_t left = std::max(0, x);
        const int32_t top = std::max(0, y);
        const int32_t right = std::min(x + w, world.device.GetWidth());
        const int32_t bottom = std::min(y + h, world.device.GetHeight());
        if (right > left && bottom > top) world.boxes.push_back({left, top, right - left, bottom - top});
    };
    UnitStatusMarks marks;
    if (sprite.PlanStatusMarks(marks)) {
        for (int32_t i = 0; i < marks.count; ++i) add(marks.blits[i].x, marks.blits[i].y, marks.blits[i].width, marks.blits[i].height);
    }
    const AniAction* action = world.sprites->GetAction(sprite.spriteIndex, kUnitActionStand);
    if (action == nullptr) return;
    add(sprite.pixelX - world.map->ViewOriginX(1) - action->hotSpotX, sprite.pixelY - world.map->ViewOriginY(1) - action->hotSpotY,
        action->frameWidth, action->frameHeight);
}

// Installs this world's globals: the program's other benches install their own.
void Install(DrawWorld& world) {
    gArchives = &world.archives;
    gGraphics = &world.device;
    gSprites = world.sprites.get();
    gMap = world.map.get();
    gScene = world.scene.get();
    gObjects = &world.objects;
    gNetSession = &world.session;
    gLocalPlayer = 0;
    SetPlatformClock(&world.clock);
    SetInterfaceHooks(&world.hooks);
}

// Made once and kept to the end of the program, so nothing another bench's teardown reaches is freed.
DrawWorld& TheDrawWorld() {
    static DrawWorld* made = nullptr;
    if (made != nullptr) {
        Install(*made);
        return *made;
    }
    made = new DrawWorld;
    DrawWorld& world = *made;
    const std::string data = benchkit::DataFolder();
    PlatformFileRoots roots;
    roots.dataRoot = data;
    if (!gPlatformFiles->Configure(roots) || !world.archives.Init()) {
        world.error = "no data folder at " + data;
        return world;
    }
    world.sprites = std::make_unique<SpriteSet>(kSpriteSetCapacity, 1 << 25);
    Install(world);
    for (const char* name : {"Terrain.xcr", "GlobalPict.xcr", "English\\GamePicts.xcr"}) {
        if (world.archives.OpenArchive(name, false, false) < 0) {
            world.error = std::string("the data folder ") + data + " has no " + name;
            return world;
        }
    }
    if (!LoadGameData()) {
        world.error = "the data folder " + data + " has no kit game data";
        return world;
    }
    gPlatformConfig.headless = true;
    if (!world.device.Init("Vel4Gfx.xcg", 2, &world.archives, 1 << 25, drawbench::IgnoreMessages, "SkarnholdBench",
                           "Unit draw bench", 0, 1000000, 0, nullptr)) {
        world.error = "the headless device does not start on " + data + "/Vel4Gfx.xcg";
        return world;
    }
    world.device.StopRefreshThread();
    if (!benchkit::LoadKitMap((fs::path(data) / "SCENARIO" / "KitMap256.SCN").string(), world.map, world.scene)) {
        world.error = "no kit map SCENARIO/KitMap256.SCN in " + data;
        return world;
    }
    Install(world);
    world.map->PlaceView(kViewTileX, kViewTileY);
    const uint32_t code = gUnitTypes[0].code;
    for (int i = 0; i < kUnits; ++i) {
        UnitStats stats{};
        RefreshUnitStatsFromType(code, stats);
        const int16_t player = i % 2 == 0 ? 0 : 1;
        const int16_t maximum = std::max<int16_t>(stats.maxHitPoints, 15);
        stats.maxHitPoints = maximum;
        stats.hitPoints = static_cast<int16_t>(maximum - maximum * (i % 15) / 15);
        auto* sprite = new UnitSprite(code, 0, i % 8, 0, -1);
        auto* unit = new Unit(stats, player, sprite, kAllocateUnitId, 0, -1);
        sprite->PlaceAtTile(kViewTileX + 2 + (i / 2) % kColumns, kViewTileY + 2 + i / (2 * kColumns) * 2 + i % 2, unit);
        unit->SetSelected(true);
        if (player == 0) unit->SetMana(static_cast<int16_t>(i % 11), 10);
        world.units.push_back(sprite);
    }
    // On a black screen, so the pass can show that it put pixels down.
    int32_t pitch = 0;
    uint8_t* pixels = world.device.LockImage(0, nullptr, &pitch);
    if (pixels == nullptr) std::abort();
    std::memset(pixels, 0, static_cast<size_t>(pitch) * world.device.GetHeight());
    world.device.UnlockImage(0);
    for (UnitSprite* sprite : world.units) {
        sprite->Draw(nullptr);
        AddBoxes(world, *sprite);
    }
    pixels = world.device.LockImage(0, nullptr, &pitch);
    for (int32_t y = 0; y < world.device.GetHeight(); ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(pixels + static_cast<intptr_t>(y) * pitch);
        for (int32_t x = 0; x < world.device.GetWidth(); ++x) world.drawnPixels += row[x] != 0 ? 1 : 0;
    }
    world.device.UnlockImage(0);
    world.ready = !world.boxes.empty() && world.drawnPixels > 0;
    if (!world.ready) world.error = "no unit was drawn inside the screen";
    return world;
}

void BM_UnitsDrawnBaseline(benchmark::State& state) {
    DrawWorld& world = TheDrawWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    drawbench::BoxCopy copy(world.device, world.boxes, world.device.GetWidth());
    for (auto _ : state) copy.Run();
    drawbench::CountPixels(state, copy.Pixels());
}

void BM_UnitsDrawn(benchmark::State& state) {
    DrawWorld& world = TheDrawWorld();
    if (!world.ready) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (UnitSprite* sprite : world.units) sprite->Draw(nullptr);
    }
    const double seconds = drawbench::SecondsSince(start);
    drawbench::BoxCopy copy(world.device, world.boxes, world.device.GetWidth());
    drawbench::Report(state, copy, seconds, 50);
    state.counters["screen_pixels_drawn"] = static_cast<double>(world.drawnPixels);
    state.counters["us_per_unit"] = seconds * 1e6 / static_cast<double>(state.iterations()) / kUnits;
}

}  // namespace

BENCHMARK(BM_UnitsDrawnBaseline);
BENCHMARK(BM_UnitsDrawn);

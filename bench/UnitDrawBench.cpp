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
    static DrawWorld* world = nullptr;
    if (world != nullptr) {
        Install(*world);
        return *world;
    }
    world = new DrawWorld;
    const std::string data = drawbench_data::Folder();
    (void)data;
    return *world;
}

}  // namespace

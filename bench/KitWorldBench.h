#pragma once
// The world the unit, missile and path benches stand on: the kit's data folder with its game
// data, the 256 x 256 kit map with its scene and path grid, and the object manager. With units
// it also loads the sprite set and plays the host of a session on a fake system clock, which
// moves with the game clock as in the game (the detour throttle runs on system time).

#include "bench/KitMapBench.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/sprites/SpriteSet.h"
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
#include "world/PathSearch.h"
#include "world/Unit.h"

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace benchkit {

struct KitWorld {
    bool ready = false;
    std::string error;
    ArchiveManager archives;
    std::unique_ptr<SpriteSet> sprites;
    std::unique_ptr<Map> map;
    std::unique_ptr<Scene> scene;
    ObjectManager objects;
    std::unique_ptr<PathGrid> grid;
    NetSession session{gNetApplicationGuid};
    FakeClock clock;
};

// Fills the world and points the globals at it; false with the error set when the data folder
// lacks what it needs.
inline bool OpenKitWorld(KitWorld& world, bool withUnits) {
    const std::string data = DataFolder();
    PlatformFileRoots roots;
    roots.dataRoot = data;
    if (!gPlatformFiles->Configure(roots) || !world.archives.Init()) {
        world.error = "no data folder at " + data;
        return false;
    }
    gArchives = &world.archives;
    if (withUnits) {
        SetPlatformClock(&world.clock);
        world.sprites = std::make_unique<SpriteSet>(kSpriteSetCapacity, 1 << 25);
        gSprites = world.sprites.get();
    }
    if (world.archives.OpenArchive("Terrain.xcr", false, false) < 0 || !LoadGameData()) {
        world.error = "the data folder " + data + " has no kit terrain or game data";
        return false;
    }
    gObjects = &world.objects;
    if (withUnits) {
        gNetSession = &world.session;
        gLocalPlayer = 0;
    }
    const std::string map = (std::filesystem::path(data) / "SCENARIO" / "KitMap256.SCN").string();
    if (!LoadKitMap(map, world.map, world.scene)) {
        world.error = "no kit map SCENARIO/KitMap256.SCN in " + data;
        return false;
    }
    world.grid = std::make_unique<PathGrid>();
    if (!world.grid->Create(world.map.get(), world.map->WidthInTiles(), world.map->HeightInTiles())) {
        world.error = "no path grid for the kit map";
        return false;
    }
    gPathGrid = world.grid.get();
    world.objects.ReoccupyAllCells();
    PathSearch::BuildTerrainCache();
    return true;
}

// The first walking unit type of one cell that passes the test; -1 when none does.
template <typename Test>
int16_t FindSmallWalkerType(Test test) {
    for (int16_t i = 0; i < gUnitTypeCount; ++i) {
        const UnitType& type = gUnitTypes[i];
        if (type.movementClass == kMoveWalk && type.footprintWidth <= 1 && type.footprintHeight <= 1 && test(type)) {
            return i;
        }
    }
    return -1;
}

// A unit of the code on a random cell free for walkers, off the map's edge, holding its cell:
// draws x and y until the cell is free, then the sprite's facing.
inline Unit* PlaceOnRandomFreeCell(KitWorld& world, std::mt19937& random, uint32_t code, const UnitStats& stats,
                                   int16_t owner) {
    const int32_t w = world.grid->Width();
    const int32_t h = world.grid->Height();
    for (;;) {
        const int32_t x = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(w - 2));
        const int32_t y = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(h - 2));
        if (!world.grid->IsCellFree(x, y, 1, kMoveWalk)) continue;
        auto* sprite = new UnitSprite(code, 0, static_cast<int32_t>(random() % 8), 0, -1);
        auto* unit = new Unit(stats, owner, sprite, kAllocateUnitId, 0, -1);
        sprite->PlaceAtTile(x, y, unit);
        unit->OccupyCells(0);
        return unit;
    }
}

}  // namespace benchkit

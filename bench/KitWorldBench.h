#pragma once
// The world the unit, missile and path benches stand on: the kit's data folder with its game
// data, the 256 x 256 kit map with its scene and path grid, and the object manager. With units
// it also loads the sprite set and plays the host of a session on a fake system clock, which
// moves with the game clock as in the game (the detour throttle runs on system time). The
// placing helpers put units and buildings on free ground of it from the bench's own generator;
// the reach helpers find the open cells a walker of one cell reaches, for orders with reachable
// goals.

#include "bench/KitMapBench.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/sprites/SpriteSet.h"
#include "map/BuildingSprite.h"
#include "map/UnitSprite.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/win/PlatformClock.h"
#include "rules/BuildingStats.h"
#include "rules/GameDataLoader.h"
#include "rules/GameDataTables.h"
#include "rules/UnitStats.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/PathSearch.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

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

// A unit of the code with the stats on a random cell free for walkers, off the map's edge,
// holding its cell: draws x and y until the cell is free, then the sprite's facing. nullptr when
// the random cells tried were all taken.
inline Unit* PlaceOnRandomFreeCell(const PathGrid& grid, std::mt19937& random, uint32_t code, const UnitStats& stats,
                                   int16_t owner) {
    const int32_t w = grid.Width();
    const int32_t h = grid.Height();
    for (int attempt = 0; attempt < 100000; ++attempt) {
        const int32_t x = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(w - 2));
        const int32_t y = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(h - 2));
        if (!grid.IsCellFree(x, y, 1, kMoveWalk)) continue;
        auto* sprite = new UnitSprite(code, 0, static_cast<int32_t>(random() % 8), 0, -1);
        auto* unit = new Unit(stats, owner, sprite, kAllocateUnitId, 0, -1);
        sprite->PlaceAtTile(x, y, unit);
        unit->OccupyCells(0);
        return unit;
    }
    return nullptr;
}

// The same with the type's own stats.
inline Unit* PlaceUnit(const PathGrid& grid, std::mt19937& random, uint32_t code, int16_t owner) {
    UnitStats stats{};
    RefreshUnitStatsFromType(code, stats);
    return PlaceOnRandomFreeCell(grid, random, code, stats, owner);
}

// Fills the units with count units from make (a Unit* per call, nullptr when it found no cell);
// false with the world's error set when one could not be placed.
template <typename Make>
bool PlaceUnits(KitWorld& world, std::vector<Unit*>& units, int count, Make make) {
    while (static_cast<int>(units.size()) < count) {
        Unit* unit = make(static_cast<int>(units.size()));
        if (unit == nullptr) {
            world.error = "no free cell for unit " + std::to_string(units.size());
            return false;
        }
        units.push_back(unit);
    }
    return true;
}

// A random inner cell open to walkers of one cell: draws x, then y, until one is.
inline uint32_t RandomOpenCell(const PathGrid& grid, std::mt19937& random) {
    const int32_t w = grid.Width();
    const int32_t h = grid.Height();
    while (true) {
        const int32_t x = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(w - 2));
        const int32_t y = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(h - 2));
        if (grid.IsCellOpen(x, y, 1, kMoveWalk)) return PackCell(x, y);
    }
}

// The inner cells open to walkers of one cell that a breadth-first search from the cell reaches
// within the Chebyshev reach (-1: no bound), in the order found; it stops early once it finds the
// cell to stop at.
inline std::vector<uint32_t> ReachableCells(const PathGrid& grid, uint32_t from, int32_t reach,
                                            uint32_t stopAt = 0xFFFFFFFFu) {
    const int32_t w = grid.Width();
    const int32_t h = grid.Height();
    std::vector<uint8_t> seen(static_cast<size_t>(w * h), 0);
    std::vector<uint32_t> found;
    std::deque<uint32_t> todo{from};
    seen[static_cast<size_t>(CellY(from) * w + CellX(from))] = 1;
    while (!todo.empty()) {
        const uint32_t cell = todo.front();
        todo.pop_front();
        found.push_back(cell);
        if (cell == stopAt) break;
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                const int32_t x = CellX(cell) + dx;
                const int32_t y = CellY(cell) + dy;
                if (x < 1 || y < 1 || x > w - 2 || y > h - 2 || seen[static_cast<size_t>(y * w + x)] != 0) continue;
                if (reach >= 0 && std::max(std::abs(x - CellX(from)), std::abs(y - CellY(from))) > reach) continue;
                if (!grid.IsCellOpen(x, y, 1, kMoveWalk)) continue;
                seen[static_cast<size_t>(y * w + x)] = 1;
                todo.push_back(PackCell(x, y));
            }
        }
    }
    return found;
}

inline bool Reachable(const PathGrid& grid, uint32_t from, uint32_t to) {
    const std::vector<uint32_t> cells = ReachableCells(grid, from, -1, to);
    return !cells.empty() && cells.back() == to;
}

// A free spot for a footprint on open ground clear of the map's edge, searched from random cells.
inline bool FreeSpot(const PathGrid& grid, std::mt19937& random, int32_t footprintWidth, int32_t footprintHeight,
                     int32_t& x, int32_t& y) {
    const int32_t w = grid.Width();
    const int32_t h = grid.Height();
    const int32_t fw = std::max<int32_t>(footprintWidth, 1);
    const int32_t fh = std::max<int32_t>(footprintHeight, 1);
    for (int attempt = 0; attempt < 10000; ++attempt) {
        x = 4 + static_cast<int32_t>(random() % static_cast<uint32_t>(w - 8 - fw));
        y = 4 + static_cast<int32_t>(random() % static_cast<uint32_t>(h - 8 - fh));
        bool free = true;
        for (int32_t dy = 0; dy < fh && free; ++dy) {
            for (int32_t dx = 0; dx < fw && free; ++dx) free = grid.IsCellFree(x + dx, y + dy, 1, 0);
        }
        if (free) return true;
    }
    return false;
}

// A building of the type row for the owner on a free spot, linked and counted as a built one;
// nullptr when no spot was found or the type has no stats.
inline Building* PlaceBuilding(const PathGrid& grid, std::mt19937& random, int16_t owner, int16_t row) {
    const BuildingType& type = gBuildingTypes[row];
    int32_t x = 0;
    int32_t y = 0;
    BuildingStats stats{};
    if (!FreeSpot(grid, random, type.footprintWidth, type.footprintHeight, x, y) ||
        !InitBuildingStats(owner, type.code, stats)) {
        return nullptr;
    }
    auto* sprite = new BuildingSprite(type.code, 0, 0, 0, -1);
    auto* building = new Building(stats, owner, sprite, -1);
    sprite->PlaceAtTile(x, y, building);
    building->OccupyCells(0);
    building->LinkToPlayerList();
    building->SetCounted(true);
    return building;
}

}  // namespace benchkit

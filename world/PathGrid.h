#pragma once
// The movement map of the world: per map cell the object standing there, how crowded the
// footprints anchored there are for movers of size 1, 2 and 3, which cells the terrain closes to
// walkers and to water movers, the event area, the sector-map regions, site reservations and the
// item pile. Two layers: ground movers and fliers. One per game, reached through gPathGrid.
//
// PathGrid.cpp: life cycle, occupants, counters, passability. PathGridQueries.cpp: footprint
// occupant lists, the spell placement test, regions, areas and the sector map's cell cost.
//
// The grid also keeps the ground cells' sight heights, one byte a cell: the base terrain's height
// plus the sight height of a map feature standing there. The line of sight reads them for every
// cell of every ray, so they are kept current where they change instead of being worked out from
// the map's blocks and the occupant on each read.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class GameObject;
class Map;
class MapItem;
class MapSprite;
struct SectorRegion;

inline constexpr int32_t kGroundLayer = 0;
inline constexpr int32_t kAirLayer = 1;
inline constexpr uint8_t kCellOccupied = 0x80;
inline constexpr int kMaxFootprintSize = 3;
// The length of the runs of a row whose occupied cells the grid marks in one byte.
inline constexpr int32_t kOccupantRunShift = 3;
inline constexpr int32_t kOccupantRunCells = 1 << kOccupantRunShift;
// A unit adds this to every counter whose footprint covers its cell, a building 16, so a
// counter below 16 means only units are in the way.
inline constexpr uint8_t kUnitClearance = 1;
inline constexpr uint8_t kBuildingClearance = 16;
inline constexpr int16_t kNoArea = -1;
inline constexpr uint8_t kAreaUnlabelled = 255;

// Movement kinds of a unit type.
inline constexpr int32_t kMoveWalk = 0;
inline constexpr int32_t kMoveFly = 1;
inline constexpr int32_t kMoveWater = 2;
inline constexpr int32_t kMoveAmphibious = 3;

// A packed cell: x | (y << 16), both halves 16-bit.
inline constexpr uint32_t PackCell(int32_t x, int32_t y) {
    return (static_cast<uint32_t>(x) & 0xFFFFu) | ((static_cast<uint32_t>(y) & 0xFFFFu) << 16);
}
inline constexpr int32_t CellX(uint32_t cell) { return static_cast<int16_t>(cell & 0xFFFFu); }
inline constexpr int32_t CellY(uint32_t cell) { return static_cast<int16_t>(cell >> 16); }

// A footprint occupant list: a count and up to nine ids; -1 stands for an occupant that is no
// unit or building, or a cell taken without an occupant.
inline constexpr int kOccupantListCapacity = 9;
struct OccupantList {
    int16_t count = 0;
    int16_t ids[kOccupantListCapacity] = {};
};

// What the passability tests read of a cell, kept apart from the rest so a search touches few
// cache lines.
struct PassCell {
    // For footprint sizes 1-3 anchored here: 1 per unit cell and 16 per building cell inside.
    uint8_t clearance[kMaxFootprintSize] = {};
    // Bits 0-2: a footprint of size 1-3 anchored here holds a cell closed to walkers; bits 3-5
    // the same for water movers. Ground layer only.
    uint8_t terrainBits = 0;
    bool operator==(const PassCell&) const = default;
};

struct PathCell {
    uint8_t flags = 0;
    uint8_t siteReserved = 0;
    int16_t areaId = kNoArea;
    // The sector map's land and water area of the cell.
    uint8_t areaByte = kAreaUnlabelled;
    // Written through PathGrid::Occupy and Vacate only: they keep the occupant marks that let the
    // target search read only the cells holding an occupant.
    GameObject* occupant = nullptr;
    MapItem* itemPile = nullptr;
    bool operator==(const PathCell&) const = default;
};

// A copy of a created grid's planes: occupants, counters and terrain bits, occupant marks and
// sight heights. The region slots are left out: they name the sector map's regions, which keep
// their own state.
struct PathGridPlanes {
    int32_t stride = 0;
    int32_t rows = 0;
    std::array<std::vector<PathCell>, 2> cells;
    std::array<std::vector<PassCell>, 2> pass;
    std::array<std::vector<uint8_t>, 2> occupantRuns;
    std::vector<uint8_t> sight;
};

class PathGrid {
public:
    PathGrid() { Init(); }
    // A grid of that size without layers, for callers that only ask its size.
    PathGrid(int32_t width, int32_t height) : mWidth(width), mHeight(height) { Init(); }

    void Init();
    // Allocates and clears both layers once; a second call on a created grid changes nothing.
    // False without a map. A new grid makes the path search read the new map's terrain.
    [[nodiscard]] bool Create(Map* map, int32_t width, int32_t height);
    void Free();

    bool IsCreated() const { return mCreated; }
    Map* GetMap() const { return mMap; }
    // The map is being deleted: the grid stops reading it.
    void DetachMap() { mMap = nullptr; }
    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    int32_t Stride() const { return mStride; }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < mWidth && y < mHeight; }
    // The cell of a layer (kAirLayer, anything else the ground), null outside the grid.
    PathCell* CellAt(int32_t x, int32_t y, int32_t layer) {
        if (!mCreated || !Contains(x, y)) return nullptr;
        return &mLayers[layer == kAirLayer ? 1 : 0][static_cast<size_t>(y) * mStride + x];
    }
    const PathCell* CellAt(int32_t x, int32_t y, int32_t layer) const {
        if (!mCreated || !Contains(x, y)) return nullptr;
        return &mLayers[layer == kAirLayer ? 1 : 0][static_cast<size_t>(y) * mStride + x];
    }
    // The counters and terrain bits of a cell, null outside the grid.
    const PassCell* PassAt(int32_t x, int32_t y, int32_t layer) const {
        if (!mCreated || !Contains(x, y)) return nullptr;
        return &mPass[layer == kAirLayer ? 1 : 0][static_cast<size_t>(y) * mStride + x];
    }
    // A layer's counters and terrain bits row by row, Stride() cells a row; null before Create.
    const PassCell* PassPlane(int32_t layer) const { return mPass[layer == kAirLayer ? 1 : 0].get(); }
    uint8_t Clearance(int32_t x, int32_t y, int32_t layer, int32_t size) const {
        const PassCell* cell = PassAt(x, y, layer);
        return cell != nullptr && size >= 1 && size <= kMaxFootprintSize ? cell->clearance[size - 1] : 0;
    }
    uint8_t TerrainBits(int32_t x, int32_t y) const {
        const PassCell* cell = PassAt(x, y, kGroundLayer);
        return cell != nullptr ? cell->terrainBits : 0;
    }

    // --- occupants ---
    // A cell of the layer taken by the occupant (marked occupied) or given up (unmarked); both
    // keep the occupant marks.
    void Occupy(int32_t x, int32_t y, int32_t layer, GameObject* occupant);
    void Vacate(int32_t x, int32_t y, int32_t layer);
    // Which cells of a layer hold an occupant: a byte per run of kOccupantRunCells cells of a row
    // (x >> kOccupantRunShift), bit x & 7 for cell x, OccupantRunsPerRow() bytes a row; null
    // before Create. Any occupant is marked: the cell alone tells whether it is a unit or a
    // building.
    const uint8_t* OccupantRuns(int32_t layer) const { return mOccupantRuns[layer == kAirLayer ? 1 : 0].get(); }
    int32_t OccupantRunsPerRow() const { return mRunsPerRow; }
    void ClearOccupants();
    void RemoveOccupant(const GameObject* object);
    void MarkBlocked(int32_t x, int32_t y, int32_t width, int32_t height);
    bool IsCellOccupied(int32_t x, int32_t y, int32_t layer, bool countUnits, bool countBuildings,
                        const GameObject* excludedA, const GameObject* excludedB) const;

    // --- sight heights ---
    // Row by row, Stride() cells a row; null before Create.
    const uint8_t* SightPlane() const { return mSight.get(); }
    // 0 outside the grid.
    uint8_t SightHeightAt(int32_t x, int32_t y) const {
        return mCreated && Contains(x, y) ? mSight[static_cast<size_t>(y) * mStride + x] : 0;
    }
    // Works the heights of a rectangle of cells out again from the map's base layer and the
    // ground occupants: for anything that changed the terrain under them (terrain pieces placed
    // or loaded, the editor's tools). Clipped to the grid.
    void RefreshSightHeights(int32_t x, int32_t y, int32_t width, int32_t height);
    void RefreshAllSightHeights() { RefreshSightHeights(0, 0, mWidth, mHeight); }

    // --- counters and terrain bits ---
    void AddOccupancy(int32_t x, int32_t y, int32_t movementKind);
    void RemoveOccupancy(int32_t x, int32_t y, int32_t movementKind);
    void AddBuildingOccupancy(int32_t x, int32_t y);
    void RemoveBuildingOccupancy(int32_t x, int32_t y);
    void MarkGroundBlocked(int32_t x, int32_t y);
    void MarkWaterBlocked(int32_t x, int32_t y);
    void MarkStaticBlocked(int32_t x, int32_t y);
    void ApplyTerrainBlocking();
    void ClearClearance();

    // --- passability of an anchor for footprint size 1-3 (any other size passes) ---
    // Open ignores units: closed only by a building in the footprint or by terrain.
    bool IsCellOpen(int32_t x, int32_t y, int32_t size, int32_t movementKind) const {
        if (size < 1 || size > kMaxFootprintSize || IsExempt(x, y)) return true;
        const PassCell* cell = PassAt(x, y, SplitMovementKind(movementKind));
        return cell != nullptr && cell->clearance[size - 1] < kBuildingClearance &&
               !TerrainCloses(*cell, size, movementKind);
    }
    // Free demands an empty footprint.
    bool IsCellFree(int32_t x, int32_t y, int32_t size, int32_t movementKind) const {
        if (size < 1 || size > kMaxFootprintSize || IsExempt(x, y)) return true;
        const PassCell* cell = PassAt(x, y, SplitMovementKind(movementKind));
        return cell != nullptr && cell->clearance[size - 1] == 0 && !TerrainCloses(*cell, size, movementKind);
    }
    // Passable reads the terrain bits alone.
    bool IsCellPassable(int32_t x, int32_t y, int32_t size, int32_t movementKind) const {
        if (size < 1 || size > kMaxFootprintSize || IsExempt(x, y)) return true;
        const PassCell* cell = PassAt(x, y, SplitMovementKind(movementKind));
        return cell != nullptr && !TerrainCloses(*cell, size, movementKind);
    }
    bool IsTerrainFootprintOk(int32_t x, int32_t y, int32_t movementClass, int32_t size) const;
    static int32_t SplitMovementKind(int32_t movementKind) { return movementKind == kMoveFly ? kAirLayer : kGroundLayer; }
    // The cell the passability tests always report open (the goal of the running search).
    void SetExemptCell(int32_t x, int32_t y) {
        mExemptX = static_cast<int16_t>(x);
        mExemptY = static_cast<int16_t>(y);
    }
    void ClearExemptCell() { SetExemptCell(-1, -1); }

    // --- footprint occupants (PathGridQueries.cpp) ---
    void CollectOccupants(int32_t x, int32_t y, int32_t size, int32_t layer, OccupantList& out,
                          const GameObject* excludedA, const GameObject* excludedB) const;
    bool CanStandIgnoringUnits(int32_t x, int32_t y, int32_t size, int32_t movementKind, OccupantList& list,
                               const GameObject* excludedA, const GameObject* excludedB) const;
    bool CanStandAt(int32_t x, int32_t y, int32_t size, int32_t movementKind, OccupantList& list,
                    const GameObject* excludedA, const GameObject* excludedB) const;
    static void KeepStationaryBlockers(OccupantList& out, const OccupantList& list, int16_t player);
    static GameObject* FindHostileBlocker(const OccupantList& list, GameObject* target, int16_t player);

    // --- other queries (PathGridQueries.cpp) ---
    bool IsCellFreeFor(int32_t x, int32_t y, int32_t mode) const;
    void SetRegionSlot(int32_t x, int32_t y, SectorRegion* region, int32_t slot);
    // The sector-map region of a ground cell for footprint size 1-3 (the slot); null for a slot
    // outside 1-3 or a cell off the grid.
    SectorRegion* GetRegionSlot(int32_t x, int32_t y, int32_t slot) const {
        if (slot < 1 || slot > kMaxFootprintSize || !mCreated || !Contains(x, y)) return nullptr;
        return mRegionSlots[slot - 1][static_cast<size_t>(y) * mStride + x];
    }
    bool SetCellArea(int32_t x, int32_t y, int16_t area, int32_t layer);
    bool CheckAreaEntered(int16_t player, int32_t x, int32_t y, MapSprite* sprite, int32_t fromX, int32_t fromY,
                          int32_t layer) const;
    // The sector map's cost of an anchor: 0 where the anchor is not free ground for that size and
    // movement kind. Only buildings, reserved sites and closed terrain make it 0; standing units
    // never do, so a crowd does not cut a region in two.
    int32_t GetCellCost(int32_t x, int32_t y, int32_t size, int32_t movementKind) const;
    MapItem* GetItemPile(int32_t x, int32_t y) const;
    void SetItemPile(int32_t x, int32_t y, MapItem* item);
    bool IsSiteReserved(int32_t x, int32_t y) const;
    void SetSiteReserved(int32_t x, int32_t y, bool reserved);

    // --- copies (PathGrid.cpp) ---
    // Empty planes for a grid not yet created.
    PathGridPlanes CopyPlanes() const;
    // Puts the planes back; false, changing nothing, for planes of a grid of another size.
    [[nodiscard]] bool RestorePlanes(const PathGridPlanes& planes);

private:
    bool IsExempt(int32_t x, int32_t y) const { return x == mExemptX && y == mExemptY; }
    // Adds delta to the counters whose footprints cover (x, y).
    void ChangeClearance(int32_t x, int32_t y, int32_t layer, int32_t delta);
    void SetTerrainBits(int32_t x, int32_t y, uint8_t size1, uint8_t size2, uint8_t size3);
    void SetOccupant(PathCell& cell, int32_t x, int32_t y, int32_t layer, GameObject* occupant);
    uint8_t WorkOutSightHeight(int32_t x, int32_t y) const;
    // Walker bits 0-2 and water bits 3-5 by footprint size; the air layer has none.
    static bool TerrainCloses(const PassCell& cell, int32_t size, int32_t movementKind) {
        const uint8_t walker = static_cast<uint8_t>(1u << (size - 1));
        const uint8_t water = static_cast<uint8_t>(walker << 3);
        switch (movementKind) {
        case kMoveFly:
            return false;
        case kMoveWater:
            return (cell.terrainBits & water) != 0;
        case kMoveAmphibious:
            return (cell.terrainBits & walker) != 0 && (cell.terrainBits & water) != 0;
        default:
            return (cell.terrainBits & walker) != 0;
        }
    }

    int16_t mExemptX = -1;
    int16_t mExemptY = -1;
    bool mCreated = false;
    Map* mMap = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mStride = 0;
    int32_t mRows = 0;
    std::array<std::unique_ptr<PathCell[]>, 2> mLayers;
    std::array<std::unique_ptr<PassCell[]>, 2> mPass;
    int32_t mRunsPerRow = 0;
    std::array<std::unique_ptr<uint8_t[]>, 2> mOccupantRuns;
    std::unique_ptr<uint8_t[]> mSight;
    // The ground cells' region slots, one plane per footprint size, so scans over regions read
    // little memory.
    std::array<std::unique_ptr<SectorRegion*[]>, kMaxFootprintSize> mRegionSlots;
};

// Null outside a game.
extern PathGrid* gPathGrid;

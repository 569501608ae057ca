#pragma once
// The coarse view of the path grid: the map cut into sectors of 8 x 8 cells, each sector's
// connected cells grouped into regions per footprint size, touching regions linked into a graph.
// A flood fill over the graph tells which regions a mover can reach and through which chain; the
// path search plans its legs along that chain. It also labels the map's land and water areas and
// keeps the runs of free cells that building placement reads. One per game, reached through
// gSectorMap. The per-player strength grid comes with the computer players.
//
// SectorMap.cpp: building regions, linking, the flood fill and the region lookups.
// SectorMapAreas.cpp: area labelling, the clearance runs and site reservations.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class GameObject;

inline constexpr int32_t kSectorCells = 8;
inline constexpr int32_t kMaxSectorsPerSide = 32;
inline constexpr int32_t kSectorRecordsPerLayer = kMaxSectorsPerSide * kMaxSectorsPerSide;
// One layer per footprint size 1-3.
inline constexpr int32_t kSectorLayers = 3;
inline constexpr uint8_t kOccupiedRegionKind = 255;
inline constexpr int16_t kUnreached = -1;
inline constexpr int32_t kFloodBucketCount = 4;
// Room a flood bucket starts with; a wavefront through open forest passes it on large maps, so
// the buckets grow.
inline constexpr size_t kFloodBucketStartCapacity = 200;
// Area ids are bytes; 254 marks impassable cells and 255 unlabelled ones.
inline constexpr uint8_t kAreaImpassable = 254;
inline constexpr int32_t kMaxAreas = 254;
// Terrain classes of terrain kinds.
inline constexpr uint8_t kTerrainClassLand = 0;
inline constexpr uint8_t kTerrainClassWater = 1;
inline constexpr uint8_t kTerrainClassImpassable = 2;
inline constexpr int16_t kMaxClearanceRun = 16;
inline constexpr uint32_t kStrengthRefreshMs = 3000;

// The fields a flood fill reads come first, so one region costs it one cache line or two.
struct SectorRegion {
    std::vector<SectorRegion*> neighbours;
    // Set by the flood fill: -1 unreached.
    int16_t distance = kUnreached;
    // The kind of the cell that started it; kOccupiedRegionKind for an occupied region.
    uint8_t terrainKind = 0;
    // Its number within its sector, in creation order.
    uint8_t number = 0;
    int16_t centreX = 0;
    int16_t centreY = 0;
    int16_t sectorIndex = 0;
    // Set by the flood fill, with the two marks and the stamp the path search uses.
    uint8_t onPath = 0;
    uint8_t spare = 0;
    SectorRegion* parent = nullptr;
    uint32_t stamp = 0;
    // What stands on an occupied region's cells.
    GameObject* occupant = nullptr;
};

struct SectorRecord {
    std::vector<std::unique_ptr<SectorRegion>> regions;
    // System time of the sector's last region build; -1 before.
    int32_t buildTime = -1;
};

struct AreaRecord {
    uint8_t id = 255;
    uint8_t terrainClass = kTerrainClassLand;
    std::array<uint8_t, kMaxAreas> adjacent = {};
};

// A packed sector (row << 16 | column) and a region number; -1 and -1 when none.
struct RegionRef {
    int32_t sector = -1;
    int32_t number = -1;
};

class SectorMap {
public:
    SectorMap() = default;
    ~SectorMap() { Clear(); }
    SectorMap(const SectorMap&) = delete;
    SectorMap& operator=(const SectorMap&) = delete;

    // Builds every region, link, area and clearance run of gPathGrid once; Clear allows it again.
    void Build();
    bool IsBuilt() const { return mBuilt; }
    void Clear();
    // Frees every region and clears the built flag without touching any grid: a new grid was
    // made, and none of its cells holds these regions.
    void Discard();
    // Rebuilds the regions of the sectors the rectangle touches and relinks them and one ring of
    // sectors round them; builds the whole map instead when it is not built.
    void RebuildArea(int32_t x, int32_t y, int32_t width, int32_t height);
    // Reserves the cells of the rectangle for a planned building; true when none was reserved.
    bool OccupyArea(int32_t x, int32_t y, int32_t width, int32_t height);
    void FreeArea(int32_t x, int32_t y, int32_t width, int32_t height);
    void UpdateClearance(int32_t x, int32_t y, int32_t width, int32_t height);

    // Gives every region the flood reaches from start its distance and parent; the others get -1.
    // A strength bound of -1 is none; the strength grid comes with the computer players. With a
    // region to stop at, the flood ends the moment that region is reached: its distance and chain
    // of parents are what the whole flood would give, and the regions not yet reached keep -1.
    void FloodFill(SectorRegion* start, int32_t movementClass, int32_t sizeClass, int32_t maxDistance,
                   int32_t maxStrength, int32_t strengthSide, const SectorRegion* stopAt = nullptr);
    void SetFloodTarget(int32_t id) { mFloodTarget = static_cast<int16_t>(id); }
    int16_t GetFloodTarget() const { return mFloodTarget; }
    void ResetFlood(int32_t sizeClass);
    SectorRegion* FindRegion(int32_t sectorIndex, int32_t number, int32_t sizeClass) const;
    SectorRegion* FindRegionById(int32_t column, int32_t row, int32_t number, int32_t sizeClass) const;
    // The region at the cell when the last flood reached it, else the nearest reached one.
    RegionRef FindNearestRegion(int32_t x, int32_t y, int32_t sizeClass) const;
    // The smoothed enemy strength that bounds a flood; 0 until the strength grid exists.
    int32_t GetFloodStrength(int32_t side, int32_t sectorIndex) const { return 0; }
    // Refreshes the per-player strength grid, at most once every 3000 ms of system time; the
    // computer players' roster asks for it. Until the grid exists a refresh only moves its time.
    void UpdateStrength();
    // Refreshes that took place (calls inside the 3000 ms are not counted).
    int32_t StrengthRefreshCount() const { return mStrengthRefreshes; }

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    // Sectors per row; the one stride of every sector index: row * stride + column.
    int32_t SectorsPerRow() const { return mSectorsPerRow; }
    int32_t SectorRows() const { return mSectorRows; }
    int32_t SectorBuildTime(int32_t sectorIndex, int32_t sizeClass) const;
    const std::vector<std::unique_ptr<SectorRegion>>* RegionsOf(int32_t sectorIndex, int32_t sizeClass) const;
    int16_t ClearanceAt(int32_t x, int32_t y) const;
    int32_t AreaCount() const { return static_cast<int32_t>(mAreas.size()); }
    const AreaRecord* Area(int32_t id) const;
    // The largest flood bucket of the last fill, for tests of the growth.
    size_t LargestFloodBucket() const { return mLargestBucket; }

    static uint8_t TerrainClassOfKind(int32_t kind);
    // Whether a movement class crosses a terrain class.
    static bool CanCross(int32_t movementClass, uint8_t terrainClass);

private:
    void BuildSector(int32_t sx, int32_t sy, int32_t sizeClass, int32_t now);
    void GrowRegion(SectorRegion* region, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t sizeClass,
                    int32_t movementClass, bool open);
    void LinkSectors(int32_t sx0, int32_t sy0, int32_t sx1, int32_t sy1);
    void LabelAreas();
    SectorRecord* Record(int32_t sectorIndex, int32_t sizeClass);
    const SectorRecord* Record(int32_t sectorIndex, int32_t sizeClass) const;

    std::vector<SectorRecord> mRecords = std::vector<SectorRecord>(kSectorLayers * kSectorRecordsPerLayer);
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mSectorsPerRow = 0;
    int32_t mSectorRows = 0;
    std::vector<int16_t> mClearance;
    int16_t mFloodTarget = -1;
    std::vector<AreaRecord> mAreas;
    bool mBuilt = false;
    std::array<std::vector<SectorRegion*>, kFloodBucketCount> mBuckets;
    size_t mLargestBucket = 0;
    // The bucket being expanded; its storage trades places with the buckets'.
    std::vector<SectorRegion*> mFloodCurrent;
    std::vector<uint32_t> mFillStack;
    // System time of the next strength refresh, once a refresh took place.
    uint32_t mNextStrengthRefresh = 0;
    int32_t mStrengthRefreshes = 0;
};

// Null until the path search first builds it.
extern SectorMap* gSectorMap;

#pragma once
// The path of one walking order leg. Planning has two levels: the sector map's flood fill tells
// whether the goal can be reached and through which chain of regions; a best-first grid search
// over the path grid then plans a leg of about four regions at a time while the unit walks.
// NextStep hands out one cell at a time, waits at blocked cells, detours round units and names
// a hostile blocker. Fliers skip the regions and plan straight legs of 32 cells. The search
// keeps the exact neighbour order, head insertion and bucket walk of the game, so every machine
// finds the same paths; it is not a shortest-path search.
//
// The fine search's working storage and the terrain kind cache are shared by every search (one
// search at a time, main thread only).
//
// PathSearch.cpp: construction, FindPath, legs, waypoints and cells in regions.
// PathSearchFine.cpp: the grid search and the terrain kind cache.
// PathSearchSteps.cpp: NextStep and the detour.

#include "world/PathGrid.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class GameObject;
class Unit;
struct SectorRegion;
struct UnitType;

inline constexpr int kWaypointCapacity = 700;
// The terrain kind of cells on or beyond the map border, and of cells with no terrain class.
inline constexpr uint8_t kBorderTerrainKind = 12;
inline constexpr int32_t kSearchTableSide = 256;
inline constexpr int32_t kLegFLimit = 150;
inline constexpr int32_t kDetourFLimit = 90;
inline constexpr int32_t kFlierLegCells = 32;
inline constexpr int32_t kDetourIntervalMs = 100;
// NextStep's answer when the order's target itself stands in the way.
inline constexpr uint32_t kTargetInTheWay = 0xFFFFFFFFu;

struct Waypoint {
    uint8_t regionNumber = 0;
    int16_t sectorIndex = 0;
    // System time when the chain was made; -1 marks a record that must be planned again.
    int32_t time = 0;
};

class PathSearch {
public:
    explicit PathSearch(Unit* mover);
    ~PathSearch() { Free(); }
    PathSearch(const PathSearch&) = delete;
    PathSearch& operator=(const PathSearch&) = delete;

    void Free();
    void SetStart(int32_t x, int32_t y, bool replan, int32_t value);
    void SetGoal(int32_t x, int32_t y, bool replan, int32_t value);
    bool Plan(int32_t value);
    // Plans from one cell to another. Without a buffer it stores them as start and goal and
    // fills the search's own path cells; with one (the detour) it writes there.
    bool FindPath(uint32_t from, uint32_t to, std::vector<uint32_t>* cells, int16_t* length, bool avoidUnits,
                  int32_t fLimit);
    // The next cell to walk, the current cell while waiting, kTargetInTheWay, or nothing when
    // the walk is over (arrived or given up).
    std::optional<uint32_t> NextStep(bool advance);
    bool Retarget(int32_t x, int32_t y);

    // --- the terrain kind cache (PathSearchFine.cpp) ---
    static int32_t GetTerrainKind(int32_t x, int32_t y);
    static void BuildTerrainCache();
    static void InvalidateTerrain();
    // A new map: the cache is built again on its next use.
    static void MarkTerrainStale();
    // The next detour may be computed from this system time on (shared by every search).
    static void ResetDetourThrottle();

    // --- state ---
    Unit* GetMover() const { return mMover; }
    void SetTargetObject(GameObject* target) { mTargetObject = target; }
    GameObject* GetTargetObject() const { return mTargetObject; }
    GameObject* GetBlocker() const { return mBlocker; }
    uint32_t GetStart() const { return mStart; }
    uint32_t GetGoal() const { return mGoal; }
    uint32_t GetLegGoal() const { return mLegGoal; }
    const std::vector<uint32_t>& PathCells() const { return mPathCells; }
    int16_t GetPathLength() const { return mPathLength; }
    int16_t GetPathIndex() const { return mPathIndex; }
    int16_t GetWalkState() const { return mWalkState; }
    uint8_t GetBlockedTicks() const { return mBlockedTicks; }
    uint8_t GetDetourFailures() const { return mDetourFailures; }
    int16_t GetLegsLeft() const { return mLegsLeft; }
    int16_t GetWaypointCount() const { return mWaypointCount; }
    const Waypoint& GetWaypoint(int i) const { return mWaypoints[static_cast<size_t>(i)]; }
    uint8_t GetMovementKind() const { return mMovementKind; }
    int32_t GetFootprintSize() const { return mFootprintSize; }
    // The cell the mover stands on along the path.
    uint32_t CurrentCell() const;

private:
    bool PlanNextLeg();
    bool BuildWaypoints();
    bool FindCellInRegion(uint32_t point, int32_t sectorColumn, int32_t sectorRow, int32_t regionNumber,
                          uint32_t& out);
    // The mover's attack range when it plans toward a target object, else 0; above 1 the goal
    // becomes the nearest reachable cell at that range.
    int32_t ApproachRange() const;
    void ApproachAtRange(uint32_t from, uint32_t& to, int32_t range);
    bool FineSearch(uint32_t from, uint32_t to, bool avoidUnits, int32_t fLimit, std::vector<uint32_t>* buffer,
                    int16_t* length);
    bool Detour(uint32_t current);
    uint32_t MoverMapCell() const;
    bool IsInner(int32_t x, int32_t y) const { return x >= 1 && y >= 1 && x <= mWidth - 2 && y <= mHeight - 2; }
    void StopWalkingSound() const;
    void StartWalkingSound() const;
    // After a detour: walk to the new next cell, report a hostile blocker, or hold.
    std::optional<uint32_t> AfterDetour(uint32_t current, bool& hold);

    const UnitType* mMoverType = nullptr;
    OccupantList mOccupantList;
    uint32_t mStart = 0;
    uint32_t mGoal = 0;
    std::vector<uint32_t> mPathCells;
    int16_t mPathLength = 0;
    int16_t mPathIndex = 0;
    int16_t mWalkState = 0;
    uint8_t mBlockedTicks = 0;
    uint8_t mDetourFailures = 0;
    GameObject* mTargetObject = nullptr;
    GameObject* mBlocker = nullptr;
    Unit* mMover = nullptr;
    uint8_t mMovementKind = 0;
    int32_t mFootprintSize = 1;
    SectorRegion* mGoalRegion = nullptr;
    std::array<Waypoint, kWaypointCapacity> mWaypoints{};
    int16_t mWaypointCount = 0;
    uint32_t mLegGoal = 0;
    int16_t mLegsLeft = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    // Set while a stale chain is planned again, so a chain stamped in the same millisecond as
    // its sectors' rebuild is taken rather than planned once more.
    bool mReplanning = false;
};

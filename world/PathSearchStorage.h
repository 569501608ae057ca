#pragma once
// The working storage every path search shares: one set for the program, one search at a time.
// The cell records are never cleared: a record of an older generation counts as unseen.

#include "world/PathSearch.h"

#include <cstdint>

inline constexpr int32_t kSearchCellCount = kSearchTableSide * kSearchTableSide;
inline constexpr int32_t kBucketCount = 5000;
inline constexpr int32_t kBucketLimitIgnoringUnits = 2000;
inline constexpr int32_t kBucketLimitAvoidingUnits = 4000;

// A cell's record; its generation lives in a table of its own, which every neighbour test reads
// and which stays small enough for the processor's caches.
// Every step costs 1, so g is also the cell's step count; the parent is the cell the move came
// from.
struct SearchCell {
    int16_t g;
    // The index of the neighbour offset that led here.
    uint8_t move;
};

struct OpenNode {
    uint32_t cell;
    int32_t next;
};

struct PathSearchStorage {
    // Index TerrainIndex (x * 256 + y).
    uint8_t terrainKinds[kSearchCellCount];
    bool terrainValid = false;
    SearchCell cells[kSearchCellCount];
    int32_t generations[kSearchCellCount] = {};
    int32_t bucketHeads[kBucketCount];
    // The highest bucket the last search pushed into: the heads above it are empty.
    int32_t highestBucket = kBucketCount - 1;
    // One node per map cell and the start.
    OpenNode pool[kSearchCellCount + 1];
    int32_t poolCount = 0;
    int32_t generation = 0;
    uint32_t nextRegionStamp = 0;
    // No detour is computed before this system time.
    uint32_t nextDetourTime = 0;
    bool detourTimeSet = false;
};

PathSearchStorage& SearchStorage();

// The terrain kinds keep the x * 256 + y order; the cell records are laid out by rows, so the
// neighbours of a cell share cache lines (the order of the records is nobody else's business).
inline int32_t TerrainIndex(int32_t x, int32_t y) { return x * kSearchTableSide + y; }
inline int32_t SearchIndex(int32_t x, int32_t y) { return y * kSearchTableSide + x; }

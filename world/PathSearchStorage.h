#pragma once
// The working storage every path search shares: one set for the program, one search at a time.
// The cell records are cleared only when the generation count wraps: a record of an older
// generation counts as unseen.

#include "world/PathSearch.h"

#include <cstdint>

inline constexpr int32_t kSearchCellCount = kSearchTableSide * kSearchTableSide;
inline constexpr int32_t kBucketCount = 5000;
inline constexpr int32_t kBucketLimitIgnoringUnits = 2000;
inline constexpr int32_t kBucketLimitAvoidingUnits = 4000;

// A cell's record in four bytes, so the test of a neighbour and its record share one cache line
// and the table stays small enough for the processor's caches. Every step costs 1, so g is also
// the cell's step count; the parent is the cell the move came from.
struct SearchCell {
    uint16_t generation;
    // g << 3 | the index of the neighbour offset that led here.
    uint16_t gAndMove;
};
inline constexpr int32_t kSearchMoveBits = 3;
inline constexpr uint16_t kLastSearchGeneration = 0xFFFF;
// A node's g never passes the highest bucket.
static_assert(kBucketCount < (1 << (16 - kSearchMoveBits)));

struct OpenNode {
    uint32_t cell;
    int32_t next;
};

struct PathSearchStorage {
    // Index TerrainIndex (x * 256 + y).
    uint8_t terrainKinds[kSearchCellCount];
    bool terrainValid = false;
    SearchCell cells[kSearchCellCount] = {};
    int32_t bucketHeads[kBucketCount];
    // The highest bucket the last search pushed into: the heads above it are empty.
    int32_t highestBucket = kBucketCount - 1;
    // One node per map cell and the start.
    OpenNode pool[kSearchCellCount + 1];
    int32_t poolCount = 0;
    uint16_t generation = 0;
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

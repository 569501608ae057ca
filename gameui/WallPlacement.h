#pragma once
// The wall line the player drags out in build mode: its ghost segments in placement order, the
// parity grid they snap to, and the shape each takes from its neighbours.

#include <cstdint>

inline constexpr int kMaxWallSegments = 64;

struct WallSegment {
    uint32_t code;
    int16_t x;
    int16_t y;
};

extern uint8_t gWallPlacing;
extern WallSegment gWallGhost[kMaxWallSegments];
extern int16_t gWallGhostCount;
// How many segments the last finished line handed to the build-wall command.
extern int16_t gWallSegmentCount;
extern int16_t gWallDragStart[2];
extern int16_t gWallDragEnd[2];

// The codes that are placed as a line: the three families and the one that keeps its code.
bool IsWallCode(uint32_t code);
// A line of one segment at the tile.
void StartWallLine(uint32_t code, int16_t tileX, int16_t tileY);
// Cancels the line being placed.
void CancelWallLine();
bool IsPlacingWall();
int16_t GetWallGhostCount();
// False for an index without a segment; any out pointer may be null.
bool GetWallGhostSegment(int16_t index, int16_t* tileX, int16_t* tileY, uint32_t* code);
// Adds the segment under the pointer's tile, snapped to the line's grid; true when one was added.
bool PlaceWallSegment(int32_t tileX, int32_t tileY);
// Gives every segment the family piece that fits its neighbours two tiles away.
void JoinWallSegments();

// Whether the code's object fits at the tile; the map's placement test unless a test sets its own
// (null puts the map's back).
using WallFitTest = bool (*)(uint32_t code, int32_t tileX, int32_t tileY);
void SetWallFitTest(WallFitTest test);

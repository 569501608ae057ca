/*
 * Builds the ghost line of wall segments while the player drags. StartWallLine puts down segment 0
 * and fixes the drag start, whose parity sets the grid for the whole line. PlaceWallSegment then
 * snaps each tile, refuses duplicates and tiles that fail the fit test, appends the segment and
 * calls JoinWallSegments to reshape the line. The line's state lives in the gWall globals, so a
 * line must be started before segments can be added, and cancelling just resets the flag and the
 * count.
 */
#include "gameui/WallPlacement.h"

#include "engine/core/FourCharCode.h"
#include "engine/core/GameState.h"
#include "engine/sprites/SpriteSet.h"
#include "map/Map.h"
#include "world/PlacementChecks.h"

uint8_t gWallPlacing = 0;
GAME_STATE(gWallPlacing);
WallSegment gWallGhost[kMaxWallSegments] = {};
GAME_STATE(gWallGhost);
int16_t gWallGhostCount = 0;
GAME_STATE(gWallGhostCount);
int16_t gWallSegmentCount = 0;
GAME_STATE(gWallSegmentCount);
int16_t gWallDragStart[2] = {};
GAME_STATE(gWallDragStart);
int16_t gWallDragEnd[2] = {};
GAME_STATE(gWallDragEnd);

namespace {

constexpr uint32_t kWallFamilies[] = {MakeFourCharCode("BWG0"), MakeFourCharCode("BWN0"), MakeFourCharCode("BWE0")};
constexpr uint32_t kKeepsItsCode = MakeFourCharCode("BWRA");
constexpr uint32_t kLastCharMask = 0xFF000000u;
constexpr int32_t kGridStep = 2;

// The family's post code when the code is one of its three pieces, else 0.
uint32_t FamilyOf(uint32_t code) {
    const char last = FourCharCodeChar(code, 3);
    if (last < '0' || last > '2') return 0;
    // The fourth character sits in the top byte, so replacing that byte turns "BWN2" into "BWN0",
    // which can be looked up among the families.
    const uint32_t post = (code & ~kLastCharMask) | (static_cast<uint32_t>('0') << 24);
    for (const uint32_t family : kWallFamilies) {
        if (family == post) return post;
    }
    return 0;
}

uint32_t Piece(uint32_t post, char digit) { return (post & ~kLastCharMask) | (static_cast<uint32_t>(digit) << 24); }

// The grid keeps the start's parity: odd starts snap to the odd line at or below, even to even.
int32_t Snap(int32_t value, int32_t start) {
    // With start 5, tiles 7 and 8 both give 7. Tile 0 would give -1, which is why PlaceWallSegment
    // refuses tiles below 1 on an odd axis.
    if ((start & 1) != 0) return (value + 1) / 2 * 2 - 1;
    return value / 2 * 2;
}

bool HasSegmentAt(int32_t x, int32_t y) {
    for (int16_t i = 0; i < gWallGhostCount; ++i) {
        if (gWallGhost[i].x == x && gWallGhost[i].y == y) return true;
    }
    return false;
}

bool FitsOnMap(uint32_t code, int32_t tileX, int32_t tileY) {
    if (gSprites == nullptr || gMap == nullptr) return false;
    const int16_t sprite = gSprites->FindCode(code);
    if (sprite == kSpriteNoIndex) return false;
    int32_t px = 0;
    int32_t py = 0;
    gMap->TileToViewPixel(tileX, tileY, &px, &py);
    return CanPlaceObjectAtSprite(sprite, px, py, nullptr, false);
}

WallFitTest gFitTest = FitsOnMap;

}  // namespace

void SetWallFitTest(WallFitTest test) { gFitTest = test != nullptr ? test : FitsOnMap; }

bool IsWallCode(uint32_t code) { return code == kKeepsItsCode || FamilyOf(code) != 0; }

void StartWallLine(uint32_t code, int16_t tileX, int16_t tileY) {
    gWallGhost[0] = WallSegment{code, tileX, tileY};
    gWallGhostCount = 1;
    gWallPlacing = 1;
    gWallDragStart[0] = gWallDragEnd[0] = tileX;
    gWallDragStart[1] = gWallDragEnd[1] = tileY;
}

void CancelWallLine() {
    gWallPlacing = 0;
    gWallGhostCount = 0;
}

bool IsPlacingWall() { return gWallPlacing != 0; }

int16_t GetWallGhostCount() { return gWallGhostCount; }

bool GetWallGhostSegment(int16_t index, int16_t* tileX, int16_t* tileY, uint32_t* code) {
    if (index < 0 || index >= gWallGhostCount || index >= kMaxWallSegments) return false;
    const WallSegment& segment = gWallGhost[index];
    if (tileX != nullptr) *tileX = segment.x;
    if (tileY != nullptr) *tileY = segment.y;
    if (code != nullptr) *code = segment.code;
    return true;
}

bool PlaceWallSegment(int32_t tileX, int32_t tileY) {
    if (gMap == nullptr || gWallGhostCount <= 0) return false;
    if (tileX < 0 || tileY < 0 || tileX >= gMap->WidthInTiles() || tileY >= gMap->HeightInTiles()) return false;
    // An odd grid has no line left of column 1 (or above row 1).
    if ((gWallDragStart[0] & 1) != 0 && tileX < 1) return false;
    if ((gWallDragStart[1] & 1) != 0 && tileY < 1) return false;
    const int32_t x = Snap(tileX, gWallDragStart[0]);
    const int32_t y = Snap(tileY, gWallDragStart[1]);
    if (gWallGhostCount >= kMaxWallSegments || HasSegmentAt(x, y)) return false;
    // Segment 0 may already have been reshaped by a join; its present piece serves for the fit
    // test, and the join below picks the final one.
    const uint32_t code = gWallGhost[0].code;
    if (!gFitTest(code, x, y)) return false;
    // The drag end moves only once a segment is accepted, so a refused tile leaves it on the last
    // good one.
    gWallDragEnd[0] = static_cast<int16_t>(x);
    gWallDragEnd[1] = static_cast<int16_t>(y);
    gWallGhost[gWallGhostCount++] = WallSegment{code, static_cast<int16_t>(x), static_cast<int16_t>(y)};
    JoinWallSegments();
    return true;
}

void JoinWallSegments() {
    if (gWallGhostCount < 2) return;
    for (int16_t i = 0; i < gWallGhostCount; ++i) {
        WallSegment& segment = gWallGhost[i];
        const uint32_t post = FamilyOf(segment.code);
        // A code outside the families, such as "BWRA", stays as it is but still counts as a
        // neighbour.
        if (post == 0) continue;
        const bool above = HasSegmentAt(segment.x, segment.y - kGridStep);
        const bool below = HasSegmentAt(segment.x, segment.y + kGridStep);
        const bool left = HasSegmentAt(segment.x - kGridStep, segment.y);
        const bool right = HasSegmentAt(segment.x + kGridStep, segment.y);
        // Corners, ends and crossings stay posts. For a segment at (4, 4), neighbours at (4, 2)
        // and (4, 6) alone give '2', and (2, 4) and (6, 4) alone give '1'.
        char digit = '0';
        if (above && below && !left && !right) digit = '2';
        else if (left && right && !above && !below) digit = '1';
        segment.code = Piece(post, digit);
    }
}

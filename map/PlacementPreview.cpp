// The placement preview: the ghost of the object being placed under the mouse, tinted by whether
// it fits, its footprint grid, the range circle and the ghosts of a wall line.

#include "map/PlacementPreview.h"

#include "engine/core/FourCharCode.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "map/Map.h"
#include "net/PlayerState.h"
#include "rules/GameDataTables.h"
#include "rules/SideRecord.h"
#include "scenario/GameWorldState.h"
#include "world/InterfaceHooks.h"
#include "world/PlacementChecks.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr int32_t kEditorTeamColour = 6;
constexpr int32_t kGhostDrawMode = 11;
constexpr int32_t kFitsEffect = 8;
constexpr int32_t kWallGhostEffect = 9;
constexpr int32_t kRefusedEffect = 10;
// The rectangle a ghost invalidates: its frame box widened by 64 pixels left and right and 48 up
// and down.
constexpr int32_t kMarginX = 64;
constexpr int32_t kMarginY = 48;
constexpr int32_t kGridRed = 100;
constexpr int32_t kGridGreen = 125;
constexpr int32_t kGridBlue = 150;
// Indexed by stroke code minus 1: code 1 is 8 pixels long, 2 is 12 and 3 is 16.
constexpr int32_t kGlowLengths[3] = {8, 12, 16};

// The three stroke codes must stay 1 to 3 in order of length, since code minus 1 picks the length
// and is passed on to DrawGlowLine.
constexpr uint8_t kGlowShort = 1;
constexpr uint8_t kGlowMiddle = 2;
constexpr uint8_t kGlowLong = 3;
constexpr uint8_t kPlainLine = 4;
// Marks an edge that the vertex at its other end already draws as its plain line down or right, so
// no edge is drawn twice.
constexpr uint8_t kDrawnElsewhere = 5;

const uint32_t kFacingFreeCodes[] = {MakeFourCharCode("AAEA"), MakeFourCharCode("AAEF"), MakeFourCharCode("AAEW")};

// The cast matters because toupper is undefined for negative char values.
char FirstLetter(uint32_t code) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(FourCharCodeChar(code, 0))));
}

// Snaps a view coordinate to the centre of its tile; the remainder keeps the dividend's sign.
int32_t SnapToCentre(int32_t value, int32_t tile) { return value - value % tile + tile / 2; }

// Smoothing changes codes in place, so the neighbour before a stroke may already have grown in the
// same pass. Both tests therefore accept the old and the new code; accepting only the old one
// would stop growth after the first stroke.
bool IsGrowing(uint8_t code) { return code == kGlowShort || code == kGlowMiddle; }
bool IsGrown(uint8_t code) { return code == kGlowMiddle || code == kGlowLong; }

}  // namespace

// Works out what leaves each grid vertex in the four directions: a plain line along an edge that
// touches a covered cell, or a fading stroke where both cells beside it are open. For a single
// covered cell, the top left vertex gets short strokes up and left and plain lines down and right.
void ComputePlacementGrid(const PlacementFootprint& footprint,
                          PlacementGridVertex (&vertices)[kPlacementGridVertices][kPlacementGridVertices]) {
    // These limits keep the mask rows and the vertex array in range. DrawPlacementGrid applies the
    // same ones, so it reads just the vertices filled here.
    const int32_t width = std::min<int32_t>(footprint.width, kMaxFootprintCells);
    const int32_t height = std::min<int32_t>(footprint.height, kFootprintMaskRows);
    for (auto& row : vertices) {
        for (auto& vertex : row) vertex = PlacementGridVertex{};
    }
    const auto open = [&](int32_t column, int32_t row) {
        // Cells outside the box count as open, which closes the outline at the rim and keeps
        // negative columns out of the shift below.
        if (column < 0 || row < 0 || column >= width || row >= height) return true;
        // A set mask bit means an open cell, a clear one a covered cell. Bit 0 is the leftmost
        // column.
        return ((footprint.rows.rows[row] >> column) & 1u) != 0;
    };
    // A row of n cells has n + 1 vertices, hence the inclusive limits.
    for (int32_t i = 0; i <= height; ++i) {
        for (int32_t j = 0; j <= width; ++j) {
            const bool topLeft = open(j - 1, i - 1);
            const bool topRight = open(j, i - 1);
            const bool bottomLeft = open(j - 1, i);
            const bool bottomRight = open(j, i);
            PlacementGridVertex& v = vertices[i][j];
            // A vertex with no covered cell around it keeps its default value.
            if (topLeft && topRight && bottomLeft && bottomRight) continue;
            v.up = topLeft && topRight ? kGlowShort : kDrawnElsewhere;
            v.down = bottomLeft && bottomRight ? kGlowShort : kPlainLine;
            v.left = topLeft && bottomLeft ? kGlowShort : kDrawnElsewhere;
            v.right = topRight && bottomRight ? kGlowShort : kPlainLine;
        }
    }
    // Strokes along a side grow where their neighbours along the side are strokes too: 12 pixels
    // next to a corner, 16 further in.
    const auto smooth = [&](uint8_t from, uint8_t to, bool (*neighbourQualifies)(uint8_t)) {
        for (int32_t i = 0; i <= height; ++i) {
            // The outermost vertices are left out because they lack a neighbour on one side, so
            // strokes at the corners stay short.
            for (int32_t j = 1; j < width; ++j) {
                PlacementGridVertex& v = vertices[i][j];
                const PlacementGridVertex& l = vertices[i][j - 1];
                const PlacementGridVertex& r = vertices[i][j + 1];
                if (v.up == from && neighbourQualifies(l.up) && neighbourQualifies(r.up)) v.up = to;
                if (v.down == from && neighbourQualifies(l.down) && neighbourQualifies(r.down)) v.down = to;
            }
        }
        // Strokes to the left and right line up along a column, so their neighbours are the
        // vertices above and below.
        for (int32_t i = 1; i < height; ++i) {
            for (int32_t j = 0; j <= width; ++j) {
                PlacementGridVertex& v = vertices[i][j];
                const PlacementGridVertex& a = vertices[i - 1][j];
                const PlacementGridVertex& b = vertices[i + 1][j];
                if (v.left == from && neighbourQualifies(a.left) && neighbourQualifies(b.left)) v.left = to;
                if (v.right == from && neighbourQualifies(a.right) && neighbourQualifies(b.right)) v.right = to;
            }
        }
    };
    // The order matters, since the second pass only lengthens strokes the first has made middle.
    // Along the top of a full footprint four cells wide the codes go from 1 1 1 1 1 to 1 2 2 2 1
    // and then to 1 2 3 2 1.
    smooth(kGlowShort, kGlowMiddle, IsGrowing);
    smooth(kGlowMiddle, kGlowLong, IsGrown);
}

// Returns whether the preview is on, even if the code has no sprite; in that case no ghost or grid
// is drawn.
bool Map::SetPlacementPreview(bool on, uint32_t code, int32_t frame, int32_t facing, const GameObject* placer) {
    mPlacement.active = on ? 1 : 0;
    // Cleared on every call, on or off, so a range has to be set after the preview is switched on.
    mPlacement.rangeActive = 0;
    if (!on) {
        // Drops the pointer so that it is not kept beyond the placement.
        mPlacement.placer = nullptr;
        return false;
    }
    mPlacement.placer = placer;
    const bool facingFree =
        std::find(std::begin(kFacingFreeCodes), std::end(kFacingFreeCodes), code) != std::end(kFacingFreeCodes);
    mPlacement.facing = facingFree ? 0 : facing;
    mPlacement.frame = frame;
    // Stays 0 unless a type row is found below, so the footprint of the previous object is never
    // drawn for this one.
    mPlacement.footprintValid = 0;
    mPlacement.spriteIndex = gSprites != nullptr ? gSprites->FindCode(code) : kSpriteNoIndex;
    SpriteFrameBox box{};
    if (gSprites != nullptr && mPlacement.spriteIndex != kSpriteNoIndex) {
        // The box is that of frame 0, whatever frame the ghost shows. Without a sprite it stays
        // zero and the rectangle is the bare margins, 128 by 96 pixels.
        gSprites->GetFrameBox(static_cast<int16_t>(mPlacement.spriteIndex), 0, box);
    }
    // The bottom and right edges are kept relative to the point the ghost is drawn at;
    // DrawPlacementPreview subtracts the size to get the top left corner.
    mPlacement.boxBottom = box.bottom + kMarginY;
    mPlacement.boxRight = box.right + kMarginX;
    mPlacement.height = static_cast<int16_t>(box.bottom - box.top + 2 * kMarginY);
    mPlacement.width = static_cast<int16_t>(box.right - box.left + 2 * kMarginX);
    if (gSprites == nullptr || mPlacement.spriteIndex == kSpriteNoIndex) return true;

    // The type row is the one at the sprite's place in its category.
    const int32_t row = gSprites->GetIndexInCategory(static_cast<int16_t>(mPlacement.spriteIndex));
    PlacementFootprint& footprint = mPlacement.footprint;
    switch (FirstLetter(code)) {
        case 'B':
            // A row outside the table leaves footprintValid at 0: the ghost still appears, but
            // without a grid.
            if (row < 0 || row >= kBuildingTypeSlots) break;
            footprint.width = gBuildingTypes[row].footprintWidth;
            footprint.height = gBuildingTypes[row].footprintHeight;
            footprint.rows = gBuildingTypes[row].footprintRows;
            mPlacement.footprintValid = 1;
            break;
        case 'A':
            // A unit record keeps its row masks as raw bytes after its footprint size.
            if (row < 0 || row >= kUnitTypeSlots) break;
            footprint.width = gUnitTypes[row].footprintWidth;
            footprint.height = gUnitTypes[row].footprintHeight;
            footprint.rows = DecodeFootprintMask(gUnitTypes[row].reserved58);
            mPlacement.footprintValid = 1;
            break;
        case 'F':
            if (row < 0 || row >= kFeatureTypeSlots) break;
            footprint.width = gFeatureTypes[row].footprintWidth;
            footprint.height = gFeatureTypes[row].footprintHeight;
            footprint.rows = gFeatureTypes[row].footprintRows;
            mPlacement.footprintValid = 1;
            break;
        default:
            break;
    }
    return true;
}

// Centre and radius are in map tiles. SetPlacementPreview switches the range off again.
bool Map::SetPlacementRange(int32_t radius, int32_t tileX, int32_t tileY) {
    mPlacement.rangeRadius = radius;
    mPlacement.rangeX = tileX;
    mPlacement.rangeY = tileY;
    mPlacement.rangeActive = 1;
    return true;
}

bool Map::IsInPlacementRange(int32_t viewX, int32_t viewY) const {
    // Without an active range, distance does not restrict placement.
    if (mPlacement.rangeActive == 0) return true;
    int32_t tx = 0;
    int32_t ty = 0;
    ScreenToTile(viewX, viewY, &tx, &ty);
    const int64_t dx = int64_t{mPlacement.rangeX} - tx;
    const int64_t dy = int64_t{mPlacement.rangeY} - ty;
    const int64_t r = mPlacement.rangeRadius;
    // Compares squares to avoid a root, in 64 bits so that large distances don't overflow. The rim
    // counts as inside: 3 tiles across and 4 down is within radius 5.
    return dx * dx + dy * dy <= r * r;
}

void Map::InvalidatePlacementPreview() {
    // Both sizes must be positive, so an empty rectangle is never passed on.
    if (mPlacement.width > 0 && mPlacement.height > 0) {
        InvalidateRect(mPlacement.x, mPlacement.y, mPlacement.width, mPlacement.height, true);
    }
}

// The order sets the layers: the footprint grid first, the ghost over it, and the wall segments on
// top.
bool Map::DrawPlacementPreview() {
    if (gGraphics == nullptr) return true;
    int32_t mx = 0;
    int32_t my = 0;
    gGraphics->GetMousePosition(&mx, &my);
    const int32_t x = SnapToCentre(mx, kTileWidth);
    const int32_t y = SnapToCentre(my, kTileHeight);

    // Without a sprite the code is 0, whose first letter matches no category, so the team colour
    // stays at -1.
    const uint32_t code = gSprites != nullptr && mPlacement.spriteIndex != kSpriteNoIndex
                              ? gSprites->GetCode(static_cast<int16_t>(mPlacement.spriteIndex))
                              : 0;
    int32_t team = -1;
    const char letter = FirstLetter(code);
    if (letter == 'A' || letter == 'B') {
        if (IsInGame() == 0) {
            // Outside a game there is no local player's side to take the colour from.
            team = kEditorTeamColour;
        } else if (gLocalPlayer >= 0 && gLocalPlayer < kSideCount) {
            team = gSides[gLocalPlayer].colour;
        }
    }
    // Over the panel below the view nothing is shown.
    if (y >= mViewHeight) return true;

    if (mPlacement.footprintValid != 0) (void)DrawPlacementGrid(mPlacement.footprint, x, y, letter == 'A');
    // The range is tested first, so outside it the placement check is not run at all. Both tests
    // use the snapped position, so the tint refers to the tile the ghost stands on.
    const bool allowed = IsInPlacementRange(x, y) && CanPlaceObjectAtSprite(mPlacement.spriteIndex, x, y,
                                                                             mPlacement.placer, true);
    if (gSprites != nullptr && mPlacement.spriteIndex != kSpriteNoIndex) {
        gSprites->DrawFrame(mPlacement.spriteIndex, 0, team, mPlacement.facing, mPlacement.frame, x, y, -1, -1, -1,
                            -1, kGhostDrawMode, allowed ? kFitsEffect : kRefusedEffect, -1);
    }
    // Works out to the frame's left edge minus the margin. With a box from -20 to 20, boxRight is
    // 84 and width 168, so the rectangle starts 84 pixels left of the ghost's point.
    mPlacement.x = x + mPlacement.boxRight - mPlacement.width;
    mPlacement.y = y + mPlacement.boxBottom - mPlacement.height;
    // Must follow the new position. It marks the area just drawn, so the ghost does not stay
    // behind when the mouse moves on.
    InvalidatePlacementPreview();

    const int16_t segments = gInterfaceHooks->IsPlacingWall() ? gInterfaceHooks->GetWallGhostCount() : 0;
    bool drewSegment = false;
    for (int16_t i = 0; i < segments; ++i) {
        uint32_t segmentCode = 0;
        int16_t tx = 0;
        int16_t ty = 0;
        if (!gInterfaceHooks->GetWallGhostSegment(i, &segmentCode, &tx, &ty)) continue;
        drewSegment = true;
        const int16_t sprite = gSprites != nullptr ? gSprites->FindCode(segmentCode) : kSpriteNoIndex;
        if (sprite == kSpriteNoIndex) continue;
        // Turns the map tile into the view pixel at its centre: a segment two tiles right of the
        // view origin lands two and a half tile widths in. Segments always get the wall effect,
        // whether or not the object under the mouse fits.
        gSprites->DrawFrame(sprite, 0, team, 0, 0, (tx - mOriginX) * kTileWidth + kTileWidth / 2,
                            (ty - mOriginY) * kTileHeight + kTileHeight / 2, -1, -1, -1, -1, kGhostDrawMode,
                            kWallGhostEffect, -1);
    }
    // The wall's ghosts lie anywhere in the view: the next frame draws it all again.
    if (drewSegment) mFullRedraw = 1;
    return true;
}

// Takes the same snapped position as the ghost, so grid and ghost move together from tile to tile.
bool Map::DrawPlacementGrid(const PlacementFootprint& footprint, int32_t x, int32_t y, bool isUnit) {
    if (gGraphics == nullptr) return true;
    const int32_t width = std::min<int32_t>(footprint.width, kMaxFootprintCells);
    const int32_t height = std::min<int32_t>(footprint.height, kFootprintMaskRows);
    // Steps back from the left edge of the mouse's tile by half the width, rounded down: widths 1
    // and 2 start at that tile, 3 and 4 one tile further left.
    const int32_t left = x - x % kTileWidth - ((width - 1) / 2) * kTileWidth;
    // There is no such centring vertically. The grid runs down from the mouse's tile, and only
    // units two or three cells wide start one row higher.
    int32_t top = y - y % kTileHeight;
    if (isUnit && (width == 2 || width == 3)) top -= kTileHeight;

    PlacementGridVertex vertices[kPlacementGridVertices][kPlacementGridVertices];
    ComputePlacementGrid(footprint, vertices);
    gGraphics->SetDrawColour(kGridRed, kGridGreen, kGridBlue);
    // DrawLine uses the colour set above, but DrawGlowLine needs it passed as a pixel word, so it
    // is read back here.
    const uint16_t colour = gGraphics->GetDrawColour();
    // Keeps a footprint near the rim from being drawn over the panel below the view.
    gGraphics->SetClipRect(0, 0, mViewWidth, mViewHeight);
    for (int32_t i = 0; i <= height; ++i) {
        for (int32_t j = 0; j <= width; ++j) {
            const PlacementGridVertex& v = vertices[i][j];
            const int32_t vx = left + kTileWidth * j;
            const int32_t vy = top + kTileHeight * i;
            // Only lines down and right are drawn; the edges above and to the left belong to the
            // neighbouring vertices.
            if (v.down == kPlainLine) (void)gGraphics->DrawLine(0, vx, vy, vx, vy + kTileHeight);
            if (v.right == kPlainLine) (void)gGraphics->DrawLine(0, vx, vy, vx + kTileWidth, vy);
            // Strokes are brightest at the vertex: the ones pointing up or left grow towards it.
            if (v.up >= kGlowShort && v.up <= kGlowLong) {
                // A stroke pointing up starts n pixels above the vertex and runs down to it, so
                // the start must move by exactly the stroke's length.
                const int32_t n = kGlowLengths[v.up - 1];
                (void)gGraphics->DrawGlowLine(0, vx, vy - n, 1, 0, v.up - 1, colour);
            }
            // The range test lets only stroke codes through, as any other value minus 1 would not
            // be a stroke index.
            if (v.down >= kGlowShort && v.down <= kGlowLong) {
                (void)gGraphics->DrawGlowLine(0, vx, vy, 0, 0, v.down - 1, colour);
            }
            if (v.left >= kGlowShort && v.left <= kGlowLong) {
                // Same shift as for the upward stroke, but along x, so the bright end again meets
                // the vertex.
                const int32_t n = kGlowLengths[v.left - 1];
                (void)gGraphics->DrawGlowLine(0, vx - n, vy, 1, 1, v.left - 1, colour);
            }
            if (v.right >= kGlowShort && v.right <= kGlowLong) {
                (void)gGraphics->DrawGlowLine(0, vx, vy, 0, 1, v.right - 1, colour);
            }
        }
    }
    gGraphics->SetClipRect(0, 0, 0, 0);
    return true;
}

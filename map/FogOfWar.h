#pragma once
// Fog of war and shroud over the map: what the local side sees now and what it has seen. Two cell
// grids: the current grid, which reveals and hides change, and the displayed grid, which the
// screen and the in-view queries read and which the block updates bring up to date one 3x3 block
// at a time. Line of sight (fog setting 2) asks every reveal whether terrain and features stand
// in the way. One object per game, reached through gFogOfWar.
//
// The work is split by file: FogOfWar.cpp the grids, reveals, queries and the saved chunk;
// FogSight.cpp the sight rays and the height test; FogDraw.cpp the edge pieces, block updates,
// masks and drawing.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

struct ViewRect;

// The grids are stored whole, whatever the map size.
inline constexpr int32_t kFogGridSide = 321;
inline constexpr int32_t kFogGridCells = kFogGridSide * kFogGridSide;
// Tiles of a fog block each way; a block is 96 x 72 pixels.
inline constexpr int32_t kFogBlockTiles = 3;
inline constexpr int32_t kFogBlockPixelWidth = 96;
inline constexpr int32_t kFogBlockPixelHeight = 72;
// Block piece lists: enough blocks for the largest map (fog) and the shroud's larger table.
inline constexpr int32_t kFogPieceBlocks = 86;
inline constexpr int32_t kShroudPieceBlocks = 107;
inline constexpr int32_t kFogPiecesPerBlock = 4;
inline constexpr int32_t kFogEdgePieceCount = 58;
inline constexpr int32_t kFogMaskCount = 11;
// Every ring cell hidden; no ring cell hidden.
inline constexpr uint16_t kFogPieceAllHidden = 56;
inline constexpr uint16_t kFogPieceAllClear = 57;
// The sight shapes: radii 6-25, 8 facings, 5 shapes, each a run list of up to 105 words.
inline constexpr int32_t kFogMinRadius = 6;
inline constexpr int32_t kFogMaxRadius = 25;
inline constexpr int32_t kFogRadii = kFogMaxRadius - kFogMinRadius + 1;
inline constexpr int32_t kFogFacings = 8;
inline constexpr int32_t kFogShapes = 5;
inline constexpr int32_t kRevealSpanWords = 105;
// Sight rays to every cell within 25 each way of the observer.
inline constexpr int32_t kSightRaySide = 51;
inline constexpr int32_t kSightRayCenter = 25;
inline constexpr int32_t kSightRayMaxCells = 51;
// "SFWC": the 8-byte head and both grids.
inline constexpr uint32_t kFogChunkLength = 824336;
inline constexpr size_t kFogGridBytes = static_cast<size_t>(kFogGridCells) * 4;

struct FogCell {
    uint8_t visible;
    uint8_t explored;
    uint8_t recheck;
    uint8_t revealed;
};
static_assert(sizeof(FogCell) == 4);

struct EdgePiece {
    uint8_t mask;
    uint8_t mirroredX;
    uint8_t mirroredY;
    uint8_t inverted;
};

// A 96 x 72 shading picture: values 0-7 are shading levels, 8 and above the mask's own colour.
struct FogMask {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;   // top row first
    uint16_t palette[256] = {};    // in the screen's pixel layout
};

struct FogMaskSlot {
    uint8_t loaded = 0;
    std::unique_ptr<FogMask> mask;
    char name[5] = {};
};

struct RevealSpan {
    uint16_t words[kRevealSpanWords];
};

struct SightRayCell {
    int16_t x;
    int16_t y;
};

struct SightRay {
    SightRayCell cells[kSightRayMaxCells];
    int32_t count;
};

// The piece list of one block: up to four piece numbers in ring order.
struct FogBlockPieces {
    uint16_t pieces[kFogPiecesPerBlock];
    uint8_t count;
};

// Per screen colour: [0] fully grey, [1] two thirds grey, [2] one third grey, [3] the colour
// itself. Built by the first fog object with fog or shroud on; freed by FreeImages.
extern uint16_t (*gFogGreyTable)[4];

class FogOfWar {
public:
    // For the current map (gMap; no map gives a 0 x 0 map). (false, false) for a world not built
    // for play.
    FogOfWar(bool fogOn, bool shroudOn);
    // For a map of the given size in cells without asking gMap (the chunk fuzzing and grid tests).
    FogOfWar(bool fogOn, bool shroudOn, int32_t mapWidthInTiles, int32_t mapHeightInTiles);
    virtual ~FogOfWar();
    FogOfWar(const FogOfWar&) = delete;
    FogOfWar& operator=(const FogOfWar&) = delete;

    // --- flags ---
    // Cleared (never set) by a whole-map reveal.
    bool IsFogEnabled() const { return fogEnabled != 0; }
    bool IsShroudEnabled() const { return shroudEnabled != 0; }
    void SetFog(bool on) { fogEnabled = on ? 1 : 0; }
    void SetShroud(bool on) { shroudEnabled = on ? 1 : 0; }
    bool IsActive() const { return fogEnabled != 0 || shroudEnabled != 0; }
    int32_t MapWidth() const { return mapWidth; }
    int32_t MapHeight() const { return mapHeight; }
    int32_t BlocksWide() const { return blocksWide; }
    int32_t BlocksHigh() const { return blocksHigh; }

    // --- grids, reveals and queries (FogOfWar.cpp) ---
    // The radius is clamped to 6-25; the facing and shape to their ranges. True when a cell was
    // explored for the first time.
    virtual bool RevealCircle(int32_t x, int32_t y, int32_t radius, int32_t facing, int32_t shape, int32_t eyeBonus);
    virtual bool ExploreCircle(int32_t x, int32_t y, int32_t radius, int32_t facing, int32_t shape, int32_t eyeBonus);
    virtual void MarkAreaForRecheck(int32_t x, int32_t y, int32_t radius);
    virtual void HidePendingCells(int32_t x, int32_t y, int32_t width, int32_t height);
    void MarkFogBlocksChanged(int32_t x, int32_t y, int32_t width, int32_t height);
    void MarkShroudBlockChanged(int32_t x, int32_t y);
    void RefreshDisplayedFogBlock(int32_t bx, int32_t by);
    void SmoothShroudBlock(int32_t bx, int32_t by);

    virtual bool IsTileVisible(int32_t x, int32_t y) const;
    virtual bool IsTileExplored(int32_t x, int32_t y) const;
    virtual bool IsCellShown(int32_t x, int32_t y) const;
    // Fog over a rectangle of map pixels: 0 nothing fogged (or fog off), 1 all, 2 mixed.
    virtual uint16_t FogCoverOfRect(int32_t x, int32_t y, int32_t width, int32_t height) const;
    // Whether the block's first fog piece says it is wholly fogged (the terrain drawer greys it).
    virtual bool IsFogBlockHidden(int32_t bx, int32_t by) const;

    // The cells, for the loader, the drawing and tests; null outside the grid.
    FogCell* CurrentCell(int32_t x, int32_t y);
    const FogCell* CurrentCell(int32_t x, int32_t y) const;
    FogCell* DisplayedCell(int32_t x, int32_t y);
    const FogCell* DisplayedCell(int32_t x, int32_t y) const;
    bool IsFogBlockChanged(int32_t bx, int32_t by) const;
    bool IsShroudBlockChanged(int32_t bx, int32_t by) const;
    // The run list of a sight shape (radius 6-25).
    const RevealSpan& Span(int32_t shape, int32_t radius, int32_t facing) const;

    // Writes "SFWC" (head and both grids); false on a short write.
    [[nodiscard]] bool Save(FILE* file) const;
    // Reads the body after the 8-byte head; false on a short read or a damaged grid, and then
    // nothing is changed.
    [[nodiscard]] bool Load(FILE* file);
    // The same from a body in memory (kFogChunkLength - 8 bytes).
    [[nodiscard]] bool LoadBody(const uint8_t* body, size_t size);
    // After a load: flags the blocks and brings both displays up to date over the whole map.
    void RefreshAfterLoad();

    // --- line of sight (FogSight.cpp) ---
    void BuildSightRays();
    bool HasLineOfSight(int32_t targetX, int32_t targetY, int32_t observerX, int32_t observerY,
                        int16_t eyeBonus) const;
    bool RayStepClear(int32_t eyeHeight, int32_t targetHeight, int32_t count, int32_t step, int32_t x,
                      int32_t y) const;
    // Base-layer terrain height plus the sight height of a map feature standing on the cell: the
    // path grid's sight heights when the grid was made for gMap, else worked out from both.
    int32_t SightHeightAt(int32_t x, int32_t y) const;
    const SightRay& Ray(int32_t dx, int32_t dy) const;

    // --- edge pieces, block updates, masks and drawing (FogDraw.cpp) ---
    void BuildEdgePieceTable();
    [[nodiscard]] bool LoadMasks();
    void BuildShadeTables();
    // A screen pixel with each channel taken through the shade ramps at level 0 (black) to 7
    // (unchanged).
    uint16_t ShadePixel(uint16_t pixel, int32_t level, bool is555) const;
    [[nodiscard]] bool LoadMask(int32_t index);
    [[nodiscard]] bool LoadMaskBitmap(int32_t entry, FogMask& mask);
    // Releases the masks and the grey table; the owner then deletes the object.
    void FreeImages();

    virtual void UpdateFogBlocks(int32_t x, int32_t y, int32_t width, int32_t height, bool invalidate);
    virtual void UpdateShroudBlocks(int32_t x, int32_t y, int32_t width, int32_t height, bool invalidate);
    // The piece for a run of hidden ring cells from `firstHidden` to the first visible position
    // after it; -1 when the two are equal.
    static int16_t EdgePieceForRun(int32_t firstHidden, int32_t firstVisible);
    int32_t ClassifyFogBlock(int32_t tx, int32_t ty, uint16_t (&out)[kFogPiecesPerBlock]) const;
    int32_t ClassifyShroudBlock(int32_t tx, int32_t ty, uint16_t (&out)[kFogPiecesPerBlock]) const;
    // The piece list of a ring whose positions 0-7 are hidden or not (the classification's core).
    static int32_t ClassifyRing(const bool (&hidden)[8], uint16_t (&out)[kFogPiecesPerBlock]);
    const FogBlockPieces* FogPieces(int32_t bx, int32_t by) const;
    const FogBlockPieces* ShroudPieces(int32_t bx, int32_t by) const;
    const EdgePiece& PieceEntry(int32_t piece) const { return edgePieces[piece]; }
    const FogMaskSlot& MaskSlot(int32_t index) const { return masks[index]; }

    // rect: view pixels (right and bottom exclusive), null for the whole view.
    virtual void DrawFogLayer(const ViewRect* rect);
    virtual void DrawShroudLayer(const ViewRect* rect);
    void DrawFogView();
    void DrawShroudView();
    void DrawFogRect(const ViewRect& rect);
    void DrawShroudRect(const ViewRect& rect);
    void DrawFogPiece(int32_t piece, int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t viewX,
                      int32_t viewY);
    void DrawShroudPiece(int32_t piece, int32_t srcX, int32_t srcY, int32_t width, int32_t height, int32_t viewX,
                         int32_t viewY);

private:
    void InitFogState();
    void InitShroudState();
    void BuildRevealSpans();
    // The shared walk of RevealCircle and ExploreCircle.
    template <typename Handle>
    void WalkSpan(int32_t x, int32_t y, int32_t radius, int32_t facing, int32_t shape, Handle&& handle);
    static size_t GridIndex(int32_t x, int32_t y) { return static_cast<size_t>(x) * kFogGridSide + y; }
    bool OnMap(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < mapWidth && y < mapHeight; }

    // FogDraw.cpp's inner steps.
    void DrawFogBlock(const FogBlockPieces& pieces, int32_t leftCut, int32_t topCut, int32_t width, int32_t height,
                      int32_t viewX, int32_t viewY);
    void DrawShroudBlock(const FogBlockPieces& pieces, int32_t leftCut, int32_t topCut, int32_t width,
                         int32_t height, int32_t viewX, int32_t viewY);
    FogBlockPieces* MutableFogPieces(int32_t bx, int32_t by);
    FogBlockPieces* MutableShroudPieces(int32_t bx, int32_t by);
    // FogDraw.cpp's helpers: the blocks a cell rectangle meets, the lists, the masks' budget.
    struct BlockSpan {
        int32_t firstX = 0, firstY = 0, lastX = -1, lastY = -1;
    };
    static const FogCell* GridCell(const std::vector<FogCell>& grid, int32_t x, int32_t y);
    int32_t ClassifyBlock(int32_t tx, int32_t ty, bool shroud, uint16_t (&out)[kFogPiecesPerBlock]) const;
    bool BlockRange(int32_t x, int32_t y, int32_t width, int32_t height, int32_t tableBlocks, BlockSpan& span) const;
    // True when the list changed.
    static bool StorePieces(FogBlockPieces& list, const uint16_t (&pieces)[kFogPiecesPerBlock], int32_t count);
    void InvalidateBlock(int32_t bx, int32_t by) const;
    // One flagged block of a block update: its displayed cells brought up to date, then its
    // pieces reclassified, stored and (when they changed) invalidated; the flag stays set when
    // the block yields no piece.
    void UpdateBlock(int32_t bx, int32_t by, bool shroud, bool invalidate);
    template <typename DrawBlock>
    void WalkBlocks(const ViewRect& rect, DrawBlock&& draw) const;
    // Unloads masks from slot 0 up until the bytes fit the map's picture budget.
    bool MakeRoomForMask(int32_t bytes);
    void UnloadMask(int32_t index);

    EdgePiece edgePieces[kFogEdgePieceCount] = {};
    FogMaskSlot masks[kFogMaskCount];
    std::vector<FogBlockPieces> fogPieces;      // kFogPieceBlocks^2, index bx * 86 + by
    std::vector<FogBlockPieces> shroudPieces;   // kShroudPieceBlocks^2, index bx * 107 + by
    std::vector<FogCell> currentGrid;           // kFogGridCells, x-major
    std::vector<FogCell> displayedGrid;
    uint8_t fogEnabled = 0;
    uint8_t shroudEnabled = 0;
    uint16_t shadeRamp5[32][8] = {};
    uint16_t shadeRamp6[64][8] = {};
    std::vector<RevealSpan> revealSpans;        // [shape][radius - 6][facing]
    std::vector<SightRay> sightRays;            // [dx + 25][dy + 25]
    int32_t blocksWide = 0;
    int32_t blocksHigh = 0;
    int32_t mapWidth = 0;
    int32_t mapHeight = 0;
    std::vector<uint8_t> fogBlockChanged;       // kFogGridCells, index bx * 321 + by
    std::vector<uint8_t> shroudBlockChanged;
    uint8_t ringDx[9] = {};
    uint8_t ringDy[9] = {};
};

// Null outside a game.
extern FogOfWar* gFogOfWar;

// The flag queries that also answer for no object (false).
inline bool FogEnabled(const FogOfWar* fog) { return fog != nullptr && fog->IsFogEnabled(); }
inline bool ShroudEnabled(const FogOfWar* fog) { return fog != nullptr && fog->IsShroudEnabled(); }

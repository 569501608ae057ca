#pragma once
// The ground of a game or of the scenario open in the editor: the terrain piece table, the two
// block layers, the terrain picture cache, the map view with its dirty rectangles, and the frame
// that draws and presents it. One per built world, reached through gMap. Main thread only.
//
// Map.cpp: construction, the piece table, tile queries, placing pieces, the picture cache and the
// team colour ramps. MapTerrain.cpp: terrain pictures, palettes, drawing and animation.
// MapView.cpp: origin, coordinates, dirty rectangles, scrolling, the bottom panel. MapFrame.cpp:
// the per-frame render. MapChunks.cpp: the scenario chunks. MapWidgets.cpp: the on-map counters.

#include "map/MapTypes.h"
#include "map/PlacementPreview.h"

#include <cstdint>
#include <cstdio>
#include <memory>

class MapPopup;

inline constexpr int kResourceCounterCount = 4;
// Tiles of a layer each way: the tile queries answer 0 at and beyond it.
inline constexpr int kMapLayerTiles = kMapLayerBlocks * kBlockTiles;
// The terrain picture budget when no budget was computed (tests, tools).
inline constexpr int32_t kDefaultTerrainPictureBudget = 8 * 1024 * 1024;
// Attempts of one surface copy (to the screen, or inside the back buffer while scrolling) before
// the frame gives it up.
inline constexpr int kScreenCopyAttempts = 4;

class Map {
public:
    // The screen and view rectangles in pixels and the map size in tiles; the last two values are
    // not read. Loads the piece table; on failure IsTerrainLoaded stays false.
    Map(int32_t screenX, int32_t screenY, int32_t screenWidth, int32_t screenHeight, int32_t viewX, int32_t viewY,
        int32_t viewWidth, int32_t viewHeight, int32_t mapWidth, int32_t mapHeight, int32_t unused1 = 0,
        int32_t unused2 = 0);
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // --- pieces and layers ---
    // Releases the pictures, the own palette sets and the popup; the caller then deletes the map.
    void FreeTerrain();
    bool LoadPieceTable();
    // One piece of the table; the path grid's sight heights follow when the whole table is loaded.
    bool LoadPiece(const char* code, int16_t index, bool withOwnPalettes);
    bool InitPictureCache(int32_t budget);
    // Fills gTeamColourRamps (and the sprite drawer's team colours) and the grey mask, once per
    // process, and installs the sprite drawer's view size query.
    static bool BuildTeamColourRamps();
    // Shade k (0-14) of ramp r (0-7) in either pixel layout.
    static uint16_t TeamColour(int ramp, int shade, bool is555);

    bool IsTerrainLoaded() const { return mTerrainLoaded != 0; }
    bool IsWorldLoaded() const { return mWorldLoaded != 0; }
    // A generated map has no end chunk to mark it loaded; its generator marks it.
    void SetWorldLoaded() { mWorldLoaded = 1; }
    int32_t WidthInTiles() const { return mMapWidth; }
    int32_t HeightInTiles() const { return mMapHeight; }
    int16_t PieceCount() const { return mPieceCount; }

    // Tile queries; a negative tile, or one at or past kMapLayerTiles, answers 0.
    int32_t TerrainTypeAt(int32_t x, int32_t y) const;
    int32_t TerrainClassAt(int32_t x, int32_t y) const;
    int32_t TerrainHeightAt(int32_t x, int32_t y) const;
    // The base layer's height alone, the overlay not consulted (what blocks sight).
    int32_t BaseHeightAt(int32_t x, int32_t y) const;
    // Places a piece at the block of a tile (an index outside the table changes nothing); always
    // asks for a full redraw.
    bool PlacePiece(int32_t x, int32_t y, int16_t index);

    bool LoadPieceBitmaps();
    bool EnsurePieceBitmap(int16_t index);
    TerrainPicture* PieceBitmap(int16_t index);
    uint32_t BasePieceCodeAt(int32_t x, int32_t y) const;
    int16_t BasePieceAt(int32_t x, int32_t y) const;
    int16_t OverlayPieceAt(int32_t x, int32_t y) const;
    uint16_t BaseQuadrantAt(int32_t x, int32_t y) const;
    uint16_t OverlayQuadrantAt(int32_t x, int32_t y) const;
    uint16_t PieceLayout(int16_t index) const;
    int16_t FindPieceByCode(uint32_t code) const;

    const TerrainPiece& Piece(int16_t index) const { return mPieces[index]; }
    // The piece's plain palette (own or shared) in the screen's pixel format.
    const uint16_t* PiecePalette(int16_t index) const { return PaletteFor(index, 0); }
    const MapBlock& BaseBlock(int32_t bx, int32_t by) const { return mBaseLayer[bx * kMapLayerBlocks + by]; }
    const MapBlock& OverlayBlock(int32_t bx, int32_t by) const { return mOverlayLayer[bx * kMapLayerBlocks + by]; }
    int32_t PictureBudget() const { return mPictureBudget; }
    int32_t PictureBytes() const { return mPictureBytes; }
    // The fog masks share the picture budget: the fog charges their bytes (negative to give them
    // back). They stay counted through the map's own releases, which free terrain pictures only.
    void ChargeMaskBytes(int32_t bytes);
    int32_t MaskBytes() const { return mMaskBytes; }

    // --- terrain drawing and animation (MapTerrain.cpp) ---
    // Draws the terrain of a view rectangle (right and bottom exclusive), or of the whole view.
    void DrawTerrain(const ViewRect* rect);
    // Locks the back buffer (image 0) for the layers that draw straight into the view (terrain,
    // fog, shroud); false without a device or a buffer. Each successful lock is paired with
    // UnlockViewPixels.
    bool LockViewPixels();
    void UnlockViewPixels();
    // The locked buffer: null when not locked; stride in pixels.
    uint16_t* ViewPixelBuffer() const { return mBackBufferPixels; }
    int32_t ViewPixelStride() const { return mBackBufferPitch / 2; }
    int32_t ViewBufferWidth() const { return mBackBufferWidth; }
    int32_t ViewBufferHeight() const { return mBackBufferHeight; }
    bool DrawPieceBlock(int16_t index, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height, int32_t viewX,
                        int32_t viewY, int32_t layer, int32_t fogMode);
    // Reads an 8-bit BMP from an open archive entry into the picture, keeping the cache within
    // its budget; builds the piece's palettes on first use.
    bool LoadPieceBitmap(int32_t entry, TerrainPicture& picture, bool keepWithinBudget, int16_t index);
    // The animation and cache-ageing step, once per frame after the origin is committed.
    void AnimateTerrain();
    int16_t WaterFrame() const { return mWaterFrame; }
    // The scenario editor's piece grid switch; the whole view is drawn again with or without it.
    void SetTileGridVisible(bool visible) {
        mTileGridVisible = visible ? 1 : 0;
        mFullRedraw = 1;
    }
    // The frame shown at water cycle step s (0-12).
    static int32_t WaterCycleFrame(int32_t step);

    // --- view, coordinates and dirty rectangles (MapView.cpp) ---
    bool SetViewOrigin(int32_t x, int32_t y);
    bool ScrollTo(int32_t x, int32_t y) { return SetViewOrigin(x, y); }
    bool CenterViewOn(int32_t x, int32_t y);
    void CommitViewOrigin();
    // The world builders place the view by writing the origin and the pending origin together
    // (clamped as SetViewOrigin clamps).
    void PlaceView(int32_t x, int32_t y);
    // Mode 0 tiles; modes 1 and 2 pixels.
    int32_t ViewOriginX(int32_t mode) const;
    int32_t ViewOriginY(int32_t mode) const;
    int32_t ViewCenterX() const { return mOriginX + mViewTilesX / 2; }
    int32_t ViewCenterY() const { return mOriginY + mViewTilesY / 2; }
    int32_t ViewWidthInTiles() const { return mViewTilesX; }
    int32_t ViewHeightInTiles() const { return mViewTilesY; }
    int32_t ViewWidthInPixels() const { return mViewWidth; }
    int32_t ViewHeightInPixels() const { return mViewHeight; }
    int32_t PendingOriginX() const { return mPendingOriginX; }
    int32_t PendingOriginY() const { return mPendingOriginY; }
    int32_t PreviousOriginX() const { return mPreviousOriginX; }
    int32_t PreviousOriginY() const { return mPreviousOriginY; }
    int32_t GetScreenWidth() const { return mScreenWidth; }

    void ScreenToTile(int32_t viewX, int32_t viewY, int32_t* tileX, int32_t* tileY) const;
    void ViewPixelToWorldPixel(int32_t viewX, int32_t viewY, int32_t* mapX, int32_t* mapY) const;
    static void TileToPixelCenter(int32_t tileX, int32_t tileY, int32_t* mapX, int32_t* mapY);
    void TileToViewPixel(int32_t tileX, int32_t tileY, int32_t* viewX, int32_t* viewY) const;
    static void PixelToTile(int32_t mapX, int32_t mapY, int32_t* tileX, int32_t* tileY);

    void RequestFullRedraw() { mFullRedraw = 1; }
    bool IsFullRedrawRequested() const { return mFullRedraw != 0; }
    bool IsDirtyPending() const { return mDirtyPending != 0; }
    void InvalidateRect(int32_t x, int32_t y, int32_t width, int32_t height, bool merge);
    void MergeDirtyRects();
    // The listed rectangles still in use, for the frame and for tests.
    int16_t DirtyCount() const { return mDirtyCount; }
    const DirtyRect& DirtyEntry(int16_t i) const { return mDirtyRects[i]; }
    bool DirtyEntryInUse(int16_t i) const { return mDirtyRectUsed[i] != 0; }
    bool ScrollView();
    void SetBottomPanelImage(int32_t image, int32_t width, int32_t height);
    void DrawBottomPanel(int32_t x, int32_t y, int32_t width, int32_t height);

    // --- frame (MapFrame.cpp) ---
    bool RenderFrame(int32_t unused, int32_t x, int32_t y, int32_t width, int32_t height);
    // Whether the last frame's copies to the screen all succeeded.
    bool LastCopySucceeded() const { return mLastCopyOk != 0; }

    // --- scenario chunks (MapChunks.cpp) ---
    // Map size from a scenario header chunk (its 8-byte head included); -1 for a size that is not
    // 64, 128, 192 or 256 tiles each way (the map then keeps its size).
    int32_t SetSizeFromHeader(const uint8_t* header, size_t size);
    int32_t WriteSizeToHeader(uint8_t* header, size_t size) const;
    int32_t WriteBlockChunk(FILE* file) const;
    // Reads the body of a chunk whose head has been read. "MAPH" is validated whole before it
    // replaces the layers; 0, or -1 for a damaged chunk (the layers then stay as they were).
    int32_t ReadScenarioChunk(const char* tag, FILE* file, int16_t quarterTurns, bool templateFlag);
    int32_t SkipBlockChunk(const char* tag, FILE* file);
    int32_t ResetBlocks();
    // The editor's and the minimap's size class: 0-3 for widths 64, 128, 192, 256.
    int16_t SizeClass() const { return mSizeClass; }
    // Blocks of the map: (size - 1) / 10 + 1 each way, never more than a layer holds.
    int32_t BlockColumns() const { return BlocksFor(mMapWidth); }
    int32_t BlockRows() const { return BlocksFor(mMapHeight); }
    // Whether a block record may stand in a layer: a piece of the table (none only in the
    // overlay), a quadrant its layout has, and a frame count the animation can use.
    static bool IsValidBlock(const MapBlock& block, bool overlay);

    // --- scenario object chunks (MapObjectChunks.cpp) ---
    // The body a chunk of the tag holds on this map ("MAPH" from the map size, never from its
    // length field); -1 for a tag the map does not read.
    int32_t ScenarioChunkBodySize(const char* tag) const;
    // Whether a whole body may be applied: its size, and the owners, controllers, counts, tiles
    // and type rows it carries in range. Unknown tags are valid (nothing is read).
    bool IsValidScenarioChunk(const char* tag, const uint8_t* body, size_t size) const;
    // Validates one body, then applies it; -1 with nothing changed for a damaged body.
    int32_t ApplyScenarioChunk(const char* tag, const uint8_t* body, size_t size, int16_t quarterTurns,
                               bool templateFlag);
    // One quarter turn of a tile about the block grid's extent (10 x the block columns), the same
    // turn the blocks take: (extent - 1 - y, x). False when the turned tile is off the map.
    bool TurnTile(int32_t* tileX, int32_t* tileY) const;

    // --- on-map widgets (MapWidgets.cpp) ---
    // Each draws its widget's part inside a view rectangle (-1 values stand for the view's), its
    // glyphs clipped to the part of the widget inside it. Called by the frame after the shroud.
    void DrawArmySizeCounter(int32_t x, int32_t y, int32_t width, int32_t height);
    void DrawResourceCounters(int32_t x, int32_t y, int32_t width, int32_t height);
    void DrawCountdown(int32_t x, int32_t y, int32_t width, int32_t height);
    void DrawPlayerScores(int32_t x, int32_t y, int32_t width, int32_t height);
    // All four in their order.
    void DrawWidgets(int32_t x, int32_t y, int32_t width, int32_t height);
    // The widget's rectangle into the dirty list (merged). The army counter's numbers changed.
    void InvalidateArmySizeCounter();
    // Counter 0-3, or all four for -1; nothing while the layout is 0 or for other numbers.
    void InvalidateResourceCounters(int counter);
    // The counters invalidated since the last call as bits 0-3, clearing them.
    uint8_t TakeDirtyResourceCounters();
    // Only while the clock runs.
    void InvalidateCountdown();
    // Only while the table is shown.
    void InvalidatePlayerScores();
    // Invalidates the places of the counters, the countdown and the score table that are shown.
    void InvalidateAllWidgets();
    // Layout 0 hides the resource counters, 1-5 place them (other values change nothing); the
    // position table follows the screen width. The old places and the new are invalidated.
    void SetResourceCounterLayout(int32_t layout);
    int32_t ResourceCounterLayout() const { return mResourceCounterLayout; }
    bool UsesWideCounterTable() const { return mWideCounterTable != 0; }

    // The countdown clock on the game clock: seconds above 5940 (99 minutes) count as 5940, and
    // at zero the switch (>= 0) is set on in the event system.
    void StartCountdown(int32_t seconds, int16_t switchNumber);
    // Frame step while the clock runs.
    void AdvanceCountdown();
    // Elapsed time and reference both become the game clock; a StartCountdown follows.
    void ResyncCountdownClock();
    void SetCountdownElapsed(int32_t ms) { mCountdownElapsed = ms; }
    void SetCountdownLimit(int32_t ms) { mCountdownLimit = ms; }
    int32_t CountdownLimit() const { return mCountdownLimit; }
    int32_t CountdownElapsed() const { return mCountdownElapsed; }
    bool IsCountdownRunning() const { return mCountdownRunning != 0; }
    int16_t CountdownSwitch() const { return mCountdownSwitch; }

    void ShowPlayerScores(bool show) { mScoresShown = show ? 1 : 0; }
    bool ArePlayerScoresShown() const { return mScoresShown != 0; }
    // Copies the six scores (-1: the player has no row) and invalidates the table.
    void SetPlayerScores(const int16_t (&scores)[6]);
    int16_t PlayerScore(int player) const { return player >= 0 && player < 6 ? mScores[player] : -1; }

    MapPopup* Popup() const { return mPopup; }
    // Takes the panel (the map owns it from now on) when none is attached, and redraws the view;
    // with a panel attached already the new one is deleted and the old one stays.
    void AttachPopup(MapPopup* panel);
    // Deletes the attached panel, if any, and redraws the view.
    void ClosePopup();

    // --- placement preview (PlacementPreview.cpp) ---
    // Switches the ghost of the code on or off (off also clears the placer); the range circle is
    // switched off either way. Returns whether the preview is now on.
    bool SetPlacementPreview(bool on, uint32_t code, int32_t frame, int32_t facing, const GameObject* placer);
    // Limits the placement to radius tiles around a tile.
    bool SetPlacementRange(int32_t radius, int32_t tileX, int32_t tileY);
    bool IsInPlacementRange(int32_t viewX, int32_t viewY) const;
    bool IsPlacementPreviewActive() const { return mPlacement.active != 0; }
    // The ghost under the mouse, its grid and the wall line's ghosts; once per frame while on.
    bool DrawPlacementPreview();
    // The lines of the footprint's cells around the snapped view point (x, y).
    bool DrawPlacementGrid(const PlacementFootprint& footprint, int32_t x, int32_t y, bool isUnit);
    // Marks the area the ghost was last drawn over, so that the layers under it are drawn again.
    void InvalidatePlacementPreview();
    const PlacementPreview& GetPlacementPreview() const { return mPlacement; }

private:
    struct LayerBlocks {
        MapBlock blocks[kMapLayerBlocks * kMapLayerBlocks];
    };

    static int32_t BlockIndex(int32_t bx, int32_t by) { return bx * kMapLayerBlocks + by; }
    static int32_t BlocksFor(int32_t tiles) {
        const int32_t blocks = (tiles - 1) / kBlockTiles + 1;
        return blocks < 1 ? 1 : (blocks > kMapLayerBlocks ? kMapLayerBlocks : blocks);
    }
    // The piece cell a tile reads in a layer; null when the layer has no piece there.
    const PieceCell* CellAt(const MapBlock* layer, int32_t x, int32_t y) const;
    const PieceCell* QueryCell(int32_t x, int32_t y) const;
    void PlaceInLayer(MapBlock* layer, int32_t bx, int32_t by, int16_t index, uint8_t quadrant);
    // The base layer's heights under a rectangle of cells changed: the path grid made for this
    // map works its sight heights out again there.
    void BaseHeightsChanged(int32_t x, int32_t y, int32_t width, int32_t height) const;
    void AllBaseHeightsChanged() const { BaseHeightsChanged(0, 0, kMapLayerTiles, kMapLayerTiles); }
    void DrawLayerBlock(const MapBlock& block, int32_t bx, int32_t by, const ViewRect& rect, int32_t layer,
                        bool fog);
    bool EvictForPicture(int32_t bytes);
    void ReleasePicture(TerrainPiece& piece);
    void ReleaseAllPictures();
    void BuildPalettes(uint16_t (&palettes)[kTerrainPaletteCount][256], const uint8_t* bmpPalette);
    const uint16_t* PaletteFor(int16_t index, int32_t palette) const;
    void InvalidateBoxEdges(const int16_t (&box)[4]);
    // One copy of a back-buffer rectangle to the primary surface at the client origin, retried a
    // bounded number of times while busy or lost.
    bool CopyViewToScreen(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void DrawMapLayers(const ViewRect* rect, int32_t x, int32_t y, int32_t width, int32_t height);
    // Reads the two layers of a "MAPH" body into scratch grids, turned when asked; false for a
    // short or damaged body. The appliers take bodies already validated.
    bool ReadBlockLayers(const uint8_t* body, size_t size, int16_t quarterTurns, LayerBlocks& base,
                         LayerBlocks& overlay) const;
    void ApplyBlockChunk(const uint8_t* body, size_t size, int16_t quarterTurns);
    void ApplyFeatureChunk(const uint8_t* body, int16_t quarterTurns, bool templateFlag);

    uint16_t* mBackBufferPixels = nullptr;
    int32_t mBackBufferPitch = 0;
    int32_t mBackBufferWidth = 0;
    int32_t mBackBufferHeight = 0;
    int16_t mPieceCount = 0;
    std::unique_ptr<TerrainPiece[]> mPieces;     // kMapPieceSlots
    MapBlock mBaseLayer[kMapLayerBlocks * kMapLayerBlocks] = {};
    MapBlock mOverlayLayer[kMapLayerBlocks * kMapLayerBlocks] = {};
    uint8_t mSharedPalettesBuilt = 0;
    uint16_t mSharedPalettes[kTerrainPaletteCount][256] = {};
    std::unique_ptr<PiecePaletteSet> mPiecePalettes[kMapPieceSlots];
    int32_t mPictureBudget = 0;
    int32_t mPictureBytes = 0;
    int32_t mMaskBytes = 0;        // the fog masks' share of mPictureBytes
    uint32_t mNextAgeingTime = 0;
    uint8_t mTerrainLoaded = 0;
    uint8_t mWorldLoaded = 0;
    uint8_t mFullRedraw = 1;
    uint8_t mDirtyPending = 0;
    int16_t mDirtyCount = 0;
    DirtyRect mDirtyRects[kMapDirtySlots] = {};
    uint8_t mDirtyRectUsed[kMapDirtySlots] = {};
    int32_t mScreenX = 0, mScreenY = 0, mScreenWidth = 0, mScreenHeight = 0;
    int32_t mViewX = 0, mViewY = 0, mViewWidth = 0, mViewHeight = 0;
    int32_t mMapWidth = 0, mMapHeight = 0;
    int32_t mPendingOriginX = 0, mPendingOriginY = 0;
    int32_t mOriginX = 0, mOriginY = 0;
    int32_t mViewTilesX = 0, mViewTilesY = 0;
    int32_t mPreviousOriginX = -1, mPreviousOriginY = -1;
    int32_t mPreviousFineX = 0, mPreviousFineY = 0, mFineX = 0, mFineY = 0;
    int16_t mSizeClass = 0;
    uint8_t mDragBoxShown = 0;
    int16_t mDragBox[4] = {};
    uint8_t mPreviousDragBoxShown = 0;
    int16_t mPreviousDragBox[4] = {};
    int32_t mBottomPanelImage = -1;
    int32_t mBottomPanelWidth = 0, mBottomPanelHeight = 0;
    int32_t mResourceCounterLayout = 4;
    uint8_t mTileGridVisible = 0;
    MapPopup* mPopup = nullptr;
    uint8_t mWaterAnimation = 0;
    int16_t mWaterFrame = 0;
    uint32_t mWaterNextTime = 0;
    uint8_t mDirtyResourceCounters = 0;
    // --- on-map widget state (MapWidgets.cpp) ---
    // The clock's and the table's places follow the screen width at construction.
    void PlaceWidgets();
    uint8_t mWideCounterTable = 0;
    int16_t mClockX = 370, mClockY = 5, mClockWidth = 60, mClockHeight = 20;
    uint8_t mCountdownRunning = 0;
    int16_t mCountdownSwitch = -1;
    int32_t mCountdownReference = 0;
    int32_t mCountdownElapsed = -1;
    int32_t mCountdownLimit = 0;
    uint8_t mScoresShown = 0;
    int16_t mScores[6] = {-1, -1, -1, -1, -1, -1};
    int16_t mTableX = 730, mTableY = 60, mTableWidth = 60, mTableHeight = 125;
    uint8_t mLastCopyOk = 1;
    // --- placement preview (PlacementPreview.cpp) ---
    PlacementPreview mPlacement;
};

// Null when no world exists.
extern Map* gMap;

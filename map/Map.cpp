/*
 * Keeps a map's base and overlay block layers, the terrain pieces those blocks refer to, and a
 * byte-budgeted cache of the pieces' pictures. A tile query finds the block, then the cell inside
 * its piece, and prefers the overlay where it is not transparent. The constructor loads the piece
 * table before it sets up the cache, while pictures are loaded later on request. Placing a base
 * piece or reloading the table also reports changed heights, because the path grid holds sight
 * heights of its own.
 */
#include "map/Map.h"

#include "engine/archive/ArchiveManager.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/GameState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteFrameDecoder.h"
#include "map/MapPopup.h"
#include "platform/win/PlatformClock.h"
#include "rules/MemoryBudgets.h"
#include "world/InterfaceHooks.h"
#include "world/PathGrid.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

Map* gMap = nullptr;
GAME_STATE(gMap);

namespace {

constexpr const char* kTerrainArchive = "Terrain.xcr";
constexpr uint32_t kAgeingIntervalMs = 10000;
constexpr int16_t kPieceLoadProgress = 10;
constexpr uint32_t kClearOverlayCode = 0x58584F54;   // "TOXX"

// Start colour and step of each team colour ramp, 8-bit channels.
struct RampRow {
    // Shade k of a channel is its start plus k steps. TeamColour does not clamp, so the last shade
    // of a row must stay within 255 or it spills out of its bit field.
    int r0, g0, b0, dr, dg, db;
};
constexpr RampRow kTeamColourRampRows[kTeamColourRampCount] = {
    {40, 0, 0, 7, 3, 3},   {0, 20, 50, 3, 4, 7},   {0, 40, 0, 2, 7, 3},   {40, 3, 40, 6, 3, 6},
    {0, 0, 0, 5, 5, 5},    {50, 40, 0, 6, 5, 0},   {40, 40, 40, 4, 4, 4}, {60, 60, 0, 11, 11, 0},
};

// The ramps are globals shared by successive maps, so the pixel format is read only when they are
// first built.
bool gTeamColourRampsBuilt = false;
PROGRAM_STATE(gTeamColourRampsBuilt);

// Callback for the sprite drawer. Either pointer may be null, and without a map the outputs are
// left untouched.
bool MapViewSize(int32_t* width, int32_t* height) {
    if (gMap == nullptr) return false;
    if (width) *width = gMap->ViewWidthInPixels();
    if (height) *height = gMap->ViewHeightInPixels();
    return true;
}

uint32_t UpperCode(uint32_t code) {
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        // The unsigned cast keeps bytes above 127 from reaching toupper as negative values, which
        // it does not accept.
        const auto c = static_cast<unsigned char>((code >> (8 * i)) & 0xFF);
        out |= static_cast<uint32_t>(std::toupper(c)) << (8 * i);
    }
    return out;
}

bool InLayer(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < kMapLayerTiles && y < kMapLayerTiles; }

}  // namespace

// The last two parameters are ignored. If the piece table fails to load, construction stops early:
// the view size, overlay and widgets are set up, but the picture cache is not and mTerrainLoaded
// is not set to 1.
Map::Map(int32_t screenX, int32_t screenY, int32_t screenWidth, int32_t screenHeight, int32_t viewX, int32_t viewY,
         int32_t viewWidth, int32_t viewHeight, int32_t mapWidth, int32_t mapHeight, int32_t, int32_t)
    : mPieces(std::make_unique<TerrainPiece[]>(kMapPieceSlots)),
      mScreenX(screenX),
      mScreenY(screenY),
      mScreenWidth(screenWidth),
      mScreenHeight(screenHeight),
      mViewX(viewX),
      mViewY(viewY),
      mViewWidth(viewWidth),
      mViewHeight(viewHeight),
      mMapWidth(mapWidth),
      mMapHeight(mapHeight) {
    mNextAgeingTime = PlatformTimeMs() + kAgeingIntervalMs;
    // The view's size in tiles follows from its pixels alone, so a map whose terrain failed to
    // load still answers for its view.
    mViewTilesX = (mViewWidth - (kTileWidth - 1)) / kTileWidth + 1;
    // Assuming 24-pixel tiles, 480 pixels give 457 / 24 + 1 = 20 rows and 470 give 447 / 24 + 1 =
    // 19. A last row lacking more than one pixel is not counted.
    mViewTilesY = (mViewHeight - (kTileHeight - 1)) / kTileHeight + 1;
    // An empty overlay block needs -1, since 0 is a valid piece index and would hide the base
    // layer.
    for (MapBlock& block : mOverlayLayer) block.piece = -1;
    PlaceWidgets();
    (void)BuildTeamColourRamps();
    if (!LoadPieceTable()) return;
    const int32_t budget = gMemoryBudgets.mapBitmaps > 0 ? gMemoryBudgets.mapBitmaps : kDefaultTerrainPictureBudget;
    (void)InitPictureCache(budget);
    mTerrainLoaded = 1;
    mWaterAnimation = 1;
    mWaterFrame = 0;
    mWaterNextTime = 0;
}

Map::~Map() {
    delete mPopup;
    mPopup = nullptr;
    // A grid that outlives its map must not read the map's heights on its next occupant write.
    if (gPathGrid != nullptr && gPathGrid->GetMap() == this) gPathGrid->DetachMap();
}

// Drops pictures and palettes but keeps the piece table and the layers, so height and terrain
// queries still answer afterwards.
void Map::FreeTerrain() {
    mTerrainLoaded = 0;
    delete mPopup;
    mPopup = nullptr;
    ReleaseAllPictures();
    for (auto& set : mPiecePalettes) set.reset();
}

// Loading stops at the first piece that fails. Slots filled before that keep their pieces, but
// mPieceCount stays 0.
bool Map::LoadPieceTable() {
    ReleaseAllPictures();
    for (int i = 0; i < kMapPieceSlots; ++i) mPieces[i] = TerrainPiece{};
    mPieceCount = 0;
    for (auto& set : mPiecePalettes) set.reset();
    gInterfaceHooks->SetLoadingProgress(kPieceLoadProgress);
    bool ok = true;
    for (int16_t i = 0; i < kMapPieceCount && ok; ++i) {
        ok = LoadPiece(kTerrainPieceCodes[i], i, kTerrainPieceOwnPalettes[i]);
    }
    if (ok) mPieceCount = kMapPieceCount;
    // Needed on failure too, because the old pieces, and their heights with them, were wiped
    // above.
    AllBaseHeightsChanged();
    return ok;
}

bool Map::LoadPiece(const char* code, int16_t index, bool withOwnPalettes) {
    if (code == nullptr || index < 0 || index >= kMapPieceSlots || gArchives == nullptr) return false;
    char name[16];
    std::snprintf(name, sizeof name, "%s.ter", code);
    const int32_t handle = gArchives->OpenEntry(kTerrainArchive, name);
    if (handle < 0) return false;
    if (withOwnPalettes) {
        mPiecePalettes[index] = std::make_unique<PiecePaletteSet>();
    } else {
        mPiecePalettes[index].reset();
    }
    uint8_t record[kTerrainPieceSize];
    bool ok = gArchives->VerifyEntry(handle) &&
              gArchives->ReadEntry(handle, record, static_cast<int32_t>(kTerrainPieceSize)) ==
                  static_cast<int32_t>(kTerrainPieceSize);
    // Closed before the result is judged, so a failed read or decode does not leak the handle.
    gArchives->CloseEntry(handle);
    TerrainPiece piece;
    ok = ok && DecodeTerrainPiece(record, sizeof record, piece) && IsUsableTerrainPiece(piece);
    if (!ok) {
        mPiecePalettes[index].reset();
        return false;
    }
    // The slot is written only after the record has been read in full, decoded and accepted. A
    // failure therefore leaves the slot's earlier piece in place, though its palettes are gone.
    mPieces[index] = std::move(piece);
    return true;
}

bool Map::InitPictureCache(int32_t budget) {
    ReleaseAllPictures();
    mPictureBudget = budget;
    // Fog mask bytes count against the same budget, so an empty cache starts at mMaskBytes and not
    // at zero.
    mPictureBytes = mMaskBytes;
    return true;
}

// A negative amount gives bytes back, limited to what is charged: with 300 charged, -500 becomes
// -300 and the mask total ends at 0. Both totals move together, so mPictureBytes keeps including
// the masks. Nothing is evicted here, even if the charge passes the budget.
void Map::ChargeMaskBytes(int32_t bytes) {
    // A fog that outlives its map may give back more than this map was charged.
    const int32_t taken = std::max(bytes, -mMaskBytes);
    mMaskBytes += taken;
    mPictureBytes += taken;
}

// Packs one shade into 16 bits, 5-5-5 with the top bit set or 5-6-5. Ramp 0, shade 2 has red 40 +
// 2 * 7 = 54, green 6 and blue 6, which gives 0x9800 in the first format and 0x3020 in the second.
// An index out of range gives 0.
uint16_t Map::TeamColour(int ramp, int shade, bool is555) {
    if (ramp < 0 || ramp >= kTeamColourRampCount || shade < 0 || shade >= kTeamColourRampShades) return 0;
    const RampRow& row = kTeamColourRampRows[ramp];
    const int red = row.r0 + shade * row.dr;
    const int green = row.g0 + shade * row.dg;
    const int blue = row.b0 + shade * row.db;
    if (is555) return static_cast<uint16_t>(0x8000 | (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3);
    return static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
}

bool Map::BuildTeamColourRamps() {
    // The sprite drawer's default clip asks the map for its view on every map, not only the first.
    gSpriteMapViewSize = MapViewSize;
    if (gTeamColourRampsBuilt) return true;
    gTeamColourRampsBuilt = true;
    const bool is555 = gGraphics != nullptr && gGraphics->Is555();
    gGreyMask = is555 ? 0xC210 : 0x8410;
    static_assert(kTeamColourRows == kTeamColourRampCount && kTeamColourShades == kTeamColourRampShades,
                  "the sprite drawer reads the map's ramps row by row");
    for (int r = 0; r < kTeamColourRampCount; ++r) {
        for (int k = 0; k < kTeamColourRampShades; ++k) {
            gTeamColourRamps[r][k] = TeamColour(r, k, is555);
            gTeamColours[r][k] = gTeamColourRamps[r][k];
        }
    }
    return true;
}

// --- tile queries ---

const PieceCell* Map::CellAt(const MapBlock* layer, int32_t x, int32_t y) const {
    // There is no bounds check here, so callers must have passed InLayer first.
    const MapBlock& block = layer[BlockIndex(x / kBlockTiles, y / kBlockTiles)];
    if (block.piece < 0 || block.piece >= kMapPieceSlots) return nullptr;
    // A piece spans two blocks each way and the quadrant tells which part this block shows: bit 0
    // picks the right half, bit 1 the lower half. With quadrant 3, offset (1, 2) in the block
    // reads cell (kBlockTiles + 1, kBlockTiles + 2).
    const int32_t cx = x % kBlockTiles + ((block.quadrant & 1) ? kBlockTiles : 0);
    const int32_t cy = y % kBlockTiles + ((block.quadrant & 2) ? kBlockTiles : 0);
    return &mPieces[block.piece].Cell(cx, cy);
}

// The result is null off the layer, or where no valid base piece lies beneath an empty or
// transparent overlay. The terrain getters below turn that null into 0.
const PieceCell* Map::QueryCell(int32_t x, int32_t y) const {
    if (!InLayer(x, y)) return nullptr;
    const PieceCell* over = CellAt(mOverlayLayer, x, y);
    if (over != nullptr && over->groundType != kTransparentGroundType) return over;
    return CellAt(mBaseLayer, x, y);
}

int32_t Map::TerrainTypeAt(int32_t x, int32_t y) const {
    const PieceCell* cell = QueryCell(x, y);
    return cell ? cell->groundType : 0;
}

int32_t Map::TerrainClassAt(int32_t x, int32_t y) const {
    const PieceCell* cell = QueryCell(x, y);
    return cell ? cell->terrainClass : 0;
}

int32_t Map::TerrainHeightAt(int32_t x, int32_t y) const {
    const PieceCell* cell = QueryCell(x, y);
    return cell ? cell->height : 0;
}

// Ignores the overlay, unlike TerrainHeightAt, so the two can differ on a tile with an opaque
// overlay cell.
int32_t Map::BaseHeightAt(int32_t x, int32_t y) const {
    if (!InLayer(x, y)) return 0;
    const PieceCell* cell = CellAt(mBaseLayer, x, y);
    return cell ? cell->height : 0;
}

uint32_t Map::BasePieceCodeAt(int32_t x, int32_t y) const {
    const int16_t piece = BasePieceAt(x, y);
    return piece >= 0 && piece < kMapPieceSlots ? mPieces[piece].code : 0;
}

// Off the layer this answers 0, which is also a valid piece index, so BasePieceCodeAt gives slot
// 0's code there. The overlay query answers -1 instead.
int16_t Map::BasePieceAt(int32_t x, int32_t y) const {
    if (!InLayer(x, y)) return 0;
    return mBaseLayer[BlockIndex(x / kBlockTiles, y / kBlockTiles)].piece;
}

int16_t Map::OverlayPieceAt(int32_t x, int32_t y) const {
    if (!InLayer(x, y)) return -1;
    return mOverlayLayer[BlockIndex(x / kBlockTiles, y / kBlockTiles)].piece;
}

uint16_t Map::BaseQuadrantAt(int32_t x, int32_t y) const {
    if (!InLayer(x, y)) return 0;
    return mBaseLayer[BlockIndex(x / kBlockTiles, y / kBlockTiles)].quadrant;
}

uint16_t Map::OverlayQuadrantAt(int32_t x, int32_t y) const {
    if (!InLayer(x, y)) return 0;
    return mOverlayLayer[BlockIndex(x / kBlockTiles, y / kBlockTiles)].quadrant;
}

uint16_t Map::PieceLayout(int16_t index) const {
    return index >= 0 && index < kMapPieceSlots ? mPieces[index].layout : 0;
}

// Searches every slot, not just the first mPieceCount, and the lowest index wins when codes
// repeat.
int16_t Map::FindPieceByCode(uint32_t code) const {
    for (int16_t i = 0; i < kMapPieceSlots; ++i) {
        if (mPieces[i].code == code) return i;
    }
    return -1;
}

// --- placing pieces ---

void Map::PlaceInLayer(MapBlock* layer, int32_t bx, int32_t by, int16_t index, uint8_t quadrant) {
    // Only the upper edge needs testing, as PlacePiece passes an in-layer block plus 0 or 1. The
    // part of a large piece that hangs over the right or bottom edge is dropped.
    if (bx >= kMapLayerBlocks || by >= kMapLayerBlocks) return;
    const TerrainPiece& piece = mPieces[index];
    MapBlock& block = layer[BlockIndex(bx, by)];
    block.piece = index;
    block.quadrant = quadrant;
    block.animated = piece.animated;
    block.frame = 0;
    block.frameCount = piece.frameCount;
    block.layout = piece.layout;
    block.nextFrameTime = 0;
}

void Map::BaseHeightsChanged(int32_t x, int32_t y, int32_t width, int32_t height) const {
    if (gPathGrid != nullptr && gPathGrid->GetMap() == this) gPathGrid->RefreshSightHeights(x, y, width, height);
}

// Returns true even when the position or index is rejected, so the result does not tell whether
// anything was placed. The full redraw is requested in either case.
bool Map::PlacePiece(int32_t x, int32_t y, int16_t index) {
    mFullRedraw = 1;
    if (!InLayer(x, y) || index < 0 || index >= kMapPieceSlots) return true;
    const int32_t bx = x / kBlockTiles;
    const int32_t by = y / kBlockTiles;
    const uint32_t code = mPieces[index].code;
    // Codes hold their first letter in the lowest byte, so bits 8 to 15 are the second letter. An
    // O there, in either case, sends the piece to the overlay.
    const char second = static_cast<char>((code >> 8) & 0xFF);
    MapBlock* layer = (second == 'O' || second == 'o') ? mOverlayLayer : mBaseLayer;
    // The clearing piece empties just the one block under the tile. Other blocks of a larger
    // overlay piece stay as they are.
    if (UpperCode(code) == kClearOverlayCode) {
        layer[BlockIndex(bx, by)].piece = -1;
        return true;
    }
    PlaceInLayer(layer, bx, by, index, 0);
    // Layout 0 covers one block, 2 adds the block to the right, 3 adds the block below, and any
    // other value fills two by two. The last argument is the quadrant that CellAt decodes.
    switch (mPieces[index].layout) {
        case 0:
            break;
        case 2:
            PlaceInLayer(layer, bx + 1, by, index, 1);
            break;
        case 3:
            PlaceInLayer(layer, bx, by + 1, index, 2);
            break;
        default:
            PlaceInLayer(layer, bx + 1, by, index, 1);
            PlaceInLayer(layer, bx, by + 1, index, 2);
            PlaceInLayer(layer, bx + 1, by + 1, index, 3);
            break;
    }
    // Covers the largest layout whatever was placed, and must follow the writes so that the grid
    // does not pick up the old heights. Overlay pieces are left out because sight heights come
    // from the base layer.
    if (layer == mBaseLayer) BaseHeightsChanged(bx * kBlockTiles, by * kBlockTiles, 2 * kBlockTiles, 2 * kBlockTiles);
    return true;
}

// --- picture cache ---

void Map::ReleasePicture(TerrainPiece& piece) {
    if (piece.pictureLoaded != 0 && piece.picture) {
        // Counts one byte per pixel, so a 64 by 48 picture gives back 3072. Loading must charge
        // the same amount or the total drifts.
        mPictureBytes -= piece.picture->width * piece.picture->height;
    }
    piece.picture.reset();
    piece.pictureLoaded = 0;
}

void Map::ReleaseAllPictures() {
    for (int i = 0; i < kMapPieceSlots; ++i) ReleasePicture(mPieces[i]);
    // Masks are not owned by the pieces, so their share stays charged.
    mPictureBytes = mMaskBytes;
}

// Unloads pictures until the new one fits: with a budget of 1000 and 900 in use, a request for 200
// evicts until at most 800 remain. The sum is 64-bit so that it cannot overflow. It fails once no
// picture is left to drop, for instance when the masks and the request alone exceed the budget.
bool Map::EvictForPicture(int32_t bytes) {
    while (static_cast<int64_t>(mPictureBytes) + bytes > mPictureBudget) {
        int32_t victim = -1;
        for (int32_t i = 0; i < kMapPieceSlots; ++i) {
            if (mPieces[i].pictureLoaded == 0) continue;
            // The highest idle count goes first, and on a tie the lowest index.
            if (victim < 0 || mPieces[i].idleCount > mPieces[victim].idleCount) victim = i;
        }
        if (victim < 0) return false;
        ReleasePicture(mPieces[victim]);
    }
    return true;
}

bool Map::EnsurePieceBitmap(int16_t index) {
    if (index < 0 || index >= kMapPieceSlots) return false;
    TerrainPiece& piece = mPieces[index];
    if (piece.pictureLoaded != 0) {
        // Each request resets the idle count, which puts pieces in use last in line for eviction.
        piece.idleCount = 0;
        return true;
    }
    if (gArchives == nullptr) return false;
    char name[16];
    std::snprintf(name, sizeof name, "%s.BMP", FourCharCodeText(piece.code).c_str());
    const int32_t handle = gArchives->OpenEntry(kTerrainArchive, name);
    if (handle < 0) return false;
    // Loaded into a separate object and handed to the piece only on success, so pictureLoaded is
    // never set for a half-read picture.
    auto picture = std::make_unique<TerrainPicture>();
    const bool ok = LoadPieceBitmap(handle, *picture, true, index);
    gArchives->CloseEntry(handle);
    if (!ok) {
        piece.picture.reset();
        return false;
    }
    piece.picture = std::move(picture);
    piece.pictureLoaded = 1;
    piece.idleCount = 0;
    return true;
}

// The piece keeps ownership. The pointer dies when the picture is released, so do not hold it
// across calls that may evict or free pictures.
TerrainPicture* Map::PieceBitmap(int16_t index) {
    if (!EnsurePieceBitmap(index)) return nullptr;
    return mPieces[index].picture.get();
}

// Preloads the pictures used by the map's blocks. A piece that fails is skipped and the result is
// still true; a later PieceBitmap call tries it again. Repeated pieces cost little, as a loaded
// one returns at once.
bool Map::LoadPieceBitmaps() {
    const int32_t columns = BlockColumns();
    const int32_t rows = BlockRows();
    for (int32_t by = 0; by < rows; ++by) {
        for (int32_t bx = 0; bx < columns; ++bx) {
            (void)EnsurePieceBitmap(mBaseLayer[BlockIndex(bx, by)].piece);
            const int16_t over = mOverlayLayer[BlockIndex(bx, by)].piece;
            if (over != -1) (void)EnsurePieceBitmap(over);
        }
    }
    return true;
}

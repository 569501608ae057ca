/*
 * Paints the minimap as a stack of 128 x 128 images, each shown by an overlay at the same screen
 * position, so one layer can be redrawn without touching the others. Create loads the images,
 * converts the colours and makes the overlays; until then the draw calls return without drawing.
 * Terrain, unexplored cells and fog go cell by cell through SampledPixel, while units, buildings,
 * features and markers are marks scaled by MarkPixel onto a fresh copy of the blank template. The
 * fog layer is computed from the terrain layer's pixels, so the terrain must be rendered first.
 * All of it shares gMinimap.
 */
#include "gameui/Minimap.h"

#include "engine/core/DisplayWidth.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/GameState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/gfx/Overlay.h"
#include "engine/ui/InterfaceManager.h"
#include "engine/ui/InterfaceRecords.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/Scene.h"
#include "net/PlayerState.h"
#include "rules/FeatureType.h"
#include "rules/GameDataTables.h"
#include "rules/SideRecord.h"
#include "world/Building.h"
#include "world/GameObject.h"
#include "world/MapFeature.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kPixels = 128;
constexpr int32_t kTerrainImage = 94;
constexpr int32_t kViewFrameImage = 95;
constexpr int32_t kUnitsImage = 96;
constexpr int32_t kBuildingsImage = 97;
constexpr int32_t kFeaturesImage = 98;
constexpr int32_t kEditorMarkersImage = 105;
constexpr int32_t kUnexploredImage = 106;
constexpr int32_t kFogImage = 107;
constexpr int32_t kBlankImage = 108;
constexpr int32_t kFlashImage = 110;
constexpr int32_t kEventMarkersImage = 282;
// In the order they are loaded and freed.
constexpr int32_t kLayerImages[] = {94, 95, 97, 96, 98, 105, 106, 107, 108, 110, 282};
// The overlays' stack, lowest first: units sit under the fog so an enemy in it does not show;
// buildings, drawn as last seen, sit above it; the flash and the view frame on top.
constexpr int32_t kLayerStack[] = {kTerrainImage,   kFeaturesImage,      kUnitsImage,        kFogImage,
                                   kBuildingsImage, kUnexploredImage,    kEditorMarkersImage, kEventMarkersImage,
                                   kFlashImage,     kViewFrameImage};
// MinimapState::overlays spells out a -1 for each layer. A layer added to the stack needs another
// -1 there, because a missing one would become 0, which DestroyOverlays takes for a live overlay.
constexpr int32_t kLayerCount = static_cast<int32_t>(sizeof kLayerStack / sizeof kLayerStack[0]);
constexpr int32_t kMinimapDialog = 126;
constexpr int32_t kMinimapControl = 103;
// Used when the minimap's dialog is not open (the editor, tests).
constexpr int32_t kFallbackDepth = 1000;

// Full red and blue without green. In the keyed layers a pixel of this colour leaves the layers
// below in view, so no mark should use it.
constexpr uint16_t kKeyColour565 = 0xF81F;
constexpr uint16_t kFrameColour565 = 0xCE59;
constexpr uint16_t kUnexploredColour565 = 0x0000;
constexpr uint16_t kSpecialSiteColour565 = 0xFFDF;
// By resource 0, 2, 1 and 3, the order a site's yields are asked in.
constexpr uint16_t kProductionColours565[4] = {0xC605, 0x2594, 0xC65F, 0x8C51};
constexpr uint16_t kResourceFeatureColours565[2] = {0x528A, 0x632C};
constexpr uint16_t kDarkTreeColour565 = 0x6A46;
constexpr uint16_t kEventMarkerColour565 = 0x633F;
// Indexed by ColourNumber. The first six follow the letters R, B, G, P, K, Y of the editor
// markers, and entry 6 belongs to the neutral player.
constexpr uint16_t kPlayerColours565[7] = {0xF800, 0x001F, 0x07E0, 0xA01F, 0x0000, 0xD466, 0x6228};
// The same order as kPlayerColours565, for named units and named buildings.
constexpr uint16_t kLightPlayerColours565[7] = {0xFC31, 0x5B5F, 0x4D29, 0xBBBC, 0x4A46, 0xFD48, 0x7B2C};
constexpr int16_t kNeutralPlayer = 6;
// Feature types 0-38 are drawn as a single tree.
constexpr int16_t kTreeFeatureLimit = 39;
// Fog shows the terrain at about half its brightness: dark enough to read as not seen now, and
// still apart from the black of unexplored cells.
constexpr int32_t kFogShadeLevel = 4;

// The initial values suit a 64-cell map on a 1024-wide 5-6-5 screen. The colour arrays without
// values of their own stay zero, which is black, until SetScreenLayout fills them.
struct MinimapState {
    bool created = false;
    // 0 to 7, for map sides of 64 to 512 in steps of 64. The terrain is sampled for codes 0-4
    // only, the fog and the unexplored cells for 0-3.
    int32_t sizeCode = 0;
    // The side, in cells, that marks and the view frame are scaled by on both axes; it is
    // (sizeCode + 1) * 64.
    int32_t mapSize = 64;
    int32_t screenX = 0;
    int32_t screenY = 0;
    int32_t displayWidth = 1024;
    int32_t frameWidth = 64;
    int32_t frameHeight = 52;
    uint32_t layerSize = kPixels * kPixels * 2;
    uint16_t keyColour = kKeyColour565;
    uint16_t frameColour = kFrameColour565;
    uint16_t unexploredColour = kUnexploredColour565;
    uint16_t specialSiteColour = kSpecialSiteColour565;
    uint16_t productionColours[4] = {};
    uint16_t resourceColours[2] = {};
    uint16_t darkTreeColour = kDarkTreeColour565;
    uint16_t eventMarkerColour = kEventMarkerColour565;
    uint16_t playerColours[7] = {};
    uint16_t lightPlayerColours[7] = {};
    uint16_t treeRamp[4] = {};
    bool is555 = false;
    // The blank template's pixels, kept locked while the minimap exists; every object layer
    // starts from them.
    const uint8_t* blankLayer = nullptr;
    int32_t blankPitch = 0;
    // Device overlays in kLayerStack's order, -1 none.
    int32_t overlays[kLayerCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

MinimapState gMinimap;
PROGRAM_STATE(gMinimap);

// The averaged colour of a base piece's block (piece, quadrant, block column and row), for cells
// without an overlay: a cell's colour depends on nothing else. Cleared when the minimap is made.
constexpr size_t kColourCacheSize = static_cast<size_t>(kMapPieceSlots) * 4 * kBlockTiles * kBlockTiles;
// Differs from -1, which is itself a cached answer: the cell has no picture to average. Real
// colours are 0 to 65535, so neither value can clash with one.
constexpr int32_t kNotCached = -2;
struct ColourCache {
    std::vector<int32_t> colours;
    // The map and pixel format the stored colours were made for; GetTerrainColour starts the cache
    // again when either differs.
    const Map* map = nullptr;
    bool is555 = false;
};
ColourCache gColourCache;
PROGRAM_STATE(gColourCache);

// A 5-6-5 colour in the screen's pixel format: on a 5-5-5 screen green drops its lowest bit and
// the top bit is set.
uint16_t ScreenColour(uint16_t colour565, bool is555) {
    if (!is555) return colour565;
    const uint16_t red = (colour565 >> 11) & 0x1F;
    // Six bits become five: pure green 0x07E0 has 63 here, which turns into 31 and gives 0x83E0 as
    // the result.
    const uint16_t green = ((colour565 >> 5) & 0x3F) >> 1;
    const uint16_t blue = colour565 & 0x1F;
    return static_cast<uint16_t>(0x8000 | red << 10 | green << 5 | blue);
}

// A cell along one axis of a map side to its minimap pixel.
int32_t CellToPixel(int32_t cell, int32_t side) {
    // Cell 100 on a side of 192 gives 12800 / 192 = 66. The product is 64 bits wide so a large
    // cell cannot overflow, and a side of 0 counts as 1 to avoid dividing by zero.
    const int64_t pixel = static_cast<int64_t>(cell) * kPixels / std::max(side, 1);
    return static_cast<int32_t>(std::clamp<int64_t>(pixel, 0, kPixels - 1));
}

// The top-left pixel of a mark of `extent` pixels for a cell, kept inside the square.
int32_t MarkPixel(int32_t cell, int32_t extent) {
    const int64_t pixel = static_cast<int64_t>(std::max(cell, 0)) * kPixels / std::max(gMinimap.mapSize, 1);
    // The limit leaves room for the whole mark: cell 63 of a 64-cell map falls on pixel 126, but a
    // mark 4 wide starts at 124.
    return static_cast<int32_t>(std::clamp<int64_t>(pixel, 0, kPixels - extent));
}

// The pixel a cell is sampled to along one axis for the terrain, unexplored and fog layers, or
// -1 when the size code drops it (or it falls outside the square).
int32_t SampledPixel(int32_t cell, int32_t sizeCode) {
    int32_t pixel = -1;
    // Each code fits its map side into 128 pixels. Code 0 leaves a gap after each pixel, which
    // PutCell fills; code 1 is one to one; the higher codes drop cells.
    switch (sizeCode) {
    case 0: pixel = cell * 2; break;
    case 1: pixel = cell; break;
    // Three cells share two pixels: cells 3 and 4 go to pixels 2 and 3, and cell 5 is dropped.
    case 2: pixel = cell % 3 == 2 ? -1 : cell / 3 * 2 + cell % 3; break;
    // Even cells only: cell 254 goes to pixel 127, and cell 255 is dropped.
    case 3: pixel = cell % 2 != 0 ? -1 : cell / 2; break;
    // Five cells share two pixels: cell 5 goes to pixel 2 and cell 8 to pixel 3, while 6, 7 and 9
    // are dropped.
    case 4: pixel = cell % 5 == 0 ? cell / 5 * 2 : (cell % 5 == 3 ? cell / 5 * 2 + 1 : -1); break;
    default: break;
    }
    // A map longer than its code allows is cut off here: cell 130 under code 1 has no pixel.
    return pixel >= 0 && pixel < kPixels ? pixel : -1;
}

// One locked 128x128 layer; writes outside the image's own size are dropped.
class LayerLock {
public:
    // Holds the image locked for the object's lifetime. Without a device, or when the lock fails,
    // Ok() is false and the caller must not draw. The usable size is that of the surface, at most
    // 128 each way, and stays 128 when no surface is reported.
    explicit LayerLock(int32_t image) : mImage(image) {
        if (gGraphics == nullptr) return;
        mPixels = gGraphics->LockImage(image, nullptr, &mPitch);
        if (mPixels == nullptr) return;
        if (const ImageSurface* surface = gGraphics->GetImageSurface(image)) {
            mWidth = std::min(kPixels, surface->description.width);
            mHeight = std::min(kPixels, surface->description.height);
        }
    }
    ~LayerLock() {
        // Only a lock that succeeded is released. The device must still exist at this point, since
        // it is not tested again.
        if (mPixels != nullptr) gGraphics->UnlockImage(mImage);
    }
    // A copy would unlock the same image a second time.
    LayerLock(const LayerLock&) = delete;
    LayerLock& operator=(const LayerLock&) = delete;

    bool Ok() const { return mPixels != nullptr; }
    void Put(int32_t x, int32_t y, uint16_t colour) {
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
        // The pitch counts bytes per row and may exceed the width times 2, so rows are found
        // through it. Copying two bytes makes no demand on the row's alignment.
        std::memcpy(mPixels + static_cast<ptrdiff_t>(y) * mPitch + static_cast<ptrdiff_t>(x) * 2, &colour, 2);
    }
    uint16_t Get(int32_t x, int32_t y) const {
        uint16_t colour = 0;
        // Reading outside the image gives 0, which is black.
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return colour;
        std::memcpy(&colour, mPixels + static_cast<ptrdiff_t>(y) * mPitch + static_cast<ptrdiff_t>(x) * 2, 2);
        return colour;
    }
    void Square(int32_t x, int32_t y, int32_t extent, uint16_t colour) {
        for (int32_t dy = 0; dy < extent; ++dy) {
            for (int32_t dx = 0; dx < extent; ++dx) Put(x + dx, y + dy, colour);
        }
    }
    void Fill(uint16_t colour) {
        for (int32_t y = 0; y < mHeight; ++y) {
            for (int32_t x = 0; x < mWidth; ++x) Put(x, y, colour);
        }
    }
    // The blank template's rows, or the key when the template is not held.
    void FillBlank() {
        if (gMinimap.blankLayer == nullptr) {
            Fill(gMinimap.keyColour);
            return;
        }
        for (int32_t y = 0; y < mHeight; ++y) {
            // Row by row, because the layer and the template can have different pitches.
            std::memcpy(mPixels + static_cast<ptrdiff_t>(y) * mPitch,
                        gMinimap.blankLayer + static_cast<ptrdiff_t>(y) * gMinimap.blankPitch,
                        static_cast<size_t>(mWidth) * 2);
        }
    }

private:
    int32_t mImage;
    uint8_t* mPixels = nullptr;
    int32_t mPitch = 0;
    int32_t mWidth = kPixels;
    int32_t mHeight = kPixels;
};

// Calls visit(sprite) for every sprite filed in the scene's rows.
template <typename Visit>
void ForEachSprite(Visit&& visit) {
    // No scene means no sprites, so a layer drawn then ends up blank.
    if (gScene == nullptr) return;
    for (int32_t row = 0; row < gScene->RowCount(); ++row) {
        for (MapSprite* sprite = gScene->RowHead(row); sprite != nullptr; sprite = sprite->GetNextInRow()) {
            visit(*sprite);
        }
    }
}

// An object layer drawn afresh: the blank template, then a mark for each sprite the visit keeps.
template <typename Visit>
void DrawObjectLayer(int32_t image, Visit&& visit) {
    if (!gMinimap.created) return;
    LayerLock layer(image);
    if (!layer.Ok()) return;
    // Wipes the marks of the previous drawing, so a unit that moved or died leaves nothing behind.
    // Where marks overlap, the sprite visited later wins.
    layer.FillBlank();
    ForEachSprite([&](const MapSprite& sprite) { visit(layer, sprite); });
}

// A player's side colour number 0-6; the neutral player always 6.
int32_t ColourNumber(int32_t player) {
    if (player == kNeutralPlayer || player < 0 || player >= kSideCount) return kNeutralPlayer;
    // The colour arrays have seven entries; the clamp keeps a side's colour value such as 9 from
    // reading past them, giving 6.
    return std::clamp<int32_t>(gSides[player].colour, 0, 6);
}

// The cells the terrain-sampled layers walk: the map's own width and height, at most the square.
int32_t WalkWidth() { return gMap != nullptr ? std::max(gMap->WidthInTiles(), 0) : 0; }
int32_t WalkHeight() { return gMap != nullptr ? std::max(gMap->HeightInTiles(), 0) : 0; }

void PutCell(LayerLock& layer, int32_t px, int32_t py, uint16_t colour) {
    // A 64-cell map has two pixels for each cell along both axes, so the cell fills a 2 x 2 square
    // from its sampled pixel.
    if (gMinimap.sizeCode == 0) {
        layer.Square(px, py, 2, colour);
    } else {
        layer.Put(px, py, colour);
    }
}

// Adds the block's pixels, taken through the palette, to the channel sums; index-255 pixels add
// the base colour's channels (`base` null: they count like any other).
bool SumBlock(const TerrainPicture& picture, const uint16_t* palette, int32_t left, int32_t top, const int32_t* base,
              bool is555, int32_t (&sums)[3]) {
    // One map cell covers 32 x 24 pixels of its piece's picture.
    constexpr int32_t kBlockWidth = 32;
    constexpr int32_t kBlockHeight = 24;
    // The whole block must lie inside the picture. The test comes before any adding, so a false
    // answer leaves the sums as they were.
    if (picture.pixels == nullptr || palette == nullptr || left < 0 || top < 0 ||
        left + kBlockWidth > picture.width || top + kBlockHeight > picture.height) {
        return false;
    }
    for (int32_t y = 0; y < kBlockHeight; ++y) {
        const uint8_t* row = picture.pixels.get() + static_cast<size_t>(top + y) * picture.width + left;
        for (int32_t x = 0; x < kBlockWidth; ++x) {
            // Index 255 is a hole in an overlay piece through which the base shows, so it counts
            // with the base's average instead of a palette colour.
            if (base != nullptr && row[x] == 255) {
                for (int c = 0; c < 3; ++c) sums[c] += base[c];
                continue;
            }
            const uint16_t p = palette[row[x]];
            // Each channel is summed in its own range: green runs to 63 in 5-6-5 but to 31 in
            // 5-5-5. Even 768 pixels of green 63 make just 48384, far from overflowing.
            sums[0] += is555 ? (p >> 10) & 31 : (p >> 11) & 31;
            sums[1] += is555 ? (p >> 5) & 31 : (p >> 5) & 63;
            sums[2] += p & 31;
        }
    }
    return true;
}

// Finds a cell's block in its piece's picture. Bit 0 of the quadrant selects the right half, 320
// pixels along, and bit 1 the lower half, 240 down. With remainders 2 and 1 in quadrant 3 the
// block starts at 64 + 320 = 384, 24 + 240 = 264.
void BlockOrigin(int32_t x, int32_t y, uint16_t quadrant, int32_t* left, int32_t* top) {
    *left = (x % kBlockTiles) * 32 + ((quadrant & 1) != 0 ? 320 : 0);
    *top = (y % kBlockTiles) * 24 + ((quadrant & 2) != 0 ? 240 : 0);
}

// A tree mark's rows of ramp entries 0-3 and 4 for the dark pixel.
constexpr uint8_t kTreeMark[3][4] = {{0, 1, 2, 0}, {3, 0, 4, 2}, {2, 4, 0, 1}};

void DrawTree(LayerLock& layer, int32_t cellX, int32_t cellY) {
    // The mark is 4 wide and 3 high. Its entries all write a colour, so it covers whatever was
    // drawn under it.
    const int32_t left = MarkPixel(cellX, 4);
    const int32_t top = MarkPixel(cellY, 3);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            const uint8_t entry = kTreeMark[y][x];
            layer.Put(left + x, top + y, entry == 4 ? gMinimap.darkTreeColour : gMinimap.treeRamp[entry]);
        }
    }
}

// The depth of a layer's overlays: just above the minimap's control in its dialog.
int32_t BaseDepth() {
    if (gInterface != nullptr) {
        for (int32_t i = 0; i < gInterface->GetOpenDialogCount(); ++i) {
            const DialogTemplate* dialog = gInterface->GetOpenDialog(i);
            // Dialogs other than the minimap's, and one without controls, do not decide the depth.
            if (dialog == nullptr || dialog->number != kMinimapDialog || dialog->controls == nullptr) continue;
            for (int32_t c = 0; c < dialog->controlCount; ++c) {
                if (dialog->controls[c].templateId == kMinimapControl) {
                    // With a dialog at depth 150 and its control at 20, the lowest layer gets 171.
                    return dialog->depth + dialog->controls[c].depth + 1;
                }
            }
            // The dialog is open but lacks the control, so the layers start just above the dialog
            // itself.
            return dialog->depth + 1;
        }
    }
    return kFallbackDepth;
}

void CreateOverlays() {
    // Position and depth are read once, here. If the dialog opens or moves later, the overlays
    // stay where they are until they are made again.
    const int32_t depth = BaseDepth();
    for (int32_t i = 0; i < kLayerCount; ++i) {
        // The terrain is opaque; every other layer is keyed over it.
        const uint8_t keyed = kLayerStack[i] == kTerrainImage ? 0 : 1;
        // Adding the index to the depth gives the layers the order of kLayerStack, from terrain at
        // the bottom to the view frame nine levels higher. The handle is stored under the same
        // index.
        gMinimap.overlays[i] = gGraphics->CreateOverlay(gMinimap.screenX, gMinimap.screenY, kPixels, kPixels, keyed,
                                                        depth + i, 1, MakeImageContent(kLayerStack[i], 0, 0), 0, 0,
                                                        0, 0);
    }
}

void DestroyOverlays() {
    for (int32_t& overlay : gMinimap.overlays) {
        if (overlay >= 0 && gGraphics != nullptr) (void)gGraphics->DestroyOverlay(overlay);
        // Reset even without a device, so a second call finds nothing to destroy.
        overlay = -1;
    }
}

}  // namespace

bool Minimap::Create(int32_t sizeCode, int32_t x, int32_t y) {
    // A minimap that already exists keeps its size and position, and the arguments are ignored.
    // Call Destroy first to change them, for instance for a map of another size.
    if (gMinimap.created) return true;
    // Without a device the state is still set up and the call succeeds; later drawing ends early
    // because no layer can be locked.
    if (gGraphics != nullptr) {
        for (int32_t image : kLayerImages) {
            if (!gGraphics->EnsureImage(image)) return false;
        }
        // This lock lasts until Destroy, since each object layer copies its pixels. If it fails,
        // the pointer is null and FillBlank uses the key colour instead.
        gMinimap.blankLayer = gGraphics->LockImage(kBlankImage, nullptr, &gMinimap.blankPitch);
    }
    gMinimap.sizeCode = std::clamp(sizeCode, 0, 7);
    // Code 2 gives 192 cells; the highest code, 7, gives 512.
    gMinimap.mapSize = (gMinimap.sizeCode + 1) * 64;
    gMinimap.screenX = x;
    gMinimap.screenY = y;
    // Needs the size code set above to pick the view frame's size, and must come before the fills
    // below, which use the colours it converts.
    SetScreenLayout();
    gMinimap.created = true;
    // A new map may bring other pictures under the same piece numbers.
    gColourCache.colours.clear();
    gColourCache.map = nullptr;
    if (gGraphics != nullptr) {
        // Fresh layers start clear, so nothing stale shows before the first redraw (the flash
        // picture too: it lies over every other layer).
        for (int32_t image : kLayerStack) {
            // The lock ends with each pass of the loop, so the images are unlocked again before
            // the overlays are made.
            LayerLock layer(image);
            if (!layer.Ok()) continue;
            if (image == kTerrainImage) {
                // The bottom layer is opaque and starts in the colour of unexplored ground instead
                // of the key.
                layer.Fill(gMinimap.unexploredColour);
            } else {
                layer.FillBlank();
            }
        }
        CreateOverlays();
    }
    return true;
}

void Minimap::Destroy() {
    // The overlays go first, as they show the images unloaded below.
    DestroyOverlays();
    // The template's lock from Create is released before its image is unloaded, and the pointer is
    // cleared so FillBlank cannot copy from it afterwards.
    if (gMinimap.blankLayer != nullptr && gGraphics != nullptr) gGraphics->UnlockImage(kBlankImage);
    gMinimap.blankLayer = nullptr;
    gMinimap.blankPitch = 0;
    if (gMinimap.created && gGraphics != nullptr) {
        for (int32_t image : kLayerImages) {
            if (!gGraphics->UnloadImage(image)) break;
        }
    }
    // Lets the next Create run in full. The size code and layout values stay as they were.
    gMinimap.created = false;
}

bool Minimap::IsCreated() { return gMinimap.created; }

int32_t Minimap::SizeCode() { return gMinimap.sizeCode; }

void Minimap::SetScreenLayout() {
    struct FrameSize {
        int32_t width;
        int32_t height;
    };
    // By map size 64, 128, 192 and larger.
    static constexpr FrameSize kWide[4] = {{64, 52}, {32, 26}, {21, 17}, {16, 13}};
    static constexpr FrameSize kNarrow[4] = {{50, 38}, {25, 19}, {16, 12}, {12, 9}};
    // A width other than 1024 is laid out as an 800-wide screen.
    gMinimap.displayWidth = GetDisplayWidth() == 1024 ? 1024 : 800;
    // Size codes 3 to 7 share the last row: code 5 on a 1024-wide screen has a frame of 16 x 13
    // pixels.
    const int32_t row = std::min(gMinimap.sizeCode, 3);
    const FrameSize& size = gMinimap.displayWidth == 1024 ? kWide[row] : kNarrow[row];
    gMinimap.frameWidth = size.width;
    gMinimap.frameHeight = size.height;
    // Without a device the colours stay in 5-6-5. AverageCell builds its results in the format
    // recorded here, so the flag and the converted colours must change together.
    const bool is555 = gGraphics != nullptr && gGraphics->Is555();
    gMinimap.is555 = is555;
    gMinimap.keyColour = ScreenColour(kKeyColour565, is555);
    gMinimap.frameColour = ScreenColour(kFrameColour565, is555);
    gMinimap.unexploredColour = ScreenColour(kUnexploredColour565, is555);
    gMinimap.specialSiteColour = ScreenColour(kSpecialSiteColour565, is555);
    for (int i = 0; i < 4; ++i) gMinimap.productionColours[i] = ScreenColour(kProductionColours565[i], is555);
    for (int i = 0; i < 2; ++i) gMinimap.resourceColours[i] = ScreenColour(kResourceFeatureColours565[i], is555);
    gMinimap.darkTreeColour = ScreenColour(kDarkTreeColour565, is555);
    gMinimap.eventMarkerColour = ScreenColour(kEventMarkerColour565, is555);
    for (int i = 0; i < 7; ++i) {
        gMinimap.playerColours[i] = ScreenColour(kPlayerColours565[i], is555);
        gMinimap.lightPlayerColours[i] = ScreenColour(kLightPlayerColours565[i], is555);
    }
    for (int i = 0; i < 4; ++i) {
        // The mask keeps the green bits alone: 800, 880, 960 and 1040 become 800, 864, 960 and
        // 1024, which are greens of 25, 27, 30 and 32 out of 63.
        gMinimap.treeRamp[i] = ScreenColour(static_cast<uint16_t>((800 + 80 * i) & 0x07E0), is555);
    }
}

void Minimap::Blit() {
    // Only asks for the screen area to be shown again; the layers keep the pixels of their last
    // drawing.
    if (!gMinimap.created || gGraphics == nullptr) return;
    (void)gGraphics->InvalidateRect(gMinimap.screenX, gMinimap.screenY, kPixels, kPixels);
}

void Minimap::DrawViewFrame(int32_t cellX, int32_t cellY) {
    if (!gMinimap.created || gGraphics == nullptr) return;
    // The given cell is the centre of the frame. On a 64-cell map at 1024 wide, cell 32 is pixel
    // 64 and the left edge 64 - 32 = 32. Near a border the frame stops instead of shrinking: cell
    // 63 would give 94 but is held at 127 - 64 = 63.
    const int32_t width = gMinimap.frameWidth;
    const int32_t height = gMinimap.frameHeight;
    // Both axes by the map size of the size code, as every other layer, so the frame sits over
    // the cells it shows on a map that is not square.
    const int32_t left = std::clamp(CellToPixel(cellX, gMinimap.mapSize) - width / 2, 0, kPixels - 1 - width);
    // With the height of 52 the top edge is held within 0 to 75, so the lower side is drawn on row
    // 126 at most.
    const int32_t top = std::clamp(CellToPixel(cellY, gMinimap.mapSize) - height / 2, 0, kPixels - 1 - height);

    LayerLock layer(kViewFrameImage);
    if (!layer.Ok()) return;
    // Erases the frame's old place; inside and outside the lines the lower layers show.
    layer.Fill(gMinimap.keyColour);
    // The upper and lower sides, one pixel thick. The loop after it draws the left and right sides
    // and writes the corners again in the same colour.
    for (int32_t x = left; x < left + width; ++x) {
        layer.Put(x, top, gMinimap.frameColour);
        layer.Put(x, top + height - 1, gMinimap.frameColour);
    }
    for (int32_t y = top; y < top + height; ++y) {
        layer.Put(left, y, gMinimap.frameColour);
        layer.Put(left + width - 1, y, gMinimap.frameColour);
    }
}

int32_t Minimap::GetTerrainColour(int32_t x, int32_t y) {
    // A result of -1 means the cell has no colour, here because there is no map or the cell is
    // negative. Otherwise the result is a pixel in the screen's format.
    if (gMap == nullptr || x < 0 || y < 0) return -1;
    const bool is555 = gMinimap.is555;
    const int16_t basePiece = gMap->BasePieceAt(x, y);
    const int16_t overlayPiece = gMap->OverlayPieceAt(x, y);
    int32_t* cached = nullptr;
    // A cell with an overlay piece is averaged afresh each time, because its colour depends on
    // both pieces and the cache slot describes the base alone.
    if (overlayPiece < 0 && basePiece >= 0 && basePiece < kMapPieceSlots) {
        // The first use, another map or another pixel format empties all slots, as the stored
        // colours no longer fit.
        if (gColourCache.map != gMap || gColourCache.is555 != is555 || gColourCache.colours.empty()) {
            gColourCache.colours.assign(kColourCacheSize, kNotCached);
            gColourCache.map = gMap;
            gColourCache.is555 = is555;
        }
        // Piece, quadrant, column and row are packed like digits of one number, so each
        // combination has its own slot. Masking the quadrant with 3 keeps it within its four
        // values and the slot inside the cache.
        const size_t slot = ((static_cast<size_t>(basePiece) * 4 + (gMap->BaseQuadrantAt(x, y) & 3)) * kBlockTiles +
                             static_cast<size_t>(x % kBlockTiles)) * kBlockTiles + static_cast<size_t>(y % kBlockTiles);
        cached = &gColourCache.colours[slot];
        // A stored -1 is returned as well, so a piece without a picture is not looked up again for
        // this block.
        if (*cached != kNotCached) return *cached;
    }
    const int32_t colour = AverageCell(x, y, basePiece, overlayPiece, is555);
    if (cached != nullptr) *cached = colour;
    return colour;
}

int32_t Minimap::AverageCell(int32_t x, int32_t y, int16_t basePiece, int16_t overlayPiece, bool is555) {
    // The map is used without a test; GetTerrainColour has made sure of it before the call.
    const TerrainPicture* basePicture = gMap->PieceBitmap(basePiece);
    if (basePicture == nullptr) return -1;
    int32_t left = 0;
    int32_t top = 0;
    BlockOrigin(x, y, gMap->BaseQuadrantAt(x, y), &left, &top);
    int32_t sums[3] = {0, 0, 0};
    // The base has nothing beneath it, so null is passed and its index-255 pixels count through
    // the palette like the others.
    if (!SumBlock(*basePicture, gMap->PiecePalette(basePiece), left, top, nullptr, is555, sums)) return -1;
    constexpr int32_t kBlockPixels = 32 * 24;
    // The 768 pixels of the block are averaged for each channel, with fractions dropped.
    int32_t average[3] = {sums[0] / kBlockPixels, sums[1] / kBlockPixels, sums[2] / kBlockPixels};

    if (overlayPiece >= 0) {
        const TerrainPicture* overlayPicture = gMap->PieceBitmap(overlayPiece);
        if (overlayPicture != nullptr) {
            BlockOrigin(x, y, gMap->OverlayQuadrantAt(x, y), &left, &top);
            int32_t overlaySums[3] = {0, 0, 0};
            // The base's average fills the overlay's holes. With 384 holes over a base red of 10
            // and 384 pixels of red 20, the sum is 11520 and the average 15. If the overlay has no
            // usable block, the base's average stands.
            if (SumBlock(*overlayPicture, gMap->PiecePalette(overlayPiece), left, top, average, is555, overlaySums)) {
                for (int c = 0; c < 3; ++c) average[c] = overlaySums[c] / kBlockPixels;
            }
        }
    }
    // The channels were summed in the screen's own ranges, so they are only packed here; the top
    // bit is set as in ScreenColour.
    if (is555) return 0x8000 | average[0] << 10 | average[1] << 5 | average[2];
    return average[0] << 11 | average[1] << 5 | average[2];
}

void Minimap::RenderTerrain(bool redraw, int32_t x, int32_t y, int32_t width, int32_t height) {
    // Size codes above 4 have no sampling rule, so the terrain layer keeps its fill from Create on
    // such maps.
    if (!redraw || !gMinimap.created || gMap == nullptr || gMinimap.sizeCode > 4) return;
    const int32_t mapWidth = WalkWidth();
    const int32_t mapHeight = WalkHeight();
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = mapWidth;
    int32_t y1 = mapHeight;
    // A -1 in any of the four values asks for the whole map, and size code 4 is drawn whole
    // whatever is asked.
    if (x != -1 && y != -1 && width != -1 && height != -1 && gMinimap.sizeCode != 4) {
        x0 = std::clamp(x, 0, mapWidth);
        y0 = std::clamp(y, 0, mapHeight);
        // Clipping moves the edges separately: x -5 with width 10 covers cells 0 to 4. The sum is
        // 64 bits wide so a huge width cannot wrap, and the lower limit x0 makes a negative width
        // an empty range.
        x1 = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(x) + width, x0, mapWidth));
        y1 = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(y) + height, y0, mapHeight));
    }
    // The layer is not cleared first, so a partial call changes its own cells and keeps the
    // remaining terrain.
    LayerLock layer(kTerrainImage);
    if (!layer.Ok()) return;
    for (int32_t cy = y0; cy < y1; ++cy) {
        const int32_t py = SampledPixel(cy, gMinimap.sizeCode);
        if (py < 0) continue;
        for (int32_t cx = x0; cx < x1; ++cx) {
            const int32_t px = SampledPixel(cx, gMinimap.sizeCode);
            // Dropped cells are left before GetTerrainColour, which saves averaging blocks that
            // would not be shown.
            if (px < 0) continue;
            const int32_t colour = GetTerrainColour(cx, cy);
            // A cell whose piece has no picture shows as not explored rather than a stray colour.
            PutCell(layer, px, py, colour < 0 ? gMinimap.unexploredColour : static_cast<uint16_t>(colour));
        }
    }
}

void Minimap::DrawUnits() {
    DrawObjectLayer(kUnitsImage, [&](LayerLock& layer, const MapSprite& sprite) {
        GameObject* object = sprite.GetOwner();
        if (object == nullptr || object->GetKind() != kObjectKindUnit) return;
        const Unit* unit = ObjectCast<Unit>(object);
        if (unit == nullptr || unit->GetState() == kObjectStateDead || unit->IsLivestock()) return;
        const bool invisible = unit->Special().invisible != 0;
        // A hidden unit stays off the map, except the local player's own when it is hidden while
        // invisible.
        if (unit->IsHidden() && !(invisible && unit->GetOwner() == gLocalPlayer)) return;
        // The colour follows the side in the unit's stats, not GetOwner(), which the test above
        // uses.
        const int32_t recorded = unit->Stats().side;
        // An invisible unit whose recorded side is not the local player's is left out even when it
        // does not count as hidden.
        if (invisible && recorded != gLocalPlayer) return;
        const int32_t number = ColourNumber(recorded);
        const uint16_t colour =
            unit->Stats().namedFlag != 0 ? gMinimap.lightPlayerColours[number] : gMinimap.playerColours[number];
        // Units are 2 x 2 pixels on every map size, so neighbours overlap on large maps.
        layer.Square(MarkPixel(sprite.GetTileColumn(), 2), MarkPixel(sprite.GetTileRow(), 2), 2, colour);
    });
}

void Minimap::DrawBuildings(bool skip) {
    // Skipping leaves the layer's old marks and the remembered owners untouched.
    if (skip) return;
    DrawObjectLayer(kBuildingsImage, [&](LayerLock& layer, const MapSprite& sprite) {
        GameObject* object = sprite.GetOwner();
        if (object == nullptr || object->GetKind() != kObjectKindBuilding) return;
        Building* building = ObjectCast<Building>(object);
        if (building == nullptr) return;
        const int32_t cellX = sprite.GetTileColumn();
        const int32_t cellY = sprite.GetTileRow();
        // The remembered owner is brought up to date only while the building is in view, the cell
        // is shown, there is no fog, or the local player owns it. A building that changes hands
        // out of sight thus keeps its old colour here.
        if (sprite.IsVisible() || (gFogOfWar != nullptr && gFogOfWar->IsCellShown(cellX, cellY)) ||
            gFogOfWar == nullptr || building->GetOwner() == gLocalPlayer) {
            building->SetShownPlayer(building->GetOwner());
        }
        // Comes after the update above, so the owner is recorded even for a sprite that is not
        // drawn.
        if (sprite.seen == 0) return;
        // A negative remembered player means none is recorded yet, and the present owner is used.
        const int32_t shown = building->GetShownPlayer() >= 0 ? building->GetShownPlayer() : building->GetOwner();
        const int32_t number = ColourNumber(shown);
        const uint16_t colour = building->IsNamed() ? gMinimap.lightPlayerColours[number] : gMinimap.playerColours[number];

        if (building->YieldsResources()) {
            const int32_t left = MarkPixel(cellX, 4);
            const int32_t top = MarkPixel(cellY, 4);
            // The first positive rate decides, asked in the order 0, 2, 1. A site yielding both 0
            // and 2 shows the colour of 0, and one with none of the three gets the last colour.
            uint16_t resource = gMinimap.productionColours[3];
            if (building->GetRate(0) > 0) {
                resource = gMinimap.productionColours[0];
            } else if (building->GetRate(2) > 0) {
                resource = gMinimap.productionColours[1];
            } else if (building->GetRate(1) > 0) {
                resource = gMinimap.productionColours[2];
            }
            // Split along the diagonal: the owner's six pixels in the upper left.
            for (int32_t dy = 0; dy < 4; ++dy) {
                // The rows give the owner 3, 2, 1 and 0 pixels, and the resource the other ten.
                for (int32_t dx = 0; dx < 4; ++dx) {
                    layer.Put(left + dx, top + dy, dx + dy < 3 ? gMinimap.playerColours[number] : resource);
                }
            }
            return;
        }
        // Tested after the yields, so a special building that also yields resources is drawn as a
        // yielding site.
        if (Building::IsSpecial(building->GetCode())) {
            layer.Square(MarkPixel(cellX, 4), MarkPixel(cellY, 4), 4, gMinimap.specialSiteColour);
            return;
        }
        const int16_t type = building->GetTypeIndex();
        const int32_t depth = type >= 0 && type < kBuildingTypeSlots ? gBuildingTypes[type].footprintHeight : 0;
        // A footprint height of 5 gives a 4 x 4 square, 3 gives 2 x 2, and 1 or an unknown type a
        // single pixel.
        const int32_t extent = depth >= 4 ? 4 : (depth >= 2 ? 2 : 1);
        layer.Square(MarkPixel(cellX, extent), MarkPixel(cellY, extent), extent, colour);
    });
}

void Minimap::DrawFeatures() {
    DrawObjectLayer(kFeaturesImage, [&](LayerLock& layer, const MapSprite& sprite) {
        GameObject* object = sprite.GetOwner();
        if (object == nullptr || object->GetKind() != kObjectKindFeature) return;
        const MapFeature* feature = ObjectCast<MapFeature>(object);
        if (feature == nullptr) return;
        const int32_t type = feature->GetTypeIndex();
        const int32_t x = sprite.GetTileColumn();
        const int32_t y = sprite.GetTileRow();
        if (type >= 0 && type < kTreeFeatureLimit) {
            DrawTree(layer, x, y);
            return;
        }
        if (type == 83 || type == 84 || type == 87 || type == 88) {
            // A grove: four trees around its cell.
            DrawTree(layer, x, y);
            // MarkPixel counts a negative cell as 0, so without these tests a tree beyond the edge
            // would be drawn on the edge.
            if (x - 1 >= 0 && y - 1 >= 0) DrawTree(layer, x - 1, y - 1);
            DrawTree(layer, x + 1, y + 1);
            if (y - 1 >= 0) DrawTree(layer, x, y - 1);
            return;
        }
        // Keeps the type inside gFeatureTypes before its code is read. The tree and grove types
        // have already returned.
        if (type < 0 || type >= kFeatureTypeSlots) return;
        // Index 1 is the second character of the code; an R there, in either case, marks a
        // resource site, and other features are not drawn.
        const char second = FourCharCodeChar(gFeatureTypes[type].code, 1);
        if (second != 'R' && second != 'r') return;
        // A resource site: rows of R0 (0) and R1 (1), the corners (2) left alone.
        static constexpr uint8_t kSiteMark[4][4] = {{2, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 2}};
        const int32_t left = MarkPixel(x, 4);
        const int32_t top = MarkPixel(y, 4);
        for (int32_t dy = 0; dy < 4; ++dy) {
            for (int32_t dx = 0; dx < 4; ++dx) {
                const uint8_t entry = kSiteMark[dy][dx];
                if (entry < 2) layer.Put(left + dx, top + dy, gMinimap.resourceColours[entry]);
            }
        }
    });
}

void Minimap::DrawEditorMarkers() {
    DrawObjectLayer(kEditorMarkersImage, [&](LayerLock& layer, const MapSprite& sprite) {
        if (sprite.GetSpriteKind() != kSpriteKindMarker) return;
        const uint32_t code = sprite.GetCode();
        char last = '\0';
        // Takes the last character that is not zero, so shorter codes work too: a code of A, B and
        // two zeros gives B, which is player 1.
        for (int i = 3; i >= 0 && last == '\0'; --i) last = FourCharCodeChar(code, i);
        static constexpr char kLetters[] = "RBGPKY";
        int32_t player = -1;
        for (int32_t i = 0; i < 6; ++i) {
            // The letter's position is the colour number, and adding 32 accepts lower case: both G
            // and g give 2.
            if (last == kLetters[i] || last == kLetters[i] + ('a' - 'A')) player = i;
        }
        // A marker ending in another character belongs to no player and is not drawn.
        if (player < 0) return;
        layer.Square(MarkPixel(sprite.GetTileColumn(), 4), MarkPixel(sprite.GetTileRow(), 4), 4,
                     gMinimap.playerColours[player]);
    });
}

void Minimap::DrawEventMarkers() {
    DrawObjectLayer(kEventMarkersImage, [&](LayerLock& layer, const MapSprite& sprite) {
        if (sprite.GetSpriteKind() != kSpriteKindMarker) return;
        const uint32_t code = sprite.GetCode();
        for (int i = 0; i < 3; ++i) {
            // The first three characters must be capital E; the fourth is free, so "EEE1" is
            // marked and "EE1E" is not.
            if (FourCharCodeChar(code, i) != 'E') return;
        }
        layer.Square(MarkPixel(sprite.GetTileColumn(), 4), MarkPixel(sprite.GetTileRow(), 4), 4,
                     gMinimap.eventMarkerColour);
    });
}

namespace {

// Every sampled cell of the map with its layer pixel, as the terrain's size code samples them.
template <typename Visit>
void ForEachSampledCell(Visit visit) {
    const int32_t mapWidth = WalkWidth();
    const int32_t mapHeight = WalkHeight();
    for (int32_t cy = 0; cy < mapHeight; ++cy) {
        const int32_t py = SampledPixel(cy, gMinimap.sizeCode);
        // A dropped row is left at once, without walking its cells.
        if (py < 0) continue;
        for (int32_t cx = 0; cx < mapWidth; ++cx) {
            const int32_t px = SampledPixel(cx, gMinimap.sizeCode);
            if (px >= 0) visit(cx, cy, px, py);
        }
    }
}

}  // namespace

void Minimap::DrawUnexplored() {
    if (!gMinimap.created) return;
    LayerLock layer(kUnexploredImage);
    if (!layer.Ok()) return;
    layer.FillBlank();
    // The blank fill has already happened, so without fog, or on maps above size code 3, the layer
    // hides nothing.
    if (gFogOfWar == nullptr || gMinimap.sizeCode > 3) return;
    ForEachSampledCell([&layer](int32_t cx, int32_t cy, int32_t px, int32_t py) {
        // Explored cells keep the blank template's pixels, so the layers below stay in view there.
        if (!gFogOfWar->IsTileExplored(cx, cy)) PutCell(layer, px, py, gMinimap.unexploredColour);
    });
}

void Minimap::DrawFogOfWar() {
    if (!gMinimap.created) return;
    LayerLock layer(kFogImage);
    if (!layer.Ok()) return;
    layer.FillBlank();
    // As for the unexplored layer, leaving after the blank fill removes old shading instead of
    // keeping it.
    if (gFogOfWar == nullptr || gMinimap.sizeCode > 3) return;
    // The shade is worked out from the terrain layer as it stands. After a change of terrain,
    // RenderTerrain has to run before this, or the fog shows darkened old ground. Both images are
    // locked together until the method ends.
    LayerLock terrain(kTerrainImage);
    if (!terrain.Ok()) return;
    ForEachSampledCell([&layer, &terrain](int32_t cx, int32_t cy, int32_t px, int32_t py) {
        // Cells in view now stay blank, so the terrain shows there at full brightness.
        if (gFogOfWar->IsTileVisible(cx, cy)) return;
        // Size code 0: the whole 2x2 block takes its top-left pixel's shade.
        PutCell(layer, px, py, gFogOfWar->ShadePixel(terrain.Get(px, py), kFogShadeLevel, gMinimap.is555));
    });
}

int32_t MinimapSizeCode(int32_t mapSide) {
    // Sides are rounded down to a multiple of 64: 128 gives 1, and 200 gives 3 - 1 = 2. A side
    // below 64 gives code 0, and one of 576 or more is held at 7.
    const int32_t code = mapSide / 64 - 1;
    return code < 0 ? 0 : (code > 7 ? 7 : code);
}

int32_t MinimapMapSide(int32_t width, int32_t height) {
    // The longer side decides, so a map of 256 x 128 is treated as 256 square. A longer side of
    // 200 gives 192.
    return 64 * (MinimapSizeCode(width > height ? width : height) + 1);
}

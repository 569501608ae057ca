#include "gameui/Minimap.h"

#include "engine/core/DisplayWidth.h"
#include "engine/core/GameState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "map/Map.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kPixels = 128;
constexpr int32_t kViewFrameImage = 95;
constexpr int32_t kBlankImage = 108;
// In the order they are loaded and freed.
constexpr int32_t kLayerImages[] = {94, 95, 97, 96, 98, 105, 106, 107, 108, 110, 282};

constexpr uint16_t kKeyColour565 = 0xF81F;
constexpr uint16_t kFrameColour565 = 0xCE59;

struct MinimapState {
    bool created = false;
    int32_t sizeCode = 0;
    int32_t mapSize = 64;
    int32_t screenX = 0;
    int32_t screenY = 0;
    int32_t displayWidth = 1024;
    int32_t frameWidth = 64;
    int32_t frameHeight = 52;
    uint16_t keyColour = kKeyColour565;
    uint16_t frameColour = kFrameColour565;
    // The blank template's pixels, kept locked while the minimap exists; every object layer
    // starts from them.
    const uint8_t* blankLayer = nullptr;
    int32_t blankPitch = 0;
};

MinimapState gMinimap;
PROGRAM_STATE(gMinimap);

// A 5-6-5 colour in the screen's pixel format: on a 5-5-5 screen green drops its lowest bit and
// the top bit is set.
uint16_t ScreenColour(uint16_t colour565, bool is555) {
    if (!is555) return colour565;
    const uint16_t red = (colour565 >> 11) & 0x1F;
    const uint16_t green = ((colour565 >> 5) & 0x3F) >> 1;
    const uint16_t blue = colour565 & 0x1F;
    return static_cast<uint16_t>(0x8000 | red << 10 | green << 5 | blue);
}

// A cell along one axis of a map side to its minimap pixel.
int32_t CellToPixel(int32_t cell, int32_t side) {
    const int64_t pixel = static_cast<int64_t>(cell) * kPixels / std::max(side, 1);
    return static_cast<int32_t>(std::clamp<int64_t>(pixel, 0, kPixels - 1));
}

}  // namespace

bool Minimap::Create(int32_t sizeCode, int32_t x, int32_t y) {
    if (gMinimap.created) return true;
    if (gGraphics != nullptr) {
        for (int32_t image : kLayerImages) {
            if (!gGraphics->EnsureImage(image)) return false;
        }
        gMinimap.blankLayer = gGraphics->LockImage(kBlankImage, nullptr, &gMinimap.blankPitch);
    }
    gMinimap.sizeCode = std::clamp(sizeCode, 0, 7);
    gMinimap.mapSize = (gMinimap.sizeCode + 1) * 64;
    gMinimap.screenX = x;
    gMinimap.screenY = y;
    SetScreenLayout();
    gMinimap.created = true;
    return true;
}

void Minimap::Destroy() {
    if (gMinimap.blankLayer != nullptr && gGraphics != nullptr) gGraphics->UnlockImage(kBlankImage);
    gMinimap.blankLayer = nullptr;
    gMinimap.blankPitch = 0;
    if (gMinimap.created && gGraphics != nullptr) {
        for (int32_t image : kLayerImages) {
            if (!gGraphics->UnloadImage(image)) break;
        }
    }
    gMinimap.created = false;
}

bool Minimap::IsCreated() { return gMinimap.created; }

void Minimap::SetScreenLayout() {
    struct FrameSize {
        int32_t width;
        int32_t height;
    };
    // By map size 64, 128, 192 and larger.
    static constexpr FrameSize kWide[4] = {{64, 52}, {32, 26}, {21, 17}, {16, 13}};
    static constexpr FrameSize kNarrow[4] = {{50, 38}, {25, 19}, {16, 12}, {12, 9}};
    gMinimap.displayWidth = GetDisplayWidth() == 1024 ? 1024 : 800;
    const int32_t row = std::min(gMinimap.sizeCode, 3);
    const FrameSize& size = gMinimap.displayWidth == 1024 ? kWide[row] : kNarrow[row];
    gMinimap.frameWidth = size.width;
    gMinimap.frameHeight = size.height;
    const bool is555 = gGraphics != nullptr && gGraphics->Is555();
    gMinimap.keyColour = ScreenColour(kKeyColour565, is555);
    gMinimap.frameColour = ScreenColour(kFrameColour565, is555);
}

void Minimap::Blit() {
    if (!gMinimap.created || gGraphics == nullptr) return;
    (void)gGraphics->InvalidateRect(gMinimap.screenX, gMinimap.screenY, kPixels, kPixels);
}

void Minimap::DrawViewFrame(int32_t cellX, int32_t cellY) {
    if (!gMinimap.created || gGraphics == nullptr) return;
    const int32_t width = gMinimap.frameWidth;
    const int32_t height = gMinimap.frameHeight;
    const int32_t sideX = gMap != nullptr ? gMap->WidthInTiles() : gMinimap.mapSize;
    const int32_t sideY = gMap != nullptr ? gMap->HeightInTiles() : gMinimap.mapSize;
    const int32_t left = std::clamp(CellToPixel(cellX, sideX) - width / 2, 0, kPixels - 1 - width);
    const int32_t top = std::clamp(CellToPixel(cellY, sideY) - height / 2, 0, kPixels - 1 - height);

    int32_t pitch = 0;
    uint8_t* pixels = gGraphics->LockImage(kViewFrameImage, nullptr, &pitch);
    if (pixels == nullptr) return;
    int32_t layerWidth = kPixels;
    int32_t layerHeight = kPixels;
    if (const ImageSurface* surface = gGraphics->GetImageSurface(kViewFrameImage)) {
        layerWidth = std::min(layerWidth, surface->description.width);
        layerHeight = std::min(layerHeight, surface->description.height);
    }
    auto put = [&](int32_t x, int32_t y, uint16_t colour) {
        if (x < 0 || y < 0 || x >= layerWidth || y >= layerHeight) return;
        uint16_t value = colour;
        std::memcpy(pixels + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(x) * 2, &value, 2);
    };
    for (int32_t y = 0; y < layerHeight; ++y) {
        for (int32_t x = 0; x < layerWidth; ++x) put(x, y, gMinimap.keyColour);
    }
    for (int32_t x = left; x < left + width; ++x) {
        put(x, top, gMinimap.frameColour);
        put(x, top + height - 1, gMinimap.frameColour);
    }
    for (int32_t y = top; y < top + height; ++y) {
        put(left, y, gMinimap.frameColour);
        put(left + width - 1, y, gMinimap.frameColour);
    }
    gGraphics->UnlockImage(kViewFrameImage);
}

// The other layers stay empty until their drawing is written.
void Minimap::RenderTerrain(bool, int32_t, int32_t, int32_t, int32_t) {}
void Minimap::DrawUnits() {}
void Minimap::DrawBuildings(bool) {}
void Minimap::DrawFeatures() {}
void Minimap::DrawEditorMarkers() {}
void Minimap::DrawEventMarkers() {}
void Minimap::DrawUnexplored() {}
void Minimap::DrawFogOfWar() {}

int32_t MinimapSizeCode(int32_t mapSide) {
    const int32_t code = mapSide / 64 - 1;
    return code < 0 ? 0 : (code > 7 ? 7 : code);
}

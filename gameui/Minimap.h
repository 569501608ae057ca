#pragma once
// The 128x128 map overview on the control panel (and in the editor), made of layer images the
// screen's overlays compose: terrain 94, view frame 95, units 96, buildings 97, map features 98,
// editor markers 105, unexplored 106, fog 107, the blank template 108, the composite 110 and the
// event markers 282. Each layer is a device overlay at the minimap's place; see kLayerStack in
// Minimap.cpp for their order.

#include <cstdint>

class Minimap {
public:
    // Size code 0-7 (maps of 64, 128 ... 512 cells a side); x, y its place on the screen.
    static bool Create(int32_t sizeCode, int32_t x, int32_t y);
    static void Destroy();
    static bool IsCreated();
    static void SetScreenLayout();
    static int32_t SizeCode();
    // The averaged colour of one map cell in the screen's pixel format; -1 when its piece has no
    // picture.
    static int32_t GetTerrainColour(int32_t x, int32_t y);
    // Marks the minimap's screen rectangle for redraw.
    static void Blit();
    // The frame of the visible area centred on a map cell.
    static void DrawViewFrame(int32_t cellX, int32_t cellY);
    // Redraws the terrain for the whole map (any of x, y, w, h -1) or a cell rectangle.
    static void RenderTerrain(bool redraw, int32_t x, int32_t y, int32_t width, int32_t height);
    static void DrawUnits();
    // With skip set, nothing.
    static void DrawBuildings(bool skip);
    static void DrawFeatures();
    static void DrawEditorMarkers();
    static void DrawEventMarkers();
    static void DrawUnexplored();
    static void DrawFogOfWar();

private:
    static int32_t AverageCell(int32_t x, int32_t y, int16_t basePiece, int16_t overlayPiece, bool is555);
};

// The minimap's size code for a map side (the larger of width and height): 64 -> 0 ... 512 -> 7.
int32_t MinimapSizeCode(int32_t mapSide);
// The map side the minimap's 128 pixels stand for along both axes: that of the size code of the
// larger side, so that an oblong map keeps the square's scale.
int32_t MinimapMapSide(int32_t width, int32_t height);

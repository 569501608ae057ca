#pragma once
// The game map. So far only the part the rules use: the four resource counters of the game
// screen, which the map frame redraws when they are marked.

#include <cstdint>
#include <vector>

inline constexpr int kResourceCounterCount = 4;

class Map {
public:
    // Marks one of the four resource counters (0-3) for redrawing; other numbers are ignored.
    void InvalidateResourceCounters(int counter);
    // The marked counters as bits 0-3, clearing the marks; the map frame redraws these.
    uint8_t TakeDirtyResourceCounters();

    // The frame loop's map step. Until terrain and sprites are drawn the view origin has nothing
    // pending and a frame draws nothing of the map.
    void CommitViewOrigin() {}
    void RenderFrame(int32_t, int32_t, int32_t, int32_t, int32_t) {}
    // Frees the terrain pieces and buffers; the caller then deletes the map.
    void FreeTerrain() { mBasePieces.clear(); }

    // Redraws the whole view at the next frame.
    void RequestFullRedraw() { mFullRedraw = true; }
    bool IsFullRedrawRequested() const { return mFullRedraw; }

    // The tile column and row at the middle of the map view.
    int16_t ViewCenterX() const { return mViewCenterX; }
    int16_t ViewCenterY() const { return mViewCenterY; }
    void SetViewCenter(int16_t column, int16_t row) {
        mViewCenterX = column;
        mViewCenterY = row;
    }

    // The map's size in tiles; the scene has one sprite row per tile row.
    void SetSizeInTiles(int16_t width, int16_t height);
    int16_t WidthInTiles() const { return mWidthInTiles; }
    int16_t HeightInTiles() const { return mHeightInTiles; }
    // The four-character code of the base-layer terrain piece at a tile; 0 outside the map.
    uint32_t BasePieceCodeAt(int32_t column, int32_t row) const;
    void SetBasePieceCode(int32_t column, int32_t row, uint32_t code);

    // 1024 when the view is laid out for a 1024-pixel-wide display, else 800.
    int32_t GetScreenWidth() const { return mScreenWidth; }
    void SetScreenWidth(int32_t width) { mScreenWidth = width; }

private:
    uint8_t mDirtyResourceCounters = 0;
    bool mFullRedraw = false;
    int16_t mViewCenterX = 0;
    int16_t mViewCenterY = 0;
    int16_t mWidthInTiles = 0;
    int16_t mHeightInTiles = 0;
    std::vector<uint32_t> mBasePieces;
    int32_t mScreenWidth = 800;
};

// Null outside a game.
extern Map* gMap;

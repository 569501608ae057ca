#pragma once
// Fog of war and shroud over the map. So far the two switches and the queries the map, the scene
// and the sprites ask; the fog code adds the visible and explored cells, the reveal passes, the
// fog blocks and their drawing. Until then no cell is known: a tile counts as visible only while
// fog and shroud are both off, and the passes that would change cells change nothing.

#include <cstdint>

struct ViewRect;

// Tiles of a fog block each way.
inline constexpr int32_t kFogBlockTiles = 3;

class FogOfWar {
public:
    FogOfWar(bool fog, bool shroud) : mFog(fog), mShroud(shroud) {}
    virtual ~FogOfWar() = default;

    bool IsFogEnabled() const { return mFog; }
    bool IsShroudEnabled() const { return mShroud; }
    void SetFog(bool on) { mFog = on; }
    void SetShroud(bool on) { mShroud = on; }

    // Whether the cell is shown.
    virtual bool IsCellShown(int32_t x, int32_t y) const { return !mFog && !mShroud; }
    // Whether the tile is visible now (fog on) or explored (shroud only).
    virtual bool IsTileVisible(int32_t column, int32_t row) const { return !mFog && !mShroud; }
    // Whether every tile of the fog block (blockX, blockY) is hidden, so the terrain under it is
    // drawn grey.
    virtual bool IsFogBlockHidden(int32_t blockX, int32_t blockY) const;
    // How much of a rectangle of map pixels lies under hidden fog blocks: 0 none, 1 all, 2 part.
    virtual int16_t FogCoverOfRect(int32_t mapX, int32_t mapY, int32_t width, int32_t height) const;

    // The passes over the cells; they change nothing while no cell is kept.
    virtual void MarkAreaForRecheck(int32_t x, int32_t y, int32_t radius) {}
    virtual void RevealCircle(int32_t x, int32_t y, int32_t radius, int32_t facing, int32_t shape, int32_t player,
                              int32_t flags, int32_t eyeHeight) {}
    // True when a cell was explored for the first time.
    virtual bool ExploreCircle(int32_t x, int32_t y, int32_t radius, int32_t facing, int32_t shape, int32_t player,
                               int32_t eyeHeight) {
        return false;
    }
    virtual void HidePendingCells(int32_t x, int32_t y, int32_t width, int32_t height) {}
    virtual void UpdateFogBlocks(int32_t x, int32_t y, int32_t width, int32_t height, bool invalidate) {}
    virtual void UpdateShroudBlocks(int32_t x, int32_t y, int32_t width, int32_t height, bool invalidate) {}
    // rect: view pixels, null for the whole view.
    virtual void DrawFogLayer(const ViewRect* rect) {}
    virtual void DrawShroudLayer(const ViewRect* rect) {}

private:
    bool mFog;
    bool mShroud;
};

// Null outside a game.
extern FogOfWar* gFogOfWar;

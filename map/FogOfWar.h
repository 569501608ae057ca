#pragma once
// Fog of war and shroud over the map. Only the two flags and the cell query so far; the fog code
// keeps the explored and visible cells.

#include <cstdint>

class FogOfWar {
public:
    FogOfWar(bool fog, bool shroud) : mFog(fog), mShroud(shroud) {}
    virtual ~FogOfWar() = default;

    // Whether the cell is shown. Without cell knowledge a cell counts as shown only while fog and
    // shroud are both off.
    virtual bool IsCellShown(int32_t x, int32_t y) const { return !mFog && !mShroud; }
    // Whether the tile is visible now (fog on) or explored (shroud only). Without tile knowledge
    // a tile counts as visible only while fog and shroud are both off.
    virtual bool IsTileVisible(int32_t column, int32_t row) const { return !mFog && !mShroud; }

    bool IsFogOn() const { return mFog; }
    bool IsShroudOn() const { return mShroud; }
    void SetFog(bool on) { mFog = on; }
    void SetShroud(bool on) { mShroud = on; }

private:
    bool mFog;
    bool mShroud;
};

// Null outside a game.
extern FogOfWar* gFogOfWar;

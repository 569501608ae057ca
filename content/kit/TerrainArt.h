#pragma once
// Draws the pictures of the terrain pieces: 8-bit, 640 pixels wide, each frame a 320 x 240 block
// per quadrant, frames stacked downwards. Grounds are shaded from ramps with a little texture and
// the light falling on their heights; water waves move over four frames that loop; borders
// between materials follow the piece's field, so neighbouring pieces meet cleanly; decorations
// sit on top. Overlays are transparent (index 255) but for their decorations.

#include "content/kit/TerrainField.h"
#include "content/kit/TerrainNoise.h"
#include "content/kit/TerrainPalette.h"
#include "content/kit/TerrainTable.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kTerrainPictureWidth = 640;

struct TerrainPicturePixels {
    int32_t width = kTerrainPictureWidth;
    int32_t height = 0;
    std::vector<uint8_t> indices;   // rows from the top
};

// Rows of one frame: 240 for layouts 0 and 2, 480 for 1 and 3.
int32_t TerrainFrameHeight(uint8_t layout);

class TerrainArt {
public:
    // False with a message when the table lacks a ramp the generator draws with.
    [[nodiscard]] bool Init(const TerrainTable& table, std::string& problem);

    const TerrainNoise& Noise() const { return mNoise; }
    // The piece's own palette when it has one, else the shared one.
    TerrainPalette PaletteFor(const TerrainPieceDesign& design) const;
    void Render(const TerrainPieceDesign& design, const PieceField& field, const std::vector<Decoration>& decorations,
                const TerrainPalette& palette, TerrainPicturePixels& out) const;

private:
    struct Ramps {
        int32_t grass, hill, mud, bogwater, sand, water, foam, dirt, stone, soil, rock, snow, barrens, leaf, reed,
            red, yellow, white, violet, shadow;
    };
    // One layer of a frame before it meets the palette: a ramp (-1 transparent) and a shade.
    struct Canvas {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<int8_t> ramp;
        std::vector<int16_t> shade;
        void Put(int32_t x, int32_t y, int32_t r, int32_t s) {
            if (x < 0 || y < 0 || x >= width || y >= height) return;
            const size_t at = static_cast<size_t>(y) * width + x;
            ramp[at] = static_cast<int8_t>(r);
            shade[at] = static_cast<int16_t>(s);
        }
    };
    struct Pixel {
        int32_t ramp;
        int32_t shade;
    };

    std::vector<int32_t> RampsOfLook(TerrainLook look) const;
    std::vector<int32_t> RampsOfDecor(DecorKind kind) const;
    int32_t Relief(TerrainNoise::Table table, int32_t x, int32_t y) const;
    Pixel PaintGround(TerrainLook look, TerrainLook across, int32_t x, int32_t y, int32_t edge, int32_t light,
                      int32_t depth, int32_t frame, int32_t frames) const;
    // Paints the ground of a frame; after the first, only the pixels marked as moving.
    void PaintFrame(const TerrainPieceDesign& design, const PieceField& field, int32_t frame, Canvas& canvas,
                    std::vector<uint8_t>& moving) const;
    void DrawDecoration(const Decoration& d, bool overlay, Canvas& canvas) const;
    void Shadow(Canvas& canvas, bool overlay, int32_t x, int32_t y) const;

    const TerrainTable* mTable = nullptr;
    TerrainNoise mNoise;
    TerrainPalette mShared;
    Ramps mRamps{};
};

// A Windows bitmap of the picture: the 54-byte headers, the 256 palette colours, rows bottom-up.
std::vector<uint8_t> EncodeTerrainBmp(const TerrainPicturePixels& picture, const TerrainPalette& palette);

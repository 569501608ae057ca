// Terrain pictures and their palettes, drawing the block layers into the back buffer, and the
// terrain animation with the picture ageing.

#include "map/Map.h"

#include "engine/archive/ArchiveManager.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/PixelEffects.h"
#include "engine/sprites/SpriteSet.h"
#include "map/FogOfWar.h"
#include "platform/win/PlatformClock.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Only the overlay layer treats this index as a hole; on the base layer 255 is an ordinary colour.
constexpr uint8_t kTransparentIndex = 255;
static_assert(kTransparentIndex == 0xFF, "the overlay rows test four bytes at a time for 0xFF");
constexpr uint32_t kAgeingIntervalMs = 10000;
constexpr uint32_t kWaterStepMs = 200;
constexpr int16_t kWaterSteps = 13;
constexpr int32_t kWaterFrames[kWaterSteps] = {0, 1, 2, 3, 2, 1, 2, 3, 2, 1, 0, 0, 1};
// The piece grid's vertical lines stop at the play view's height at 800 x 600.
constexpr int32_t kGridLineLastRow = 450;
// A grey palette keeps the parity of the palette in force: 6 by day, 7 at night.
constexpr int32_t GreyPartner(int32_t palette) { return (palette & 1) | 6; }

// Layouts 0 and 2 are one block tall (240 pixels), 1 and 3 two blocks (480). This is the distance
// between stacked animation frames in a picture as well as the height of a piece on screen.
int32_t FrameHeightOf(uint8_t layout) { return (layout == 0 || layout == 2) ? kBlockPixelHeight : 2 * kBlockPixelHeight; }

// The result is used unchecked as an index into the eight palettes, so a missing sprite manager or
// a value out of range falls back to palette 0.
int32_t CurrentPalette() {
    const int32_t palette = gSprites != nullptr ? gSprites->GetCurrentPalette() : 0;
    return palette >= 0 && palette < kTerrainPaletteCount ? palette : 0;
}

// One row through the palette; on the overlay layer index 255 leaves the pixel.
inline void WriteRow(uint16_t* out, const uint8_t* in, int32_t count, const uint16_t* palette, bool overlay) {
    if (overlay) {
        // Overlay pictures hold long runs of holes and of ground: four pixels are tested at once,
        // and only a group that mixes the two goes pixel by pixel.
        int32_t i = 0;
        for (; i + 4 <= count; i += 4) {
            uint32_t four;
            // Copying avoids a misaligned 32-bit read, since clipping can start a row at any byte.
            std::memcpy(&four, in + i, sizeof four);
            if (four == 0xFFFFFFFFu) continue;
            const uint32_t holes = ~four;   // a zero byte where the picture has a hole
            // Subtracting 1 from a zero byte borrows and sets its top bit, while masking with
            // ~holes drops bytes whose top bit was set already. A picture byte 0xFF gives hole
            // byte 0x00 and a nonzero result; four ground bytes such as 0x10 (hole byte 0xEF) give
            // zero, so the group is copied whole.
            if (((holes - 0x01010101u) & ~holes & 0x80808080u) == 0) {
                out[i] = palette[in[i]];
                out[i + 1] = palette[in[i + 1]];
                out[i + 2] = palette[in[i + 2]];
                out[i + 3] = palette[in[i + 3]];
                continue;
            }
            for (int32_t k = i; k < i + 4; ++k) {
                if (in[k] != kTransparentIndex) out[k] = palette[in[k]];
            }
        }
        // The last one to three pixels of a row whose length is not a multiple of four.
        for (; i < count; ++i) {
            const uint8_t v = in[i];
            if (v != kTransparentIndex) out[i] = palette[v];
        }
        return;
    }
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        out[i] = palette[in[i]];
        out[i + 1] = palette[in[i + 1]];
        out[i + 2] = palette[in[i + 2]];
        out[i + 3] = palette[in[i + 3]];
        out[i + 4] = palette[in[i + 4]];
        out[i + 5] = palette[in[i + 5]];
        out[i + 6] = palette[in[i + 6]];
        out[i + 7] = palette[in[i + 7]];
    }
    for (; i < count; ++i) out[i] = palette[in[i]];
}

}  // namespace

// A step outside the table gives frame 0 instead of reading past its end.
int32_t Map::WaterCycleFrame(int32_t step) { return step >= 0 && step < kWaterSteps ? kWaterFrames[step] : 0; }

// --- pictures and palettes ---

void Map::BuildPalettes(uint16_t (&palettes)[kTerrainPaletteCount][256], const uint8_t* bmpPalette) {
    // The transforms and the packing below must agree on the screen format, because the transforms
    // work on pixels that are already packed.
    const bool is555 = gGraphics != nullptr && gGraphics->Is555();
    using Transform = void (*)(uint16_t*, uint8_t, int);
    const Transform darken = is555 ? DarkenPixel555 : DarkenPixel565;
    const Transform whiten = is555 ? WhitenPixel555 : WhitenPixel565;
    const Transform cool = is555 ? CoolPixel555 : CoolPixel565;
    const Transform warm = is555 ? WarmPixel555 : WarmPixel565;
    const Transform grey = is555 ? GreyPixel555 : GreyPixel565;
    for (int i = 0; i < 256; ++i) {
        // Each palette entry is four bytes in the order blue, green, red and one unused byte.
        const uint8_t blue = bmpPalette[4 * i];
        const uint8_t green = bmpPalette[4 * i + 1];
        const uint8_t red = bmpPalette[4 * i + 2];
        // Red 255, green 128, blue 0 packs to 0xFC00 in 5-6-5, where green keeps six bits, and to
        // 0xFE00 in 5-5-5 with the top bit set.
        const uint16_t colour = is555 ? static_cast<uint16_t>(0x8000 | (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3)
                                      : static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
        uint16_t p[kTerrainPaletteCount];
        // Every variant starts from the plain colour, and slot 0 keeps it unchanged.
        for (uint16_t& c : p) c = colour;
        darken(&p[1], 0, 6);
        whiten(&p[2], 0, 6);
        darken(&p[3], 0, 5);
        cool(&p[3], 0, 3);
        darken(&p[4], 0, 7);
        warm(&p[4], 0, 3);
        darken(&p[5], 0, 6);
        warm(&p[5], 0, 2);
        cool(&p[5], 0, 2);
        // The grey palettes are 6, the plain colour greyed, and 7, which takes the steps of
        // palette 3 and then the grey one. GreyPartner relies on these two slots, so reordering
        // the palettes would break the fog.
        grey(&p[6], 0, 4);
        darken(&p[7], 0, 5);
        cool(&p[7], 0, 3);
        grey(&p[7], 0, 4);
        for (int k = 0; k < kTerrainPaletteCount; ++k) palettes[k][i] = p[k];
    }
}

// The caller must pass a palette from 0 to 7. A set is filled only when its piece's picture is
// loaded, so the picture has to be loaded before its colours are looked up.
const uint16_t* Map::PaletteFor(int16_t index, int32_t palette) const {
    if (index >= 0 && index < kMapPieceSlots && mPiecePalettes[index]) return mPiecePalettes[index]->palettes[palette];
    return mSharedPalettes[palette];
}

// Reads the entry in three consecutive parts (signature, rest of the headers, body), so the order
// of the reads matters. Any failure returns before the picture, the palettes or the byte count
// change. Setting the piece's pictureLoaded flag is left to the caller.
bool Map::LoadPieceBitmap(int32_t entry, TerrainPicture& picture, bool keepWithinBudget, int16_t index) {
    if (gArchives == nullptr) return false;
    uint8_t lead[kTerrainBmpLeadSize];
    if (gArchives->ReadEntry(entry, lead, 2) != 2 || lead[0] != 'B' || lead[1] != 'M') return false;
    const int32_t rest = static_cast<int32_t>(kTerrainBmpLeadSize) - 2;
    if (gArchives->ReadEntry(entry, lead + 2, rest) != rest) return false;
    TerrainBmpLayout layout;
    if (!ReadTerrainBmpLead(lead, sizeof lead, gArchives->GetEntrySize(entry), layout)) return false;
    std::vector<uint8_t> body(static_cast<size_t>(layout.bodySize));
    if (gArchives->ReadEntry(entry, body.data(), layout.bodySize) != layout.bodySize) return false;
    const int32_t bytes = layout.width * layout.height;
    // Room is asked for only after the file has been read and checked, so a damaged file fails
    // before eviction is tried.
    if (keepWithinBudget && !EvictForPicture(bytes)) return false;
    auto pixels = std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]);
    if (!pixels) return false;

    const uint8_t* palette = body.data();
    // A piece with its own set builds it from its own file, once. All others share one set, built
    // from whichever of them loads first; the palettes of later files are then ignored.
    if (index >= 0 && index < kMapPieceSlots && mPiecePalettes[index]) {
        PiecePaletteSet& set = *mPiecePalettes[index];
        if (set.built == 0) {
            set.built = 1;
            BuildPalettes(set.palettes, palette);
        }
    } else if (mSharedPalettesBuilt == 0) {
        mSharedPalettesBuilt = 1;
        BuildPalettes(mSharedPalettes, palette);
    }
    CopyTerrainBmpRows(body.data(), layout, pixels.get());
    picture.width = layout.width;
    picture.height = layout.height;
    picture.pixels = std::move(pixels);
    // Counts pixel bytes only; the headers and the palette are not kept.
    mPictureBytes += bytes;
    return true;
}

// --- drawing ---

void Map::DrawTerrain(const ViewRect* rect) {
    const bool fog = FogEnabled(gFogOfWar);
    ViewRect area = rect ? *rect : ViewRect{0, 0, mViewWidth, mViewHeight};
    // Locking has to come before the clamping, because it sets the back buffer size used there.
    if (!LockViewPixels()) return;
    // Whatever the rectangle says, nothing is written outside the back buffer.
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, mBackBufferWidth);
    area.bottom = std::min(area.bottom, mBackBufferHeight);
    if (area.right > area.left && area.bottom > area.top) {
        // The last row and column are inclusive. With origin 25 and 20 tiles in view, rows 2 to 4
        // are visited. With origin 20 row 4 is visited too, though it starts just below the view;
        // DrawLayerBlock rejects it.
        const int32_t firstRow = std::max(mOriginY / kBlockTiles, 0);
        const int32_t lastRow = std::min((mOriginY + mViewTilesY) / kBlockTiles, kMapLayerBlocks - 1);
        const int32_t firstColumn = std::max(mOriginX / kBlockTiles, 0);
        const int32_t lastColumn = std::min((mOriginX + mViewTilesX) / kBlockTiles, kMapLayerBlocks - 1);
        for (int32_t by = firstRow; by <= lastRow; ++by) {
            for (int32_t bx = firstColumn; bx <= lastColumn; ++bx) {
                // The base block goes first, so that the holes of the overlay show it.
                DrawLayerBlock(mBaseLayer[BlockIndex(bx, by)], bx, by, area, 0, fog);
                const MapBlock& over = mOverlayLayer[BlockIndex(bx, by)];
                if (over.piece != -1) DrawLayerBlock(over, bx, by, area, 1, fog);
            }
        }
    }
    UnlockViewPixels();
}

bool Map::LockViewPixels() {
    // A non-null mBackBufferPixels means the buffer is locked, so a nested lock is refused and the
    // outer caller keeps its pointer.
    if (gGraphics == nullptr || mBackBufferPixels != nullptr) return false;
    int32_t pitch = 0;
    uint8_t* pixels = gGraphics->LockImage(0, nullptr, &pitch);
    if (pixels == nullptr) return false;
    mBackBufferPixels = reinterpret_cast<uint16_t*>(pixels);
    mBackBufferPitch = pitch;
    // Without a surface description the size stays zero, which makes the drawing code reject every
    // rectangle.
    mBackBufferWidth = 0;
    mBackBufferHeight = 0;
    if (const ImageSurface* surface = gGraphics->GetImageSurface(0)) {
        mBackBufferWidth = surface->description.width;
        mBackBufferHeight = surface->description.height;
    }
    return true;
}

void Map::UnlockViewPixels() {
    if (mBackBufferPixels == nullptr) return;
    if (gGraphics != nullptr) gGraphics->UnlockImage(0);
    // Clearing the pointer is what lets the next LockViewPixels succeed.
    mBackBufferPixels = nullptr;
}

void Map::DrawLayerBlock(const MapBlock& block, int32_t bx, int32_t by, const ViewRect& rect, int32_t layer,
                         bool fog) {
    // Quadrants count left to right, then down: quadrant 3 starts at (320, 240) in the picture.
    int32_t sourceX = (block.quadrant % 2) * kBlockPixelWidth;
    int32_t sourceY = (block.quadrant / 2) * kBlockPixelHeight;
    if (block.animated != 0) {
        // Frames are stacked downwards in the picture. Layout 1, quadrant 3, frame 2 gives sourceY
        // 240 + 2 * 480 = 1200. Water blocks ignore their own frame and take the shared step, so
        // they all move together.
        const int32_t frame = block.frameCount == kWaterCycleFrameCount ? WaterCycleFrame(mWaterFrame) : block.frame;
        sourceY += frame * FrameHeightOf(block.layout);
    }
    // Negative when the block starts left of the view: block 2 with origin 25 lies at (20 - 25) *
    // 32 = -160. Clipping at 0 then moves sourceX on by 160 and leaves a width of 160.
    int32_t x = (bx * kBlockTiles - mOriginX) * kTileWidth;
    int32_t y = (by * kBlockTiles - mOriginY) * kTileHeight;
    int32_t width = kBlockPixelWidth;
    int32_t height = kBlockPixelHeight;
    // Blocks wholly outside go first, since the trimming below assumes that some part remains.
    if (x >= rect.right || y >= rect.bottom || x + width <= rect.left || y + height <= rect.top) return;
    if (x < rect.left) {
        sourceX += rect.left - x;
        width -= rect.left - x;
        x = rect.left;
    }
    if (y < rect.top) {
        sourceY += rect.top - y;
        height -= rect.top - y;
        y = rect.top;
    }
    width = std::min(width, rect.right - x);
    height = std::min(height, rect.bottom - y);
    int32_t fogMode = 0;
    // The fog is asked about the clipped part only, in map pixels, so a block that is mixed as a
    // whole can still take the quicker single-palette path. This needs gFogOfWar to exist whenever
    // fog is true.
    if (fog) fogMode = gFogOfWar->FogCoverOfRect(mOriginX * kTileWidth + x, mOriginY * kTileHeight + y, width, height);
    (void)DrawPieceBlock(block.piece, sourceX, sourceY, width, height, x, y, layer, fogMode);
}

bool Map::DrawPieceBlock(int16_t index, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height, int32_t viewX,
                         int32_t viewY, int32_t layer, int32_t fogMode) {
    // An empty rectangle counts as drawn, so it neither loads a picture nor reports failure.
    if (width <= 0 || height <= 0) return true;
    if (mBackBufferPixels == nullptr || index < 0 || index >= kMapPieceSlots) return false;
    TerrainPiece& piece = mPieces[index];
    if (piece.pictureLoaded != 0) {
        // Drawing restarts the idle count that AnimateTerrain raises, which keeps pictures in use
        // young.
        piece.idleCount = 0;
    } else if (!EnsurePieceBitmap(index)) {
        return false;
    }
    const TerrainPicture& picture = *piece.picture;
    // The source offsets come from stored blocks (quadrant, frame); a picture that does not hold
    // them, or a destination outside the locked buffer, draws nothing.
    if (sourceX < 0 || sourceY < 0 || sourceX + width > picture.width || sourceY + height > picture.height ||
        viewX < 0 || viewY < 0 || viewX + width > mBackBufferWidth || viewY + height > mBackBufferHeight) {
        return false;
    }
    const int32_t current = CurrentPalette();
    const bool overlay = layer != 0;
    // The pitch is in bytes and pixels take two: a pitch of 1600 is 800 pixels.
    const int32_t stride = mBackBufferPitch / 2;
    const uint8_t* source = picture.pixels.get() + static_cast<size_t>(sourceY) * picture.width + sourceX;
    uint16_t* target = mBackBufferPixels + static_cast<size_t>(viewY) * stride + viewX;

    // Mode 1 greys the whole rectangle and mode 2 decides tile by tile; other values draw in full
    // colour.
    if (fogMode != 2) {
        const uint16_t* palette = PaletteFor(index, fogMode == 1 ? GreyPartner(current) : current);
        for (int32_t row = 0; row < height; ++row) {
            WriteRow(target + static_cast<size_t>(row) * stride, source + static_cast<size_t>(row) * picture.width,
                     width, palette, overlay);
        }
    } else {
        // Mixed fog: one palette per tile, chosen once for the area (at most 11 x 11 tiles).
        constexpr int kMaxTiles = kBlockTiles + 1;
        const int32_t mapX = mOriginX * kTileWidth + viewX;
        const int32_t mapY = mOriginY * kTileHeight + viewY;
        const int32_t firstTileX = mapX / kTileWidth;
        const int32_t firstTileY = mapY / kTileHeight;
        // Counts the tiles touched, partial ones included: mapX 1000 and width 100 run from tile
        // 31 to tile 34, so 4.
        const int32_t tilesX = std::min((mapX + width - 1) / kTileWidth - firstTileX + 1, kMaxTiles);
        const int32_t tilesY = std::min((mapY + height - 1) / kTileHeight - firstTileY + 1, kMaxTiles);
        const uint16_t* colour = PaletteFor(index, current);
        const uint16_t* greyed = PaletteFor(index, GreyPartner(current));
        const uint16_t* palettes[kMaxTiles][kMaxTiles];
        for (int32_t ty = 0; ty < tilesY; ++ty) {
            for (int32_t tx = 0; tx < tilesX; ++tx) {
                // Fog is kept in blocks of kFogBlockTiles tiles, so the tile number is divided
                // down before asking.
                const bool hidden = gFogOfWar != nullptr &&
                                    gFogOfWar->IsFogBlockHidden((firstTileX + tx) / kFogBlockTiles,
                                                                (firstTileY + ty) / kFogBlockTiles);
                palettes[ty][tx] = hidden ? greyed : colour;
            }
        }
        for (int32_t row = 0; row < height; ++row) {
            const int32_t ty = std::min((mapY + row) / kTileHeight - firstTileY, tilesY - 1);
            const uint8_t* in = source + static_cast<size_t>(row) * picture.width;
            uint16_t* out = target + static_cast<size_t>(row) * stride;
            int32_t column = 0;
            while (column < width) {
                const int32_t tileX = (mapX + column) / kTileWidth - firstTileX;
                // A run ends at the next tile edge, where the palette may change. For mapX 1000
                // and width 100 the runs are 24, 32, 32 and 12 pixels.
                const int32_t run = std::min(width - column, kTileWidth - (mapX + column) % kTileWidth);
                WriteRow(out + column, in + column, run, palettes[ty][std::min(tileX, tilesX - 1)], overlay);
                column += run;
            }
        }
    }

    if (mTileGridVisible != 0) {
        // A line is drawn only where the source starts at a frame's top or the picture's left
        // edge. Lower and right-hand quadrants and clipped edges therefore get none, and the grid
        // outlines whole pieces.
        if (sourceY % FrameHeightOf(piece.layout) == 0) std::fill(target, target + width, uint16_t{0});
        if (sourceX == 0) {
            for (int32_t row = 0; row < height && viewY + row <= kGridLineLastRow; ++row) {
                target[static_cast<size_t>(row) * stride] = 0;
            }
        }
    }
    return true;
}

// --- animation and ageing ---

void Map::AnimateTerrain() {
    if (mTerrainLoaded == 0) return;
    // While minimised nothing ages and no frame advances.
    if (gGraphics != nullptr && gGraphics->IsMinimised()) return;
    const uint32_t now = PlatformTimeMs();
    if (now >= mNextAgeingTime) {
        // One count stands for about ten seconds without being drawn, as DrawPieceBlock sets it
        // back to zero.
        for (int16_t i = 0; i < mPieceCount; ++i) ++mPieces[i].idleCount;
        mNextAgeingTime = now + kAgeingIntervalMs;
    }
    bool waterStepped = false;
    // A next time of 0 means due at once. The modulo keeps the step within the 13 entries of the
    // frame table.
    if (mWaterAnimation != 0 && (now > mWaterNextTime || mWaterNextTime == 0)) {
        mWaterNextTime = now + kWaterStepMs;
        mWaterFrame = static_cast<int16_t>((mWaterFrame + 1) % kWaterSteps);
        waterStepped = true;
    }
    // Starts one block further up and left than DrawTerrain, because a piece is handled from its
    // top-left block. With origin 30, a two-wide piece starting at block 2 is itself out of view
    // but still shows its right half in block 3.
    const int32_t firstRow = std::max(mOriginY / kBlockTiles - 1, 0);
    const int32_t lastRow = std::min((mOriginY + mViewTilesY) / kBlockTiles, kMapLayerBlocks - 1);
    const int32_t firstColumn = std::max(mOriginX / kBlockTiles - 1, 0);
    const int32_t lastColumn = std::min((mOriginX + mViewTilesX) / kBlockTiles, kMapLayerBlocks - 1);
    for (int32_t by = firstRow; by <= lastRow; ++by) {
        for (int32_t bx = firstColumn; bx <= lastColumn; ++bx) {
            MapBlock& block = mBaseLayer[BlockIndex(bx, by)];
            // The rectangle below covers the whole piece, so its other quadrants are skipped
            // rather than invalidated again.
            if (block.animated == 0 || block.quadrant != 0 || block.piece < 0 || block.piece >= kMapPieceSlots) continue;
            if (block.frameCount == kWaterCycleFrameCount) {
                if (!waterStepped) continue;
            } else {
                // A frame count of 0 must be skipped here, or the modulo below would divide by
                // zero.
                if (block.frameCount == 0 || (now < block.nextFrameTime && block.nextFrameTime != 0)) continue;
                block.frame = static_cast<uint8_t>((block.frame + 1) % block.frameCount);
                const TerrainPiece& piece = mPieces[block.piece];
                // The delay belongs to the frame just entered: with 4 frames, going from 3 to 0
                // waits frameDelay[0].
                block.nextFrameTime = now + piece.frameDelay[block.frame % kPieceFrameDelays];
            }
            const int32_t width = (block.layout == 0 || block.layout == 3) ? kBlockPixelWidth : 2 * kBlockPixelWidth;
            const int32_t height = FrameHeightOf(block.layout);
            InvalidateRect((bx * kBlockTiles - mOriginX) * kTileWidth, (by * kBlockTiles - mOriginY) * kTileHeight, width,
                           height, true);
        }
    }
}

#pragma once
// The records of the map: terrain pieces as "terrain.xcr" stores them, the block layers as the
// "MAPH" chunk stores them, pictures, palette sets and the dirty rectangles of the view.

#include <cstddef>
#include <cstdint>
#include <memory>

inline constexpr int kTileWidth = 32;
inline constexpr int kTileHeight = 24;
inline constexpr int kBlockTiles = 10;
inline constexpr int kBlockPixelWidth = 320;
inline constexpr int kBlockPixelHeight = 240;
inline constexpr int kMapLayerBlocks = 32;      // blocks per side of a layer
inline constexpr int kMapMaxTiles = 256;        // the largest map, in tiles each way
inline constexpr int kMapPieceSlots = 640;
inline constexpr int kMapPieceCount = 571;
inline constexpr int kTerrainPaletteCount = 8;
inline constexpr int kMapDirtySlots = 100;
inline constexpr int kMapDirtyLimit = 90;
inline constexpr int kTeamColourRampCount = 8;
inline constexpr int kTeamColourRampShades = 15;

inline constexpr size_t kTerrainPieceSize = 1652;
inline constexpr size_t kMapBlockSize = 12;
inline constexpr int kPieceCellsPerSide = 20;
inline constexpr int kPieceFrameDelays = 9;
// A frame count of 9 makes a block follow the shared water cycle.
inline constexpr uint8_t kWaterCycleFrameCount = 9;
// Ground type of an overlay cell that lets every query fall through to the base layer.
inline constexpr uint8_t kTransparentGroundType = 9;

// The piece codes in their fixed load order (index = position), and which of them carry palette
// sets of their own.
extern const char* const kTerrainPieceCodes[kMapPieceCount];
extern const bool kTerrainPieceOwnPalettes[kMapPieceCount];

// A piece's picture: 8-bit palette indices, rows top to bottom, 640 pixels wide.
struct TerrainPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint8_t[]> pixels;
};

// One piece cell: height, ground type, terrain class, a byte nothing reads.
struct PieceCell {
    uint8_t height;
    uint8_t groundType;
    uint8_t terrainClass;
    uint8_t reserved;
};

// A terrain piece: the stored 1652-byte record's fields and the run-time picture.
struct TerrainPiece {
    uint32_t code = 0;
    PieceCell cells[kPieceCellsPerSide * kPieceCellsPerSide] = {};   // column-major: cx * 20 + cy
    uint8_t pictureLoaded = 0;
    uint8_t animated = 0;
    uint8_t frameCount = 0;
    uint8_t layout = 0;            // 0 one block, 1 two by two, 2 two wide, 3 two tall
    uint16_t idleCount = 0;
    uint16_t reserved = 0;
    uint32_t frameDelay[kPieceFrameDelays] = {};
    std::unique_ptr<TerrainPicture> picture;

    const PieceCell& Cell(int cx, int cy) const { return cells[cx * kPieceCellsPerSide + cy]; }
};

// Decodes the stored record (little-endian; the run-time bytes are read and then reset).
[[nodiscard]] bool DecodeTerrainPiece(const uint8_t* data, size_t size, TerrainPiece& piece);
void EncodeTerrainPiece(const TerrainPiece& piece, uint8_t (&out)[kTerrainPieceSize]);
// A piece the drawing and the animation can use: a layout of the four, and an animated piece with
// 1 to 9 frames (static pieces may carry any count, 0 included).
[[nodiscard]] bool IsUsableTerrainPiece(const TerrainPiece& piece);

// A piece's picture file: 54 bytes of headers, a 256-entry palette, then rows of exactly width
// bytes from the bottom up.
inline constexpr size_t kTerrainBmpLeadSize = 54;
inline constexpr size_t kTerrainBmpPaletteSize = 1024;
struct TerrainBmpLayout {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bodySize = 0;   // palette and rows: the file size less the headers
};
// The layout the headers give, checked against each other and against the bytes the entry holds
// (entrySize), so that no size from the file decides an allocation or a copy unchecked.
[[nodiscard]] bool ReadTerrainBmpLead(const uint8_t* lead, size_t leadSize, int64_t entrySize,
                                      TerrainBmpLayout& layout);
// The picture's rows, top first, from a body of that layout (bodySize bytes).
void CopyTerrainBmpRows(const uint8_t* body, const TerrainBmpLayout& layout, uint8_t* pixels);

// One block of a layer; the "MAPH" chunk stores exactly these 12 bytes.
struct MapBlock {
    int16_t piece = 0;             // -1: no piece (overlay layer only)
    uint8_t quadrant = 0;
    uint8_t animated = 0;
    uint8_t frame = 0;
    uint8_t frameCount = 0;
    uint8_t reserved = 0;
    uint8_t layout = 0;
    uint32_t nextFrameTime = 0;    // system milliseconds; 0 = due
};

void DecodeMapBlock(const uint8_t (&in)[kMapBlockSize], MapBlock& block);
void EncodeMapBlock(const MapBlock& block, uint8_t (&out)[kMapBlockSize]);

// Eight palettes of 256 colours in the screen's format.
struct PiecePaletteSet {
    uint8_t built = 0;
    uint16_t palettes[kTerrainPaletteCount][256] = {};
};

// A rectangle of the view in pixels, right and bottom exclusive.
struct ViewRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
using DirtyRect = ViewRect;

// Team colour ramps in the screen's pixel format, built by the first map of the process.
extern uint16_t gTeamColourRamps[kTeamColourRampCount][kTeamColourRampShades];
// The top bit of each colour channel: 0x8410 on 5-6-5 screens, 0xC210 on 5-5-5.
extern uint16_t gGreyMask;

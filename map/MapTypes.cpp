/*
 * Converts the map's records between their stored little-endian bytes and the structures used at
 * run time, and checks the headers of terrain pictures. Each decoder has an encoder that must use
 * the same offsets. Loading a picture takes two steps: ReadTerrainBmpLead validates the headers
 * and fills a layout, which CopyTerrainBmpRows then trusts without further checks.
 */
#include "map/MapTypes.h"

#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"

#include <cstring>

uint16_t gTeamColourRamps[kTeamColourRampCount][kTeamColourRampShades] = {};
PROGRAM_STATE(gTeamColourRamps);
// Starts with the 5-6-5 value.
uint16_t gGreyMask = 0x8410;
PROGRAM_STATE(gGreyMask);

namespace {

constexpr size_t kPieceCellsOffset = 4;
constexpr size_t kPieceCellBytes = 4;
// The 400 cells of 4 bytes follow the 4-byte code, so they end at 4 + 1600 = 1604. The nine delays
// from 1612 end at 1648, which leaves four bytes of the 1652.
constexpr size_t kPiecePictureLoadedOffset = 1604;
constexpr size_t kPieceAnimatedOffset = 1605;
constexpr size_t kPieceFrameCountOffset = 1606;
constexpr size_t kPieceLayoutOffset = 1607;
constexpr size_t kPieceIdleCountOffset = 1608;
constexpr size_t kPieceReservedOffset = 1610;
constexpr size_t kPieceFrameDelayOffset = 1612;

}  // namespace

bool DecodeTerrainPiece(const uint8_t* data, size_t size, TerrainPiece& piece) {
    // A short or missing record leaves the piece untouched.
    if (data == nullptr || size < kTerrainPieceSize) return false;
    piece.code = LoadU32(data);
    for (int i = 0; i < kPieceCellsPerSide * kPieceCellsPerSide; ++i) {
        const uint8_t* cell = data + kPieceCellsOffset + static_cast<size_t>(i) * kPieceCellBytes;
        piece.cells[i] = PieceCell{cell[0], cell[1], cell[2], cell[3]};
    }
    piece.animated = data[kPieceAnimatedOffset];
    piece.frameCount = data[kPieceFrameCountOffset];
    piece.layout = data[kPieceLayoutOffset];
    piece.reserved = LoadU16(data + kPieceReservedOffset);
    for (int f = 0; f < kPieceFrameDelays; ++f) {
        piece.frameDelay[f] = LoadU32(data + kPieceFrameDelayOffset + static_cast<size_t>(f) * 4);
    }
    // The stored run-time bytes mean nothing here: the picture is loaded on first use.
    piece.pictureLoaded = 0;
    piece.idleCount = 0;
    // Frees any picture the piece still held, in step with the cleared flag.
    piece.picture.reset();
    return true;
}

void EncodeTerrainPiece(const TerrainPiece& piece, uint8_t (&out)[kTerrainPieceSize]) {
    // Gives the bytes that no store below reaches a defined value.
    std::memset(out, 0, sizeof out);
    StoreU32(out, piece.code);
    for (int i = 0; i < kPieceCellsPerSide * kPieceCellsPerSide; ++i) {
        uint8_t* cell = out + kPieceCellsOffset + static_cast<size_t>(i) * kPieceCellBytes;
        cell[0] = piece.cells[i].height;
        cell[1] = piece.cells[i].groundType;
        cell[2] = piece.cells[i].terrainClass;
        cell[3] = piece.cells[i].reserved;
    }
    out[kPiecePictureLoadedOffset] = 0;
    out[kPieceAnimatedOffset] = piece.animated;
    out[kPieceFrameCountOffset] = piece.frameCount;
    out[kPieceLayoutOffset] = piece.layout;
    StoreU16(out + kPieceIdleCountOffset, 0);
    StoreU16(out + kPieceReservedOffset, piece.reserved);
    for (int f = 0; f < kPieceFrameDelays; ++f) {
        StoreU32(out + kPieceFrameDelayOffset + static_cast<size_t>(f) * 4, piece.frameDelay[f]);
    }
    // The picture pointer's four bytes stay zero.
}

bool IsUsableTerrainPiece(const TerrainPiece& piece) {
    if (piece.layout > 3) return false;
    // At least one frame keeps the animation's modulo from dividing by zero, and at most 9 matches
    // the number of frame delays.
    if (piece.animated != 0 && (piece.frameCount < 1 || piece.frameCount > kWaterCycleFrameCount)) return false;
    return true;
}

bool ReadTerrainBmpLead(const uint8_t* lead, size_t leadSize, int64_t entrySize, TerrainBmpLayout& layout) {
    constexpr int32_t kMaxSide = 8192;
    if (lead == nullptr || leadSize < kTerrainBmpLeadSize || lead[0] != 'B' || lead[1] != 'M') return false;
    const uint32_t fileSize = LoadU32(lead + 2);
    const int32_t width = LoadI32(lead + 18);
    const int32_t height = LoadI32(lead + 22);
    const uint16_t bits = LoadU16(lead + 28);
    if (bits != 8 || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    // The side limit keeps this product at 67,108,864 or less, so the same product taken in 32
    // bits when the picture is loaded cannot overflow.
    const int64_t rows = int64_t{width} * height;
    // A 640 x 480 picture needs a file size of at least 54 + 1024 + 307200 = 308278, which gives a
    // bodySize of 308224. Longer files pass, and the surplus stays in the body unused.
    if (fileSize < kTerrainBmpLeadSize + kTerrainBmpPaletteSize || fileSize > entrySize ||
        int64_t{fileSize} - static_cast<int64_t>(kTerrainBmpLeadSize + kTerrainBmpPaletteSize) < rows) {
        return false;
    }
    layout.width = width;
    layout.height = height;
    layout.bodySize = static_cast<int32_t>(fileSize - kTerrainBmpLeadSize);
    return true;
}

void CopyTerrainBmpRows(const uint8_t* body, const TerrainBmpLayout& layout, uint8_t* pixels) {
    const uint8_t* rows = body + kTerrainBmpPaletteSize;
    for (int32_t fileRow = 0; fileRow < layout.height; ++fileRow) {
        // Turns the picture over: with a height of 480, file row 0 lands in row 479.
        std::memcpy(pixels + static_cast<size_t>(layout.height - 1 - fileRow) * layout.width,
                    rows + static_cast<size_t>(fileRow) * layout.width, static_cast<size_t>(layout.width));
    }
}

// Takes the bytes as they are, without range checks. DrawPieceBlock later refuses a piece number
// or a source offset that does not fit.
void DecodeMapBlock(const uint8_t (&in)[kMapBlockSize], MapBlock& block) {
    block.piece = LoadI16(in);
    block.quadrant = in[2];
    block.animated = in[3];
    block.frame = in[4];
    block.frameCount = in[5];
    block.reserved = in[6];
    block.layout = in[7];
    block.nextFrameTime = LoadU32(in + 8);
}

// Writes all twelve bytes, so the buffer needs no clearing first.
void EncodeMapBlock(const MapBlock& block, uint8_t (&out)[kMapBlockSize]) {
    StoreI16(out, block.piece);
    out[2] = block.quadrant;
    out[3] = block.animated;
    out[4] = block.frame;
    out[5] = block.frameCount;
    out[6] = block.reserved;
    out[7] = block.layout;
    StoreU32(out + 8, block.nextFrameTime);
}

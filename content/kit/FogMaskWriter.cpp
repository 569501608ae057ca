#include "content/kit/FogMaskWriter.h"

#include "content/kit/BmpWriter.h"
#include "content/kit/ContentBuild.h"
#include "content/kit/SpriteWriter.h"

#include <algorithm>

namespace {

constexpr int32_t kCellWidth = 32;
constexpr int32_t kCellHeight = 24;
constexpr int32_t kRingCells = 8;
constexpr int32_t kAllHiddenPiece = 56;

// The edge piece for each run of hidden ring cells: row = first hidden position, column = first
// visible position after it going clockwise; -1 where the two are equal.
constexpr int8_t kRunPieces[kRingCells][kRingCells] = {
    {-1, 0, 8, 48, 52, 26, 18, 32}, {1, -1, 45, 12, 29, 40, 36, 16}, {9, 44, -1, 4, 21, 39, 43, 24},
    {49, 13, 5, -1, 35, 23, 31, 54}, {53, 28, 20, 34, -1, 6, 14, 50}, {27, 41, 38, 22, 7, -1, 47, 10},
    {19, 37, 42, 30, 15, 46, -1, 2},  {33, 17, 25, 55, 51, 11, 3, -1},
};

// The piece that draws a mask with no mirror and no inversion.
int32_t PlainPiece(int32_t mask) {
    if (mask < 4) return mask * 8;
    if (mask < 7) return 32 + (mask - 4) * 4;
    if (mask < 10) return 44 + (mask - 7) * 4;
    return kAllHiddenPiece;
}

// Ring position of a cell of the block's 3 x 3, -1 for the centre.
int32_t RingPosition(int32_t cx, int32_t cy) {
    constexpr int8_t kRing[3][3] = {{0, 7, 6}, {1, -1, 5}, {2, 3, 4}};   // [cx][cy]
    return kRing[cx][cy];
}

}  // namespace

std::string FogMaskName(int32_t mask) {
    const char last = mask < 9 ? static_cast<char>('1' + mask) : static_cast<char>('A' + mask - 9);
    return std::string("fog") + last;
}

uint8_t FogMaskHiddenRing(int32_t mask) {
    const int32_t piece = PlainPiece(mask);
    if (piece == kAllHiddenPiece) return 0xFF;
    for (int32_t first = 0; first < kRingCells; ++first) {
        for (int32_t after = 0; after < kRingCells; ++after) {
            if (kRunPieces[first][after] != piece) continue;
            uint8_t bits = 0;
            for (int32_t r = first; r != after; r = (r + 1) % kRingCells) bits = static_cast<uint8_t>(bits | (1u << r));
            return bits;
        }
    }
    return 0;
}

std::vector<uint8_t> FogMaskShades(int32_t mask) {
    const uint8_t hidden = FogMaskHiddenRing(mask);
    // Cell values in sixteenths of a shade step. The centre, which no ring bit names, goes with
    // the ring's majority (a lone covered corner leaves it clear), or half way on a tie.
    int32_t cell[3][3] = {};
    int32_t covered = 0;
    for (int32_t cx = 0; cx < 3; ++cx) {
        for (int32_t cy = 0; cy < 3; ++cy) {
            const int32_t r = RingPosition(cx, cy);
            if (r < 0) continue;
            const bool isCovered = ((hidden >> r) & 1) != 0;
            cell[cx][cy] = isCovered ? kFogMaskCovered * 16 : kFogMaskClear * 16;
            covered += isCovered ? 1 : 0;
        }
    }
    const int32_t half = kRingCells / 2;
    cell[1][1] = covered > half ? kFogMaskCovered * 16
                 : covered < half ? kFogMaskClear * 16
                                  : (kFogMaskCovered + kFogMaskClear) * 8;

    std::vector<uint8_t> shades(static_cast<size_t>(kFogMaskKitWidth) * kFogMaskKitHeight);
    for (int32_t y = 0; y < kFogMaskKitHeight; ++y) {
        for (int32_t x = 0; x < kFogMaskKitWidth; ++x) {
            // Bilinear between cell centres, sampled at pixel centres (coordinates doubled to
            // stay whole) and held flat in the outer half of the border cells: a border pixel then
            // depends only on the three ring cells of its edge, which the block across that edge
            // shows with the same values, so neighbouring blocks meet.
            const int32_t fx = std::clamp(2 * x + 1 - kCellWidth, 0, 4 * kCellWidth);
            const int32_t fy = std::clamp(2 * y + 1 - kCellHeight, 0, 4 * kCellHeight);
            const int32_t cx = std::min(fx / (2 * kCellWidth), 1);
            const int32_t cy = std::min(fy / (2 * kCellHeight), 1);
            const int32_t wx = fx - 2 * kCellWidth * cx;
            const int32_t wy = fy - 2 * kCellHeight * cy;
            const int32_t top = cell[cx][cy] * (2 * kCellWidth - wx) + cell[cx + 1][cy] * wx;
            const int32_t bottom = cell[cx][cy + 1] * (2 * kCellWidth - wx) + cell[cx + 1][cy + 1] * wx;
            const int32_t sum = top * (2 * kCellHeight - wy) + bottom * wy;
            // sum / unit is the value in shade steps; halves round towards the middle shade so
            // that an inverted piece (7 - v) meets a plain one on the same edge.
            constexpr int32_t unit = 4 * kCellWidth * kCellHeight * 16;
            int32_t shade = sum / unit;
            const int32_t rest = sum - shade * unit;
            if (2 * rest > unit || (2 * rest == unit && 2 * shade + 1 < kFogMaskClear)) ++shade;
            shades[static_cast<size_t>(y) * kFogMaskKitWidth + x] =
                static_cast<uint8_t>(std::clamp(shade, 0, static_cast<int32_t>(kFogMaskClear)));
        }
    }
    return shades;
}

std::vector<uint8_t> EncodeFogMask(int32_t mask) {
    const std::vector<uint8_t> shades = FogMaskShades(mask);
    constexpr int32_t kPaletteBytes = 256 * 4;
    // 96 bytes a row: already a multiple of 4, no padding.
    constexpr int32_t kPixelBytes = kFogMaskKitWidth * kFogMaskKitHeight;
    constexpr int32_t kOffset = kBmpFileHeaderSize + kBmpInfoHeaderSize + kPaletteBytes;
    constexpr int32_t kFileSize = kOffset + kPixelBytes;
    std::vector<uint8_t> bytes;
    bytes.reserve(kFileSize);
    auto put16 = [&](uint32_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFFu);
        put16(v >> 16);
    };
    bytes.push_back('B');
    bytes.push_back('M');
    put32(kFileSize);
    put32(0);
    put32(kOffset);
    put32(kBmpInfoHeaderSize);
    put32(kFogMaskKitWidth);
    put32(kFogMaskKitHeight);
    put16(1);
    put16(8);
    put32(0);
    put32(kPixelBytes);
    put32(2835);
    put32(2835);
    put32(256);
    put32(0);
    // Shades 0-7 from black to white; the rest of the palette is never used.
    for (int32_t i = 0; i < 256; ++i) {
        const uint8_t grey = i <= kFogMaskClear ? static_cast<uint8_t>(i * 255 / kFogMaskClear) : 0;
        bytes.push_back(grey);
        bytes.push_back(grey);
        bytes.push_back(grey);
        bytes.push_back(0);
    }
    for (int32_t y = kFogMaskKitHeight - 1; y >= 0; --y) {
        const auto row = shades.begin() + static_cast<ptrdiff_t>(y) * kFogMaskKitWidth;
        bytes.insert(bytes.end(), row, row + kFogMaskKitWidth);
    }
    return bytes;
}

bool WriteFogMasks(ContentBuild& build) {
    ArchiveBuilder* pictures = build.Archives().Find(kSpritePictureArchive);
    if (pictures == nullptr) {
        build.Fail("the sprite picture archive is not declared");
        return false;
    }
    for (int32_t mask = 0; mask < kFogMaskKitCount; ++mask) {
        const std::string name = FogMaskName(mask) + ".BMP";
        pictures->AddEntry(name, "fog\\" + name, EncodeFogMask(mask), 0, true, false);
    }
    return true;
}

#pragma once
// The run-length sprite picture format, encoded by the content kit and decoded by the game, so
// both sides share this one codec.
//
// File: "RL" or "RS", u32 N (data block bytes), i16 width, i16 height, 8 x 256 u16 palettes
// (5-6-5), 12 reserved bytes, then the N-byte data block: a u32 offset per (strip, row), entry
// strip x height + row, then the row streams.

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int32_t kRleHeaderSize = 4118;
inline constexpr int32_t kRlePaletteBytes = 8 * 256 * 2;
inline constexpr int32_t kRleHeaderAfterMagic = kRleHeaderSize - 2;   // 4116 bytes
inline constexpr int32_t kRleMaxSheetSide = 32767;

// Index values of a decoded sheet: transparent pixels, and in "RS" sheets shadow pixels.
inline constexpr uint8_t kSheetTransparent = 255;
inline constexpr uint8_t kSheetShadow = 250;

// An indexed sheet as the kit draws it: width x height indices, rows top-down.
struct SpriteSheetImage {
    int32_t width = 0;
    int32_t height = 0;
    bool shadows = false;   // "RS": index 250 is a shadow pixel rather than a colour
    std::vector<uint8_t> pixels;
    uint16_t palettes[8][256] = {};   // 5-6-5
};

// The fields of a run-length file header.
struct RleHeader {
    uint8_t format = 0;   // 1 "RL", 2 "RS"
    uint32_t dataSize = 0;
    int16_t width = 0;
    int16_t height = 0;
};

class RleCodec {
public:
    // The whole file for a sheet; width and height must be 0 to 32767 and pixels width x height.
    static std::vector<uint8_t> EncodeFile(const SpriteSheetImage& sheet);
    // The data block alone (offset table and row streams).
    static std::vector<uint8_t> EncodeData(const SpriteSheetImage& sheet);

    // Reads the 4118-byte header (magic included); false when short or not "RL"/"RS".
    [[nodiscard]] static bool ParseHeader(const uint8_t* bytes, size_t size, RleHeader& header);
    // Checks a data block against a sheet size: the offset table fits, every offset lies inside.
    [[nodiscard]] static bool ValidateData(const uint8_t* data, int32_t dataSize, int32_t width, int32_t height);
    // Decodes a whole file, checking every count and offset; false on any damage.
    [[nodiscard]] static bool DecodeFile(const uint8_t* bytes, size_t size, SpriteSheetImage& sheet);
    // Decodes a data block into width x height indices (transparent 255, shadow 250).
    [[nodiscard]] static bool DecodeData(const uint8_t* data, int32_t dataSize, uint8_t format, int32_t width,
                                         int32_t height, std::vector<uint8_t>& pixels);
};

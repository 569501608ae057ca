/*
 * Converts indexed sheets to run-length data blocks or whole files and back. Encoding writes a
 * zeroed offset table first, then appends each row's codes and fills in that row's entries as it
 * reaches each strip edge. Decoding goes from the header through a check of the table to reading
 * rows with RleRowCursor, and refuses data whose strip entries disagree about a row. Nothing is
 * kept between calls, but both directions must agree on the header layout, the entry order and the
 * code values.
 */
#include "engine/sprites/RleCodec.h"

#include "engine/core/LittleEndian.h"
#include "engine/sprites/RleRowCursor.h"
#include "engine/sprites/SpriteSet.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Appends the low 16 bits, low byte first, whatever the machine's byte order. Higher bits are
// dropped: 0x12345 goes out as 45 23.
void PutU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

enum class PixelClass { kTransparent, kShadow, kColour };

// Without shadows, index 250 is an ordinary colour and is written as a literal byte. Index 255 is
// transparent in both formats, so it never appears as a literal.
PixelClass Classify(uint8_t value, bool shadows) {
    if (value == kSheetTransparent) return PixelClass::kTransparent;
    if (shadows && value == kSheetShadow) return PixelClass::kShadow;
    return PixelClass::kColour;
}

// Decodes row y from the stream of one strip into pixels [x0, width) of out.
bool DecodeRowFrom(const uint8_t* data, int32_t dataSize, uint8_t format, int32_t height, int32_t strip, int32_t y,
                   int32_t width, uint8_t* out) {
    RleRowCursor cursor;
    // False means only that the row could not be started. A stream that ends early still returns
    // true, and the pixels it did not reach keep the caller's fill.
    if (!cursor.Start(data, dataSize, format, height, strip, y)) return false;
    int32_t x = strip * kRleStripWidth;
    while (x < width) {
        const RleRun run = cursor.Next();
        if (run.kind == RleRunKind::kEnd) break;
        // A run in damaged data may pass the right edge, so it is cut there: at x = 290 of 300, a
        // run of 20 covers 10 pixels.
        const int32_t end = std::min(width, x + run.length);
        if (run.kind == RleRunKind::kPixel) {
            out[x] = run.value;
        } else if (run.kind == RleRunKind::kShadow) {
            std::fill(out + x, out + end, kSheetShadow);
        }
        x = end;
    }
    return true;
}

}  // namespace

std::vector<uint8_t> RleCodec::EncodeData(const SpriteSheetImage& sheet) {
    const int32_t width = std::clamp(sheet.width, 0, kRleMaxSheetSide);
    const int32_t height = std::clamp(sheet.height, 0, kRleMaxSheetSide);
    const int32_t strips = RleStripCount(width);
    // With too few pixels for its size, the sheet is encoded as fully transparent instead of being
    // read past its end.
    const bool complete = sheet.pixels.size() >= static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint8_t> out(static_cast<size_t>(strips) * height * 4, 0);
    // A sheet without strips has no entries to point at any row.
    if (strips == 0) return out;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = complete ? sheet.pixels.data() + static_cast<size_t>(y) * width : nullptr;
        auto at = [&](int32_t x) { return row != nullptr ? row[x] : kSheetTransparent; };
        int32_t x = 0;
        while (x < width) {
            // Every strip's edge starts a code, so each strip entry points into the one row stream.
            if (x % kRleStripWidth == 0) {
                // Entries are grouped by strip: with height 10, strip 2 row 3 is entry 23, at byte
                // 92. The address is taken from out.data() each time because push_back can move
                // the buffer.
                StoreU32(out.data() + (static_cast<size_t>(x / kRleStripWidth) * height + y) * 4,
                         static_cast<uint32_t>(out.size()));
            }
            const PixelClass kind = Classify(at(x), sheet.shadows);
            if (kind == PixelClass::kColour) {
                out.push_back(at(x));
                ++x;
                continue;
            }
            // Runs are cut at the strip edge so that the next strip's entry has a code to point
            // at. Transparent pixels 120 to 139 followed by a colour become 255, 8 and 255, 12.
            const int32_t stripEnd = std::min(width, (x / kRleStripWidth + 1) * kRleStripWidth);
            int32_t end = x;
            while (end < stripEnd && end - x < kRleMaxRun && Classify(at(end), sheet.shadows) == kind) ++end;
            if (kind == PixelClass::kTransparent) {
                // Unlike end, this scan crosses strip edges, as one end code can stand for
                // everything up to the right edge.
                int32_t rest = x;
                while (rest < width && Classify(at(rest), sheet.shadows) == PixelClass::kTransparent) ++rest;
                if (rest == width) break;   // only transparency remains: the end code says it
            }
            out.push_back(kind == PixelClass::kShadow ? kRleCodeShadow : kRleCodeRun);
            out.push_back(static_cast<uint8_t>(end - x));
            x = end;
        }
        // The strips the end code covers all start at it.
        for (int32_t s = (x + kRleStripWidth - 1) / kRleStripWidth; s < strips; ++s) {
            // With 4 strips and a break at x = 130, this fills strips 2 and 3; strip 1 got its
            // entry at x = 128. A break exactly on an edge stores the same offset again, and a row
            // drawn to its full width leaves nothing to fill.
            StoreU32(out.data() + (static_cast<size_t>(s) * height + y) * 4, static_cast<uint32_t>(out.size()));
        }
        out.push_back(kRleCodeRun);
        out.push_back(kRleCodeEndOfRow);
    }
    return out;
}

std::vector<uint8_t> RleCodec::EncodeFile(const SpriteSheetImage& sheet) {
    const std::vector<uint8_t> data = EncodeData(sheet);
    std::vector<uint8_t> out;
    out.reserve(kRleHeaderSize + data.size());
    out.push_back('R');
    out.push_back(sheet.shadows ? 'S' : 'L');
    PutU32(out, static_cast<uint32_t>(data.size()));
    PutU16(out, static_cast<uint32_t>(std::clamp(sheet.width, 0, kRleMaxSheetSide)));
    PutU16(out, static_cast<uint32_t>(std::clamp(sheet.height, 0, kRleMaxSheetSide)));
    for (const auto& palette : sheet.palettes) {
        for (uint16_t colour : palette) PutU16(out, colour);
    }
    // The palettes end at byte 10 + 4096 = 4106; the 12 zero bytes added here bring the data block
    // to its fixed start at 4118.
    out.resize(kRleHeaderSize, 0);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// The size test comes before any byte is read, and a false return leaves header untouched. A
// negative width or height still passes here; DecodeFile refuses it.
bool RleCodec::ParseHeader(const uint8_t* bytes, size_t size, RleHeader& header) {
    if (bytes == nullptr || size < static_cast<size_t>(kRleHeaderSize) || bytes[0] != 'R') return false;
    if (bytes[1] == 'L') {
        header.format = kSpriteFormatRunLength;
    } else if (bytes[1] == 'S') {
        header.format = kSpriteFormatRunLengthShadow;
    } else {
        return false;
    }
    header.dataSize = LoadU32(bytes + 2);
    header.width = static_cast<int16_t>(bytes[6] | (bytes[7] << 8));
    header.height = static_cast<int16_t>(bytes[8] | (bytes[9] << 8));
    return true;
}

bool RleCodec::ValidateData(const uint8_t* data, int32_t dataSize, int32_t width, int32_t height) {
    if (width < 0 || height < 0 || dataSize < 0 || (dataSize > 0 && data == nullptr)) return false;
    // Counted in 64 bits so that a large size cannot overflow and slip past the table check.
    const int64_t entries = static_cast<int64_t>(RleStripCount(width)) * height;
    if (entries * 4 > dataSize) return false;
    for (int64_t e = 0; e < entries; ++e) {
        if (LoadU32(data + e * 4) >= static_cast<uint32_t>(dataSize)) return false;
    }
    return true;
}

bool RleCodec::DecodeData(const uint8_t* data, int32_t dataSize, uint8_t format, int32_t width, int32_t height,
                          std::vector<uint8_t>& pixels) {
    // Checking first also bounds the allocation: each 4-byte entry covers at most 128 pixels, so
    // the sheet takes at most 32 times dataSize.
    if (!ValidateData(data, dataSize, width, height)) return false;
    pixels.assign(static_cast<size_t>(width) * height, kSheetTransparent);
    const int32_t strips = RleStripCount(width);
    // A sheet of width 0 has no table entries, so starting a row would fail and refuse a valid
    // empty sheet.
    if (strips == 0) return true;
    std::vector<uint8_t> check;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = pixels.data() + static_cast<size_t>(y) * width;
        if (!DecodeRowFrom(data, dataSize, format, height, 0, y, width, row)) return false;
        // Every later strip's entry must give the same pixels as reading on from the row's start.
        for (int32_t s = 1; s < strips; ++s) {
            check.assign(width, kSheetTransparent);
            if (!DecodeRowFrom(data, dataSize, format, height, s, y, width, check.data())) return false;
            const int32_t x0 = s * kRleStripWidth;
            // Drawing may start at any strip, so a mismatch would make a row's look depend on
            // where drawing begins.
            if (!std::equal(row + x0, row + width, check.data() + x0)) return false;
        }
    }
    return true;
}

bool RleCodec::DecodeFile(const uint8_t* bytes, size_t size, SpriteSheetImage& sheet) {
    RleHeader header;
    if (!ParseHeader(bytes, size, header)) return false;
    if (header.width < 0 || header.height < 0) return false;
    // ParseHeader has made sure that size covers the header, so the subtraction cannot wrap. Extra
    // bytes after the data block are ignored.
    if (header.dataSize > size - kRleHeaderSize || header.dataSize > static_cast<uint32_t>(INT32_MAX)) return false;
    sheet.width = header.width;
    sheet.height = header.height;
    sheet.shadows = header.format == kSpriteFormatRunLengthShadow;
    for (int32_t p = 0; p < 8; ++p) {
        for (int32_t c = 0; c < 256; ++c) {
            const uint8_t* at = bytes + 10 + 2 * (p * 256 + c);
            sheet.palettes[p][c] = static_cast<uint16_t>(at[0] | (at[1] << 8));
        }
    }
    // The sheet's size and palettes are already replaced by now, so a false result leaves it
    // partly changed.
    return DecodeData(bytes + kRleHeaderSize, static_cast<int32_t>(header.dataSize), header.format, sheet.width,
                      sheet.height, sheet.pixels);
}

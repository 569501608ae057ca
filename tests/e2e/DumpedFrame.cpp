/*
 * Decodes dumped BMP frames into memory and measures colours on them. Load turns a file into
 * top-down 0xRRGGBB pixels, and the box measures read those pixels through At, so a box may reach
 * past the picture's edge: the pixels outside count as black. CountNear and Differing both leave
 * the per-channel comparison to Near. The measures keep no state of their own.
 */
#include "tests/e2e/DumpedFrame.h"

#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

// Needs at + 3 to lie inside bytes; Load's size check covers the header offsets used here. The top
// byte is widened to unsigned before its shift, since a value of 128 or more would reach the sign
// bit of an int.
uint32_t ReadLe32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

}  // namespace

bool DumpedFrame::Load(const std::string& path) {
    // Cleared before the first check, so a failed second Load does not leave the earlier picture
    // behind.
    mWidth = 0;
    mHeight = 0;
    mPixels.clear();
    const std::vector<uint8_t> bytes = ReadNativeFile(path);
    // 54 bytes are the 14-byte file header plus the 40-byte info header, which hold all the fields
    // read below.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const size_t offset = ReadLe32(bytes, 10);
    const int32_t width = static_cast<int32_t>(ReadLe32(bytes, 18));
    const int32_t storedHeight = static_cast<int32_t>(ReadLe32(bytes, 22));
    const int bits = bytes[28] | bytes[29] << 8;
    if (bits != 24 || width <= 0 || storedHeight == 0) return false;
    const int32_t height = std::abs(storedHeight);
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes of pixels and a
    // stride of 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    // Rejects a cut-off file before the row pointers below are formed.
    if (offset + stride * static_cast<size_t>(height) > bytes.size()) return false;
    mPixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        // A positive height stores the bottom row first.
        const int32_t stored = storedHeight > 0 ? height - 1 - y : y;
        const uint8_t* row = &bytes[offset + stride * static_cast<size_t>(stored)];
        for (int32_t x = 0; x < width; ++x) {
            // Each pixel is stored blue, green, red.
            const uint8_t* p = row + static_cast<size_t>(x) * 3;
            mPixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
        }
    }
    mWidth = width;
    mHeight = height;
    return true;
}

uint32_t DumpedFrame::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
    return mPixels[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)];
}

size_t DumpedFrame::DistinctColours() const { return std::set<uint32_t>(mPixels.begin(), mPixels.end()).size(); }

std::string LastDumpedFrame(const std::string& folder) {
    std::vector<std::string> dumped;
    std::error_code error;
    // With the error code, a folder that can't be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder, error)) dumped.push_back(entry.path().string());
    if (dumped.empty()) return "";
    // Directory order is unspecified, so the greatest path as text is taken as the last.
    return *std::max_element(dumped.begin(), dumped.end());
}

// Each channel must be within slack, the limit included: for 0xC80000 and slack 20, red may be 180
// to 220 and green and blue at most 20.
bool Near(uint32_t colour, uint32_t wanted, int slack) {
    for (int shift : {0, 8, 16}) {
        const int have = static_cast<int>(colour >> shift & 0xFF);
        const int want = static_cast<int>(wanted >> shift & 0xFF);
        if (std::abs(have - want) > slack) return false;
    }
    return true;
}

int CountNear(const DumpedFrame& frame, const Box& box, uint32_t colour, int slack) {
    int count = 0;
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) count += Near(frame.At(x, y), colour, slack) ? 1 : 0;
    }
    return count;
}

size_t DistinctIn(const DumpedFrame& frame, const Box& box) {
    std::set<uint32_t> colours;
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) colours.insert(frame.At(x, y));
    }
    return colours.size();
}

// Averages each channel separately and rounds down. The box must have an area above zero, because
// its pixel count is the divisor.
uint32_t MeanColour(const DumpedFrame& frame, const Box& box) {
    uint64_t sums[3] = {};
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) {
            const uint32_t c = frame.At(x, y);
            for (int k = 0; k < 3; ++k) sums[k] += c >> (8 * k) & 0xFF;
        }
    }
    const uint64_t n = static_cast<uint64_t>(box.width) * box.height;
    return static_cast<uint32_t>(sums[0] / n | (sums[1] / n) << 8 | (sums[2] / n) << 16);
}

// A pixel counts once however many channels differ, and a gap of exactly 8 still counts as equal.
int Differing(const DumpedFrame& a, const DumpedFrame& b, const Box& box) {
    int count = 0;
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) count += Near(a.At(x, y), b.At(x, y), 8) ? 0 : 1;
    }
    return count;
}

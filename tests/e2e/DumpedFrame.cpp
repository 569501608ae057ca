#include "tests/e2e/DumpedFrame.h"

#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

uint32_t ReadLe32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

}  // namespace

bool DumpedFrame::Load(const std::string& path) {
    mWidth = 0;
    mHeight = 0;
    mPixels.clear();
    const std::vector<uint8_t> bytes = ReadNativeFile(path);
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const size_t offset = ReadLe32(bytes, 10);
    const int32_t width = static_cast<int32_t>(ReadLe32(bytes, 18));
    const int32_t storedHeight = static_cast<int32_t>(ReadLe32(bytes, 22));
    const int bits = bytes[28] | bytes[29] << 8;
    if (bits != 24 || width <= 0 || storedHeight == 0) return false;
    const int32_t height = std::abs(storedHeight);
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    if (offset + stride * static_cast<size_t>(height) > bytes.size()) return false;
    mPixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        // A positive height stores the bottom row first.
        const int32_t stored = storedHeight > 0 ? height - 1 - y : y;
        const uint8_t* row = &bytes[offset + stride * static_cast<size_t>(stored)];
        for (int32_t x = 0; x < width; ++x) {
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
    for (const auto& entry : fs::directory_iterator(folder, error)) dumped.push_back(entry.path().string());
    if (dumped.empty()) return "";
    return *std::max_element(dumped.begin(), dumped.end());
}

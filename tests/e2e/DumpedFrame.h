#pragma once
// A frame the game wrote with --dump-frames: a 24-bit BMP of the front buffer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class DumpedFrame {
public:
    // False, leaving the frame empty, when the file is not a readable 24-bit BMP.
    bool Load(const std::string& path);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    // 0xRRGGBB of the pixel at (x, y), the top row being 0; 0 outside the picture.
    uint32_t At(int x, int y) const;
    size_t DistinctColours() const;

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPixels;   // top row first
};

// The last frame the game dumped into folder (the names count up); empty when there is none.
std::string LastDumpedFrame(const std::string& folder);

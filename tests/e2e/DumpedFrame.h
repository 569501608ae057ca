#pragma once
// A frame the game wrote with --dump-frames: a 24-bit BMP of the front buffer, and the pixel
// measures the end-to-end checks make on it.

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

struct Box {
    int x;
    int y;
    int width;
    int height;
};

// The screen keeps 5 or 6 bits a channel, and the frame dump and the screenshot widen them to 8
// bits each their own way, so a colour comes back within a few steps.
bool Near(uint32_t colour, uint32_t wanted, int slack = 14);
int CountNear(const DumpedFrame& frame, const Box& box, uint32_t colour, int slack = 14);
size_t DistinctIn(const DumpedFrame& frame, const Box& box);
uint32_t MeanColour(const DumpedFrame& frame, const Box& box);
// Pixels of the box that differ between the two pictures by more than the widening does.
int Differing(const DumpedFrame& a, const DumpedFrame& b, const Box& box);

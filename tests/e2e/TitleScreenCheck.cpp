#include "tests/e2e/TitleScreenCheck.h"

#include "tests/e2e/DumpedFrame.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace {

// Dialog 209 of content/interface/TitleScreen.txt (opened at the screen's origin) and the
// colours of font 1 and of the bevel shape, as content/data/gfx gives them.
struct Box {
    int x;
    int y;
    int width;
    int height;
};
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr Box kTitleLabel{200, 150, 400, 24};
constexpr Box kQuitBevel{340, 430, 120, 24};
constexpr int kCentreX = 400;
constexpr uint32_t kLetterColour = 0xE8DCB4;
constexpr uint32_t kBevelLight = 0xE6D296;
constexpr uint32_t kBevelDark = 0x5A4628;

// The screen keeps 5 or 6 bits a channel, so a colour comes back within a few steps.
bool Near(uint32_t colour, uint32_t wanted) {
    for (int shift : {0, 8, 16}) {
        const int have = static_cast<int>(colour >> shift & 0xFF);
        const int want = static_cast<int>(wanted >> shift & 0xFF);
        if (std::abs(have - want) > 12) return false;
    }
    return true;
}

// How many pixels of a line from (x, y), dx or dy steps long, are near the colour, in percent.
int SharePercent(const DumpedFrame& frame, int x, int y, int dx, int dy, int steps, uint32_t colour) {
    int near = 0;
    for (int i = 0; i < steps; ++i) near += Near(frame.At(x + dx * i, y + dy * i), colour) ? 1 : 0;
    return near * 100 / steps;
}

// A line of text drawn in the letter colour, centred on kCentreX inside the box, as wide as its
// words would be: the span is what tells the name from the shorter caption.
void CheckCaption(const DumpedFrame& frame, const Box& box, const char* what, int minWidth, int maxWidth,
                  std::ostringstream& problems) {
    int count = 0;
    int left = INT_MAX;
    int right = -1;
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) {
            if (!Near(frame.At(x, y), kLetterColour)) continue;
            ++count;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    if (count < 12) {
        problems << what << ": no letters in " << box.width << "x" << box.height << " at (" << box.x << ", "
                 << box.y << ")\n";
        return;
    }
    const int width = right - left + 1;
    if (width < minWidth || width > maxWidth) {
        problems << what << ": letters span " << width << " pixels, not " << minWidth << " to " << maxWidth << "\n";
    }
    if (std::abs(left + right - 2 * kCentreX) > 12) {
        problems << what << ": letters from x " << left << " to " << right << " are not centred on " << kCentreX
                 << "\n";
    }
}

void CheckBevel(const DumpedFrame& frame, const Box& box, std::ostringstream& problems) {
    const int right = box.x + box.width - 1;
    const int bottom = box.y + box.height - 1;
    // Light top and left edges, dark bottom and right ones; the pointer may cover a few pixels.
    struct Edge {
        const char* name;
        int x, y, dx, dy, steps;
        uint32_t colour;
        bool wanted;
    };
    const Edge edges[] = {
        {"top edge", box.x, box.y, 1, 0, box.width - 1, kBevelLight, true},
        {"left edge", box.x, box.y, 0, 1, box.height - 1, kBevelLight, true},
        {"bottom edge", box.x + 1, bottom, 1, 0, box.width - 1, kBevelDark, true},
        {"right edge", right, box.y + 1, 0, 1, box.height - 1, kBevelDark, true},
        // A frame, not a light area: the rows beside the top edge are not light.
        {"row above the top edge", box.x, box.y - 1, 1, 0, box.width, kBevelLight, false},
        {"row below the top edge", box.x + 1, box.y + 1, 1, 0, box.width - 2, kBevelLight, false},
    };
    for (const Edge& edge : edges) {
        const int share = SharePercent(frame, edge.x, edge.y, edge.dx, edge.dy, edge.steps, edge.colour);
        if (edge.wanted ? share < 75 : share > 25) {
            problems << "Quit button: " << share << "% of its " << edge.name << " has the bevel's colour\n";
        }
    }
}

}  // namespace

std::string TitleScreenProblems(const DumpedFrame& frame) {
    std::ostringstream problems;
    if (frame.Width() != kScreenWidth || frame.Height() != kScreenHeight) {
        problems << "the frame is " << frame.Width() << "x" << frame.Height() << ", not " << kScreenWidth << "x"
                 << kScreenHeight << "\n";
        return problems.str();
    }
    CheckCaption(frame, kTitleLabel, "title", 40, 200, problems);
    CheckBevel(frame, kQuitBevel, problems);
    const Box inside{kQuitBevel.x + 1, kQuitBevel.y + 1, kQuitBevel.width - 2, kQuitBevel.height - 2};
    CheckCaption(frame, inside, "Quit button", 12, 60, problems);
    return problems.str();
}

#pragma once
// The pixel walk shared by plain and blended lines: from (x1, y1) to (x2, y2) with x1 <= x2, the
// minor coordinate moving once a whole step has gathered, both reaching their ends on the same
// step. plot(x, y) is called for every pixel.

#include <cstdint>
#include <cstdlib>

template <typename Plot>
void StepLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Plot&& plot) {
    const int32_t dx = x2 - x1;
    const int32_t dy = std::abs(y2 - y1);
    const int32_t step = y1 < y2 ? 1 : -1;
    int32_t error = 0;
    int32_t x = x1;
    int32_t y = y1;
    plot(x, y);
    while (x != x2 && y != y2) {
        if (dx > dy) {
            ++x;
            error += dy;
            if (error >= dx) {
                error -= dx;
                y += step;
            }
        } else if (dx < dy) {
            y += step;
            error += dx;
            if (error >= dy) {
                error -= dy;
                ++x;
            }
        } else {
            ++x;
            y += step;
        }
        plot(x, y);
    }
}

#pragma once
// The width of the display mode in use.

#include <cstdint>

// 1024 or 800; the front end sets it when it chooses the display mode.
extern int32_t gDisplayWidth;

inline int32_t GetDisplayWidth() { return gDisplayWidth; }

#pragma once
// The retinue screen, where a hero picks the units that follow it. So far only what the shell's
// owner-draw hook asks; the screen is never open until the hero screens exist.

#include <cstdint>

class RetinueScreen {
public:
    static bool IsOpen() { return false; }
    static void DrawRetinueSlot(int32_t) {}
    static void DrawCandidateSlot(int32_t) {}
};

#pragma once
// The screen of the hero's fallen followers. So far only what the shell's owner-draw hook asks;
// the screen is never open until the hero screens exist.

#include <cstdint>

class FallenUnitsScreen {
public:
    static bool IsOpen() { return false; }
    static void DrawUnitIcon(int32_t) {}
    static void DrawSelectedIcon() {}
};

#pragma once
// What the world reads of the scenario editor: the tool in use. The editor screen sets it; outside
// the editor it is 0.

#include <cstdint>

// The item placing tool: while it is in use item piles do not occupy their cells.
inline constexpr int16_t kEditorModeItems = 1;

class Editor {
public:
    static int16_t GetMode() { return sMode; }
    static void SetMode(int16_t mode) { sMode = mode; }

    // --- marker codes (map/MarkerSprite.cpp) ---
    // The codes of the start and event markers in the order of their sprite category; the editor
    // fills the table, a marker sprite finds its picture by its place in it.
    static constexpr int16_t kMarkerCodeSlots = 32;
    // Keeps the first kMarkerCodeSlots codes.
    static void SetMarkerCodes(const uint32_t* codes, int16_t count);
    // The code's index in the table, -1 when it is not listed.
    static int16_t FindMarkerCode(uint32_t code);

private:
    static int16_t sMode;
    static uint32_t sMarkerCodes[kMarkerCodeSlots];
    static int16_t sMarkerCodeCount;
};

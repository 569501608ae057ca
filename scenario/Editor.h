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

private:
    static int16_t sMode;
};

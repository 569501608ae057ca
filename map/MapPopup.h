#pragma once
// A panel drawn over the map view (one at a time). The map owns it once attached and draws it
// with the map's layers; the in-game panels implement it.

#include <cstdint>

// The item exchange panel's kind byte.
inline constexpr uint8_t kItemExchangePanelKind = 4;

class MapPopup {
public:
    virtual ~MapPopup() = default;
    // A rectangle of the view in pixels; all four -1 for the whole view.
    virtual void Draw(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    // The in-game panel's kind byte (4 the item exchange panel); 0 for a popup that is no panel.
    virtual uint8_t PanelKind() const { return 0; }
};

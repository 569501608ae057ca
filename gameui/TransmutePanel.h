#pragma once
// The resource exchange panel: a title, an exchange rate in percent and an option. Its first form
// is the bare panel: kind, size, place, background, close button and Escape.

#include "gameui/GamePanel.h"

#include <cstdint>

class TransmutePanel : public GamePanel {
public:
    static constexpr uint8_t kPanelKind = kPanelKindTransmute;
    TransmutePanel(const char* title, int16_t rate, int16_t option);
    int16_t Rate() const { return mRate; }

private:
    int16_t mRate;
    int16_t mOption;
};

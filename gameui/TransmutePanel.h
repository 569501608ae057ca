#pragma once
// The resource exchange panel: a title, an exchange rate in percent and whether it closes after one
// exchange. Its least form is the bare panel: kind, size, place, background, close button and
// Escape.

#include "gameui/BarePanel.h"

#include <cstdint>

class TransmutePanel : public BarePanel {
public:
    static constexpr uint8_t kPanelKind = kPanelKindTransmute;

    TransmutePanel(const char* title, int16_t rate, int16_t closeAfter);

    int16_t Rate() const { return mRate; }
    bool ClosesAfterOneExchange() const { return mCloseAfter; }

private:
    int16_t mRate;
    bool mCloseAfter;
};

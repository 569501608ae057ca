#include "gameui/TransmutePanel.h"

TransmutePanel::TransmutePanel(const char*, int16_t rate, int16_t option)
    : GamePanel(kStandardWidth, kStandardHeight, kDefaultPosition, 0, kPanelKind), mRate(rate), mOption(option) {}

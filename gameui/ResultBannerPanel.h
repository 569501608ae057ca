#pragma once
// The victory and defeat banners ("EZDV", "EZDD"): closing one ends the game session as won or
// lost (through BannerPanel's game end call).

#include "gameui/BannerPanel.h"

#include <cstdint>

class MapPopup;

class ResultBannerPanel : public BannerPanel {
public:
    static constexpr int32_t kWidth = 368;
    static constexpr int32_t kHeight = 410;

    // pictureCode 0 shows "EZDV".
    ResultBannerPanel(uint32_t pictureCode, bool locked);

    // The banner of the outcome, for the scenario's ShowVictoryBanner and ShowDefeatBanner: ends a
    // drag selection first, since the banner takes the pointer from the map.
    static MapPopup* Create(bool victory);
};

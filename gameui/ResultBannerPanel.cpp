/*
 * Picks the banner picture by outcome; Create cancels a drag selection before it returns a new,
 * unlocked banner.
 */
#include "gameui/ResultBannerPanel.h"

#include "engine/sprites/SpriteSet.h"
#include "gameui/GameScreen.h"

ResultBannerPanel::ResultBannerPanel(uint32_t pictureCode, bool locked)
    : BannerPanel(pictureCode, MakeSpriteCode("EZDV"), locked, kWidth, kHeight) {}

MapPopup* ResultBannerPanel::Create(bool victory) {
    GameScreen::CancelDragSelect();
    return new ResultBannerPanel(MakeSpriteCode(victory ? "EZDV" : "EZDD"), false);
}

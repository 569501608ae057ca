/*
 * Shows a picture over the map and turns its closing into the session's next step. The pause lasts
 * as long as the object: the constructor stops the game and the destructor sets it running. A
 * press arms an unlocked banner; the release that follows, or Escape, goes to CloseAndAct, which
 * closes the banner and then either gives the control panel back or calls the installed game-end
 * call.
 */
#include "gameui/BannerPanel.h"

#include "engine/core/GameState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "engine/ui/InterfaceTypes.h"
#include "gameui/GameScreen.h"
#include "map/Map.h"
#include "platform/win/PlatformThread.h"
#include "scenario/GameRunState.h"
#include "scenario/ScriptedSequence.h"

namespace {

constexpr uint32_t kWaitingPicture = MakeSpriteCode("EZDW");
constexpr uint32_t kVictoryPicture = MakeSpriteCode("EZDV");
constexpr uint32_t kDefeatPicture = MakeSpriteCode("EZDD");

BannerPanel::GameEndCall gBannerGameEnd = nullptr;
PROGRAM_STATE(gBannerGameEnd);

// Falls back to the whole screen without a map, and to 0 without graphics too; a 330-wide banner
// would then start at -165.
int32_t ViewWidth() {
    if (gMap != nullptr) return gMap->ViewWidthInPixels();
    return gGraphics != nullptr ? gGraphics->GetWidth() : 0;
}

int32_t ViewHeight() {
    if (gMap != nullptr) return gMap->ViewHeightInPixels();
    return gGraphics != nullptr ? gGraphics->GetHeight() : 0;
}

}  // namespace

void BannerPanel::SetGameEndCall(GameEndCall call) { gBannerGameEnd = call; }

bool BannerPanel::OpenWaitingBanner() {
    if (gMap == nullptr || gMap->Popup() != nullptr) return false;
    gMap->AttachPopup(new BannerPanel(kWaitingPicture, true, kWaitingWidth, kWaitingHeight));
    return true;
}

BannerPanel::BannerPanel(uint32_t pictureCode, bool locked, int32_t width, int32_t height)
    : BannerPanel(pictureCode, kWaitingPicture, locked, width, height) {}

// mPictureCode is declared before mPicture, so it is already set when the sprite lookup reads it;
// the two members must keep that order. Centring example: 330 by 160 on an 800 by 600 view starts
// at (235, 220).
BannerPanel::BannerPanel(uint32_t pictureCode, uint32_t defaultCode, bool locked, int32_t width, int32_t height)
    : GamePanel(width, height, (ViewWidth() - width) / 2, (ViewHeight() - height) / 2, kPanelKind),
      mPictureCode(pictureCode != 0 ? pictureCode : defaultCode),
      mPicture(gSprites != nullptr ? gSprites->FindCode(mPictureCode) : kSpriteNoIndex),
      mLocked(locked) {
    SetGameRunState(kGameRunPaused);
}

BannerPanel::~BannerPanel() { SetGameRunState(kGameRunRunning); }

// A running rectangle selection keeps its mouse events, so the press is not consumed then. A
// locked banner swallows the press but is never armed.
bool BannerPanel::OnMouseDown(const InterfaceEvent&) {
    if (GameScreen::IsDragSelecting()) return false;
    if (!mLocked) mPressed = true;
    return true;
}

bool BannerPanel::OnMouseUp(const InterfaceEvent&) {
    // A release closes the banner only if the press was made on it, not when the button was
    // already down as it opened.
    if (!mPressed || mLocked) {
        mPressed = false;
        return !GameScreen::IsDragSelecting();
    }
    return CloseAndAct(false);
}

bool BannerPanel::OnKey(const InterfaceEvent& event) {
    if (KeyOf(event) == kKeyEscape && !mLocked) (void)CloseAndAct(true);
    return true;
}

bool BannerPanel::HitTest(const InterfaceEvent&) { return ApplyPointerShape(kPointerButton); }

// A picture code with no sprite draws nothing, yet the banner still takes input and holds the
// pause.
void BannerPanel::Draw(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (gSprites == nullptr || mPicture == kSpriteNoIndex || !ClipToPanel(x, y, width, height)) return;
    gSprites->DrawFrame(mPicture, 0, -1, 0, 0, Left(), Top(), x, y, width, height, -1, -1, -1);
}

bool BannerPanel::CloseAndAct(bool byKey) {
    // Closing deletes an attached banner: what the outcome needs is copied first.
    const uint32_t picture = mPictureCode;
    Close();
    // Only locals and globals are used from here on, because the banner may already be deleted.
    if (picture != kVictoryPicture && picture != kDefeatPicture) {
        RestoreControlPanel();
        return true;
    }
    // A release while a scripted sequence plays only closes the banner.
    if (!byKey && gNisPlayer != nullptr) return false;
    // The game stands still for the wait; the window keeps answering. The end itself comes at
    // the session's next main-loop frame, so nothing is freed under this handler.
    if (!byKey) PlatformSleep(kEndDelayMs);
    if (gBannerGameEnd != nullptr) gBannerGameEnd(picture == kVictoryPicture);
    return true;
}

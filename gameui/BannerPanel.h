#pragma once
// A picture centred on the map view that pauses the game while it is open: the waiting banner of
// a network game ("EZDW", locked: only another part of the game closes it) and the base of the
// result banners. A click or Escape closes an unlocked banner.

#include "gameui/GamePanel.h"

#include <cstdint>

class BannerPanel : public GamePanel {
public:
    static constexpr uint8_t kPanelKind = kPanelKindBanner;
    static constexpr int32_t kWaitingWidth = 330;
    static constexpr int32_t kWaitingHeight = 160;
    // A released result banner waits this long before it ends the game; Escape ends it at once.
    static constexpr uint32_t kEndDelayMs = 1000;

    // Ends the game session as won or lost. The session installs it; without one a result
    // banner only closes.
    using GameEndCall = void (*)(bool won);
    static void SetGameEndCall(GameEndCall call);

    // The game screen's waiting banner of a network game: a locked "EZDW" of the waiting size,
    // attached to the map. It is made only when the map exists and has no panel open (a refused
    // banner would set the game running as it goes); returns whether it opened.
    static bool OpenWaitingBanner();

    // pictureCode 0 shows "EZDW". Pauses the game.
    BannerPanel(uint32_t pictureCode, bool locked, int32_t width, int32_t height);
    // Sets the game running again.
    ~BannerPanel() override;

    bool OnMouseDown(const InterfaceEvent& event) override;
    // A release after a press on an unlocked banner closes it and does what its picture says.
    bool OnMouseUp(const InterfaceEvent& event) override;
    // Every key is consumed; Escape closes an unlocked banner as a release would, at once.
    bool OnKey(const InterfaceEvent& event) override;
    // Shape 2 wherever the pointer is: the map shows no other pointer under a banner.
    bool HitTest(const InterfaceEvent& event) override;
    void Draw(int32_t x, int32_t y, int32_t width, int32_t height) override;

    uint32_t PictureCode() const { return mPictureCode; }
    bool IsLocked() const { return mLocked; }
    bool IsPressed() const { return mPressed; }

protected:
    BannerPanel(uint32_t pictureCode, uint32_t defaultCode, bool locked, int32_t width, int32_t height);

private:
    // Closes the banner and acts on its picture; an attached banner is gone when it returns.
    // byKey: Escape, which ends a game at once and even while a scripted sequence plays.
    bool CloseAndAct(bool byKey);

    uint32_t mPictureCode;
    int16_t mPicture;
    bool mPressed = false;
    bool mLocked;
};

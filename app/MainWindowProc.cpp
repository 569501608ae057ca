/*
 * Handles the window messages that concern the whole program and passes the rest on to
 * TranslateInterfaceInput. A movie that takes input sees each message first and can swallow it.
 * Losing the foreground minimises the display and pauses the sound; coming back undoes both and
 * arms a redraw in two stages, which the window timer then counts down through the four shared
 * redraw variables. Cases that break still reach the interface and the default window procedure,
 * while those that return end there.
 */
#include "app/MainWindowProc.h"

#include "audio/MusicManager.h"
#include "audio/SoundSystem.h"
#include "audio/VideoClip.h"
#include "engine/core/GameState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "app/AppShell.h"
#include "app/TranslateInterfaceInput.h"
#include "engine/ui/InterfaceManager.h"
#include "gameui/ControlPanel.h"
#include "map/Map.h"
#include "net/NetSession.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformThread.h"
#include "platform/win/PlatformWindow.h"

uint8_t gRedrawPending = 0;
PROGRAM_STATE(gRedrawPending);
uint8_t gRedrawCountdown = 0;
PROGRAM_STATE(gRedrawCountdown);
uint8_t gSecondRedrawPending = 0;
PROGRAM_STATE(gSecondRedrawPending);
uint8_t gSecondRedrawCountdown = 0;
PROGRAM_STATE(gSecondRedrawCountdown);

namespace {

// With the 50 ms window timer: the screen on the 10th tick after reactivation, the map and
// panel on the 19th, when the restored display has settled.
constexpr uint8_t kFirstRedrawTicks = 9;
constexpr uint8_t kSecondRedrawTicks = 8;
constexpr int32_t kLeaveAsIs = -1;

void OnActivateApp(WindowHandle window, uintptr_t wParam) {
    if (!gGraphics) return;
    const bool active = wParam != 0 && IsMainWindowForeground(window);
    // Both branches compare with the present display state, so a repeated activation message
    // changes nothing. The second also tests gAppClosing, so focus lost during shutdown does not
    // minimise the display.
    if (active && gGraphics->IsMinimised()) {
        (void)gGraphics->ChangeMode(0, kLeaveAsIs, kLeaveAsIs, kLeaveAsIs, kLeaveAsIs);
        gRedrawPending = 1;
        gRedrawCountdown = kFirstRedrawTicks;
        ResumeMusic();
        if (gSoundSystem) (void)gSoundSystem->PauseAll(0);
    } else if (!active && !gGraphics->IsMinimised() && !gAppClosing.load(std::memory_order_relaxed)) {
        (void)gGraphics->ChangeMode(1, kLeaveAsIs, kLeaveAsIs, kLeaveAsIs, kLeaveAsIs);
        // Both stages are dropped, so no redraw left from an earlier return fires while minimised.
        gRedrawPending = 0;
        gSecondRedrawPending = 0;
        PauseMusic();
        if (gSoundSystem) (void)gSoundSystem->PauseAll(1);
    }
}

void StepReactivationRedraw() {
    if (gRedrawPending) {
        // Zero is tested before counting down: a start value of 9 takes nine ticks to reach 0 and
        // acts on the tenth.
        if (gRedrawCountdown == 0) {
            gRedrawPending = 0;
            if (gGraphics) (void)gGraphics->InvalidateScreen();
            gSecondRedrawPending = 1;
            gSecondRedrawCountdown = kSecondRedrawTicks;
        } else {
            --gRedrawCountdown;
        }
    } else if (gSecondRedrawPending) {
        if (gSecondRedrawCountdown == 0) {
            gSecondRedrawPending = 0;
            if (gMap) gMap->RequestFullRedraw();
            if (gControlPanel) gControlPanel->InvalidateAll();
        } else {
            --gSecondRedrawCountdown;
        }
    }
}

}  // namespace

intptr_t MainWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (gVideoInputCount != 0 && FilterVideoInput(window, message, wParam, lParam)) return 1;
    switch (message) {
    case kWmDestroy:
        if (gNetSession && gNetSession->IsInSession()) gNetSession->Close();
        gMessageQueue->PostQuit(0);
        break;
    case kWmMove:
        if (gGraphics) {
            // The halves are signed: a window left of the main screen sends 0xFFF6 for x, which
            // must become -10 and not 65526.
            gGraphics->OnWindowMoved(static_cast<int16_t>(lParam & 0xFFFF),
                                     static_cast<int16_t>((lParam >> 16) & 0xFFFF));
        }
        return 0;
    case kWmActivate:
        return 0;
    case kWmPaint:
        if (gGraphics) (void)gGraphics->InvalidateScreen();
        // Goes on to the default procedure, which marks the window as painted; without that the
        // system would keep sending paint messages.
        break;
    case kWmActivateApp:
        OnActivateApp(window, wParam);
        return 0;
    case kWmSetCursor:
        // The pointer is drawn by the game itself.
        return 1;
    case kWmSysCommand:
        // The system uses the low four bits of a system command itself, so they are masked off
        // before the comparison.
        if ((wParam & 0xFFF0) == kScClose) {
            // Set before the default procedure acts on the command, so that the focus loss of
            // closing already finds it.
            gAppClosing.store(1, std::memory_order_relaxed);
            PlatformSleep(50);
        }
        break;
    case kWmTimer:
        StepReactivationRedraw();
        break;
    default:
        break;
    }
    return TranslateInterfaceInput(window, message, wParam, lParam, gInterface);
}

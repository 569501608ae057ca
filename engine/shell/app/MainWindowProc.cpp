/*
 * Handles the window messages that concern the whole program and passes the rest on to the
 * interface. While gVideoInputCount is not 0, the video filter sees each message first and can
 * keep it. Destroying the window closes a running network session and posts the quit message that
 * ends the loop in RunGame.
 */
#include "engine/shell/app/MainWindowProc.h"

#include "audio/VideoClip.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/shell/app/AppShell.h"
#include "engine/shell/app/TranslateInterfaceInput.h"
#include "engine/ui/InterfaceManager.h"
#include "net/NetSession.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformThread.h"

intptr_t MainWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (gVideoInputCount != 0 && FilterVideoInput(window, message, wParam, lParam)) return 1;
    switch (message) {
    case kWmDestroy:
        if (gNetSession && gNetSession->IsInSession()) gNetSession->Close();
        gMessageQueue->PostQuit(0);
        break;
    case kWmActivate:
        return 0;
    case kWmPaint:
        if (gGraphics) (void)gGraphics->InvalidateScreen();
        break;
    case kWmSetCursor:
        // The pointer is drawn by the game itself.
        return 1;
    case kWmSysCommand:
        // The system uses the low four bits of a system command itself, so they are masked off:
        // 0xF063 counts as 0xF060. The message still goes on to TranslateInterfaceInput.
        if ((wParam & 0xFFF0) == kScClose) {
            gAppClosing.store(1, std::memory_order_relaxed);
            PlatformSleep(50);
        }
        break;
    default:
        break;
    }
    return TranslateInterfaceInput(window, message, wParam, lParam, gInterface);
}

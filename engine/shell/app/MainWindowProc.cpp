#include "engine/shell/app/MainWindowProc.h"

#include "engine/shell/app/AppShell.h"
#include "net/NetSession.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformThread.h"

intptr_t MainWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case kWmDestroy:
        if (gNetSession && gNetSession->IsInSession()) gNetSession->Close();
        gMessageQueue->PostQuit(0);
        break;
    case kWmActivate:
        return 0;
    case kWmSetCursor:
        // The pointer is drawn by the game itself.
        return 1;
    case kWmSysCommand:
        if ((wParam & 0xFFF0) == kScClose) {
            gAppClosing.store(1, std::memory_order_relaxed);
            PlatformSleep(50);
        }
        break;
    default:
        break;
    }
    return DefaultWindowProc(window, message, wParam, lParam);
}

#pragma once
// The main thread's message queue and its windows: a FIFO of window messages fed by the event
// source (the SDL window, or a script when headless), the close signal and the window timers,
// and the window procedures the messages are dispatched to.
//
// Timer messages are made only when no other message waits, and at most one waits per timer,
// so a busy game gets fewer ticks rather than a burst of them. Paint messages are merged the
// same way: one per window at most.

#include "platform/win/EventSource.h"
#include "platform/win/WindowMessages.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

class MessageQueue {
public:
    MessageQueue() = default;
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // Polls the event source, the close signal and the timers, then looks at the first message
    // (out may be null). remove takes it out of the queue.
    bool Peek(WindowMessage* out, bool remove);
    // Takes the first message, waiting (and pumping) while there is none. 0 for kWmQuit, whose
    // wParam holds the exit code; 1 for every other message.
    int Get(WindowMessage* out);
    // After a key-down of Backspace, Tab, Enter or Escape, puts the character (8, 9, 13, 27) at
    // the head of the queue, so it comes before the key's release. Other characters come from
    // text input. True when a character was queued.
    bool Translate(const WindowMessage& message);
    // Calls the procedure of message.window; 0 when the window is gone or the message is for no
    // window.
    intptr_t Dispatch(const WindowMessage& message);

    // Any thread. Messages for windows that do not exist (other than 0) are dropped.
    void Post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Calls the window's procedure at once; 0 when there is no such window.
    intptr_t Send(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Posts kWmQuit for no window with the exit code in wParam.
    void PostQuit(int exitCode);

    // Starts (or restarts) a timer giving kWmTimer to window with wParam = timerId every ms
    // (at least 10). False when window does not exist.
    bool SetTimer(WindowHandle window, uintptr_t timerId, uint32_t ms);
    // Stops the timer and drops its waiting message. False when there is no such timer.
    bool KillTimer(WindowHandle window, uintptr_t timerId);

    // The windows whose procedures the queue calls. Handles are never reused.
    WindowHandle AddWindow(WindowProc proc);
    // Forgets the window, its timers and its waiting messages. False when unknown.
    bool RemoveWindow(WindowHandle window);
    bool IsWindow(WindowHandle window) const;
    // The oldest window still open (input and close requests go there); 0 when none.
    WindowHandle MainWindow() const;

    // Null for none. The queue does not own the source.
    void SetEventSource(EventSource* source) { mSource = source; }
    EventSource* Source() const { return mSource; }

    // Polls the event source and the close signal, and nothing more (no timers): what the main
    // thread does while it sleeps.
    void Pump();
    size_t PendingCount() const;

    // Makes the next Peek of any queue post kWmSysCommand/kScClose to its main window, as the
    // window's close button does. Safe to call from a signal handler.
    static void RequestClose();

private:
    struct WindowEntry {
        WindowHandle handle;
        WindowProc proc;
    };
    struct Timer {
        WindowHandle window;
        uintptr_t id;
        uint32_t intervalMs;
        uint32_t dueMs;
    };

    void PostLocked(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    void MakeTimerMessagesLocked(uint32_t now);
    WindowProc FindProc(WindowHandle window) const;

    mutable std::mutex mLock;
    std::deque<WindowMessage> mMessages;
    std::vector<WindowEntry> mWindows;
    std::vector<Timer> mTimers;
    WindowHandle mNextHandle = 1;
    EventSource* mSource = nullptr;
};

// The program's queue; tests may point it at their own.
extern MessageQueue* gMessageQueue;

// What a window procedure hands on for the messages it does not handle itself: the close command
// (kWmSysCommand with kScClose) posts kWmClose, kWmClose destroys the window (which sends it
// kWmDestroy), Alt+F4 (kWmSysKeyDown with F4) becomes the close command; everything else gives 0.
intptr_t DefaultWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

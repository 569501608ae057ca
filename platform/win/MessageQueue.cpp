/*
 * Input, the close flag and timers all end up as entries in one deque, and window procedures are
 * looked up by handle and called from there. A Peek first pumps the event source and the close
 * flag, makes timer messages if the queue is still empty, and then looks at the front; Get repeats
 * that until something turns up. mLock guards the messages, windows and timers and is not
 * recursive, so methods ending in Locked expect it held, while polling and window procedures run
 * without it.
 */
#include "platform/win/MessageQueue.h"

#include "platform/win/PlatformClock.h"
#include "platform/win/PlatformThread.h"
#include "platform/win/PlatformWindow.h"

#include <algorithm>
#include <atomic>

namespace {

MessageQueue gDefaultMessageQueue;

// Set by the signal handler; lock-free, so the handler may touch it.
std::atomic<bool> gCloseRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Besides limiting the tick rate, this keeps an interval from being zero, so a restarted timer is
// due later than now.
constexpr uint32_t kMinimumTimerMs = 10;

// The signed difference survives the clock's wrap: now 0x10 and due 0xFFFFFFF0 differ by 32, so
// the timer is due. It holds while the two lie less than 2^31 ms apart.
bool IsDue(uint32_t now, uint32_t due) {
    return static_cast<int32_t>(now - due) >= 0;
}

}  // namespace

MessageQueue* gMessageQueue = &gDefaultMessageQueue;

// Only sets a flag, because posting would lock a mutex, which a signal handler must not do. Pump
// turns the flag into a message later.
void MessageQueue::RequestClose() {
    gCloseRequested.store(true, std::memory_order_relaxed);
}

void MessageQueue::Pump() {
    // Runs before mLock is taken, so the source can call Post from inside Poll without
    // deadlocking.
    if (mSource) mSource->Poll(*this);
    if (gCloseRequested.load(std::memory_order_relaxed)) {
        // Kept until a window exists to receive it.
        const WindowHandle window = MainWindow();
        // The exchange tests and clears in one step, so several requests made before a pump give
        // one close message.
        if (window != 0 && gCloseRequested.exchange(false, std::memory_order_relaxed)) {
            Post(window, kWmSysCommand, kScClose, 0);
        }
    }
}

bool MessageQueue::Peek(WindowMessage* out, bool remove) {
    Pump();
    std::lock_guard<std::mutex> hold(mLock);
    if (mMessages.empty()) MakeTimerMessagesLocked(PlatformTimeMs());
    if (mMessages.empty()) return false;
    if (out) *out = mMessages.front();
    if (remove) mMessages.pop_front();
    return true;
}

int MessageQueue::Get(WindowMessage* out) {
    WindowMessage message{};
    while (!Peek(&message, true)) {
        // Keeps the wait from spinning; on the main thread PlatformSleep also runs the sleep hook.
        PlatformSleep(1);
    }
    if (out) *out = message;
    return message.message == kWmQuit ? 0 : 1;
}

bool MessageQueue::Translate(const WindowMessage& message) {
    if (message.message != kWmKeyDown) return false;
    const uintptr_t key = message.wParam;
    if (key != kVkBack && key != kVkTab && key != kVkReturn && key != kVkEscape) return false;
    std::lock_guard<std::mutex> hold(mLock);
    // Expects the key-down to be out of the queue already; if it were only peeked at, the
    // character would land ahead of it. The character keeps the key's own time stamp.
    mMessages.push_front(WindowMessage{message.window, kWmChar, key, message.lParam, message.time});
    return true;
}

intptr_t MessageQueue::Dispatch(const WindowMessage& message) {
    // FindProc copies the pointer and lets go of mLock, so the procedure may post, set timers or
    // remove its own window.
    const WindowProc proc = FindProc(message.window);
    return proc ? proc(message.window, message.message, message.wParam, message.lParam) : 0;
}

void MessageQueue::Post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    std::lock_guard<std::mutex> hold(mLock);
    PostLocked(window, message, wParam, lParam);
}

void MessageQueue::PostLocked(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (window != 0) {
        // Checked under the same lock as the push, so a window removed by another thread cannot
        // leave a message behind.
        const bool known = std::any_of(mWindows.begin(), mWindows.end(),
                                       [window](const WindowEntry& entry) { return entry.handle == window; });
        if (!known) return;
    }
    // The waiting paint keeps its place and its parameters; those of the new one are dropped.
    if (message == kWmPaint) {
        for (const WindowMessage& waiting : mMessages) {
            if (waiting.message == kWmPaint && waiting.window == window) return;
        }
    }
    mMessages.push_back(WindowMessage{window, message, wParam, lParam, PlatformTimeMs()});
}

intptr_t MessageQueue::Send(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    const WindowProc proc = FindProc(window);
    return proc ? proc(window, message, wParam, lParam) : 0;
}

void MessageQueue::PostQuit(int exitCode) {
    // Widening through intptr_t keeps the sign, so exit code -1 can be cast back from wParam as
    // -1. The message queues behind those already waiting.
    Post(0, kWmQuit, static_cast<uintptr_t>(static_cast<intptr_t>(exitCode)), 0);
}

bool MessageQueue::SetTimer(WindowHandle window, uintptr_t timerId, uint32_t ms) {
    std::lock_guard<std::mutex> hold(mLock);
    const bool known = std::any_of(mWindows.begin(), mWindows.end(),
                                   [window](const WindowEntry& entry) { return entry.handle == window; });
    if (!known) return false;
    const uint32_t interval = std::max(ms, kMinimumTimerMs);
    const uint32_t due = PlatformTimeMs() + interval;
    // Window and id together name a timer. Setting it again moves its due time but leaves a tick
    // that is already queued.
    for (Timer& timer : mTimers) {
        if (timer.window == window && timer.id == timerId) {
            timer.intervalMs = interval;
            timer.dueMs = due;
            return true;
        }
    }
    mTimers.push_back(Timer{window, timerId, interval, due});
    return true;
}

bool MessageQueue::KillTimer(WindowHandle window, uintptr_t timerId) {
    std::lock_guard<std::mutex> hold(mLock);
    auto timer = std::find_if(mTimers.begin(), mTimers.end(), [&](const Timer& entry) {
        return entry.window == window && entry.id == timerId;
    });
    if (timer == mTimers.end()) return false;
    mTimers.erase(timer);
    // Without this a tick made before the call would still be delivered after the timer is gone.
    std::erase_if(mMessages, [&](const WindowMessage& message) {
        return message.message == kWmTimer && message.window == window && message.wParam == timerId;
    });
    return true;
}

// Called only on an empty queue, which is also why no timer ever has two messages waiting.
void MessageQueue::MakeTimerMessagesLocked(uint32_t now) {
    std::vector<Timer*> due;
    for (Timer& timer : mTimers) {
        if (IsDue(now, timer.dueMs)) due.push_back(&timer);
    }
    // Earliest first, so two timers keep their relative order.
    std::sort(due.begin(), due.end(), [now](const Timer* a, const Timer* b) {
        return static_cast<int32_t>(a->dueMs - now) < static_cast<int32_t>(b->dueMs - now);
    });
    for (Timer* timer : due) {
        // Stay on the timer's grid while on time; after a stall start afresh rather than burst.
        timer->dueMs += timer->intervalMs;
        // With interval 10 and due 100, a call at 104 sets the next due time to 110. A call at 125
        // finds 110 past as well and sets 135.
        if (IsDue(now, timer->dueMs)) timer->dueMs = now + timer->intervalMs;
        mMessages.push_back(WindowMessage{timer->window, kWmTimer, timer->id, 0, now});
    }
}

WindowHandle MessageQueue::AddWindow(WindowProc proc) {
    std::lock_guard<std::mutex> hold(mLock);
    const WindowHandle handle = mNextHandle++;
    // A stored procedure is never null, which lets IsWindow read a null from FindProc as "no such
    // window".
    mWindows.push_back(WindowEntry{handle, proc ? proc : DefaultWindowProc});
    return handle;
}

bool MessageQueue::RemoveWindow(WindowHandle window) {
    std::lock_guard<std::mutex> hold(mLock);
    const size_t removed = std::erase_if(mWindows, [window](const WindowEntry& entry) { return entry.handle == window; });
    if (removed == 0) return false;
    // Timer messages are pushed without checking that their window exists, so the timers must go
    // together with it.
    std::erase_if(mTimers, [window](const Timer& timer) { return timer.window == window; });
    std::erase_if(mMessages, [window](const WindowMessage& message) { return message.window == window; });
    return true;
}

bool MessageQueue::IsWindow(WindowHandle window) const {
    return window != 0 && FindProc(window) != nullptr;
}

WindowHandle MessageQueue::MainWindow() const {
    std::lock_guard<std::mutex> hold(mLock);
    return mWindows.empty() ? 0 : mWindows.front().handle;
}

size_t MessageQueue::PendingCount() const {
    std::lock_guard<std::mutex> hold(mLock);
    return mMessages.size();
}

WindowProc MessageQueue::FindProc(WindowHandle window) const {
    std::lock_guard<std::mutex> hold(mLock);
    for (const WindowEntry& entry : mWindows) {
        if (entry.handle == window) return entry.proc;
    }
    return nullptr;
}

// Closing goes by way of posted messages, so each step passes through the window's own procedure
// again. A window that wants to refuse or delay closing handles kWmClose itself and does not hand
// it on here.
intptr_t DefaultWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case kWmSysCommand:
        if ((wParam & 0xFFF0) == kScClose) gMessageQueue->Post(window, kWmClose, 0, 0);
        return 0;
    case kWmClose:
        DestroyMainWindow(window);
        return 0;
    case kWmSysKeyDown:
        if (wParam == static_cast<uintptr_t>(kVkF4)) gMessageQueue->Post(window, kWmSysCommand, kScClose, 0);
        return 0;
    default:
        return 0;
    }
}

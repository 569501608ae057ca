/*
 * Wraps std::thread with a running flag, and provides a sleep that behaves differently on the
 * thread recorded by MarkMainThread. There the wait is sliced and the installed hook runs in
 * between; other threads simply sleep.
 */
#include "platform/win/PlatformThread.h"

#include <chrono>
#include <system_error>
#include <utility>

namespace {

// A default id matches no running thread, so IsMainThread is false until MarkMainThread has been
// called.
std::atomic<std::thread::id> gMainThreadId{std::thread::id()};
std::atomic<void (*)()> gMainThreadSleepHook{nullptr};

constexpr std::chrono::milliseconds kMainThreadSlice{5};

}  // namespace

PlatformThread::~PlatformThread() {
    Join();
}

bool PlatformThread::Start(std::function<void()> body) {
    if (mRunning.load(std::memory_order_acquire) || !body) {
        return false;
    }
    // A finished thread stays joinable, and assigning over a joinable std::thread ends the
    // process.
    if (mThread.joinable()) {
        mThread.join();
    }
    // Set before the thread exists; set afterwards, it could overwrite the false stored by a body
    // that finished quickly.
    mRunning.store(true, std::memory_order_release);
    try {
        mThread = std::thread([this, work = std::move(body)] {
            work();
            mRunning.store(false, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        mRunning.store(false, std::memory_order_release);
        return false;
    }
    return true;
}

bool PlatformThread::Join() {
    // A thread waiting for itself would never finish.
    if (!mThread.joinable() || mThread.get_id() == std::this_thread::get_id()) {
        return false;
    }
    mThread.join();
    return true;
}

bool PlatformThread::IsRunning() const {
    return mRunning.load(std::memory_order_acquire);
}

void MarkMainThread() {
    gMainThreadId.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

bool IsMainThread() {
    return gMainThreadId.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void SetMainThreadSleepHook(void (*hook)()) {
    gMainThreadSleepHook.store(hook, std::memory_order_relaxed);
}

void PlatformSleep(uint32_t ms) {
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    const std::chrono::milliseconds total(ms);
    if (!IsMainThread()) {
        std::this_thread::sleep_for(total);
        return;
    }
    // Slices are measured against one deadline, so the time the hook takes is not added on.
    const auto deadline = std::chrono::steady_clock::now() + total;
    for (;;) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            return;
        }
        // A 12 ms sleep becomes slices of about 5, 5 and 2 ms, fewer if the hook uses up part of
        // the time.
        std::this_thread::sleep_for(left < kMainThreadSlice ? left : kMainThreadSlice);
        if (void (*hook)() = gMainThreadSleepHook.load(std::memory_order_relaxed)) {
            hook();
        }
    }
}

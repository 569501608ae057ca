#pragma once
// Threads for the game's own workers, and the sleep that keeps the window alive while the
// main thread waits.

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

class PlatformThread {
public:
    PlatformThread() = default;
    PlatformThread(const PlatformThread&) = delete;
    PlatformThread& operator=(const PlatformThread&) = delete;
    // Joins a thread still running, so its body never outlives the object it may use.
    ~PlatformThread();

    // Runs body on a new thread. False when a thread started here is still running or no
    // thread could be created; a finished one is joined first.
    [[nodiscard]] bool Start(std::function<void()> body);

    // Waits for the thread to end. False when none was started or the caller is the thread.
    bool Join();

    // True from Start until the body has returned.
    bool IsRunning() const;

private:
    std::thread mThread;
    std::atomic<bool> mRunning{false};
};

// Records the calling thread as the one that owns the window.
void MarkMainThread();
bool IsMainThread();

// Called between the sleep slices of the main thread (pump events, show the display); null
// for none. Runs only on the main thread.
void SetMainThreadSleepHook(void (*hook)());

// Sleeps ms milliseconds. On the main thread the wait is cut into slices of at most 5 ms with
// the hook run after each, so fades and wipes stay visible and the window keeps answering.
void PlatformSleep(uint32_t ms);

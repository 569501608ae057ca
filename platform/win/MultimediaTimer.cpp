/*
 * Timers live in a registry keyed by id and take one of two paths: a thread per timer that waits
 * on a condition variable, or a scan of due times run by the caller. The registry lock guards the
 * map and the state of manual timers; each real timer has its own lock for its stop flag.
 * Callbacks run with neither lock held, so they may start and kill timers. Killing first takes the
 * timer out of the map and then waits for a running callback, unless the caller is that callback.
 */
#include "platform/win/MultimediaTimer.h"

#include "platform/win/PlatformClock.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

using SteadyClock = std::chrono::steady_clock;

// Shared by the registry, the timer's thread and whoever is firing or killing it, so erasing it
// from the map does not free state still in use.
struct TimerState {
    int id = 0;
    uint32_t delayMs = 0;
    MultimediaTimer::Callback callback = nullptr;
    void* user = nullptr;
    bool manual = false;

    // Manual timers, guarded by the registry lock.
    uint32_t nextDueMs = 0;
    // Keeps a nested RunDue from firing the same timer again and tells Kill to wait. firingThread
    // has meaning only while this is set.
    bool firing = false;
    std::thread::id firingThread;

    // Real timers, guarded by lock.
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
    SteadyClock::time_point firstDue;
    std::thread thread;
};

class TimerRegistry {
public:
    ~TimerRegistry() {
        // Joining here keeps a timer left running at exit from ending the process abnormally.
        std::map<int, std::shared_ptr<TimerState>> left;
        {
            std::lock_guard<std::mutex> guard(mLock);
            left.swap(mTimers);
        }
        // Done without mLock: a callback being waited for may itself call Kill, which needs that
        // lock.
        for (auto& entry : left) {
            StopRealTimer(*entry.second);
        }
    }

    int Add(const std::shared_ptr<TimerState>& timer) {
        std::lock_guard<std::mutex> guard(mLock);
        // Ids run from 1 to 0x7FFFFFFF, then start again at 1, passing over those in use. 0 is
        // left to mean failure.
        do {
            mNextId = mNextId >= 0x7FFFFFFF ? 1 : mNextId + 1;
        } while (mTimers.count(mNextId) != 0);
        timer->id = mNextId;
        mTimers.emplace(mNextId, timer);
        return mNextId;
    }

    void Remove(int id) {
        std::lock_guard<std::mutex> guard(mLock);
        mTimers.erase(id);
    }

    bool Kill(int id) {
        std::shared_ptr<TimerState> timer;
        {
            std::unique_lock<std::mutex> guard(mLock);
            auto found = mTimers.find(id);
            if (found == mTimers.end()) {
                return false;
            }
            timer = found->second;
            // Erased before waiting, so RunDue cannot pick the timer again in the meantime.
            mTimers.erase(found);
            if (timer->manual) {
                // A callback killing its own timer must not wait for itself.
                mFiringDone.wait(guard, [&] {
                    return !timer->firing || timer->firingThread == std::this_thread::get_id();
                });
                return true;
            }
        }
        // mLock is released by now, because the join may wait for a callback that needs the
        // registry.
        StopRealTimer(*timer);
        return true;
    }

    int RunDue() {
        int fired = 0;
        // Fires one tick per pass and then searches afresh, since the callback may have added or
        // killed timers or moved the clock.
        for (;;) {
            std::shared_ptr<TimerState> due;
            {
                std::lock_guard<std::mutex> guard(mLock);
                const uint32_t now = PlatformTimeMs();
                uint32_t mostLate = 0;
                for (auto& entry : mTimers) {
                    TimerState& timer = *entry.second;
                    if (!timer.manual || timer.firing) {
                        continue;
                    }
                    // Wrapping difference: the 32-bit clock may pass zero between ticks.
                    const uint32_t late = now - timer.nextDueMs;
                    if (static_cast<int32_t>(late) < 0) {
                        continue;
                    }
                    // The map is walked in id order and only a strictly later tick replaces the
                    // choice, so ties go to the lowest id.
                    if (!due || late > mostLate) {
                        due = entry.second;
                        mostLate = late;
                    }
                }
                if (!due) {
                    break;
                }
                due->firing = true;
                due->firingThread = std::this_thread::get_id();
                // Steps by one period, so no tick is lost: with delay 10, due 100 and the clock at
                // 125, it fires for 100, 110 and 120 and stops with 130 next.
                due->nextDueMs += due->delayMs;
            }
            due->callback(due->id, due->user);
            {
                std::lock_guard<std::mutex> guard(mLock);
                due->firing = false;
            }
            mFiringDone.notify_all();
            ++fired;
        }
        return fired;
    }

private:
    static void StopRealTimer(TimerState& timer) {
        bool self = false;
        {
            // Setting the flag under the lock means the thread cannot miss it between its check
            // and its sleep. It also waits until SetEvent has stored the thread object.
            std::lock_guard<std::mutex> guard(timer.lock);
            timer.stop = true;
            self = timer.thread.get_id() == std::this_thread::get_id();
        }
        timer.wake.notify_all();
        if (self) {
            // Killed from its own callback: the thread sees the stop flag once the callback
            // returns, and its shared state lives until then.
            timer.thread.detach();
        } else if (timer.thread.joinable()) {
            timer.thread.join();
        }
    }

    std::mutex mLock;
    std::condition_variable mFiringDone;
    std::map<int, std::shared_ptr<TimerState>> mTimers;
    int mNextId = 0;
};

TimerRegistry& Registry() {
    static TimerRegistry registry;
    return registry;
}

// Takes the pointer by value: after a detach this reference is what keeps the state alive.
void RunRealTimer(std::shared_ptr<TimerState> timer) {
    const SteadyClock::duration period = std::chrono::milliseconds(timer->delayMs);
    std::unique_lock<std::mutex> guard(timer->lock);
    SteadyClock::time_point next = timer->firstDue;
    for (;;) {
        // True means stopped, even if the tick is due too; false means the time has come.
        if (timer->wake.wait_until(guard, next, [&] { return timer->stop; })) {
            return;
        }
        guard.unlock();
        timer->callback(timer->id, timer->user);
        guard.lock();
        next += period;
        const SteadyClock::duration behind = SteadyClock::now() - next;
        // With period 10, a callback for 100 that returns at 135 makes next 110, 25 behind. Two
        // whole periods are added, so 130 fires at once and 140 follows on the grid.
        if (behind > period) {
            next += (behind / period) * period;
        }
    }
}

bool PlatformClockIsReal() {
    return dynamic_cast<const MonotonicClock*>(GetPlatformClock()) != nullptr;
}

}  // namespace

int MultimediaTimer::SetEvent(uint32_t delayMs, uint32_t resolutionMs, Callback callback,
                              void* user) {
    if (delayMs == 0 || callback == nullptr) {
        return 0;
    }
    auto timer = std::make_shared<TimerState>();
    timer->delayMs = delayMs;
    timer->callback = callback;
    timer->user = user;
    timer->manual = !PlatformClockIsReal();
    if (timer->manual) {
        timer->nextDueMs = PlatformTimeMs() + delayMs;
        return Registry().Add(timer);
    }

    // Taken before the thread is created, so a slow thread start does not shift the grid.
    timer->firstDue = SteadyClock::now() + std::chrono::milliseconds(delayMs);
    // The thread waits for this lock before its first tick, so a callback that kills its own
    // timer always finds it registered with its thread recorded.
    std::unique_lock<std::mutex> guard(timer->lock);
    const int id = Registry().Add(timer);
    try {
        timer->thread = std::thread(RunRealTimer, timer);
    } catch (const std::system_error&) {
        guard.unlock();
        // No thread will ever serve this id, so it must not stay in the registry.
        Registry().Remove(id);
        return 0;
    }
    return id;
}

bool MultimediaTimer::KillEvent(int id) {
    return Registry().Kill(id);
}

int MultimediaTimer::RunDueEvents() {
    return Registry().RunDue();
}

#pragma once
// Periodic timers that call back on another thread, like the system multimedia timer.
//
// Two modes, chosen when a timer is created:
// - real: the built-in monotonic clock is the platform clock. Each timer owns one thread that
//   sleeps to the next point of a fixed grid (start + k * delay), so ticks do not drift. A tick
//   that falls more than a whole period behind (a stopped process) is skipped, not burst.
// - manual: any other clock (a FakeClock in tests) is installed. No thread is started; the
//   timer fires only from RunDueEvents(), on the calling thread, once for every tick whose due
//   time on the platform clock has passed. Tests advance the fake clock and then call it.
// A timer keeps its mode for its whole life.

#include <cstdint>

class MultimediaTimer {
public:
    using Callback = void (*)(int timerId, void* user);

    // Starts a periodic timer whose first tick comes delayMs after the call. resolutionMs is
    // accepted for the callers' sake and not used. Returns a non-zero id, or 0 when delayMs
    // is 0, callback is null or no thread could be started.
    [[nodiscard]] static int SetEvent(uint32_t delayMs, uint32_t resolutionMs, Callback callback,
                                      void* user);

    // Stops the timer. Returns after the last callback has returned, so nothing the callback
    // uses may go away before that; a callback may kill its own timer. False for an unknown id.
    static bool KillEvent(int id);

    // Fires every due tick of the manual timers, earliest first (ties in id order), and
    // returns how many callbacks ran. Real timers are not touched.
    static int RunDueEvents();
};

/*
 * Checks a mutex that its owner may take repeatedly and that can be waited for with a time limit.
 * Ownership belongs to a thread, so each question about what others may do is asked from a second
 * thread, which is joined before its results are read. Waiting is measured with the steady clock,
 * with bounds loose enough for a busy machine.
 */
#include "platform/win/PlatformMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using SteadyClock = std::chrono::steady_clock;

// Asks from another thread whether the mutex can be taken right now (and gives it back).
bool OtherThreadCanTake(PlatformMutex& mutex, uint32_t timeoutMs = 0) {
    bool taken = false;
    std::thread other([&] {
        // Has to run on another thread: on the owner's own thread Acquire would just nest and
        // succeed.
        taken = mutex.Acquire(timeoutMs);
        // Only the thread that took the mutex can give it back, so the release happens here and
        // not after the join.
        if (taken) {
            EXPECT_TRUE(mutex.Release());
        }
    });
    other.join();
    return taken;
}

int64_t MsSince(SteadyClock::time_point start) {
    const auto elapsed = SteadyClock::now() - start;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

}  // namespace

TEST(PlatformMutex, OwnerNestsAndMustReleaseEachLevel) {
    PlatformMutex mutex;
    EXPECT_FALSE(mutex.IsOwnedByCaller());
    ASSERT_TRUE(mutex.Acquire());
    // The owner nests at once whatever the time limit, so even a limit of 0 succeeds.
    ASSERT_TRUE(mutex.Acquire(0));
    ASSERT_TRUE(mutex.Acquire(10));
    EXPECT_TRUE(mutex.IsOwnedByCaller());
    EXPECT_EQ(mutex.RecursionCount(), 3u);

    EXPECT_TRUE(mutex.Release());
    EXPECT_TRUE(mutex.Release());
    EXPECT_TRUE(mutex.IsOwnedByCaller());
    // Two of three levels are released, so one still keeps other threads out.
    EXPECT_FALSE(OtherThreadCanTake(mutex));

    EXPECT_TRUE(mutex.Release());
    EXPECT_FALSE(mutex.IsOwnedByCaller());
    EXPECT_EQ(mutex.RecursionCount(), 0u);
    // Nothing is held any more; the extra release is refused and leaves the mutex usable.
    EXPECT_FALSE(mutex.Release());
    EXPECT_TRUE(OtherThreadCanTake(mutex));
}

TEST(PlatformMutex, ReleaseByNonOwnerIsRefusedAndKeepsTheLock) {
    PlatformMutex mutex;
    ASSERT_TRUE(mutex.Acquire());
    // These start as true, the opposite of what is expected, so a result that was not written
    // would fail the checks.
    bool released = true;
    bool ownedThere = true;
    bool takenThere = true;
    std::thread other([&] {
        released = mutex.Release();
        ownedThere = mutex.IsOwnedByCaller();
        takenThere = mutex.Acquire(0);
    });
    other.join();
    EXPECT_FALSE(released);
    EXPECT_FALSE(ownedThere);
    EXPECT_FALSE(takenThere);
    EXPECT_TRUE(mutex.IsOwnedByCaller());
    EXPECT_EQ(mutex.RecursionCount(), 1u);
    EXPECT_TRUE(mutex.Release());
}

TEST(PlatformMutex, WaiterBlocksWhileAnotherThreadHoldsIt) {
    PlatformMutex mutex;
    std::atomic<bool> holding{false};
    std::atomic<bool> holderDone{false};
    std::thread holder([&] {
        EXPECT_TRUE(mutex.Acquire());
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        holderDone = true;
        EXPECT_TRUE(mutex.Release());
    });
    // Without this wait the main thread could take the mutex first and nothing would block.
    while (!holding) {
        std::this_thread::yield();
    }
    const auto start = SteadyClock::now();
    ASSERT_TRUE(mutex.Acquire());
    // The holder sets the flag before it releases, so seeing it here proves that Acquire waited
    // for the release.
    EXPECT_TRUE(holderDone);
    // The holder's 200 ms may already be running when the start is read, hence the lower bound of
    // 150.
    EXPECT_GE(MsSince(start), 150);
    EXPECT_TRUE(mutex.IsOwnedByCaller());
    EXPECT_TRUE(mutex.Release());
    holder.join();
}

TEST(PlatformMutex, TimedWaitGivesUp) {
    PlatformMutex mutex;
    ASSERT_TRUE(mutex.Acquire());
    bool taken = true;
    bool ownedAfter = true;
    int64_t waitedMs = 0;
    std::thread other([&] {
        const auto start = SteadyClock::now();
        taken = mutex.Acquire(60);
        waitedMs = MsSince(start);
        ownedAfter = mutex.IsOwnedByCaller();
    });
    other.join();
    EXPECT_FALSE(taken);
    EXPECT_FALSE(ownedAfter);
    // Leaves 5 ms for timers that wake slightly early.
    EXPECT_GE(waitedMs, 55);
    EXPECT_LT(waitedMs, 2000);
    EXPECT_TRUE(mutex.Release());
    // A time limit doesn't stop a free mutex from being taken.
    EXPECT_TRUE(OtherThreadCanTake(mutex, 60));
}

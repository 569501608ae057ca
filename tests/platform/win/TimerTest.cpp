/*
 * Tests periodic timers in two modes, chosen by the platform clock in force. With a fake clock
 * installed, time moves only when the test advances it, and due ticks are delivered inside
 * RunDueEvents, so counts and order can be checked exactly. With a null clock the timers run in
 * real time on their own thread, and the tests poll atomics with a deadline. Callbacks get a
 * pointer to a log or counter on the test's stack, so a timer has to be killed before that object
 * goes out of scope.
 */
#include "platform/win/MultimediaTimer.h"
#include "platform/win/PlatformClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Ticks seen by a timer: the platform clock at each callback, and which timer fired.
struct TickLog {
    std::vector<uint32_t> times;
    std::vector<int> ids;
    int killAfter = 0;   // kill the timer from its own callback on this tick (0 = never)
};

void RecordTick(int timerId, void* user) {
    auto* log = static_cast<TickLog*>(user);
    log->times.push_back(PlatformTimeMs());
    log->ids.push_back(timerId);
    // The tick is logged before this comparison, so killAfter = 3 kills the timer inside its third
    // callback, not its fourth.
    if (log->killAfter != 0 && static_cast<int>(log->times.size()) == log->killAfter) {
        EXPECT_TRUE(MultimediaTimer::KillEvent(timerId));
    }
}

// Puts the fake clock in place for one test. TearDown takes it out again before mClock is
// destroyed, so the global clock pointer is not left dangling.
class ManualTimer : public ::testing::Test {
protected:
    void SetUp() override { SetPlatformClock(&mClock); }
    void TearDown() override { SetPlatformClock(nullptr); }

    FakeClock mClock;
};

}  // namespace

TEST_F(ManualTimer, TicksStayOnTheGridOverTenSeconds) {
    // Includes a start just before the 32-bit clock wraps.
    for (uint32_t start : {1000000u, 0xFFFFF000u}) {
        SCOPED_TRACE(start);
        // The second start lies 4096 ms before the wrap, so tick 164, due 4100 ms after the start,
        // falls at clock value 4.
        mClock.Set(start);
        TickLog log;
        const int id = MultimediaTimer::SetEvent(25, 10, RecordTick, &log);
        ASSERT_NE(id, 0);
        // No time has passed since the timer was set, and the first tick is due only after a full
        // period.
        EXPECT_EQ(MultimediaTimer::RunDueEvents(), 0);

        // Uneven steps, none longer than a period, as a busy main loop would give.
        const uint32_t steps[] = {1, 7, 13, 3, 24, 2, 11};
        uint32_t elapsed = 0;
        for (size_t i = 0; elapsed < 10000; ++i) {
            // The last step is cut so that the run ends at exactly 10000 ms, where tick 400 is
            // due. The seven steps add up to 61 ms; after 163 rounds and six more steps 9993 ms
            // have passed, and the final 11 becomes 7.
            const uint32_t step = std::min(steps[i % std::size(steps)], 10000 - elapsed);
            mClock.Advance(step);
            elapsed += step;
            MultimediaTimer::RunDueEvents();
        }
        ASSERT_EQ(log.times.size(), 400u);
        for (size_t k = 0; k < log.times.size(); ++k) {
            const uint32_t due = start + 25u * static_cast<uint32_t>(k + 1);
            // Unsigned subtraction stays right across the wrap. A tick that came early would give
            // a huge number here and fail the check too.
            const uint32_t late = log.times[k] - due;
            // The longest step is 24 ms, so a tick that falls due 1 ms into it is seen 23 ms late
            // at worst. Lateness must not add up from tick to tick, since each due time is counted
            // from the start.
            ASSERT_LT(late, 24u) << "tick " << k;
            ASSERT_EQ(log.ids[k], id);
        }
        EXPECT_TRUE(MultimediaTimer::KillEvent(id));
    }
}

TEST_F(ManualTimer, LongStepFiresEveryMissedTickInDueOrder) {
    TickLog log;
    const int fast = MultimediaTimer::SetEvent(10, 1, RecordTick, &log);
    const int slow = MultimediaTimer::SetEvent(25, 1, RecordTick, &log);
    ASSERT_NE(fast, 0);
    ASSERT_NE(slow, 0);
    ASSERT_NE(fast, slow);

    mClock.Advance(50);
    // Five ticks of the 10 ms timer and two of the 25 ms timer fall within the 50 ms step.
    EXPECT_EQ(MultimediaTimer::RunDueEvents(), 7);
    // Due at 10, 20, 25, 30, 40, 50 and 50.
    const std::vector<int> expected = {fast, fast, slow, fast, fast, fast, slow};
    EXPECT_EQ(log.ids, expected);

    EXPECT_TRUE(MultimediaTimer::KillEvent(fast));
    mClock.Advance(50);
    // Only the slow timer is left, with ticks due at 75 and 100.
    EXPECT_EQ(MultimediaTimer::RunDueEvents(), 2);
    EXPECT_TRUE(MultimediaTimer::KillEvent(slow));
    EXPECT_FALSE(MultimediaTimer::KillEvent(slow));
    mClock.Advance(100);
    EXPECT_EQ(MultimediaTimer::RunDueEvents(), 0);
}

TEST_F(ManualTimer, CallbackMayKillItsOwnTimer) {
    TickLog log;
    log.killAfter = 3;
    const int id = MultimediaTimer::SetEvent(25, 10, RecordTick, &log);
    ASSERT_NE(id, 0);
    mClock.Advance(1000);
    // A step of 1000 ms covers 40 periods, but the kill in the third callback must also drop the
    // ticks still owed within this same call.
    EXPECT_EQ(MultimediaTimer::RunDueEvents(), 3);
    EXPECT_EQ(log.times.size(), 3u);
    EXPECT_FALSE(MultimediaTimer::KillEvent(id));
}

TEST(MultimediaTimer, RefusesBadArguments) {
    TickLog log;
    // SetEvent answers 0 when it refuses, which is why the other tests check for a nonzero id
    // first.
    EXPECT_EQ(MultimediaTimer::SetEvent(0, 10, RecordTick, &log), 0);
    EXPECT_EQ(MultimediaTimer::SetEvent(25, 10, nullptr, &log), 0);
    EXPECT_FALSE(MultimediaTimer::KillEvent(0));
    EXPECT_FALSE(MultimediaTimer::KillEvent(-5));
}

namespace {

struct SlowTicks {
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    std::atomic<bool> inside{false};
};

// The order of the writes matters to the test below: inside is raised first and lowered last, so
// once it reads false after a kill, started and finished must agree. The 30 ms sleep gives the
// test time to call KillEvent while the callback is still running.
void SlowTick(int, void* user) {
    auto* ticks = static_cast<SlowTicks*>(user);
    ticks->inside = true;
    ticks->started.fetch_add(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ticks->finished.fetch_add(1);
    ticks->inside = false;
}

void CountTick(int, void* user) {
    static_cast<std::atomic<int>*>(user)->fetch_add(1);
}

}  // namespace

TEST(MultimediaTimer, KillWaitsForTheRunningCallbackAndStopsTicks) {
    SetPlatformClock(nullptr);
    SlowTicks ticks;
    const int id = MultimediaTimer::SetEvent(5, 1, SlowTick, &ticks);
    ASSERT_NE(id, 0);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The deadline turns a timer that never fires into a failed check instead of a hang.
    while (!ticks.inside && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::yield();
    }
    ASSERT_TRUE(ticks.inside) << "the timer never fired";

    ASSERT_TRUE(MultimediaTimer::KillEvent(id));
    EXPECT_FALSE(ticks.inside);
    // Read after KillEvent has returned, when no further callback may begin, so this number is
    // final.
    const int started = ticks.started;
    EXPECT_EQ(ticks.finished, started);
    // Long enough for ten more 5 ms periods, so a timer that was still alive would very likely
    // show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ticks.started, started);
    EXPECT_FALSE(MultimediaTimer::KillEvent(id));
}

TEST(MultimediaTimer, RealTimerTicksOnItsOwnThreadAndNeverAhead) {
    // The grid itself is checked on the fake clock above; this one shows that a real timer
    // fires from its own thread. The suite runs in parallel, under sanitizers too, where ticks
    // may be skipped, so it waits for a few ticks rather than counting them in a fixed time.
    SetPlatformClock(nullptr);
    std::atomic<int> count{0};
    const auto start = std::chrono::steady_clock::now();
    const int id = MultimediaTimer::SetEvent(10, 1, CountTick, &count);
    ASSERT_NE(id, 0);
    // Manual stepping leaves real timers alone.
    EXPECT_EQ(MultimediaTimer::RunDueEvents(), 0);
    const auto giveUp = start + std::chrono::seconds(10);
    while (count < 3 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(MultimediaTimer::KillEvent(id));
    // Measured from before SetEvent until after the kill, so the span covers every tick that was
    // counted. With 47 ms elapsed, for example, at most 4 ticks are allowed.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
    EXPECT_GE(count, 3) << "the timer never got going";
    // However late it is, the grid never runs ahead of real time.
    EXPECT_LE(count, elapsed / 10);
}

namespace {

// Only the first call kills the timer; a later one would still raise the count and so be noticed.
// KillEvent waits for a running callback when another thread calls it, but here it must not wait
// for the callback it is called from, or neither would ever return.
void KillSelfTick(int timerId, void* user) {
    auto* count = static_cast<std::atomic<int>*>(user);
    if (count->fetch_add(1) == 0) {
        EXPECT_TRUE(MultimediaTimer::KillEvent(timerId));
    }
}

}  // namespace

TEST(MultimediaTimer, RealTimerMayKillItselfFromItsCallback) {
    SetPlatformClock(nullptr);
    std::atomic<int> count{0};
    const int id = MultimediaTimer::SetEvent(5, 1, KillSelfTick, &count);
    ASSERT_NE(id, 0);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (count == 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::yield();
    }
    // Leaves room for eight more periods, in which the count must stay at 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(MultimediaTimer::KillEvent(id));
}

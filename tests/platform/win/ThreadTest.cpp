/*
 * Tests a reusable thread object and a sleep call that treats the main thread differently from
 * others. The thread tests control the body through atomics, so the running state can be checked
 * without relying on timing. The sleep tests share a fixture that marks the test's own thread as
 * main and installs a hook, which records its calls in two global atomics. Those are reset before
 * each test, and the hook is removed after it.
 */
#include "platform/win/PlatformThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

std::atomic<int> gHookCalls{0};
std::atomic<bool> gHookOffMainThread{false};

void CountingHook() {
    gHookCalls.fetch_add(1);
    if (!IsMainThread()) {
        gHookOffMainThread = true;
    }
}

class MainThreadSleep : public ::testing::Test {
protected:
    void SetUp() override {
        MarkMainThread();
        gHookCalls = 0;
        gHookOffMainThread = false;
        SetMainThreadSleepHook(CountingHook);
    }
    void TearDown() override { SetMainThreadSleepHook(nullptr); }
};

int64_t MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

}  // namespace

TEST(PlatformThread, RunsBodyAndReportsWhileRunning) {
    std::atomic<bool> release{false};
    std::atomic<int> runs{0};
    PlatformThread thread;
    EXPECT_FALSE(thread.IsRunning());
    // A thread that was never started has nothing to join, so Join reports false instead of
    // blocking.
    EXPECT_FALSE(thread.Join());

    ASSERT_TRUE(thread.Start([&] {
        runs.fetch_add(1);
        // Holds the body open until the checks on a running thread are done; a body that returned
        // at once could make them fail.
        while (!release) {
            std::this_thread::yield();
        }
    }));
    EXPECT_TRUE(thread.IsRunning());
    // Adding 100 rather than 1 makes a wrongly accepted second body stand out in the count checked
    // below.
    EXPECT_FALSE(thread.Start([&] { runs.fetch_add(100); }));

    release = true;
    EXPECT_TRUE(thread.Join());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(runs, 1);

    // A finished thread can be replaced by a new one.
    ASSERT_TRUE(thread.Start([&] { runs.fetch_add(1); }));
    EXPECT_TRUE(thread.Join());
    EXPECT_EQ(runs, 2);
}

TEST(PlatformThread, DestructorWaitsForTheBody) {
    std::atomic<bool> finished{false};
    {
        PlatformThread thread;
        ASSERT_TRUE(thread.Start([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            finished = true;
        }));
    }
    // The inner scope has destroyed the thread by now, so the flag is set only if the destructor
    // waited out the 30 ms body.
    EXPECT_TRUE(finished);
}

TEST_F(MainThreadSleep, MainThreadSleepsInSlicesRunningTheHook) {
    ASSERT_TRUE(IsMainThread());
    const auto start = std::chrono::steady_clock::now();
    PlatformSleep(40);
    EXPECT_GE(MsSince(start), 40);
    // One long sleep would run the hook once at most.
    EXPECT_GE(gHookCalls, 2);
    EXPECT_FALSE(gHookOffMainThread);
}

TEST_F(MainThreadSleep, OtherThreadsSleepPlainly) {
    PlatformThread worker;
    // Starts as true so that the check below passes only if the worker really stored false.
    std::atomic<bool> workerIsMain{true};
    std::atomic<int64_t> sleptMs{0};
    ASSERT_TRUE(worker.Start([&] {
        workerIsMain = IsMainThread();
        const auto start = std::chrono::steady_clock::now();
        PlatformSleep(20);
        sleptMs = MsSince(start);
    }));
    ASSERT_TRUE(worker.Join());
    EXPECT_FALSE(workerIsMain);
    EXPECT_GE(sleptMs, 20);
    EXPECT_EQ(gHookCalls, 0);
}

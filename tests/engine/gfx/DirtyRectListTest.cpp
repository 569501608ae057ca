/*
 * Exercises the device's list of dirty rectangles and the recursive screen lock. The tests keep a
 * reference to the device's own list, so the effect of an invalidation can be read from it
 * straight after the call. A present uses the list up and clears the full-redraw flag. The lock
 * test works on the global depth counter and mutex, so its enters and leaves have to balance
 * before it ends.
 */
#include "tests/engine/gfx/PresentTestFixture.h"

#include <atomic>
#include <thread>

namespace {

using DirtyRectTest = PresentTest;

bool Holds(const DirtyRectList& list, int32_t index, int32_t x, int32_t y, int32_t width, int32_t height) {
    const ScreenRect& rect = list.rects[index];
    return rect.x == x && rect.y == y && rect.width == width && rect.height == height;
}

TEST_F(DirtyRectTest, ContainedRectanglesMergeIntoTheFirstEntry) {
    ASSERT_TRUE(Start());
    const DirtyRectList& list = mDevice->GetDirtyRects();
    ASSERT_TRUE(mDevice->InvalidateRect(10, 10, 20, 20));
    ASSERT_TRUE(mDevice->InvalidateRect(100, 100, 10, 10));
    ASSERT_TRUE(mDevice->InvalidateRect(15, 15, 5, 5));   // inside the first
    // The third rectangle spans 15 to 20 on both axes, within the first one's 10 to 30, so it
    // takes no entry.
    EXPECT_EQ(list.count, 2);

    // Contains both: overwrites the first, empties the second.
    ASSERT_TRUE(mDevice->InvalidateRect(0, 0, 200, 200));
    EXPECT_EQ(list.count, 2);
    EXPECT_TRUE(Holds(list, 0, 0, 0, 200, 200));
    EXPECT_EQ(list.rects[1].width, 0);
    EXPECT_EQ(list.rects[1].height, 0);

    // The emptied entry is taken by the next new rectangle.
    ASSERT_TRUE(mDevice->InvalidateRect(300, 300, 4, 4));
    EXPECT_EQ(list.count, 2);
    EXPECT_TRUE(Holds(list, 1, 300, 300, 4, 4));
    // A zero width is accepted with true but stores nothing.
    ASSERT_TRUE(mDevice->InvalidateRect(500, 500, 0, 9));
    EXPECT_EQ(list.count, 2);
}

TEST_F(DirtyRectTest, TheSixtyFifthRectangleTurnsIntoAFullRedraw) {
    ASSERT_TRUE(Start());
    const DirtyRectList& list = mDevice->GetDirtyRects();
    // Steps of 10 with a width of 5 leave gaps, so no rectangle contains another and each takes an
    // entry of its own.
    for (int32_t i = 0; i < 64; ++i) ASSERT_TRUE(mDevice->InvalidateRect(i * 10, 0, 5, 5));
    EXPECT_EQ(list.count, 64);
    EXPECT_FALSE(list.fullRedraw);
    ASSERT_TRUE(mDevice->InvalidateRect(0, 100, 5, 5));
    EXPECT_TRUE(list.fullRedraw);
    // With the flag set, a further rectangle is accepted but not stored, so the count stays at 64.
    ASSERT_TRUE(mDevice->InvalidateRect(0, 200, 5, 5));
    EXPECT_EQ(list.count, 64);

    Paint(Back(), 0, 0, 800, 600, 0x0F0F);
    mDevice->PresentFrame(false, true, true, false);
    EXPECT_EQ(Count(Front(), 0x0F0F), 800 * 600);
    EXPECT_EQ(list.count, 0);
    EXPECT_FALSE(list.fullRedraw);

    ASSERT_TRUE(mDevice->InvalidateRect(1, 1, 1, 1));
    ASSERT_TRUE(mDevice->InvalidateScreen());
    // InvalidateScreen drops the stored entries, while an overflow leaves them in place.
    EXPECT_EQ(list.count, 0);
    EXPECT_TRUE(list.fullRedraw);
}

TEST_F(DirtyRectTest, LockingOperationsNestThroughTheDepthAndReleaseAtTheEnd) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(gScreenLockDepth, 0);
    GraphicsDevice::EnterScreenLock();
    GraphicsDevice::EnterScreenLock();
    // The second enter raises the depth only; the mutex itself is taken once.
    EXPECT_EQ(gScreenMutex->RecursionCount(), 1u);
    ASSERT_TRUE(mDevice->InvalidateRect(0, 0, 1, 1));
    EXPECT_EQ(gScreenLockDepth, 2);

    // Another thread waits while the main thread holds the lock.
    std::atomic<bool> taken{false};
    std::thread other([&] {
        gScreenMutex->Acquire();
        taken = true;
        gScreenMutex->Release();
    });
    GraphicsDevice::LeaveScreenLock();
    // The depth is 1 here, so the mutex is still held; the pause gives the other thread time to
    // reach Acquire.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(taken.load());
    GraphicsDevice::LeaveScreenLock();
    other.join();
    EXPECT_TRUE(taken.load());
    EXPECT_EQ(gScreenLockDepth, 0);
    EXPECT_FALSE(gScreenMutex->IsOwnedByCaller());
    // A leave without an enter keeps the depth at 0 instead of taking it to -1.
    GraphicsDevice::LeaveScreenLock();
    EXPECT_EQ(gScreenLockDepth, 0);

    ASSERT_TRUE(mDevice->InvalidateScreen());
    EXPECT_FALSE(gScreenMutex->IsOwnedByCaller());
}

}  // namespace

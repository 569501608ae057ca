/*
 * Follows the device from start to shutdown: the single-device rule, failing starts, mode changes,
 * clipping, and the refresh tick with its frame callback. Tests that present paint the back
 * buffer, invalidate an area, present or tick, and then read the front buffer to see whether the
 * pixels arrived. The tick tests move a clock by hand, while the refresh thread test takes that
 * clock away and runs in real time. The device flag, the screen mutex and the injected display
 * faults are global, so a test that starts several times shuts down in between.
 */
#include "platform/win/InstanceLock.h"
#include "tests/engine/gfx/PresentTestFixture.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using GraphicsDeviceTest = PresentTest;

TEST_F(GraphicsDeviceTest, ASecondDeviceFailsWith5003AndLeavesTheFirstRunning) {
    ASSERT_TRUE(Start());
    PlatformMutex* mutex = gScreenMutex;
    {
        // The constructor already records the error, and Init then refuses to run.
        GraphicsDevice second;
        EXPECT_EQ(second.GetError(), kGfxErrorSecondDevice);
        EXPECT_FALSE(second.Init("", 1, &mArchives, 0, PresentTestWindowProc, "Other", "Other", 5, 40, 0, nullptr));
        EXPECT_FALSE(second.IsInitialised());
    }
    // The second device has been destroyed by now. Its destructor must leave the mutex and the
    // flag alone, because the first device still presents with them.
    EXPECT_EQ(gScreenMutex, mutex);
    EXPECT_EQ(gGraphicsDeviceExists.load(), 1);
    Paint(Back(), 0, 0, 4, 4, 0x1234);
    mDevice->InvalidateScreen();
    mDevice->PresentFrame(false, true, true, false);
    EXPECT_EQ(Front()->PixelAt(3, 3), 0x1234);
    Shutdown();
    EXPECT_EQ(gGraphicsDeviceExists.load(), 0);
    EXPECT_EQ(gScreenMutex, nullptr);
}

// Returning 1 from the post-window callback makes Init give up.
int32_t RefuseWindow(WindowHandle) { return 1; }

TEST_F(GraphicsDeviceTest, InitFailuresKeepTheirCodeAndDetail) {
    struct Case {
        const char* name;
        DisplayFault fault;
        int32_t expected;
    };
    const Case cases[] = {
        {"display device", DisplayFault::DeviceCreate, kGfxErrorDisplayCreate},
        {"interface", DisplayFault::InterfaceQuery, kGfxErrorNoInterface},
        {"primary", DisplayFault::CreatePrimary, kGfxErrorPrimarySurface},
        {"back buffer", DisplayFault::CreateSurface, kGfxErrorBackBuffer},
    };
    for (const Case& c : cases) {
        // Armed for one call only, so a fault used up by this case does not spill into the next.
        gDisplayFaults.FailNext(c.fault, 1);
        EXPECT_FALSE(Start()) << c.name;
        EXPECT_EQ(mDevice->GetError(), c.expected) << c.name;
        EXPECT_NE(mDevice->GetErrorDetail(), 0) << c.name;
        Shutdown();
    }

    mDevice = new GraphicsDevice();
    // Init is called directly here so that the archive pointer can be null.
    EXPECT_FALSE(mDevice->Init("", 1, nullptr, 0, PresentTestWindowProc, kTestWindowClass, kTestWindowTitle, 5, 40,
                               0, nullptr));
    EXPECT_EQ(mDevice->GetError(), kGfxErrorNoArchives);
    Shutdown();

    SetHeadlessDesktopDepth(8);
    EXPECT_FALSE(Start(565, 1));
    EXPECT_EQ(mDevice->GetError(), kGfxErrorDesktopDepth);
    // For a wrong desktop depth the detail holds the depth that was found.
    EXPECT_EQ(mDevice->GetErrorDetail(), 8);
    Shutdown();
    // The desktop depth is a global setting that outlives the device, so the starts below need 32
    // back.
    SetHeadlessDesktopDepth(32);

    EXPECT_FALSE(Start(565, 0, nullptr, 4));
    EXPECT_EQ(mDevice->GetError(), kGfxErrorDisplayMode);
    Shutdown();

    // A refusing post-window callback takes the window down again; the error stays as it was.
    EXPECT_FALSE(Start(565, 0, RefuseWindow));
    EXPECT_EQ(mDevice->GetError(), 0);
    // The device and the message queue both have to forget the window, or one of them would keep a
    // handle to a destroyed one.
    EXPECT_EQ(mDevice->GetWindow(), 0u);
    EXPECT_EQ(mQueue.MainWindow(), 0u);
    Shutdown();
}

TEST_F(GraphicsDeviceTest, ASecondCopyOfTheGameFindsTheFirstWindow) {
    // What the first copy holds: the lock named after class and title in the data folder.
    const std::string root = std::filesystem::weakly_canonical(mFolder.Path()).string();
    InstanceLock firstCopy;
    // The path has to match the one Init builds, including the canonical form of the folder. With
    // a different name the two locks would not meet and Start would succeed. The lock is held
    // until firstCopy goes out of scope at the end of the test.
    ASSERT_EQ(firstCopy.Acquire(root + "/.GfxTestClass-Gfx_test.lock"),
              InstanceLock::Result::Taken);
    EXPECT_FALSE(Start());
    EXPECT_EQ(mDevice->GetError(), kGfxErrorMainWindow);
    EXPECT_EQ(mQueue.MainWindow(), 0u);
}

TEST_F(GraphicsDeviceTest, StartsInModeOneWithTheWholeScreenAsPresentArea) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(mDevice->IsInitialised());
    EXPECT_EQ(mDevice->GetWidth(), 800);
    EXPECT_EQ(mDevice->GetHeight(), 600);
    EXPECT_NE(mDevice->GetWindow(), 0u);
    EXPECT_EQ(Back()->Width(), 800);
    EXPECT_EQ(Front()->Height(), 600);
    // Image 0 stands for the screen, so its surface is the back buffer itself.
    EXPECT_EQ(mDevice->GetImageSurface(0)->surface, Back());

    mDevice->SetPresentArea(10, 20, 30, 40);
    ScreenRect area = mDevice->GetPresentArea();
    EXPECT_EQ(area.x + area.y + area.width + area.height, 100);
    // An x of -1 asks for the whole screen; the zeros after it are not taken as an empty area.
    mDevice->SetPresentArea(-1, 0, 0, 0);
    area = mDevice->GetPresentArea();
    EXPECT_EQ(area.x, 0);
    EXPECT_EQ(area.y, 0);
    EXPECT_EQ(area.width, 800);
    EXPECT_EQ(area.height, 600);

    // The call returns the surface now drawn to: the primary for false, the back buffer for true.
    EXPECT_EQ(mDevice->SetDrawToBackBuffer(false)->surface, mDevice->GetPrimarySurface());
    EXPECT_EQ(mDevice->SetDrawToBackBuffer(true)->surface, Back());
}

TEST_F(GraphicsDeviceTest, TheBackBufferMasksGiveThePixelFormatFlag) {
    for (int format : {565, 555}) {
        ASSERT_TRUE(Start(format));
        EXPECT_EQ(mDevice->Is555(), format == 555) << format;
        // Needed inside the loop, because a second device is refused while the first exists.
        Shutdown();
    }
}

// A cut at the left or top moves the position to the bound, shrinks the size and advances the
// source corner by the same amount: x -10 with width 50 becomes x 0, width 40, source x 10. A cut
// at the right or bottom shrinks the size alone. A rectangle wholly outside can come out with a
// negative size, so callers have to test for that before copying.
TEST_F(GraphicsDeviceTest, ClipBlitCutsAndMovesTheSourceCorner) {
    struct Case {
        int32_t x, y, width, height;
        int32_t wantX, wantY, wantWidth, wantHeight, wantSourceX, wantSourceY;
    };
    const Case cases[] = {
        {-10, 0, 50, 20, 0, 0, 40, 20, 10, 0},       // cut at the left
        {5, -3, 10, 10, 5, 0, 10, 7, 0, 3},          // cut at the top
        {90, 95, 20, 20, 90, 95, 10, 5, 0, 0},       // cut at the right and bottom
        {-20, 0, 10, 10, 0, 0, -10, 10, 20, 0},      // wholly left of the bound: negative width
        {-5, -5, 200, 200, 0, 0, 100, 100, 5, 5},    // larger than the bound
    };
    for (const Case& c : cases) {
        int32_t x = c.x, y = c.y, width = c.width, height = c.height, sourceX = 0, sourceY = 0;
        GraphicsDevice::ClipBlit(0, 0, 100, 100, x, y, width, height, sourceX, sourceY);
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(y, c.wantY);
        EXPECT_EQ(width, c.wantWidth);
        EXPECT_EQ(height, c.wantHeight);
        EXPECT_EQ(sourceX, c.wantSourceX);
        EXPECT_EQ(sourceY, c.wantSourceY);
        // ClipRect has no source corner but must arrive at the same size as ClipBlit, negative
        // sizes included.
        int32_t rx = c.x, ry = c.y, rw = c.width, rh = c.height;
        GraphicsDevice::ClipRect(0, 0, 100, 100, rx, ry, rw, rh);
        EXPECT_EQ(rw, c.wantWidth);
        EXPECT_EQ(rh, c.wantHeight);
    }
    // A bound away from the origin.
    int32_t x = 0, y = 0, width = 50, height = 50, sourceX = 1, sourceY = 1;
    // The bound covers x 10 to 40 and y 20 to 60. Cutting 10 at the left leaves a width of 40, and
    // the right edge then trims it to 30. Cutting 20 at the top leaves a height of 30, which ends
    // at 50 and fits. The source corner starts at 1,1 and gets the cuts added: 11,21.
    GraphicsDevice::ClipBlit(10, 20, 30, 40, x, y, width, height, sourceX, sourceY);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 30);
    EXPECT_EQ(sourceX, 11);
    EXPECT_EQ(sourceY, 21);
}

// The frame callback is a plain function without arguments, so its count lives in a global that
// tests set back to 0 before use.
std::atomic<int> gCallbacks{0};
void CountFrame() { gCallbacks.fetch_add(1); }

TEST_F(GraphicsDeviceTest, RefreshTickPresentsAtTheIntervalAndRunsTheFrameCallback) {
    ASSERT_TRUE(Start());
    gCallbacks = 0;
    mDevice->SetFrameCallback(CountFrame);
    Paint(Back(), 100, 100, 10, 10, 0x5555);
    ASSERT_TRUE(mDevice->InvalidateRect(100, 100, 10, 10));
    gRefreshPresented = 0;
    // The clock has not moved since the start, so no present is due and the callback stays silent.
    mDevice->RefreshTick();
    EXPECT_EQ(Front()->PixelAt(105, 105), 0);
    EXPECT_EQ(gCallbacks.load(), 0);
    mClock.Advance(40);
    mDevice->RefreshTick();
    EXPECT_EQ(Front()->PixelAt(105, 105), 0x5555);
    EXPECT_EQ(gCallbacks.load(), 1);
    // The flag describes the latest tick: 1 after one that presented, 0 again after the next,
    // which was not due.
    EXPECT_EQ(gRefreshPresented.load(), 1);
    EXPECT_EQ(mDevice->GetDirtyRects().count, 0);
    // Between presents the cursor alone is looked after, once.
    mDevice->RefreshTick();
    EXPECT_EQ(gRefreshPresented.load(), 0);
    EXPECT_EQ(gCallbacks.load(), 1);
    mDevice->SetFrameCallback(nullptr);
}

TEST_F(GraphicsDeviceTest, MinimisedTheRefreshTickDoesNothingAndModeChangesOnlyStore) {
    ASSERT_TRUE(Start());
    gCallbacks = 0;
    mDevice->SetFrameCallback(CountFrame);
    // An argument of -1 leaves that setting as it is, so this call changes the minimised flag
    // alone.
    ASSERT_TRUE(mDevice->ChangeMode(1, -1, -1, -1, -1));
    EXPECT_TRUE(mDevice->IsMinimised());
    Paint(Back(), 0, 0, 8, 8, 0x7777);
    mDevice->InvalidateScreen();
    // A full second is well past the interval, so it is the minimised state that holds the tick
    // back.
    mClock.Advance(1000);
    mDevice->RefreshTick();
    EXPECT_EQ(gCallbacks.load(), 0);
    EXPECT_EQ(Front()->PixelAt(0, 0), 0);

    ASSERT_TRUE(mDevice->ChangeMode(-1, -1, 1024, 768, -1));
    int32_t width = 0, height = 0;
    uint8_t minimised = 0;
    mDevice->GetMode(&minimised, nullptr, &width, &height, nullptr);
    EXPECT_EQ(minimised, 1);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    // Only the stored mode has changed; the surfaces keep their old size until the window is
    // restored.
    EXPECT_EQ(Back()->Width(), 800);
    // 255 reads as -1: the flags stay.
    ASSERT_TRUE(mDevice->ChangeMode(255, 255, -1, -1, -1));
    EXPECT_TRUE(mDevice->IsMinimised());

    // Restoring applies the stored size.
    ASSERT_TRUE(mDevice->ChangeMode(0, -1, -1, -1, -1));
    EXPECT_FALSE(mDevice->IsMinimised());
    EXPECT_EQ(Back()->Width(), 1024);
    EXPECT_EQ(Front()->Height(), 768);
    // The present area follows the new size, or the restored screen would be shown only in part.
    EXPECT_EQ(mDevice->GetPresentArea().width, 1024);
    mClock.Advance(40);
    mDevice->RefreshTick();
    EXPECT_EQ(gCallbacks.load(), 1);
    mDevice->SetFrameCallback(nullptr);
}

TEST_F(GraphicsDeviceTest, ARefusedModeKeepsTheOldSize) {
    ASSERT_TRUE(Start());
    // The display refuses 1000 by 700. The device has to keep its size and surfaces, and stay able
    // to take the valid mode that follows.
    EXPECT_FALSE(mDevice->ChangeMode(-1, -1, 1000, 700, -1));
    EXPECT_EQ(mDevice->GetError(), kGfxErrorDisplayMode);
    EXPECT_EQ(mDevice->GetWidth(), 800);
    EXPECT_EQ(mDevice->GetHeight(), 600);
    EXPECT_EQ(Back()->Width(), 800);
    ASSERT_TRUE(mDevice->ChangeMode(-1, -1, 640, 480, -1));
    EXPECT_EQ(Back()->Width(), 640);
    EXPECT_EQ(Front()->Width(), 640);
}

TEST_F(GraphicsDeviceTest, WindowedModeChangesRebuildTheDisplay) {
    ASSERT_TRUE(Start(565, 1));
    EXPECT_TRUE(mDevice->IsWindowed());
    ASSERT_TRUE(mDevice->ChangeMode(-1, -1, 640, 480, -1));
    EXPECT_EQ(Back()->Width(), 640);
    EXPECT_EQ(Front()->Width(), 640);
    // The rebuild makes a new back buffer, so image 0 must be pointed at it; otherwise drawing
    // would go to the old surface.
    EXPECT_EQ(mDevice->GetImageSurface(0)->surface, Back());
    // The new surfaces do not show the old picture, so the whole screen is due for redrawing.
    EXPECT_TRUE(mDevice->GetDirtyRects().fullRedraw);
}

std::atomic<int> gInside{0};
std::atomic<int> gSlowCalls{0};
// gInside is 1 while a call runs, which lets another thread see it. The count goes up before
// gInside drops, so whoever then reads 0 also finds the call counted.
void SlowFrame() {
    gInside = 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    gSlowCalls.fetch_add(1);
    gInside = 0;
}

TEST_F(GraphicsDeviceTest, AfterClearingTheFrameCallbackItIsNotRunningAndNeverRunsAgain) {
    // The refresh thread needs time that passes by itself, so the hand-moved clock is removed
    // before the start.
    SetPlatformClock(nullptr);
    ASSERT_TRUE(Start());
    gSlowCalls = 0;
    mDevice->SetFrameCallback(SlowFrame);
    ASSERT_TRUE(mDevice->StartRefreshThread());
    // Waits up to 300 times 5 ms, 1.5 seconds, for two calls; the ASSERT below stops the test if
    // they do not come.
    for (int i = 0; i < 300 && gSlowCalls.load() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(gSlowCalls.load(), 2);
    // Wait until a call is under way, so that the clearing meets it.
    for (int i = 0; i < 400 && gInside.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Clearing has to wait for a running call to return. If it only swapped the pointer, gInside
    // could still be 1 on the next line, and a caller could free data the callback is using.
    mDevice->SetFrameCallback(nullptr);
    EXPECT_EQ(gInside.load(), 0);
    const int calls = gSlowCalls.load();
    // Ten times the length of one call, enough for further calls to show up if the callback were
    // still installed.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(gSlowCalls.load(), calls);
    mDevice->StopRefreshThread();
}

}  // namespace

#pragma once
// A running headless GraphicsDevice in mode 1 (800x600) for the device and present tests: its
// own message queue, data folder (so the one-copy lock never meets another test's), fake clock
// and archive manager. The refresh thread is stopped after Init so that the tests drive the
// ticks themselves; tests that need it start it again.

#include "engine/archive/ArchiveManager.h"
#include "engine/gfx/GraphicsDevice.h"
#include "platform/PlatformConfig.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/DisplayFaults.h"
#include "platform/display/DisplaySurface.h"
#include "platform/display/FrontBuffer.h"
#include "platform/display/NullDisplaySink.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformClock.h"
#include "tests/support/ScopedGameState.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

inline intptr_t PresentTestWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefaultWindowProc(window, message, wParam, lParam);
}

inline constexpr const char* kTestWindowClass = "GfxTestClass";
inline constexpr const char* kTestWindowTitle = "Gfx test";

class PresentTest : public ::testing::Test {
    // First of the members: made before SetUp, gone after every other member.
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        mSavedConfig = gPlatformConfig;
        gPlatformConfig.headless = true;
        gPlatformConfig.windowed = false;
        gPlatformConfig.dumpFrames.clear();
        mSavedQueue = gMessageQueue;
        gMessageQueue = &mQueue;
        mRoots = std::make_unique<ScopedFileRoots>(mFolder.Path());
        SetPlatformClock(&mClock);
        gDisplayFaults.Clear();
        ASSERT_TRUE(mArchives.Init());
    }

    void TearDown() override {
        Shutdown();
        gDisplayFaults.Clear();
        SetHeadlessDesktopDepth(32);
        SetPlatformClock(nullptr);
        mRoots.reset();
        gMessageQueue = mSavedQueue;
        gPlatformConfig = mSavedConfig;
    }

    // Starts the device; false when Init failed (the device stays for its error code).
    bool Start(int pixelFormat = 565, uint8_t windowed = 0, PostWindowCallback postWindow = nullptr,
               int32_t mode = 1) {
        gPlatformConfig.pixelFormat = pixelFormat;
        mDevice = new GraphicsDevice();
        gGraphics = mDevice;
        const bool ok = mDevice->Init("", mode, &mArchives, 14000000, PresentTestWindowProc, kTestWindowClass,
                                      kTestWindowTitle, 5, 40, windowed, postWindow);
        if (ok) mDevice->StopRefreshThread();
        return ok;
    }

    void Shutdown() {
        delete mDevice;
        mDevice = nullptr;
        gGraphics = nullptr;
    }

    DisplaySurface* Back() { return mDevice->GetBackBuffer(); }
    FrontBuffer* Front() { return mDevice->GetDirectDraw()->Front(); }
    NullDisplaySink* Sink() { return dynamic_cast<NullDisplaySink*>(mDevice->GetDirectDraw()->Sink()); }

public:
    // Fills a rectangle of a surface with one pixel value.
    static void Paint(DisplaySurface* surface, int32_t x, int32_t y, int32_t width, int32_t height, uint16_t pixel) {
        SurfaceDescription description;
        const DisplayRect area{x, y, x + width, y + height};
        ASSERT_EQ(surface->Lock(&area, &description), kDisplayOk);
        for (int32_t row = 0; row < height; ++row) {
            auto* out = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(description.pixels) +
                                                    static_cast<size_t>(row) * description.pitch);
            for (int32_t column = 0; column < width; ++column) out[column] = pixel;
        }
        ASSERT_EQ(surface->Unlock(&area), kDisplayOk);
    }

    // Every pixel of a surface, row after row.
    static std::vector<uint16_t> Pixels(const DisplaySurface* surface) {
        std::vector<uint16_t> out;
        out.reserve(static_cast<size_t>(surface->Width()) * surface->Height());
        for (int32_t y = 0; y < surface->Height(); ++y) {
            for (int32_t x = 0; x < surface->Width(); ++x) out.push_back(surface->PixelAt(x, y));
        }
        return out;
    }

    // How many pixels of the surface hold the value.
    static int32_t Count(const DisplaySurface* surface, uint16_t pixel) {
        int32_t count = 0;
        for (uint16_t value : Pixels(surface)) count += value == pixel ? 1 : 0;
        return count;
    }

protected:
    PlatformConfig mSavedConfig;
    MessageQueue* mSavedQueue = nullptr;
    MessageQueue mQueue;
    TempFolder mFolder;
    std::unique_ptr<ScopedFileRoots> mRoots;
    FakeClock mClock;
    ArchiveManager mArchives;
    GraphicsDevice* mDevice = nullptr;
};

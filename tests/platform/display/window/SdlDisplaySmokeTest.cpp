/*
 * Drives the display path end to end in a real window: it fills a system-memory surface with
 * 16-bit green, blits it to the primary surface, flushes, and reads a window pixel back through
 * the sink. It then sets a half-strength gamma ramp, and the same pixel has to darken while the
 * surface keeps its value. The configuration and the message queue are globals, so the test swaps
 * in its own and restores both at the end.
 */
#include "platform/PlatformConfig.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/DisplaySurface.h"
#include "platform/display/FrontBuffer.h"
#include "platform/display/SdlDisplaySink.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformThread.h"
#include "platform/win/PlatformWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// A program of its own, run only under xvfb-run by the smoke test, so it needs no guard.
TEST(SdlDisplaySmoke, TheWindowShowsTheFrontBufferThroughGamma) {
    const PlatformConfig saved = gPlatformConfig;
    gPlatformConfig.headless = false;
    gPlatformConfig.windowed = true;
    gPlatformConfig.scale = 1;
    gPlatformConfig.pixelFormat = 565;
    MessageQueue queue;
    MessageQueue* savedQueue = gMessageQueue;
    gMessageQueue = &queue;
    MarkMainThread();
    ASSERT_TRUE(StartWindowSystem());
    const WindowHandle window = CreateMainWindow("SmokeClass", "Display smoke", 640, 480, true, DefaultWindowProc);
    ASSERT_NE(window, 0u);

    DisplayDevice* device = nullptr;
    ASSERT_EQ(CreateDisplayDevice(window, &device), kDisplayOk);
    auto* sink = dynamic_cast<SdlDisplaySink*>(device->Sink());
    ASSERT_NE(sink, nullptr);
    ASSERT_EQ(device->SetDisplayMode(640, 480, 16, 0, 0), kDisplayOk);
    DisplaySurface* primary = nullptr;
    ASSERT_EQ(device->CreatePrimarySurface(&primary), kDisplayOk);
    DisplaySurface* green = nullptr;
    ASSERT_EQ(device->CreateSurface(640, 480, SurfacePlacement::SystemMemory, &green), kDisplayOk);
    SurfaceDescription description;
    ASSERT_EQ(green->Lock(nullptr, &description), kDisplayOk);
    for (int32_t y = 0; y < 480; ++y) {
        // The pitch counts bytes and may exceed 640 * 2, so the row offset is added before the
        // cast to 16-bit pixels.
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(description.pixels) + y * description.pitch);
        for (int32_t x = 0; x < 640; ++x) row[x] = 0x07E0;
    }
    ASSERT_EQ(green->Unlock(nullptr), kDisplayOk);
    ASSERT_EQ(primary->BltFast(0, 0, green, nullptr, kBltFastWait), kDisplayOk);

    uint32_t pixel = 0;
    device->Flush();
    ASSERT_TRUE(sink->ReadWindowPixel(320, 240, &pixel));
    // The mask drops the top byte. Green 63 of 63 in 565 has to widen to 0xFF, not stop at 0xFC.
    EXPECT_EQ(pixel & 0xFFFFFFu, 0x00FF00u);

    FrontBuffer* gamma = nullptr;
    ASSERT_EQ(primary->QueryGammaControl(&gamma), kDisplayOk);
    GammaRamps ramps;
    for (int i = 0; i < 256; ++i) {
        // Entry 255 becomes 255 * 128 = 32640 = 0x7F80, whose high byte 0x7F is the green expected
        // below.
        ramps.red[i] = ramps.green[i] = ramps.blue[i] = static_cast<uint16_t>(i * 128);
    }
    ASSERT_EQ(gamma->SetGammaRamp(0, ramps), kDisplayOk);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    device->Flush();
    ASSERT_TRUE(sink->ReadWindowPixel(320, 240, &pixel));
    EXPECT_EQ(pixel & 0xFFFFFFu, 0x007F00u);
    // Gamma applies on the way to the window; the stored pixel must not change.
    EXPECT_EQ(primary->PixelAt(320, 240), 0x07E0);

    green->Release();
    primary->Release();
    device->Release();
    (void)DestroyMainWindow(window);
    StopWindowSystem();
    gMessageQueue = savedQueue;
    gPlatformConfig = saved;
}

}  // namespace

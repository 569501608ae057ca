/*
 * Tests derive from this fixture and ask Device or Surface for what they need; the device is
 * created on first use and the surfaces are collected for release. TearDown undoes everything in
 * reverse, so a test may call TearDown and SetUp itself to start over with another pixel layout.
 */
#pragma once
// A headless display device for the display tests, in the pixel layout a test asks for, with
// the platform options and the fault switch restored afterwards.

#include "platform/PlatformConfig.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/DisplayFaults.h"
#include "platform/display/DisplaySurface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before anything is changed, or TearDown would put the headless setting back as if
        // it were the original.
        mSavedConfig = gPlatformConfig;
        gPlatformConfig.headless = true;
        gDisplayFaults.Clear();
    }
    void TearDown() override {
        // Surfaces go before the device that made them. Clearing the list and the pointer keeps a
        // second TearDown from releasing them again.
        for (DisplaySurface* surface : mSurfaces) surface->Release();
        mSurfaces.clear();
        if (mDevice) mDevice->Release();
        mDevice = nullptr;
        gDisplayFaults.Clear();
        gPlatformConfig = mSavedConfig;
    }

    DisplayDevice* Device(int pixelFormat = 565) {
        // The layout counts on the first call alone; later calls return the existing device
        // whatever they pass.
        if (!mDevice) {
            gPlatformConfig.pixelFormat = pixelFormat;
            EXPECT_EQ(CreateDisplayDevice(0, &mDevice), kDisplayOk);
        }
        return mDevice;
    }

    // A surface whose rows are given top to bottom.
    DisplaySurface* Surface(int32_t width, int32_t height, std::initializer_list<uint16_t> pixels = {}) {
        DisplaySurface* surface = nullptr;
        EXPECT_EQ(Device()->CreateSurface(width, height, SurfacePlacement::SystemMemory, &surface), kDisplayOk);
        mSurfaces.push_back(surface);
        // Without pixels the surface stays as created, which the tests rely on being black.
        if (pixels.size() != 0) Fill(surface, std::vector<uint16_t>(pixels));
        return surface;
    }

    // Takes width x height values with no padding between rows; the indexing does not check that
    // there are enough.
    static void Fill(DisplaySurface* surface, const std::vector<uint16_t>& pixels) {
        SurfaceDescription description;
        ASSERT_EQ(surface->Lock(nullptr, &description), kDisplayOk);
        auto* base = static_cast<uint8_t*>(description.pixels);
        for (int32_t y = 0; y < surface->Height(); ++y) {
            // The pitch is in bytes and includes padding, so rows are stepped on a byte pointer.
            auto* row = reinterpret_cast<uint16_t*>(base + static_cast<size_t>(y) * description.pitch);
            for (int32_t x = 0; x < surface->Width(); ++x) {
                row[x] = pixels[static_cast<size_t>(y) * surface->Width() + x];
            }
        }
        ASSERT_EQ(surface->Unlock(nullptr), kDisplayOk);
    }

    static std::vector<uint16_t> Pixels(const DisplaySurface* surface) {
        std::vector<uint16_t> out;
        for (int32_t y = 0; y < surface->Height(); ++y) {
            for (int32_t x = 0; x < surface->Width(); ++x) out.push_back(surface->PixelAt(x, y));
        }
        return out;
    }

    PlatformConfig mSavedConfig;
    DisplayDevice* mDevice = nullptr;
    // Each entry is released once in TearDown, so a test that releases a surface itself must not
    // add it here.
    std::vector<DisplaySurface*> mSurfaces;
};

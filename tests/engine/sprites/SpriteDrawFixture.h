#pragma once
// A sprite set over purpose-made archives (SpriteSetFixture) drawing into a running headless
// GraphicsDevice, with helpers to paint and read the back buffer.

#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/PixelEffects.h"
#include "engine/sprites/SpriteFrameDecoder.h"
#include "engine/core/Options.h"
#include "platform/PlatformConfig.h"
#include "platform/display/DisplaySurface.h"
#include "platform/win/MessageQueue.h"
#include "tests/engine/sprites/SpriteSetFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

inline intptr_t SpriteDrawWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefaultWindowProc(window, message, wParam, lParam);
}

class SpriteDrawFixture : public sprite_fixture::SpriteSetFixture {
protected:
    void SetUp() override {
        SpriteSetFixture::SetUp();
        mSavedConfig = gPlatformConfig;
        gPlatformConfig.headless = true;
        gPlatformConfig.windowed = false;
        mSavedQueue = gMessageQueue;
        gMessageQueue = &mQueue;
        gOptions.blendEffects = 1;
        gOptions.shadowEffects = 1;
        gSpriteOpsReady = false;
        gSpriteMapViewSize = nullptr;
    }

    void TearDown() override {
        delete mSprites;
        mSprites = nullptr;
        gSprites = nullptr;
        delete mDevice;
        mDevice = nullptr;
        gGraphics = nullptr;
        gSpriteOpsReady = false;
        gSpriteMapViewSize = nullptr;
        gMessageQueue = mSavedQueue;
        gPlatformConfig = mSavedConfig;
        SpriteSetFixture::TearDown();
    }

    // Mode 1 is 800x600, mode 2 1024x768. The sprites' palettes follow the device's layout, so
    // the device starts before any picture is loaded.
    void StartDevice(int pixelFormat = 565, int32_t mode = 1) {
        gPlatformConfig.pixelFormat = pixelFormat;
        mDevice = new GraphicsDevice();
        gGraphics = mDevice;
        ASSERT_TRUE(mDevice->Init("", mode, &mArchives, 14000000, SpriteDrawWindowProc, "SpriteDrawTest",
                                  "Sprite draw test", 5, 40, 0, nullptr));
        mDevice->StopRefreshThread();
    }

    // Opens the archives and makes a set whose category 0 holds the codes.
    void MakeSet(const std::vector<const char*>& codes) {
        OpenArchives();
        mSprites = new SpriteSet(16, 1 << 24);
        gSprites = mSprites;
        LoadUnits(*mSprites, codes);
    }

    DisplaySurface* Back() { return mDevice->GetBackBuffer(); }

    // Fills the back buffer with a pattern of varied colours that no test palette needs.
    void PaintBackground(uint32_t seed = 1) {
        DisplaySurface* back = Back();
        SurfaceDescription description;
        ASSERT_EQ(back->Lock(nullptr, &description), kDisplayOk);
        for (int32_t y = 0; y < back->Height(); ++y) {
            auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(description.pixels) +
                                                    static_cast<size_t>(y) * description.pitch);
            for (int32_t x = 0; x < back->Width(); ++x) {
                seed = seed * 1103515245u + 12345u;
                row[x] = static_cast<uint16_t>(seed >> 16);
            }
        }
        ASSERT_EQ(back->Unlock(nullptr), kDisplayOk);
    }

    // The whole back buffer, padding of each row included, so writes past the width show.
    std::vector<uint16_t> RawBackBuffer() {
        DisplaySurface* back = Back();
        std::vector<uint16_t> out;
        const int32_t stride = back->Pitch() / 2;
        for (int32_t y = 0; y < back->Height(); ++y) {
            const uint16_t* row = back->Row(y);
            out.insert(out.end(), row, row + stride);
        }
        return out;
    }

    uint16_t PixelAt(int32_t x, int32_t y) { return Back()->PixelAt(x, y); }

    PlatformConfig mSavedConfig;
    MessageQueue* mSavedQueue = nullptr;
    MessageQueue mQueue;
    GraphicsDevice* mDevice = nullptr;
    SpriteSet* mSprites = nullptr;
};

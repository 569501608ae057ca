// The minimap's layers on a headless device: created and freed as one set, and the view frame
// drawn by display width and map size, in either pixel layout.

#include "gameui/Minimap.h"

#include "engine/core/DisplayWidth.h"
#include "tests/engine/gfx/ImageTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t kLayers[] = {94, 95, 96, 97, 98, 105, 106, 107, 108, 110, 282};

class MinimapTest : public gfxtest::DeviceTest {
protected:
    void TearDown() override {
        Minimap::Destroy();
        gGraphics = nullptr;
        gfxtest::DeviceTest::TearDown();
    }

    // Blank 8x8 surfaces up to the last image asked for, the minimap's layers 128x128.
    void StartWith(int32_t lastImage, int pixelFormat = 565) {
        std::vector<gfxtest::TestImage> images;
        for (int32_t n = 1; n <= lastImage; ++n) {
            gfxtest::TestImage image;
            image.width = image.height = 8;
            for (int32_t layer : kLayers) {
                if (n == layer) image.width = image.height = 128;
            }
            images.push_back(image);
        }
        Start(gfxtest::WithImages(images), pixelFormat);
        gGraphics = &Device();
    }
    bool Loaded(int32_t n) { return Device().GetImageSurface(n)->loaded != 0; }

    // The frame's outline, where it should be, and the key everywhere else.
    void ExpectFrame(int32_t left, int32_t top, int32_t width, int32_t height, uint16_t frame, uint16_t key) {
        int32_t wrong = 0;
        for (int32_t y = 0; y < 128; ++y) {
            for (int32_t x = 0; x < 128; ++x) {
                const bool inside = x >= left && x < left + width && y >= top && y < top + height;
                const bool edge = inside && (x == left || x == left + width - 1 || y == top || y == top + height - 1);
                if (PixelAt(95, x, y) != (edge ? frame : key)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "frame at " << left << "," << top << " " << width << "x" << height;
    }
};

TEST_F(MinimapTest, CreateLoadsEveryLayerOnceAndDestroyFreesThem) {
    StartWith(282);
    gDisplayWidth = 1024;
    ASSERT_TRUE(Minimap::Create(1, 133, 626));
    for (int32_t n : kLayers) EXPECT_TRUE(Loaded(n)) << n;
    EXPECT_TRUE(Minimap::IsCreated());
    // A second creation keeps the first one's size and place.
    ASSERT_TRUE(Minimap::Create(0, 0, 0));
    Minimap::DrawViewFrame(64, 64);
    ExpectFrame(48, 51, 32, 26, 0xCE59, 0xF81F);
    Minimap::Blit();
    const DirtyRectList& dirty = Device().GetDirtyRects();
    ASSERT_GE(dirty.count, 1);
    EXPECT_EQ(dirty.rects[dirty.count - 1].x, 133);
    EXPECT_EQ(dirty.rects[dirty.count - 1].y, 626);
    EXPECT_EQ(dirty.rects[dirty.count - 1].width, 128);

    Minimap::Destroy();
    EXPECT_FALSE(Minimap::IsCreated());
    for (int32_t n : kLayers) EXPECT_FALSE(Loaded(n)) << n;
}

TEST_F(MinimapTest, AMissingLayerFailsTheCreation) {
    StartWith(110);
    EXPECT_FALSE(Minimap::Create(1, 133, 626));
    EXPECT_FALSE(Minimap::IsCreated());
}

TEST_F(MinimapTest, TheViewFrameTakesItsSizeFromTheScreenAndMapAndStaysInside) {
    struct Case {
        int32_t displayWidth, sizeCode, cellX, cellY;
        int32_t left, top, width, height;
    };
    const Case cases[] = {
        {1024, 0, 32, 32, 32, 38, 64, 52},
        {1024, 0, 0, 0, 0, 0, 64, 52},
        {1024, 0, 63, 63, 63, 75, 64, 52},
        {1024, 2, 96, 96, 54, 56, 21, 17},
        {1024, 3, 255, 0, 111, 0, 16, 13},
        {1024, 7, 100, 100, 17, 19, 16, 13},
        {800, 0, 32, 32, 39, 45, 50, 38},
        {800, 1, 127, 127, 102, 108, 25, 19},
        {800, 3, 128, 128, 58, 60, 12, 9},
    };
    StartWith(282);
    for (const Case& c : cases) {
        gDisplayWidth = c.displayWidth;
        Minimap::Destroy();
        ASSERT_TRUE(Minimap::Create(c.sizeCode, 0, 0));
        Minimap::DrawViewFrame(c.cellX, c.cellY);
        ExpectFrame(c.left, c.top, c.width, c.height, 0xCE59, 0xF81F);
    }
}

TEST_F(MinimapTest, AFiveFiveFiveScreenGetsItsOwnColours) {
    StartWith(282, 555);
    gDisplayWidth = 1024;
    ASSERT_TRUE(Minimap::Create(1, 0, 0));
    Minimap::DrawViewFrame(0, 0);
    // Green drops its lowest bit and the top bit is set.
    ExpectFrame(0, 0, 32, 26, 0xE739, 0xFC1F);
}

}  // namespace

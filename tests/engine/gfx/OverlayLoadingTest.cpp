// Where the pictures of the overlays are loaded: by the thread that sets an overlay up or
// changes it, never by a refresh tick, which leaves a missing picture out for LoadSkippedImages.

#include "tests/engine/gfx/OverlayTestFixture.h"

#include <gtest/gtest.h>

namespace overlaytest {
namespace {

class OverlayLoadingTest : public OverlayDeviceTest {
protected:
    bool Loaded(int32_t image) { return Device().GetImageSurface(image)->loaded != 0; }

    // One tick of the refresh thread, run here.
    void Tick() {
        mClock.Advance(kRefreshMs);
        Device().RefreshTick();
    }
};

}  // namespace

TEST_F(OverlayLoadingTest, SettingUpOrChangingContentLoadsWhatItDraws) {
    Start();
    struct Case {
        const char* name;
        OverlayContent content;
        int32_t image;   // the picture it draws from
    };
    const Case cases[] = {
        {"image", MakeImageContent(2, 0, 0), 2},
        {"animation", MakeAnimationContent(1), 4},
        {"text", MakeTextContent("AB", 1, 0, 0, kAlignLeft), 1},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(Loaded(c.image)) << c.name;
        const int32_t n = Device().CreateOverlay(0, 0, 32, 32, 0, 0, 1, c.content, 0, 0, 0, 0);
        ASSERT_GE(n, 0) << c.name;
        EXPECT_TRUE(Loaded(c.image)) << c.name;
        ASSERT_TRUE(Device().DestroyOverlay(n));
        ASSERT_TRUE(Device().UnloadImage(c.image));
    }

    const int32_t n = Device().CreateOverlay(0, 0, 16, 16, 1, 0, 1, MakeColourContent(1, 2, 3), 0, 0, 0, 0);
    ASSERT_TRUE(Device().SetOverlayContent(n, MakeImageContent(3, 0, 0)));
    EXPECT_TRUE(Loaded(3));
    EXPECT_FALSE(Loaded(2));
}

TEST_F(OverlayLoadingTest, ARefreshTickLeavesAMissingPictureOutUntilTheMainThreadLoadsIt) {
    Start();
    const int32_t n = Device().CreateOverlay(0, 0, 32, 32, 0, 0, 1, MakeImageContent(2, 0, 0), 0, 0, 0, 0);
    ASSERT_GE(n, 0);
    Tick();
    ASSERT_EQ(Screen()->PixelAt(5, 7), PicturePixel(5, 7));

    // Gone since, as an eviction leaves it, and drawn over where it showed.
    ASSERT_TRUE(Device().UnloadImage(2));
    ASSERT_TRUE(Device().FillRectRgb(0, 0, 0, 32, 32, 255, 255, 255));
    ASSERT_TRUE(Device().InvalidateOverlay(n));
    Tick();
    EXPECT_FALSE(Loaded(2));
    EXPECT_EQ(Screen()->PixelAt(5, 7), Pack565(kWhite));

    Device().LoadSkippedImages();
    EXPECT_TRUE(Loaded(2));
    EXPECT_TRUE(Device().GetDirtyRects().fullRedraw);
    Tick();
    EXPECT_EQ(Screen()->PixelAt(5, 7), PicturePixel(5, 7));

    // Nothing left out: nothing to load and nothing drawn again.
    Device().LoadSkippedImages();
    EXPECT_FALSE(Device().GetDirtyRects().fullRedraw);
    EXPECT_EQ(Device().GetDirtyRects().count, 0);
}

TEST_F(OverlayLoadingTest, AFailedLoadOfWhatATickLeftOutDoesNotRedrawTheScreen) {
    Start();
    const int32_t n = Device().CreateOverlay(0, 0, 32, 32, 0, 0, 1, MakeImageContent(2, 0, 0), 0, 0, 0, 0);
    Tick();
    EXPECT_FALSE(Device().SetImageSource(2, "Missing.bmp"));
    ASSERT_TRUE(Device().InvalidateOverlay(n));
    Tick();
    Device().LoadSkippedImages();
    EXPECT_FALSE(Loaded(2));
    EXPECT_FALSE(Device().GetDirtyRects().fullRedraw);
}

}  // namespace overlaytest

#include "engine/ui/ScreenEffects.h"
#include "tests/engine/ui/InterfaceTestFixture.h"

#include <vector>

namespace {

using namespace uitest;

class ScreenEffects : public InterfaceTest {
protected:
    // Shows a white screen: the back buffer filled and presented whole.
    void ShowWhite() {
        (void)Device().FillRectRgb(0, 0, 0, kScreenWidth, kScreenHeight, 255, 255, 255);
        (void)Device().InvalidateScreen();
        Device().PresentFrame(false, false, true, false);
        ASSERT_EQ(ScreenPixel(10, 10), 0xFFFF);
    }
    uint16_t ScreenPixel(int32_t x, int32_t y) { return Device().GetPrimarySurface()->PixelAt(x, y); }
};

}  // namespace

TEST(HalvePixels, EachStepHalvesEveryChannel) {
    std::vector<uint16_t> pixels(3, 0xFFFF);
    const uint16_t steps565[] = {0x7BEF, 0x39E7, 0x18E3, 0x0861, 0x0020, 0x0000};
    for (uint16_t expected : steps565) {
        HalvePixels(pixels.data(), 3, false);
        for (uint16_t pixel : pixels) EXPECT_EQ(pixel, expected);
    }
    uint16_t white555[2] = {0x7FFF, 0x7FFF};
    HalvePixels(white555, 2, true);
    EXPECT_EQ(white555[0], 0x3DEF);
    EXPECT_EQ(white555[1], 0x3DEF);
    // Red alone stays red: no bit crosses into the next channel.
    uint16_t red565 = 0xF800;
    HalvePixels(&red565, 1, false);
    EXPECT_EQ(red565, 0x7800);
}

TEST_F(ScreenEffects, AFadeDarkensTheVisibleScreenAndHoldsIt) {
    ShowWhite();
    PointAt(33, 44);
    FadeScreenOut(6, 1);
    EXPECT_EQ(ScreenPixel(10, 10), 0x0000);
    EXPECT_EQ(ScreenPixel(639, 479), 0x0000);
    EXPECT_TRUE(Device().IsScreenHeld());
    EXPECT_FALSE(Device().IsPresentSuspended());
    EXPECT_EQ(gSavedMouseX, 33);
    EXPECT_EQ(gSavedMouseY, 44);
    Device().SetScreenHold(false);
    int32_t x = 0;
    int32_t y = 0;
    Device().GetMousePosition(&x, &y);
    EXPECT_EQ(x, 33);
    EXPECT_EQ(y, 44);

    // The place is given back once: a later hold without a fade leaves the pointer where the
    // mouse went, rather than taking it back to where the fade found it.
    PointAt(210, 160);
    Device().SetScreenHold(true);
    Device().SetScreenHold(false);
    Device().GetMousePosition(&x, &y);
    EXPECT_EQ(x, 210);
    EXPECT_EQ(y, 160);

    ShowWhite();
    FadeScreenOut(2, 0);
    EXPECT_EQ(ScreenPixel(10, 10), 0x39E7);
}

TEST_F(ScreenEffects, AFadeThatCannotWorkStillHoldsTheDisplay) {
    ShowWhite();
    gDisplayFaults.FailNext(DisplayFault::CreateSurface, 1);
    FadeScreenOut(6, 1);
    EXPECT_TRUE(Device().IsScreenHeld());
    EXPECT_EQ(ScreenPixel(10, 10), 0xFFFF);
    Device().SetScreenHold(false);

    // A copy that keeps failing gives up after its attempts and brings the presents back.
    ShowWhite();
    gDisplayFaults.FailNext(DisplayFault::StillDrawing, 5000);
    FadeScreenOut(6, 1);
    gDisplayFaults.Clear();
    EXPECT_TRUE(Device().IsScreenHeld());
    EXPECT_FALSE(Device().IsPresentSuspended());
    EXPECT_TRUE(Device().IsCursorBetweenPresents());
    EXPECT_EQ(ScreenPixel(10, 10), 0xFFFF);
}

TEST_F(ScreenEffects, WipesRevealTheMiddleBandOfTheBackBuffer) {
    // The wipes are made for the 800 x 600 screen.
    ASSERT_TRUE(Device().ChangeMode(-1, -1, 800, 600, 16));
    (void)Device().FillRectRgb(0, 0, 0, 800, 600, 255, 255, 255);
    PresentWipeRightward(Device().GetBackBuffer(), Device().GetPrimarySurface());
    EXPECT_EQ(ScreenPixel(0, 99), 0);
    EXPECT_EQ(ScreenPixel(0, 100), 0xFFFF);
    EXPECT_EQ(ScreenPixel(700, 499), 0xFFFF);
    EXPECT_EQ(ScreenPixel(0, 500), 0);

    (void)Device().FillRectRgb(0, 0, 0, 800, 600, 0, 0, 255);
    PresentWipeLeftward(Device().GetBackBuffer(), Device().GetPrimarySurface());
    // The last step reaches x 20 and leaves its frame just right of its edge.
    EXPECT_EQ(ScreenPixel(30, 200), Pack565(kBlue));
    EXPECT_EQ(ScreenPixel(22, 200), Pack565(0x46460A));
    EXPECT_EQ(ScreenPixel(10, 200), 0xFFFF);
    EXPECT_EQ(ScreenPixel(30, 50), 0);
}

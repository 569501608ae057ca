// The overlay table: slots handed out up to the high-water mark, the depth-ordered list and the
// operations' treatment of numbers that name no overlay.

#include "tests/engine/gfx/OverlayTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace overlaytest {
namespace {

// Drives the overlay table of a headless device through its public calls and reads the outcome
// back from the linked list, the back buffer and the dirty rectangles. A test calls Start first,
// makes overlays, mostly with Create, and compares Order with the sequence it expects. Order
// checks the back links and the tail as it walks, so a half-updated link fails there too. Pixel
// checks need a Present after each change, as no thread draws in the background.
class OverlayListTest : public OverlayDeviceTest {
protected:
    int32_t Create(int32_t depth, int32_t x = 0, uint8_t visible = 1) {
        return Device().CreateOverlay(x, 0, 10, 10, 0, depth, visible, MakeColourContent(255, 0, 0), 0, 0, 0, 0);
    }

    // Overlay numbers from the bottom of the list up, checking the links both ways.
    std::vector<int32_t> Order() {
        std::vector<int32_t> order;
        int32_t previous = -1;
        for (int32_t n = Device().GetOverlayHead(); n >= 0; n = Device().GetOverlay(n)->next) {
            // For a list b, d the walk expects -1 before b and b before d; after the loop the last
            // number seen must be the tail, or -1 for an empty list.
            EXPECT_EQ(Device().GetOverlay(n)->previous, previous);
            order.push_back(n);
            previous = n;
        }
        EXPECT_EQ(Device().GetOverlayTail(), previous);
        return order;
    }
};

TEST_F(OverlayListTest, SlotsRunOutAtTheThreeHundredAndNinetyNinth) {
    Start();
    // Numbers 0 to 398 come out in sequence, and the 400th call finds no slot.
    for (int32_t i = 0; i < 399; ++i) ASSERT_EQ(Create(0), i);
    EXPECT_EQ(Create(0), -1);
    EXPECT_EQ(Device().GetError(), kGfxErrorNoOverlaySlot);
    // A freed slot below the mark is handed out again, the lowest first.
    ASSERT_TRUE(Device().DestroyOverlay(250));
    ASSERT_TRUE(Device().DestroyOverlay(17));
    // Freed after 250 yet handed out before it, so slots are not reused in the order they were
    // freed.
    EXPECT_EQ(Create(0), 17);
    EXPECT_EQ(Create(0), 250);
    EXPECT_EQ(Create(0), -1);
    EXPECT_EQ(Order().size(), 399u);
}

TEST_F(OverlayListTest, TheListKeepsDepthOrderAndLaterOnesOfEqualDepthOnTop) {
    Start();
    // An empty list reports depth 0.
    EXPECT_EQ(Device().GetTopOverlayDepth(), 0);
    const int32_t a = Create(5);
    const int32_t b = Create(1);
    const int32_t c = Create(5);
    const int32_t d = Create(3);
    EXPECT_EQ(Order(), (std::vector<int32_t>{b, d, a, c}));
    EXPECT_EQ(Device().GetTopOverlayDepth(), 5);
    // Re-linked at the same depth it goes above the others of that depth.
    ASSERT_TRUE(Device().SetOverlayDepth(a, 5));
    EXPECT_EQ(Order(), (std::vector<int32_t>{b, d, c, a}));
    // A negative depth sorts below the 1 of b, which takes c from the middle of the list to its
    // head.
    ASSERT_TRUE(Device().SetOverlayDepth(c, -2));
    EXPECT_EQ(Order(), (std::vector<int32_t>{c, b, d, a}));
    // Here a is the tail and c the head, so the two removals cover both ends and leave d, of depth
    // 3, on top.
    ASSERT_TRUE(Device().DestroyOverlay(a));
    ASSERT_TRUE(Device().DestroyOverlay(c));
    EXPECT_EQ(Order(), (std::vector<int32_t>{b, d}));
    EXPECT_EQ(Device().GetTopOverlayDepth(), 3);
}

TEST_F(OverlayListTest, TheOneLinkedLaterIsDrawnOnTop) {
    Start();
    const int32_t first = Device().CreateOverlay(0, 0, 20, 20, 0, 4, 1, MakeColourContent(255, 0, 0), 0, 0, 0, 0);
    Device().CreateOverlay(0, 0, 20, 20, 0, 4, 1, MakeColourContent(0, 255, 0), 0, 0, 0, 0);
    Present();
    EXPECT_EQ(Letter(BackPixel(5, 5)), 'G');
    // The depth stays 4, so only the re-linking can turn the pixel red, and it has to get the area
    // redrawn by itself.
    ASSERT_TRUE(Device().SetOverlayDepth(first, 4));
    Present();
    EXPECT_EQ(Letter(BackPixel(5, 5)), 'R');
}

TEST_F(OverlayListTest, NumbersThatNameNoOverlayAreIgnored) {
    Start();
    // Made hidden so that creating and destroying it adds no dirty rectangle to the count of 0
    // checked at the end.
    const int32_t n = Create(0, 0, 0);
    ASSERT_TRUE(Device().DestroyOverlay(n));
    const OverlayContent content = MakeColourContent(1, 2, 3);
    for (int32_t number : {-1, n, 399, 400, 100000}) {
        SCOPED_TRACE(number);
        EXPECT_TRUE(Device().DestroyOverlay(number));
        EXPECT_TRUE(Device().MoveOverlay(number, 5, 5));
        EXPECT_TRUE(Device().SetOverlayContent(number, content));
        EXPECT_TRUE(Device().SetOverlayDepth(number, 9));
        EXPECT_TRUE(Device().ShowOverlay(number, 0, 0));
        EXPECT_TRUE(Device().HideOverlay(number, 0, 0, 1));
        EXPECT_TRUE(Device().SlideOverlay(number, 50, 50, 200, 1));
        EXPECT_TRUE(Device().InvalidateOverlay(number));
    }
    for (int32_t number : {-1, 400, 100000}) {
        // The sevens are a marker: the call reports success but must leave them in place.
        OverlayContent out = MakeColourContent(7, 7, 7);
        EXPECT_TRUE(Device().GetOverlayContent(number, &out));
        EXPECT_EQ(out.first, 7);
    }
    EXPECT_EQ(Device().GetOverlayHead(), -1);
    EXPECT_EQ(Device().GetDirtyRects().count, 0);
}

TEST_F(OverlayListTest, ContentIsCopiedInAndOut) {
    Start();
    OverlayContent content = MakeImageContent(2, 3, 4);
    content.text = "AB";
    content.font = 1;
    content.textX = -3;
    content.textY = 7;
    content.alignment = kAlignRight;
    content.textEffect = -2;
    const int32_t n = Device().CreateOverlay(0, 0, 10, 10, 0, 0, 0, content, 0, 0, 0, 0);
    OverlayContent out;
    ASSERT_TRUE(Device().GetOverlayContent(n, &out));
    EXPECT_EQ(out.kind, kOverlayImage);
    EXPECT_EQ(out.first, 2);
    EXPECT_EQ(out.third, 4);
    EXPECT_STREQ(out.text, "AB");
    EXPECT_EQ(out.textX, -3);
    EXPECT_EQ(out.alignment, kAlignRight);
    EXPECT_EQ(out.textEffect, -2);
    // The gradient brings no text, so the null pointer below shows that the whole content is
    // replaced, not merged. The leading false fills the first field, which puts the final 6 in the
    // seventh.
    ASSERT_TRUE(Device().SetOverlayContent(n, MakeGradientContent(false, 1, 2, 3, 4, 5, 6)));
    ASSERT_TRUE(Device().GetOverlayContent(n, &out));
    EXPECT_EQ(out.kind, kOverlayGradient);
    EXPECT_EQ(out.seventh, 6);
    EXPECT_EQ(out.text, nullptr);
}

}  // namespace
}  // namespace overlaytest

// Pixel picking on run-length and 8-bit sheets, across strips and in the interface layout.

#include "tests/engine/sprites/SpriteSetFixture.h"

namespace {

using namespace sprite_fixture;
using SpriteSetHitTest = SpriteSetFixture;

constexpr int32_t kFrameWidth = 100;
constexpr int32_t kFrameHeight = 2;

// Two frames by two facings; the frame at facing 1, frame 1 has, from its left edge on row 0:
// 20 transparent, 10 shadow (crossing the strip edge at sheet x 128), 5, 247, 240, then nothing.
SpriteSheetImage HitSheet() {
    SpriteSheetImage sheet = SolidSheet(2 * kFrameWidth, 2 * kFrameHeight, kSheetTransparent, true);
    auto set = [&](int32_t x, int32_t y, uint8_t v) { sheet.pixels[static_cast<size_t>(y) * sheet.width + x] = v; };
    const int32_t left = kFrameWidth;
    const int32_t top = kFrameHeight;
    for (int32_t x = 20; x < 30; ++x) set(left + x, top, kSheetShadow);
    set(left + 30, top, 5);
    set(left + 31, top, 247);
    set(left + 32, top, 240);
    set(0, 1, 1);
    return sheet;
}

TEST_F(SpriteSetHitTest, RunLengthPixelsShadowsAndEffects) {
    AniRecord record = MakeRecord({0}, kFrameWidth, kFrameHeight, 50, 1);
    AddRecord("HITS", record);
    AddPicture("HITS.RLE", RleFile(HitSheet()));
    OpenArchives();
    SpriteSet set(2, 1 << 20);
    LoadUnits(set, {"HITS"});

    struct Case {
        int16_t facing;
        int16_t frame;
        int32_t x;
        int32_t y;
        bool plain;     // without the count-special flag
        bool special;   // with it
    };
    const Case cases[] = {
        {1, 1, 19, 0, false, false},   // transparent run
        {1, 1, 20, 0, false, true},    // first shadow pixel
        {1, 1, 29, 0, false, true},    // shadow continued in the next strip
        {1, 1, 30, 0, true, true},     // first pixel after the shadow run
        {1, 1, 31, 0, false, true},    // primary effect pixel
        {1, 1, 32, 0, true, true},     // secondary effect pixel counts as drawn
        {1, 1, 33, 0, false, false},   // after the end code
        {1, 1, 30, 1, false, false},   // empty row
        {0, 0, 0, 1, true, true},
        {0, 0, 1, 1, false, false},
        {1, 1, kFrameWidth, 0, false, false},   // outside the frame
        {1, 1, -1, 0, false, false},
        {1, 1, 30, kFrameHeight, false, false},
        {2, 0, 0, 0, false, false},    // facing beyond the sheet
        {0, 2, 0, 0, false, false},    // frame beyond the sheet
        {-1, 0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(set.HitTestFrame(0, 0, c.facing, c.frame, c.x, c.y, false), c.plain)
            << c.facing << "/" << c.frame << " at " << c.x << "," << c.y;
        EXPECT_EQ(set.HitTestFrame(0, 0, c.facing, c.frame, c.x, c.y, true), c.special)
            << c.facing << "/" << c.frame << " at " << c.x << "," << c.y;
    }
    EXPECT_FALSE(set.HitTestFrame(0, 1, 0, 0, 0, 1, true));   // absent action
}

TEST_F(SpriteSetHitTest, InterfaceFramesUseTheirFixedBoxes) {
    constexpr int16_t kH = 10;
    AniRecord record = MakeRecord({8}, 20, kH, 0, 0);
    record.actions[8].extraValue = 2;
    AddRecord("ICON", record);
    const int32_t width = 140;
    const int32_t height = kH + 230;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, 255);
    auto set = [&](int32_t x, int32_t y) { pixels[static_cast<size_t>(y) * width + x] = 1; };
    set(0, kH);              // frame 1's corner
    set(25, kH);             // inside frame 1's box but beyond the record's width
    set(33, kH + 1);         // frame 2
    set(0, kH + 50);         // frame 3
    set(0, kH + 140);        // frame 4
    set(90 + 45, kH + 90);   // frame 5, inside its 50 x 47 box
    set(4, 0);               // frame 0, ordinary layout
    AddPicture("ICONI.BMP", BmpFile(width, height, pixels, {}));
    OpenArchives();
    SpriteSet set8(2, 1 << 20);
    LoadUnits(set8, {"ICON"});

    struct Case {
        int16_t frame;
        int32_t x;
        int32_t y;
        bool hit;
    };
    const Case cases[] = {
        {1, 0, 0, true}, {1, 1, 0, false}, {1, 25, 0, false}, {2, 0, 1, true}, {3, 0, 0, true},
        {4, 0, 0, true}, {5, 45, 40, true}, {5, 50, 0, false}, {0, 4, 0, true}, {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(set8.HitTestFrame(0, 8, 0, c.frame, c.x, c.y, false), c.hit)
            << "frame " << c.frame << " at " << c.x << "," << c.y;
    }
}

}  // namespace

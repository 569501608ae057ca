// Composition of the overlays into the dirty rectangles: what a present shows after any change
// must be what composing the whole screen from scratch shows, and only what the dirty
// rectangles reveal is redrawn.

#include "tests/engine/gfx/OverlayTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace overlaytest {
namespace {

// A rectangle that compares and prints.
struct Rect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    // Lets EXPECT_EQ compare whole rectangles, and lets the comparison in DrawCall cover its
    // piece.
    bool operator==(const Rect&) const = default;
};

// GoogleTest finds this by its name and argument type; otherwise a failure would print the raw
// bytes of the struct.
void PrintTo(const Rect& r, std::ostream* out) {
    *out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

Rect Of(const ScreenRect& r) { return {r.x, r.y, r.width, r.height}; }

// The overlay keeps its pieces in four parallel arrays, in coordinates relative to the overlay's
// own corner. Slots from pieceCount on hold nothing current.
Rect PieceOf(const Overlay& overlay, int32_t i) {
    return {overlay.pieceX[i], overlay.pieceY[i], overlay.pieceWidth[i], overlay.pieceHeight[i]};
}

// The origin is the overlay's place on the target image and the piece is relative to it, so a test
// can tell a wrong origin from a wrong piece.
struct DrawCall {
    int32_t image;
    int32_t originX;
    int32_t originY;
    Rect piece;
    int32_t userValue;
    bool operator==(const DrawCall&) const = default;
};

// Global because the callback is a plain function with nowhere to keep state. SetUp empties it,
// and tests clear it again just before the change they measure.
std::vector<DrawCall> gDrawCalls;

// Records the call and fills the piece with rows whose colour follows the screen row, so a piece
// drawn at the wrong place shows.
void RecordingDraw(int32_t image, int32_t originX, int32_t originY, int32_t pieceX, int32_t pieceY, int32_t pieceWidth,
                   int32_t pieceHeight, int32_t userValue, GraphicsDevice* device) {
    gDrawCalls.push_back({image, originX, originY, {pieceX, pieceY, pieceWidth, pieceHeight}, userValue});
    for (int32_t row = 0; row < pieceHeight; ++row) {
        // Red comes from the screen row, green from the user value. Row 150 gives 1200 & 255 =
        // 176, and the pattern repeats every 32 rows. Because colour does not depend on the
        // column, two pixels of one row match wherever this overlay shows.
        const int32_t y = originY + pieceY + row;
        (void)device->FillRectRgb(image, originX + pieceX, y, pieceWidth, 1, (y * 8) & 255, userValue & 255, 64);
    }
}

class OverlayComposeTest : public OverlayDeviceTest {
protected:
    // An opaque overlay, so it hides what lies beneath it. The four zeros mean that no separate
    // opaque rectangle is given.
    int32_t Colour(int32_t x, int32_t y, int32_t width, int32_t height, int32_t depth, uint32_t rgb) {
        return Device().CreateOverlay(x, y, width, height, 0, depth, 1,
                                      MakeColourContent((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255), 0, 0, 0, 0);
    }
    // An opaque overlay drawn by RecordingDraw, so every redraw of it leaves an entry in
    // gDrawCalls. A different user value tells two such overlays apart.
    int32_t Function(int32_t x, int32_t y, int32_t width, int32_t height, int32_t depth, int32_t user = 0) {
        return Device().CreateOverlay(x, y, width, height, 0, depth, 1, MakeFunctionContent(RecordingDraw, user), 0, 0,
                                      0, 0);
    }

    // After an incremental present, a full redraw must leave the screen as it was.
    void ExpectSameAsFullRedraw() {
        // The copy must be taken before the redraw below replaces the screen.
        const std::vector<uint16_t> shown = WholeSurface(Screen());
        // Composed from scratch with slides and animations where they are now.
        ASSERT_TRUE(Device().InvalidateScreen());
        Device().ComposeOverlays();
        Device().PresentFrame(false, false, true, false);
        const std::vector<uint16_t> composed = WholeSurface(Screen());
        // Where they differ, as a bounding box, so a failure says which overlay went wrong.
        int32_t left = kScreenWidth, top = kScreenHeight, right = -1, bottom = -1, count = 0;
        for (int32_t i = 0; i < kScreenWidth * kScreenHeight; ++i) {
            if (shown[static_cast<size_t>(i)] == composed[static_cast<size_t>(i)]) continue;
            ++count;
            // The index runs row by row: on a screen 640 wide, 1285 is column 5 of row 2.
            left = std::min(left, i % kScreenWidth);
            right = std::max(right, i % kScreenWidth);
            top = std::min(top, i / kScreenWidth);
            bottom = std::max(bottom, i / kScreenWidth);
        }
        EXPECT_EQ(count, 0) << "differences within x " << left << "-" << right << ", y " << top << "-" << bottom;
    }

    void SetUp() override {
        OverlayDeviceTest::SetUp();
        gDrawCalls.clear();
    }
};

TEST_F(OverlayComposeTest, EveryPresentShowsWhatComposingFromScratchShows) {
    Start();
    // Covers the whole screen at the lowest depth, so uncovering an overlay has known content to
    // bring back.
    Device().CreateOverlay(0, 0, kScreenWidth, kScreenHeight, 0, 0, 1,
                           MakeGradientContent(false, 0, 0, 64, 200, 100, 0, 30, 30, 30), 0, 0, 0, 0);
    const int32_t picture =
        Device().CreateOverlay(40, 40, 32, 32, 0, 1, 1, MakeImageContent(2, 0, 0), 0, 0, 0, 0);
    // Keyed: only its top band is opaque.
    const int32_t keyed = Device().CreateOverlay(60, 50, 16, 16, 1, 2, 1, MakeImageContent(3, 0, 0), 60, 50, 16, 4);
    const int32_t label =
        Device().CreateOverlay(100, 100, 40, 12, 1, 3, 1, MakeTextContent("AB gj", 1, 2, 1, kAlignLeft), 0, 0, 0, 0);
    const int32_t drawn = Function(200, 150, 100, 60, 2, 90);
    // A colour fill that also carries text, so one overlay tests both being redrawn together.
    OverlayContent button = MakeColourContent(20, 120, 40);
    // Split into two literals because B is a hex digit and would otherwise be read as part of the
    // escape.
    button.text = "\xC4" "B";
    button.font = 1;
    button.textX = 25;
    button.textY = 4;
    button.alignment = kAlignCentre;
    const int32_t buttonOverlay = Device().CreateOverlay(300, 300, 50, 20, 0, 1, 1, button, 0, 0, 0, 0);
    Device().CreateOverlay(400, 50, 8, 8, 0, 1, 1, MakeAnimationContent(1), 0, 0, 0, 0);
    Device().CreateOverlay(0, 200, 120, 80, 0, 1, 1, MakeGradientContent(true, 255, 255, 255, 0, 0, 0), 0, 0, 0, 0);
    Present();
    ExpectSameAsFullRedraw();
    EXPECT_EQ(Letter(Screen()->PixelAt(102, 103)), 'R');   // the label's A

    struct Step {
        const char* what;
        void (*change)(GraphicsDevice&, int32_t picture, int32_t keyed, int32_t label, int32_t drawn, int32_t button);
    };
    // The steps build on one another: each starts from the screen and overlays the previous one
    // left, so their order matters. The changes are lambdas without captures, which is why the
    // overlay numbers are passed in.
    const Step steps[] = {
        {"move the picture under the keyed one",
         [](GraphicsDevice& d, int32_t p, int32_t, int32_t, int32_t, int32_t) { d.MoveOverlay(p, 50, 45); }},
        {"change the label's text",
         [](GraphicsDevice& d, int32_t, int32_t, int32_t l, int32_t, int32_t) {
             d.SetOverlayContent(l, MakeTextContent("BA", 1, 30, 2, kAlignRight));
         }},
        {"raise the drawn one over the label",
         [](GraphicsDevice& d, int32_t, int32_t, int32_t l, int32_t dr, int32_t) {
             // At (190, 145) the 40 by 12 label overlaps the corner of the drawn overlay at (200,
             // 150), so the new depth decides which one shows there.
             d.MoveOverlay(l, 190, 145);
             d.SetOverlayDepth(dr, 10);
         }},
        {"hide the keyed one",
         [](GraphicsDevice& d, int32_t, int32_t k, int32_t, int32_t, int32_t) { d.HideOverlay(k, 0, 0, 0); }},
        {"scribble on the back buffer and report it",
         [](GraphicsDevice& d, int32_t, int32_t, int32_t, int32_t, int32_t) {
             // Painted straight into image 0, the back buffer, behind the overlays' backs. The
             // matching InvalidateRect calls are what get the two spots composed over again, one
             // inside the drawn overlay and one on the background.
             d.FillRectRgb(0, 210, 160, 30, 30, 255, 255, 0);
             d.FillRectRgb(0, 5, 5, 3, 3, 255, 255, 0);
             d.InvalidateRect(210, 160, 30, 30);
             d.InvalidateRect(5, 5, 3, 3);
         }},
        {"show the keyed one over the moved picture and push the label off the edge",
         [](GraphicsDevice& d, int32_t, int32_t k, int32_t l, int32_t, int32_t) {
             d.ShowOverlay(k, 0, 0);
             // The label would reach x 660 and y 482, so its right and bottom edges are cut by the
             // screen.
             d.MoveOverlay(l, 620, 470);
         }},
        {"many small changes inside the drawn one",
         [](GraphicsDevice& d, int32_t, int32_t, int32_t, int32_t, int32_t) {
             // Forty separate spots, in four rows of ten from (200, 150) to (290, 195), more than
             // the 33 that TooManyPiecesRedrawEveryVisibleOverlayWhole uses to force whole
             // redraws.
             for (int32_t i = 0; i < 40; ++i) d.InvalidateRect(200 + (i % 10) * 10, 150 + (i / 10) * 15, 3, 3);
         }},
        {"destroy the button and drop the drawn one to the bottom",
         [](GraphicsDevice& d, int32_t, int32_t, int32_t, int32_t dr, int32_t b) {
             d.DestroyOverlay(b);
             // Depth 0 is also the background's, so this covers two overlapping overlays of equal
             // depth.
             d.SetOverlayDepth(dr, 0);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(Device(), picture, keyed, label, drawn, buttonOverlay);
        // Before the present, so the step's change and the animation's new frame are composed
        // together.
        mClock.Advance(150);   // the animation moves on too
        Present();
        ExpectSameAsFullRedraw();
    }
}

TEST_F(OverlayComposeTest, ADirtyRectangleInsideAnOpaqueOverlayRedrawsNothingBeneath) {
    Start();
    Function(0, 0, 200, 200, 0);
    const int32_t cover = Colour(50, 50, 100, 100, 1, kGreen);
    Present();
    gDrawCalls.clear();

    // Columns and rows 60 to 69 lie wholly within the cover, which spans 50 to 149.
    ASSERT_TRUE(Device().InvalidateRect(60, 60, 10, 10));
    Present();
    EXPECT_TRUE(gDrawCalls.empty());
    EXPECT_EQ(Letter(Screen()->PixelAt(60, 60)), 'G');

    // Straddling the cover's edge, the part beneath is redrawn, in overlay coordinates.
    ASSERT_TRUE(Device().InvalidateRect(40, 45, 20, 20));
    Present();
    ASSERT_EQ(gDrawCalls.size(), 1u);
    // The piece is the whole dirty rectangle, not cut down to the part outside the cover. The
    // overlay sits at (0, 0), so its coordinates equal the screen's.
    EXPECT_EQ(gDrawCalls[0], (DrawCall{0, 0, 0, {40, 45, 20, 20}, 0}));

    // A sliding overlay hides nothing: it may be elsewhere by the next present.
    gDrawCalls.clear();
    // Starting the slide marks the cover's area dirty without an InvalidateRect here, and the
    // overlay beneath is redrawn there although the cover is opaque.
    ASSERT_TRUE(Device().SlideOverlay(cover, 50, 200, 4000, 0));
    Device().ComposeOverlays();
    ASSERT_EQ(gDrawCalls.size(), 1u);
    EXPECT_EQ(gDrawCalls[0].piece, (Rect{50, 50, 100, 100}));
}

TEST_F(OverlayComposeTest, ATransparentOverlayHidesOnlyItsOpaqueRectangle) {
    Start();
    Function(0, 0, 200, 200, 0);
    // Both show the same keyed picture. The second also names its opaque top band, given in screen
    // coordinates: columns 100 to 115, rows 50 to 53.
    Device().CreateOverlay(50, 50, 16, 16, 1, 1, 1, MakeImageContent(3, 0, 0), 0, 0, 0, 0);
    Device().CreateOverlay(100, 50, 16, 16, 1, 1, 1, MakeImageContent(3, 0, 0), 100, 50, 16, 4);
    Present();
    // Through the hole of the keyed picture the overlay beneath shows.
    EXPECT_EQ(Letter(Screen()->PixelAt(50, 50)), 'C');
    EXPECT_NE(Letter(Screen()->PixelAt(58, 58)), 'C');
    // RecordingDraw colours by row alone, so equal pixels at columns 58 and 30 prove that the hole
    // shows the overlay beneath.
    EXPECT_EQ(Screen()->PixelAt(58, 58), Screen()->PixelAt(30, 58));

    gDrawCalls.clear();
    ASSERT_TRUE(Device().InvalidateRect(52, 52, 4, 4));   // no opaque rectangle: redrawn beneath
    ASSERT_TRUE(Device().InvalidateRect(104, 51, 4, 2));  // inside the opaque band: hidden
    Present();
    // One call for two dirty rectangles: the one inside the band caused no drawing beneath.
    ASSERT_EQ(gDrawCalls.size(), 1u);
    EXPECT_EQ(gDrawCalls[0].piece, (Rect{52, 52, 4, 4}));
}

TEST_F(OverlayComposeTest, TooManyPiecesRedrawEveryVisibleOverlayWhole) {
    Start();
    Function(0, 0, 320, 240, 0, 1);
    Function(400, 300, 50, 50, 0, 2);
    Present();
    gDrawCalls.clear();
    // The 2 by 2 squares step by (4, 2) and so do not overlap or hold one another, which keeps
    // them from merging. All lie in the first overlay, the last at (128, 64).
    for (int32_t i = 0; i < 33; ++i) ASSERT_TRUE(Device().InvalidateRect(4 * i, 2 * i, 2, 2));
    Present();
    ASSERT_EQ(gDrawCalls.size(), 2u);
    EXPECT_EQ(gDrawCalls[0], (DrawCall{0, 0, 0, {0, 0, 320, 240}, 1}));
    // This overlay had no dirty rectangle near it; its redraw shows that the fallback takes in the
    // whole screen, not just the crowded overlay.
    EXPECT_EQ(gDrawCalls[1], (DrawCall{0, 400, 300, {0, 0, 50, 50}, 2}));
}

TEST_F(OverlayComposeTest, PiecesMergeWhenOneHoldsAnother) {
    Start();
    const int32_t n = Function(100, 100, 100, 100, 0);
    Present();
    // Pieces are in overlay coordinates, so this one is at (110, 110) on the screen.
    Device().AddOverlayPiece(n, 10, 10, 20, 20);
    Device().AddOverlayPiece(n, 12, 12, 5, 5);      // inside the first: nothing new
    Device().AddOverlayPiece(n, 50, 50, 5, 5);
    Device().AddOverlayPiece(n, 60, 60, 5, 5);
    Device().AddOverlayPiece(n, 40, 40, 40, 40);    // holds the last two: overwrites the first of them
    Device().AddOverlayPiece(n, 90, 90, 30, 30);    // clipped to the overlay
    const Overlay* overlay = Device().GetOverlay(n);
    // Six additions leave four: the second was swallowed and the fifth took over slot 1. Slot 2
    // stays in the list although slot 1 now covers it.
    ASSERT_EQ(overlay->pieceCount, 4);
    EXPECT_EQ(PieceOf(*overlay, 1), (Rect{40, 40, 40, 40}));
    EXPECT_EQ(PieceOf(*overlay, 2), (Rect{60, 60, 5, 5}));
    // 90 + 30 passes the overlay's size of 100, so 10 are left in each direction.
    EXPECT_EQ(PieceOf(*overlay, 3), (Rect{90, 90, 10, 10}));
    EXPECT_FALSE(overlay->whole);
    // Clipped to the overlay, this covers it completely, which turns the list of pieces into a
    // single whole redraw.
    Device().AddOverlayPiece(n, -5, 0, 200, 100);
    EXPECT_TRUE(overlay->whole);
    gDrawCalls.clear();
    Device().ComposeOverlays();
    ASSERT_EQ(gDrawCalls.size(), 1u);
    EXPECT_EQ(gDrawCalls[0].piece, (Rect{0, 0, 100, 100}));
    // Composing uses the pieces up, so the next present starts from an empty list.
    EXPECT_EQ(overlay->pieceCount, 0);
}

TEST_F(OverlayComposeTest, AFullRedrawLeavesTheExcludedBandToItsOwner) {
    Start();
    Function(0, 0, kScreenWidth, kScreenHeight, 0);
    Present();
    Device().SetExcludedRect(ScreenRect{0, 100, kScreenWidth, 200});
    // A yellow mark inside the excluded band, rows 150 to 159. If composition touched the band,
    // RecordingDraw would paint over it.
    ASSERT_TRUE(Device().FillRectRgb(0, 0, 150, 10, 10, 255, 255, 0));
    gDrawCalls.clear();
    ASSERT_TRUE(Device().InvalidateScreen());
    Present();
    // The band takes rows 100 to 299, so the overlay is drawn in two strips: 100 rows above it and
    // 480 - 300 = 180 below.
    ASSERT_EQ(gDrawCalls.size(), 2u);
    EXPECT_EQ(gDrawCalls[0].piece, (Rect{0, 0, kScreenWidth, 100}));
    EXPECT_EQ(gDrawCalls[1].piece, (Rect{0, 300, kScreenWidth, 180}));
    EXPECT_EQ(Letter(BackPixel(5, 155)), 'Y');

    // A band that covers the whole screen: nothing is composed.
    Device().SetExcludedRect(ScreenRect{0, 0, kScreenWidth, kScreenHeight});
    gDrawCalls.clear();
    ASSERT_TRUE(Device().InvalidateScreen());
    Present();
    EXPECT_TRUE(gDrawCalls.empty());
    Device().ClearExcludedRect();
}

TEST_F(OverlayComposeTest, TextIsCutAtTheOverlayAndAStrayClipDoesNotCutTheComposition) {
    Start();
    OverlayContent content = MakeColourContent(0, 0, 0);
    content.text = "ABABAB";
    content.font = 1;
    content.textX = 0;
    content.textY = 0;
    // Ten pixels wide, too narrow for the six letters, so the text has to be cut at column 109.
    Device().CreateOverlay(100, 100, 10, 12, 0, 0, 1, content, 0, 0, 0, 0);
    // Lies well away from the overlay: if composition obeyed it, nothing would appear at (100,
    // 100).
    Device().SetClipRect(0, 0, 5, 5);
    Present();
    EXPECT_EQ(Letter(BackPixel(100, 101)), 'R');
    EXPECT_EQ(Letter(BackPixel(109, 101)), 'R');   // the second A, cut after its first column
    EXPECT_EQ(Letter(BackPixel(110, 101)), '.');
    // The caller's clip rectangle is still in place after the present.
    EXPECT_EQ(Of(Device().GetClipRect()), (Rect{0, 0, 5, 5}));
    Device().SetClipRect(0, 0, 0, 0);
}

}  // namespace
}  // namespace overlaytest

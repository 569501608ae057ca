// SpriteSet::DrawFrame on a headless back buffer: geometry, clipping at every edge, palettes,
// team colours, the effect switches of the options, default clips, and hit tests that agree with
// what is drawn.

#include "tests/engine/sprites/SpriteDrawFixture.h"
#include "tests/engine/sprites/SpriteTestSheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

using namespace sprite_test;

// Frames of 150 x 20 with the hot spot at (10, 15), five frames by two facings of a random
// "RS" sheet: frame 1 starts inside the second 128-pixel strip.
constexpr int kFrameW = 150;
constexpr int kFrameH = 20;
// The hot spot is the point of the frame that lands on the draw position: drawing at (300, 300)
// puts the frame's top left corner at (290, 285).
constexpr int kHotX = 10;
constexpr int kHotY = 15;

AniRecord UnitRecord(uint8_t modeA = 0, uint8_t modeB = 0) {
    AniRecord record = sprite_fixture::MakeRecord({0, 1, 8}, kFrameW, kFrameH, kHotX, kHotY);
    // The modes are stored in every action of the record. A draw uses them when the caller passes
    // -1 for a mode.
    for (AniAction& action : record.actions) {
        action.drawModeA = modeA;
        action.drawModeB = modeB;
    }
    return record;
}

struct Rect {
    int x, y, w, h;
};

// MakeUnit has to run before Picture, Expected or DrawMatches, since they use sprite 0 and mSheet.
// DrawMatches paints a background, draws, and compares the whole buffer with what Expected works
// out from the sheet, so stray writes anywhere on the screen are found as well.
class DrawFrameTest : public SpriteDrawFixture {
protected:
    // One sprite "UNIT" whose actions 0 and 1 share a random sheet; action 8 has its own.
    void MakeUnit(bool rs = true, uint8_t modeA = 0, uint8_t modeB = 0) {
        mSheet = RandomSheet(kFrameW * 5, kFrameH * 2, rs, 99);
        AddRecord("UNIT", UnitRecord(modeA, modeB));
        AddPicture("UNIT.RLE", RunLengthFile(mSheet));
        AddPicture("UNITW.RLE", RunLengthFile(mSheet));
        MakeSet({"UNIT"});
    }

    const SpritePicture& Picture(int16_t action = 0) {
        // The picture has to be loaded before GetPicture's result is dereferenced. Expected goes
        // through here too, because it needs the picture's palettes.
        EXPECT_TRUE(mSprites->EnsurePicture(0, action));
        return *mSprites->GetPicture(0, action);
    }

    // The back buffer that a draw of (frame, facing) at (x, y) inside the clip must leave, with
    // the given modes and palette, computed pixel by pixel from the sheet's cells.
    std::vector<uint16_t> Expected(const std::vector<uint16_t>& before, int frame, int facing, int x, int y, Rect clip,
                                   int a, int b, int palette) {
        const SpritePicture& picture = Picture();
        const Ops& ops = mDevice->Is555() ? kOps555 : kOps565;
        gSpritePaletteIndex = static_cast<int16_t>(palette);
        std::vector<uint16_t> out = before;
        const int stride = Back()->Pitch() / 2;
        const int left = x - kHotX;
        const int top = y - kHotY;
        // The rows and columns visited are the overlap of the screen, the clip and the frame's
        // box. For x = 3 the box starts at -7, so its first seven columns are skipped. If there is
        // no overlap, the loops do not run and the background is returned unchanged.
        for (int sy = std::max({0, clip.y, top}); sy < std::min({mDevice->GetHeight(), clip.y + clip.h, top + kFrameH});
             ++sy) {
            for (int sx = std::max({0, clip.x, left});
                 sx < std::min({mDevice->GetWidth(), clip.x + clip.w, left + kFrameW}); ++sx) {
                const size_t i = static_cast<size_t>(sy * stride + sx);
                // Frames lie side by side and facings one below the other: frame 1, facing 1
                // starts at sheet cell (150, 20).
                out[i] = ReferencePixel(mSheet.At(frame * kFrameW + sx - left, facing * kFrameH + sy - top), before[i],
                                        a, b, picture, palette, ops);
            }
        }
        return out;
    }

    // Draws and compares the whole buffer; false (with a report of the first few) on a mismatch.
    // A negative clip x asks for the default clip, which `effective` then gives.
    bool DrawMatches(int frame, int facing, int x, int y, Rect clip, int a, int b, int palette, const char* what,
                     const Rect* effective = nullptr) {
        // The seed depends on the position, so different cases blend over different backgrounds.
        PaintBackground(static_cast<uint32_t>(x * 13 + y));
        const std::vector<uint16_t> before = RawBackBuffer();
        mSprites->DrawFrame(0, 0, -1, facing, frame, x, y, clip.x, clip.y, clip.w, clip.h, a, b, palette);
        const std::vector<uint16_t> after = RawBackBuffer();
        // The draw call receives the clip as the caller wrote it. The expectation uses the
        // rectangle that it should lead to, which differs when the default clip is requested.
        const std::vector<uint16_t> want =
            Expected(before, frame, facing, x, y, effective != nullptr ? *effective : clip, a, b, palette);
        const int stride = Back()->Pitch() / 2;
        int failures = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            if (after[i] != want[i] && ++failures <= 3) {
                ADD_FAILURE() << what << ": pixel (" << i % stride << ", " << i / stride << ") got " << std::hex
                              << after[i] << " want " << want[i];
            }
        }
        return failures == 0;
    }

    // A placeholder of one cell, replaced by MakeUnit or by a test that builds its own sheet.
    TestSheet mSheet{1, 1, false};
};

TEST_F(DrawFrameTest, ClipsAtEveryEdgeOfTheScreenAndOfTheCallersRectangle) {
    StartDevice(565, 1);
    MakeUnit();
    const Rect screen{0, 0, 800, 600};
    const Rect larger{0, 0, 1024, 768};   // the control panel's clip, also at 800x600
    const Rect inner{100, 100, 200, 150};
    // Each case cuts the 150 by 20 box at a different edge. For "clip right", x = 290 puts the box
    // at 280 to 429, and the clip ends at 300, so 20 columns remain. For "clip from above the
    // top", the clip's 60 rows start at -30, so it ends at row 30.
    struct Case {
        const char* what;
        int x, y;
        Rect clip;
    } cases[] = {
        {"inside", 300, 300, screen},
        {"screen left", 3, 300, screen},
        {"screen right", 790, 300, larger},
        {"screen top", 300, 4, larger},
        {"screen bottom", 300, 597, larger},
        {"screen corner", 795, 598, larger},
        {"clip left", 105, 150, inner},
        {"clip right", 290, 150, inner},
        {"clip top", 150, 104, inner},
        {"clip bottom", 150, 248, inner},
        {"clip reaching off screen", 700, 590, Rect{600, 500, 500, 500}},
        {"clip from above the top", 300, 10, Rect{0, -30, 800, 60}},
        // A negative x asks for the default: 800 by 600 without a map.
        {"default clip", 60, 300, Rect{-50, 0, 100, 600}},
    };
    for (const Case& c : cases) {
        // The default replaces the whole rectangle, not just the negative x: the width of 100
        // passed in that case is ignored.
        const Rect effective = c.clip.x < 0 ? screen : c.clip;
        // The frames used are the first, one that starts inside a strip, and the last in the row,
        // and the facing alternates with them.
        for (int frame : {0, 1, 4}) {
            EXPECT_TRUE(DrawMatches(frame, frame % 2, c.x, c.y, c.clip, 0, 0, 0, c.what, &effective)) << frame;
        }
    }
}

TEST_F(DrawFrameTest, EveryLeftClipOffsetAcrossTransparentAndShadowRuns) {
    StartDevice(555, 0);   // 640 x 480 keeps the many whole-buffer comparisons short
    MakeUnit();
    const int x = 200;
    const int y = 300;
    // The clip's left edge moves from 190 to 339, one column at a time, until a single column of
    // the frame is left. Sheet columns 150 to 299 are shown, so the offsets also pass the strip
    // edge at 256.
    for (int offset = 0; offset < kFrameW; ++offset) {
        const Rect clip{x - kHotX + offset, 0, 640, 480};
        for (const auto& modes : {std::pair{0, 0}, std::pair{1, 0}, std::pair{2, 14}}) {
            if (!DrawMatches(1, 1, x, y, clip, modes.first, modes.second, 3, "left clip")) return;
        }
    }
}

TEST_F(DrawFrameTest, BoxesOutsideTheClipDrawNothingButMarkThePictureUsed) {
    StartDevice();
    MakeUnit();
    // The constness is cast away so the test can set the idle counter itself.
    SpritePicture* picture = const_cast<SpritePicture*>(&Picture());
    const Rect clip{100, 100, 200, 150};
    // The first four boxes touch the clip without overlapping it. At x = -40 the box covers -50 to
    // 99, directly before the clip at 100; at x = 310 it starts at 300, the first column after it.
    // An error of one pixel in the clipping would draw something.
    const int outside[][2] = {{100 - kFrameW + kHotX, 150}, {300 + kHotX, 150}, {150, 100 - kFrameH + kHotY},
                              {150, 250 + kHotY}, {5000, 5000}, {-5000, -5000}};
    for (const auto& at : outside) {
        PaintBackground();
        const std::vector<uint16_t> before = RawBackBuffer();
        // A value other than 0 is set beforehand, so the check can tell that the call reset the
        // counter even though nothing was drawn.
        picture->idleCounter = 9;
        mSprites->DrawFrame(0, 0, -1, 0, 0, at[0], at[1], clip.x, clip.y, clip.w, clip.h, 0, 0, 0);
        EXPECT_EQ(RawBackBuffer(), before) << at[0] << ", " << at[1];
        EXPECT_EQ(picture->idleCounter, 0);
    }
    // A clip of no size and sprites, actions or frames that do not exist draw nothing either.
    const std::vector<uint16_t> before = RawBackBuffer();
    // A width of 0 with a valid x is an empty clip and not a request for the default one. The
    // calls after it pass, in turn, a missing sprite, a missing action, a frame and a facing
    // beyond the sheet, and negative values for both.
    mSprites->DrawFrame(0, 0, -1, 0, 0, 300, 300, 100, 100, 0, 50, 0, 0, 0);
    mSprites->DrawFrame(7, 0, -1, 0, 0, 300, 300, -1, 0, 0, 0, 0, 0, 0);
    mSprites->DrawFrame(0, 2, -1, 0, 0, 300, 300, -1, 0, 0, 0, 0, 0, 0);
    mSprites->DrawFrame(0, 0, -1, 0, 40, 300, 300, -1, 0, 0, 0, 0, 0, 0);
    mSprites->DrawFrame(0, 0, -1, 9, 0, 300, 300, -1, 0, 0, 0, 0, 0, 0);
    mSprites->DrawFrame(0, 0, -1, -1, -1, 300, 300, -1, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(RawBackBuffer(), before);
}

TEST_F(DrawFrameTest, DefaultClipFollowsTheMapAndTheFullScreenFlag) {
    StartDevice(565, 2);   // 1024 x 768
    MakeUnit();
    // Without a map: 800 by 600, whatever the screen.
    PaintBackground();
    const std::vector<uint16_t> before = RawBackBuffer();
    // The box covers columns 785 to 934. All of it would fit on the 1024-pixel screen, but the
    // default clip ends at 800, so 15 columns are drawn.
    mSprites->DrawFrame(0, 0, -1, 0, 0, 795, 300, -1, -1, 0, 0, 0, 0, 0);
    const std::vector<uint16_t> want = Expected(before, 0, 0, 795, 300, Rect{0, 0, 800, 600}, 0, 0, 0);
    EXPECT_EQ(RawBackBuffer(), want);

    // Static variables can be used in the lambda without a capture, and a lambda without captures
    // converts to a plain function pointer.
    static int32_t viewWidth = 0;
    static int32_t viewHeight = 0;
    gSpriteMapViewSize = [](int32_t* w, int32_t* h) {
        *w = viewWidth;
        *h = viewHeight;
        return true;
    };
    viewWidth = 640;
    viewHeight = 400;
    for (uint8_t fullScreen : {0, 1}) {
        mSprites->SetFullScreenClip(fullScreen);
        // With the flag set the clip is the whole screen, and without it the size reported by the
        // map view.
        const Rect clip = fullScreen ? Rect{0, 0, 1024, 768} : Rect{0, 0, 640, 400};
        // The first point is cut by the view's right edge at 640 and the second by its bottom edge
        // at 400. The third lies outside the view completely and appears only with the full-screen
        // flag.
        for (const auto& at : {std::pair{635, 200}, std::pair{300, 395}, std::pair{1020, 760}}) {
            PaintBackground(static_cast<uint32_t>(at.first));
            const std::vector<uint16_t> start = RawBackBuffer();
            mSprites->DrawFrame(0, 0, -1, 1, 2, at.first, at.second, -1, 0, 0, 0, 0, 0, 0);
            EXPECT_EQ(RawBackBuffer(), Expected(start, 2, 1, at.first, at.second, clip, 0, 0, 0))
                << int{fullScreen} << " at " << at.first << ", " << at.second;
        }
    }
}

TEST_F(DrawFrameTest, RecordModesGiveWayToTheEffectSwitchesButCallerModesDoNot) {
    StartDevice();
    MakeUnit(true, 1, 3);
    const Rect clip{0, 0, 800, 600};
    // A passed mode of -1 means the record's own mode, here 1 and 3. With colour effects off, a
    // record's mode B becomes 11; with darkening off, its mode A does. The two are handled
    // separately: in the row passing -1 and 5 with both switches off, A falls to 11 while the
    // caller's 5 is kept.
    struct Case {
        uint8_t colourEffects, darkening;
        int passedA, passedB;
        int drawnA, drawnB;
    } cases[] = {
        {1, 1, -1, -1, 1, 3},   // the record's modes
        {0, 1, -1, -1, 1, 11},  // colour effects off: the tint pixels show the background
        {1, 0, -1, -1, 11, 3},  // darkening off: dark pixels and shadows disappear
        {0, 0, -1, -1, 11, 11},
        {0, 0, 1, 3, 1, 3},     // given by the caller: kept
        {0, 0, -1, 5, 11, 5},
        {1, 1, 4, -1, 4, 3},
    };
    for (const Case& c : cases) {
        gOptions.blendEffects = c.colourEffects;
        gOptions.shadowEffects = c.darkening;
        PaintBackground(c.colourEffects * 2u + c.darkening);
        const std::vector<uint16_t> before = RawBackBuffer();
        mSprites->DrawFrame(0, 0, -1, 0, 1, 300, 300, clip.x, clip.y, clip.w, clip.h, c.passedA, c.passedB, 0);
        EXPECT_EQ(RawBackBuffer(), Expected(before, 1, 0, 300, 300, clip, c.drawnA, c.drawnB, 0))
            << int{c.colourEffects} << int{c.darkening} << " " << c.passedA << "/" << c.passedB;
    }
}

TEST_F(DrawFrameTest, PaletteArgumentCurrentPaletteAndActionEight) {
    StartDevice();
    MakeUnit();
    const Rect clip{0, 0, 800, 600};
    EXPECT_TRUE(DrawMatches(0, 0, 300, 300, clip, 0, 0, 5, "palette 5"));

    // The current palette is used when a draw passes -1 as its palette, as the next call does.
    mSprites->SetCurrentPalette(6);
    PaintBackground();
    std::vector<uint16_t> before = RawBackBuffer();
    mSprites->DrawFrame(0, 0, -1, 0, 0, 300, 300, 0, 0, 800, 600, 0, 0, -1);
    EXPECT_EQ(RawBackBuffer(), Expected(before, 0, 0, 300, 300, clip, 0, 0, 6));

    // Palettes beyond the eight draw nothing.
    before = RawBackBuffer();
    mSprites->DrawFrame(0, 0, -1, 0, 0, 300, 300, 0, 0, 800, 600, 0, 0, 8);
    EXPECT_EQ(RawBackBuffer(), before);
}

TEST_F(DrawFrameTest, ActionEightUsesPaletteZeroAndItsFixedBoxesAtTheCorner) {
    StartDevice();
    // A sheet whose every cell names its own position, so the box drawn can be read back.
    TestSheet sheet(160, 300, false);
    for (int y = 0; y < 300; ++y) {
        // The values stay below 200, so no cell is transparent or a shadow and every cell of the
        // box has to be drawn. A step to the right adds 3 and a step down adds 7, which makes a
        // shifted box visible.
        for (int x = 0; x < 160; ++x) sheet.At(x, y) = (x * 3 + y * 7) % 200;
    }
    AniRecord record = sprite_fixture::MakeRecord({8}, 40, 30, 5, 6);
    record.actions[8].extraValue = 2;
    AddRecord("ICON", record);
    AddPicture("ICONI.RLE", RunLengthFile(sheet));
    MakeSet({"ICON"});
    ASSERT_TRUE(mSprites->EnsurePicture(0, 8));
    const SpritePicture& picture = *mSprites->GetPicture(0, 8);

    // Frame 0 is the ordinary frame of the record, 40 by 30 and shifted by the hot spot (5, 6).
    // Frames 1 to 5 are boxes of fixed position and size, placed with their corner at the draw
    // position. Frame 6 is again computed from the frame width, 6 * 40 = 240, which is beyond the
    // 160 columns of the sheet.
    struct Case {
        int frame;
        Rect source;    // in the sheet
        int dx, dy;     // destination offset from the position
    } cases[] = {
        {0, {0, 0, 40, 30}, -5, -6},
        {1, {0, 30, 32, 50}, 0, 0},
        {2, {33, 30, 32, 50}, 0, 0},
        {3, {0, 80, 90, 90}, 0, 0},
        {4, {0, 170, 90, 90}, 0, 0},
        {5, {90, 80, 50, 47}, 0, 0},
        {6, {240, 0, 40, 30}, 0, 0},   // beyond the sheet: nothing
    };
    for (const Case& c : cases) {
        PaintBackground(static_cast<uint32_t>(c.frame));
        const std::vector<uint16_t> before = RawBackBuffer();
        // Palette 4 is passed on purpose, while the expectation below reads palette 0: this action
        // ignores the argument.
        mSprites->DrawFrame(0, 8, -1, 0, c.frame, 400, 200, 0, 0, 800, 600, 0, 0, 4);
        const std::vector<uint16_t> after = RawBackBuffer();
        const int stride = Back()->Pitch() / 2;
        int failures = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                // The screen position is traced back to a sheet cell. For frame 2, screen pixel
                // (400, 200) becomes cell (33, 30), the corner of its source box.
                const int col = c.source.x + x - (400 + c.dx);
                const int row = c.source.y + y - (200 + c.dy);
                const bool inBox = col >= c.source.x && col < c.source.x + c.source.w && row >= c.source.y &&
                                   row < c.source.y + c.source.h && col < sheet.width && row < sheet.height;
                const size_t i = static_cast<size_t>(y * stride + x);
                const uint16_t want = inBox ? picture.palettes[0][sheet.At(col, row)] : before[i];
                if (after[i] != want) ++failures;
            }
        }
        EXPECT_EQ(failures, 0) << "frame " << c.frame;
    }
}

TEST_F(DrawFrameTest, TeamColoursStayInTheCachedPalette) {
    StartDevice();
    TestSheet sheet(15, 1, false);
    // Cells 224 to 238 are the palette entries that take the fifteen team shades.
    for (int x = 0; x < 15; ++x) sheet.At(x, 0) = 224 + x;
    AddRecord("TEAM", sprite_fixture::MakeRecord({0}, 15, 1, 0, 0));
    AddPicture("TEAM.RLE", RunLengthFile(sheet));
    MakeSet({"TEAM"});
    for (int team = 0; team < kTeamColourRows; ++team) {
        for (int shade = 0; shade < kTeamColourShades; ++shade) {
            // Each entry gets its own value, so a wrong row or shade is noticed: team 3, shade 2
            // is 0x3021.
            gTeamColours[team][shade] = static_cast<uint16_t>(0x1000 * team + 0x10 * shade + 1);
        }
    }
    auto drawnRow = [&](int team) {
        PaintBackground();
        mSprites->DrawFrame(0, 0, team, 0, 0, 100, 100, -1, 0, 0, 0, 0, 0, 2);
        std::vector<uint16_t> row;
        for (int x = 0; x < 15; ++x) row.push_back(PixelAt(100 + x, 100));
        return row;
    };
    std::vector<uint16_t> team3(gTeamColours[3], gTeamColours[3] + 15);
    // The order of these draws matters. Drawing for team 3 writes its colours into the picture's
    // palette, and the following draw with -1 finds them still there. Team 7 then replaces them,
    // and the numbers 8 and -2 leave team 7's colours in place.
    EXPECT_EQ(drawnRow(3), team3);
    EXPECT_EQ(drawnRow(-1), team3);
    std::vector<uint16_t> team7(gTeamColours[7], gTeamColours[7] + 15);
    EXPECT_EQ(drawnRow(7), team7);
    // Team numbers outside the eight rows are not read.
    EXPECT_EQ(drawnRow(8), team7);
    EXPECT_EQ(drawnRow(-2), team7);
}

TEST_F(DrawFrameTest, FiveFiveFiveScreenGetsTheFiveFiveFiveOperations) {
    StartDevice(555);
    MakeUnit();
    ASSERT_TRUE(mDevice->Is555());
    // Modes 1/9 need the operation table, so this draw fills it, and the next check can see which
    // layout was chosen.
    EXPECT_TRUE(DrawMatches(2, 1, 400, 300, Rect{0, 0, 800, 600}, 1, 9, 0, "555"));
    EXPECT_EQ(gSpritePixelOps.halveRun, HalveRun555);
}

TEST_F(DrawFrameTest, HitTestsAgreeWithTheDrawnPixels) {
    StartDevice();
    MakeUnit();
    // A pattern no palette colour of the sheet takes: what changes was drawn.
    auto drawnMask = [&](int frame, int facing, int a) {
        DisplaySurface* back = Back();
        SurfaceDescription description;
        EXPECT_EQ(back->Lock(nullptr, &description), kDisplayOk);
        for (int32_t y = 0; y < back->Height(); ++y) {
            auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(description.pixels) +
                                                    static_cast<size_t>(y) * description.pitch);
            // One uniform value is used for the whole buffer, so a pixel counts as drawn if it no
            // longer holds 0x0821.
            std::fill(row, row + back->Width(), uint16_t{0x0821});
        }
        EXPECT_EQ(back->Unlock(nullptr), kDisplayOk);
        // Adding the hot spot puts the frame's corner at exactly (100, 100), so the mask can be
        // read from there.
        mSprites->DrawFrame(0, 0, -1, facing, frame, 100 + kHotX, 100 + kHotY, -1, 0, 0, 0, a, 0, 1);
        std::vector<bool> mask;
        for (int y = 0; y < kFrameH; ++y) {
            for (int x = 0; x < kFrameW; ++x) mask.push_back(PixelAt(100 + x, 100 + y) != 0x0821);
        }
        return mask;
    };
    // A palette entry equal to the background would make a drawn pixel look untouched, so this is
    // ruled out before any mask is taken.
    for (int i = 0; i < 256; ++i) ASSERT_NE(Picture().palettes[1][i], 0x0821) << i;
    for (int frame = 0; frame < 5; ++frame) {
        for (int facing = 0; facing < 2; ++facing) {
            // Modes 0/0 draw everything the hit test counts with its special pixels; mode A = 11
            // drops the dark effect pixels and the shadows, which it counts only with the flag.
            const std::vector<bool> everything = drawnMask(frame, facing, 0);
            const std::vector<bool> ordinary = drawnMask(frame, facing, 11);
            int mismatches = 0;
            for (int y = 0; y < kFrameH; ++y) {
                for (int x = 0; x < kFrameW; ++x) {
                    const size_t i = static_cast<size_t>(y * kFrameW + x);
                    // The hit test takes coordinates counted from the frame's corner, the same
                    // ones that index the mask.
                    if (mSprites->HitTestFrame(0, 0, facing, frame, x, y, true) != everything[i]) ++mismatches;
                    if (mSprites->HitTestFrame(0, 0, facing, frame, x, y, false) != ordinary[i]) ++mismatches;
                }
            }
            EXPECT_EQ(mismatches, 0) << "frame " << frame << " facing " << facing;
        }
    }
}

TEST_F(DrawFrameTest, EightBitPicturesDrawThroughTheOperationTable) {
    StartDevice();
    std::vector<uint8_t> pixels(static_cast<size_t>(kFrameW * 5 * kFrameH * 2));
    TestSheet sheet(kFrameW * 5, kFrameH * 2, false);
    uint32_t seed = 3;
    for (size_t i = 0; i < pixels.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        pixels[i] = static_cast<uint8_t>(seed >> 24);
        // The value 255 is transparent in an 8-bit picture. The sheet records this so that the
        // reference leaves the background there.
        sheet.cells[i] = pixels[i] == 255 ? kTransparent : pixels[i];
    }
    std::vector<std::array<uint8_t, 3>> rgb(256);
    for (int i = 0; i < 256; ++i) rgb[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)};
    AddRecord("UNIT", UnitRecord());
    AddPicture("UNIT.BMP", sprite_fixture::BmpFile(sheet.width, sheet.height, pixels, rgb));
    MakeSet({"UNIT"});
    // MakeUnit is not used here, so the sheet has to be set by hand before DrawMatches, which
    // reads its cells through Expected.
    mSheet = sheet;
    ASSERT_EQ(Picture().format, kSpriteFormatIndexed);
    EXPECT_TRUE(DrawMatches(1, 1, 300, 300, Rect{0, 0, 800, 600}, 0, 0, 0, "8-bit 0/0"));
    // Even modes 0/0 fill the table for an 8-bit picture, unlike for a run-length one.
    EXPECT_TRUE(gSpriteOpsReady);
    for (const auto& modes : {std::pair{9, 0}, std::pair{0, 10}, std::pair{20, 0}, std::pair{2, 12}, std::pair{11, 15}}) {
        EXPECT_TRUE(DrawMatches(2, 0, 200, 200, Rect{0, 0, 800, 600}, modes.first, modes.second, 0, "8-bit"));
    }
}

}  // namespace

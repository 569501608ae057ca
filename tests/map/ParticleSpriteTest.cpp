// Particle bursts: colours and curves handed out at construction, the advance schedule and its
// end, and the drawing of heads and fading trails into the back buffer against hand-made curves.

#include "tests/map/MapFixture.h"

#include "map/ParticleSprite.h"

#include <algorithm>

namespace maptest {
namespace {

// A point with both coordinates set to the end mark. The tests fill the rest of a hand-made curve
// with it, so the particle has nowhere left to go.
constexpr ParticleCurvePoint kEndPoint = {kParticleCurveEnd, kParticleCurveEnd};
constexpr uint16_t kBackground565 = 0x4208;  // a mid grey, so mixing in either direction shows
// Red, green and blue are each 8 of 31 with the top bit set, which is the grey of the 5-6-5 word
// (8, 16, 8) with green halved.
constexpr uint16_t kBackground555 = 0xA108;

// Raw channel values, not scaled to eight bits: green runs to 63 in 5-6-5 but to 31 in 5-5-5. They
// are signed, so a lower bound such as the exact mix minus 2 may fall below zero without wrapping.
struct Channels {
    int32_t r, g, b;
};

// The top bit of a 5-5-5 word is dropped here, so a test that cares about it has to check the
// pixel itself.
Channels Split(uint16_t pixel, bool is555) {
    if (is555) return {(pixel >> 10) & 0x1F, (pixel >> 5) & 0x1F, pixel & 0x1F};
    return {(pixel >> 11) & 0x1F, (pixel >> 5) & 0x3F, pixel & 0x1F};
}

class ParticleSpriteTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        // The cursor is a global that outlives a test. Starting at 0 makes the first burst of
        // group 0 take curve 0, the one the hand-made curves replace.
        gParticleCurveCursor = 0;
        BuildMap(64, 64);
        // Bursts date their schedule from this time, so their first advance falls due at 1050.
        SetGameTime(1000);
    }

    // Curve c walks one pixel right per point from point 1, dy pixels off the origin's row, and
    // ends after lastPoint.
    static void StraightCurve(int c, int lastPoint, int16_t dy = 0) {
        // This writes straight into the global table. A lastPoint of 20 keeps points 0 to 20 and
        // puts the end mark on 21 and beyond.
        ParticleCurve& curve = gParticleCurves[c];
        for (int i = 0; i < kParticleCurvePointCount; ++i) {
            curve[i] = i <= lastPoint ? ParticleCurvePoint{static_cast<int16_t>(i), dy} : kEndPoint;
        }
    }

    // A burst the scene owns (it files itself); the pointer stays valid until the scene destroys it.
    static ParticleSprite* Burst(int32_t x, int32_t y, int32_t count, int32_t flags, int32_t kind = 1, int32_t size = 1) {
        return new ParticleSprite(x, y, count, flags, kind, size, -1);
    }

    // Reads the device, so StartDevice must have run before this or Background is called.
    bool Is555() const { return mDevice->Is555(); }
    uint16_t Background() const { return Is555() ? kBackground555 : kBackground565; }

};

TEST_F(ParticleSpriteTest, ColourWordsAreOneColourInBothLayouts) {
    // The channels of the 5-6-5 words, and the 5-5-5 word the same colour with green halved.
    const Channels expected[kParticleColourCount] = {{27, 52, 25}, {22, 0, 0}, {0, 45, 0}, {0, 0, 18},
                                                     {0, 50, 25}, {25, 50, 0}, {22, 30, 10}};
    for (int bit = 0; bit < kParticleColourCount; ++bit) {
        const Channels c = Split(kParticleColourWords[bit][0], false);
        EXPECT_EQ(c.r, expected[bit].r) << bit;
        EXPECT_EQ(c.g, expected[bit].g) << bit;
        EXPECT_EQ(c.b, expected[bit].b) << bit;
        // For bit 0, (27, 52, 25) gives 0x8000, 27 << 10, 26 << 5 and 25, together 0xEF59. An odd
        // green such as 45 rounds down to 22.
        const uint16_t word555 = static_cast<uint16_t>(0x8000 | c.r << 10 | (c.g >> 1) << 5 | c.b);
        EXPECT_EQ(kParticleColourWords[bit][1], word555) << bit;
    }
}

TEST_F(ParticleSpriteTest, ColoursFollowTheFlagBitsInOrderInTheScreensLayout) {
    struct Case {
        int32_t flags;
        std::vector<int> bits;  // the colour bit indexes a burst cycles through
    } cases[] = {
        {0x42, {1, 6}},              // dark red, brown, dark red, ...
        {0x00, {0}},                 // nothing set: pale grey
        {0x7F, {0, 1, 2, 3, 4, 5, 6}},
        {0x14, {2, 4}},
        {0x180, {0}},                // bits above the table are no colours
    };
    for (int format : {565, 555}) {
        StartDevice(1, format);
        const int layout = format == 555 ? 1 : 0;
        for (const Case& c : cases) {
            // Nine particles are more than the seven colours, so even the full mask has to wrap:
            // particles 7 and 8 are back at bits 0 and 1.
            ParticleSprite* burst = Burst(100, 100, 9, c.flags);
            for (int i = 0; i < burst->count; ++i) {
                const int bit = c.bits[static_cast<size_t>(i) % c.bits.size()];
                EXPECT_EQ(burst->particles[i].colour, kParticleColourWords[bit][layout])
                    << "format " << format << " flags " << c.flags << " particle " << i;
                EXPECT_EQ(burst->particles[i].finished, 0);
            }
        }
        // The sprites go first, then the global, then the device, so the next format starts with
        // nothing left from this one.
        mScene->DeleteAllSprites();
        gGraphics = nullptr;
        mDevice.reset();
    }
}

TEST_F(ParticleSpriteTest, BurstsTakeConsecutiveCurvesOfTheirGroupAcrossBursts) {
    // Kinds 1 and 2 with sizes 1 and 2 map to (size - 1) * 2 + (kind - 1). The last four rows have
    // a kind or size outside that range and fall back to group 0.
    struct Group {
        int32_t kind, size, group;
    } groups[] = {{1, 1, 0}, {2, 1, 1}, {1, 2, 2}, {2, 2, 3}, {0, 1, 0}, {3, 2, 0}, {1, 3, 0}, {2, 0, 0}};
    for (const Group& g : groups) EXPECT_EQ(ParticleSprite::CurveGroup(g.kind, g.size), g.group) << g.kind << "," << g.size;

    // The cursor is shared by every group: 30 of group 0 take 0-29, the next 30 of group 3 take
    // 180-199 and wrap to 150-159.
    ParticleSprite* first = Burst(100, 100, 30, 1, 1, 1);
    ParticleSprite* second = Burst(100, 100, 30, 1, 2, 2);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(first->particles[i].curve, i);
        // Group 3 starts at curve 150 and the cursor stands at 30 after the first burst, so
        // particle 0 takes 180, particle 19 takes 199 and particle 20 wraps to 150.
        EXPECT_EQ(second->particles[i].curve, 150 + (30 + i) % 50);
    }
    // Two bursts of 30 moved the cursor by 60, which wraps at 50 to 10.
    EXPECT_EQ(gParticleCurveCursor, 10);
    const int16_t cursor = gParticleCurveCursor;
    ParticleSprite* none = Burst(100, 100, 0, 1);
    EXPECT_EQ(none->count, 0);
    // A negative count is treated as zero rather than kept or wrapped.
    EXPECT_EQ(Burst(100, 100, -4, 1)->count, 0);
    EXPECT_EQ(gParticleCurveCursor, cursor) << "an empty burst takes no curves";
    EXPECT_TRUE(none->Animate(1050)) << "and still lives";
    EXPECT_EQ(Burst(100, 100, 45, 1)->count, kParticleMaxCount);
    // The cursor moves by the clamped count, not by the 45 asked for.
    EXPECT_EQ(gParticleCurveCursor, (cursor + kParticleMaxCount) % 50);
}

TEST_F(ParticleSpriteTest, ABurstFilesItselfWithFixedBounds) {
    ParticleSprite* burst = Burst(330, 250, 8, 2);
    EXPECT_EQ(burst->kind, kSpriteKindParticle);
    EXPECT_EQ(burst->GetCode(), MakeSpriteCode("PART"));
    EXPECT_EQ(burst->GetOwner(), nullptr);
    EXPECT_EQ(burst->pixelX, 330);
    EXPECT_EQ(burst->pixelY, 250);
    EXPECT_EQ(burst->tileX, 330 / 32);
    EXPECT_EQ(burst->tileY, 250 / 24);
    // The box is 80 pixels square and centred on the origin: 330 - 40 = 290 and 250 - 40 = 210.
    EXPECT_EQ(burst->drawBounds.x, 290);
    EXPECT_EQ(burst->drawBounds.y, 210);
    EXPECT_EQ(burst->drawBounds.w, 80);
    EXPECT_EQ(burst->drawBounds.h, 80);
    EXPECT_EQ(burst->inRow, 1);
    EXPECT_EQ(burst->inActiveList, 1);
    EXPECT_EQ(mScene->RowHead(burst->tileY), burst);
    EXPECT_TRUE(burst->Save(nullptr)) << "bursts are not saved: nothing to write counts as written";
}

TEST_F(ParticleSpriteTest, AdvancesEvery25MsAfterTheFirst50AndEndsAtStep40) {
    ParticleSprite* burst = Burst(306, 200, 4, 1);
    EXPECT_EQ(burst->nextStepTime, 1050);
    // One millisecond early, Animate changes nothing but still returns true; false is kept for the
    // end of the burst.
    EXPECT_TRUE(burst->Animate(1049));
    EXPECT_EQ(burst->step, 0);

    mMap->PlaceView(2, 2);
    (void)mMap->RenderFrame(0, -1, -1, -1, -1);  // without a device: empties the list
    EXPECT_TRUE(burst->Animate(1050));
    // Each advance moves two curve points, which is why the tests below use even steps.
    EXPECT_EQ(burst->step, 2);
    EXPECT_EQ(burst->nextStepTime, 1075);
    // Its bounds with a 10-pixel margin, in view pixels (origin 64, 48), widened to 8-pixel columns.
    bool found = false;
    for (int16_t i = 0; i < mMap->DirtyCount(); ++i) {
        // Entries within the count may be unused, and their rectangles must not be matched.
        if (!mMap->DirtyEntryInUse(i)) continue;
        const DirtyRect& r = mMap->DirtyEntry(i);
        // The bounds start at (266, 160). With the margin they span 256 to 356 by 150 to 250, and
        // less the origin 192 to 292 by 102 to 202. The left edge is already a multiple of 8; the
        // right one may be rounded up, so a range is accepted.
        if (r.left == 192 && r.top == 102 && r.bottom == 202 && r.right >= 292 && r.right < 300) found = true;
    }
    EXPECT_TRUE(found);

    // Counts the advance already made at 1050.
    int advances = 1;
    int32_t now = 1050;
    bool running = true;
    // The cap turns a burst that never ends into a failed expectation instead of a hang.
    while (running && advances < 100) {
        EXPECT_TRUE(burst->Animate(now + 24)) << "not yet due";
        now += 25;
        running = burst->Animate(now);
        ++advances;
    }
    // Twenty advances of two points reach step 40. The first came at 1050 and the other 19 take 25
    // ms each, 475 in all, which gives 1525.
    EXPECT_EQ(advances, 20);
    EXPECT_EQ(burst->step, 40);
    EXPECT_EQ(now, 1525);
}

TEST_F(ParticleSpriteTest, TheSceneRemovesTheBurstWhenItEnds) {
    ParticleSprite* burst = Burst(306, 200, 4, 1);
    // Kept aside because the burst is gone by the time its row is checked at the end.
    const int16_t row = burst->tileY;
    // The tick at 1025 is too early to advance; the one at 1500 is the nineteenth advance and
    // leaves the burst at step 38, still in its row.
    for (int32_t t = 1025; t <= 1500; t += 25) {
        SetGameTime(t);
        mScene->Tick();
        ASSERT_EQ(mScene->RowHead(row), burst) << t;
    }
    SetGameTime(1525);
    mScene->Tick();
    EXPECT_EQ(mScene->RowHead(row), nullptr);
    EXPECT_EQ(mScene->ActiveHead(), nullptr);
}

TEST_F(ParticleSpriteTest, HeadsAndFadingTrailsFollowTheCurve) {
    for (int format : {565, 555}) {
        StartDevice(1, format);
        const bool is555 = format == 555;
        StraightCurve(0, 39);
        gParticleCurveCursor = 0;
        ParticleSprite* burst = Burst(200, 100, 1, 0x20);
        const uint16_t colour = burst->particles[0].colour;
        const uint16_t back = Background();
        // Step 2 has a trail cut short by the origin, step 6 has its full trail of points 5 to 2,
        // and 38 is the last step before the burst ends.
        for (int32_t step : {2, 6, 38}) {
            burst->step = step;
            FillBack(back);
            burst->Draw(nullptr);
            // Weights of the colour out of 16: head, then trail points 1 to 4.
            const int32_t weights[5] = {16, 13, 11, 9, 7};
            for (int j = 0; j <= 4; ++j) {
                const int32_t p = step - j;
                // Points before the start are clamped to 0, so the origin's own pixel is read and
                // must still be background.
                const uint16_t pixel = BackPixel(200 + std::max(p, 0), 100);
                if (p <= 0) {
                    EXPECT_EQ(pixel, back) << "point 0 is never drawn; step " << step;
                    continue;
                }
                if (j == 0) {
                    EXPECT_EQ(pixel, colour) << step;
                    continue;
                }
                // Blue exact, red and green at most two steps below the exact mix, never above.
                const Channels c = Split(colour, is555), b = Split(back, is555), got = Split(pixel, is555);
                // For trail point 1 the weight is 13: red 25 over 8 gives (325 + 24) / 16 = 21, so
                // 19 to 21 passes, and blue 0 over 8 gives exactly 1.
                const auto exact = [&](int32_t cc, int32_t bb) { return (weights[j] * cc + (16 - weights[j]) * bb) / 16; };
                EXPECT_EQ(got.b, exact(c.b, b.b)) << format << " step " << step << " j " << j;
                EXPECT_LE(got.r, exact(c.r, b.r));
                EXPECT_GE(got.r, exact(c.r, b.r) - 2);
                EXPECT_LE(got.g, exact(c.g, b.g));
                EXPECT_GE(got.g, exact(c.g, b.g) - 2);
                // Split discards this bit, so the channel checks above would not notice if
                // blending cleared it.
                if (is555) {
                    EXPECT_NE(pixel & 0x8000, 0);
                }
            }
            if (step - 5 > 0) {
                EXPECT_EQ(BackPixel(200 + step - 5, 100), back) << "a trail of four points";
            }
            EXPECT_EQ(BackPixel(200 + step + 1, 100), back);
        }
        EXPECT_EQ(burst->seen, 1);
        mScene->DeleteAllSprites();
        gGraphics = nullptr;
        mDevice.reset();
    }
}

TEST_F(ParticleSpriteTest, AParticleWhoseCurveEndsFadesOutThenFinishes) {
    StartDevice();
    StraightCurve(0, 20);
    // The neighbour runs ten rows lower, so it cannot touch the row whose pixels are checked.
    StraightCurve(1, 39, 10);
    ParticleSprite* burst = Burst(200, 100, 2, 1);
    ASSERT_EQ(burst->particles[0].curve, 0);
    const uint16_t back = Background();
    struct Expect {
        int32_t step;
        int32_t lastDrawnPoint;  // of curve 0; -1 none
        uint8_t finished;
    } steps[] = {{20, 20, 0}, {22, 20, 0}, {24, 20, 0}, {26, -1, 1}, {28, -1, 1}};
    // The same burst is drawn in every round and its particles keep their state, so the steps must
    // run upwards.
    for (const Expect& e : steps) {
        burst->step = e.step;
        FillBack(back);
        burst->Draw(nullptr);
        EXPECT_EQ(burst->particles[0].finished, e.finished) << e.step;
        EXPECT_EQ(burst->particles[1].finished, 0) << "its neighbour runs on";
        for (int p = 1; p <= 39; ++p) {
            // At step 22 the head is past the end and points 18 to 20 remain. At 24 only point 20
            // does, and at 26 the trail of 25 to 22 is wholly past it, which finishes the
            // particle.
            const bool drawn = p <= e.lastDrawnPoint && p >= e.step - 4;
            EXPECT_EQ(BackPixel(200 + p, 100) != back, drawn) << "step " << e.step << " point " << p;
        }
    }

    // With the back buffer locked elsewhere nothing is drawn and no particle changes.
    StraightCurve(2, 10);
    ParticleSprite* other = Burst(200, 300, 1, 1);
    // This burst takes curve 2, after the two used above. At step 16 its trail covers 15 to 12,
    // all beyond point 10, so a draw that gets the buffer finishes it at once.
    other->step = 16;
    int32_t pitch = 0;
    ASSERT_NE(mDevice->LockImage(0, nullptr, &pitch), nullptr);
    other->Draw(nullptr);
    // The lock has to be released before the second Draw, which shows that the skipped draw merely
    // postponed the finish.
    mDevice->UnlockImage(0);
    EXPECT_EQ(other->particles[0].finished, 0);
    other->Draw(nullptr);
    EXPECT_EQ(other->particles[0].finished, 1);
}

TEST_F(ParticleSpriteTest, PointsTwoPixelsInsideTheClipAreLeftOut) {
    StartDevice();
    // A point is drawn when it lies strictly between the low edge plus 2 and the high edge minus
    // 2. For a clip of 180 to 220 that is 183 to 217, and for the 800-pixel view width 3 to 797.
    struct Case {
        int32_t x, y;                // the burst's origin
        int16_t dx, dy;              // its head at step 2 (and trail point 1 on the same pixel)
        ViewRect clip;
        bool drawn;
    } cases[] = {
        {200, 200, -18, 0, {180, 180, 220, 220}, false},
        {200, 200, -17, 0, {180, 180, 220, 220}, true},
        {200, 200, 17, 0, {180, 180, 220, 220}, true},
        {200, 200, 18, 0, {180, 180, 220, 220}, false},
        {200, 200, 0, -18, {180, 180, 220, 220}, false},
        {200, 200, 0, -17, {180, 180, 220, 220}, true},
        {200, 200, 0, 17, {180, 180, 220, 220}, true},
        {200, 200, 0, 18, {180, 180, 220, 220}, false},
        // A clip beyond the view is cut to it (800 x 450) first.
        {780, 430, 17, 0, {-50, -50, 5000, 5000}, true},
        {780, 430, 18, 0, {-50, -50, 5000, 5000}, false},
        {780, 430, 0, 17, {-50, -50, 5000, 5000}, true},
        {780, 430, 0, 18, {-50, -50, 5000, 5000}, false},
        {20, 20, -17, 0, {-50, -50, 5000, 5000}, true},
        {20, 20, -18, 0, {-50, -50, 5000, 5000}, false},
    };
    const uint16_t back = Background();
    for (const Case& c : cases) {
        ParticleCurve& curve = gParticleCurves[0];
        curve.fill(kEndPoint);
        curve[0] = {0, 0};
        // Points 1 and 2 coincide, so at step 2 the head and its one visible trail point share a
        // single pixel to check.
        curve[1] = curve[2] = {c.dx, c.dy};
        // Without this the second case would take curve 1 instead of the one just written.
        gParticleCurveCursor = 0;
        ParticleSprite* burst = Burst(c.x, c.y, 1, 1);
        burst->step = 2;
        FillBack(back);
        burst->Draw(&c.clip);
        EXPECT_EQ(BackPixel(c.x + c.dx, c.y + c.dy) == burst->particles[0].colour, c.drawn)
            << c.x + c.dx << "," << c.y + c.dy;
        mScene->DeleteAllSprites();
    }
}

TEST_F(ParticleSpriteTest, RealCurvesStayInsideTheBurstsBounds) {
    StartDevice();
    // A fixed seed, set before the tables are built, gives the same curves on each run.
    SeedRandom(4321);
    ParticleSprite::BuildCurveTables();
    mMap->PlaceView(5, 5);
    mMap->CommitViewOrigin();
    const int32_t viewX = mMap->ViewOriginX(2);
    const int32_t viewY = mMap->ViewOriginY(2);
    // Four bursts of every group, all 32 particles, drawn at every step onto a plain buffer.
    std::vector<ParticleSprite*> bursts;
    for (int group = 0; group < 4; ++group) {
        // Kind and size run through the four pairs that select groups 0 to 3. The origins are 150
        // pixels apart and the boxes 80 wide, so a 70-pixel gap between neighbours catches strays.
        bursts.push_back(Burst(viewX + 100 + 150 * group, viewY + 150, 32, 0x7F, 1 + group % 2, 1 + group / 2));
    }
    // The buffer is cleared once only, so pixels of all the steps pile up and are checked
    // together.
    FillBack(0);
    for (int32_t step = 2; step < kParticleLastStep; step += 2) {
        for (ParticleSprite* b : bursts) {
            b->step = step;
            b->Draw(nullptr);
        }
    }
    int drawnPixels = 0;
    for (int32_t y = 0; y < mMap->ViewHeightInPixels(); ++y) {
        for (int32_t x = 0; x < mMap->ViewWidthInPixels(); ++x) {
            if (BackPixel(x, y) == 0) continue;
            ++drawnPixels;
            bool inside = false;
            for (ParticleSprite* b : bursts) {
                // The bounds are in map pixels and the buffer is in view pixels, so the view's
                // origin is taken off.
                const int32_t left = b->drawBounds.x - viewX;
                const int32_t top = b->drawBounds.y - viewY;
                if (x >= left && x < left + b->drawBounds.w && y >= top && y < top + b->drawBounds.h) inside = true;
            }
            EXPECT_TRUE(inside) << x << "," << y;
        }
    }
    // More than 128 pixels in total must show, or the bounds check could pass on an empty buffer.
    EXPECT_GT(drawnPixels, 4 * 32) << "every burst shows";
}

}  // namespace
}  // namespace maptest

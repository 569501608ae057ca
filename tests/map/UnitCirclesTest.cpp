// The unit circles and the order lines of the world effects: the ring points against a
// rasterisation of the ellipse, the colour ramps, the listed units and their bound, the arc drawn
// and its pixels put back exactly, the order records of each order kind, and the flash and the
// bead phase timed by the platform clock.

#include "engine/gfx/GraphicsDevice.h"
#include "heroes/data/PlayerHeroState.h"
#include "map/WorldEffects.h"
#include "platform/PlatformConfig.h"
#include "platform/win/MessageQueue.h"
#include "tests/world/UnitWalkWorld.h"
#include "world/Building.h"
#include "world/InterfaceHooks.h"
#include "world/OrderNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

// The device needs a window procedure; this one handles no message itself.
intptr_t CirclesWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefaultWindowProc(window, message, wParam, lParam);
}

// The 12-byte records ShowUnitCircles takes: player at byte 0, id little-endian at byte 4.
std::vector<uint8_t> CircleList(const std::vector<std::pair<int16_t, int32_t>>& units) {
    // The bytes between the two fields are filled with 0xEE, so code that reads a wider player
    // number or the wrong offset gets a wrong value instead of a lucky zero.
    std::vector<uint8_t> list(units.size() * kCircleListRecordSize, 0xEE);
    for (size_t i = 0; i < units.size(); ++i) {
        uint8_t* r = list.data() + i * kCircleListRecordSize;
        r[0] = static_cast<uint8_t>(units[i].first);
        const auto id = static_cast<uint32_t>(units[i].second);
        // The id is written low byte first whatever the machine: 0x0107 becomes 07 01 00 00.
        for (int b = 0; b < 4; ++b) r[4 + b] = static_cast<uint8_t>(id >> (8 * b));
    }
    return list;
}

class PendingPointHooks : public InterfaceHooks {
public:
    int16_t GetPendingPointCount() override { return static_cast<int16_t>(points.size()); }
    bool GetPendingPoint(int16_t index, int16_t* tileX, int16_t* tileY) override {
        // An index outside the list returns false and leaves the outputs untouched.
        if (index < 0 || index >= static_cast<int16_t>(points.size())) return false;
        *tileX = points[index].first;
        *tileY = points[index].second;
        return true;
    }
    std::vector<std::pair<int16_t, int16_t>> points;
};

class UnitCirclesTest : public walktest::UnitWalkWorld {
protected:
    // The world is 32 columns by 24 rows of open ground. The hero states are global, so they are
    // cleared here and again in TearDown.
    void SetUp() override {
        UnitWalkWorld::SetUp();
        BuildWorld(std::vector<std::string>(24, std::string(32, '.')));
        std::memset(gPlayerHeroStates, 0, sizeof gPlayerHeroStates);
        mEffects = std::make_unique<WorldEffects>();
    }
    // The hooks go first because they are a local of the test body and no longer exist by now. The
    // effects go before the device, and gGraphics is cleared before the device it points to. The
    // saved globals are put back only if a device was started, since otherwise nothing was saved.
    void TearDown() override {
        SetInterfaceHooks(nullptr);
        mEffects.reset();
        gGraphics = nullptr;
        mDevice.reset();
        if (mDeviceStarted) {
            gMessageQueue = mSavedQueue;
            gPlatformConfig = mSavedConfig;
        }
        std::memset(gPlayerHeroStates, 0, sizeof gPlayerHeroStates);
        UnitWalkWorld::TearDown();
    }

    // A headless 800 x 600 device whose back buffer holds a pattern with some black pixels.
    void StartDevice(int pixelFormat = 555) {
        // A test may start the device several times. Saving only the first time keeps the real
        // configuration and queue from being overwritten by the test's own.
        if (!mDeviceStarted) {
            mSavedConfig = gPlatformConfig;
            mSavedQueue = gMessageQueue;
        }
        mDeviceStarted = true;
        // The old device is destroyed before the next is made, so there are never two at once.
        gGraphics = nullptr;
        mDevice.reset();
        gPlatformConfig.headless = true;
        gPlatformConfig.windowed = false;
        gPlatformConfig.pixelFormat = pixelFormat;
        gMessageQueue = &mQueue;
        mDevice = std::make_unique<GraphicsDevice>();
        gGraphics = mDevice.get();
        ASSERT_TRUE(mDevice->Init("", 1, &mArchives, 14000000, CirclesWindowProc, "CirclesTest", "Circles test", 5, 40,
                                  0, nullptr));
        // With the refresh thread stopped, the buffer changes only when the test draws or fills
        // it.
        mDevice->StopRefreshThread();
        ASSERT_EQ(mDevice->Is555(), pixelFormat == 555);
        Fill();
    }
    // Greys of varied shades, and now and then a black pixel.
    void Fill() {
        Pixels([](int32_t x, int32_t y, uint16_t& p) {
            // 0x0421 has a 1 in each five-bit channel, so a multiple of 1 to 15 is a grey, and x &
            // 3 adds a little blue. Pixel (1, 0) becomes 2 * 0x0421 + 1 = 0x0843. Zero comes only
            // from the first branch, so a black pixel is always an intended one.
            p = (x * 7 + y * 13) % 17 == 0 ? 0 : static_cast<uint16_t>(0x0421 * ((x + 2 * y) % 15 + 1) + (x & 3));
        });
    }

    template <typename F>
    void Pixels(F&& f) {
        // Calls f for every pixel in row order with a reference, so f may read or write. The pitch
        // is in bytes and may be more than two per pixel, so each row's start is worked out from
        // it.
        int32_t pitch = 0;
        uint8_t* bytes = gGraphics->LockImage(0, nullptr, &pitch);
        ASSERT_NE(bytes, nullptr);
        const ImageSurface* surface = gGraphics->GetImageSurface(0);
        for (int32_t y = 0; y < surface->description.height; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(bytes + static_cast<size_t>(y) * pitch);
            for (int32_t x = 0; x < surface->description.width; ++x) f(x, y, row[x]);
        }
        gGraphics->UnlockImage(0);
    }
    std::vector<uint16_t> Snapshot() {
        // The pixels lie in row order, so entry i is at x = i % width and y = i / width; the tests
        // rely on that.
        std::vector<uint16_t> out;
        Pixels([&](int32_t, int32_t, uint16_t& p) { out.push_back(p); });
        return out;
    }
    int32_t BufferWidth() const { return gGraphics->GetImageSurface(0)->description.width; }
    uint16_t PixelAt(int32_t x, int32_t y) {
        // Goes through the whole buffer for one pixel. A position outside it gives 0, the same as
        // black.
        uint16_t value = 0;
        Pixels([&](int32_t px, int32_t py, uint16_t& p) {
            if (px == x && py == y) value = p;
        });
        return value;
    }

    Unit* AuraUnit(int32_t x, int32_t y, uint8_t kind, int16_t radius, int16_t owner = walktest::kLocalOwner) {
        Unit* unit = AddWalker(owner, x, y);
        // The attack kind chooses the colour and the reserve holds the radius.
        unit->Stats().specialAttackKind = kind;
        unit->Stats().specialAttackReserve = radius;
        return unit;
    }
    Unit* Hero(int32_t x, int32_t y, int16_t commandRadius) {
        Unit* unit = AddWalker(walktest::kLocalOwner, x, y);
        unit->Stats().heroFlag = 1;
        // The command radius belongs to the player, not the unit, so the last call sets it for all
        // the local player's heroes.
        gPlayerHeroStates[walktest::kLocalOwner].commandRadius = commandRadius;
        return unit;
    }
    void Show(const std::vector<const Unit*>& units) {
        std::vector<std::pair<int16_t, int32_t>> records;
        for (const Unit* u : units) records.push_back({u->GetOwner(), u->GetId()});
        // The list is gone when this returns, so ShowUnitCircles has to take what it needs during
        // the call.
        const std::vector<uint8_t> list = CircleList(records);
        fx().ShowUnitCircles(static_cast<int32_t>(units.size()), list.data());
    }

    // Every pixel the arc of a unit at (px, py) may cover at a phase, by the drawing rule:
    // the 2 x 2 dot of each of the 600 points from the phase on.
    std::set<std::pair<int32_t, int32_t>> ArcPixels(int32_t px, int32_t py, int ring, int phase) const {
        // A set, because neighbouring dots overlap. A dot covers the two pixels left of and above
        // its point: for ring 3 and point 0, at (96, 0), that is px + 94 to px + 95 and py - 2 to
        // py - 1. Point numbers wrap at the full circle.
        std::set<std::pair<int32_t, int32_t>> out;
        for (int t = 0; t < kCircleArcPoints; ++t) {
            int16_t dx = 0;
            int16_t dy = 0;
            mEffects->CirclePoint(ring, (phase + t) % kCirclePointCount, &dx, &dy);
            for (int k = 0; k < 4; ++k) out.insert({px + dx - 2 + k % 2, py + dy - 2 + k / 2});
        }
        return out;
    }

    void Order(Unit* unit, int16_t kind, int16_t x, int16_t y, GameObject* target = nullptr) {
        OrderNode node;
        node.kind = kind;
        node.x = x;
        node.y = y;
        node.target = target;
        // The node carries the target both as a pointer and as an id, and the two must agree.
        if (target != nullptr) node.targetId = target->GetId();
        ASSERT_TRUE(unit->Orders().PushBack(node));
    }
    // Tile (10, 5) gives (336, 132).
    static std::pair<int32_t, int32_t> Centre(int32_t tileX, int32_t tileY) { return {tileX * 32 + 16, tileY * 24 + 12}; }
    static std::pair<int32_t, int32_t> At(const Unit* unit) {
        return {unit->GetSprite()->pixelX, unit->GetSprite()->pixelY};
    }
    std::pair<int32_t, int32_t> Start(int i) const { return {fx().OrderLine(i).startX, fx().OrderLine(i).startY}; }
    std::pair<int32_t, int32_t> End(int i) const { return {fx().OrderLine(i).endX, fx().OrderLine(i).endY}; }

    WorldEffects& fx() const { return *mEffects; }

    std::unique_ptr<WorldEffects> mEffects;
    std::unique_ptr<GraphicsDevice> mDevice;
    bool mDeviceStarted = false;
    PlatformConfig mSavedConfig;
    MessageQueue* mSavedQueue = nullptr;
    MessageQueue mQueue;
};

// --- tables ---

TEST_F(UnitCirclesTest, RingPointsAreTheEllipseOfRTilesTruncatedTowardItsCentre) {
    for (int r = 0; r < kCircleRingCount; ++r) {
        SCOPED_TRACE(r);
        int32_t widest = 0;
        int32_t tallest = 0;
        for (int i = 0; i < kCirclePointCount; ++i) {
            int16_t x = 0;
            int16_t y = 0;
            fx().CirclePoint(r, i, &x, &y);
            // Ring 0 has no size, so its points all lie on the centre. It is left out of the rest,
            // where its axes of 0 would be divisors.
            if (r == 0) {
                ASSERT_EQ(x, 0);
                ASSERT_EQ(y, 0);
                continue;
            }
            // The true point lies in the unit square beyond the truncated one, away from the
            // centre: its near corner is inside the ellipse and its far corner outside.
            const double a = 32.0 * r;
            // Tiles are 32 wide and 24 high, so a circle in tiles is an ellipse in pixels. On ring
            // 1 the point at 45 degrees is (22.6, 17.0), truncated to (22, 16). The corner (22,
            // 16) gives 0.92 and (23, 17) gives 1.02, on either side of 1.
            const double b = 24.0 * r;
            const double nx = std::abs(x) / a;
            const double ny = std::abs(y) / b;
            const double fx1 = (std::abs(x) + 1) / a;
            const double fy1 = (std::abs(y) + 1) / b;
            // Points such as (32 * r, 0) lie exactly on the ellipse, so a little room is left for
            // rounding.
            ASSERT_LE(nx * nx + ny * ny, 1.0 + 1e-9) << i;
            ASSERT_GT(fx1 * fx1 + fy1 * fy1, 1.0) << i;
            // Screen y grows downward: the first quarter runs right to bottom.
            const int quarter = i / 270;
            if (quarter == 0 || quarter == 3) {
                ASSERT_GE(x, 0) << i;
            } else {
                ASSERT_LE(x, 0) << i;
            }
            if (quarter <= 1) {
                ASSERT_GE(y, 0) << i;
            } else {
                ASSERT_LE(y, 0) << i;
            }
            widest = std::max<int32_t>(widest, std::abs(x));
            tallest = std::max<int32_t>(tallest, std::abs(y));
        }
        if (r == 0) continue;
        int16_t x0 = 0;
        int16_t y0 = 0;
        fx().CirclePoint(r, 0, &x0, &y0);
        EXPECT_EQ(x0, 32 * r);
        EXPECT_EQ(y0, 0);
        EXPECT_EQ(widest, 32 * r);
        // The top and bottom may come out one pixel short: a sine just under 1 is truncated to the
        // next lower pixel. The width has no such room, since point 0 is exact.
        EXPECT_GE(tallest, 24 * r - 1);
        EXPECT_LE(tallest, 24 * r);
    }
}

TEST_F(UnitCirclesTest, RampsRunFromStartTowardEndOverSixHundredSteps) {
    struct Ramp {
        int start[3];
        int end[3];
    };
    const Ramp ramps[kCircleRampCount] = {{{31, 31, 31}, {1, 12, 31}}, {{31, 31, 31}, {1, 1, 16}},
                                          {{1, 1, 1}, {31, 1, 1}},     {{1, 1, 16}, {1, 1, 31}},
                                          {{31, 31, 31}, {1, 31, 31}}};
    for (int ramp = 0; ramp < kCircleRampCount; ++ramp) {
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(::testing::Message() << "ramp " << ramp << " channel " << c);
            const int start = ramps[ramp].start[c];
            const int end = ramps[ramp].end[c];
            EXPECT_EQ(fx().RampChannel(ramp, c, 0), start);
            // Six hundred of 601 steps: the last one stops short of the end by less than a unit.
            EXPECT_LE(std::abs(fx().RampChannel(ramp, c, 599) - end), 1);
            // The widest channel runs over 30 values in 600 points, so neighbours differ by at
            // most one, and the colour never turns back.
            for (int t = 1; t < kCircleArcPoints; ++t) {
                const int step = fx().RampChannel(ramp, c, t) - fx().RampChannel(ramp, c, t - 1);
                ASSERT_TRUE(end >= start ? step >= 0 : step <= 0) << t;
                ASSERT_LE(std::abs(step), 1) << t;
            }
        }
    }
    // Worked by hand: 1 + 30 x 300 / 601 and 31 - 19 x 300 / 601, both truncated.
    EXPECT_EQ(fx().RampChannel(2, 0, 300), 15);
    // The part to subtract is truncated before the subtraction: 19 * 300 / 601 is 9.48, so 31 - 9
    // = 22. Truncating the difference would give 21.
    EXPECT_EQ(fx().RampChannel(0, 1, 300), 22);
    // 15 * 599 / 601 is 14.95, so the last step is 16 + 14 = 30, one short of the end.
    EXPECT_EQ(fx().RampChannel(3, 2, 599), 30);
}

// --- the list ---

TEST_F(UnitCirclesTest, TheListShowsHeroesByCommandRadiusAndUnitsByTheirAura) {
    Unit* hero = Hero(5, 5, 8);
    // The radius is the low byte of the reserve: 0x0107 gives ring 7, not 263.
    Unit* fear = AuraUnit(8, 5, 3, 0x0107);
    // The kind doubles as the ramp number. There are five ramps, 0 to 4, with 0 for heroes, so
    // kind 5 has none and is not shown.
    Unit* poisoner = AuraUnit(9, 5, 5, 4);
    Unit* plain = AuraUnit(10, 5, 0, 4);
    Unit* dead = AuraUnit(11, 5, 2, 4);
    dead->SetState(kObjectStateDead);
    Unit* inside = AuraUnit(12, 5, 2, 4);
    inside->SetHidden(true);
    Unit* wide = AuraUnit(13, 5, 1, 40);
    Unit* enemy = AuraUnit(14, 5, 4, 6, walktest::kRemoteOwner);

    std::vector<std::pair<int16_t, int32_t>> records = {
        {hero->GetOwner(), hero->GetId()},       {fear->GetOwner(), fear->GetId()},
        {poisoner->GetOwner(), poisoner->GetId()}, {plain->GetOwner(), plain->GetId()},
        {dead->GetOwner(), dead->GetId()},       {inside->GetOwner(), inside->GetId()},
        {wide->GetOwner(), wide->GetId()},       {enemy->GetOwner(), enemy->GetId()},
        {walktest::kLocalOwner, enemy->GetId()},  // the id under another player finds nothing
        {walktest::kLocalOwner, 1999},            // no such object
    };
    const std::vector<uint8_t> list = CircleList(records);
    fx().ShowUnitCircles(static_cast<int32_t>(records.size()), list.data());
    // All ten records keep an entry, though only four are shown. Entry i therefore still matches
    // record i.
    ASSERT_EQ(fx().CircleCount(), 10);

    struct Expect {
        const char* name;
        uint8_t shown;
        uint8_t colour;
        int16_t ring;
    };
    const Expect expected[] = {
        {"hero: command radius 8", 1, 0, 8}, {"fear aura: its radius byte", 1, 3, 7}, {"poison: no ramp", 0, 0, 0},
        {"no aura", 0, 0, 0},                {"dead", 0, 0, 0},                       {"inside", 0, 0, 0},
        {"radius 40 takes ring 19", 1, 1, 19}, {"another player's aura", 1, 4, 6},    {"wrong player", 0, 0, 0},
        {"missing", 0, 0, 0},
    };
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(fx().CircleEntry(i).shown, expected[i].shown);
        // Colour and ring of an entry that is not shown have no meaning here and are not compared.
        if (expected[i].shown == 0) continue;
        EXPECT_EQ(fx().CircleEntry(i).colour, expected[i].colour);
        EXPECT_EQ(fx().CircleEntry(i).ring, expected[i].ring);
    }

    gPlayerHeroStates[walktest::kLocalOwner].commandRadius = 20;
    // The refresh works out the entries again from the current state, without a new list.
    fx().RefreshCircleList();
    EXPECT_EQ(fx().CircleEntry(0).ring, 19) << "a command radius of 20 or more uses ring 19";
}

TEST_F(UnitCirclesTest, AtMostTwentyFiveUnitsAreListed) {
    std::vector<std::pair<int16_t, int32_t>> records;
    for (int i = 0; i < 30; ++i) {
        // All thirty stand in row 2, at columns 0 to 29, within the 32 columns of the world.
        const Unit* u = AuraUnit(i % 30, 2 + i / 30, 1, 2);
        records.push_back({u->GetOwner(), u->GetId()});
    }
    const std::vector<uint8_t> list = CircleList(records);
    fx().ShowUnitCircles(30, list.data());
    EXPECT_EQ(fx().CircleCount(), kUnitCircleLimit);
    // The list is cut at its end: entry 24 is still the 25th record.
    EXPECT_EQ(fx().CircleEntry(24).objectId, records[24].second);
    // A negative count and a missing list both empty the list.
    fx().ShowUnitCircles(-3, list.data());
    EXPECT_EQ(fx().CircleCount(), 0);
    fx().ShowUnitCircles(4, nullptr);
    EXPECT_EQ(fx().CircleCount(), 0);
}

TEST_F(UnitCirclesTest, HidingKeepsTheCirclesActiveForFiveMoreCalls) {
    EXPECT_FALSE(fx().UnitCirclesActive());
    Show({AuraUnit(5, 5, 1, 3)});
    // While the circles are shown, asking uses nothing up.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(fx().UnitCirclesActive());
    fx().HideUnitCircles();
    EXPECT_FALSE(fx().AreUnitCirclesShown());
    // After hiding, the question itself counts down, so UnitCirclesActive changes state and should
    // be asked once a frame. The bound of 20 ends the loop if it never turns false.
    int active = 0;
    while (active < 20 && fx().UnitCirclesActive()) ++active;
    EXPECT_EQ(active, 5);
}

// --- drawing ---

TEST_F(UnitCirclesTest, TheArcTurnsFifteenDegreesAFrameAndOnceInTwentyFour) {
    StartDevice();
    Show({AuraUnit(12, 9, 1, 3)});
    EXPECT_EQ(fx().CirclePhase(), 0);
    for (int frame = 1; frame <= 24; ++frame) {
        // The erase comes before the draw in each frame, since the saved pixels belong to the arc
        // drawn last.
        fx().EraseUnitCircles();
        fx().DrawUnitCircles();
        // 45 of 1080 points are 15 degrees, and 24 * 45 = 1080 brings the phase back to 0.
        ASSERT_EQ(fx().CirclePhase(), (45 * frame) % 1080);
    }
    EXPECT_EQ(fx().CirclePhase(), 0);
}

TEST_F(UnitCirclesTest, TheArcBlendsOnlyItsDotsAndTheErasePutsEveryPixelBack) {
    // Ring 0 is the hardest for the erase: 600 dots blend into the same four pixels, and what
    // remains must be the value from before the first of them.
    struct Case {
        const char* name;
        int pixelFormat;
        uint8_t kind;
        int16_t radius;
        int32_t tileX;
        int32_t tileY;
    };
    const Case cases[] = {
        {"ring 8 in the middle", 555, 2, 8, 12, 9},
        {"ring 12 cut by the top and the bottom", 555, 4, 12, 12, 9},
        {"ring 19 round the top-left corner", 555, 4, 19, 2, 2},
        {"ring 0 piles every dot on one spot", 555, 1, 0, 12, 9},
        {"ring 5 over the top-left corner, 5-6-5", 565, 3, 5, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device for each case allows a change of pixel format and gives a fresh pattern.
        StartDevice(c.pixelFormat);
        Unit* unit = AuraUnit(c.tileX, c.tileY, c.kind, c.radius);
        Show({unit});
        const std::vector<uint16_t> before = Snapshot();
        const int32_t width = BufferWidth();
        for (int frame = 0; frame < 3; ++frame) {
            fx().EraseUnitCircles();
            // In the first frame nothing has been drawn, so the erase must leave the buffer alone.
            ASSERT_EQ(Snapshot(), before) << "frame " << frame << ": the erase restores exactly";
            fx().DrawUnitCircles();
            const auto [px, py] = At(unit);
            // The draw moves the phase on and then draws, so the phase read after it is the one
            // the arc starts from.
            const std::set<std::pair<int32_t, int32_t>> arc = ArcPixels(px, py, c.radius, fx().CirclePhase());
            const std::vector<uint16_t> after = Snapshot();
            int changed = 0;
            for (size_t i = 0; i < after.size(); ++i) {
                const auto x = static_cast<int32_t>(i % width);
                const auto y = static_cast<int32_t>(i / width);
                // A blend can give the old value back, so an unchanged pixel proves nothing; only
                // changed ones are judged.
                if (after[i] == before[i]) continue;
                ++changed;
                // The buffer is 600 rows high but the view takes only the upper 450.
                ASSERT_TRUE(y < 450) << "inside the view only";
                ASSERT_NE(before[i], 0) << "black pixels are left alone";
                ASSERT_TRUE(arc.count({x, y}) == 1) << x << "," << y;
            }
            // Without this the frame would also pass if nothing were drawn.
            EXPECT_GT(changed, 0);
        }
        fx().EraseUnitCircles();
        EXPECT_EQ(Snapshot(), before);
        // Starts the next case with phase 0, an empty list and no saved pixels.
        mEffects = std::make_unique<WorldEffects>();
    }
}

TEST_F(UnitCirclesTest, TheLastDotOfTheArcBlendsTheRampsLastStepIntoThePixel) {
    StartDevice(555);
    // Far from the centre the points of ring 19 stand over two pixels apart, so the last dot
    // covers pixels no other dot of the arc touched.
    Unit* unit = AuraUnit(20, 12, 2, 19);
    Show({unit});
    const std::vector<uint16_t> before = Snapshot();
    fx().DrawUnitCircles();
    // The arc has 600 points from the phase on, so after one frame the last is 45 + 599 = 644, up
    // and to the left of the centre.
    const int d = (fx().CirclePhase() + kCircleArcPoints - 1) % kCirclePointCount;
    int16_t dx = 0;
    int16_t dy = 0;
    fx().CirclePoint(19, d, &dx, &dy);
    const auto [px, py] = At(unit);
    const int32_t left = px + dx - 2;
    const int32_t top = py + dy - 2;
    ASSERT_GE(left, 0);
    // Both rows of the dot must lie in the 450 rows of the view, or part of it would not be drawn.
    ASSERT_LT(top, 448);
    const int32_t width = BufferWidth();
    // The aura kind 2 uses ramp 2, whose last step is (30, 1, 1).
    const uint8_t ramp[3] = {fx().RampChannel(2, 0, 599), fx().RampChannel(2, 1, 599), fx().RampChannel(2, 2, 599)};
    // Row-major 2 x 2: a quarter of the ramp on the diagonal, half on the other two.
    const int weight[4] = {1, 2, 2, 1};
    for (int k = 0; k < 4; ++k) {
        const int32_t x = left + k % 2;
        const int32_t y = top + k / 2;
        const uint16_t old = before[static_cast<size_t>(y) * width + x];
        // Black pixels are not blended, so there is nothing to compare.
        if (old == 0) continue;
        const int channels[3] = {(old >> 10) & 31, (old >> 5) & 31, old & 31};
        int blended[3];
        for (int ch = 0; ch < 3; ++ch) {
            // With a channel of 8 and a ramp value of 30, a diagonal pixel gives (24 + 30) / 4 =
            // 13 and the others (8 + 30) / 2 = 19.
            blended[ch] = weight[k] == 1 ? (3 * channels[ch] + ramp[ch]) / 4 : (channels[ch] + ramp[ch]) / 2;
        }
        EXPECT_EQ(PixelAt(x, y), (blended[0] << 10) | (blended[1] << 5) | blended[2]) << "pixel " << k;
    }
}

TEST_F(UnitCirclesTest, AUnitGoneBeforeTheEraseIsDroppedWithoutRestoring) {
    StartDevice();
    Unit* stays = AuraUnit(6, 9, 1, 3);
    // The arcs of ring 3 reach 96 pixels to either side, from 112 to 304 and from 560 to 752, so
    // they share no pixel and can be judged apart.
    Unit* goes = AuraUnit(20, 9, 1, 3);
    Show({stays, goes});
    const std::vector<uint16_t> before = Snapshot();
    fx().DrawUnitCircles();
    const auto [sx, sy] = At(stays);
    const auto stayArc = ArcPixels(sx, sy, 3, fx().CirclePhase());
    // The unit can no longer be found by its id, although the object itself still exists.
    mObjects.UnregisterId(goes->GetId());
    fx().EraseUnitCircles();
    const std::vector<uint16_t> after = Snapshot();
    const int32_t width = BufferWidth();
    int left = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] == before[i]) continue;
        const std::pair<int32_t, int32_t> at{static_cast<int32_t>(i % width), static_cast<int32_t>(i / width)};
        ASSERT_EQ(stayArc.count(at), 0U) << "the unit still there is restored";
        ++left;
    }
    EXPECT_GT(left, 0) << "the gone unit's dots stay until the ground is drawn again";
    // The erase itself drops the entry of the missing unit and leaves the other shown.
    EXPECT_EQ(fx().CircleEntry(1).shown, 0);
    EXPECT_EQ(fx().CircleEntry(0).shown, 1);
}

TEST_F(UnitCirclesTest, ANewListBetweenTwoFramesStillErasesTheOldArcs) {
    StartDevice();
    Unit* a = AuraUnit(6, 9, 1, 4);
    Unit* b = AuraUnit(20, 9, 2, 6);
    Show({a, b});
    const std::vector<uint16_t> before = Snapshot();
    fx().DrawUnitCircles();
    fx().EraseUnitCircles();
    fx().DrawUnitCircles();
    // The new list lacks the first unit, yet its arc is still in the buffer. The erase has to go
    // by what was drawn and not by the list now set.
    Show({b});
    fx().EraseUnitCircles();
    EXPECT_EQ(Snapshot(), before);
}

// --- order lines ---

TEST_F(UnitCirclesTest, OneSelectedUnitShowsEachOrderFromTheLastOnesEnd) {
    Unit* unit = AddWalker(walktest::kLocalOwner, 4, 4);
    Unit* target = AddWalker(walktest::kRemoteOwner, 20, 10);
    // An attack line ends at the middle of the target's drawn box: 600 + 40 / 2 = 620 and 200 + 30
    // / 2 = 215, not at the tile in the order.
    target->GetSprite()->drawBounds = SpriteBox{600, 200, 40, 30};
    Order(unit, kOrderMove, 10, 5);
    Order(unit, kOrderWait, 0, 0);
    Order(unit, kOrderPatrol, 12, 8);
    Order(unit, kOrderAttack, 20, 10, target);
    Order(unit, kOrderAttack, 21, 10);   // no target: no record
    Order(unit, kOrderVisit, 3, 3);
    // The (0, 0) of this order is not used: its marker stays where the order before it ended, at
    // tile (3, 3).
    Order(unit, kOrderConvert, 0, 0);
    mObjects.AddToSelection(unit);

    fx().SetOrderLinesVisible(true);
    fx().BuildOrderLines();
    // Seven orders give five records: the wait and the attack without a target add none, and the
    // chain goes on past them.
    ASSERT_EQ(fx().OrderLineCount(), 5);
    struct Expect {
        int16_t kind;
        std::pair<int32_t, int32_t> end;
        int32_t margin;
    };
    const Expect expected[] = {
        {kOrderLineKindLine, Centre(10, 5), 5},   {kOrderLineKindLine, Centre(12, 8), 5},
        {kOrderLineKindAttack, {620, 215}, 16},   {kOrderLineKindLine, Centre(3, 3), 5},
        {kOrderLineKindConvert, Centre(3, 3), 16},
    };
    std::pair<int32_t, int32_t> from = At(unit);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const OrderLineRecord& r = fx().OrderLine(i);
        EXPECT_EQ(r.kind, expected[i].kind);
        EXPECT_EQ(r.noLine, 0);
        EXPECT_EQ(Start(i), from);
        EXPECT_EQ(End(i), expected[i].end);
        // The box round a record allows for its marker, 5 pixels for a line and 16 for an attack
        // or convert. The first record runs from (144, 108) to (336, 132), so its box starts at x
        // 139 and ends at y 137.
        EXPECT_EQ(r.boxLeft, std::min(r.startX, r.endX) - expected[i].margin);
        EXPECT_EQ(r.boxBottom, std::max(r.startY, r.endY) + expected[i].margin);
        from = End(i);
    }
}

TEST_F(UnitCirclesTest, AFlashShowsOnlyTheFirstOrdersMarkerForFiveHundredMilliseconds) {
    Unit* unit = AddWalker(walktest::kLocalOwner, 4, 4);
    Order(unit, kOrderMove, 10, 5);
    Order(unit, kOrderMove, 12, 8);
    mObjects.AddToSelection(unit);

    EXPECT_FALSE(fx().OrderLinesShown());
    fx().FlashOrderLines();
    EXPECT_TRUE(fx().OrderLinesShown());
    fx().DrawOrderLines();
    // Two orders are queued, but a flash shows just one record, without its line.
    ASSERT_EQ(fx().OrderLineCount(), 1);
    EXPECT_EQ(fx().OrderLine(0).noLine, 1);
    // Game time stands still (a paused game); the flash runs on the platform clock.
    mClock.Advance(499);
    fx().DrawOrderLines();
    EXPECT_TRUE(fx().AreOrderLinesFlashing());
    // Makes 500 in all; the draw at that time is what ends the flash.
    mClock.Advance(1);
    fx().DrawOrderLines();
    EXPECT_FALSE(fx().AreOrderLinesFlashing());
    EXPECT_FALSE(fx().OrderLinesShown());

    // Switching on takes precedence: the flash is ignored, and both orders appear with their
    // lines.
    fx().SetOrderLinesVisible(true);
    fx().FlashOrderLines();
    EXPECT_FALSE(fx().AreOrderLinesFlashing()) << "a flash while switched on does nothing";
    fx().DrawOrderLines();
    ASSERT_EQ(fx().OrderLineCount(), 2);
    EXPECT_EQ(fx().OrderLine(0).noLine, 0);
    fx().SetOrderLinesVisible(false);
    EXPECT_TRUE(fx().OrderLinesShown()) << "one more erase after switching off";
    fx().DrawOrderLines();
    EXPECT_TRUE(fx().OrderLinesShown()) << "nothing drawn clears it: the erase keeps running";
}

TEST_F(UnitCirclesTest, ThePhaseStepsEveryHundredMillisecondsOfPlatformTime) {
    fx().SetOrderLinesVisible(true);
    fx().DrawOrderLines();
    EXPECT_EQ(fx().OrderLinePhase(), 1);
    // The time is counted from the draw that made the last step, not in fixed hundreds. The step
    // after 150 ms drops the 50 left over, so the next 50 ms change nothing and only a further 50
    // give phase 4.
    const std::pair<uint32_t, int16_t> steps[] = {{0, 1}, {99, 1}, {1, 2}, {150, 3}, {50, 3}, {50, 4}};
    for (const auto& [advance, phase] : steps) {
        mClock.Advance(advance);
        // Game time jumps a full second at each step, which would show if the phase followed it.
        SetGameTime(gGameTimeMs + 1000);
        fx().DrawOrderLines();
        EXPECT_EQ(fx().OrderLinePhase(), phase) << "after " << advance << " ms";
    }
    // From phase 4, twelve steps lead to 16, which wraps to 0.
    for (int i = 0; i < 12; ++i) {
        mClock.Advance(100);
        fx().DrawOrderLines();
    }
    EXPECT_EQ(fx().OrderLinePhase(), 0) << "sixteen steps wrap";
}

TEST_F(UnitCirclesTest, SeveralSelectedUnitsShowMarkersOnlyAndAtMostFortyNine) {
    std::vector<Unit*> units;
    for (int u = 0; u < 3; ++u) {
        Unit* unit = AddWalker(walktest::kLocalOwner, 2 + u, 2);
        // Three units with twenty orders each make 60, more than the 49 records there is room for.
        for (int n = 0; n < 20; ++n) Order(unit, kOrderMove, static_cast<int16_t>(n), static_cast<int16_t>(10 + u));
        mObjects.AddToSelection(unit);
        units.push_back(unit);
    }
    fx().SetOrderLinesVisible(true);
    fx().BuildOrderLines();
    ASSERT_EQ(fx().OrderLineCount(), kOrderLineQueueLimit);
    for (int i = 0; i < kOrderLineQueueLimit; ++i) EXPECT_EQ(fx().OrderLine(i).noLine, 1) << i;
    // Each unit's chain starts at the unit itself, in selection order.
    std::vector<std::pair<int32_t, int32_t>> chainStarts;
    // The chains start at records 0, 20 and 40; the third is cut off after nine.
    for (int i = 0; i < kOrderLineQueueLimit; i += 20) chainStarts.push_back(Start(i));
    std::vector<std::pair<int32_t, int32_t>> unitsAt;
    // The expected starts are taken from the selection list itself, so the test does not assume
    // that selecting appends.
    for (GameObject* o = mObjects.GetFirstSelected(); o != nullptr; o = o->GetNextSelected()) {
        unitsAt.push_back(At(static_cast<Unit*>(o)));
    }
    EXPECT_EQ(chainStarts, unitsAt);
    EXPECT_EQ(Start(1), End(0));
}

TEST_F(UnitCirclesTest, PendingMovePointsChainFromTheUnit) {
    PendingPointHooks hooks;
    hooks.points = {{5, 5}, {9, 2}, {1, 7}};
    SetInterfaceHooks(&hooks);
    Unit* unit = AddWalker(walktest::kLocalOwner, 4, 4);
    // This order would give a convert record. Only three line records appear, so the pending
    // points take the place of the unit's own orders.
    Order(unit, kOrderConvert, 0, 0);
    mObjects.AddToSelection(unit);
    fx().SetOrderLinesVisible(true);
    fx().BuildOrderLines();
    ASSERT_EQ(fx().OrderLineCount(), 3);
    EXPECT_EQ(Start(0), At(unit));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fx().OrderLine(i).kind, kOrderLineKindLine);
        EXPECT_EQ(End(i), Centre(hooks.points[i].first, hooks.points[i].second));
        if (i > 0) {
            EXPECT_EQ(Start(i), End(i - 1));
        }
    }
}

TEST_F(UnitCirclesTest, ABuildingShowsItsRallyPointOrNothing) {
    Building* building = AddBuilding(walktest::kLocalOwner, 10, 10, 2, 2);
    ASSERT_TRUE(mObjects.AddToPlayerList(building));
    mObjects.AddToSelection(building);
    fx().SetOrderLinesVisible(true);
    // A rally cell of (-1, -1) means none is set.
    building->SetRallyCell(-1, -1);
    fx().BuildOrderLines();
    EXPECT_EQ(fx().OrderLineCount(), 0);

    building->SetRallyCell(15, 3);
    fx().BuildOrderLines();
    ASSERT_EQ(fx().OrderLineCount(), 1);
    int32_t frontX = 0;
    int32_t frontY = 0;
    // The line starts at the building's front cell, not at its sprite as with a unit.
    building->GetFrontCell(&frontX, &frontY);
    EXPECT_EQ(Start(0), Centre(frontX, frontY));
    EXPECT_EQ(End(0), Centre(15, 3));

    Unit* other = AddWalker(walktest::kRemoteOwner, 3, 3);
    Order(other, kOrderMove, 9, 9);
    // Removed first so that the other player's unit heads the selection.
    mObjects.RemoveFromSelection(building);
    mObjects.AddToSelection(other);
    ASSERT_EQ(mObjects.GetFirstSelected(), other);
    fx().BuildOrderLines();
    EXPECT_EQ(fx().OrderLineCount(), 0) << "another player's selection shows nothing";
}

TEST_F(UnitCirclesTest, BeadsLieEightPixelsApartAlongTheLongerAxis) {
    StartDevice(555);
    struct Case {
        const char* name;
        int32_t dx;
        int32_t dy;
    };
    const Case cases[] = {{"right", 64, 0}, {"down and left", -32, 72}, {"shallow up", 96, -24}, {"steep", 32, -96}};
    Unit* unit = AddWalker(walktest::kLocalOwner, 12, 9);
    mObjects.AddToSelection(unit);
    const auto [sx, sy] = At(unit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Paints over the beads of the case before, so they cannot be counted for this one.
        Fill();
        // Aim the order at the tile whose centre is the wanted end.
        const int32_t ex = sx + c.dx;
        const int32_t ey = sy + c.dy;
        // An order names a tile and its line ends at the tile's centre, so each offset must be
        // whole tiles of 32 by 24.
        ASSERT_EQ((ex - 16) % 32, 0);
        ASSERT_EQ((ey - 12) % 24, 0);
        Order(unit, kOrderMove, static_cast<int16_t>((ex - 16) / 32), static_cast<int16_t>((ey - 12) / 24));
        fx().SetOrderLinesVisible(true);
        fx().DrawOrderLines();
        ASSERT_EQ(fx().OrderLineCount(), 1);
        const int32_t longer = std::max(std::abs(c.dx), std::abs(c.dy));
        const int32_t shorter = std::min(std::abs(c.dx), std::abs(c.dy));
        const bool alongX = std::abs(c.dx) >= std::abs(c.dy);
        for (int32_t b = 0; b <= longer / 8; ++b) {
            const int32_t major = 8 * b;
            // The divisor is eight times the number of beads, so the last one stops short of the
            // end on the shorter axis. For (-32, 72) there are ten beads, and bead 9 is at 72 down
            // and 72 * 32 / 80 = 28 to the left, not 32.
            const int32_t minor = 8 * b * shorter / (longer + 8);
            // The sign is applied after the truncation, so lines to the left and right are mirror
            // images.
            const int32_t x = sx + (alongX ? (c.dx < 0 ? -major : major) : (c.dx < 0 ? -minor : minor));
            const int32_t y = sy + (alongX ? (c.dy < 0 ? -minor : minor) : (c.dy < 0 ? -major : major));
            EXPECT_EQ(PixelAt(x, y), kOrderLineBeadColour) << "bead " << b;
        }
        fx().SetOrderLinesVisible(false);
        // Leaves the next case with a single order that starts at the unit.
        unit->Orders().Clear();
    }
}

TEST_F(UnitCirclesTest, TheLitBeadFollowsThePhase) {
    StartDevice(555);
    Unit* unit = AddWalker(walktest::kLocalOwner, 6, 9);
    const auto [sx, sy] = At(unit);
    Order(unit, kOrderMove, 6 + 10, 9);   // 320 pixels right: 41 beads
    mObjects.AddToSelection(unit);
    fx().SetOrderLinesVisible(true);
    for (int step = 0; step < 3; ++step) {
        mClock.Advance(100);
        // Clears the beads of the last step, or its lit cross would still be found.
        Fill();
        fx().DrawOrderLines();
        // The phase has sixteen values and the light repeats every eight beads, so the remainder
        // gives the lit bead.
        const int lit = fx().OrderLinePhase() % 8;
        // Sixteen beads are two rounds, so two lit ones are expected: at phase 3, beads 3 and 11.
        for (int b = 0; b < 16; ++b) {
            const int32_t x = sx + 8 * b;
            // A lit bead also colours its neighbours as a cross; the pixels to the right and above
            // tell it from a plain one.
            const bool crossLit = PixelAt(x + 1, sy) == kOrderLineBeadColour && PixelAt(x, sy - 1) == kOrderLineBeadColour;
            EXPECT_EQ(crossLit, b % 8 == lit) << "phase " << fx().OrderLinePhase() << " bead " << b;
        }
    }
}

}  // namespace

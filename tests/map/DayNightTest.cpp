// Day and night: the hours against a forward-distance oracle, the palette timeline of a dusk and a
// dawn frame by frame, a transition replaced, the hour cycle of a restored record, the states a
// restore refuses, and kEventDawnDuskMessage with the values its handler drops.

#include "map/SceneSoundHooks.h"
#include "net/EventDawnDuskMessage.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "tests/map/MapFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace maptest {
namespace {

int gAmbienceCalls = 0;

bool CountAmbience(Scene&, bool volumeOnly) {
    if (!volumeOnly) ++gAmbienceCalls;
    return true;
}

DayNightState Hours(int hour, int dusk, int dawn) {
    DayNightState s;
    s.hour = static_cast<uint8_t>(hour);
    s.duskHour = static_cast<uint8_t>(dusk);
    s.dawnHour = static_cast<uint8_t>(dawn);
    return s;
}

// A map and scene so the redraw and ambience calls have somewhere to go, and a sprite set whose
// palette word the transitions step.
class DayNightTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        BuildMap();
        mSprites = std::make_unique<SpriteSet>(8, 1 << 16);
        gSprites = mSprites.get();
        mEffects = std::make_unique<WorldEffects>();
        gWorldEffects = mEffects.get();
        mSavedHooks = gSceneSoundHooks;
        gSceneSoundHooks.updateTerrainAmbience = CountAmbience;
        gAmbienceCalls = 0;
    }
    void TearDown() override {
        gSceneSoundHooks = mSavedHooks;
        MapFixture::TearDown();
    }

    WorldEffects& fx() { return *mEffects; }
    int Palette() const { return gSprites->GetCurrentPalette(); }

    // Advances frames; the palette after each, from frame 1.
    std::vector<int> Run(int frames) {
        std::vector<int> palettes;
        for (int f = 0; f < frames; ++f) {
            fx().AdvanceDayNight();
            EXPECT_EQ(fx().DayNightPalette(), Palette());
            palettes.push_back(Palette());
        }
        return palettes;
    }
    // Frames (from 1) at which the palette changed, and the palette it changed to.
    static std::vector<std::pair<int, int>> Changes(int start, const std::vector<int>& palettes) {
        std::vector<std::pair<int, int>> changes;
        int last = start;
        for (size_t i = 0; i < palettes.size(); ++i) {
            if (palettes[i] != last) changes.push_back({static_cast<int>(i) + 1, palettes[i]});
            last = palettes[i];
        }
        return changes;
    }

    std::unique_ptr<WorldEffects> mEffects;
    SceneSoundHooks mSavedHooks;
};

TEST_F(DayNightTest, DayAndNightFollowWhicheverHourComesFirstGoingForward) {
    struct Case {
        int hour, dusk, dawn;
        bool day, night;
    };
    const Case cases[] = {
        {0, 0, 0, false, false},  // a new game
        {1, 2, 0, true, false},   // after a dawn
        {1, 0, 2, false, true},   // after a dusk
        {2, 2, 0, true, false},   // the dusk hour is still day
        {0, 2, 0, false, true},   // the dawn hour is already night
        {5, 5, 5, false, false},  // dusk and dawn the same hour
        {23, 3, 10, true, false}, // the walk wraps past midnight
        {4, 3, 10, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << " " << c.dusk << " " << c.dawn);
        ASSERT_TRUE(fx().RestoreDayNight(Hours(c.hour, c.dusk, c.dawn)));
        EXPECT_EQ(fx().IsDay(), c.day);
        EXPECT_EQ(fx().IsNight(), c.night);
    }
    // Every hour triple: day when the dusk hour is nearer going forward, night when the dawn hour is.
    for (int hour = 0; hour < 24; ++hour) {
        for (int dusk = 0; dusk < 24; ++dusk) {
            for (int dawn = 0; dawn < 24; ++dawn) {
                ASSERT_TRUE(fx().RestoreDayNight(Hours(hour, dusk, dawn)));
                const int toDusk = (dusk - hour + 24) % 24;
                const int toDawn = (dawn - hour + 24) % 24;
                ASSERT_EQ(fx().IsDay(), toDusk < toDawn) << hour << " " << dusk << " " << dawn;
                ASSERT_EQ(fx().IsNight(), toDawn < toDusk) << hour << " " << dusk << " " << dawn;
            }
        }
    }
}

TEST_F(DayNightTest, DuskStepsThroughFourPalettesAndEndsInNight) {
    gSprites->SetCurrentPalette(6);
    fx().StartDusk(3);
    EXPECT_EQ(Palette(), 0) << "the day palette at once";
    EXPECT_EQ(fx().DayNight().framesPerStep, 13);
    EXPECT_TRUE(fx().IsDayNightTransitionRunning());

    const std::vector<int> first = Run(51);
    EXPECT_EQ(Changes(0, first), (std::vector<std::pair<int, int>>{{13, 4}, {26, 5}, {39, 3}}));
    EXPECT_TRUE(fx().IsDayNightTransitionRunning());
    EXPECT_FALSE(fx().IsDay() || fx().IsNight()) << "the hours change only at the end";
    EXPECT_EQ(gAmbienceCalls, 0);

    (void)Run(1);
    EXPECT_FALSE(fx().IsDayNightTransitionRunning());
    EXPECT_TRUE(fx().IsNight());
    EXPECT_FALSE(fx().IsDay());
    EXPECT_EQ(Palette(), 3) << "the night palette stays";
    EXPECT_EQ(fx().DayNight().lastStep, 3);
    EXPECT_EQ(fx().DayNight().transitionFrameCounter, 0);
    EXPECT_EQ(gAmbienceCalls, 1) << "the night loop is chosen once, at the end";

    EXPECT_EQ(Changes(3, Run(100)).size(), 0u);
    EXPECT_EQ(gAmbienceCalls, 1);
}

TEST_F(DayNightTest, EachPaletteChangeRedrawsTheWholeViewAndTheEndNone) {
    // With a redraw pending, a frame of a world not yet loaded draws the blank view and clears
    // the request without stepping day and night.
    const auto clearRedraw = [this] {
        ASSERT_TRUE(mMap->IsFullRedrawRequested());
        (void)mMap->RenderFrame(0, -1, -1, -1, -1);
        ASSERT_FALSE(mMap->IsFullRedrawRequested());
    };
    clearRedraw();
    fx().StartDusk(3);
    EXPECT_TRUE(mMap->IsFullRedrawRequested()) << "the start";
    clearRedraw();
    std::vector<int> redrawFrames;
    for (int frame = 1; frame <= 60; ++frame) {
        fx().AdvanceDayNight();
        if (!mMap->IsFullRedrawRequested()) continue;
        redrawFrames.push_back(frame);
        clearRedraw();
    }
    EXPECT_EQ(redrawFrames, (std::vector<int>{13, 26, 39}));
    EXPECT_TRUE(fx().IsNight());
}

TEST_F(DayNightTest, DawnRunsThePalettesBackwardsAndEndsInDay) {
    fx().SetNight(true);
    fx().StartDawn(3);
    EXPECT_EQ(Palette(), 3) << "the night palette at once";
    const std::vector<int> palettes = Run(51);
    EXPECT_EQ(Changes(3, palettes), (std::vector<std::pair<int, int>>{{13, 5}, {26, 4}, {39, 0}}));
    EXPECT_TRUE(fx().IsNight()) << "still night until the transition ends";
    (void)Run(1);
    EXPECT_TRUE(fx().IsDay());
    EXPECT_FALSE(fx().IsNight());
    EXPECT_EQ(Palette(), 0);
}

TEST_F(DayNightTest, ADawnReplacesARunningDuskFromTheNightPalette) {
    fx().SetDay(true);
    fx().StartDusk(3);
    (void)Run(30);
    ASSERT_EQ(Palette(), 5);
    SetGameTime(12345);
    fx().StartDawn(3);
    EXPECT_EQ(Palette(), 3);
    EXPECT_EQ(fx().DayNight().transition, kDayNightDawn);
    EXPECT_EQ(fx().DayNight().transitionFrameCounter, 0);
    EXPECT_EQ(fx().WeatherRollTime(), 12345) << "a start sets the weather roll's reference time";
    EXPECT_EQ(Changes(3, Run(52)), (std::vector<std::pair<int, int>>{{13, 5}, {26, 4}, {39, 0}}));
    EXPECT_TRUE(fx().IsDay());
    EXPECT_EQ(gAmbienceCalls, 1);
}

TEST_F(DayNightTest, StepLengthComesFromTheUnitsAndStaysAtLeastOneFrame) {
    struct Case {
        int16_t units;
        int16_t framesPerStep;
    };
    const Case cases[] = {{1, 4}, {2, 9}, {3, 13}, {10, 45}, {0, 1}, {-7, 1}, {32767, 32767}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        mEffects = std::make_unique<WorldEffects>();
        gWorldEffects = mEffects.get();
        fx().StartDusk(c.units);
        EXPECT_EQ(fx().DayNight().framesPerStep, c.framesPerStep);
        if (c.framesPerStep <= 13) {
            (void)Run(4 * c.framesPerStep);
            EXPECT_TRUE(fx().IsNight());
        }
    }
}

TEST_F(DayNightTest, TheHourCycleRestartsTheDuskThroughoutTheDuskHour) {
    DayNightState s = Hours(1, 2, 0);
    s.hourLength = 2;
    s.hourCycle = 1;
    ASSERT_TRUE(fx().RestoreDayNight(s));
    // Hour 1: 36 frames with nothing running.
    (void)Run(36);
    EXPECT_EQ(fx().DayNight().hour, 2);
    EXPECT_FALSE(fx().IsDayNightTransitionRunning());
    // Hour 2: a dusk of 4 units starts again on every frame, so its counter never passes 1.
    for (int f = 0; f < 36; ++f) {
        (void)Run(1);
        ASSERT_EQ(fx().DayNight().transitionFrameCounter, 1);
        ASSERT_EQ(Palette(), 0);
    }
    EXPECT_EQ(fx().DayNight().hour, 3);
    EXPECT_EQ(fx().DayNight().framesPerStep, 18);
    // From hour 3 the steps run: 18 frames each after the last restart.
    const std::vector<int> palettes = Run(70);
    EXPECT_EQ(Changes(0, palettes), (std::vector<std::pair<int, int>>{{17, 4}, {35, 5}, {53, 3}}));
    EXPECT_TRUE(fx().IsDayNightTransitionRunning());
    (void)Run(1);
    EXPECT_FALSE(fx().IsDayNightTransitionRunning());
    EXPECT_TRUE(fx().IsNight());
    EXPECT_EQ(fx().DayNight().hourCycle, 0) << "the end of a transition stops the cycle";
    EXPECT_EQ(fx().DayNight().hour, 1);
    (void)Run(200);
    EXPECT_EQ(fx().DayNight().hour, 1);
}

TEST_F(DayNightTest, RestoreRefusesStatesThatWouldHangOrDivideByZero) {
    DayNightState running = Hours(1, 2, 0);
    running.transition = kDayNightDusk;
    running.framesPerStep = 13;
    running.transitionFrameCounter = 20;
    running.lastStep = 1;
    running.palette = 4;
    struct Case {
        const char* name;
        void (*spoil)(DayNightState&);
    };
    const Case cases[] = {
        {"hour 24", [](DayNightState& s) { s.hour = 24; }},
        {"dusk hour 200", [](DayNightState& s) { s.duskHour = 200; }},
        {"dawn hour 255", [](DayNightState& s) { s.dawnHour = 255; }},
        {"transition 3", [](DayNightState& s) { s.transition = 3; }},
        {"step length 0 while running", [](DayNightState& s) { s.framesPerStep = 0; }},
        {"negative step length", [](DayNightState& s) { s.framesPerStep = -4; }},
        {"last step 4", [](DayNightState& s) { s.lastStep = 4; }},
        {"negative transition counter", [](DayNightState& s) { s.transitionFrameCounter = -1; }},
        {"transition counter at the frame that ends it", [](DayNightState& s) { s.transitionFrameCounter = 52; }},
        {"transition counter that the next frame overflows",
         [](DayNightState& s) { s.transitionFrameCounter = 0x7fffffff; }},
        {"palette 8 is past the set", [](DayNightState& s) { s.palette = 8; }},
        {"negative palette", [](DayNightState& s) { s.palette = -1; }},
        {"switch 2", [](DayNightState& s) { s.hourCycle = 2; }},
        {"cycle with hours of no length",
         [](DayNightState& s) {
             s.hourCycle = 1;
             s.hourLength = 0;
         }},
        {"cycle past the end of its hour",
         [](DayNightState& s) {
             s.hourCycle = 1;
             s.hourLength = 2;
             s.hourFrameCounter = 36;
         }},
        {"negative hour counter", [](DayNightState& s) { s.hourFrameCounter = -5; }},
    };
    ASSERT_TRUE(fx().RestoreDayNight(running));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DayNightState bad = running;
        c.spoil(bad);
        EXPECT_FALSE(WorldEffects::IsValidDayNight(bad));
        EXPECT_FALSE(fx().RestoreDayNight(bad));
        EXPECT_EQ(std::memcmp(&fx().DayNight(), &running, sizeof running), 0) << "nothing applied";
    }
    // The palette word is no part of the record: it stays as it was until the restored transition
    // takes its next step, step 2 at its frame 26.
    EXPECT_EQ(Palette(), 0);
    for (int f = 1; f <= 6; ++f) {
        fx().AdvanceDayNight();
        EXPECT_EQ(Palette(), f < 6 ? 0 : 5) << f;
    }
    EXPECT_EQ(fx().DayNightPalette(), 5);
    // The fields of a new game, step length 0 included, are a valid record.
    EXPECT_TRUE(WorldEffects::IsValidDayNight(DayNightState{}));
}

TEST_F(DayNightTest, Message458StartsTheEventsTransitionAndDropsDamagedValues) {
    const GameMessageExecutor handler = FindGameMessageHandler(kEventDawnDuskMessage);
    ASSERT_NE(handler, nullptr);
    struct Case {
        uint8_t dusk;
        int16_t speed;
        bool effects;
        uint8_t transition;   // 0: dropped
        int16_t framesPerStep;
    };
    const Case cases[] = {
        {1, 3, true, kDayNightDusk, 13}, {0, 3, true, kDayNightDawn, 13}, {0, 1, true, kDayNightDawn, 4},
        {1, 0, true, 0, 0},             {0, -2, true, 0, 0},             {1, -32768, true, 0, 0},
        {2, 3, true, 0, 0},             {1, 3, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.dusk) << " " << c.speed << " " << c.effects);
        mEffects = std::make_unique<WorldEffects>();
        gWorldEffects = c.effects ? mEffects.get() : nullptr;
        GameMessage message{};
        message.header.type = kEventDawnDuskMessage;
        EventDawnDuskRecord{c.dusk, c.speed}.Encode(message.payload);
        ResetDroppedMessageCount();
        handler(&message);
        EXPECT_EQ(DroppedMessageCount(), c.transition == 0 ? 1 : 0);
        EXPECT_EQ(mEffects->DayNight().transition, c.transition);
        if (c.transition != 0) {
            EXPECT_EQ(mEffects->DayNight().framesPerStep, c.framesPerStep);
        }
    }
    // The wire layout: the dusk byte, then the speed little-endian.
    uint8_t bytes[kEventDawnDuskRecordSize];
    EventDawnDuskRecord{1, 0x0203}.Encode(bytes);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0x03);
    EXPECT_EQ(bytes[2], 0x02);
    const EventDawnDuskRecord back = EventDawnDuskRecord::Decode(bytes);
    EXPECT_EQ(back.dusk, 1);
    EXPECT_EQ(back.speed, 0x0203);

    // Sent without a session, the event's dusk runs here at once.
    gWorldEffects = mEffects.get();
    SendEventDawnDusk(true, 3);
    EXPECT_EQ(fx().DayNight().transition, kDayNightDusk);
}

}  // namespace
}  // namespace maptest

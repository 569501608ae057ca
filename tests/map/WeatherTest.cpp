// Weather: the count's growth and fade, the host's roll against seeded dice, the streaks drawn
// and put back pixel for pixel without touching the shared generator, the lightning's rhythm,
// chunk "SOLC" and kWeatherStateMessage.

#include "engine/core/GameClock.h"
#include "engine/core/LittleEndian.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/NetSession.h"
#include "net/PlayersTable.h"
#include "net/EventWeatherMessage.h"
#include "net/WeatherMessage.h"
#include "tests/map/MapFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace maptest {
namespace {

// Drives WorldEffects without a running game: tests start a preset, step it frame by frame, and
// compare counts, pixels, palettes, saved bytes or dice with values worked out in the test.
// Particle count is the thread through most of it, since it grows or falls by one per DrawWeather
// and decides volume, strength and thunder. Many tests replace mEffects for each case, and
// gWorldEffects must follow wherever a message handler or roll reaches the effects through the
// global. Options, game speed, the lightning clock and the dropped-message count are shared
// between tests, so SetUp resets them.
class WeatherTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        mEffects = std::make_unique<WorldEffects>();
        gWorldEffects = mEffects.get();
        // The lightning clock is static, not part of a WorldEffects object, so a new object alone
        // would continue the timing of the last test.
        WorldEffects::ResetLightningClock();
        std::memset(gGameOptions, 0, sizeof gGameOptions);
        gGameSpeed = kGameSpeedRealTime;
        ResetDroppedMessageCount();
    }
    void TearDown() override {
        std::memset(gGameOptions, 0, sizeof gGameOptions);
        // The global lets go of the fog before the object it points to is destroyed.
        gFogOfWar = nullptr;
        mFog.reset();
        MapFixture::TearDown();
    }

    // Looks the object up on each call because tests swap mEffects; a reference kept across a swap
    // would dangle.
    WorldEffects& fx() { return *mEffects; }

    // A 1024 x 768 device with a map whose view is filled with a pattern of no black pixels but
    // one black column, so brightening and its exceptions both show.
    void StartScreen() {
        // Call this before starting any weather: it replaces mEffects, so a preset started earlier
        // would be lost.
        StartDevice(2, 565);
        BuildMap(64, 64, true);
        mSprites = std::make_unique<SpriteSet>(8, 1 << 16);
        gSprites = mSprites.get();
        mEffects = std::make_unique<WorldEffects>();
        gWorldEffects = mEffects.get();
        int32_t pitch = 0;
        uint8_t* pixels = mDevice->LockImage(0, nullptr, &pitch);
        ASSERT_NE(pixels, nullptr);
        for (int32_t y = 0; y < mMap->ViewHeightInPixels(); ++y) {
            // The pitch counts bytes and may exceed the visible width, so the row is found on the
            // byte pointer before the cast to 16-bit pixels.
            uint16_t* row = reinterpret_cast<uint16_t*>(pixels + static_cast<intptr_t>(y) * pitch);
            for (int32_t x = 0; x < mMap->ViewWidthInPixels(); ++x) {
                // 0x0841 is red 1, green 2, blue 1 in 5-6-5, so factors 1 to 8 give greys up to 8,
                // 16, 8 with no carry between channels. Neighbours in a row or column differ, so a
                // pixel restored one place off is noticed.
                row[x] = x == 100 ? 0 : static_cast<uint16_t>(0x0841 * ((x + y) % 8 + 1));
            }
        }
        mDevice->UnlockImage(0);
    }

    // The frame's weather steps in the map frame's order (no terrain is drawn in between).
    void Frame() {
        fx().UpdateRainVolume();
        // The erase must come before the draw: each streak keeps the pixels it covers, and drawing
        // first would save old streaks as if they were ground.
        fx().EraseWeatherParticles();
        fx().StepLightning();
        fx().DrawWeather();
    }

    // Uses EXPECT because ASSERT needs a function that returns void. Save writes from the start of
    // an empty file, so the position afterwards is the length.
    std::vector<uint8_t> Saved() {
        FILE* file = std::tmpfile();
        EXPECT_NE(file, nullptr);
        EXPECT_TRUE(fx().Save(file));
        std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
        std::rewind(file);
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
        return bytes;
    }

    std::unique_ptr<WorldEffects> mEffects;
    std::unique_ptr<FogOfWar> mFog;
};

TEST_F(WeatherTest, TheCountGrowsAndFadesOnePerFrameToItsLevels) {
    struct Case {
        const char* name;
        void (WorldEffects::*preset)();
        int grow;                // frames before the stop (or before the second preset)
        void (WorldEffects::*then)();  // a second preset instead of a stop, or null
        int16_t countThen;       // the count the run settles at, or ends at
        bool ends;
    };
    // Any preset started from nothing begins at 30 and aims at 300, whatever its own level. Light
    // rain therefore reaches 30 + 170 = 200 before its stop, and heavy rain arrives at 300 after
    // 270 frames.
    const Case cases[] = {
        {"heavy rain grows to 300, not 512, and stops at once", &WorldEffects::StartHeavyRain, 400, nullptr, 300, true},
        {"light rain stopped at 200 falls to 80", &WorldEffects::StartLightRain, 170, nullptr, 80, true},
        {"light rain over heavy rain falls to 80 and stays", &WorldEffects::StartHeavyRain, 300,
         &WorldEffects::StartLightRain, 80, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mEffects = std::make_unique<WorldEffects>();
        (fx().*c.preset)();
        EXPECT_EQ(fx().ParticleCount(), 30);
        EXPECT_EQ(fx().TargetCount(), 300);
        std::vector<int16_t> counts;
        for (int f = 0; f < c.grow; ++f) {
            fx().DrawWeather();
            counts.push_back(fx().ParticleCount());
        }
        // Only growth is bounded here; the fade has its own check below, where the count may fall
        // by at most one and never rise.
        for (size_t i = 1; i < counts.size(); ++i) ASSERT_LE(counts[i] - counts[i - 1], 1);
        if (c.then != nullptr) {
            (fx().*c.then)();
        } else {
            fx().StopWeather();
        }
        int frames = 0;
        int16_t last = fx().ParticleCount();
        while (fx().IsWeatherActive() && frames < 1000) {
            fx().DrawWeather();
            ASSERT_GE(last - fx().ParticleCount(), 0);
            ASSERT_LE(last - fx().ParticleCount(), 1);
            last = fx().ParticleCount();
            ++frames;
            // Weather that was given a second preset stays active, so the loop would run to its
            // limit; 400 frames are ample for the 220 steps from 300 down to 80.
            if (c.then != nullptr && frames > 400) break;
        }
        EXPECT_EQ(fx().ParticleCount(), c.countThen);
        EXPECT_EQ(fx().IsWeatherActive(), !c.ends);
        if (c.ends && c.countThen == 300) {
            EXPECT_EQ(frames, 1) << "the end level was the target, 300";
        }
    }
}

TEST_F(WeatherTest, APresetWhileFadingKeepsTheFadeAndStartWeatherWhileActiveDoesNothing) {
    fx().StartLightRain();
    for (int f = 0; f < 100; ++f) fx().DrawWeather();
    fx().StopWeather();
    fx().StartHeavyStorm();
    EXPECT_TRUE(fx().IsWeatherFading());
    EXPECT_TRUE(fx().IsStorm());
    // The weather was already running, so the storm aims at its own level, 512, instead of the 300
    // used when starting from nothing.
    EXPECT_EQ(fx().TargetCount(), 512);
    // Type 0 and end level 80 are what light rain left behind, so the refused call must not have
    // written either of them.
    fx().StartWeather(2, 5, 9);
    EXPECT_EQ(fx().WeatherType(), 0);
    EXPECT_EQ(fx().EndLevel(), 80);
}

TEST_F(WeatherTest, CodesVolumeAndStrengthFollowTheState) {
    EXPECT_EQ(fx().WeatherStateCode(), 0);
    EXPECT_EQ(fx().WeatherStrengthClass(), -1);
    fx().SetNight(true);
    EXPECT_EQ(fx().WeatherStateCode(), 7);
    fx().StartHeavyRain();
    EXPECT_EQ(fx().WeatherStateCode(), 8) << "every rain reports as light rain";
    fx().StartMediumStorm();
    // Codes 0 to 6 are day and 7 to 13 night. A medium storm reports as 7 + 4, the light storm,
    // just as every rain reports as 7 + 1.
    EXPECT_EQ(fx().WeatherStateCode(), 11);
    struct Step {
        int frames;
        int32_t volume;
        int8_t strength;
    };
    // From 30 up by one a frame: 49 frames give 79, 50 give 80, 120 give 150.
    const Step steps[] = {{0, 1, 0}, {49, 4, 0}, {1, 5, 1}, {70, 9, 2}};
    for (const Step& s : steps) {
        for (int f = 0; f < s.frames; ++f) fx().DrawWeather();
        EXPECT_EQ(fx().RainVolume(), s.volume);
        EXPECT_EQ(fx().WeatherStrengthClass(), s.strength);
    }
}

TEST_F(WeatherTest, SetWeatherStateTurnsDayAndNightAndPicksThePreset) {
    struct Case {
        int16_t code;
        bool startNight;
        bool weatherBefore;
        bool transition;
        bool active;
        int16_t target;
        bool storm;
    };
    // Within each half, code % 7 gives 0 for clear, 1 to 3 for light to heavy rain, and 4 to 6 for
    // light to heavy storm. Code 9 is 7 + 2, medium rain by night, so starting by day it also
    // begins a transition.
    const Case cases[] = {
        {0, false, false, false, false, 0, false},  // nothing changes on a clear day
        {9, false, false, true, true, 300, false},  // dusk and medium rain from nothing
        {9, false, true, true, true, 150, false},   // medium rain over running weather
        {6, true, true, true, true, 512, true},     // dawn and a heavy storm
        {7, true, true, false, true, 300, false},   // night stays, the weather fades
        {14, false, false, false, false, 0, false}, // outside 0-13
        {-1, false, false, false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        mEffects = std::make_unique<WorldEffects>();
        if (c.startNight) fx().SetNight(true);
        if (c.weatherBefore) fx().StartLightRain();
        const int16_t targetBefore = fx().TargetCount();
        fx().SetWeatherState(c.code);
        EXPECT_EQ(fx().IsDayNightTransitionRunning(), c.transition);
        EXPECT_EQ(fx().IsWeatherActive(), c.active);
        // A clear code sets no target of its own: fading weather keeps its old target, and so does
        // weather that was refused or never started.
        EXPECT_EQ(fx().TargetCount(), c.active ? (c.code % 7 == 0 ? targetBefore : c.target) : targetBefore);
        EXPECT_EQ(fx().IsStorm(), c.storm);
        if (c.code == 7) {
            EXPECT_TRUE(fx().IsWeatherFading());
        }
    }
}

// The roll against an oracle that makes the same draws from a copy of the seed.
int16_t OracleRoll(int16_t code, bool odds, int32_t seed) {
    gRandomSeed = seed;
    gRandomUnseeded = 0;
    const int thresholds[2][4] = {{15, 30, 18, 8}, {12, 25, 20, 10}};
    int column = -1;
    // Stops at the first column that hits, so a later column counts only when the earlier ones
    // missed. The comparison is strict: against 15, a roll of 14 hits and 15 does not.
    for (int n = 0; n < 4 && column < 0; ++n) {
        if (RollDice(1, 100, 0) < thresholds[odds][n]) column = n;
    }
    // Drawn even when no column hit or when its value goes unused; skipping it would leave the
    // seed out of step with RollWeather.
    const int32_t fifth = RollDice(1, 100, 0);
    if (column < 0) return code;
    // The first number in a row is the present state, the other four are the next state for each
    // column. With storm by day (4), the third column gives 5. The -1 occurs only for a clear day
    // and lets the last draw choose: 75 or more brings rain by day, less brings a clear night.
    const int16_t table[6][5] = {{0, 0, 0, -1, 13}, {1, 0, 0, 2, 6},  {4, 0, 0, 5, 6},
                                 {7, 0, 0, 8, 10},  {8, 0, 0, 9, 10}, {11, 1, 8, 12, 13}};
    for (const auto& row : table) {
        if (row[0] == code) return row[column + 1] == -1 ? (fifth >= 75 ? 1 : 7) : row[column + 1];
    }
    return code;
}

TEST_F(WeatherTest, RollWeatherFollowsTheTableWithSeededDice) {
    struct Start {
        const char* name;
        bool night;
        void (WorldEffects::*preset)();
        int16_t code;
    };
    // These six codes are all that WeatherStateCode needs in the table, because any rain or storm
    // reports as the light one.
    const Start starts[] = {{"clear day", false, nullptr, 0},
                            {"rain by day", false, &WorldEffects::StartHeavyRain, 1},
                            {"storm by day", false, &WorldEffects::StartLightStorm, 4},
                            {"clear night", true, nullptr, 7},
                            {"rain by night", true, &WorldEffects::StartMediumRain, 8},
                            {"storm by night", true, &WorldEffects::StartHeavyStorm, 11}};
    int changes = 0;
    for (const Start& s : starts) {
        for (int odds = 0; odds < 2; ++odds) {
            for (int32_t seed = 0; seed < 300; ++seed) {
                SCOPED_TRACE(testing::Message() << s.name << " odds " << odds << " seed " << seed);
                // A fresh object for each seed, or the weather and roll time left by one roll
                // would feed into the next.
                mEffects = std::make_unique<WorldEffects>();
                gWorldEffects = mEffects.get();
                gGameOptions[kGameOptionWeatherOdds] = static_cast<uint8_t>(odds);
                if (s.night) fx().SetNight(true);
                if (s.preset != nullptr) (fx().*s.preset)();
                ASSERT_EQ(fx().WeatherStateCode(), s.code);
                // A clear day with the option off makes no roll at all, so the oracle is not
                // consulted and the seed is not compared.
                const int16_t expected = s.code == 0 && odds == 0 ? int16_t{0} : OracleRoll(s.code, odds, seed);
                const int32_t afterOracle = gRandomSeed;
                // The oracle has used up its draws; going back to the same seed makes RollWeather
                // see the same dice.
                gRandomSeed = seed;
                // The roll time was taken from the clock at construction, so 100000 ms later is
                // the first moment a roll is due.
                fx().RollWeather(gGameTimeMs + 100000);
                if (!(s.code == 0 && odds == 0)) {
                    ASSERT_EQ(gRandomSeed, afterOracle) << "five draws";
                }
                const int16_t now = fx().WeatherStateCode();
                // The message is applied here at once; a rain reports as light rain, a storm as light
                // storm, and the night half changes only when the transition ends.
                const int16_t family = expected % 7 == 0 ? int16_t{0} : expected % 7 <= 3 ? int16_t{1} : int16_t{4};
                if (expected == s.code) {
                    ASSERT_EQ(now, s.code);
                } else {
                    ++changes;
                    const bool night = expected >= 7;
                    // Only a change of half starts a transition: from 1 to 7 it runs, from 1 to 2
                    // it would not.
                    EXPECT_EQ(fx().IsDayNightTransitionRunning(), night != s.night);
                    if (expected % 7 == 0) {
                        // Going from a clear night to a clear day leaves no weather to fade, so
                        // inactive is as good as fading.
                        EXPECT_TRUE(fx().IsWeatherFading() || !fx().IsWeatherActive());
                    } else {
                        EXPECT_EQ(fx().IsStorm(), expected % 7 >= 4);
                        // Compared modulo 7 because the code still carries the old half of the
                        // day: by day, an expected 13 shows as 4 until night has come.
                        EXPECT_EQ(now % 7, family) << expected;
                    }
                }
            }
        }
    }
    // Guards against a run in which nearly every roll kept the weather, which would pass the
    // checks above without testing a change.
    EXPECT_GT(changes, 100);
}

TEST_F(WeatherTest, RollWeatherWaitsPausesAndStaysClearWithoutTheOption) {
    SetGameTime(1000);
    // Built after the clock is set, since the constructor takes the roll time from it.
    mEffects = std::make_unique<WorldEffects>();
    gWorldEffects = mEffects.get();
    EXPECT_EQ(fx().WeatherRollTime(), 1000);
    gGameSpeed = 0;
    // 500000 is long past the due time, yet a paused game only moves the roll time: 1000 + 2 x 55
    // = 1110.
    fx().RollWeather(500000);
    fx().RollWeather(500000);
    EXPECT_EQ(fx().WeatherRollTime(), 1110) << "paused: 55 ms a call";
    gGameSpeed = kGameSpeedRealTime;
    SeedRandom(5);
    const int32_t seed = gRandomSeed;
    // One millisecond short of 1110 + 100000; the next call is exactly on time, so the limit
    // itself counts as due.
    fx().RollWeather(101109);
    EXPECT_EQ(fx().WeatherRollTime(), 1110) << "too early";
    fx().RollWeather(101110);
    EXPECT_EQ(fx().WeatherRollTime(), 201110);
    EXPECT_EQ(gRandomSeed, seed) << "a clear day without the option draws nothing";
    EXPECT_EQ(fx().WeatherStateCode(), 0);
}

TEST_F(WeatherTest, RainLeavesTheSharedGeneratorUntouched) {
    StartScreen();
    // The same generator feeds the weather roll, so a draw made by streaks or lightning would make
    // that outcome depend on how many frames were drawn.
    SeedRandom(1234);
    const int32_t seed = gRandomSeed;
    fx().StartHeavyStorm();
    for (int f = 0; f < 400; ++f) Frame();
    fx().StopWeather();
    for (int f = 0; f < 400 && fx().IsWeatherActive(); ++f) Frame();
    EXPECT_EQ(gRandomSeed, seed);
    EXPECT_FALSE(fx().IsWeatherActive());
}

TEST_F(WeatherTest, StreaksBrightenTheirPixelsAndTheEraseRestoresTheViewExactly) {
    StartScreen();
    const std::vector<uint16_t> before = ViewPixels();
    fx().StartHeavyRain();
    for (int f = 0; f < 300; ++f) Frame();
    ASSERT_EQ(fx().ParticleCount(), 300);
    // Each drawn pixel inside the view is the saved one moved toward white by its shade.
    const int32_t vw = mMap->ViewWidthInPixels();
    const int32_t vh = mMap->ViewHeightInPixels();
    int checked = 0;
    std::vector<uint16_t> expected = before;
    // Undone from the last streak to the first, the reverse of drawing. Where streaks 3 and 9
    // cross, 9 saved a pixel already brightened by 3; only when 3 is put back last does the ground
    // return.
    for (int i = fx().ParticleCount() - 1; i >= 0; --i) {
        const WeatherParticle& p = fx().Particle(i);
        for (int k = 0; k < p.length; ++k) {
            // A streak moves one pixel right for every two rows down, so k = 5 lies 2 right and 5
            // down of its start.
            const int32_t x = p.drawnX + k / 2;
            const int32_t y = p.drawnY + k;
            // Streaks may reach past the view, where there is no screen pixel to compare and the
            // index would leave the vector.
            if (x < 0 || y < 0 || x >= vw || y >= vh) continue;
            expected[static_cast<size_t>(y) * vw + x] = p.saved[k];
        }
    }
    EXPECT_EQ(expected, before) << "the saved pixels are what lay under the streaks";
    for (int i = 0; i < fx().ParticleCount() && checked < 2000; ++i) {
        const WeatherParticle& p = fx().Particle(i);
        for (int k = 0; k < p.length; ++k) {
            const int32_t x = p.drawnX + k / 2;
            const int32_t y = p.drawnY + k;
            // Column 100 is black and is not brightened, so the formula below does not apply
            // there; it is checked separately afterwards.
            if (x < 0 || y < 0 || x >= vw || y >= vh || x == 100) continue;
            // The topmost streak over a pixel decides it; check only pixels no later streak covers.
            bool covered = false;
            for (int j = i + 1; j < fx().ParticleCount() && !covered; ++j) {
                const WeatherParticle& q = fx().Particle(j);
                const int32_t kk = y - q.drawnY;
                covered = kk >= 0 && kk < q.length && q.drawnX + kk / 2 == x;
            }
            // Earlier streaks are ruled out as well, so the pixel under the streak is plain ground
            // and not another streak's result.
            for (int j = 0; j < i && !covered; ++j) {
                const WeatherParticle& q = fx().Particle(j);
                const int32_t kk = y - q.drawnY;
                covered = kk >= 0 && kk < q.length && q.drawnX + kk / 2 == x;
            }
            if (covered) continue;
            const uint16_t under = p.saved[k];
            const int r = under >> 11, g = (under >> 5) & 63, b = under & 31;
            const int s = p.shade;
            // Each channel moves part of the way to its maximum, and a larger shade moves it less.
            // For 0x0841 and a shade of 1, red goes from 1 to 1 + 15 = 16 and green from 2 to 2 +
            // 30 = 32.
            const uint16_t bright =
                static_cast<uint16_t>(((r + ((31 - r) >> s)) << 11) | ((g + ((63 - g) >> s)) << 5) | (b + ((31 - b) >> s)));
            ASSERT_EQ(BackPixel(x, y), bright) << i << " " << k;
            ++checked;
        }
    }
    // So many pixels are skipped above that the test must prove it compared a fair number.
    EXPECT_GT(checked, 500);
    for (int32_t y = 0; y < vh; ++y) ASSERT_EQ(BackPixel(100, y), 0) << "black stays black";
    fx().EraseWeatherParticles();
    EXPECT_EQ(ViewPixels(), before);
}

TEST_F(WeatherTest, LightningFlashesForTenTicksAfterItsWaitAndNotUnderFog) {
    StartScreen();
    fx().SeedWeatherRandom(99);
    fx().StartHeavyStorm();
    // Growth from 30 takes 270 frames to reach 300, the count on which the expected waits depend.
    for (int f = 0; f < 270; ++f) fx().DrawWeather();
    ASSERT_EQ(fx().ParticleCount(), 300);
    // Flash periods: 30 frames each, separated by waits of 13-87 ticks (count 300: d75 + 12).
    std::vector<int> starts;
    std::vector<int> ends;
    bool flashing = false;
    int flashPalette = 0;
    for (int f = 0; f < 6000; ++f) {
        fx().StepLightning();
        // Flashing starts out false, so the first change is a start and ends[i] belongs to
        // starts[i]. The run may stop inside a flash, which leaves one start without an end.
        if (fx().IsFlashing() != flashing) (fx().IsFlashing() ? starts : ends).push_back(f);
        flashing = fx().IsFlashing();
        if (flashing && gSprites->GetCurrentPalette() == kLightningPalette) ++flashPalette;
    }
    // The longest cycle is 87 ticks of three frames plus 30 frames of flash, 291 in all, so 20 of
    // them need 5820 of the 6000 frames.
    ASSERT_GE(starts.size(), 20u);
    for (size_t i = 0; i < ends.size(); ++i) EXPECT_EQ(ends[i] - starts[i], 30);
    for (size_t i = 1; i < starts.size(); ++i) {
        const int ticks = (starts[i] - ends[i - 1]) / 3;
        EXPECT_GE(ticks, 13);
        EXPECT_LE(ticks, 87);
    }
    // Nine ticks of three frames each roll the flash palette at 300/800.
    const double share = static_cast<double>(flashPalette) / (27.0 * static_cast<double>(ends.size()));
    EXPECT_NEAR(share, 0.375, 0.08);
    EXPECT_EQ(std::strncmp(fx().ThunderFile(), "SoundFX\\Weather\\Lightning", 25), 0);

    mFog = std::make_unique<FogOfWar>(true, false, 64, 64);
    gFogOfWar = mFog.get();
    const bool wasFlashing = fx().IsFlashing();
    // 600 frames outlast both a flash of 30 and the longest wait of 261, so a clock that still ran
    // would have changed the state.
    for (int f = 0; f < 600; ++f) {
        fx().StepLightning();
        ASSERT_EQ(fx().IsFlashing(), wasFlashing) << "the fog holds the lightning still";
    }
}

TEST_F(WeatherTest, ThunderNamesFollowTheStrength) {
    struct Case {
        void (WorldEffects::*preset)();
        int frames;
        const char* letters;
    };
    // The count reached decides the letters, not the preset alone: from 30 these frames lead to
    // 70, 130 and 300, which are strength classes 0, 1 and 2.
    const Case cases[] = {{&WorldEffects::StartLightStorm, 40, "L"},
                          {&WorldEffects::StartMediumStorm, 100, "LM"},
                          {&WorldEffects::StartHeavyStorm, 300, "HLM"}};
    for (const Case& c : cases) {
        mEffects = std::make_unique<WorldEffects>();
        WorldEffects::ResetLightningClock();
        (fx().*c.preset)();
        for (int f = 0; f < c.frames; ++f) fx().DrawWeather();
        std::string seen;
        for (int f = 0; f < 30000; ++f) {
            const bool was = fx().IsFlashing();
            fx().StepLightning();
            if (!was && fx().IsFlashing()) {
                const std::string name = fx().ThunderFile();
                // 25 characters of path and stem, a strength letter at 25, a digit at 26 and four
                // for the extension make 31.
                ASSERT_EQ(name.size(), 31u) << name;
                ASSERT_EQ(name.substr(0, 25), "SoundFX\\Weather\\Lightning");
                ASSERT_TRUE(name[26] == '1' || name[26] == '2') << name;
                ASSERT_EQ(name.substr(27), ".wav");
                if (seen.find(name[25]) == std::string::npos) seen += name[25];
            }
        }
        // The order in which letters turn up depends on the dice, so they are sorted before the
        // comparison.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, c.letters);
    }
}

TEST_F(WeatherTest, SolcRoundTripsAndRefusesDamagedRecordsWhole) {
    fx().SetNight(true);
    fx().StartMediumStorm();
    for (int f = 0; f < 90; ++f) fx().DrawWeather();
    const std::vector<uint8_t> bytes = Saved();
    // Eight bytes of tag and size come before the 44-byte record, and the size field counts all
    // 52. Offsets written as 8 + n below are therefore n within the record.
    ASSERT_EQ(bytes.size(), 52u);
    EXPECT_EQ(std::memcmp(bytes.data(), "SOLC", 4), 0);
    EXPECT_EQ(LoadU32(bytes.data() + 4), 52u);
    EXPECT_EQ(LoadI16(bytes.data() + 8 + 8), 120);
    EXPECT_EQ(bytes[8 + 41], 255);

    auto fresh = std::make_unique<WorldEffects>();
    // LoadRecord takes the record without its header. Saving the loaded object again and comparing
    // bytes also covers fields that have no accessor.
    ASSERT_TRUE(fresh->LoadRecord(bytes.data() + 8, 44));
    std::swap(mEffects, fresh);
    EXPECT_EQ(Saved(), bytes);
    EXPECT_TRUE(fx().IsNight());
    EXPECT_TRUE(fx().IsStorm());
    EXPECT_EQ(fx().WeatherStateCode(), 11);

    struct Damage {
        const char* name;
        int offset;
        int width;
        int32_t value;
    };
    // Offsets count from the start of the record. Each case spoils one field of a record that was
    // just loaded successfully, so a refusal can only come from that field.
    const Damage damages[] = {
        {"count above the 600 slots", 8, 2, 601},   {"negative count", 8, 2, -1},
        {"target above the 600 slots", 2, 2, 700},  {"negative target", 2, 2, -5},
        {"end level above the slots", 38, 2, 1000}, {"active flag 2", 0, 1, 2},
        {"type 4", 1, 1, 4},                        {"palette shown 8", 28, 4, 8},
        {"growth rate 0", 40, 1, 0},                {"hour 24", 19, 1, 24},
        {"dusk hour 200", 20, 1, 200},              {"dawn hour 30", 21, 1, 30},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        std::vector<uint8_t> record(bytes.begin() + 8, bytes.end());
        if (d.width == 1) record[d.offset] = static_cast<uint8_t>(d.value);
        if (d.width == 2) StoreI16(record.data() + d.offset, static_cast<int16_t>(d.value));
        if (d.width == 4) StoreI32(record.data() + d.offset, d.value);
        auto clear = std::make_unique<WorldEffects>();
        EXPECT_FALSE(clear->LoadRecord(record.data(), record.size()));
        EXPECT_FALSE(clear->IsWeatherActive());
        // The record describes a storm by night, code 11, so a 0 here shows that no field was
        // taken over before the bad one was found.
        EXPECT_EQ(clear->WeatherStateCode(), 0) << "nothing applied";
    }
    auto clear = std::make_unique<WorldEffects>();
    EXPECT_FALSE(clear->LoadRecord(bytes.data() + 8, 43)) << "short";
    FILE* file = std::tmpfile();
    // Load expects the file to stand after the header, so only record bytes are written, and 20 of
    // the 44 make it end too early.
    std::fwrite(bytes.data() + 8, 1, 20, file);
    std::rewind(file);
    EXPECT_FALSE(clear->Load(file));
    std::fclose(file);
}

TEST_F(WeatherTest, MessageFiveElevenIsAppliedOrDroppedAndCounted) {
    struct Case {
        int16_t code;
        bool applied;
    };
    // 0 and 13 are the ends of the accepted range. Code 0 on a clear day changes nothing but still
    // counts as applied.
    const Case cases[] = {{3, true}, {13, true}, {0, true}, {14, false}, {-1, false}, {32767, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        mEffects = std::make_unique<WorldEffects>();
        gWorldEffects = mEffects.get();
        ResetDroppedMessageCount();
        GameMessage message{};
        message.header.type = kWeatherStateMessage;
        StoreI16(message.payload, c.code);
        GameMessageExecutor handler = FindGameMessageHandler(kWeatherStateMessage);
        ASSERT_NE(handler, nullptr);
        handler(&message);
        EXPECT_EQ(DroppedMessageCount(), c.applied ? 0 : 1);
        if (c.code == 3) {
            EXPECT_TRUE(fx().IsWeatherActive());
        }
        if (c.code == 13) {
            EXPECT_TRUE(fx().IsStorm());
        }
    }
    gWorldEffects = nullptr;
    ResetDroppedMessageCount();
    GameMessage message{};
    // Code 2 is acceptable in itself, so the missing effects are the only reason for the drop.
    StoreI16(message.payload, 2);
    FindGameMessageHandler(kWeatherStateMessage)(&message);
    EXPECT_EQ(DroppedMessageCount(), 1) << "no world effects to apply it to";
}

TEST_F(WeatherTest, EventWeatherStartsItsPresetAndTheStopFades) {
    struct Case {
        uint8_t lightning;
        int16_t strength;
        bool applied;
        bool storm;
    };
    // Any lightning value other than 0 means a storm, hence the 7. Strength must be 0 to 2.
    const Case cases[] = {{0, 0, true, false}, {0, 2, true, false}, {7, 1, true, true},
                          {1, 2, true, true},  {0, 3, false, false}, {1, -1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.lightning) << " " << c.strength);
        mEffects = std::make_unique<WorldEffects>();
        gWorldEffects = mEffects.get();
        // Medium rain from nothing aims at 300, so a dropped message leaves 300, while an applied
        // one finds weather running and sets its own level.
        fx().StartMediumRain();
        ResetDroppedMessageCount();
        GameMessage message{};
        EventWeatherRecord{c.lightning, c.strength}.Encode(message.payload);
        FindGameMessageHandler(kEventWeatherMessage)(&message);
        EXPECT_EQ(DroppedMessageCount(), c.applied ? 0 : 1);
        EXPECT_EQ(fx().IsStorm(), c.storm);
        const int16_t levels[] = {80, 150, 512};
        // The array is read only for applied cases; strengths 3 and -1 would index outside it.
        EXPECT_EQ(fx().TargetCount(), c.applied ? levels[c.strength] : 300) << "a preset from nothing aims at 300";
    }
    // The last case was dropped, so its medium rain is still running and gives the stop something
    // to fade.
    GameMessage stop{};
    FindGameMessageHandler(kEventStopWeatherMessage)(&stop);
    EXPECT_TRUE(fx().IsWeatherFading());
}

}  // namespace
}  // namespace maptest

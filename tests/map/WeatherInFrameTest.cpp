// Weather against the rest of the map frame: the erase after a scroll has moved the picture, a
// storm cut off in the middle of a flash, and the circle switch of a restored "SOLC" record.

#include "tests/map/MapFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace maptest {
namespace {

class WeatherInFrameTest : public MapFixture {
protected:
    void TearDown() override {
        gWorldEffects = nullptr;
        mEffects.reset();
        MapFixture::TearDown();
    }

    void NewEffects() {
        mEffects = std::make_unique<WorldEffects>();
        gWorldEffects = mEffects.get();
        WorldEffects::ResetLightningClock();
    }

    void Frame() { ASSERT_TRUE(mMap->RenderFrame(0, -1, -1, -1, -1)); }

    static int CountDifferent(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i] ? 1 : 0;
        return n;
    }

    std::unique_ptr<WorldEffects> mEffects;
};

// The scroll copies the back buffer, streaks and all; the next erase must put the saved pixels
// back where the streaks were carried, or brightened ghosts stay on the ground.
TEST_F(WeatherInFrameTest, TheEraseAfterAScrollLeavesNoStreakOnTheGround) {
    StartDevice();
    for (int i = 1; i <= 6; ++i) mTerrain.SetPatternPicture(i, i);
    BuildMap(64, 64);
    for (int32_t by = 0; by < 7; ++by) {
        for (int32_t bx = 0; bx < 7; ++bx) mMap->PlacePiece(bx * 10, by * 10, static_cast<int16_t>(1 + (bx * 3 + by * 5) % 6));
    }
    ASSERT_EQ(mMap->ReadScenarioChunk("ENDX", nullptr, 0, false), 0);
    struct Case {
        int32_t dx, dy;
    } cases[] = {{3, 0}, {-2, 0}, {0, 2}, {0, -1}, {4, 3}, {-3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scroll by " << c.dx << "," << c.dy);
        NewEffects();
        mEffects->SeedWeatherRandom(17);
        mEffects->StartHeavyRain();
        mMap->PlaceView(20, 20);
        mMap->RequestFullRedraw();
        for (int f = 0; f < 60; ++f) Frame();
        mMap->SetViewOrigin(20 + c.dx, 20 + c.dy);
        mMap->CommitViewOrigin();
        Frame();
        // This frame's streaks off again: what is left must be the ground alone.
        mEffects->EraseWeatherParticles();
        const std::vector<uint16_t> rainless = ViewPixels();
        gWorldEffects = nullptr;
        mMap->RequestFullRedraw();
        Frame();
        const std::vector<uint16_t> ground = ViewPixels();
        EXPECT_EQ(CountDifferent(rainless, ground), 0);
        // And without a scroll the same holds, frame after frame.
        gWorldEffects = mEffects.get();
        for (int f = 0; f < 5; ++f) Frame();
        mEffects->EraseWeatherParticles();
        EXPECT_EQ(CountDifferent(ViewPixels(), ground), 0) << "no scroll";
    }
}

// A storm that stops being one while a flash period runs must not leave the flash palette on.
TEST_F(WeatherInFrameTest, AStormCutOffInAFlashPutsTheDayNightPaletteBack) {
    StartDevice();
    BuildMap(64, 64);
    mSprites = std::make_unique<SpriteSet>(8, 1 << 16);
    gSprites = mSprites.get();
    struct Case {
        const char* name;
        bool night;
        std::function<void(WorldEffects&)> cut;
    };
    const Case cases[] = {
        {"the storm turns to rain", false, [](WorldEffects& fx) { fx.StartLightRain(); }},
        {"the storm's fade ends", false,
         [](WorldEffects& fx) {
             fx.StopWeather();
             for (int f = 0; f < 1000 && fx.IsWeatherActive(); ++f) fx.DrawWeather();
             ASSERT_FALSE(fx.IsWeatherActive());
         }},
        {"message 511 brings rain by night", true, [](WorldEffects& fx) { fx.SetWeatherState(8); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewEffects();
        gSprites->SetCurrentPalette(0);
        mEffects->SeedWeatherRandom(5);
        if (c.night) mEffects->SetNight(true);
        mEffects->StartHeavyStorm();
        for (int f = 0; f < 270; ++f) mEffects->DrawWeather();
        int f = 0;
        while (f < 20000 && !(mEffects->IsFlashing() && gSprites->GetCurrentPalette() == kLightningPalette)) {
            mEffects->StepLightning();
            ++f;
        }
        ASSERT_LT(f, 20000) << "no flash palette shown";
        const int32_t dayNight = mEffects->DayNightPalette();
        ASSERT_NE(dayNight, kLightningPalette);
        c.cut(*mEffects);
        // A frame without the effects clears the map's redraw request.
        gWorldEffects = nullptr;
        Frame();
        gWorldEffects = mEffects.get();
        ASSERT_FALSE(mMap->IsFullRedrawRequested());
        mEffects->StepLightning();
        EXPECT_FALSE(mEffects->IsFlashing());
        EXPECT_EQ(gSprites->GetCurrentPalette(), dayNight);
        EXPECT_EQ(mEffects->PaletteShown(), dayNight);
        EXPECT_TRUE(mMap->IsFullRedrawRequested()) << "the palette changed over the whole view";
        // A storm later still flashes in whole periods of ten ticks.
        mEffects->StartHeavyStorm();
        int start = -1;
        for (f = 0; f < 20000; ++f) {
            const bool was = mEffects->IsFlashing();
            mEffects->StepLightning();
            if (!was && mEffects->IsFlashing()) start = f;
            if (was && !mEffects->IsFlashing() && start >= 0) break;
        }
        EXPECT_EQ(f - start, 30);
    }
}

TEST_F(WeatherInFrameTest, ARestoredRecordLeavesTheUnitCirclesOff) {
    auto saved = std::make_unique<WorldEffects>();
    saved->ShowUnitCircles(0, nullptr);
    saved->StartLightRain();
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(saved->Save(file));
    std::rewind(file);
    uint8_t head[8] = {};
    ASSERT_EQ(std::fread(head, 1, sizeof head, file), sizeof head);
    const long recordStart = std::ftell(file);
    uint8_t record[kWeatherRecordSize] = {};
    ASSERT_EQ(std::fread(record, 1, sizeof record, file), sizeof record);
    EXPECT_EQ(record[42], 1) << "the switch is saved";
    for (bool shownBefore : {false, true}) {
        SCOPED_TRACE(shownBefore);
        auto loaded = std::make_unique<WorldEffects>();
        if (shownBefore) loaded->ShowUnitCircles(0, nullptr);
        std::fseek(file, recordStart, SEEK_SET);
        ASSERT_TRUE(loaded->Load(file));
        EXPECT_FALSE(loaded->AreUnitCirclesShown());
        EXPECT_TRUE(loaded->IsWeatherActive());
        loaded->StopWeatherSounds();
    }
    std::fclose(file);
    saved->StopWeatherSounds();
}

}  // namespace
}  // namespace maptest

// The distance and pan tables of the scene and the steps a map position maps to.

#include "audio/world/SceneSound.h"
#include "engine/core/DisplayWidth.h"
#include "engine/core/Options.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "map/SceneSoundHooks.h"
#include "map/UnitSoundEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class SceneSoundTablesTest : public ::testing::Test {
protected:
    // No sound layer is started: the tables and steps are worked out from the options, the map
    // view and the display width alone. The hooks go in before the scene is made, since the pan
    // table test reads a scene on which nothing more was called.
    void SetUp() override {
        InstallSceneSounds();
        gOptions = OptionsBlock{};
        gOptions.soundVolume = 127;
        CentreView(100, 100);
        gMap = &mMap;
        mScene = std::make_unique<Scene>();
        gScene = mScene.get();
    }
    void TearDown() override {
        gScene = nullptr;
        gMap = nullptr;
        // The pan test changes the width, and it is a global that later tests read.
        gDisplayWidth = 800;
        gOptions = OptionsBlock{};
        gSceneSoundHooks = SceneSoundHooks{};
        gUnitSoundEventSink = nullptr;
    }
    // Returns a copy because each build overwrites the scene's one table; only so can the tables
    // of two volumes be compared in one expectation.
    std::vector<int16_t> VolumeTable(int16_t volume) {
        gOptions.soundVolume = volume;
        mScene->BuildVolumeTable();
        const int16_t* table = mScene->SoundState().volumeTable;
        return std::vector<int16_t>(table, table + kSceneVolumeSteps);
    }

    // The asserts make sure the view was not clamped at a map edge, which would shift the expected
    // steps.
    void CentreView(int32_t column, int32_t row) {
        mMap.PlaceView(column - mMap.ViewWidthInTiles() / 2, row - mMap.ViewHeightInTiles() / 2);
        ASSERT_EQ(mMap.ViewCenterX(), column);
        ASSERT_EQ(mMap.ViewCenterY(), row);
    }

    // A map whose terrain is not loaded still has its view.
    Map mMap{0, 0, 800, 600, 0, 0, 800, 450, 200, 200};
    std::unique_ptr<Scene> mScene;
};

TEST_F(SceneSoundTablesTest, VolumeTableFollowsTheEffectsVolume) {
    const std::vector<int16_t> full = VolumeTable(127);
    // The values fit (125 - 5 * step) * volume / 127, cut to a whole number. At volume 89, step 1
    // is 120 * 89 / 127 = 84.09, so 84. The last entry is forced to 0 instead of following the
    // slope.
    EXPECT_EQ(full[0], 124);  // just below 125: the scale is a hair under 1/127
    EXPECT_EQ(full[1], 119);
    EXPECT_EQ(full[2], 114);
    EXPECT_EQ(full[22], 14);
    EXPECT_EQ(full[23], 9);
    EXPECT_EQ(full[24], 0);

    const std::vector<int16_t> lower = VolumeTable(89);
    EXPECT_EQ(lower[0], 87);
    EXPECT_EQ(lower[1], 84);
    EXPECT_EQ(lower[2], 80);

    for (int16_t v : VolumeTable(0)) EXPECT_EQ(v, 0);
    // An options file with a volume out of range must not give negative or oversized levels.
    EXPECT_EQ(VolumeTable(-40), VolumeTable(0));
    EXPECT_EQ(VolumeTable(5000), VolumeTable(127));
}

TEST_F(SceneSoundTablesTest, PanTableRisesByThreeAndTwo) {
    const float* pan = mScene->SoundState().panTable;
    // Even steps are 3 plus 5 for each pair before them, odd steps 5 plus the same: step 48 is 3 +
    // 24 * 5 = 123 and step 49 is 125. Whole numbers this small are exact in a float, so plain
    // equality works.
    EXPECT_EQ(pan[0], 3.0f);
    EXPECT_EQ(pan[1], 5.0f);
    EXPECT_EQ(pan[2], 8.0f);
    EXPECT_EQ(pan[3], 10.0f);
    EXPECT_EQ(pan[24], 63.0f);
    EXPECT_EQ(pan[25], 65.0f);
    EXPECT_EQ(pan[48], 123.0f);
    EXPECT_EQ(pan[49], 125.0f);
}

TEST_F(SceneSoundTablesTest, DistanceStepIsTheLargerAxisDistanceCapped) {
    struct Case {
        int32_t column, row, step;
    } cases[] = {{100, 100, 0}, {103, 98, 3}, {97, 110, 10}, {124, 100, 24}, {100, 76, 24}, {60, 190, 24}};
    // (103, 98) is 3 columns and 2 rows away, so its step is 3. (60, 190) is 90 rows away and is
    // capped at 24, which keeps the index inside the volume table.
    for (const Case& c : cases) EXPECT_EQ(mScene->VolumeIndexAt(c.column, c.row), c.step) << c.column << "," << c.row;
    // 24 steps away is the silent entry.
    EXPECT_EQ(mScene->SoundState().volumeTable[mScene->VolumeIndexAt(124, 100)], 0);
}

TEST_F(SceneSoundTablesTest, PanStepsAroundTheViewCentre) {
    struct Case {
        int32_t width, centre, column, positional, reply;
    } cases[] = {
        {800, 100, 75, 0, 0},     {800, 100, 124, 49, 49},  {800, 100, 100, 25, 25},
        {800, 100, 87, 12, 0},    {800, 100, 88, 13, 8},    {800, 100, 96, 21, 16},
        {800, 100, 97, 22, 22},   {800, 100, 105, 30, 35},  {800, 100, 110, 35, 40},
        {800, 100, 111, 36, 49},  {800, 100, 112, 37, 37},  {800, 100, 10, 0, 0},
        {1024, 100, 100, 30, 25}, {1024, 100, 70, 0, 0},    {1024, 100, 119, 49, 44},
        // With the centre exactly at the half-width the plain distance is used on both sides.
        {800, 25, 20, 5, 5},      {800, 25, 30, 5, 5},      {1024, 30, 25, 5, 15},
    };
    // At width 800 the positional step is the column minus the centre plus 25, held to 0 to 49:
    // column 87 gives 12 and column 10 gives 0. At 1024 it is plus 30. The reply step leaves
    // column 97 at 22 but moves 96 from 21 to 16 and 105 from 30 to 35, so replies lean further to
    // the side. It changes again further out, where 111 jumps to 49 and 112 is back at 37.
    for (const Case& c : cases) {
        gDisplayWidth = c.width;
        CentreView(c.centre, 100);
        EXPECT_EQ(PanIndexAt(c.column), c.positional) << c.width << " " << c.centre << " " << c.column;
        EXPECT_EQ(PanIndexForColumn(c.column), c.reply) << c.width << " " << c.centre << " " << c.column;
    }
}

}  // namespace

// The content kit's graphics definition against the real loaders: every picture it names loads,
// in both pixel layouts, and the cursor and font records point at pictures that hold them.

#include "tests/engine/gfx/ImageTestFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gfxtest::DeviceTest;

// The parameter is the screen's pixel layout, 565 or 555, which StartOnGameData hands on to
// StartOn. Both tests therefore run once per layout.
class ImageContentTest : public DeviceTest, public ::testing::WithParamInterface<int> {
protected:
    // A failed ASSERT in here ends just this function, so the tests call it inside
    // ASSERT_NO_FATAL_FAILURE to stop as well. The roots are set before StartOn, which keeps roots
    // it finds and would otherwise point at the empty temporary folder.
    void StartOnGameData() {
        // A user folder of its own keeps parallel runs from seeing each other's window.
        mRoots = std::make_unique<ScopedFileRoots>(GameDataFolder(), mFolder.Path());
        // No entries were added, so StartOn does not look for Pics.xcr. It creates mArchives,
        // which is why the game's archives are opened after it.
        StartOn("Vel4Gfx.xcg", GetParam(), 14000000);
        // As the shell opens them: the language archives are also found by their file names.
        ASSERT_GE(mArchives->OpenArchive("GlobalPict.xcr", false, false), 0);
        ASSERT_GE(mArchives->OpenArchive("English\\GamePicts.xcr", false, true), 0);
        ASSERT_GE(mArchives->OpenArchive("HeroFaces.xcr", false, false), 0);
    }
};

}  // namespace

TEST_P(ImageContentTest, EveryImageOfTheDefinitionLoads) {
    ASSERT_NO_FATAL_FAILURE(StartOnGameData());
    ASSERT_GE(Device().GetImageCount(), 486);
    // A blank surface would load too, so these pictures must also name an archive entry.
    for (const int32_t n : {3, 1, 56, 58, 57, 279, 280, 281, 322, 399, 336, 374, 387}) {
        EXPECT_TRUE(Device().EnsureImage(n)) << n << ": error " << Device().GetError();
        EXPECT_NE(Device().GetImageRecord(n)->entryName[0], '\0') << n;
    }
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(Device().GetImageSize(486, &width, &height));
    EXPECT_GT(width, 0);
    EXPECT_LE(width, 640);
    EXPECT_LE(height, 480);
    for (int32_t n = 1; n <= Device().GetImageCount(); ++n) {
        // A copy, so the checks below use the record as it stood before the load.
        const ImageRecord record = *Device().GetImageRecord(n);
        ASSERT_TRUE(Device().EnsureImage(n)) << n << " (" << record.entryName << "): error " << Device().GetError();
        const ImageSurface* entry = Device().GetImageSurface(n);
        // An entry without a surface has no colour key to compare and is passed over.
        if (record.keyed && entry->surface != nullptr) {
            EXPECT_EQ(entry->surface->ColorKey(), GetParam() == 555 ? kColourKey555 : kColourKey565) << n;
        }
        // Unloading in step keeps the whole catalogue from piling up in memory. It also releases
        // the pictures loaded by the first loop, so the total below must come back to zero.
        EXPECT_TRUE(Device().UnloadImage(n));
    }
    EXPECT_EQ(Device().GetImageMemoryInUse(), 0);
}

TEST_P(ImageContentTest, CursorAndFontRecordsPointAtTheirPictures) {
    ASSERT_NO_FATAL_FAILURE(StartOnGameData());
    ASSERT_GE(Device().GetCursorCount(), 5);
    EXPECT_TRUE(Device().GetCursorState().initialised);
    for (int32_t c = 1; c <= 5; ++c) {
        const CursorRecord& cursor = *Device().GetCursorRecord(c);
        ASSERT_GE(cursor.frameCount, 1) << c;
        ASSERT_TRUE(Device().EnsureImage(cursor.image)) << c;
        EXPECT_TRUE(Device().GetImageRecord(cursor.image)->keyed) << c;
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_TRUE(Device().GetImageSize(cursor.image, &width, &height));
        for (int32_t k = 0; k < cursor.frameCount; ++k) {
            const XcgFrame& frame = cursor.frames[k];
            // A frame may end exactly at the picture's edge, so equality passes. The hot spot is a
            // pixel inside the frame and must stay below its size.
            EXPECT_LE(frame.sourceX + cursor.frameWidth, width) << c << "/" << k;
            EXPECT_LE(frame.sourceY + cursor.frameHeight, height) << c << "/" << k;
        }
        EXPECT_GE(cursor.hotSpotX, 0);
        EXPECT_LT(cursor.hotSpotX, cursor.frameWidth);
        EXPECT_LT(cursor.hotSpotY, cursor.frameHeight);
    }
    ASSERT_GE(Device().GetFontCount(), 14);
    for (int32_t f = 1; f <= Device().GetFontCount(); ++f) {
        const int32_t image = Device().GetFontRecord(f)->image;
        EXPECT_TRUE(Device().EnsureImage(image)) << f;
        EXPECT_TRUE(Device().GetImageRecord(image)->keyed) << f;
    }
    // The start-up shape shows on the screen with the frame.
    Device().SetCursorShape(2);
    ASSERT_TRUE(PlatformSetCursorPos(300, 200));
    ASSERT_TRUE(Device().DrawCursor(0));
    // A full redraw may be flagged with no rectangles listed, so either sign of a change is
    // accepted.
    EXPECT_FALSE(Device().GetDirtyRects().count == 0 && !Device().GetDirtyRects().fullRedraw);
    ASSERT_TRUE(Device().RestoreUnderCursor());
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, ImageContentTest, ::testing::Values(565, 555));

/*
 * Checks how the device loads, locks, evicts, restores and re-sources the images of its catalogue.
 * A test adds entries to an archive, builds a definition whose images name them, and then calls
 * Start. Images are numbered from 1 in the order of the definition; 0 is the screen, and the
 * number after the last image is the scratch image. EnsureImage loads an image on demand, and the
 * tests read the result from its surface record, the device's error and detail, and the count of
 * image memory. That state carries over from call to call, so the order of steps within a test
 * matters.
 */
#include "tests/engine/gfx/ImageTestFixture.h"

#include "engine/gfx/IndexedPicture.h"
#include "platform/display/DisplayDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gfxtest::BmpLayout;
using gfxtest::DeviceTest;
using gfxtest::MakeBmp;
using gfxtest::MakeTvb;
using gfxtest::TestDefinition;
using gfxtest::TestImage;

std::vector<uint8_t> SolidBmp(int32_t width, int32_t height, uint32_t rgb, int32_t bits = 24) {
    BmpLayout recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.bits = bits;
    // The cast comes before the product, so the pixel count is worked out in size_t and not in 32
    // bits.
    recipe.pixels.assign(static_cast<size_t>(width) * height, rgb);
    return MakeBmp(recipe);
}

// Names no archive entry, which makes the image an empty surface of the given size. At two bytes a
// pixel, the size sets exactly how much memory a test uses.
TestImage Blank(int32_t width, int32_t height, int32_t keepClass = 2, bool evictable = true) {
    TestImage image;
    image.width = width;
    image.height = height;
    image.keepClass = keepClass;
    image.evictable = evictable;
    return image;
}

// Leaves width and height alone, since they come from the picture once it is loaded.
TestImage Picture(const std::string& entry, int32_t keepClass = 2, bool evictable = true, bool keyed = false) {
    TestImage image;
    image.entry = entry;
    image.keepClass = keepClass;
    image.evictable = evictable;
    image.keyed = keyed;
    return image;
}

class ImageCatalogueTest : public DeviceTest {};

}  // namespace

TEST_F(ImageCatalogueTest, TheLastThreeLettersOfTheEntryPickTheLoader) {
    AddEntry("a.bmp", SolidBmp(3, 2, 0xFF0000));
    AddEntry("B.BMP", SolidBmp(3, 2, 0xFF0000));
    AddEntry("c.tvb", MakeTvb(5, 4, {}));
    AddEntry("D.TvB", MakeTvb(5, 4, {}));
    // The content is a valid bitmap, so only the name can make it fail. The entry "mp" below is
    // too short to have three last letters.
    AddEntry("e.png", SolidBmp(3, 2, 0xFF0000));
    AddEntry("mp", SolidBmp(3, 2, 0xFF0000));
    Start(gfxtest::WithImages({Picture("a.bmp"), Picture("B.BMP"), Picture("c.tvb"), Picture("D.TvB"), Picture("e.png"),
                               Picture("mp"), Blank(7, 6)}));
    struct Case {
        int32_t image;
        int32_t kind;
        int32_t width;
        int32_t height;
    };
    const Case loaded[] = {{1, kImageKindBitmap, 3, 2},
                           {2, kImageKindBitmap, 3, 2},
                           {3, kImageKindIndexed, 5, 4},
                           {4, kImageKindIndexed, 5, 4},
                           {7, kImageKindBlank, 7, 6}};
    for (const Case& c : loaded) {
        int32_t width = 0;
        int32_t height = 0;
        // GetImageSize loads the image itself, so no EnsureImage is needed, and the surface record
        // may be read only after it.
        ASSERT_TRUE(Device().GetImageSize(c.image, &width, &height)) << c.image;
        EXPECT_EQ(Device().GetImageSurface(c.image)->kind, c.kind) << c.image;
        EXPECT_EQ(width, c.width) << c.image;
        EXPECT_EQ(height, c.height) << c.image;
    }
    for (const int32_t image : {5, 6}) {
        // Preset to -1, so the zeros below prove that a failed call writes both values.
        int32_t width = -1;
        int32_t height = -1;
        EXPECT_FALSE(Device().GetImageSize(image, &width, &height));
        EXPECT_EQ(Device().GetError(), kGfxErrorBadPicture);
        EXPECT_EQ(Device().GetErrorDetail(), image);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        EXPECT_FALSE(Device().GetImageSurface(image)->loaded);
    }
    // Neither the screen nor the scratch image is loaded from the catalogue.
    EXPECT_TRUE(Device().EnsureImage(0));
    // Nothing is bound to the scratch image yet, so it cannot be ensured. The two numbers after it
    // lie just outside the valid range at either end.
    EXPECT_FALSE(Device().EnsureImage(Device().GetScratchImage()));
    EXPECT_FALSE(Device().EnsureImage(-1));
    EXPECT_FALSE(Device().EnsureImage(Device().GetScratchImage() + 1));
}

TEST_F(ImageCatalogueTest, UnreadablePicturesStayUnloadedAndAreTriedAgain) {
    std::vector<uint8_t> deep = SolidBmp(2, 2, 0x123456);
    // Offset 28 of a BMP file is the bits-per-pixel field; a depth of 32 is refused.
    deep[28] = 32;
    std::vector<uint8_t> cut = SolidBmp(4, 4, 0x123456);
    // The header still promises 4 by 4 pixels, but the last three bytes are gone, so the length
    // has to be checked before the pixels are copied.
    cut.resize(cut.size() - 3);
    std::vector<uint8_t> wrongMagic = MakeTvb(2, 2, {});
    wrongMagic[6] = 'Q';
    std::vector<uint8_t> shortTvb = MakeTvb(4, 4, {});
    shortTvb.pop_back();
    AddEntry("Deep.bmp", deep);
    AddEntry("Cut.bmp", cut);
    AddEntry("Magic.tvb", wrongMagic);
    AddEntry("Short.tvb", shortTvb);
    AddEntry("Tiny.bmp", {'B', 'M', 0});
    Start(gfxtest::WithImages({Picture("Deep.bmp"), Picture("Cut.bmp"), Picture("Magic.tvb"), Picture("Short.tvb"),
                               Picture("Tiny.bmp"), Picture("Absent.bmp")}));
    for (int32_t n = 1; n <= 5; ++n) {
        EXPECT_FALSE(Device().EnsureImage(n)) << n;
        EXPECT_EQ(Device().GetError(), kGfxErrorBadPicture) << n;
        EXPECT_EQ(Device().GetErrorDetail(), n);
        EXPECT_FALSE(Device().GetImageSurface(n)->loaded);
    }
    // An entry the archive lacks leaves the archive manager's error in the device.
    EXPECT_FALSE(Device().EnsureImage(6));
    EXPECT_EQ(Device().GetError(), kArchiveErrorNoEntry);
    // Cleared so that the second attempt has to report the error anew. This shows that a failed
    // image is looked up again and not remembered as bad.
    Device().SetError(0, 0);
    EXPECT_FALSE(Device().EnsureImage(6));
    EXPECT_EQ(Device().GetError(), kArchiveErrorNoEntry);
    // None of the six failed loads may leave memory counted, or the budget would shrink with every
    // retry.
    EXPECT_EQ(Device().GetImageMemoryInUse(), 0);
}

TEST_F(ImageCatalogueTest, MemoryCountsPixelsTwiceForSurfacesAndOnceForIndexedPictures) {
    AddEntry("Ten.tvb", MakeTvb(10, 10, {}));
    // The file has 8 bits a pixel, but the surface holds 16, so the count is 30 * 10 * 2 = 600.
    // The indexed picture stays at one byte a pixel: 10 * 10 = 100.
    AddEntry("Wide.bmp", SolidBmp(30, 10, 0x808080, 8));
    Start(gfxtest::WithImages({Picture("Ten.tvb"), Picture("Wide.bmp"), Blank(20, 5)}));
    ASSERT_TRUE(Device().EnsureImage(1));
    EXPECT_EQ(Device().GetImageMemoryInUse(), 100);
    ASSERT_TRUE(Device().EnsureImage(2));
    EXPECT_EQ(Device().GetImageMemoryInUse(), 100 + 600);
    ASSERT_TRUE(Device().EnsureImage(3));
    EXPECT_EQ(Device().GetImageMemoryInUse(), 100 + 600 + 200);
    EXPECT_TRUE(Device().UnloadImage(2));
    // Unloading twice succeeds, but the 600 bytes must be taken off only once.
    EXPECT_TRUE(Device().UnloadImage(2));
    EXPECT_EQ(Device().GetImageMemoryInUse(), 300);
    Device().FreeCatalogue();
    EXPECT_EQ(Device().GetImageMemoryInUse(), 0);
}

TEST_F(ImageCatalogueTest, EvictionUnloadsTheBestScoreFirstUntilThePictureFits) {
    // Three blank surfaces of 300,000 bytes fill 900,000 of a 1,000,000-byte budget.
    AddEntry("Picture.bmp", SolidBmp(400, 300, 0x00FF00));
    Start(gfxtest::WithImages(
              {Blank(500, 300, 2), Blank(500, 300, 0), Blank(500, 300, 4), Picture("Picture.bmp", 2, false)}),
          565, 1000000);
    for (int32_t n = 1; n <= 3; ++n) ASSERT_TRUE(Device().EnsureImage(n));
    ASSERT_EQ(Device().GetImageMemoryInUse(), 900000);
    // The picture needs 400 * 300 * 2 = 240,000 bytes, and only 100,000 are free.
    ASSERT_TRUE(Device().EnsureImage(4));
    // 900,000 + 240,000 passes the budget: keep class 0 (bonus 5) goes, and one eviction is enough.
    EXPECT_TRUE(Device().GetImageSurface(1)->loaded);
    EXPECT_FALSE(Device().GetImageSurface(2)->loaded);
    EXPECT_TRUE(Device().GetImageSurface(3)->loaded);
    // 900,000 less the evicted 300,000 plus the new 240,000.
    EXPECT_EQ(Device().GetImageMemoryInUse(), 840000);
}

TEST_F(ImageCatalogueTest, IdleTimeAddsToTheKeepClassBonus) {
    // Each image takes 100 * 100 * 2 = 20,000 bytes, so three fill the budget of 60,000 and the
    // fourth forces one eviction.
    Start(gfxtest::WithImages({Blank(100, 100, 0), Blank(100, 100, 4), Blank(100, 100, 2, false), Blank(100, 100, 2)}),
          565, 60000);
    ASSERT_TRUE(Device().EnsureImage(2));
    // Only image 2 is loaded during these nine steps. With the three steps further down it reaches
    // 12, while image 1 reaches 3.
    for (int i = 0; i < 9; ++i) Device().AgeImages();
    ASSERT_TRUE(Device().EnsureImage(1));
    ASSERT_TRUE(Device().EnsureImage(3));
    for (int i = 0; i < 3; ++i) Device().AgeImages();
    EXPECT_EQ(Device().GetImageSurface(1)->idleCount, 3);
    EXPECT_EQ(Device().GetImageSurface(2)->idleCount, 12);
    // Images that may not be evicted do not age.
    EXPECT_EQ(Device().GetImageSurface(3)->idleCount, 0);
    // Class 0 idle 3 scores 8, class 4 idle 12 scores 7.
    ASSERT_TRUE(Device().EnsureImage(4));
    // The score is the idle count plus the class bonus, 5 for class 0 and -5 for class 4. That
    // lead of 10 is just more than the nine extra idle steps of image 2, so image 1 goes although
    // it was used more recently.
    EXPECT_FALSE(Device().GetImageSurface(1)->loaded);
    EXPECT_TRUE(Device().GetImageSurface(2)->loaded);
    EXPECT_TRUE(Device().GetImageSurface(3)->loaded);
}

TEST_F(ImageCatalogueTest, WithNothingLeftToEvictThePictureLoadsAnyway) {
    // Each image takes 20,000 bytes. The second already passes the budget of 30,000, because the
    // first may not be evicted.
    Start(gfxtest::WithImages({Blank(100, 100, 0, false), Blank(100, 100, 0), Blank(100, 100, 2)}), 565, 30000);
    ASSERT_TRUE(Device().EnsureImage(1));
    ASSERT_TRUE(Device().EnsureImage(2));
    // A locked image is being drawn; it is not taken away even with the best score.
    int32_t pitch = 0;
    ASSERT_NE(Device().LockImage(2, nullptr, &pitch), nullptr);
    ASSERT_TRUE(Device().EnsureImage(3));
    EXPECT_TRUE(Device().GetImageSurface(1)->loaded);
    EXPECT_TRUE(Device().GetImageSurface(2)->loaded);
    EXPECT_TRUE(Device().GetImageSurface(3)->loaded);
    // Three times 20,000, twice the budget: the budget decides when to evict but never makes a
    // load fail.
    EXPECT_EQ(Device().GetImageMemoryInUse(), 60000);
    Device().UnlockImage(2);
}

TEST_F(ImageCatalogueTest, LocksAreCheckedAndNested) {
    Start(gfxtest::WithImages({Blank(4, 4), Blank(4, 4)}));
    int32_t pitch = 0;
    // LockImage does not load; an image has to be ensured first.
    EXPECT_EQ(Device().LockImage(1, nullptr, &pitch), nullptr);
    EXPECT_EQ(Device().GetError(), kGfxErrorImageNotLoaded);
    EXPECT_EQ(Device().GetErrorDetail(), 1);
    ASSERT_TRUE(Device().EnsureImage(1));
    // The four numbers are edges, not a corner and a size: right 3 and bottom 4 fit the 4 by 4
    // surface, while a height of 4 from row 2 would not.
    const DisplayRect rect{1, 2, 3, 4};
    uint8_t* first = Device().LockImage(1, &rect, &pitch);
    ASSERT_NE(first, nullptr);
    // The pitch is the length of a row in bytes, at least 4 pixels of 2 bytes; it may be larger,
    // so rows must be stepped by pitch and not by width.
    EXPECT_GE(pitch, 8);
    // A locked image takes no second lock, not even for another part of it, so a single
    // UnlockImage frees it again.
    EXPECT_EQ(Device().LockImage(1, nullptr, &pitch), nullptr);
    EXPECT_EQ(Device().GetError(), kGfxErrorAlreadyLocked);
    Device().UnlockImage(1);
    EXPECT_FALSE(Device().GetImageSurface(1)->locked);
    EXPECT_NE(Device().LockImage(1, nullptr, &pitch), nullptr);
    Device().UnlockImage(1);
    // A rectangle outside the surface is refused by the display.
    const DisplayRect outside{2, 2, 9, 9};
    EXPECT_EQ(Device().LockImage(1, &outside, &pitch), nullptr);
    EXPECT_EQ(Device().GetError(), kGfxErrorLockFailed);
}

TEST_F(ImageCatalogueTest, ALostSurfaceIsRestoredWithItsPixelsFromTheArchive) {
    AddEntry("Red.bmp", SolidBmp(4, 4, 0xFF0000));
    Start(gfxtest::WithImages({Picture("Red.bmp")}));
    ASSERT_TRUE(Device().EnsureImage(1));
    // Paints over the red, so that red pixels later on can only come from a fresh load.
    Fill(1, 0x1234);
    gDisplayFaults.FailNext(DisplayFault::SurfaceLost, 1);
    int32_t pitch = 0;
    ASSERT_NE(Device().LockImage(1, nullptr, &pitch), nullptr);
    Device().UnlockImage(1);
    // 0xFF0000 in 5-6-5 has the five red bits set at the top, which is 0xF800.
    EXPECT_EQ(PixelAt(1, 3, 3), 0xF800);
    // 4 * 4 * 2 bytes: a restore must not count the surface a second time.
    EXPECT_EQ(Device().GetImageMemoryInUse(), 32);
    // A busy surface is simply asked again.
    gDisplayFaults.FailNext(DisplayFault::StillDrawing, 3);
    EXPECT_NE(Device().LockImage(1, nullptr, &pitch), nullptr);
    Device().UnlockImage(1);
    Fill(1, 0x1234);
    // An explicit restore reads the picture again even when the surface was not lost, so anything
    // drawn into it is gone.
    EXPECT_TRUE(Device().RestoreImage(1));
    EXPECT_EQ(PixelAt(1, 0, 0), 0xF800);
    EXPECT_EQ(Device().GetImageMemoryInUse(), 32);
}

TEST_F(ImageCatalogueTest, ReSourcingAnImageLoadsTheNewEntryAtOnce) {
    AddEntry("Red.bmp", SolidBmp(4, 4, 0xFF0000));
    AddEntry("Blue.bmp", SolidBmp(6, 2, 0x0000FF));
    Start(gfxtest::WithImages({Picture("Red.bmp")}));
    ASSERT_TRUE(Device().EnsureImage(1));
    ASSERT_TRUE(Device().SetImageSource(1, "Blue.bmp"));
    // Loaded by the caller, so that the refresh thread drawing it finds it there.
    EXPECT_TRUE(Device().GetImageSurface(1)->loaded);
    EXPECT_EQ(Device().GetImageMemoryInUse(), 6 * 2 * 2);
    // An entry that is not there leaves the image unloaded.
    EXPECT_FALSE(Device().SetImageSource(1, "Missing.bmp"));
    EXPECT_FALSE(Device().GetImageSurface(1)->loaded);
    // The old picture is given up before the new entry is known to exist, so a failed change
    // leaves neither one loaded or counted.
    EXPECT_EQ(Device().GetImageMemoryInUse(), 0);
    ASSERT_TRUE(Device().SetImageSource(1, "Blue.bmp"));
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(Device().GetImageSize(1, &width, &height));
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 2);
    // The last pixel of the 6 by 2 picture; 0x0000FF becomes 0x001F, the five low bits.
    EXPECT_EQ(PixelAt(1, 5, 1), 0x001F);
}

TEST_F(ImageCatalogueTest, SurfacePlacementsFallBackOnlyWhereAllowed) {
    struct Case {
        uint8_t placement;
        bool loads;
    };
    // Only placement 4 insists on video memory. 9 lies outside the 0 to 4 tried before it and
    // still loads.
    const Case cases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, false}, {9, true}};
    TestDefinition definition;
    for (const Case& c : cases) {
        definition.images.push_back(Blank(8, 8));
        definition.images.back().placement = c.placement;
    }
    Start(definition);
    // No video memory at all: only the placement that asks for video memory alone fails.
    Device().GetDirectDraw()->SetVideoMemoryBudget(0);
    // The budget was cut after Start, so the screen's own surfaces had already been made. Image n
    // uses cases[n - 1].
    for (int32_t n = 1; n <= 6; ++n) {
        EXPECT_EQ(Device().EnsureImage(n), cases[n - 1].loads) << int(cases[n - 1].placement);
    }
    EXPECT_EQ(Device().GetError(), kGfxErrorImageSurface);
    // Image 5 is the one with placement 4. Image 6 loads after it, so a successful load does not
    // clear an earlier error.
    EXPECT_EQ(Device().GetErrorDetail(), 5);
    // -1 lifts the limit. The image then loads, so the failure was not remembered.
    Device().GetDirectDraw()->SetVideoMemoryBudget(-1);
    EXPECT_TRUE(Device().EnsureImage(5));
}

TEST_F(ImageCatalogueTest, ASurfaceWithoutItsInterfaceIsNotKept) {
    Start(gfxtest::WithImages({Blank(8, 8)}));
    gDisplayFaults.FailNext(DisplayFault::InterfaceQuery, 1);
    EXPECT_FALSE(Device().EnsureImage(1));
    EXPECT_EQ(Device().GetError(), kGfxErrorNoInterface);
    EXPECT_EQ(Device().GetErrorDetail(), 1);
    // The surface already existed when the query failed, so it has to be dropped; a pointer left
    // here would look like a usable image.
    EXPECT_EQ(Device().GetImageSurface(1)->surface, nullptr);
    EXPECT_EQ(Device().GetImageMemoryInUse(), 0);
    // The fault was armed for one call, so the same image loads on the second attempt.
    EXPECT_TRUE(Device().EnsureImage(1));
}

TEST_F(ImageCatalogueTest, TheScratchImageShowsABoundSurface) {
    Start(gfxtest::WithImages({Blank(8, 8)}));
    DisplaySurface* surface = nullptr;
    // Made directly through the display, so the reference belongs to the test, which releases it
    // at the end.
    ASSERT_EQ(Device().GetDirectDraw()->CreateSurface(5, 3, SurfacePlacement::SystemMemory, &surface), kDisplayOk);
    const int32_t scratch = Device().GetScratchImage();
    ASSERT_TRUE(Device().BindScratchImage(5, 3, 1, surface));
    EXPECT_TRUE(Device().EnsureImage(scratch));
    // The catalogue has no entry from which to load a bound surface again, so eviction must pass
    // it by.
    EXPECT_FALSE(Device().GetImageRecord(scratch)->evictable);
    EXPECT_TRUE(surface->HasColorKey());
    EXPECT_EQ(surface->ColorKey(), kColourKey565);
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(Device().GetImageSize(scratch, &width, &height));
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    // The surface stays its owner's: releasing the catalogue leaves it alone.
    Device().FreeCatalogue();
    surface->Release();
}

TEST_F(ImageCatalogueTest, ReadingTheDefinitionFileReportsWhatWentWrong) {
    mFolder.Write("Short.xcg", std::string(83, '\0'));
    gfxtest::TestDefinition cut = gfxtest::WithImages({Blank(1, 1), Blank(1, 1)});
    std::vector<uint8_t> cutBytes = gfxtest::MakeXcg(cut);
    // One byte off the end is enough to fail the read. The detail is then 0, where the 83-byte
    // file gives -1.
    cutBytes.resize(cutBytes.size() - 1);
    mFolder.Write("Cut.xcg", gfxtest::AsString(cutBytes));
    mRoots = std::make_unique<ScopedFileRoots>(mFolder.Path());
    // One device goes through all the cases, so a failed read must leave it able to read again.
    // Init is not needed for that.
    GraphicsDevice device;
    struct Case {
        const char* name;
        int32_t error;
        int32_t detail;
    };
    const Case cases[] = {{"Missing.xcg", kGfxErrorDefinitionMissing, -1},
                          {"Short.xcg", kGfxErrorDefinitionRead, -1},
                          {"Cut.xcg", kGfxErrorDefinitionRead, 0}};
    for (const Case& c : cases) {
        EXPECT_FALSE(device.ReadXcgFile(c.name)) << c.name;
        EXPECT_EQ(device.GetError(), c.error) << c.name;
        EXPECT_EQ(device.GetErrorDetail(), c.detail) << c.name;
        // No part of a definition that failed may remain, so even record 0 is absent.
        EXPECT_EQ(device.GetImageRecord(0), nullptr);
    }
    // Reading without a definition file succeeds and gives an empty catalogue. The scratch image
    // is still there, as number 1, because it follows the last image.
    for (const char* none : {static_cast<const char*>(nullptr), ""}) {
        ASSERT_TRUE(device.ReadXcgFile(none));
        EXPECT_EQ(device.GetImageCount(), 0);
        EXPECT_EQ(device.GetScratchImage(), 1);
        EXPECT_NE(device.GetImageSurface(1), nullptr);
        EXPECT_EQ(device.GetCursorCount(), 0);
        EXPECT_NE(device.GetAnimationTiming(0), nullptr);
    }
}

namespace {

// The parameter is the screen's pixel layout, 565 or 555, and is handed on to Start.
class ImageLayoutTest : public DeviceTest, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(ImageLayoutTest, KeyedPicturesUseMagentaOfTheScreensLayout) {
    const bool is555 = GetParam() == 555;
    const uint16_t key = is555 ? kColourKey555 : kColourKey565;
    BmpLayout recipe;
    recipe.width = 2;
    recipe.height = 1;
    recipe.pixels = {0xFF00FF, 0xFFFFFF};
    AddEntry("Keyed.bmp", MakeBmp(recipe));
    recipe.bits = 16;
    // In 5-5-5, 0x7C1F is magenta and 0x7FFF white. On a 5-6-5 screen the loader must move red up
    // a bit, giving 0xF81F; copied unchanged, the pixel would miss the key and be drawn.
    recipe.pixels = {0x7C1F, 0x7FFF};
    AddEntry("Keyed16.bmp", MakeBmp(recipe));
    AddEntry("Keyed.tvb", MakeTvb(2, 2, {0, 1, 2, 3}));
    Start(gfxtest::WithImages({Picture("Keyed.bmp", 2, true, true), Picture("Keyed16.bmp", 2, true, true),
                               Picture("Keyed.tvb", 2, true, true), Picture("Keyed.bmp")}),
          GetParam());
    for (const int32_t n : {1, 2}) {
        ASSERT_TRUE(Device().EnsureImage(n));
        const DisplaySurface* surface = Device().GetImageSurface(n)->surface;
        EXPECT_TRUE(surface->HasColorKey()) << n;
        EXPECT_EQ(surface->ColorKey(), key) << n;
        EXPECT_EQ(surface->PixelAt(0, 0), key) << n;
        // Red and blue have five bits in both layouts, so full strength is 31 either way.
        EXPECT_EQ(Device().GetImageSurface(n)->keyColour.red, 31);
        EXPECT_EQ(Device().GetImageSurface(n)->keyColour.blue, 31);
    }
    ASSERT_TRUE(Device().EnsureImage(4));
    // Image 4 shows the same file as image 1, so the key comes from the definition and not from
    // magenta in the picture.
    EXPECT_FALSE(Device().GetImageSurface(4)->surface->HasColorKey());
    // Indexed palettes follow the screen: 5-5-5 moves red and green down a bit.
    ASSERT_TRUE(Device().EnsureImage(3));
    const IndexedPicture picture(Device().GetImageSurface(3)->pixels);
    uint16_t palette[256];
    picture.CopyPalette(4, palette);
    const uint16_t stored = gfxtest::TvbColour(0xFF);
    // For example, 0xF81F shifted right is 0x7C0F; the mask keeps 0x7C00, and the untouched blue
    // bits make it 0x7C1F. Green loses its lowest bit on the way.
    EXPECT_EQ(palette[0xFF], is555 ? static_cast<uint16_t>(((stored >> 1) & 0x7FE0) | (stored & 0x1F)) : stored);
    EXPECT_EQ(picture.Width(), 2);
    EXPECT_EQ(picture.TeamFirst(), 224);
    EXPECT_EQ(picture.TeamLast(), 238);
    // Clearing the key leaves the image unkeyed.
    EXPECT_TRUE(Device().ApplyImageKey(1, nullptr));
    EXPECT_FALSE(Device().GetImageSurface(1)->keyed);
}

// Runs the whole test once for each layout, with a fresh fixture each time.
INSTANTIATE_TEST_SUITE_P(BothLayouts, ImageLayoutTest, ::testing::Values(565, 555));

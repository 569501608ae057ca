/*
 * Tests the visible surface and the device around it: which area waits to be shown, how gamma and
 * pixel layout turn into shown colours, the display modes, the video memory budget, creation
 * failures and frame dumps. Drawing goes to the front buffer through BltFast or Lock and Unlock,
 * and the null sink then reports what a screen would have received. Pixels read from the surface
 * and colours read from the sink are kept apart, since gamma changes the second and not the first.
 */
#include "platform/display/FrontBuffer.h"
#include "platform/display/NullDisplaySink.h"
#include "platform/win/PlatformClock.h"
#include "tests/platform/display/DisplayTestFixture.h"
#include "tests/support/TestSupport.h"

#include <filesystem>

namespace {

class FrontBufferTest : public DisplayTest {
protected:
    // Sets 640x480, creates the primary surface and reaches the FrontBuffer through its gamma
    // control, once per device. A test that wants another layout must call Device with it
    // beforehand.
    FrontBuffer* Front() {
        if (!mFront) {
            EXPECT_EQ(Device()->SetDisplayMode(640, 480, 16, 0, 0), kDisplayOk);
            DisplaySurface* primary = nullptr;
            EXPECT_EQ(Device()->CreatePrimarySurface(&primary), kDisplayOk);
            FrontBuffer* control = nullptr;
            EXPECT_EQ(primary->QueryGammaControl(&control), kDisplayOk);
            mFront = control;
            // The primary alone goes on the release list; mFront is just another way to reach it.
            mSurfaces.push_back(primary);
            Device()->Flush();
        }
        return mFront;
    }
    // Null when the device has some other sink, so the result is checked before its first use.
    NullDisplaySink* Sink() { return dynamic_cast<NullDisplaySink*>(Device()->Sink()); }

    // Compares the four edges, so an empty region passes as DisplayRect{} when it is all zeros and
    // not merely without area.
    static bool Same(const DisplayRect& a, const DisplayRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }

    // A straight line from 0 at entry 0 to level at entry 255, the same for all three colours.
    // Level 65535 gives i x 257, which leaves colours as they are.
    static GammaRamps Ramps(uint16_t level) {
        GammaRamps ramps;
        for (int i = 0; i < 256; ++i) {
            ramps.red[i] = static_cast<uint16_t>(i * level / 255);
            ramps.green[i] = ramps.red[i];
            ramps.blue[i] = ramps.red[i];
        }
        return ramps;
    }

    // TearDown does not reset this pointer, so a test that tears down midway has to clear it.
    FrontBuffer* mFront = nullptr;
};

TEST_F(FrontBufferTest, CopiesAndUnlocksGrowTheDirtyRegionUntilTheSinkTakesIt) {
    FrontBuffer* front = Front();
    ASSERT_NE(Sink(), nullptr);
    (void)Sink()->CaptureFrontBuffer();
    EXPECT_TRUE(Same(front->DirtyRegion(), DisplayRect{}));

    DisplaySurface* piece = Surface(10, 10);
    ASSERT_EQ(front->BltFast(100, 50, piece, nullptr, kBltFastWait), kDisplayOk);
    EXPECT_TRUE(Same(front->DirtyRegion(), DisplayRect{100, 50, 110, 60}));
    ASSERT_EQ(front->BltFast(630, 470, piece, nullptr, kBltFastWait), kDisplayOk);
    // The region is one rectangle around both copies: {100, 50, 110, 60} joined with {630, 470,
    // 640, 480}.
    EXPECT_TRUE(Same(front->DirtyRegion(), DisplayRect{100, 50, 640, 480}));

    (void)Sink()->CaptureFrontBuffer();
    EXPECT_TRUE(Same(front->DirtyRegion(), DisplayRect{}));
    SurfaceDescription description;
    const DisplayRect area{5, 6, 7, 8};
    ASSERT_EQ(front->Lock(&area, &description), kDisplayOk);
    // Locking adds nothing yet, because the pixels may be written until Unlock; that call adds the
    // area.
    EXPECT_TRUE(Same(front->DirtyRegion(), DisplayRect{}));
    ASSERT_EQ(front->Unlock(&area), kDisplayOk);
    EXPECT_TRUE(Same(front->DirtyRegion(), area));

    // A new mode leaves the whole picture to show again.
    (void)Sink()->CaptureFrontBuffer();
    ASSERT_EQ(Device()->SetDisplayMode(800, 600, 16, 0, 0), kDisplayOk);
    // The existing front buffer is resized, so the pointer held from before the mode change stays
    // good.
    EXPECT_EQ(front->Width(), 800);
    EXPECT_TRUE(Same(front->DirtyRegion(), DisplayRect{0, 0, 800, 600}));
}

TEST_F(FrontBufferTest, GammaChangesTheShownColourWhilePixelsStay) {
    FrontBuffer* front = Front();
    DisplaySurface* white = Surface(1, 1, {0xFFFF});
    ASSERT_EQ(front->BltFast(3, 4, white, nullptr, kBltFastWait), kDisplayOk);
    EXPECT_EQ(Sink()->DisplayedPixel(3, 4), 0xFFFFFFFFu);
    EXPECT_EQ(Sink()->DisplayedPixel(0, 0), 0xFF000000u);

    // The level of brightness 7.
    ASSERT_EQ(front->SetGammaRamp(0, Ramps(8198)), kDisplayOk);
    // White looks up the last ramp entry, 8198 or 0x2006, and its high byte 0x20 is what each
    // colour shows. The leading 0xFF is opaque alpha.
    EXPECT_EQ(Sink()->DisplayedPixel(3, 4), 0xFF202020u);
    // Gamma is applied on the way to the screen, so both the surface and the captured copy still
    // hold full white.
    EXPECT_EQ(front->PixelAt(3, 4), 0xFFFF);
    EXPECT_EQ(Sink()->CapturedPixel(3, 4), 0xFFFF);

    ASSERT_EQ(front->SetGammaRamp(0, Ramps(65535)), kDisplayOk);
    EXPECT_EQ(Sink()->DisplayedPixel(3, 4), 0xFFFFFFFFu);
}

TEST_F(FrontBufferTest, ShownColoursFollowThePixelLayout) {
    struct Case {
        int format;
        uint16_t pixel;
        uint32_t shown;
    };
    // A full channel must reach 0xFF whether it has five bits or six. Green is 0x07E0 in one
    // layout and 0x03E0 in the other, yet both show as 0xFF00FF00.
    for (const Case& c : {Case{565, 0xF800, 0xFFFF0000u}, Case{565, 0x07E0, 0xFF00FF00u},
                          Case{555, 0x7C00, 0xFFFF0000u}, Case{555, 0x03E0, 0xFF00FF00u},
                          Case{555, 0x001F, 0xFF0000FFu}}) {
        Device(c.format);
        FrontBuffer* front = Front();
        DisplaySurface* dot = Surface(1, 1, {c.pixel});
        ASSERT_EQ(front->BltFast(0, 0, dot, nullptr, kBltFastWait), kDisplayOk);
        EXPECT_EQ(Sink()->DisplayedPixel(0, 0), c.shown) << c.format << " " << c.pixel;
        TearDown();
        // Without this, Front would hand back the buffer of the device just released.
        mFront = nullptr;
        SetUp();
    }
}

TEST_F(FrontBufferTest, DisplayModesAreTheFourOfTheGame) {
    struct Case {
        int32_t width;
        int32_t height;
        int32_t depth;
        DisplayResult result;
    };
    const Case cases[] = {{640, 480, 16, kDisplayOk},   {800, 600, 16, kDisplayOk},
                          {1024, 768, 16, kDisplayOk},  {1280, 1024, 16, kDisplayOk},
                          {800, 600, 32, kDisplayUnsupportedMode}, {1280, 720, 16, kDisplayUnsupportedMode},
                          {0, 0, 16, kDisplayUnsupportedMode}};
    for (const Case& c : cases) {
        EXPECT_EQ(Device()->SetDisplayMode(c.width, c.height, c.depth, 0, 0), c.result) << c.width << "x" << c.height;
    }
    // The refused 800x600x32 and 0x0 came after 1280x1024, so a width of 1280 shows that a refused
    // mode leaves the current one standing.
    EXPECT_EQ(Device()->ModeWidth(), 1280);
    DisplayCaps driver;
    DisplayCaps emulation;
    ASSERT_EQ(Device()->GetCaps(&driver, &emulation), kDisplayOk);
    EXPECT_NE(driver.caps2 & kCaps2PrimaryGamma, 0u);
    EXPECT_NE(emulation.caps2 & kCaps2PrimaryGamma, 0u);
}

TEST_F(FrontBufferTest, VideoMemoryBudgetFailsVideoOnlyPlacementsAndFallsBackOtherwise) {
    // Counted with the real pitch, since row padding takes memory too and differs between builds.
    const int64_t bytes = int64_t{DisplaySurface::PitchForWidth(100)} * 100;
    // Room for one and a half surfaces: the first fits, and a second would need two.
    Device()->SetVideoMemoryBudget(bytes + bytes / 2);
    DisplaySurface* first = nullptr;
    ASSERT_EQ(Device()->CreateSurface(100, 100, SurfacePlacement::VideoMemory, &first), kDisplayOk);
    EXPECT_EQ(Device()->VideoMemoryInUse(), bytes);
    DisplaySurface* second = nullptr;
    EXPECT_EQ(Device()->CreateSurface(100, 100, SurfacePlacement::VideoMemory, &second), kDisplayOutOfVideoMemory);
    EXPECT_EQ(second, nullptr);
    // With Any the same request moves to system memory instead of failing.
    ASSERT_EQ(Device()->CreateSurface(100, 100, SurfacePlacement::Any, &second), kDisplayOk);
    EXPECT_EQ(second->Placement(), SurfacePlacement::SystemMemory);
    // These surfaces never went on the fixture's list, so the test releases them itself, before
    // TearDown releases the device.
    second->Release();
    first->Release();
    EXPECT_EQ(Device()->VideoMemoryInUse(), 0);
    ASSERT_EQ(Device()->CreateSurface(100, 100, SurfacePlacement::VideoMemory, &first), kDisplayOk);
    first->Release();
}

TEST_F(FrontBufferTest, DeviceAndSurfaceCreationFailOnlyByInjection) {
    DisplayDevice* device = nullptr;
    // The one failure is used up by the direct call below, so the fixture's own device can still
    // be created afterwards.
    gDisplayFaults.FailNext(DisplayFault::DeviceCreate, 1);
    EXPECT_EQ(CreateDisplayDevice(0, &device), kDisplayNoSink);
    EXPECT_EQ(device, nullptr);
    gDisplayFaults.FailNext(DisplayFault::CreateSurface, 1);
    DisplaySurface* surface = nullptr;
    EXPECT_EQ(Device()->CreateSurface(4, 4, SurfacePlacement::SystemMemory, &surface), kDisplayOutOfMemory);
    EXPECT_EQ(Device()->CreateSurface(0, 4, SurfacePlacement::SystemMemory, &surface), kDisplayInvalidParams);
}

TEST_F(FrontBufferTest, FrameDumpsFollowChangesAtMostEveryHundredMilliseconds) {
    TempFolder folder;
    FakeClock clock;
    // With a fake clock the 100 ms spacing is tested exactly and without waiting.
    SetPlatformClock(&clock);
    gPlatformConfig.dumpFrames = folder.Native("frames");
    FrontBuffer* front = Front();
    DisplaySurface* dot = Surface(1, 1, {0xF800});
    // The bottom left pixel is chosen because a BMP stores its rows from the bottom up, which
    // makes it the first pixel in the file.
    ASSERT_EQ(front->BltFast(0, 479, dot, nullptr, kBltFastWait), kDisplayOk);

    Device()->NotePresent();
    EXPECT_EQ(Device()->DumpCount(), 1);
    Device()->NotePresent();   // nothing changed
    clock.Advance(50);
    ASSERT_EQ(front->BltFast(1, 0, dot, nullptr, kBltFastWait), kDisplayOk);
    Device()->NotePresent();   // too soon
    EXPECT_EQ(Device()->DumpCount(), 1);
    clock.Advance(50);
    // Nothing was drawn since the last call, but the change it found too early is still waiting
    // and is written now.
    Device()->NotePresent();
    EXPECT_EQ(Device()->DumpCount(), 2);
    // The clock is a local object, so the platform must stop using it before the test returns.
    SetPlatformClock(nullptr);

    const std::vector<uint8_t> bmp = ReadNativeFile(folder.Native("frames/frame00001.bmp"));
    // 54 bytes of headers, 14 for the file and 40 for the picture, then three bytes a pixel. A row
    // of 1920 bytes is a multiple of 4 and needs no padding.
    ASSERT_EQ(bmp.size(), 54u + 640u * 480u * 3u);
    EXPECT_EQ(bmp[0], 'B');
    // The low byte of the bits per pixel field.
    EXPECT_EQ(bmp[28], 24);
    // The bottom row comes first: its first pixel is the red dot.
    EXPECT_EQ(bmp[54], 0);
    // Pixels are stored blue, green, red, so red is the third byte.
    EXPECT_EQ(bmp[56], 255);
    EXPECT_TRUE(std::filesystem::exists(folder.Native("frames/frame00002.bmp")));
}

}  // namespace

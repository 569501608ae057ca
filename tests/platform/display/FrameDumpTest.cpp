// --dump-frames writes a frame only when the front buffer's picture differs from the last frame
// written, however often it is drawn.

#include "platform/display/FrontBuffer.h"
#include "platform/win/PlatformClock.h"
#include "tests/platform/display/DisplayTestFixture.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <string>

namespace {

class FrameDumpTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        SetPlatformClock(&mClock);
        gPlatformConfig.dumpFrames = mFolder.Native("frames");
        ASSERT_EQ(Device()->SetDisplayMode(640, 480, 16, 0, 0), kDisplayOk);
        ASSERT_EQ(Device()->CreatePrimarySurface(&mFront), kDisplayOk);
        mSurfaces.push_back(mFront);
    }
    void TearDown() override {
        SetPlatformClock(nullptr);
        DisplayTest::TearDown();
    }

    // Draws a 1x1 dot of colour at (x, y), then presents a refresh interval later.
    void DrawAndPresent(int32_t x, int32_t y, uint16_t colour) {
        DisplaySurface* dot = Surface(1, 1, {colour});
        ASSERT_EQ(mFront->BltFast(x, y, dot, nullptr, kBltFastWait), kDisplayOk);
        Present();
    }
    void Present() {
        mClock.Advance(100);
        Device()->NotePresent();
    }
    std::string Frame(int n) const {
        char name[32];
        std::snprintf(name, sizeof name, "frames/frame%05d.bmp", n);
        return mFolder.Native(name);
    }

    TempFolder mFolder;
    FakeClock mClock;
    DisplaySurface* mFront = nullptr;
};

TEST_F(FrameDumpTest, OnlyAChangedPictureMakesAFrame) {
    Present();  // the new, black front buffer
    EXPECT_EQ(Device()->DumpCount(), 1);

    // Drawn again as it was: black over black, then the same dot twice.
    DrawAndPresent(10, 10, 0x0000);
    EXPECT_EQ(Device()->DumpCount(), 1);
    DrawAndPresent(10, 10, 0xF800);
    EXPECT_EQ(Device()->DumpCount(), 2);
    DrawAndPresent(10, 10, 0xF800);
    Present();
    EXPECT_EQ(Device()->DumpCount(), 2);

    // Back to black is a change from the last frame written, though the first frame was black.
    DrawAndPresent(10, 10, 0x0000);
    EXPECT_EQ(Device()->DumpCount(), 3);
    EXPECT_FALSE(std::filesystem::exists(Frame(4)));
    EXPECT_EQ(ReadNativeFile(Frame(3)), ReadNativeFile(Frame(1)));
    EXPECT_NE(ReadNativeFile(Frame(2)), ReadNativeFile(Frame(1)));
}

TEST_F(FrameDumpTest, AChangeMadeTooSoonIsWrittenAtTheNextPresent) {
    Present();
    DisplaySurface* dot = Surface(1, 1, {0x07E0});
    ASSERT_EQ(mFront->BltFast(5, 5, dot, nullptr, kBltFastWait), kDisplayOk);
    mClock.Advance(50);
    Device()->NotePresent();
    EXPECT_EQ(Device()->DumpCount(), 1);
    // No drawing since, but the change is still unwritten.
    mClock.Advance(50);
    Device()->NotePresent();
    EXPECT_EQ(Device()->DumpCount(), 2);
}

TEST_F(FrameDumpTest, ANewModeSizeIsAChangeEvenWhenBlack) {
    Present();
    ASSERT_EQ(Device()->SetDisplayMode(800, 600, 16, 0, 0), kDisplayOk);
    Present();
    EXPECT_EQ(Device()->DumpCount(), 2);
    const std::vector<uint8_t> bmp = ReadNativeFile(Frame(2));
    ASSERT_EQ(bmp.size(), 54u + 800u * 600u * 3u);
}

}  // namespace

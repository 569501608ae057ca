#pragma once
// The interface tests' fixture: a headless device in mode 0 (640 x 480, 5-6-5) on a small
// graphics definition, a fake clock, and an interface manager loaded from the fixture interface
// in tests/engine/ui/fixture, compiled by the content kit's own compiler.
//
// Images:
//   1 glyphs: four 4 x 6 blocks, red, green, blue, white at x 0, 4, 8, 12 (rest keyed)
//   2 check cells: eight 10 x 10 cells stacked, cell k in kCells[k]
//   3 picture button: four rows of 30 x 10, row k in kCells[k]
//   4 image strip: two columns of 20, four rows of 10; column c row r in kCells[4 * c + r]
//   5 vertical scroll bar: track 10 x 50 grey, then seven 10 x 10 cells below, cell k in kCells[k]
//   6 horizontal scroll bar: track 50 x 10 grey, then seven cells to the right
//   7 progress bar 20 x 100: left half grey, right half yellow; 8 the same 20 x 80
//   9 picture 16 x 16, pixel (x, y) in PicturePixel(x, y); 10 three 8 x 8 frames red, green, blue
// Fonts (every code 33-126 one block, baseline 6, space 3, spacing 1):
//   1 red 4 wide, advance 5; 2 green 2 wide, advance 2; 3 blue, as 1; 4 white, as 1
// Animation 1: image 10, three frames of 100 ms.

#include "content/kit/InterfaceCompiler.h"
#include "engine/archive/ArchiveBuilder.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/ui/InterfaceManager.h"
#include "platform/PlatformConfig.h"
#include "platform/display/DisplayFaults.h"
#include "platform/display/DisplaySurface.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformClock.h"
#include "platform/win/PlatformWindow.h"
#include "tests/engine/gfx/ImageTestFixture.h"
#include "tests/support/ScopedGameState.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace uitest {

using gfxtest::kBlue;
using gfxtest::kCyan;
using gfxtest::kGreen;
using gfxtest::kGrey;
using gfxtest::kMagenta;
using gfxtest::kOrange;
using gfxtest::kRed;
using gfxtest::kWhite;
using gfxtest::kYellow;
using gfxtest::Pack565;

// Colours of the numbered cells of the button and scroll bar pictures, all different.
inline constexpr uint32_t kCells[8] = {0x100000, 0x200000, 0x300000, 0x400000,
                                       0x500000, 0x600000, 0x700000, 0x800000};

inline uint32_t PicturePixel(int32_t x, int32_t y) {
    return static_cast<uint32_t>((x * 16) << 16 | (y * 16) << 8 | 0x40);
}

inline std::vector<uint8_t> Picture(int32_t width, int32_t height, uint32_t (*colour)(int32_t x, int32_t y)) {
    gfxtest::BmpLayout recipe;
    recipe.width = width;
    recipe.height = height;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) recipe.pixels.push_back(colour(x, y));
    }
    return gfxtest::MakeBmp(recipe);
}

struct FixtureFontSpec {
    int32_t sourceX;
    int32_t width;
    int32_t advance;
};
inline constexpr FixtureFontSpec kFonts[4] = {{0, 4, 5}, {4, 2, 2}, {8, 4, 5}, {12, 4, 5}};

inline std::vector<uint8_t> MakeDefinition() {
    gfxtest::TestDefinition definition;
    definition.images = {
        {"Glyphs.bmp", 0, 0, 4, true, false, 0},    {"Check.bmp", 0, 0, 2, true, false, 0},
        {"Picture3.bmp", 0, 0, 2, true, false, 0},  {"Strip.bmp", 0, 0, 2, true, false, 0},
        {"ScrollV.bmp", 0, 0, 2, true, false, 0},   {"ScrollH.bmp", 0, 0, 2, true, false, 0},
        {"Progress.bmp", 0, 0, 2, true, false, 0},  {"Progress80.bmp", 0, 0, 2, true, false, 0},
        {"Picture9.bmp", 0, 0, 2, false, false, 0}, {"Frames.bmp", 0, 0, 2, false, false, 0},
    };
    definition.fontCount = 4;
    definition.animations.push_back({10, 0, {}});
    std::vector<uint8_t> bytes = gfxtest::MakeXcg(definition);
    size_t at = sizeof(XcgFileHeader) + definition.images.size() * sizeof(ImageRecord);
    for (const FixtureFontSpec& font : kFonts) {
        gfxtest::Put32(bytes, at + offsetof(FontRecord, image), 1);
        gfxtest::Put32(bytes, at + offsetof(FontRecord, baseline), 6);
        gfxtest::Put32(bytes, at + offsetof(FontRecord, spaceWidth), 3);
        gfxtest::Put32(bytes, at + offsetof(FontRecord, spacing), 1);
        for (size_t code = 33; code < 127; ++code) {
            const size_t entry = at + offsetof(FontRecord, glyphs) + code * sizeof(GlyphEntry);
            gfxtest::Put32(bytes, entry + offsetof(GlyphEntry, sourceX), static_cast<uint32_t>(font.sourceX));
            gfxtest::Put32(bytes, entry + offsetof(GlyphEntry, width), static_cast<uint32_t>(font.width));
            gfxtest::Put32(bytes, entry + offsetof(GlyphEntry, height), 6);
            gfxtest::Put32(bytes, entry + offsetof(GlyphEntry, top), 6);
            gfxtest::Put32(bytes, entry + offsetof(GlyphEntry, advance), static_cast<uint32_t>(font.advance));
        }
        at += sizeof(FontRecord);
    }
    gfxtest::Put32(bytes, at + offsetof(AnimationRecord, frameCount), 3);
    gfxtest::Put32(bytes, at + offsetof(AnimationRecord, frameWidth), 8);
    gfxtest::Put32(bytes, at + offsetof(AnimationRecord, frameHeight), 8);
    for (uint32_t k = 0; k < 3; ++k) {
        const size_t frame = at + offsetof(AnimationRecord, frames) + k * sizeof(XcgFrame);
        gfxtest::Put32(bytes, frame, 8 * k);
        gfxtest::Put32(bytes, frame + 8, 100);
    }
    return bytes;
}

inline void AddFixturePictures(ArchiveBuilder& builder) {
    auto add = [&builder](const char* name, const std::vector<uint8_t>& bytes) {
        builder.AddEntry(name, name, bytes, 0, true, false);
    };
    add("Glyphs.bmp", Picture(16, 8, [](int32_t x, int32_t y) -> uint32_t {
            if (y >= 6) return kMagenta;
            const uint32_t colours[4] = {kRed, kGreen, kBlue, kWhite};
            if (x >= 4 && x < 8) return x < 6 ? kGreen : kMagenta;
            return colours[x / 4];
        }));
    add("Check.bmp", Picture(10, 80, [](int32_t, int32_t y) { return kCells[y / 10]; }));
    add("Picture3.bmp", Picture(30, 40, [](int32_t, int32_t y) { return kCells[y / 10]; }));
    add("Strip.bmp", Picture(40, 40, [](int32_t x, int32_t y) { return kCells[4 * (x / 20) + y / 10]; }));
    add("ScrollV.bmp", Picture(10, 120, [](int32_t, int32_t y) { return y < 50 ? kGrey : kCells[(y - 50) / 10]; }));
    add("ScrollH.bmp", Picture(120, 10, [](int32_t x, int32_t) { return x < 50 ? kGrey : kCells[(x - 50) / 10]; }));
    add("Progress.bmp", Picture(20, 100, [](int32_t x, int32_t) { return x < 10 ? kGrey : kYellow; }));
    add("Progress80.bmp", Picture(20, 80, [](int32_t x, int32_t) { return x < 10 ? kGrey : kYellow; }));
    add("Picture9.bmp", Picture(16, 16, PicturePixel));
    add("Frames.bmp", Picture(24, 8, [](int32_t x, int32_t) { return x < 8 ? kRed : x < 16 ? kGreen : kBlue; }));
}

// The fixture interface, compiled once per test program.
inline const InterfaceFiles& FixtureInterface() {
    static const InterfaceFiles files = [] {
        InterfaceFiles compiled;
        std::vector<std::string> errors;
        const bool ok = CompileInterfaceFolder(SourceFolder() + "/tests/engine/ui/fixture", compiled, errors);
        for (const std::string& error : errors) ADD_FAILURE() << error;
        EXPECT_TRUE(ok);
        return compiled;
    }();
    return files;
}

// What the callbacks and the global hook received, in order.
struct Recorded {
    std::vector<InterfaceEvent> dialogEvents;
    std::vector<InterfaceEvent> screenEvents;
    std::vector<OwnerDrawRequest> ownerDraws;
};
inline Recorded& Record() {
    static Recorded recorded;
    return recorded;
}
inline int32_t RecordDialogEvent(InterfaceEvent* event) {
    Record().dialogEvents.push_back(*event);
    return 0;
}
inline int32_t RecordScreenEvent(InterfaceEvent* event) {
    Record().screenEvents.push_back(*event);
    return 0;
}
inline int32_t RecordOwnerDraw(OwnerDrawRequest* request) {
    Record().ownerDraws.push_back(*request);
    return 0;
}

// The kinds of a list of events, for compact comparisons.
inline std::vector<int32_t> Kinds(const std::vector<InterfaceEvent>& events) {
    std::vector<int32_t> kinds;
    for (const InterfaceEvent& event : events) kinds.push_back(event.kind);
    return kinds;
}

class InterfaceTest : public ::testing::Test {
    // First of the members: made before SetUp, gone after every other member.
    ScopedGameState mGameState;

protected:
    static constexpr int32_t kScreenWidth = 640;
    static constexpr int32_t kScreenHeight = 480;

    void SetUp() override {
        mSavedConfig = gPlatformConfig;
        mSavedQueue = gMessageQueue;
        gMessageQueue = &mQueue;
        gPlatformConfig.headless = true;
        gPlatformConfig.pixelFormat = 565;
        gDisplayFaults.Clear();
        SetPlatformClock(&mClock);
        Record() = Recorded{};
        ASSERT_TRUE(StartDevice());
        WriteInterface(FixtureInterface());
        ASSERT_TRUE(LoadManager());
    }

    void TearDown() override {
        mManager.reset();
        gInterface = nullptr;
        gGraphics = nullptr;
        mDevice.reset();
        mArchives.reset();
        StopWindowSystem();
        gDisplayFaults.Clear();
        SetPlatformClock(nullptr);
        gMessageQueue = mSavedQueue;
        gPlatformConfig = mSavedConfig;
        mRoots.reset();
    }

    // The procedure of the device's window.
    virtual WindowProc WindowProcedure() const { return gfxtest::TestWindowProc; }

    bool StartDevice() {
        ArchiveBuilder builder;
        AddFixturePictures(builder);
        mRoots = std::make_unique<ScopedFileRoots>(mFolder.Path());
        if (!builder.WriteTo("Pics.xcr")) return false;
        mFolder.Write("Test.xcg", gfxtest::AsString(MakeDefinition()));
        if (!StartWindowSystem()) return false;
        mArchives = std::make_unique<ArchiveManager>();
        if (!mArchives->Init() || mArchives->OpenArchive("Pics.xcr", false, false) < 0) return false;
        mDevice = std::make_unique<GraphicsDevice>();
        if (!mDevice->Init("Test.xcg", 0, mArchives.get(), 14000000, WindowProcedure(), "SkarnholdUiTest",
                           "Interface test", 1, 40, 0, nullptr)) {
            ADD_FAILURE() << "device error " << mDevice->GetError() << " detail " << mDevice->GetErrorDetail();
            return false;
        }
        mDevice->StopRefreshThread();
        gGraphics = mDevice.get();
        return true;
    }

    void WriteInterface(const InterfaceFiles& files) {
        mFolder.Write("Vel4Int.xci", std::string(files.definition.begin(), files.definition.end()));
        mFolder.Write("English/XCIStrings.txt", std::string(files.strings.begin(), files.strings.end()));
    }

    bool LoadManager() {
        mManager = std::make_unique<InterfaceManager>();
        (void)mManager->SetLanguageFolder("English\\");
        gInterface = mManager.get();
        const bool loaded = mManager->Load("Vel4Int.xci", mDevice.get(), RecordOwnerDraw);
        if (!loaded) ADD_FAILURE() << "interface error " << mManager->GetError() << " detail " << mManager->GetErrorDetail();
        return loaded;
    }

    InterfaceManager& Ui() { return *mManager; }
    GraphicsDevice& Device() { return *mDevice; }

    // Opens a dialog that records its events, and sets its buttons and edit boxes to state 0.
    void OpenReady(int32_t dialog, int32_t x = 0, int32_t y = 0, int32_t depth = 10) {
        ASSERT_TRUE(Ui().OpenDialog(dialog, x, y, depth, RecordDialogEvent));
        DialogTemplate* open = Ui().GetDialog(dialog);
        for (int32_t i = 0; i < open->controlCount; ++i) {
            DialogControl& control = open->controls[i];
            const int32_t kind = control.controlTemplate->kind;
            if (kind == kControlButton) (void)Ui().SetButtonState(dialog, control.templateId, control.subIndex, 0);
            if (kind == kControlEditBox && !control.controlTemplate->readOnly) {
                (void)Ui().SetEditState(dialog, control.templateId, control.subIndex, 0);
            }
        }
    }

    DialogControl* Control(int32_t dialog, int32_t id, int32_t subIndex = 0) {
        DialogControl* control = Ui().FindControl(dialog, id, subIndex);
        EXPECT_NE(control, nullptr) << "dialog " << dialog << " control " << id << " sub " << subIndex;
        return control;
    }

    // Redraws everything and composes it into the back buffer.
    void Present() {
        (void)mDevice->InvalidateScreen();
        mDevice->PresentFrame(false, true, true, false);
    }
    uint16_t Pixel(int32_t x, int32_t y) { return mDevice->GetBackBuffer()->PixelAt(x, y); }
    void ClearBack() { (void)mDevice->FillRectRgb(0, 0, 0, kScreenWidth, kScreenHeight, 0, 0, 0); }

    // Moves the system pointer, as the key, wheel and tick handlers read it.
    static void PointAt(int32_t x, int32_t y) { (void)PlatformSetCursorPos(x, y); }

    FakeClock mClock;
    TempFolder mFolder;
    std::unique_ptr<ScopedFileRoots> mRoots;
    std::unique_ptr<ArchiveManager> mArchives;
    std::unique_ptr<GraphicsDevice> mDevice;
    std::unique_ptr<InterfaceManager> mManager;
    PlatformConfig mSavedConfig;
    MessageQueue* mSavedQueue = nullptr;
    MessageQueue mQueue;
};

}  // namespace uitest

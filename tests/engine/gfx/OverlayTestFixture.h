#pragma once
// A headless device in mode 0 (640 x 480, 5-6-5) on a small definition file made for the overlay
// and text tests, with a fake clock and a 40 ms refresh interval. The refresh thread is stopped
// after Init, so the tests present frames themselves.
//
// Images: 1 the glyphs of the fixture font, 2 a 32 x 32 opaque picture whose pixel (x, y) shows
// as PicturePixel(x, y), 3 a keyed 16 x 16 picture with a magenta hole in its middle, 4 a strip of
// three 8 x 8 animation frames in red, green and blue.
// Font 1, baseline 6, space 2, spacing 1, glyphs (source at y 0):
//   A  x 0,  3 x 5, top 5, advance 3              red
//   B  x 4,  4 x 5, top 5, advance 4              green, with a keyed hole at (1..2, 2)
//   g  x 9,  3 x 6, top 4, advance 3              blue (reaches 2 below the baseline)
//   .  x 13, 1 x 1, top 1, advance 2              white
//   ~  x 15, 3 x 1, top 6, advance 3              yellow
//   `  x 19, 2 x 1, top 6, advance 2              cyan
//   n  x 22, 3 x 3, top 3, advance 3              grey
//   j  x 26, 2 x 6, top 4, advance 1, bearing 1   orange
// Animations: 1 three frames of 100 ms; 2 a record of 0 frames; 3 a record claiming 17 frames of
// 50 ms (the loader keeps 16).

#include "tests/engine/gfx/ImageTestFixture.h"

#include "engine/gfx/GraphicsDevice.h"
#include "platform/win/PlatformClock.h"
#include "platform/win/PlatformWindow.h"
#include "tests/support/ScopedGameState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace overlaytest {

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

struct FixtureGlyph {
    char code;
    int32_t sourceX;
    int32_t width;
    int32_t height;
    int32_t top;
    int32_t advance;
    int32_t bearing;
    uint32_t colour;
};

inline const std::vector<FixtureGlyph>& FixtureGlyphs() {
    static const std::vector<FixtureGlyph> glyphs = {
        {'A', 0, 3, 5, 5, 3, 0, kRed},    {'B', 4, 4, 5, 5, 4, 0, kGreen}, {'g', 9, 3, 6, 4, 3, 0, kBlue},
        {'.', 13, 1, 1, 1, 2, 0, kWhite}, {'~', 15, 3, 1, 6, 3, 0, kYellow}, {'`', 19, 2, 1, 6, 2, 0, kCyan},
        {'n', 22, 3, 3, 3, 3, 0, kGrey},  {'j', 26, 2, 6, 4, 1, 1, kOrange},
    };
    return glyphs;
}

inline constexpr int32_t kGlyphImageWidth = 32;
inline constexpr int32_t kGlyphImageHeight = 8;

inline std::vector<uint8_t> MakeGlyphPicture() {
    gfxtest::BmpLayout recipe;
    recipe.width = kGlyphImageWidth;
    recipe.height = kGlyphImageHeight;
    recipe.pixels.assign(static_cast<size_t>(recipe.width) * recipe.height, kMagenta);
    for (const FixtureGlyph& glyph : FixtureGlyphs()) {
        for (int32_t y = 0; y < glyph.height; ++y) {
            for (int32_t x = 0; x < glyph.width; ++x) {
                recipe.pixels[static_cast<size_t>(y) * recipe.width + glyph.sourceX + x] = glyph.colour;
            }
        }
    }
    recipe.pixels[static_cast<size_t>(2) * recipe.width + 5] = kMagenta;
    recipe.pixels[static_cast<size_t>(2) * recipe.width + 6] = kMagenta;
    return gfxtest::MakeBmp(recipe);
}

inline FontRecord FixtureFont(int32_t image) {
    FontRecord font{};
    font.image = image;
    font.baseline = 6;
    font.spaceWidth = 2;
    font.spacing = 1;
    for (const FixtureGlyph& glyph : FixtureGlyphs()) {
        GlyphEntry& entry = font.glyphs[static_cast<uint8_t>(glyph.code)];
        entry.sourceX = glyph.sourceX;
        entry.sourceY = 0;
        entry.width = glyph.width;
        entry.height = glyph.height;
        entry.top = glyph.top;
        entry.advance = glyph.advance;
        entry.bearing = glyph.bearing;
    }
    return font;
}

struct FixtureAnimation {
    int32_t image = 4;
    int32_t frameCount = 0;
    int32_t frameWidth = 8;
    int32_t frameHeight = 8;
    uint8_t keyed = 0;
    std::vector<XcgFrame> frames;
};

// The definition file: the images of the fixture, fonts as given, then the animations.
inline std::vector<uint8_t> MakeDefinition(const std::vector<FontRecord>& fonts,
                                           const std::vector<FixtureAnimation>& animations) {
    gfxtest::TestDefinition definition;
    definition.images = {
        {"Glyphs.bmp", 0, 0, 4, true, false, 0},
        {"Picture.bmp", 0, 0, 2, false, false, 0},
        {"Keyed.bmp", 0, 0, 2, true, false, 0},
        {"Strip.bmp", 0, 0, 2, false, false, 0},
    };
    definition.fontCount = static_cast<int32_t>(fonts.size());
    for (const FixtureAnimation& animation : animations) definition.animations.push_back({animation.image, 0, {}});
    std::vector<uint8_t> bytes = gfxtest::MakeXcg(definition);
    size_t at = sizeof(XcgFileHeader) + definition.images.size() * sizeof(ImageRecord);
    for (const FontRecord& font : fonts) {
        gfxtest::Put32(bytes, at + offsetof(FontRecord, image), static_cast<uint32_t>(font.image));
        gfxtest::Put32(bytes, at + offsetof(FontRecord, baseline), static_cast<uint32_t>(font.baseline));
        gfxtest::Put32(bytes, at + offsetof(FontRecord, spaceWidth), static_cast<uint32_t>(font.spaceWidth));
        gfxtest::Put32(bytes, at + offsetof(FontRecord, spacing), static_cast<uint32_t>(font.spacing));
        for (size_t code = 0; code < 256; ++code) {
            const GlyphEntry& glyph = font.glyphs[code];
            const size_t entry = at + offsetof(FontRecord, glyphs) + code * sizeof(GlyphEntry);
            gfxtest::Put32(bytes, entry + offsetof(GlyphEntry, sourceX), static_cast<uint32_t>(glyph.sourceX));
            gfxtest::Put32(bytes, entry + offsetof(GlyphEntry, sourceY), static_cast<uint32_t>(glyph.sourceY));
            gfxtest::Put32(bytes, entry + offsetof(GlyphEntry, width), static_cast<uint32_t>(glyph.width));
            gfxtest::Put32(bytes, entry + offsetof(GlyphEntry, height), static_cast<uint32_t>(glyph.height));
            gfxtest::Put32(bytes, entry + offsetof(GlyphEntry, top), static_cast<uint32_t>(glyph.top));
            gfxtest::Put32(bytes, entry + offsetof(GlyphEntry, advance), static_cast<uint32_t>(glyph.advance));
            gfxtest::Put32(bytes, entry + offsetof(GlyphEntry, bearing), static_cast<uint32_t>(glyph.bearing));
        }
        at += sizeof(FontRecord);
    }
    for (const FixtureAnimation& animation : animations) {
        bytes[at + offsetof(AnimationRecord, keyed)] = animation.keyed;
        gfxtest::Put32(bytes, at + offsetof(AnimationRecord, frameCount), static_cast<uint32_t>(animation.frameCount));
        gfxtest::Put32(bytes, at + offsetof(AnimationRecord, frameWidth), static_cast<uint32_t>(animation.frameWidth));
        gfxtest::Put32(bytes, at + offsetof(AnimationRecord, frameHeight),
                       static_cast<uint32_t>(animation.frameHeight));
        for (size_t k = 0; k < animation.frames.size() && k < kMaxAnimationFrames; ++k) {
            const size_t frame = at + offsetof(AnimationRecord, frames) + k * sizeof(XcgFrame);
            gfxtest::Put32(bytes, frame, static_cast<uint32_t>(animation.frames[k].sourceX));
            gfxtest::Put32(bytes, frame + 4, static_cast<uint32_t>(animation.frames[k].sourceY));
            gfxtest::Put32(bytes, frame + 8, static_cast<uint32_t>(animation.frames[k].duration));
        }
        at += sizeof(AnimationRecord);
    }
    return bytes;
}

inline std::vector<FixtureAnimation> FixtureAnimations() {
    FixtureAnimation three;
    three.frameCount = 3;
    three.frames = {{0, 0, 100}, {8, 0, 100}, {16, 0, 100}};
    FixtureAnimation none;
    none.frameCount = 0;
    none.frames = {{0, 0, 100}};
    FixtureAnimation tooMany;
    tooMany.frameCount = 17;
    for (int32_t k = 0; k < 16; ++k) tooMany.frames.push_back({8 * (k % 3), 0, 50});
    return {three, none, tooMany};
}

// Red from the row, blue from the column.
inline uint16_t PicturePixel(int32_t x, int32_t y) { return static_cast<uint16_t>(y << 11 | x); }

inline std::vector<uint8_t> MakePicture() {
    gfxtest::BmpLayout recipe;
    recipe.width = 32;
    recipe.height = 32;
    recipe.bits = 16;
    for (int32_t y = 0; y < 32; ++y) {
        for (int32_t x = 0; x < 32; ++x) recipe.pixels.push_back(static_cast<uint32_t>(y << 10 | x));
    }
    return gfxtest::MakeBmp(recipe);
}

inline std::vector<uint8_t> MakeKeyedPicture() {
    gfxtest::BmpLayout recipe;
    recipe.width = 16;
    recipe.height = 16;
    recipe.pixels.assign(256, kCyan);
    for (int32_t y = 4; y < 12; ++y) {
        for (int32_t x = 4; x < 12; ++x) recipe.pixels[static_cast<size_t>(y) * 16 + x] = kMagenta;
    }
    return gfxtest::MakeBmp(recipe);
}

inline std::vector<uint8_t> MakeStrip() {
    gfxtest::BmpLayout recipe;
    recipe.width = 24;
    recipe.height = 8;
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 24; ++x) recipe.pixels.push_back(x < 8 ? kRed : x < 16 ? kGreen : kBlue);
    }
    return gfxtest::MakeBmp(recipe);
}

class OverlayDeviceTest : public ::testing::Test {
    // First of the members: made before SetUp, gone after every other member.
    ScopedGameState mGameState;

protected:
    static constexpr int32_t kScreenWidth = 640;
    static constexpr int32_t kScreenHeight = 480;
    static constexpr int32_t kRefreshMs = 40;

    void SetUp() override {
        mSavedConfig = gPlatformConfig;
        mSavedQueue = gMessageQueue;
        gMessageQueue = &mQueue;
        gPlatformConfig.headless = true;
        gPlatformConfig.pixelFormat = 565;
        gDisplayFaults.Clear();
        SetPlatformClock(&mClock);
    }

    void TearDown() override {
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

    void Start(const std::vector<FontRecord>& fonts = {FixtureFont(1)},
               const std::vector<FixtureAnimation>& animations = FixtureAnimations()) {
        ArchiveBuilder builder;
        builder.AddEntry("Glyphs.bmp", "Glyphs.bmp", MakeGlyphPicture(), 0, true, false);
        builder.AddEntry("Picture.bmp", "Picture.bmp", MakePicture(), 0, true, false);
        builder.AddEntry("Keyed.bmp", "Keyed.bmp", MakeKeyedPicture(), 0, true, false);
        builder.AddEntry("Strip.bmp", "Strip.bmp", MakeStrip(), 0, true, false);
        mRoots = std::make_unique<ScopedFileRoots>(mFolder.Path());
        ASSERT_TRUE(builder.WriteTo("Pics.xcr"));
        mFolder.Write("Test.xcg", gfxtest::AsString(MakeDefinition(fonts, animations)));
        ASSERT_TRUE(StartWindowSystem());
        mArchives = std::make_unique<ArchiveManager>();
        ASSERT_TRUE(mArchives->Init());
        ASSERT_GE(mArchives->OpenArchive("Pics.xcr", false, false), 0);
        mDevice = std::make_unique<GraphicsDevice>();
        ASSERT_TRUE(mDevice->Init("Test.xcg", 0, mArchives.get(), 14000000, gfxtest::TestWindowProc,
                                  "SkarnholdOverlayTest", "Overlay test", 1, kRefreshMs, 0, nullptr))
            << "error " << mDevice->GetError() << " detail " << mDevice->GetErrorDetail();
        mDevice->StopRefreshThread();
        gGraphics = mDevice.get();
    }

    GraphicsDevice& Device() { return *mDevice; }
    DisplaySurface* Back() { return mDevice->GetBackBuffer(); }
    DisplaySurface* Screen() { return mDevice->GetPrimarySurface(); }

    // One present of the refresh thread's kind, without the cursor.
    void Present() { mDevice->PresentFrame(false, true, true, false); }

    uint16_t BackPixel(int32_t x, int32_t y) { return Back()->PixelAt(x, y); }

    void ClearBack() { ASSERT_TRUE(mDevice->FillRectRgb(0, 0, 0, kScreenWidth, kScreenHeight, 0, 0, 0)); }

    // The pixels of a rectangle of a surface, rows from the top.
    static std::vector<uint16_t> Area(const DisplaySurface* surface, int32_t x, int32_t y, int32_t width,
                                      int32_t height) {
        std::vector<uint16_t> out;
        for (int32_t row = y; row < y + height; ++row) {
            for (int32_t column = x; column < x + width; ++column) out.push_back(surface->PixelAt(column, row));
        }
        return out;
    }

    static std::vector<uint16_t> WholeSurface(const DisplaySurface* surface) {
        return Area(surface, 0, 0, surface->Width(), surface->Height());
    }

    // A map of a rectangle of the back buffer, one character per pixel: '.' for 0 and the
    // letter of each named colour, '?' for anything else.
    std::vector<std::string> Map(int32_t x, int32_t y, int32_t width, int32_t height) {
        std::vector<std::string> rows;
        for (int32_t row = y; row < y + height; ++row) {
            std::string line;
            for (int32_t column = x; column < x + width; ++column) line.push_back(Letter(BackPixel(column, row)));
            rows.push_back(line);
        }
        return rows;
    }

    static char Letter(uint16_t pixel) {
        if (pixel == 0) return '.';
        if (pixel == Pack565(kRed)) return 'R';
        if (pixel == Pack565(kGreen)) return 'G';
        if (pixel == Pack565(kBlue)) return 'B';
        if (pixel == Pack565(kWhite)) return 'W';
        if (pixel == Pack565(kYellow)) return 'Y';
        if (pixel == Pack565(kCyan)) return 'C';
        if (pixel == Pack565(kGrey)) return 'N';
        if (pixel == Pack565(kOrange)) return 'O';
        return '?';
    }

    FakeClock mClock;
    TempFolder mFolder;
    std::unique_ptr<ScopedFileRoots> mRoots;
    std::unique_ptr<ArchiveManager> mArchives;
    std::unique_ptr<GraphicsDevice> mDevice;
    PlatformConfig mSavedConfig;
    MessageQueue* mSavedQueue = nullptr;
    MessageQueue mQueue;
};

}  // namespace overlaytest

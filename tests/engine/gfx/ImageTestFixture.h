/*
 * Builds bitmaps, indexed pictures and definition files as byte vectors, so a test knows the value
 * of every field it relies on. A test queues pictures with AddEntry and describes records in a
 * TestDefinition; Start then turns the definition into bytes with MakeXcg, writes both files into
 * a temporary folder and brings up the window system, the archives and the device, in that order.
 * Entries must be added before Start, because the archive is written there. The fixture swaps the
 * global platform configuration and message queue for the length of a test and puts them back in
 * TearDown. Pixel helpers then read and write surfaces directly, without the drawing calls under
 * test.
 */
#pragma once
// Small pictures and definition files made byte by byte, and a headless graphics device started
// on them in either pixel layout, for the catalogue, blit, primitive and cursor tests.

#include "engine/archive/ArchiveBuilder.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/gfx/GraphicsDevice.h"
#include "platform/PlatformConfig.h"
#include "platform/display/DisplayFaults.h"
#include "platform/display/DisplaySurface.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformWindow.h"
#include "tests/support/ScopedGameState.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace gfxtest {

// Colours are 0xRRGGBB, the form that Pack565 and the 8-bit and 24-bit bitmaps take.
inline constexpr uint32_t kRed = 0xFF0000;
inline constexpr uint32_t kGreen = 0x00FF00;
inline constexpr uint32_t kBlue = 0x0000FF;
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kYellow = 0xFFFF00;
inline constexpr uint32_t kCyan = 0x00FFFF;
inline constexpr uint32_t kGrey = 0x808080;
inline constexpr uint32_t kOrange = 0xFF8000;
inline constexpr uint32_t kMagenta = 0xFF00FF;

// 8-bit components packed as a 5-6-5 screen does.
inline uint16_t Pack565(uint32_t rgb) {
    // Keeps the top 5, 6 and 5 bits of the components. For kOrange, 0xFF8000, red gives 31, green
    // 32 and blue 0, which pack to 0xFC00.
    return static_cast<uint16_t>(((rgb >> 19) & 31) << 11 | ((rgb >> 10) & 63) << 5 | ((rgb >> 3) & 31));
}

// Stores the low byte first, whatever the host's byte order, and drops bits above the sixteenth.
// The vector must already reach at + 1, since nothing grows here.
inline void Put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Low half first. Callers cast signed values to unsigned, so -2 is stored as FE FF FF FF.
inline void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}

// A bitmap file. Pixels are given rows from the top: 0xRRGGBB for 8 and 24 bits (8-bit pictures
// get a palette of the colours in order of appearance), raw words for 16 bits.
struct BmpLayout {
    int32_t width = 1;
    int32_t height = 1;
    // 15 is written to the header as given, but its pixels are laid out as 16-bit words.
    int32_t bits = 24;
    // With 40 the masks add bytes after the header. With a longer header they fall inside it, at
    // the same file position, and add nothing.
    uint32_t infoSize = 40;
    bool topDown = false;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;     // written as given; 0 means 256 for 8 bits
    std::vector<uint32_t> masks;  // bit-field masks after a 40-byte header, or inside a longer one
    std::vector<uint32_t> pixels;
};

// The buffer is sized in full first and filled with zeros, so header fields not written here, row
// padding and missing pixels read as zero.
inline std::vector<uint8_t> MakeBmp(const BmpLayout& recipe) {
    std::vector<uint32_t> palette;
    std::vector<uint8_t> indices;
    if (recipe.bits == 8) {
        // Red, blue, red gives the palette red, blue and the indices 0, 1, 0. An index is one
        // byte, so a picture can hold at most 256 different colours.
        for (uint32_t colour : recipe.pixels) {
            size_t i = 0;
            while (i < palette.size() && palette[i] != colour) ++i;
            if (i == palette.size()) palette.push_back(colour);
            indices.push_back(static_cast<uint8_t>(i));
        }
    }
    // A count smaller than the number of colours cuts the stored palette but leaves the indices
    // alone, so a test can make a picture that points past its palette.
    const size_t paletteEntries = recipe.bits == 8 ? (recipe.coloursUsed == 0 ? 256 : recipe.coloursUsed) : 0;
    const size_t maskBytes = recipe.infoSize == 40 ? recipe.masks.size() * 4 : 0;
    // Rows are padded to a multiple of 4 bytes. Three pixels of 24 bits are 72 bits: (72 + 31) /
    // 32 is 3, times 4 gives 12 bytes, of which 9 hold pixels.
    const size_t stride = (static_cast<size_t>(recipe.width) * (recipe.bits == 15 ? 16 : recipe.bits) + 31) / 32 * 4;
    // File header, info header, loose masks, palette, then pixels. An 8-bit picture with the
    // defaults starts its pixels at 14 + 40 + 0 + 1024 = 1078.
    const size_t offset = 14 + recipe.infoSize + maskBytes + paletteEntries * 4;
    std::vector<uint8_t> bytes(offset + stride * static_cast<size_t>(recipe.height), 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    Put32(bytes, 10, static_cast<uint32_t>(offset));
    Put32(bytes, 14, recipe.infoSize);
    Put32(bytes, 18, static_cast<uint32_t>(recipe.width));
    // A negative height is how the bitmap format marks rows stored from the top.
    Put32(bytes, 22, static_cast<uint32_t>(recipe.topDown ? -recipe.height : recipe.height));
    Put16(bytes, 26, 1);
    Put16(bytes, 28, static_cast<uint32_t>(recipe.bits));
    Put32(bytes, 30, recipe.compression);
    Put32(bytes, 46, recipe.coloursUsed);
    // 54 is 14 + 40, the first byte after a short header and also where longer headers keep their
    // masks.
    for (size_t i = 0; i < recipe.masks.size(); ++i) Put32(bytes, 54 + 4 * i, recipe.masks[i]);
    for (size_t i = 0; i < palette.size() && i < paletteEntries; ++i) {
        const size_t at = 14 + recipe.infoSize + maskBytes + 4 * i;
        // Palette entries are stored blue, green, red and a fourth byte left at zero.
        bytes[at] = static_cast<uint8_t>(palette[i]);
        bytes[at + 1] = static_cast<uint8_t>(palette[i] >> 8);
        bytes[at + 2] = static_cast<uint8_t>(palette[i] >> 16);
    }
    for (int32_t y = 0; y < recipe.height; ++y) {
        // Bitmaps normally store the bottom row first: with a height of 4, the given row 0 lands
        // in stored row 3.
        const size_t stored = recipe.topDown ? static_cast<size_t>(y) : static_cast<size_t>(recipe.height - 1 - y);
        size_t at = offset + stored * stride;
        for (int32_t x = 0; x < recipe.width; ++x) {
            const size_t i = static_cast<size_t>(y) * recipe.width + x;
            // A short pixel list is allowed. The rest becomes 0, which for 8 bits means the first
            // palette entry.
            const uint32_t pixel = i < recipe.pixels.size() ? recipe.pixels[i] : 0;
            if (recipe.bits == 8) {
                bytes[at++] = i < indices.size() ? indices[i] : 0;
            } else if (recipe.bits == 16 || recipe.bits == 15) {
                Put16(bytes, at, pixel);
                at += 2;
            } else {
                // 24-bit pixels are stored blue first, so 0xRRGGBB goes out from its low byte up.
                bytes[at++] = static_cast<uint8_t>(pixel);
                bytes[at++] = static_cast<uint8_t>(pixel >> 8);
                bytes[at++] = static_cast<uint8_t>(pixel >> 16);
            }
        }
    }
    return bytes;
}

// An indexed picture whose palette 4 maps index i to 0x1000 + i and every other palette to
// 0xEEEE, so a test sees which palette was drawn through.
inline uint16_t TvbColour(uint8_t index) { return static_cast<uint16_t>(0x1000 + index); }

// The layout is 20 header bytes, 32 palettes of 256 two-byte colours (16384 bytes), then one index
// byte per pixel from 16404 on.
inline std::vector<uint8_t> MakeTvb(int32_t width, int32_t height, const std::vector<uint8_t>& indices) {
    std::vector<uint8_t> bytes(16404 + static_cast<size_t>(width) * height, 0);
    // Eight bytes take in the terminating zero of the seven-letter signature.
    std::memcpy(bytes.data(), "TVK8BMP", 8);
    Put16(bytes, 8, static_cast<uint32_t>(width));
    Put16(bytes, 10, static_cast<uint32_t>(height));
    bytes[14] = 224;
    bytes[16] = 238;
    for (size_t p = 0; p < 32; ++p) {
        for (size_t i = 0; i < 256; ++i) {
            // Index 3 of palette 4 sits at 20 + (4 * 256 + 3) * 2 = 2074 and holds 0x1003.
            Put16(bytes, 20 + (p * 256 + i) * 2, p == 4 ? TvbColour(static_cast<uint8_t>(i)) : 0xEEEE);
        }
    }
    // Surplus indices are ignored and missing pixels keep index 0.
    for (size_t i = 0; i < indices.size() && i < static_cast<size_t>(width) * height; ++i)
        bytes[16404 + i] = indices[i];
    return bytes;
}

struct TestImage {
    std::string entry;  // empty: a blank surface
    int32_t width = 0;
    int32_t height = 0;
    int32_t keepClass = 2;
    bool keyed = false;
    bool evictable = false;
    uint8_t placement = 0;
    std::string archive = "Pics.xcr";
};

// frameCount is written independently of frames, so it may name more frames than are listed. The
// unlisted ones stay zero: source (0, 0) and duration 0.
struct TestCursor {
    int32_t image = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t frameCount = 1;
    int32_t hotX = 0;
    int32_t hotY = 0;
    std::vector<XcgFrame> frames;
};

// Durations are the one part of a frame that can be set here; the other frame words are written as
// zero.
struct TestAnimation {
    int32_t image = 0;
    int32_t frameCount = 0;
    std::vector<int32_t> durations;
};

struct TestDefinition {
    std::vector<TestImage> images;
    std::vector<TestCursor> cursors;
    int32_t fontCount = 0;
    std::vector<TestAnimation> animations;
};

inline TestDefinition WithImages(std::vector<TestImage> images) {
    TestDefinition definition;
    definition.images = std::move(images);
    return definition;
}

inline TestCursor MakeCursor(int32_t image, int32_t width, int32_t height, int32_t frameCount, int32_t hotX = 0,
                             int32_t hotY = 0, std::vector<XcgFrame> frames = {}) {
    TestCursor cursor;
    cursor.image = image;
    cursor.width = width;
    cursor.height = height;
    cursor.frameCount = frameCount;
    cursor.hotX = hotX;
    cursor.hotY = hotY;
    cursor.frames = std::move(frames);
    return cursor;
}

// Records follow the header in a fixed order: images, cursors, fonts, animations, with the counts
// taken from the definition. Another magic makes a file with a different signature; with its
// terminator it must fit inside the header.
inline std::vector<uint8_t> MakeXcg(const TestDefinition& definition, const char* magic = "xcg File 1.00") {
    std::vector<uint8_t> bytes(sizeof(XcgFileHeader), 0);
    std::memcpy(bytes.data(), magic, std::strlen(magic) + 1);
    Put32(bytes, offsetof(XcgFileHeader, imageCount), static_cast<uint32_t>(definition.images.size()));
    Put32(bytes, offsetof(XcgFileHeader, cursorCount), static_cast<uint32_t>(definition.cursors.size()));
    Put32(bytes, offsetof(XcgFileHeader, fontCount), static_cast<uint32_t>(definition.fontCount));
    Put32(bytes, offsetof(XcgFileHeader, animationCount), static_cast<uint32_t>(definition.animations.size()));
    for (const TestImage& image : definition.images) {
        // An offset rather than a pointer, because each resize may move the buffer.
        const size_t at = bytes.size();
        bytes.resize(at + sizeof(ImageRecord), 0);
        // Copied without a terminator: the zero-filled record supplies it, provided the name is
        // shorter than its field. Length is not checked here.
        std::memcpy(bytes.data() + at + offsetof(ImageRecord, archiveName), image.archive.c_str(),
                    image.archive.size());
        std::memcpy(bytes.data() + at + offsetof(ImageRecord, entryName), image.entry.c_str(), image.entry.size());
        Put32(bytes, at + offsetof(ImageRecord, width), static_cast<uint32_t>(image.width));
        Put32(bytes, at + offsetof(ImageRecord, height), static_cast<uint32_t>(image.height));
        Put32(bytes, at + offsetof(ImageRecord, keepClass), static_cast<uint32_t>(image.keepClass));
        bytes[at + offsetof(ImageRecord, keyed)] = image.keyed;
        bytes[at + offsetof(ImageRecord, evictable)] = image.evictable;
        bytes[at + offsetof(ImageRecord, placement)] = image.placement;
    }
    for (const TestCursor& cursor : definition.cursors) {
        const size_t at = bytes.size();
        bytes.resize(at + sizeof(CursorRecord), 0);
        Put32(bytes, at + offsetof(CursorRecord, image), static_cast<uint32_t>(cursor.image));
        Put32(bytes, at + offsetof(CursorRecord, frameWidth), static_cast<uint32_t>(cursor.width));
        Put32(bytes, at + offsetof(CursorRecord, frameHeight), static_cast<uint32_t>(cursor.height));
        Put32(bytes, at + offsetof(CursorRecord, frameCount), static_cast<uint32_t>(cursor.frameCount));
        Put32(bytes, at + offsetof(CursorRecord, hotSpotX), static_cast<uint32_t>(cursor.hotX));
        Put32(bytes, at + offsetof(CursorRecord, hotSpotY), static_cast<uint32_t>(cursor.hotY));
        // A record has room for 16 frames, so further ones are dropped rather than written over
        // what follows. A frame is three 32-bit values, 12 bytes.
        for (size_t k = 0; k < cursor.frames.size() && k < 16; ++k) {
            const size_t frame = at + offsetof(CursorRecord, frames) + 12 * k;
            Put32(bytes, frame, static_cast<uint32_t>(cursor.frames[k].sourceX));
            Put32(bytes, frame + 4, static_cast<uint32_t>(cursor.frames[k].sourceY));
            Put32(bytes, frame + 8, static_cast<uint32_t>(cursor.frames[k].duration));
        }
    }
    // Font records are left entirely zero; a definition sets just their number.
    bytes.resize(bytes.size() + sizeof(FontRecord) * static_cast<size_t>(definition.fontCount), 0);
    for (const TestAnimation& animation : definition.animations) {
        const size_t at = bytes.size();
        bytes.resize(at + sizeof(AnimationRecord), 0);
        Put32(bytes, at + offsetof(AnimationRecord, image), static_cast<uint32_t>(animation.image));
        Put32(bytes, at + offsetof(AnimationRecord, frameCount), static_cast<uint32_t>(animation.frameCount));
        for (size_t k = 0; k < animation.durations.size() && k < 16; ++k) {
            // The duration is the third value of a 12-byte frame, so that of frame 2 lies 12 * 2 +
            // 8 = 32 bytes into the array.
            Put32(bytes, at + offsetof(AnimationRecord, frames) + 12 * k + 8,
                  static_cast<uint32_t>(animation.durations[k]));
        }
    }
    return bytes;
}

// Built from the range, so zero bytes inside the file do not end the string.
inline std::string AsString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

inline intptr_t TestWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefaultWindowProc(window, message, wParam, lParam);
}

// A headless device on a definition file and an archive "Pics.xcr" written into a fresh data
// folder. The refresh interval is long enough that the refresh thread never presents, so every
// test drives the display itself.
class DeviceTest : public ::testing::Test {
    // First of the members: made before SetUp, gone after every other member.
    ScopedGameState mGameState;

protected:
    // The globals are saved before they are changed. A derived fixture that overrides SetUp must
    // call this one first.
    void SetUp() override {
        mSavedConfig = gPlatformConfig;
        mSavedQueue = gMessageQueue;
        gMessageQueue = &mQueue;
        gPlatformConfig.headless = true;
        gDisplayFaults.Clear();
    }

    // The device goes before the archives, since it was given a plain pointer to them, and the
    // window system stops once the device is gone. The saved queue and configuration return after
    // that, while mQueue still exists.
    void TearDown() override {
        mDevice.reset();
        mArchives.reset();
        StopWindowSystem();
        gDisplayFaults.Clear();
        gMessageQueue = mSavedQueue;
        gPlatformConfig = mSavedConfig;
        mRoots.reset();
    }

    void AddEntry(const std::string& name, const std::vector<uint8_t>& bytes) { mEntries.push_back({name, bytes}); }

    // Writes the files and starts the device in mode 0 (640 x 480) with the given pixel layout.
    void Start(const TestDefinition& definition, int pixelFormat = 565, int32_t budget = 14000000) {
        WriteFiles(MakeXcg(definition));
        StartOn("Test.xcg", pixelFormat, budget);
    }

    void WriteFiles(const std::vector<uint8_t>& xcg) {
        ArchiveBuilder builder;
        for (const auto& [name, bytes] : mEntries) builder.AddEntry(name, name, bytes, 0, true, false);
        // The roots must be in place before WriteTo, which is given a bare file name.
        mRoots = std::make_unique<ScopedFileRoots>(mFolder.Path());
        ASSERT_TRUE(builder.WriteTo("Pics.xcr"));
        mFolder.Write("Test.xcg", AsString(xcg));
    }

    void StartOn(const char* definitionFile, int pixelFormat, int32_t budget) {
        // Roots set by WriteFiles or by the test itself are kept; the temporary folder is the
        // fallback.
        if (!mRoots) mRoots = std::make_unique<ScopedFileRoots>(mFolder.Path());
        // Set before the window system and the device start, so both come up with the layout asked
        // for. The last check of this function confirms that the device took it.
        gPlatformConfig.pixelFormat = pixelFormat;
        ASSERT_TRUE(StartWindowSystem());
        mArchives = std::make_unique<ArchiveManager>();
        ASSERT_TRUE(mArchives->Init());
        if (!mEntries.empty()) {
            ASSERT_GE(mArchives->OpenArchive("Pics.xcr", false, false), 0);
        }
        mDevice = std::make_unique<GraphicsDevice>();
        ASSERT_TRUE(mDevice->Init(definitionFile, 0, mArchives.get(), budget, TestWindowProc, "SkarnholdGfxTest",
                                  "Gfx test", 1, 1000000, 0, nullptr))
            << "error " << mDevice->GetError() << " detail " << mDevice->GetErrorDetail();
        ASSERT_EQ(mDevice->Is555(), pixelFormat == 555);
    }

    // Valid from a successful StartOn until TearDown; before that there is no device to refer to.
    GraphicsDevice& Device() { return *mDevice; }

    // Pixels of an image's surface, rows from the top.
    std::vector<uint16_t> ImagePixels(int32_t n, int32_t width, int32_t height) {
        // Reads the surface as it is, without loading the image, so the image must already have
        // one. The caller's width and height must lie within it.
        const DisplaySurface* surface = mDevice->GetImageSurface(n)->surface;
        std::vector<uint16_t> out;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) out.push_back(surface->PixelAt(x, y));
        }
        return out;
    }

    uint16_t PixelAt(int32_t n, int32_t x, int32_t y) { return mDevice->GetImageSurface(n)->surface->PixelAt(x, y); }

    // Fills a whole surface image with one colour.
    void Fill(int32_t n, uint16_t colour) {
        int32_t pitch = 0;
        uint8_t* pixels = mDevice->LockImage(n, nullptr, &pitch);
        ASSERT_NE(pixels, nullptr);
        const DisplaySurface* surface = mDevice->GetImageSurface(n)->surface;
        for (int32_t y = 0; y < surface->Height(); ++y) {
            // The pitch counts bytes and may be more than two per pixel of width, so rows are
            // found on the byte pointer before the cast to 16-bit pixels.
            auto* row = reinterpret_cast<uint16_t*>(pixels + static_cast<size_t>(y) * pitch);
            for (int32_t x = 0; x < surface->Width(); ++x) row[x] = colour;
        }
        mDevice->UnlockImage(n);
    }

    // Writes rows of pixels into a surface image at (x, y).
    void Paint(int32_t n, int32_t x, int32_t y, int32_t width, const std::vector<uint16_t>& pixels) {
        int32_t pitch = 0;
        uint8_t* base = mDevice->LockImage(n, nullptr, &pitch);
        ASSERT_NE(base, nullptr);
        for (size_t i = 0; i < pixels.size(); ++i) {
            // The list wraps every width pixels: with width 3, pixel 4 goes to column x + 1, row y
            // + 1. Nothing is clipped, so the block must fit on the surface.
            const int32_t px = x + static_cast<int32_t>(i) % width;
            const int32_t py = y + static_cast<int32_t>(i) / width;
            reinterpret_cast<uint16_t*>(base + static_cast<size_t>(py) * pitch)[px] = pixels[i];
        }
        mDevice->UnlockImage(n);
    }

    // Members are destroyed in reverse order, so the folder outlasts the roots, archives and
    // device declared after it.
    TempFolder mFolder;
    std::unique_ptr<ScopedFileRoots> mRoots;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> mEntries;
    std::unique_ptr<ArchiveManager> mArchives;
    std::unique_ptr<GraphicsDevice> mDevice;
    PlatformConfig mSavedConfig;
    MessageQueue* mSavedQueue = nullptr;
    MessageQueue mQueue;
};

}  // namespace gfxtest

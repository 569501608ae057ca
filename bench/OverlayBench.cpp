// Recomposing overlays on a headless 1024 x 768 device: a whole screen of controls, one changed
// button, and a line of text, each against a memcpy of the bytes it writes, timed in the same
// run (the *Baseline benchmarks). Compare the bytes-per-second figures of each pair.

#include "engine/archive/ArchiveBuilder.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/gfx/TextMetrics.h"
#include "platform/PlatformConfig.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformWindow.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr int32_t kButtonWidth = 110;
constexpr int32_t kButtonHeight = 40;
constexpr int32_t kGlyphWidth = 7;
constexpr int32_t kGlyphHeight = 11;
// The line has 57 characters, 9 of them spaces, so LineBytes counts 48 glyphs. Changing the text
// changes the byte count of both text benchmarks together.
constexpr const char* kLine = "The fortress holds: 1250 gold, 300 stone and 17 soldiers.";

// Writes the low size bytes of value, lowest first, whatever the host's byte order: 0x1234 with
// size 2 gives 34 12. The caller must have sized the vector already, as nothing here grows it.
void Put(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A 24-bit picture, rows stored from the bottom, colour(x, y) as 0xRRGGBB.
template <typename Colour>
std::vector<uint8_t> Bmp(int32_t width, int32_t height, Colour colour) {
    // BMP rows are padded to a multiple of four bytes. A 110-pixel button row needs 330 bytes and
    // takes (330 + 3) / 4 * 4 = 332; the padding stays zero from the vector's fill.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> bytes(54 + stride * height, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The 14-byte file header and 40-byte info header put the pixels at byte 54. The fields not
    // written stay zero, which for the compression field means plain uncompressed rows, and the
    // positive height is what declares the rows to run bottom to top.
    Put(bytes, 2, static_cast<uint32_t>(bytes.size()), 4);
    Put(bytes, 10, 54, 4);
    Put(bytes, 14, 40, 4);
    Put(bytes, 18, static_cast<uint32_t>(width), 4);
    Put(bytes, 22, static_cast<uint32_t>(height), 4);
    Put(bytes, 26, 1, 2);
    Put(bytes, 28, 24, 2);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t rgb = colour(x, y);
            // Row y = 0 is the top of the picture, so it lands in the last stored row. Each pixel
            // is stored blue, green, red, the low byte of the colour first, and bits above the
            // 24th are dropped.
            const size_t at = 54 + static_cast<size_t>(height - 1 - y) * stride + static_cast<size_t>(x) * 3;
            bytes[at] = static_cast<uint8_t>(rgb);
            bytes[at + 1] = static_cast<uint8_t>(rgb >> 8);
            bytes[at + 2] = static_cast<uint8_t>(rgb >> 16);
        }
    }
    return bytes;
}

// Images 1 glyphs (keyed; one 7 x 11 cell per code 32-127, a ring of ink), 2 the backdrop,
// 3 a button; font 1 on image 1.
std::vector<uint8_t> Definition() {
    const char* entries[3] = {"Glyphs.bmp", "Backdrop.bmp", "Button.bmp"};
    std::vector<uint8_t> bytes(sizeof(XcgFileHeader) + 3 * sizeof(ImageRecord) + sizeof(FontRecord), 0);
    // The 14 bytes are the 13 characters and their terminator. The archive and entry names below
    // are copied without one and rely on the zeroed buffer to end them.
    std::memcpy(bytes.data(), "xcg File 1.00", 14);
    Put(bytes, offsetof(XcgFileHeader, imageCount), 3, 4);
    Put(bytes, offsetof(XcgFileHeader, fontCount), 1, 4);
    for (size_t i = 0; i < 3; ++i) {
        const size_t at = sizeof(XcgFileHeader) + i * sizeof(ImageRecord);
        std::memcpy(bytes.data() + at + offsetof(ImageRecord, archiveName), "Bench.xcr", 9);
        std::memcpy(bytes.data() + at + offsetof(ImageRecord, entryName), entries[i], std::strlen(entries[i]));
        Put(bytes, at + offsetof(ImageRecord, keepClass), 4, 4);
        bytes[at + offsetof(ImageRecord, keyed)] = i == 0 ? 1 : 0;
    }
    const size_t font = sizeof(XcgFileHeader) + 3 * sizeof(ImageRecord);
    Put(bytes, font + offsetof(FontRecord, image), 1, 4);
    Put(bytes, font + offsetof(FontRecord, baseline), 9, 4);
    Put(bytes, font + offsetof(FontRecord, spaceWidth), 4, 4);
    Put(bytes, font + offsetof(FontRecord, spacing), 1, 4);
    // Code 32 gets no glyph entry, only the font's spaceWidth. The sheet starts at code 32, so 'A'
    // (65) is read from x = 33 * 7 = 231, and code 127 from x = 665, the last cell of the
    // 672-pixel sheet.
    for (uint32_t code = 33; code < 128; ++code) {
        const size_t glyph = font + offsetof(FontRecord, glyphs) + sizeof(GlyphEntry) * code;
        Put(bytes, glyph + offsetof(GlyphEntry, sourceX), (code - 32) * kGlyphWidth, 4);
        Put(bytes, glyph + offsetof(GlyphEntry, width), kGlyphWidth, 4);
        Put(bytes, glyph + offsetof(GlyphEntry, height), kGlyphHeight, 4);
        Put(bytes, glyph + offsetof(GlyphEntry, top), 9, 4);
        Put(bytes, glyph + offsetof(GlyphEntry, advance), kGlyphWidth, 4);
    }
    return bytes;
}

// Each glyph cell is a ring of ink one column narrower than the cell, on magenta.
uint32_t GlyphColour(int32_t x, int32_t y) {
    const int32_t column = x % kGlyphWidth;
    const bool ink = column == 0 || column == kGlyphWidth - 2 || y == 0 || y == kGlyphHeight - 1;
    return ink ? 0xF0E0C0u : 0xFF00FFu;
}

// The product can pass 24 bits: x = 1023, y = 0 gives 0x40709FD, of which Bmp keeps 0x0709FD.
uint32_t BackdropColour(int32_t x, int32_t y) { return static_cast<uint32_t>(x ^ y) * 0x010203u; }
// x adds to blue and y to green. Over a 110 x 40 button they reach at most 0xED and 0x87, so
// neither carries into the next channel.
uint32_t ButtonColour(int32_t x, int32_t y) { return 0x406080u + static_cast<uint32_t>(x + (y << 8)); }

intptr_t BenchWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefaultWindowProc(window, message, wParam, lParam);
}

// The device and its screen of controls, made once per run in a temporary data folder.
struct Scene {
    MessageQueue queue;
    ArchiveManager archives;
    // Members are destroyed in reverse order, so the device goes before the archives it was given
    // a pointer to and before the queue.
    std::unique_ptr<GraphicsDevice> device;
    std::vector<int32_t> buttons;
    std::vector<std::string> labels;
};

Scene& TheScene() {
    static const std::unique_ptr<Scene> scene = [] {
        std::random_device random;
        static const fs::path folder =
            fs::temp_directory_path() / ("skarnhold-bench-overlay-" + std::to_string(random()));
        fs::create_directories(folder);
        // Exit handlers and static destructors run in reverse order of registration. The scene
        // finishes construction after this call, so it is destroyed first and the folder is
        // removed afterwards; the folder's path was built before the call, so it is still alive in
        // the handler.
        std::atexit([] {
            std::error_code error;
            fs::remove_all(folder, error);
        });
        PlatformFileRoots roots;
        roots.dataRoot = folder.string();
        if (!gPlatformFiles->Configure(roots)) std::abort();
        ArchiveBuilder builder;
        builder.AddEntry("Glyphs.bmp", "Glyphs.bmp", Bmp(96 * kGlyphWidth, kGlyphHeight, GlyphColour), 0, false, false);
        builder.AddEntry("Backdrop.bmp", "Backdrop.bmp", Bmp(kWidth, kHeight, BackdropColour), 0, false, false);
        builder.AddEntry("Button.bmp", "Button.bmp", Bmp(kButtonWidth, kButtonHeight, ButtonColour), 0, false, false);
        if (!builder.WriteTo("Bench.xcr")) std::abort();
        const std::vector<uint8_t> definition = Definition();
        FILE* file = PlatformFopen("Bench.xcg", "wb");
        if (!file || std::fwrite(definition.data(), 1, definition.size(), file) != definition.size()) std::abort();
        // Closing flushes the definition to disk, which has to happen before device.Init opens it
        // by name.
        std::fclose(file);

        auto made = std::make_unique<Scene>();
        // The global points into the heap object, so it stays valid when the unique_ptr is moved
        // into the static.
        gMessageQueue = &made->queue;
        gPlatformConfig.headless = true;
        if (!StartWindowSystem() || !made->archives.Init() ||
            made->archives.OpenArchive("Bench.xcr", false, false) < 0) {
            std::abort();
        }
        made->device = std::make_unique<GraphicsDevice>();
        GraphicsDevice& device = *made->device;
        if (!device.Init("Bench.xcg", 2, &made->archives, 14000000, BenchWindowProc, "SkarnholdOverlayBench",
                         "Overlay bench", 1, 1000000, 0, nullptr)) {
            std::abort();
        }
        device.StopRefreshThread();
        device.CreateOverlay(0, 0, kWidth, kHeight, 0, 0, 1, MakeImageContent(2, 0, 0), 0, 0, 0, 0);
        device.CreateOverlay(112, 84, 800, 600, 0, 1, 1, MakeGradientContent(false, 40, 30, 20, 90, 70, 40, 30, 20, 10),
                             0, 0, 0, 0);
        // The overlays' text pointers come from these strings. A short string such as "Button 48"
        // may keep its characters inside the string object, so a reallocation would leave earlier
        // pointers dangling; room for 64 covers the 48 labels.
        made->labels.reserve(64);
        for (int32_t i = 0; i < 48; ++i) {
            made->labels.push_back("Button " + std::to_string(i + 1));
            OverlayContent content = MakeImageContent(3, 0, 0);
            content.text = made->labels.back().c_str();
            content.font = 1;
            content.textX = kButtonWidth / 2;
            content.textY = 14;
            content.alignment = kAlignCentre;
            // The buttons form 6 columns and 8 rows. Index 20 is column 2, row 3, at x = 130 + 256
            // = 386 and y = 100 + 210 = 310; the last one ends at 880, 630, still inside the
            // panel, which ends at 912, 684.
            made->buttons.push_back(device.CreateOverlay(130 + (i % 6) * 128, 100 + (i / 6) * 70, kButtonWidth,
                                                         kButtonHeight, 0, 2, 1, content, 0, 0, 0, 0));
        }
        // The first full frame is presented here, before the timing loop of whichever benchmark
        // asks for the scene first.
        device.InvalidateScreen();
        device.PresentFrame(false, true, true, false);
        return made;
    }();
    return *scene;
}

// The baseline: copying the same number of bytes between two buffers.
void CopyBytes(benchmark::State& state, size_t bytes) {
    std::vector<uint8_t> from(bytes + 4096, 0x5A);
    std::vector<uint8_t> to(bytes + 4096, 0);
    for (auto _ : state) {
        // The 4096 spare bytes leave room for the 2048-byte offset into the target. The two calls
        // after the copy keep the compiler from dropping it as unused.
        std::memcpy(to.data() + 2048, from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

// Two bytes a pixel: 1,572,864 bytes for the screen and 8,800 for a button. Each pixel counts
// once, however many overlays lie over it.
constexpr size_t kScreenBytes = static_cast<size_t>(kWidth) * kHeight * 2;
constexpr size_t kButtonBytes = static_cast<size_t>(kButtonWidth) * kButtonHeight * 2;

void BM_RecomposeWholeScreen(benchmark::State& state) {
    GraphicsDevice& device = *TheScene().device;
    for (auto _ : state) {
        // The invalidation belongs inside the loop, so that every pass has the whole screen to
        // compose again and not just the first.
        device.InvalidateScreen();
        device.ComposeOverlays();
        device.PresentFrame(false, false, false, false);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kScreenBytes));
}
BENCHMARK(BM_RecomposeWholeScreen);

void BM_RecomposeWholeScreenBaseline(benchmark::State& state) { CopyBytes(state, kScreenBytes); }
BENCHMARK(BM_RecomposeWholeScreenBaseline);

void BM_RecomposeOneButton(benchmark::State& state) {
    Scene& scene = TheScene();
    GraphicsDevice& device = *scene.device;
    OverlayContent content;
    (void)device.GetOverlayContent(scene.buttons[20], &content);
    // The content was read once before the loop and is handed back unchanged, so every pass
    // composes the same picture. Button 20 lies over both the panel and the backdrop.
    for (auto _ : state) {
        (void)device.SetOverlayContent(scene.buttons[20], content);
        device.ComposeOverlays();
        device.PresentFrame(false, false, false, false);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kButtonBytes));
}
BENCHMARK(BM_RecomposeOneButton);

void BM_RecomposeOneButtonBaseline(benchmark::State& state) { CopyBytes(state, kButtonBytes); }
BENCHMARK(BM_RecomposeOneButtonBaseline);

// The glyph pixels one line of text copies.
size_t LineBytes(GraphicsDevice& device) {
    size_t pixels = 0;
    for (const char* p = kLine; *p; ++p) {
        const GlyphEntry& glyph = TextMetrics::Glyph(*device.GetFontRecord(1), static_cast<uint8_t>(*p));
        // Counts the glyph's whole box, ink or not: 48 glyphs of 7 x 11 are 3,696 pixels, or 7,392
        // bytes at two bytes each.
        if (*p != ' ') pixels += static_cast<size_t>(glyph.width) * glyph.height;
    }
    return pixels * 2;
}

void BM_DrawTextLine(benchmark::State& state) {
    GraphicsDevice& device = *TheScene().device;
    // The text goes below the panel's bottom edge at 684, over the backdrop alone. No compose or
    // present call is in the loop, so only the drawing of the text is timed.
    for (auto _ : state) benchmark::DoNotOptimize(device.DrawScreenText(1, 150, 700, kLine));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(LineBytes(device)));
}
BENCHMARK(BM_DrawTextLine);

// The scene is needed here only for its font record; it is made, and the bytes counted, before
// CopyBytes starts its loop.
void BM_DrawTextLineBaseline(benchmark::State& state) { CopyBytes(state, LineBytes(*TheScene().device)); }
BENCHMARK(BM_DrawTextLineBaseline);

}  // namespace

BENCHMARK_MAIN();

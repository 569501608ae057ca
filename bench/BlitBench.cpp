// Opaque, keyed and blended blits of a whole 1024 x 768 frame and of a row of 64 x 64 tiles onto
// the screen of a headless device, in both pixel layouts (the /565 and /555 runs), each against a
// memcpy of the same rows between the same two surfaces. The "vs_memcpy" counter is how many times longer the blit takes than
// the memcpy: the median over rounds that time a batch of blits and then a batch of memcpys in
// turn, so a busy machine slows both sides of each ratio alike. "aim" is the ratio aimed at.
// The *Baseline runs time the memcpy alone.

#include "engine/archive/ArchiveManager.h"
#include "engine/gfx/GraphicsDevice.h"
#include "platform/PlatformConfig.h"
#include "platform/display/DisplaySurface.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int32_t kFrame = 1;  // 1024 x 768
constexpr int32_t kTile = 2;   // 64 x 64, keyed
constexpr int32_t kFrameWidth = 1024;
constexpr int32_t kFrameHeight = 768;
constexpr int32_t kTileSide = 64;

void Put32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

std::vector<uint8_t> DefinitionFile() {
    std::vector<uint8_t> bytes(sizeof(XcgFileHeader) + 2 * sizeof(ImageRecord), 0);
    std::memcpy(bytes.data(), "xcg File 1.00", 14);
    Put32(bytes, offsetof(XcgFileHeader, imageCount), 2);
    const int32_t sizes[2][2] = {{kFrameWidth, kFrameHeight}, {kTileSide, kTileSide}};
    for (size_t i = 0; i < 2; ++i) {
        const size_t at = sizeof(XcgFileHeader) + i * sizeof(ImageRecord);
        Put32(bytes, at + offsetof(ImageRecord, width), sizes[i][0]);
        Put32(bytes, at + offsetof(ImageRecord, height), sizes[i][1]);
        Put32(bytes, at + offsetof(ImageRecord, keepClass), 4);
        bytes[at + offsetof(ImageRecord, keyed)] = 1;
    }
    return bytes;
}

intptr_t BenchWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefaultWindowProc(window, message, wParam, lParam);
}

// The folder of the definition file, written once and removed at exit.
const fs::path& DataFolder() {
    static const fs::path folder = [] {
        std::random_device random;
        fs::path made = fs::temp_directory_path() / ("skarnhold-bench-blit-" + std::to_string(random()));
        fs::create_directories(made);
        const std::vector<uint8_t> definition = DefinitionFile();
        std::ofstream(made / "Bench.xcg", std::ios::binary)
            .write(reinterpret_cast<const char*>(definition.data()), static_cast<std::streamsize>(definition.size()));
        return made;
    }();
    return folder;
}

void RemoveDataFolder() {
    std::error_code error;
    fs::remove_all(DataFolder(), error);
}

// A device in 1024 x 768 in the given layout, its two images filled with a pattern in which every
// eighth pixel is the key. Only one device may exist at a time, so asking for the other layout
// replaces it.
GraphicsDevice* Device(int layout) {
    static GraphicsDevice* device = nullptr;
    static int deviceLayout = 0;
    static ArchiveManager* archives = nullptr;
    if (device != nullptr && deviceLayout == layout) return device;
    if (device == nullptr) {
        PlatformFileRoots roots;
        roots.dataRoot = DataFolder().string();
        std::atexit(RemoveDataFolder);
        if (!gPlatformFiles->Configure(roots)) std::abort();
        gPlatformConfig.headless = true;
        static MessageQueue queue;
        gMessageQueue = &queue;
        archives = new ArchiveManager();
        if (!archives->Init()) std::abort();
    } else {
        delete device;
        StopWindowSystem();
    }
    gPlatformConfig.pixelFormat = layout;
    if (!StartWindowSystem()) std::abort();
    device = new GraphicsDevice();
    deviceLayout = layout;
    if (!device->Init("Bench.xcg", 2, archives, 64 << 20, BenchWindowProc, "SkarnholdBlitBench", "Blit bench", 1,
                      1000000, 0, nullptr) ||
        device->Is555() != (layout == 555)) {
        std::abort();
    }
    const uint16_t key = device->Is555() ? kColourKey555 : kColourKey565;
    for (const int32_t n : {kFrame, kTile}) {
        int32_t pitch = 0;
        if (!device->EnsureImage(n)) std::abort();
        uint8_t* pixels = device->LockImage(n, nullptr, &pitch);
        if (!pixels) std::abort();
        const DisplaySurface* surface = device->GetImageSurface(n)->surface;
        for (int32_t y = 0; y < surface->Height(); ++y) {
            auto* row = reinterpret_cast<uint16_t*>(pixels + static_cast<size_t>(y) * pitch);
            for (int32_t x = 0; x < surface->Width(); ++x) {
                row[x] = (x + y) % 8 == 0 ? key : static_cast<uint16_t>(x * 33 + y * 7);
            }
        }
        device->UnlockImage(n);
    }
    return device;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A tile is drawn side by side across the top of the screen, as a map row is: each place meets
// the screen's rows at another offset, so one lucky or unlucky alignment of the two surfaces in
// memory does not decide the figure.
int32_t Copies(int32_t width) { return kFrameWidth / width; }

// A memcpy of the very rows the blits of the image onto the screen move, between the same two
// surfaces, so both sides of the ratio meet the same caches and the same address patterns
// (the screen's rows lie a power of two apart).
struct RowCopy {
    RowCopy(GraphicsDevice* device, int32_t image, int32_t width, int32_t height) : width(width), height(height) {
        source = device->LockImage(image, nullptr, &sourcePitch);
        device->UnlockImage(image);
        target = device->LockImage(0, nullptr, &targetPitch);
        device->UnlockImage(0);
        if (source == nullptr || target == nullptr) std::abort();
    }
    void Run() {
        for (int32_t copy = 0; copy < Copies(width); ++copy) {
            uint8_t* to = target + static_cast<ptrdiff_t>(copy) * width * 2;
            for (int32_t y = 0; y < height; ++y) {
                std::memcpy(to + static_cast<ptrdiff_t>(y) * targetPitch,
                            source + static_cast<ptrdiff_t>(y) * sourcePitch, static_cast<size_t>(width) * 2);
            }
        }
        benchmark::DoNotOptimize(target);
        benchmark::ClobberMemory();
    }
    int32_t width;
    int32_t height;
    const uint8_t* source = nullptr;
    int32_t sourcePitch = 0;
    uint8_t* target = nullptr;
    int32_t targetPitch = 0;
};

enum class Kind { Opaque, Keyed, Blended };

bool RunBlit(GraphicsDevice* device, int32_t image, int32_t width, int32_t height, Kind kind) {
    bool ok = true;
    for (int32_t copy = 0; copy < Copies(width); ++copy) {
        const int32_t x = copy * width;
        switch (kind) {
            case Kind::Opaque:
                ok &= device->BlitImage(image, 0, 0, width, height, 0, x, 0);
                break;
            case Kind::Keyed:
                ok &= device->BlitImageKeyed(image, 0, 0, width, height, 0, x, 0);
                break;
            case Kind::Blended:
                ok &= device->BlitImageBlended(image, 0, 0, width, height, 0, x, 0, 1, 8);
                break;
        }
    }
    return ok;
}

// The median over rounds of (a batch of blits) / (as many memcpys of the same rows), the two
// timed back to back.
double MedianRatioToMemcpy(GraphicsDevice* device, int32_t image, int32_t width, int32_t height, Kind kind) {
    RowCopy copy(device, image, width, height);
    const int batch = width * height > 100000 ? 8 : 25;
    constexpr int kRounds = 31;
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < batch; ++i) (void)RunBlit(device, image, width, height, kind);
        const double blits = SecondsSince(start);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < batch; ++i) copy.Run();
        ratios.push_back(blits / SecondsSince(start));
    }
    std::nth_element(ratios.begin(), ratios.begin() + kRounds / 2, ratios.end());
    return ratios[kRounds / 2];
}

void Blit(benchmark::State& state, int layout, int32_t image, int32_t width, int32_t height, Kind kind) {
    GraphicsDevice* device = Device(layout);
    for (auto _ : state) {
        if (!RunBlit(device, image, width, height, kind)) {
            state.SkipWithError("the blit failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * Copies(width) * width * height * 2);
    state.counters["vs_memcpy"] = MedianRatioToMemcpy(device, image, width, height, kind);
    state.counters["aim"] = kind == Kind::Blended ? 3 : 2;
}

void Baseline(benchmark::State& state, int32_t image, int32_t width, int32_t height) {
    RowCopy copy(Device(565), image, width, height);
    for (auto _ : state) copy.Run();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * Copies(width) * width * height * 2);
}

void BM_FrameBaseline(benchmark::State& state) { Baseline(state, kFrame, kFrameWidth, kFrameHeight); }
void BM_TileBaseline(benchmark::State& state) { Baseline(state, kTile, kTileSide, kTileSide); }
void BM_FrameOpaque(benchmark::State& state, int layout) {
    Blit(state, layout, kFrame, kFrameWidth, kFrameHeight, Kind::Opaque);
}
void BM_FrameKeyed(benchmark::State& state, int layout) {
    Blit(state, layout, kFrame, kFrameWidth, kFrameHeight, Kind::Keyed);
}
void BM_FrameBlended(benchmark::State& state, int layout) {
    Blit(state, layout, kFrame, kFrameWidth, kFrameHeight, Kind::Blended);
}
void BM_TileOpaque(benchmark::State& state, int layout) { Blit(state, layout, kTile, kTileSide, kTileSide, Kind::Opaque); }
void BM_TileKeyed(benchmark::State& state, int layout) { Blit(state, layout, kTile, kTileSide, kTileSide, Kind::Keyed); }
void BM_TileBlended(benchmark::State& state, int layout) {
    Blit(state, layout, kTile, kTileSide, kTileSide, Kind::Blended);
}

}  // namespace

BENCHMARK(BM_FrameBaseline);
BENCHMARK_CAPTURE(BM_FrameOpaque, 565, 565);
BENCHMARK_CAPTURE(BM_FrameKeyed, 565, 565);
BENCHMARK_CAPTURE(BM_FrameBlended, 565, 565);
BENCHMARK_CAPTURE(BM_FrameOpaque, 555, 555);
BENCHMARK_CAPTURE(BM_FrameKeyed, 555, 555);
BENCHMARK_CAPTURE(BM_FrameBlended, 555, 555);
BENCHMARK(BM_TileBaseline);
BENCHMARK_CAPTURE(BM_TileOpaque, 565, 565);
BENCHMARK_CAPTURE(BM_TileKeyed, 565, 565);
BENCHMARK_CAPTURE(BM_TileBlended, 565, 565);
BENCHMARK_CAPTURE(BM_TileOpaque, 555, 555);
BENCHMARK_CAPTURE(BM_TileKeyed, 555, 555);
BENCHMARK_CAPTURE(BM_TileBlended, 555, 555);
BENCHMARK_MAIN();

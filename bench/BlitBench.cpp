// Opaque, keyed and blended blits of a whole 1024 x 768 frame and of a 64 x 64 tile onto the
// screen of a headless device, each against a memcpy of the same rows timed in the same run.
// The "vs_memcpy" counter is how many times longer the blit takes; opaque and keyed copies aim
// at 2 or less.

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
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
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

// One device for the whole run, in 1024 x 768, its two images filled with a pattern in which
// every eighth pixel is the key.
GraphicsDevice* Device() {
    static GraphicsDevice* device = [] {
        std::random_device random;
        static const fs::path folder = fs::temp_directory_path() / ("skarnhold-bench-blit-" + std::to_string(random()));
        fs::create_directories(folder);
        std::atexit([] {
            std::error_code error;
            fs::remove_all(folder, error);
        });
        const std::vector<uint8_t> definition = DefinitionFile();
        std::ofstream(folder / "Bench.xcg", std::ios::binary)
            .write(reinterpret_cast<const char*>(definition.data()), static_cast<std::streamsize>(definition.size()));
        PlatformFileRoots roots;
        roots.dataRoot = folder.string();
        if (!gPlatformFiles->Configure(roots)) std::abort();
        gPlatformConfig.headless = true;
        static MessageQueue queue;
        gMessageQueue = &queue;
        if (!StartWindowSystem()) std::abort();
        static ArchiveManager archives;
        if (!archives.Init()) std::abort();
        auto* made = new GraphicsDevice();
        if (!made->Init("Bench.xcg", 2, &archives, 64 << 20, BenchWindowProc, "SkarnholdBlitBench", "Blit bench", 1,
                        1000000, 0, nullptr)) {
            std::abort();
        }
        for (const int32_t n : {kFrame, kTile}) {
            int32_t pitch = 0;
            if (!made->EnsureImage(n)) std::abort();
            uint8_t* pixels = made->LockImage(n, nullptr, &pitch);
            if (!pixels) std::abort();
            const DisplaySurface* surface = made->GetImageSurface(n)->surface;
            for (int32_t y = 0; y < surface->Height(); ++y) {
                auto* row = reinterpret_cast<uint16_t*>(pixels + static_cast<size_t>(y) * pitch);
                for (int32_t x = 0; x < surface->Width(); ++x) {
                    row[x] = (x + y) % 8 == 0 ? kColourKey565 : static_cast<uint16_t>(x * 33 + y * 7);
                }
            }
            made->UnlockImage(n);
        }
        return made;
    }();
    return device;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same rows a blit of width x height pixels moves, between two buffers of the screen's pitch.
struct RowCopy {
    RowCopy(int32_t width, int32_t height)
        : width(width),
          height(height),
          pitch(DisplaySurface::PitchForWidth(kFrameWidth)),
          source(static_cast<size_t>(pitch) * height + 4096, 0x5A),
          target(source.size() + 2048, 0) {}
    void Run() {
        for (int32_t y = 0; y < height; ++y) {
            std::memcpy(target.data() + 2048 + static_cast<size_t>(y) * pitch,
                        source.data() + static_cast<size_t>(y) * pitch, static_cast<size_t>(width) * 2);
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    int32_t width;
    int32_t height;
    int32_t pitch;
    std::vector<uint8_t> source;
    std::vector<uint8_t> target;
};

// Seconds for one copy of the rows, best of a few rounds.
double MemcpySeconds(int32_t width, int32_t height) {
    RowCopy copy(width, height);
    double best = 1e9;
    const int repeats = width * height > 100000 ? 20 : 2000;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < repeats; ++i) copy.Run();
        best = std::min(best, SecondsSince(start) / repeats);
    }
    return best;
}

enum class Kind { Opaque, Keyed, Blended };

void Blit(benchmark::State& state, int32_t image, int32_t side, int32_t height, Kind kind) {
    GraphicsDevice* device = Device();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        bool ok = false;
        switch (kind) {
            case Kind::Opaque:
                ok = device->BlitImage(image, 0, 0, side, height, 0, 0, 0);
                break;
            case Kind::Keyed:
                ok = device->BlitImageKeyed(image, 0, 0, side, height, 0, 0, 0);
                break;
            case Kind::Blended:
                ok = device->BlitImageBlended(image, 0, 0, side, height, 0, 0, 0, 1, 8);
                break;
        }
        if (!ok) {
            state.SkipWithError("the blit failed");
            return;
        }
    }
    const double perBlit = SecondsSince(start) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * side * height * 2);
    state.counters["vs_memcpy"] = perBlit / MemcpySeconds(side, height);
}

void Baseline(benchmark::State& state, int32_t width, int32_t height) {
    RowCopy copy(width, height);
    for (auto _ : state) copy.Run();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * width * height * 2);
}

void BM_FrameBaseline(benchmark::State& state) { Baseline(state, kFrameWidth, kFrameHeight); }
void BM_FrameOpaque(benchmark::State& state) { Blit(state, kFrame, kFrameWidth, kFrameHeight, Kind::Opaque); }
void BM_FrameKeyed(benchmark::State& state) { Blit(state, kFrame, kFrameWidth, kFrameHeight, Kind::Keyed); }
void BM_FrameBlended(benchmark::State& state) { Blit(state, kFrame, kFrameWidth, kFrameHeight, Kind::Blended); }
void BM_TileBaseline(benchmark::State& state) { Baseline(state, kTileSide, kTileSide); }
void BM_TileOpaque(benchmark::State& state) { Blit(state, kTile, kTileSide, kTileSide, Kind::Opaque); }
void BM_TileKeyed(benchmark::State& state) { Blit(state, kTile, kTileSide, kTileSide, Kind::Keyed); }
void BM_TileBlended(benchmark::State& state) { Blit(state, kTile, kTileSide, kTileSide, Kind::Blended); }

}  // namespace

BENCHMARK(BM_FrameBaseline);
BENCHMARK(BM_FrameOpaque);
BENCHMARK(BM_FrameKeyed);
BENCHMARK(BM_FrameBlended);
BENCHMARK(BM_TileBaseline);
BENCHMARK(BM_TileOpaque);
BENCHMARK(BM_TileKeyed);
BENCHMARK(BM_TileBlended);
BENCHMARK_MAIN();

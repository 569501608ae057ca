// Presents of a headless 1024x768 graphics device: sixteen 64x64 dirty rectangles, and a whole
// screen after an invalidation, each against a memcpy of the same bytes timed in the same run.
// Bytes processed are the back-buffer bytes copied to the front buffer; showing the front buffer
// is the window's business on the main thread and is not part of a present.

#include "engine/archive/ArchiveManager.h"
#include "engine/gfx/GraphicsDevice.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/PlatformConfig.h"
#include "platform/display/DisplaySurface.h"
#include "platform/win/MessageQueue.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr int32_t kDirtyCount = 16;
constexpr int32_t kDirtySide = 64;
constexpr size_t kDirtyBytes = size_t{kDirtyCount} * kDirtySide * kDirtySide * 2;
constexpr size_t kFullBytes = size_t{kWidth} * kHeight * 2;

intptr_t BenchWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefaultWindowProc(window, message, wParam, lParam);
}

// A running device in mode 2 with a patterned back buffer and its refresh thread stopped.
struct PresentSetup {
    ArchiveManager archives;
    std::unique_ptr<GraphicsDevice> device;
    bool ok = false;

    PresentSetup() {
        gPlatformConfig.headless = true;
        // The device's one-copy lock lives in the game folder: keep it out of the working folder.
        PlatformFileRoots roots;
        roots.dataRoot = std::filesystem::temp_directory_path().string();
        if (!gPlatformFiles->Configure(roots)) return;
        if (!archives.Init()) return;
        device = std::make_unique<GraphicsDevice>();
        gGraphics = device.get();
        ok = device->Init("", 2, &archives, 14000000, BenchWindowProc, "BenchClass", "Present bench", 5, 40, 0,
                          nullptr);
        if (!ok) return;
        device->StopRefreshThread();
        DisplaySurface* back = device->GetBackBuffer();
        SurfaceDescription description;
        if (back->Lock(nullptr, &description) != kDisplayOk) return;
        for (int32_t y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(description.pixels) +
                                                    static_cast<size_t>(y) * description.pitch);
            for (int32_t x = 0; x < kWidth; ++x) row[x] = static_cast<uint16_t>(x * 31 + y * 7);
        }
        (void)back->Unlock(nullptr);
    }
    ~PresentSetup() {
        device.reset();
        gGraphics = nullptr;
    }
};

void BM_PresentDirtyRects(benchmark::State& state) {
    PresentSetup setup;
    if (!setup.ok) {
        state.SkipWithError("the device did not start");
        return;
    }
    for (auto _ : state) {
        for (int32_t i = 0; i < kDirtyCount; ++i) {
            (void)setup.device->InvalidateRect((i % 8) * 120 + 10, (i / 8) * 300 + 50, kDirtySide, kDirtySide);
        }
        setup.device->PresentFrame(false, true, true, false);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDirtyBytes));
}
BENCHMARK(BM_PresentDirtyRects);

// The same rows the dirty present copies, memcpy'd between two screen-sized buffers.
void BM_PresentDirtyRectsBaseline(benchmark::State& state) {
    std::vector<uint16_t> from(kFullBytes / 2, 1);
    std::vector<uint16_t> to(kFullBytes / 2, 0);
    for (auto _ : state) {
        for (int32_t i = 0; i < kDirtyCount; ++i) {
            const size_t x = static_cast<size_t>((i % 8) * 120 + 10);
            const size_t y = static_cast<size_t>((i / 8) * 300 + 50);
            for (size_t row = 0; row < kDirtySide; ++row) {
                const size_t at = (y + row) * kWidth + x;
                std::memcpy(to.data() + at, from.data() + at, kDirtySide * 2);
            }
        }
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDirtyBytes));
}
BENCHMARK(BM_PresentDirtyRectsBaseline);

void BM_PresentFullScreen(benchmark::State& state) {
    PresentSetup setup;
    if (!setup.ok) {
        state.SkipWithError("the device did not start");
        return;
    }
    for (auto _ : state) {
        (void)setup.device->InvalidateScreen();
        setup.device->PresentFrame(false, true, true, false);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFullBytes));
}
BENCHMARK(BM_PresentFullScreen)->Unit(benchmark::kMicrosecond);

void BM_PresentFullScreenBaseline(benchmark::State& state) {
    std::vector<uint8_t> from(kFullBytes, 1);
    std::vector<uint8_t> to(kFullBytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kFullBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFullBytes));
}
BENCHMARK(BM_PresentFullScreenBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

#pragma once
// What the drawing benchmarks share: a data folder of their own under a headless 1024x768
// device, and the baseline their "vs_memcpy" counter divides by, a memcpy of the same bytes into
// the same boxes of the back buffer, timed in the same run.

#include "engine/archive/ArchiveManager.h"
#include "engine/gfx/GraphicsDevice.h"
#include "platform/PlatformConfig.h"
#include "platform/fs/PlatformFileSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace drawbench {

inline intptr_t IgnoreMessages(WindowHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

// A headless device on the data folder's interface pictures (terrain, global and game pictures),
// made the game's own; false with the reason in error.
inline bool StartHeadlessDevice(ArchiveManager& archives, GraphicsDevice& device, const std::string& data,
                                const char* title, std::string& error) {
    PlatformFileRoots roots;
    roots.dataRoot = data;
    if (!gPlatformFiles->Configure(roots) || !archives.Init()) {
        error = "no data folder at " + data;
        return false;
    }
    for (const char* name : {"Terrain.xcr", "GlobalPict.xcr", "English\\GamePicts.xcr"}) {
        if (archives.OpenArchive(name, false, false) < 0) {
            error = std::string("the data folder ") + data + " has no " + name;
            return false;
        }
    }
    gArchives = &archives;
    gPlatformConfig.headless = true;
    if (!device.Init("Vel4Gfx.xcg", 2, &archives, 1 << 25, IgnoreMessages, "SkarnholdBench", title, 0, 1000000, 0,
                     nullptr)) {
        error = "the headless device does not start on " + data + "/Vel4Gfx.xcg";
        return false;
    }
    device.StopRefreshThread();
    gGraphics = &device;
    return true;
}

// A fresh data folder with the archives a benchmark writes into it, and the device that draws
// from them; the folder goes when the screen does.
class BenchScreen {
public:
    explicit BenchScreen(const std::string& name) {
        std::random_device random;
        mFolder = std::filesystem::temp_directory_path() / ("skarnhold-bench-" + name + "-" + std::to_string(random()));
        std::filesystem::create_directories(mFolder);
        PlatformFileRoots roots;
        roots.dataRoot = mFolder.string();
        if (!gPlatformFiles->Configure(roots)) std::abort();
    }

    ~BenchScreen() {
        device.Release();
        gGraphics = nullptr;
        gArchives = nullptr;
        std::error_code error;
        std::filesystem::remove_all(mFolder, error);
    }

    BenchScreen(const BenchScreen&) = delete;
    BenchScreen& operator=(const BenchScreen&) = delete;

    // Opens the archives the benchmark wrote, then starts the device in 1024x768 on them.
    void Start(std::initializer_list<const char*> archiveNames, const char* title) {
        if (!archives.Init()) std::abort();
        gArchives = &archives;
        for (const char* name : archiveNames) {
            if (archives.OpenArchive(name, false, false) < 0) std::abort();
        }
        gPlatformConfig.headless = true;
        if (!device.Init("", 2, &archives, 1 << 24, IgnoreMessages, "SkarnholdBench", title, 0, 1000000, 0, nullptr)) {
            std::abort();
        }
        gGraphics = &device;
        // The benchmark draws into the back buffer itself; no presents are wanted.
        device.StopRefreshThread();
    }

    ArchiveManager archives;
    GraphicsDevice device;

private:
    std::filesystem::path mFolder;
};

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A box of the screen that a frame draws.
struct Box {
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
};

inline int64_t PixelsOf(const std::vector<Box>& boxes) {
    int64_t pixels = 0;
    for (const Box& box : boxes) pixels += int64_t{box.width} * box.height;
    return pixels;
}

// The baseline: rows of a source block (sourceWidth pixels a row) copied into the boxes.
class BoxCopy {
public:
    BoxCopy(GraphicsDevice& device, std::vector<Box> boxes, int32_t sourceWidth)
        : mDevice(device), mBoxes(std::move(boxes)), mSourceWidth(sourceWidth) {
        int32_t tallest = 0;
        for (const Box& box : mBoxes) tallest = std::max(tallest, box.height);
        mSource.assign(static_cast<size_t>(sourceWidth) * tallest, 0x1234);
    }

    void Run() {
        int32_t pitch = 0;
        uint8_t* pixels = mDevice.LockImage(0, nullptr, &pitch);
        if (pixels == nullptr) std::abort();
        for (const Box& box : mBoxes) {
            for (int32_t row = 0; row < box.height; ++row) {
                std::memcpy(pixels + static_cast<intptr_t>(box.top + row) * pitch + box.left * 2,
                            mSource.data() + static_cast<size_t>(row) * mSourceWidth, static_cast<size_t>(box.width) * 2);
            }
        }
        benchmark::DoNotOptimize(pixels);
        benchmark::ClobberMemory();
        mDevice.UnlockImage(0);
    }

    // Seconds for one copy, best of a few rounds of the given number of copies.
    double BestSeconds(int repeats) {
        double best = 1e9;
        for (int round = 0; round < 5; ++round) {
            const auto start = std::chrono::steady_clock::now();
            for (int repeat = 0; repeat < repeats; ++repeat) Run();
            best = std::min(best, SecondsSince(start) / repeats);
        }
        return best;
    }

    int64_t Pixels() const { return PixelsOf(mBoxes); }

private:
    GraphicsDevice& mDevice;
    std::vector<Box> mBoxes;
    int32_t mSourceWidth;
    std::vector<uint16_t> mSource;
};

// Items are the boxes' pixels and bytes their 16-bit pixels, per iteration.
inline void CountPixels(benchmark::State& state, int64_t pixels) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * pixels);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * pixels * 2);
}

// A run that took the given seconds, against the baseline copy of its boxes.
inline void Report(benchmark::State& state, BoxCopy& baseline, double seconds, int repeats) {
    CountPixels(state, baseline.Pixels());
    state.counters["vs_memcpy"] = seconds / static_cast<double>(state.iterations()) / baseline.BestSeconds(repeats);
}

}  // namespace drawbench

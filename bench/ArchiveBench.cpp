// Reading a 1 MB entry in 64 KB ReadEntry calls, plain and scrambled, against a memcpy of the same
// bytes timed in the same run. The "vs_memcpy" counter is how many times longer the read takes.

#include "engine/archive/ArchiveBuilder.h"
#include "engine/archive/ArchiveManager.h"
#include "platform/fs/PlatformFileSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int32_t kEntrySize = 1 << 20;
constexpr int32_t kReadSize = 64 << 10;

// The archive is made once per run, in a temporary data folder removed at exit.
void PrepareArchive() {
    static const bool ready = [] {
        std::random_device device;
        static const fs::path folder = fs::temp_directory_path() / ("skarnhold-bench-archive-" + std::to_string(device()));
        fs::create_directories(folder);
        std::atexit([] {
            std::error_code error;
            fs::remove_all(folder, error);
        });
        PlatformFileRoots roots;
        roots.dataRoot = folder.string();
        if (!gPlatformFiles->Configure(roots)) std::abort();

        std::vector<uint8_t> bytes(kEntrySize);
        std::mt19937 random(7);
        for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
        ArchiveBuilder builder;
        builder.AddEntry("Plain.bin", "Plain.bin", bytes, 0, false, false);
        builder.AddEntry("Scrambled.bin", "Scrambled.bin", bytes, 0, false, true);
        if (!builder.WriteTo("Bench.xcr")) std::abort();
        return true;
    }();
    (void)ready;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Source and target of the baseline copy, half a page apart modulo 4 KB: with the distance the
// allocator happens to give, loads can falsely depend on recent stores and the baseline turns
// ten times slower than memcpy really is.
struct CopyBuffers {
    std::vector<uint8_t> arena = std::vector<uint8_t>(kEntrySize + kReadSize + 8192, 0x5A);
    uint8_t* Source() { return arena.data(); }
    uint8_t* Target() { return arena.data() + kEntrySize + 2048; }
};

void CopyEntry(CopyBuffers& buffers) {
    for (int32_t at = 0; at < kEntrySize; at += kReadSize) {
        std::memcpy(buffers.Target(), buffers.Source() + at, kReadSize);
        benchmark::DoNotOptimize(buffers.Target());
        benchmark::ClobberMemory();
    }
}

// Seconds for copying the entry's bytes in the same pieces, best of a few rounds.
double MemcpySeconds() {
    CopyBuffers buffers;
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        constexpr int kRepeats = 20;
        for (int repeat = 0; repeat < kRepeats; ++repeat) CopyEntry(buffers);
        best = std::min(best, SecondsSince(start) / kRepeats);
    }
    return best;
}

void ReadWholeEntry(benchmark::State& state, const char* entryName) {
    PrepareArchive();
    ArchiveManager archives;
    archives.Init();
    if (archives.OpenArchive("Bench.xcr", false, false) < 0) {
        state.SkipWithError("cannot open the archive");
        return;
    }
    std::vector<uint8_t> buffer(kReadSize);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const int32_t handle = archives.OpenEntry("Bench.xcr", entryName);
        for (int32_t at = 0; at < kEntrySize; at += kReadSize) {
            if (archives.ReadEntry(handle, buffer.data(), kReadSize) != kReadSize) {
                state.SkipWithError("short read");
                break;
            }
            benchmark::DoNotOptimize(buffer.data());
        }
        archives.CloseEntry(handle);
    }
    const double perEntry = SecondsSince(start) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntrySize);
    state.counters["vs_memcpy"] = perEntry / MemcpySeconds();
}

void BM_ReadPlainEntry(benchmark::State& state) { ReadWholeEntry(state, "Plain.bin"); }
void BM_ReadScrambledEntry(benchmark::State& state) { ReadWholeEntry(state, "Scrambled.bin"); }

void BM_MemcpyBaseline(benchmark::State& state) {
    CopyBuffers buffers;
    for (auto _ : state) CopyEntry(buffers);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntrySize);
}

}  // namespace

BENCHMARK(BM_MemcpyBaseline);
BENCHMARK(BM_ReadPlainEntry);
BENCHMARK(BM_ReadScrambledEntry);
BENCHMARK_MAIN();

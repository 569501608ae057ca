// Cost of resolving a game path whose letter case differs from the disk, in a folder of 2000
// files: the first lookup (the folder is scanned) and later ones (its listing is cached), each
// reported as "x_stat", its time over that of one stat() of the exact native name measured in the
// same run.

#include "platform/fs/PlatformFileSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFileCount = 2000;
constexpr int kBatch = 64;
const char kMixedCasePath[] = "MANY\\file1234.DAT";

fs::path gRoot;
fs::path gExact;          // the native name kMixedCasePath resolves to
double gStatSeconds = 0;  // one stat() of gExact
PlatformFileSystem gFiles;

bool MakeFixture() {
    std::random_device device;
    gRoot = fs::temp_directory_path() / ("skarnhold-bench-" + std::to_string(device()));
    fs::path many = gRoot / "Many";
    std::error_code error;
    fs::create_directories(many, error);
    if (error) return false;
    char name[32];
    for (int i = 0; i < kFileCount; ++i) {
        std::snprintf(name, sizeof(name), "File%04d.Dat", i);
        std::FILE* file = std::fopen((many / name).c_str(), "wb");
        if (!file) return false;
        std::fclose(file);
    }
    gExact = many / "File1234.Dat";
    // Listings of folders changed moments ago are never trusted; age the fixture so the cached
    // case measures what a game sees in its long-lived data folder.
    auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(many, past, error);
    fs::last_write_time(gRoot, past, error);
    PlatformFileRoots roots;
    roots.dataRoot = gRoot.string();
    return gFiles.Configure(roots) && gFiles.FindNative(kMixedCasePath) == gExact.string();
}

double MeasureStat() {
    constexpr int kCalls = 200000;
    std::error_code error;
    auto start = Clock::now();
    for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(fs::status(gExact, error));
    return std::chrono::duration<double>(Clock::now() - start).count() / kCalls;
}

void Report(benchmark::State& state, double seconds, int64_t operations) {
    state.SetItemsProcessed(operations);
    if (operations > 0 && gStatSeconds > 0) {
        state.counters["x_stat"] = seconds / static_cast<double>(operations) / gStatSeconds;
    }
}

void StatExactName(benchmark::State& state) {
    std::error_code error;
    double total = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(fs::status(gExact, error));
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Report(state, total, state.iterations() * kBatch);
}

void LookupCached(benchmark::State& state) {
    (void)gFiles.FindNative(kMixedCasePath);
    double total = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(gFiles.FindNative(kMixedCasePath));
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Report(state, total, state.iterations() * kBatch);
}

void LookupFirst(benchmark::State& state) {
    PlatformFileRoots roots = gFiles.Roots();
    double total = 0;
    for (auto _ : state) {
        // Configuring again forgets every listing.
        if (!gFiles.Configure(roots)) state.SkipWithError("cannot configure");
        auto start = Clock::now();
        benchmark::DoNotOptimize(gFiles.FindNative(kMixedCasePath));
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Report(state, total, state.iterations());
}

// The common case: the path as written exists, so the layer adds its own work to one stat().
void LookupExactCase(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(gFiles.FindNative("Many\\File1234.Dat"));
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Report(state, total, state.iterations() * kBatch);
}

BENCHMARK(StatExactName)->UseManualTime();
BENCHMARK(LookupCached)->UseManualTime();
BENCHMARK(LookupFirst)->UseManualTime();
BENCHMARK(LookupExactCase)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bool ready = MakeFixture();
    if (ready) {
        gStatSeconds = MeasureStat();
        benchmark::RunSpecifiedBenchmarks();
    } else {
        std::fprintf(stderr, "cannot build the lookup fixture in %s\n", gRoot.c_str());
    }
    benchmark::Shutdown();
    std::error_code error;
    fs::remove_all(gRoot, error);
    return ready ? 0 : 1;
}

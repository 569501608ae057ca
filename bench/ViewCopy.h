#pragma once
// The yardstick of the benches that draw over the view: a memcpy of a whole view of 16-bit
// pixels, timed beside each drawn frame (outside the frame's own timing) and on its own.

#include "bench/BenchStats.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

class ViewCopy {
public:
    ViewCopy(int32_t width, int32_t height)
        : mFrom(static_cast<size_t>(width) * height, 0x1234), mTo(static_cast<size_t>(width) * height) {}

    void Run() {
        std::memcpy(mTo.data(), mFrom.data(), Bytes());
        benchmark::DoNotOptimize(mTo.data());
    }
    // One copy, its time kept as a sample.
    void TimeOnce() {
        const auto start = std::chrono::steady_clock::now();
        Run();
        mSamples.push_back(Microseconds(std::chrono::steady_clock::now() - start));
    }
    // The frames' mean time over the copies' mean; 0 before any copy was timed.
    double Ratio(const std::vector<double>& frames) const {
        return Mean(mSamples) > 0 ? Mean(frames) / Mean(mSamples) : 0.0;
    }
    size_t Bytes() const { return mFrom.size() * sizeof(uint16_t); }

private:
    std::vector<uint16_t> mFrom;
    std::vector<uint16_t> mTo;
    std::vector<double> mSamples;
};

// The copy alone, as a benchmark's body.
inline void RunViewCopy(benchmark::State& state, int32_t width, int32_t height) {
    ViewCopy copy(width, height);
    for (auto _ : state) copy.Run();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(copy.Bytes()));
}

#pragma once
// Figures the benchmarks report over their own samples: the mean and a percentile of timings
// taken one by one, in microseconds.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

inline double Microseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

inline double Mean(const std::vector<double>& samples) {
    double sum = 0;
    for (double s : samples) sum += s;
    return samples.empty() ? 0.0 : sum / static_cast<double>(samples.size());
}

// The sample below which the fraction of all samples lie (0.99: the 99th percentile).
inline double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    const size_t index = std::min(samples.size() - 1, static_cast<size_t>(fraction * static_cast<double>(samples.size())));
    return samples[index];
}

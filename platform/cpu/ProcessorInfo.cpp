/*
 * Finds out what processor runs the program: family, model and feature bits from CPUID, and a
 * speed from the first source that gives one. Load creates the object or returns null, and the
 * flags it sets decide which queries answer; Free deletes the object, so it must not be used
 * afterwards. The speed search goes from the kernel's maximum frequency to /proc/cpuinfo and then,
 * where CPUID exists, to a timed run of the timestamp counter. Unreadable or implausible input
 * ends as 0, which means not known.
 */
#include "platform/cpu/ProcessorInfo.h"

#include "platform/PlatformConfig.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define SKARNHOLD_HAS_CPUID 1
#else
#define SKARNHOLD_HAS_CPUID 0
#endif

namespace {

// Anything above this is a misread, not a processor.
constexpr int64_t kMaxPlausibleKhz = 100'000'000;

constexpr const char* kMaxFrequencyPath = "/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq";
constexpr const char* kCpuInfoPath = "/proc/cpuinfo";

std::string_view Trim(std::string_view text) {
    const std::string_view blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool ReadTextFile(const char* path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    // Reads to the end of the stream instead of asking for a size, since files under /proc do not
    // report their real one.
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

// Fetches the processor signature (eax) and the feature bits (edx) of CPUID leaf 1; on false the
// outputs are untouched.
bool Leaf1(uint32_t& eax, uint32_t& edx) {
#if SKARNHOLD_HAS_CPUID
    unsigned int a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0) {
        return false;
    }
    eax = a;
    edx = d;
    return true;
#else
    (void)eax;
    (void)edx;
    return false;
#endif
}

bool ProcessorHasCpuId() {
#if SKARNHOLD_HAS_CPUID
    return __get_cpuid_max(0, nullptr) >= 1;
#else
    return false;
#endif
}

int32_t MeasureTimestampKhz(int32_t& measureMs) {
#if SKARNHOLD_HAS_CPUID
    using SteadyClock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds kRun{20};
    const auto start = SteadyClock::now();
    const uint64_t startTicks = __rdtsc();
    std::this_thread::sleep_for(kRun);
    const uint64_t endTicks = __rdtsc();
    // The sleep can overrun, so the ticks are divided by the time that really passed, not by 20
    // ms: 60,000,000 ticks in 20,000 us give 3,000,000 kHz.
    const auto elapsedUs =
        std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - start).count();
    measureMs = static_cast<int32_t>(kRun.count());
    // Keeps the division below from a zero divisor and the unsigned tick difference from wrapping.
    if (elapsedUs <= 0 || endTicks <= startTicks) {
        return 0;
    }
    // ticks per microsecond = MHz; times 1000 for kHz.
    const uint64_t khz = (endTicks - startTicks) * 1000u / static_cast<uint64_t>(elapsedUs);
    return khz > static_cast<uint64_t>(kMaxPlausibleKhz) ? 0 : static_cast<int32_t>(khz);
#else
    measureMs = 0;
    return 0;
#endif
}

CpuSpeedRecord FindSpeed(bool allowMeasure) {
    CpuSpeedRecord record{};
    std::string text;
    int32_t khz = 0;
    if (ReadTextFile(kMaxFrequencyPath, text) &&
        (khz = ProcessorInfoLibrary::ParseMaxFrequencyKhz(text)) > 0) {
        record.source = ProcessorInfoLibrary::kSpeedFromMaxFrequency;
    } else if (ReadTextFile(kCpuInfoPath, text) &&
               (khz = ProcessorInfoLibrary::ParseCpuInfoKhz(text)) > 0) {
        record.source = ProcessorInfoLibrary::kSpeedFromCpuInfo;
    } else if (allowMeasure && (khz = MeasureTimestampKhz(record.measureMs)) > 0) {
        record.source = ProcessorInfoLibrary::kSpeedFromTimestamp;
    } else {
        // A fresh record is returned because a failed measurement may have left its measureMs in
        // the other one.
        return CpuSpeedRecord{};
    }
    // rawKhz keeps what the source gave; only the MHz value is rounded, so a measured 2,899,999
    // kHz becomes 2900 MHz, where plain division would make 2899.
    record.rawKhz = khz;
    // The maximum frequency is whole kHz of a nominal speed: plain division keeps it exact.
    record.mhz = record.source == ProcessorInfoLibrary::kSpeedFromMaxFrequency ? khz / 1000
                                                                               : (khz + 500) / 1000;
    return record;
}

}  // namespace

ProcessorInfoLibrary* ProcessorInfoLibrary::Load() {
    if (gPlatformConfig.noCpuInfo) {
        return nullptr;
    }
#if SKARNHOLD_HAS_CPUID
    // On x86 a processor without CPUID counts as unidentified; elsewhere the object is still made
    // and may offer a speed.
    if (!ProcessorHasCpuId()) {
        return nullptr;
    }
#endif
    auto* library = new ProcessorInfoLibrary();
    library->mHasCpuId = ProcessorHasCpuId();
    // The timestamp counter always gives an answer where CPUID exists; elsewhere only the
    // kernel can, so look once.
    library->mHasCpuSpeed = library->mHasCpuId || FindSpeed(false).mhz > 0;
    return library;
}

void ProcessorInfoLibrary::Free() {
    delete this;
}

uint32_t ProcessorInfoLibrary::Features() const {
    uint32_t eax = 0, edx = 0;
    return mHasCpuId && Leaf1(eax, edx) ? edx : 0;
}

uint32_t ProcessorInfoLibrary::CpuId() const {
    uint32_t eax = 0, edx = 0;
    if (!mHasCpuId || !Leaf1(eax, edx)) {
        return 0;
    }
    // Family in the low half, model in the high half: signature 0x000906EA gives family 6 and
    // model 0x9E, so the result is 0x009E0006.
    return (FamilyFromSignature(eax) & 0xFFFFu) | (ModelFromSignature(eax) & 0xFFFFu) << 16;
}

CpuSpeedRecord ProcessorInfoLibrary::CpuSpeed(int32_t which) const {
    if (!mHasCpuSpeed) {
        return CpuSpeedRecord{};
    }
    // Each call reads the sources again, and it blocks for at least 20 ms when it has to measure.
    return FindSpeed(mHasCpuId);
}

uint32_t ProcessorInfoLibrary::FamilyFromSignature(uint32_t signature) {
    const uint32_t base = (signature >> 8) & 0xFu;
    // Signature 0x00870F10 has base 0xF and extended 8, which add up to family 0x17.
    const uint32_t extended = (signature >> 20) & 0xFFu;
    // The extended field only counts once the base field is saturated.
    return base == 0xFu ? base + extended : base;
}

uint32_t ProcessorInfoLibrary::ModelFromSignature(uint32_t signature) {
    const uint32_t base = (signature >> 4) & 0xFu;
    const uint32_t extended = (signature >> 16) & 0xFu;
    const uint32_t family = (signature >> 8) & 0xFu;
    // The extended bits count for base families 6 and 15 only, as the high digit: 9 and 0xE make
    // 0x9E.
    return family == 0x6u || family == 0xFu ? (extended << 4) + base : base;
}

int32_t ProcessorInfoLibrary::ParseMaxFrequencyKhz(std::string_view text) {
    const std::string_view digits = Trim(text);
    int64_t khz = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), khz);
    // The whole text must be the number: "3600000\n" passes after trimming, "3600000 kHz" gives 0.
    // The upper bound also keeps the cast to int32_t in range.
    if (error != std::errc() || end != digits.data() + digits.size() || khz <= 0 ||
        khz > kMaxPlausibleKhz) {
        return 0;
    }
    return static_cast<int32_t>(khz);
}

int32_t ProcessorInfoLibrary::ParseCpuInfoKhz(std::string_view text) {
    while (!text.empty()) {
        const size_t lineEnd = text.find('\n');
        const std::string_view line = text.substr(0, lineEnd);
        text = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);

        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || Trim(line.substr(0, colon)) != "cpu MHz") {
            continue;
        }
        const std::string_view value = Trim(line.substr(colon + 1));
        double mhz = 0.0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), mhz);
        // from_chars accepts "nan", and NaN would slip past both range comparisons, hence the
        // isfinite test.
        if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(mhz) ||
            mhz <= 0.0 || mhz * 1000.0 > static_cast<double>(kMaxPlausibleKhz)) {
            // The first "cpu MHz" line decides: a bad value ends the search instead of trying the
            // next processor's line.
            return 0;
        }
        return static_cast<int32_t>(std::lround(mhz * 1000.0));
    }
    return 0;
}

#pragma once
// The processor-information library the front end loads to scale its default options. It
// answers from CPUID and the kernel instead of a separate library; each Has...() says whether
// the matching entry point exists, and a caller skips the ones that do not.

#include <cstdint>
#include <string_view>

// The answer of CpuSpeed(): mhz is the value callers use.
struct CpuSpeedRecord {
    int32_t source;      // where the speed came from: kSpeedFrom...
    int32_t measureMs;   // length of the timing run, 0 when the speed was read
    int32_t rawKhz;      // the speed before rounding to whole MHz
    int32_t mhz;
};

class ProcessorInfoLibrary {
public:
    static constexpr int32_t kSpeedUnknown = 0;
    static constexpr int32_t kSpeedFromMaxFrequency = 1;   // cpufreq's maximum frequency
    static constexpr int32_t kSpeedFromCpuInfo = 2;        // "cpu MHz" in /proc/cpuinfo
    static constexpr int32_t kSpeedFromTimestamp = 3;      // timestamp counter over 20 ms

    static constexpr uint32_t kFeatureMmx = 1u << 23;

    // Null when the library is switched off (--no-cpuinfo) or the processor has no CPUID.
    [[nodiscard]] static ProcessorInfoLibrary* Load();
    // Ends the use of a library from Load(); the pointer is invalid afterwards.
    void Free();

    bool HasFeatures() const { return mHasCpuId; }
    // EDX of CPUID leaf 1.
    uint32_t Features() const;

    bool HasCpuId() const { return mHasCpuId; }
    // Family (base plus extended) in the low 16 bits, model (with extended model) above.
    uint32_t CpuId() const;

    bool HasCpuSpeed() const { return mHasCpuSpeed; }
    // The argument is unused; all zero when the speed cannot be found.
    CpuSpeedRecord CpuSpeed(int32_t which) const;

    // Family and model from the EAX signature of CPUID leaf 1.
    static uint32_t FamilyFromSignature(uint32_t signature);
    static uint32_t ModelFromSignature(uint32_t signature);
    // kHz from the text of cpuinfo_max_freq; 0 when the text holds no sensible number.
    static int32_t ParseMaxFrequencyKhz(std::string_view text);
    // kHz from the first "cpu MHz" line of /proc/cpuinfo; 0 when there is none.
    static int32_t ParseCpuInfoKhz(std::string_view text);

private:
    ProcessorInfoLibrary() = default;
    ~ProcessorInfoLibrary() = default;

    bool mHasCpuId = false;
    bool mHasCpuSpeed = false;
};

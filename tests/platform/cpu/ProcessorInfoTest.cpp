/*
 * Tests how processor details are obtained: the speed from text like that of /proc/cpuinfo or from
 * a bare number, the family and model from a CPUID signature. The parsers are static and get their
 * input as arguments, so their results do not depend on the machine. Loading the library does
 * depend on the global noCpuInfo option, which is why both tests that load it set that option
 * first.
 */
#include "platform/cpu/ProcessorInfo.h"
#include "platform/PlatformConfig.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Sets the global option for one scope and puts the old value back on exit, also when a failed
// ASSERT leaves the test early.
class ScopedNoCpuInfo {
public:
    explicit ScopedNoCpuInfo(bool absent) : mSaved(gPlatformConfig.noCpuInfo) {
        gPlatformConfig.noCpuInfo = absent;
    }
    ~ScopedNoCpuInfo() { gPlatformConfig.noCpuInfo = mSaved; }

private:
    bool mSaved;
};

}  // namespace

TEST(ProcessorInfo, SwitchedOffGivesNoLibrary) {
    ScopedNoCpuInfo absent(true);
    EXPECT_EQ(ProcessorInfoLibrary::Load(), nullptr);
}

TEST(ProcessorInfo, CpuInfoSpeedParse) {
    struct Case {
        std::string_view text;
        int32_t khz;
    };
    // MHz become kHz, rounded to the nearest: 233.8666 is 233866.6 kHz and gives 233867. The first
    // processor's entry wins over later ones, the key must be "cpu MHz" and nothing longer, and a
    // missing, negative, unreadable or too large value gives 0.
    const Case cases[] = {
        {"processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 158\n"
         "cpu MHz\t\t: 2394.454\ncache size\t: 8192 KB\n\nprocessor\t: 1\ncpu MHz\t\t: 800.000\n",
         2394454},
        {"cpu MHz : 3600\r\n", 3600000},
        {"cpu MHz\t\t: 233.8666", 233867},
        {"processor\t: 0\nBogoMIPS\t: 48.00\nFeatures\t: fp asimd\n", 0},
        {"cpu MHz dynamic : 5200\ncpu MHz static : 5200\n", 0},
        {"cpu MHz\t\t: fast\n", 0},
        {"cpu MHz\t\t: -1200.0\n", 0},
        {"cpu MHz\t\t: 1e300\n", 0},
        {"cpu MHz\t\t:\n", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProcessorInfoLibrary::ParseCpuInfoKhz(c.text), c.khz) << c.text;
    }
}

// This text is in kHz already, so the number is not scaled. Text that is no number, or one too
// large to hold, gives 0, the same answer as for an unknown speed.
TEST(ProcessorInfo, MaxFrequencyParse) {
    EXPECT_EQ(ProcessorInfoLibrary::ParseMaxFrequencyKhz("3600000\n"), 3600000);
    EXPECT_EQ(ProcessorInfoLibrary::ParseMaxFrequencyKhz(" 800000 "), 800000);
    EXPECT_EQ(ProcessorInfoLibrary::ParseMaxFrequencyKhz("0\n"), 0);
    EXPECT_EQ(ProcessorInfoLibrary::ParseMaxFrequencyKhz("<unknown>\n"), 0);
    EXPECT_EQ(ProcessorInfoLibrary::ParseMaxFrequencyKhz("99999999999999999999\n"), 0);
    EXPECT_EQ(ProcessorInfoLibrary::ParseMaxFrequencyKhz(""), 0);
}

TEST(ProcessorInfo, SignatureDecoding) {
    struct Case {
        uint32_t signature;
        uint32_t family;
        uint32_t model;
    };
    // In 0x00A20F12 the base family is 15, so the extended family 0x0A is added and gives 0x19;
    // the extended model 2 becomes the high digit above base model 1 and gives 0x21.
    const Case cases[] = {
        {0x00000543u, 5, 4},     // base family only, extended bits ignored below 15
        {0x000906EAu, 6, 0x9E},  // extended model joins family 6
        {0x00A20F12u, 0x19, 0x21},
        {0x0FF00F00u, 0x10E, 0},
        {0x00100543u, 5, 4},     // stray extended family below base 15 does not count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        EXPECT_EQ(ProcessorInfoLibrary::FamilyFromSignature(c.signature), c.family);
        EXPECT_EQ(ProcessorInfoLibrary::ModelFromSignature(c.signature), c.model);
    }
}

#if defined(__x86_64__) || defined(__i386__)
TEST(ProcessorInfo, RealProcessorAnswersEveryEntry) {
    ScopedNoCpuInfo present(false);
    ProcessorInfoLibrary* library = ProcessorInfoLibrary::Load();
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(library->HasFeatures());
    ASSERT_TRUE(library->HasCpuId());
    ASSERT_TRUE(library->HasCpuSpeed());

    EXPECT_NE(library->Features() & ProcessorInfoLibrary::kFeatureMmx, 0u);
    EXPECT_GE(library->CpuId() & 0xFFFFu, 5u);

    const CpuSpeedRecord speed = library->CpuSpeed(0);
    EXPECT_NE(speed.source, ProcessorInfoLibrary::kSpeedUnknown);
    EXPECT_GT(speed.mhz, 100);
    EXPECT_LT(speed.mhz, 100000);
    // The tolerance of 1 leaves room for the two figures being rounded differently.
    EXPECT_NEAR(speed.mhz, speed.rawKhz / 1000, 1);
    library->Free();
}
#endif

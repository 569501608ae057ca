/*
 * Checks that processor detection fills in family, speed and MMX, and falls back to a default for
 * each answer it lacks. Two tests run the real detection with the library switched off and on, and
 * the last feeds made-up answers straight to ApplyProcessorAnswers.
 */
#include "engine/core/ProcessorDetection.h"

#include "platform/PlatformConfig.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessorDetection, WithoutTheLibraryGivesTheDefaults) {
    const bool saved = gPlatformConfig.noCpuInfo;
    gPlatformConfig.noCpuInfo = true;
    // None of these starting values is a default, so a result left unwritten would show.
    int32_t family = -1;
    int32_t speed = -1;
    uint8_t mmx = 7;
    EXPECT_FALSE(DetectProcessor(&family, &speed, &mmx));
    gPlatformConfig.noCpuInfo = saved;
    EXPECT_EQ(family, 5);
    EXPECT_EQ(speed, 233);
    EXPECT_EQ(mmx, 0);
}

TEST(ProcessorDetection, WithTheLibraryReportsThisMachine) {
    const bool saved = gPlatformConfig.noCpuInfo;
    gPlatformConfig.noCpuInfo = false;
    int32_t family = -1;
    int32_t speed = -1;
    uint8_t mmx = 7;
    const bool used = DetectProcessor(&family, &speed, &mmx);
    // Put back before the skip, which returns from the test at once.
    gPlatformConfig.noCpuInfo = saved;
    if (!used) GTEST_SKIP() << "no processor information on this machine";
    EXPECT_GT(family, 0);
    EXPECT_GT(speed, 0);
#if defined(__x86_64__)
    EXPECT_EQ(mmx, 1) << "every 64-bit x86 processor has MMX";
#else
    EXPECT_LE(mmx, 1);
#endif
}

TEST(ProcessorDetection, EachAnswerReplacesOnlyItsOwnDefault) {
    struct Case {
        const char* name;
        ProcessorAnswers answers;
        int32_t family;
        int32_t speed;
        uint8_t mmx;
    };
    // MMX is bit 23 alone, so 0x007FFFFF, with all the bits below it, gives 0. The family is the
    // low 16 bits: 0x000F0019 gives 0x19. The speed is the record's last value, 3000 and not
    // 2999968.
    const Case cases[] = {
        {"nothing answered", {}, 5, 233, 0},
        {"bit 23 alone", {1u << 23, {}, {}}, 5, 233, 1},
        {"bits 0 to 22 without 23", {0x007FFFFFu, {}, {}}, 5, 233, 0},
        {"every bit", {0xFFFFFFFFu, {}, {}}, 5, 233, 1},
        {"family from the low half", {{}, 0x00A50006u, {}}, 6, 233, 0},
        {"speed from the fourth value", {{}, {}, CpuSpeedRecord{1, 0, 2999968, 3000}}, 5, 3000, 0},
        {"all three", {1u << 23, 0x000F0019u, CpuSpeedRecord{2, 0, 0, 450}}, 0x19, 450, 1},
    };
    for (const Case& c : cases) {
        int32_t family = -1;
        int32_t speed = -1;
        uint8_t mmx = 7;
        ApplyProcessorAnswers(c.answers, &family, &speed, &mmx);
        EXPECT_EQ(family, c.family) << c.name;
        EXPECT_EQ(speed, c.speed) << c.name;
        EXPECT_EQ(mmx, c.mmx) << c.name;
    }
}

}  // namespace

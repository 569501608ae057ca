#pragma once
// Shared pieces of the sound tests: byte images of WAVE files written here, and a driver
// started on a manual output so every rendered frame is reproducible.

#include "platform/PlatformConfig.h"
#include "platform/sound/ManualAudioOutput.h"
#include "platform/sound/SoundDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace soundtest {

inline void PutU16(std::string& out, uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline void PutU32(std::string& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// A RIFF WAVE image: a fmt chunk (16 bytes plus extra when given) and a data chunk.
inline std::string WaveFile(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t blockAlign,
                            const std::string& data, const std::string& fmtExtra = "") {
    std::string fmt;
    PutU16(fmt, tag);
    PutU16(fmt, channels);
    PutU32(fmt, rate);
    PutU32(fmt, rate * blockAlign);
    PutU16(fmt, blockAlign);
    PutU16(fmt, bits);
    fmt += fmtExtra;
    std::string body = "WAVE";
    body += "fmt ";
    PutU32(body, static_cast<uint32_t>(fmt.size()));
    body += fmt;
    body += "data";
    PutU32(body, static_cast<uint32_t>(data.size()));
    body += data;
    if (data.size() % 2) body.push_back('\0');
    std::string file = "RIFF";
    PutU32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

// 16-bit PCM from interleaved samples.
inline std::string Pcm16Wave(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate) {
    std::string data;
    for (int16_t s : samples) PutU16(data, static_cast<uint16_t>(s));
    return WaveFile(1, channels, rate, 16, static_cast<uint16_t>(2 * channels), data);
}

// A mono ramp that never repeats a value within its length, so a dropped or doubled frame shows.
inline std::vector<int16_t> Ramp(size_t frames, int start = -12000, int step = 3) {
    std::vector<int16_t> out(frames);
    for (size_t i = 0; i < frames; ++i) out[i] = static_cast<int16_t>(start + static_cast<int>(i) * step);
    return out;
}

inline std::vector<int16_t> Constant(size_t frames, int16_t value) {
    return std::vector<int16_t>(frames, value);
}

// Left or right channel of rendered frames.
inline std::vector<int16_t> Channel(const std::vector<int16_t>& frames, int channel) {
    std::vector<int16_t> out;
    for (size_t i = channel; i < frames.size(); i += 2) out.push_back(frames[i]);
    return out;
}

inline std::vector<int16_t> Slice(const std::vector<int16_t>& values, size_t first, size_t count) {
    return std::vector<int16_t>(values.begin() + static_cast<std::ptrdiff_t>(first),
                                values.begin() + static_cast<std::ptrdiff_t>(first + count));
}

inline size_t CountNonZeroFrames(const std::vector<int16_t>& frames) {
    size_t count = 0;
    for (size_t i = 0; i + 1 < frames.size(); i += 2) count += frames[i] != 0 || frames[i + 1] != 0;
    return count;
}

// A driver started afresh on a manual output, with the platform options back to their defaults.
class SoundDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        mSavedConfig = gPlatformConfig;
        gPlatformConfig = PlatformConfig{};
        mDriver.InstallOutput(&mOutput);
        mDriver.Startup();
        ASSERT_EQ(mDriver.WaveOutOpen(&mOpened, nullptr, 0, &mFormat), kWaveOutOk);
        ASSERT_EQ(mOpened, &mDriver);
    }

    void TearDown() override {
        mDriver.Shutdown();
        gPlatformConfig = mSavedConfig;
    }

    // A sample playing image (named name) with the given settings, not yet started.
    SampleHandle LoadSample(const std::string& image, const char* name = "Test.wav") {
        SampleHandle sample = mDriver.AllocateSampleHandle(mOpened);
        EXPECT_NE(sample, 0u);
        mDriver.InitSample(sample);
        EXPECT_EQ(mDriver.SetNamedSampleFile(sample, name, image.data(), static_cast<int32_t>(image.size()), 0), 1);
        return sample;
    }

    std::vector<int16_t> Render(uint32_t frames) { return mOutput.Render(frames); }

    PcmWaveFormat mFormat;
    ManualAudioOutput mOutput;
    SoundDriver mDriver;
    SoundDriver* mOpened = nullptr;
    PlatformConfig mSavedConfig;
};

}  // namespace soundtest

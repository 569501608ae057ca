#include "tests/platform/sound/SoundTestSupport.h"

#include "platform/sound/CompressedAudio.h"
#include "platform/sound/Mixer.h"
#include "platform/sound/WaveImage.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace {

using namespace soundtest;

// SDL's allocator, watched: the largest block asked for while a test runs, from any thread.
std::atomic<size_t> gLargestRequest{0};
SDL_malloc_func gMalloc = nullptr;
SDL_calloc_func gCalloc = nullptr;
SDL_realloc_func gRealloc = nullptr;
SDL_free_func gFree = nullptr;

void Note(size_t size) {
    size_t seen = gLargestRequest.load();
    while (size > seen && !gLargestRequest.compare_exchange_weak(seen, size)) {
    }
}
void* WatchedMalloc(size_t size) {
    Note(size);
    return gMalloc(size);
}
void* WatchedCalloc(size_t count, size_t size) {
    Note(count * size);
    return gCalloc(count, size);
}
void* WatchedRealloc(void* block, size_t size) {
    Note(size);
    return gRealloc(block, size);
}
void WatchedFree(void* block) { gFree(block); }

// Headers that claim more than any real sound has: the decoders must refuse or cut the claim,
// not allocate for it.
class DamagedHeaderTest : public testing::Test {
protected:
    // The watch forwards to the functions SDL had, so blocks from before it free as usual.
    void SetUp() override {
        SDL_GetMemoryFunctions(&gMalloc, &gCalloc, &gRealloc, &gFree);
        ASSERT_EQ(SDL_SetMemoryFunctions(WatchedMalloc, WatchedCalloc, WatchedRealloc, WatchedFree), 0);
        gLargestRequest = 0;
    }
    void TearDown() override { SDL_SetMemoryFunctions(gMalloc, gCalloc, gRealloc, gFree); }
};

void PutLength(std::string& image, size_t at, uint32_t length) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<char>(length >> (8 * i));
}

TEST_F(DamagedHeaderTest, WaveLengthsBeyondTheImageCostNoMoreThanTheImage) {
    const std::vector<int16_t> ramp = Ramp(200);
    const std::string good = Pcm16Wave(ramp, 1, 22050);
    // RIFF length at 4, fmt length at 16, data length at 40; 8 less without the RIFF chunk.
    struct Case {
        const char* what;
        bool withoutRiff;  // SDL takes a file that starts with its WAVE form too
        size_t at;
        bool decodes;
    };
    const Case kCases[] = {
        {"data chunk claims 3.5 GiB", false, 40, true},
        {"RIFF chunk claims 3.5 GiB", false, 4, true},
        {"fmt chunk claims 3.5 GiB", false, 16, false},
        {"data chunk claims 3.5 GiB, no RIFF chunk", true, 32, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::string image = c.withoutRiff ? good.substr(8) : good;
        PutLength(image, c.at, 0xE0000000u);
        gLargestRequest = 0;
        PcmClip clip;
        EXPECT_EQ(WaveImage::Decode(image.data(), image.size(), &clip), c.decodes);
        EXPECT_LE(gLargestRequest.load(), 4 * image.size());
        if (c.decodes) {
            EXPECT_EQ(clip.rate, 22050u);
            EXPECT_EQ(clip.samples, ramp);
        }
    }
    // Lengths that fit are left alone: a chunk after the data still decodes the same.
    std::string listed = good;
    listed += "LIST";
    PutU32(listed, 4);
    listed += "INFO";
    PutLength(listed, 4, static_cast<uint32_t>(listed.size() - 8));
    PcmClip clip;
    ASSERT_TRUE(WaveImage::Decode(listed.data(), listed.size(), &clip));
    EXPECT_EQ(clip.samples, ramp);
}

TEST_F(DamagedHeaderTest, CompressedDecoderRefusesRatesNoRecordingUses) {
    // 400 frames at 1 Hz would resample to over seventeen million output frames.
    const std::vector<int16_t> ramp = Ramp(400);
    struct Case {
        uint32_t rate;
        bool plays;
    };
    const Case kCases[] = {
        {1, false}, {999, false}, {1000, true}, {Mixer::kMaxSourceRate, true},
        {Mixer::kMaxSourceRate + 1, false}, {1300000000u, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.rate);
        const std::string image = Pcm16Wave(ramp, 1, c.rate);
        PcmClip clip;
        EXPECT_EQ(CompressedAudio::DecodeImage(image.data(), image.size(), &clip), c.plays);
        if (c.plays) {
            EXPECT_LE(clip.Frames(), 400u * Mixer::kRate / 1000 + 64);
        }
    }
}

}  // namespace

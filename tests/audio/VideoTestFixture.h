#pragma once
// A headless 800x600 graphics device with the video system started on it, for the clip tests.
// Clips the test leaves behind are stopped, and the module state is forgotten, at the end.

#include "audio/MusicManager.h"
#include "audio/VideoClip.h"
#include "platform/video/TestClipWriter.h"
#include "platform/video/VideoDecoder.h"
#include "tests/engine/gfx/PresentTestFixture.h"

class VideoFixture : public PresentTest {
protected:
    void SetUp() override {
        PresentTest::SetUp();
        ResetVideoSystem();
        VideoDecoder::SetSoundDriver(nullptr);
        gMusicBusy = 0;
    }

    void TearDown() override {
        (void)StopAllVideoClips();
        ResetVideoSystem();
        gMusicBusy = 0;
        PresentTest::TearDown();
    }

    // Starts the device and the video system on it.
    void StartVideo(int pixelFormat = 565) {
        ASSERT_TRUE(Start(pixelFormat));
        ASSERT_TRUE(InitVideoSystem());
    }

    // A clip of solid frames with a marked corner, written into the data folder.
    void WriteClip(const char* relative, const std::vector<uint32_t>& colours, uint32_t corner) {
        TestClipRecipe recipe;
        recipe.frameColours = colours;
        recipe.cornerColour = corner;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(TestClipWriter::Write(recipe, &bytes));
        mFolder.Write(relative, std::string(bytes.begin(), bytes.end()));
    }

    // Lets the clock run and ticks every open clip, a frame interval at a time.
    void RunClips(int steps, uint32_t stepMs = 100) {
        for (int i = 0; i < steps; ++i) {
            TickVideoClips();
            mClock.Advance(stepMs);
        }
    }

    static int32_t Ticks(VideoClip* clip, int count) {
        int32_t closed = 0;
        for (int i = 0; i < count; ++i) closed += clip->Tick() ? 0 : 1;
        return closed;
    }

    static size_t ListedCount() {
        size_t count = 0;
        for (VideoClipNode* node = gVideoClips; node; node = node->next) ++count;
        return count;
    }
};

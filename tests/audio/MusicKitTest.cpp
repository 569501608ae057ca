// The content kit's MUSIC folder gives every segment the music manager loads a playable piece:
// themes of 20 to 40 seconds, short motifs and transitions, each a whole number of measures of
// its own tempo so that queued pieces and cuts land on the beat.

#include "audio/MusicManager.h"
#include "platform/music/SegmentLoader.h"
#include "platform/music/SegmentResults.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(MusicKitTest, EverySegmentOfTheTableLoadsAsAPieceOnItsGrid) {
    ScopedFileRoots roots(GameDataFolder());
    SegmentLoader loader;
    ASSERT_TRUE(loader.SetSearchDirectory("C:\\SKARNHOLD"));
    for (const MusicSegmentEntry& entry : kMusicSegmentTable) {
        SCOPED_TRACE(entry.name);
        std::shared_ptr<MusicSegment> piece;
        ASSERT_EQ(loader.GetObject((std::string("MUSIC\\") + entry.name).c_str(), &piece), kMusicOk);
        const double seconds = static_cast<double>(piece->FrameCount()) / 44100.0;
        if (entry.type == kMusicMotif || entry.type == kMusicTransition) {
            EXPECT_LT(seconds, 8.0);
        } else {
            EXPECT_GE(seconds, 20.0);
            EXPECT_LE(seconds, 40.0);
        }
        // A length of whole measures of its own tempo, within a few frames of resampling.
        const uint64_t grid = piece->GridFrames();
        const uint64_t rest = piece->FrameCount() % grid;
        EXPECT_LE(std::min(rest, grid - rest), 64u) << "grid " << grid << " frames " << piece->FrameCount();
        std::vector<int32_t> frames(static_cast<size_t>(piece->FrameCount()) * 2, 0);
        piece->MixInto(frames.data(), 0, static_cast<uint32_t>(piece->FrameCount()));
        int32_t peak = 0;
        for (int32_t value : frames) peak = std::max(peak, std::abs(value));
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32000);
    }
}

}  // namespace

// Feeds arbitrary bytes to the music segment loader as a music file's content, and the same
// bytes to the tempo file reader; whatever loads is mixed at its start and end. The memory file
// set is served empty, so the rendering and tempo lookups beside a segment find nothing and
// never reach the disk.

#include "fuzz/FuzzFiles.h"
#include "platform/music/MusicSegment.h"
#include "platform/music/SegmentLoader.h"
#include "platform/music/SegmentResults.h"
#include "platform/sound/Mixer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

void MixEnds(const MusicSegment& segment) {
    constexpr uint32_t kFrames = 64;
    int32_t sum[kFrames * 2] = {};
    segment.MixInto(sum, 0, kFrames);
    const uint64_t count = segment.FrameCount();
    segment.MixInto(sum, count > kFrames ? count - kFrames : 0, kFrames);
    segment.MixInto(sum, count, kFrames);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)FreshFuzzFiles();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const uint32_t grid = MusicSegment::ParseGrid(text);
    // A tempo of 20 to 400 beats a minute and 1 to 16 beats a measure.
    if (grid != 0 && (grid < Mixer::kRate * 60 / 400 || grid > Mixer::kRate * 60 * 16 / 20)) std::abort();

    std::shared_ptr<MusicSegment> segment;
    std::vector<uint8_t> bytes(data, data + size);
    const int32_t result = SegmentLoader::LoadImage("MUSIC\\Fuzz.sgt", std::move(bytes), &segment);
    if ((result == kMusicOk) != (segment != nullptr)) std::abort();
    if (!segment) return 0;
    // A piece of a frame or two at a high rate may come out shorter than one mixer frame; the
    // performance refuses those, so only the grid is checked here.
    if (segment->GridFrames() != MusicSegment::DefaultGridFrames()) std::abort();
    MixEnds(*segment);
    return 0;
}

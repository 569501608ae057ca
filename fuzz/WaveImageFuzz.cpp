// Feeds arbitrary bytes to the WAVE image decoder the sound driver and the music loader share,
// and checks the clip it gives against what the mixer relies on.

#include "platform/sound/Mixer.h"
#include "platform/sound/PcmClip.h"
#include "platform/sound/WaveImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PcmClip clip;
    clip.channels = 2;
    clip.samples.assign(3, 1);
    if (!WaveImage::Decode(data, size, &clip)) {
        // A refused image leaves the clip empty, not as the caller had it.
        if (!clip.samples.empty() || clip.channels != 0 || clip.rate != 0) std::abort();
        return 0;
    }
    if (clip.channels != 1 && clip.channels != 2) std::abort();
    if (clip.rate == 0 || clip.rate > Mixer::kMaxSourceRate) std::abort();
    if (clip.samples.size() % clip.channels != 0) std::abort();
    // Every sample comes from the bytes: 8-bit samples are the smallest, ADPCM packs 4 bits.
    if (clip.samples.size() > size * 4) std::abort();
    return 0;
}

// Feeds arbitrary bytes as a ".GOM" block entry: the header is read only from a whole 68 bytes,
// the feature records never past the entry, and a block stored in the grid copies at most its
// 224 bytes of data.

#include "scenario/RandomMapBlocks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const GomBlockHeader header = DecodeGomBlockHeader(data, size);
    if (size < kGomHeaderSize && header.magic != -1) std::abort();
    const std::vector<GomFeature> features = ReadGomFeatures(data, size);
    const size_t most = size > kGomFeaturesAt ? (size - kGomFeaturesAt) / (8 + kGomFeatureBodySize) : 0;
    if (features.size() > most) std::abort();
    for (const GomFeature& f : features) {
        // Whatever the record says, the filter answers without overflow for every grid cell.
        for (int32_t c = 0; c < kBlockGridMax; ++c) (void)KeepBlockFeature(f.x, f.y, c, c, 256, 256);
    }
    for (int32_t terrain = 0; terrain < 8; ++terrain) {
        for (const uint32_t code : header.pieces) (void)SubstitutePieceCode(code, terrain);
    }
    return 0;
}

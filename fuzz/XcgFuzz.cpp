// Feeds arbitrary bytes to the graphics definition reader, from memory and as the loose file the
// game opens, and checks what the tables promise their users.

#include "engine/gfx/XcgFile.h"
#include "fuzz/FuzzFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void Check(const XcgFile& file) {
    if (!file.Images() || !file.Cursors() || !file.Fonts() || !file.Animations() || !file.Timings()) std::abort();
    for (int32_t n = 0; n <= file.ImageCount() + 1; ++n) {
        const ImageRecord& record = file.Images()[n];
        if (std::strlen(record.archiveName) >= sizeof(record.archiveName)) std::abort();
        if (std::strlen(record.entryName) >= sizeof(record.entryName)) std::abort();
    }
    for (int32_t n = 0; n <= file.CursorCount(); ++n) {
        const int32_t count = file.Cursors()[n].frameCount;
        if (count < 0 || count > kMaxCursorFrames) std::abort();
    }
    for (int32_t n = 0; n <= file.AnimationCount(); ++n) {
        const AnimationRecord& record = file.Animations()[n];
        if (record.frameCount < 0 || record.frameCount > kMaxAnimationFrames) std::abort();
        const AnimationTiming& timing = file.Timings()[n];
        if (record.frameCount > 0 && timing.frameEnd[record.frameCount - 1] != timing.total) std::abort();
    }
    for (int32_t n = 0; n <= file.FontCount(); ++n) {
        volatile int32_t advance = file.Fonts()[n].glyphs[255].advance;
        (void)advance;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)FreshFuzzFiles();
    XcgFile memory;
    int32_t memoryDetail = 0;
    const int32_t memoryCode = memory.Parse(data, size, &memoryDetail);
    if (memoryCode == 0) Check(memory);

    WriteFuzzFile("Vel4Gfx.xcg", data, size);
    XcgFile file;
    int32_t fileDetail = 0;
    const int32_t fileCode = file.Read("Vel4Gfx.xcg", &fileDetail);
    // The file and the bytes are the same outside data: they must be judged the same.
    if (fileCode != memoryCode || fileDetail != memoryDetail) std::abort();
    if (fileCode == 0 && (file.ImageCount() != memory.ImageCount() || file.FontCount() != memory.FontCount())) {
        std::abort();
    }
    return 0;
}

// Arbitrary bytes as "Options.dat": read back the way the shell reads the file, the decoded block
// must encode to the same bytes, and written out again it must give the same file. The input's
// first bytes also pick a processor speed whose defaults must survive the same round trip. The
// processor library stays switched off: a short file then takes the same defaults on any machine,
// and no input waits for the kernel to print its processor report.

#include "engine/core/Options.h"
#include "fuzz/FuzzFiles.h"
#include "platform/PlatformConfig.h"
#include "platform/fs/PlatformFileSystem.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void CheckRoundTrip(const OptionsBlock& block) {
    uint8_t image[kOptionsFileSize];
    block.Encode(image);
    uint8_t again[kOptionsFileSize];
    OptionsBlock::Decode(image).Encode(again);
    if (std::memcmp(image, again, kOptionsFileSize) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gPlatformConfig.noCpuInfo = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)FreshFuzzFiles();
    WriteFuzzFile("Options.dat", data, size);
    const std::string path = std::string(kGameRoot) + "\\Options.dat";
    FILE* file = PlatformFopen(path.c_str(), "rb");
    if (!file) std::abort();
    uint8_t image[kOptionsFileSize] = {};
    const size_t read = std::fread(image, 1, kOptionsFileSize, file);
    std::fclose(file);
    if (read != (size < kOptionsFileSize ? size : kOptionsFileSize)) std::abort();

    const OptionsBlock block = OptionsBlock::Decode(image);
    uint8_t encoded[kOptionsFileSize];
    block.Encode(encoded);
    if (std::memcmp(encoded, image, kOptionsFileSize) != 0) std::abort();

    gOptions = block;
    if (!Options::WriteFile()) std::abort();
    std::vector<uint8_t> written;
    if (!FuzzFiles().Get("Options.dat", &written) || written.size() != static_cast<size_t>(kOptionsFileSize) ||
        std::memcmp(written.data(), image, kOptionsFileSize) != 0) {
        std::abort();
    }

    int speed = 0;
    std::memcpy(&speed, image, sizeof speed);
    const OptionsBlock defaults = Options::Defaults(speed);
    if (defaults.musicVolume < 0 || defaults.musicVolume > 4 || defaults.soundVolume < 0 ||
        defaults.soundVolume > 127 || defaults.providerName[0] != '\0') {
        std::abort();
    }
    CheckRoundTrip(defaults);

    // The game's one reader: a name that fills its field is cut, the brightness held to 0-8.
    WriteFuzzFile("Options.dat", data, size);
    Options::Load();
    if (gOptions.providerName[sizeof gOptions.providerName - 1] != '\0') std::abort();
    if (gOptions.brightness < 0 || gOptions.brightness > kMaxOptionsBrightness) std::abort();
    return 0;
}

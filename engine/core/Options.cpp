/*
 * Keeps the player's options in gOptions and moves them between memory and the game folder. Load
 * decodes the stored image, or falls to WriteDefaults, which picks values by processor speed and
 * saves them at once. WriteFile encodes whatever gOptions holds at that moment.
 */
#include "engine/core/Options.h"

#include "engine/core/GameState.h"
#include "engine/core/ProcessorDetection.h"
#include "engine/core/ShellState.h"
#include "platform/fs/PlatformFileSystem.h"

#include <cstdio>
#include <cstring>

OptionsBlock gOptions{};
PROGRAM_STATE(gOptions);

namespace {

// Works on the unsigned bit pattern, so negative values split cleanly: -2 is 0xFFFE and is stored
// as FE FF.
void PutI16(uint8_t* at, int16_t value) {
    const uint16_t bits = static_cast<uint16_t>(value);
    at[0] = static_cast<uint8_t>(bits & 0xFF);
    at[1] = static_cast<uint8_t>(bits >> 8);
}

int16_t GetI16(const uint8_t* at) {
    return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
}

}  // namespace

// The copy carries the single-byte fields and the provider name; the 16-bit fields are then
// rewritten so their byte order does not depend on the host. A new int16_t field needs its offset
// both here and in Decode.
void OptionsBlock::Encode(uint8_t out[kOptionsFileSize]) const {
    std::memcpy(out, this, kOptionsFileSize);
    PutI16(out + 6, musicVolume);
    PutI16(out + 8, legacyVolume);
    PutI16(out + 16, brightness);
    PutI16(out + 20, tooltipLevel);
    PutI16(out + 22, scrollSpeed);
    PutI16(out + 28, soundVolume);
    PutI16(out + 30, gameSpeed);
    PutI16(out + 290, introCount);
    PutI16(out + 292, difficulty);
}

OptionsBlock OptionsBlock::Decode(const uint8_t in[kOptionsFileSize]) {
    OptionsBlock block;
    std::memcpy(&block, in, kOptionsFileSize);
    block.musicVolume = GetI16(in + 6);
    block.legacyVolume = GetI16(in + 8);
    block.brightness = GetI16(in + 16);
    block.tooltipLevel = GetI16(in + 20);
    block.scrollSpeed = GetI16(in + 22);
    block.soundVolume = GetI16(in + 28);
    block.gameSpeed = GetI16(in + 30);
    block.introCount = GetI16(in + 290);
    block.difficulty = GetI16(in + 292);
    return block;
}

// Fields not named here stay 0. At 300 MHz only reserved14 and reserved12 are cleared; at 350 no
// effect is lost, yet highResolution stays 0 because it starts at 360.
OptionsBlock Options::Defaults(int speedMhz) {
    OptionsBlock block{};
    block.terrainAmbience = 1;
    block.unitMoveLoop = 1;
    block.musicVolume = 3;
    block.legacyVolume = 127;
    block.blendEffects = 1;
    block.shadowEffects = 1;
    block.reserved12 = 1;
    block.spriteEffects = 1;
    block.reserved14 = 1;
    block.bloodEffects = 1;
    block.tooltipLevel = 2;
    block.scrollSpeed = 3;
    block.reserved24 = 1;
    block.movementSounds = 1;
    block.unitVoices = 1;
    block.soundVolume = 120;
    block.gameSpeed = 2;
    block.hiResNotice = 1;
    block.mouseCommandStyle = 1;
    block.difficulty = 1;

    // Slower machines lose the costlier effects, band by band.
    if (speedMhz < 243) {
        block.unitMoveLoop = 0;
        block.terrainAmbience = 0;
        block.reserved14 = 0;
        block.shadowEffects = 0;
        block.reserved12 = 0;
        block.spriteEffects = 0;
        block.bloodEffects = 0;
    } else if (speedMhz < 276) {
        block.terrainAmbience = 0;
        block.reserved14 = 0;
        block.reserved12 = 0;
        block.spriteEffects = 0;
    } else if (speedMhz < 310) {
        block.reserved14 = 0;
        block.reserved12 = 0;
    } else if (speedMhz < 343) {
        block.reserved14 = 0;
    }
    if (speedMhz >= 360) {
        block.highResolution = 1;
        block.hiResNotice = 0;
    }
    return block;
}

namespace {

// DetectProcessor writes the speed whatever it returns; without the library it is 233, which falls
// in the lowest band of Defaults.
int32_t MachineSpeed() {
    int32_t family = 0;
    int32_t speed = 0;
    uint8_t mmx = 0;
    (void)DetectProcessor(&family, &speed, &mmx);
    return speed;
}

}  // namespace

void Options::WriteDefaults() {
    gOptions = Defaults(MachineSpeed());
    (void)WriteFile();
}

void Options::Load() {
    const std::string path = std::string(kGameRoot) + "\\Options.dat";
    FILE* file = PlatformFopen(path.c_str(), "rb");
    if (!file) {
        WriteDefaults();
        return;
    }
    uint8_t image[kOptionsFileSize];
    const size_t read = std::fread(image, 1, kOptionsFileSize, file);
    std::fclose(file);
    if (read < static_cast<size_t>(kOptionsFileSize)) {
        // The bytes read are laid over encoded defaults, so both are in file byte order before
        // Decode. A 290-byte file takes only introCount and difficulty from the defaults; an empty
        // one takes everything.
        uint8_t defaults[kOptionsFileSize];
        Defaults(MachineSpeed()).Encode(defaults);
        std::memcpy(defaults, image, read);
        gOptions = OptionsBlock::Decode(defaults);
    } else {
        gOptions = OptionsBlock::Decode(image);
    }
    // The file may fill all 256 bytes of the name without a terminator.
    gOptions.providerName[sizeof gOptions.providerName - 1] = '\0';
    if (gOptions.brightness < 0) gOptions.brightness = 0;
    if (gOptions.brightness > kMaxOptionsBrightness) gOptions.brightness = kMaxOptionsBrightness;
    if (gSimpleSound) {
        gOptions.sound3d = 0;
        gOptions.eaxEnabled = 0;
        gOptions.eaxAvailable = 0;
        gOptions.terrainAmbience = 0;
        gOptions.providerName[0] = '\0';
    }
}

bool Options::WriteFile() {
    std::string path = std::string(kGameRoot) + "\\Options.dat";
    FILE* file = PlatformFopen(path.c_str(), "wb");
    if (!file) return false;
    uint8_t image[kOptionsFileSize];
    gOptions.Encode(image);
    const bool written = std::fwrite(image, 1, kOptionsFileSize, file) == kOptionsFileSize;
    // fclose runs first so the file is closed even after a short write; it also flushes, so its
    // failure counts as a failed save.
    return std::fclose(file) == 0 && written;
}

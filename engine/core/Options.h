#pragma once
// The player's preferences: one 294-byte block kept in memory for the whole run and stored raw,
// byte for byte, as "Options.dat" in the game folder.

#include <cstddef>
#include <cstdint>

inline constexpr int kOptionsFileSize = 294;

struct OptionsBlock {
    uint8_t sound3d;            // 1: use the 3D provider named in providerName
    uint8_t eaxEnabled;
    uint8_t eaxAvailable;
    uint8_t terrainAmbience;
    uint8_t unitMoveLoop;
    uint8_t pad5;
    int16_t musicVolume;        // 0-4
    int16_t legacyVolume;
    uint8_t blendEffects;
    uint8_t shadowEffects;
    uint8_t reserved12;
    uint8_t spriteEffects;
    uint8_t reserved14;
    uint8_t highResolution;
    int16_t brightness;         // 0 = brightest
    uint8_t bloodEffects;
    uint8_t pad19;
    int16_t tooltipLevel;
    int16_t scrollSpeed;
    uint8_t reserved24;
    uint8_t movementSounds;
    uint8_t unitVoices;
    uint8_t pad27;
    int16_t soundVolume;        // 0-127
    int16_t gameSpeed;          // the clock's speed is this plus 1
    char providerName[256];
    uint8_t hiResNotice;
    uint8_t mouseCommandStyle;
    int16_t introCount;
    int16_t difficulty;

    // The file image, little-endian whatever the host.
    void Encode(uint8_t out[kOptionsFileSize]) const;
    static OptionsBlock Decode(const uint8_t in[kOptionsFileSize]);
};

static_assert(sizeof(OptionsBlock) == kOptionsFileSize);
static_assert(offsetof(OptionsBlock, musicVolume) == 6);
static_assert(offsetof(OptionsBlock, brightness) == 16);
static_assert(offsetof(OptionsBlock, tooltipLevel) == 20);
static_assert(offsetof(OptionsBlock, soundVolume) == 28);
static_assert(offsetof(OptionsBlock, gameSpeed) == 30);
static_assert(offsetof(OptionsBlock, providerName) == 32);
static_assert(offsetof(OptionsBlock, hiResNotice) == 288);
static_assert(offsetof(OptionsBlock, introCount) == 290);
static_assert(offsetof(OptionsBlock, difficulty) == 292);

extern OptionsBlock gOptions;

// A damaged file's brightness is held to the levels the gamma ramp can take.
inline constexpr int16_t kMaxOptionsBrightness = 8;

class Options {
public:
    // Reads "Options.dat" of the game folder into gOptions, or writes the defaults when it cannot
    // be opened; the one reader, used at start-up and by the main menu. A short file keeps the
    // defaults for the bytes it lacks; the provider name is cut to its field and the brightness
    // held to 0-8. In reduced sound (gSimpleSound) the 3D, EAX and ambience choices and the
    // provider are cleared in memory, not on disk.
    static void Load();
    // Builds the defaults for this machine's speed, stores them in gOptions and writes the file.
    static void WriteDefaults();
    // Writes gOptions to "Options.dat" in the game folder; false when the file cannot be written.
    static bool WriteFile();
    // The defaults for a processor of the given speed in MHz.
    static OptionsBlock Defaults(int speedMhz);
};

#pragma once
// The sound rule of a theme and the sound slots' browse and play: a sound is a RIFF WAVE file of
// PCM samples, mono, 22050 samples per second, 16 bits, at most 417672 bytes in all (about ten
// seconds), the one form the game's hero voices take.

#include "platform/riff/RiffFile.h"
#include "themesmith/ThemeUi.h"

#include <cstdint>
#include <string>
#include <vector>

enum SoundProblemKind : int32_t {
    kSoundAcceptable = 0,
    kSoundTooLong = 1,
    kSoundNotWave = 2,
    kSoundNotMono = 3,
    kSoundWrongRate = 4,
    kSoundNot16Bit = 5,
    kSoundInvalidFile = 6,
};

inline constexpr int64_t kMaxThemeSoundBytes = 417672;

// Results of OpenWaveFile besides 0 and RiffFile's own codes.
inline constexpr int32_t kWaveErrorOpen = 57600;
inline constexpr int32_t kWaveErrorFormat = 57601;
inline constexpr int32_t kWaveErrorRead = 57602;

// The "fmt " chunk: the PCM wave format and, for other tags, its extra bytes.
struct WaveFormatRecord {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    std::vector<uint8_t> extra;
};

// Opens a WAVE file: 0 with the file open, its format and its RIFF chunk; any other value is a
// failure, after which the file is closed.
[[nodiscard]] int32_t OpenWaveFile(const std::string& gamePath, RiffFile& file, WaveFormatRecord& format,
                                   RiffChunk& riff);

// The kind for a slot's text (a full path, or an entry name in the temporary folder). Also
// refuses formats other than PCM (format tag 1), as kSoundNotWave.
SoundProblemKind CheckThemeSound(const std::string& slotText);
// What a browse says for a kind other than 0 ("Unknown Error" for values outside the table).
const char* SoundProblemMessage(int32_t kind);

struct SoundBrowseResult {
    int32_t kind = kSoundInvalidFile;
    bool showMessage = false;   // a file was chosen, so a refusal is told
    std::string file;           // the file chosen, which a refusal names
};

// The browse of one sound slot: empties it, asks for a file starting in gLastSoundFolder, and
// keeps a chosen file only when it passes the check (gLastSoundFolder then becomes its folder).
// Cancel leaves the slot empty and tells nothing.
SoundBrowseResult BrowseThemeSound(ThemeUi& ui, int32_t slot);

// Plays a slot's file in the background, ending the sound that plays; nothing for an empty slot.
void PlayThemeSound(int32_t slot);

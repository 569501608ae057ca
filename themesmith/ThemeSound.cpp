/*
 * Decides whether a file may serve as a theme sound, and lets a slot be filled and played.
 * OpenWaveFile reads the format from the RIFF chunks, CheckThemeSound turns it into a problem
 * kind, and BrowseThemeSound keeps or empties the slot in gTheme by that kind. Slot texts pass
 * through ThemeSlotFilePath before a file is opened, so full paths and entry names work alike.
 */
#include "themesmith/ThemeSound.h"

#include "engine/core/LittleEndian.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/sound/WavePlayer.h"
#include "themesmith/ThemeRecord.h"
#include "themesmith/ThemeState.h"

namespace {

constexpr uint16_t kPcmFormatTag = 1;

}  // namespace

// Each step runs only while result is 0, so the first failure's code is the one returned, and the
// cleanup at the end serves every failure after the open.
int32_t OpenWaveFile(const std::string& gamePath, RiffFile& file, WaveFormatRecord& format, RiffChunk& riff) {
    if (file.Open(gamePath.c_str()) != 0) return kWaveErrorOpen;
    int32_t result = file.Descend(riff, nullptr, RiffSearch::kNext, 0);
    if (result == 0 && (riff.id != RiffId("RIFF") || riff.formType != RiffId("WAVE"))) result = kWaveErrorFormat;
    RiffChunk chunk;
    if (result == 0) result = file.Descend(chunk, &riff, RiffSearch::kFindChunk, RiffId("fmt "));
    if (result == 0 && chunk.size < 16) result = kWaveErrorFormat;
    uint8_t pcm[16];
    if (result == 0 && file.Read(pcm, sizeof pcm) != static_cast<int64_t>(sizeof pcm)) result = kWaveErrorRead;
    if (result == 0) {
        format.formatTag = LoadU16(pcm);
        format.channels = LoadU16(pcm + 2);
        format.samplesPerSecond = LoadU32(pcm + 4);
        format.averageBytesPerSecond = LoadU32(pcm + 8);
        format.blockAlign = LoadU16(pcm + 12);
        format.bitsPerSample = LoadU16(pcm + 14);
        format.extra.clear();
    }
    // PCM needs nothing beyond the 16 bytes. For other tags a two-byte count follows and then that
    // many extra bytes; a count larger than what can be read is a format error.
    if (result == 0 && format.formatTag != kPcmFormatTag) {
        uint8_t count[2];
        if (file.Read(count, sizeof count) != static_cast<int64_t>(sizeof count)) {
            result = kWaveErrorRead;
        } else {
            format.extra.resize(LoadU16(count));
            const int64_t wanted = static_cast<int64_t>(format.extra.size());
            if (file.Read(format.extra.data(), wanted) != wanted) result = kWaveErrorFormat;
        }
    }
    // Leaves the "fmt " chunk, so that a caller can go on to the chunks after it.
    if (result == 0) result = file.Ascend(chunk);
    if (result != 0) {
        format.extra.clear();
        file.Close();
    }
    return result;
}

SoundProblemKind CheckThemeSound(const std::string& slotText) {
    (void)EnterThemeTempFolder();
    if (slotText.empty()) return kSoundInvalidFile;
    const std::string path = ThemeSlotFilePath(slotText);
    const int64_t size = gPlatformFiles->FileSize(path.c_str());
    if (size < 0) return kSoundInvalidFile;
    RiffFile file;
    WaveFormatRecord format;
    RiffChunk riff;
    if (OpenWaveFile(path, file, format, riff) != 0) return kSoundNotWave;
    file.Close();
    // The order decides which problem is told: a stereo file at 44100 samples per second is
    // reported as not mono.
    if (format.channels != 1) return kSoundNotMono;
    if (format.samplesPerSecond != 22050) return kSoundWrongRate;
    if (format.bitsPerSample != 16) return kSoundNot16Bit;
    // The size is that of the whole file, headers included. At 22050 samples of 2 bytes, a second
    // takes 44100 bytes, so the limit is reached at about 9.5 seconds.
    if (size > kMaxThemeSoundBytes) return kSoundTooLong;
    // The game plays hero voices as plain samples; anything compressed would pass the numbers
    // above and then sound wrong.
    if (format.formatTag != kPcmFormatTag) return kSoundNotWave;
    return kSoundAcceptable;
}

const char* SoundProblemMessage(int32_t kind) {
    switch (kind) {
    case kSoundTooLong: return "Sound must be shorter then 10 seconds";
    case kSoundNotWave: return "Sound must be a WAVE file";
    case kSoundNotMono: return "Sound must be MONO";
    case kSoundWrongRate: return "Sound must be 22050 kHz/S";
    case kSoundNot16Bit: return "Sound must be 16-Bit";
    case kSoundInvalidFile: return "Invalid File";
    default: return "Unknown Error";
    }
}

SoundBrowseResult BrowseThemeSound(ThemeUi& ui, int32_t slot) {
    SoundBrowseResult result;
    if (slot < 0 || slot >= kThemeSoundSlotCount) return result;
    std::string& text = gTheme.slots[static_cast<size_t>(slot)];
    text.clear();
    ThemeFileChoice choice;
    choice.filter = kWaveFileFilter;
    choice.startFolder = gLastSoundFolder;
    choice.title = "Choose a Sound";
    std::string chosen;
    if (!ui.ChooseFile(choice, &chosen)) {
        // The slot was emptied above, so this gives kSoundInvalidFile. With showMessage still
        // false, the dialog hides the play button without a message.
        result.kind = CheckThemeSound(text);
        return result;
    }
    // Remembered even when the file is then refused, so the next browse opens in the same folder.
    gLastSoundFolder = FolderOfGamePath(chosen);
    text = chosen;
    result.file = chosen;
    result.kind = CheckThemeSound(text);
    result.showMessage = true;
    if (result.kind != kSoundAcceptable) text.clear();
    return result;
}

void PlayThemeSound(int32_t slot) {
    if (slot < 0 || slot >= kThemeSoundSlotCount || gWavePlayer == nullptr) return;
    const std::string& text = gTheme.slots[static_cast<size_t>(slot)];
    if (text.empty()) return;
    (void)gWavePlayer->PlayFile(ThemeSlotFilePath(text).c_str());
}

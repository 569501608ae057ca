/*
 * Turns the options block into row labels and steps each setting through its cycle of values.
 * OptionRowLabel picks a value text by the row's field and puts it into the row's format line,
 * while the Next functions give the value after a click and send anything outside their cycle back
 * to its start. All of it works from its arguments and fixed tables, with no stored state, and
 * missing texts become empty strings.
 */
#include "frontend/OptionRows.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kOnOffList = 201;
constexpr int32_t kOn = 0;
constexpr int32_t kOff = 1;
constexpr int32_t kNotAvailableList = 199;
constexpr int32_t kNotAvailableLine = 6;

struct RowLabel {
    int32_t list;
    int32_t line;
};

constexpr RowLabel kLabels[kOptionRowCount] = {
    {198, 0}, {198, 1}, {198, 2}, {198, 3}, {198, 4}, {198, 5}, {198, 6}, {198, 7}, {199, 0},
    {199, 1}, {199, 2}, {200, 0}, {200, 1}, {200, 2}, {200, 3}, {200, 4}, {225, 0},
};

// Does not return null, so callers can build a std::string from the result.
const char* Lookup(XciStringLookup lookup, int32_t list, int32_t line) {
    const char* text = lookup != nullptr ? lookup(list, line) : nullptr;
    return text != nullptr ? text : "";
}

// The texts come from a data file, so they are joined as text and never used as a format.
void PutValue(const char* format, const char* value, char* out, size_t outSize) {
    std::string text = format;
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    std::snprintf(out, outSize, "%s", text.c_str());
}

}  // namespace

int32_t OptionRowControl(int32_t row) {
    if (row == kRowScrollSpeed) return kScrollSpeedRowButton;
    if (row == kRowMouseStyle) return kMouseStyleRowButton;
    return kOptionRowButton;
}

// Runs 0, 29, 59, 89, 127 and back to 0. The default case takes both 127 and any stray value, such
// as 50.
int16_t NextSoundVolume(int16_t volume) {
    switch (volume) {
    case 0:
        return 29;
    case 29:
        return 59;
    case 59:
        return 89;
    case 89:
        return 127;
    default:
        return 0;
    }
}

int16_t NextMusicVolume(int16_t setting) { return setting >= 0 && setting < 4 ? setting + 1 : 0; }
int16_t NextTooltipLevel(int16_t level) { return level >= 0 && level < 2 ? level + 1 : 0; }
int16_t NextScrollSpeed(int16_t speed) { return speed >= 1 && speed < 5 ? speed + 1 : 1; }
int16_t NextGameSpeed(int16_t speed) { return speed >= 0 && speed < 4 ? speed + 1 : 0; }
int16_t NextBrightness(int16_t level) { return level >= 0 && level < 4 ? level + 1 : 0; }

int32_t SoundVolumeItem(int16_t volume) {
    if (volume <= 0) return 1;
    if (volume <= 30) return 2;
    if (volume <= 60) return 3;
    if (volume <= 90) return 4;
    return 5;
}

int32_t MusicVolumeItem(int16_t setting) {
    if (setting <= 0) return 1;
    return setting >= 4 ? 5 : 1 + setting;
}

void OptionRowLabel(int32_t row, const OptionsBlock& block, const OptionRowContext& context, XciStringLookup lookup,
                    char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) return;
    out[0] = '\0';
    if (row < 0 || row >= kOptionRowCount) return;
    // This label is two lines joined by a space instead of a format with a value, so it returns
    // before the switch.
    if (row == kRowMouseStyle) {
        const std::string text = std::string(Lookup(lookup, 225, 0)) + " " +
                                 Lookup(lookup, 225, block.mouseCommandStyle == 1 ? 2 : 1);
        std::snprintf(out, outSize, "%s", text.c_str());
        return;
    }
    auto onOff = [&](uint8_t value) { return Lookup(lookup, kOnOffList, value == 1 ? kOn : kOff); };
    const char* value = "";
    switch (row) {
    case kRowSound3d:
        value = onOff(block.sound3d);
        break;
    case kRowTerrainAmbience:
        value = onOff(block.terrainAmbience);
        break;
    case kRowUnitMoveLoop:
        value = onOff(block.unitMoveLoop);
        break;
    case kRowSoundVolume:
        value = Lookup(lookup, kOnOffList, SoundVolumeItem(block.soundVolume));
        break;
    case kRowMusicVolume:
        value = Lookup(lookup, kOnOffList, MusicVolumeItem(block.musicVolume));
        break;
    case kRowMovementSounds:
        value = onOff(block.movementSounds);
        break;
    case kRowUnitVoices:
        value = onOff(block.unitVoices);
        break;
    case kRowEax:
        value = block.eaxAvailable != 0 && !context.simpleSound ? onOff(block.eaxEnabled)
                                                                : Lookup(lookup, kNotAvailableList, kNotAvailableLine);
        break;
    case kRowTooltipLevel:
        value = Lookup(lookup, 199, 3 + (block.tooltipLevel >= 0 && block.tooltipLevel <= 2 ? block.tooltipLevel : 0));
        break;
    case kRowScrollSpeed:
        value = Lookup(lookup, 202, block.scrollSpeed >= 1 && block.scrollSpeed <= 5 ? block.scrollSpeed - 1 : 0);
        break;
    case kRowGameSpeed:
        value = Lookup(lookup, 202, block.gameSpeed >= 0 && block.gameSpeed <= 4 ? block.gameSpeed : 0);
        break;
    case kRowHighResolution:
        value = Lookup(lookup, kOnOffList, block.highResolution == 1 ? 7 : 6);
        break;
    case kRowShadowEffects:
        value = onOff(block.shadowEffects);
        break;
    case kRowSpriteEffects:
        value = onOff(block.spriteEffects);
        break;
    case kRowBloodEffects:
        value = onOff(block.bloodEffects);
        break;
    case kRowBrightness:
        value = context.gammaSupported
                    ? Lookup(lookup, 203, block.brightness >= 0 && block.brightness <= 7 ? block.brightness : 0)
                    : Lookup(lookup, kNotAvailableList, kNotAvailableLine);
        break;
    default:
        break;
    }
    PutValue(Lookup(lookup, kLabels[row].list, kLabels[row].line), value, out, outSize);
}

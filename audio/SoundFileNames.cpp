/*
 * Answers three questions from a sound's name or source alone, without opening a file: how its
 * data is to be decoded, whether a loose path may be opened, and which archive holds it. Both name
 * checks split at either slash, so the two path styles are read alike.
 */
#include "audio/SoundFileNames.h"

#include "engine/core/ShellState.h"

#include <cstdio>
#include <cstring>

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

bool IsMp3SoundName(const char* fileName) {
    if (!fileName) return false;
    const size_t length = strnlen(fileName, kMaxSoundFileName + 1);
    size_t componentStart = 0;
    for (size_t i = 0; i < length; ++i) {
        if (IsSeparator(fileName[i])) componentStart = i + 1;
    }
    const char* component = fileName + componentStart;
    const char* dot = nullptr;
    // The last dot wins: "voice.wav.mp3" is MP3 and "voice.mp3.wav" is WAV. A dot in a folder name
    // is not looked at.
    for (const char* p = component; p < fileName + length; ++p) {
        if (*p == '.') dot = p;
    }
    if (!dot) return false;
    const char* extension = dot + 1;
    const size_t extensionLength = static_cast<size_t>(fileName + length - extension);
    return !(extensionLength == 3 && Lower(extension[0]) == 'w' && Lower(extension[1]) == 'a' &&
             Lower(extension[2]) == 'v');
}

bool IsSafeSoundPath(const char* path) {
    if (!path || path[0] == '\0') return false;
    const size_t length = strnlen(path, kMaxSoundFileName + 1);
    if (length > kMaxSoundFileName) return false;
    if (IsSeparator(path[0])) return false;
    size_t componentStart = 0;
    // Runs one step past the end with a separator in place of the terminator, so the last
    // component is tested too: in "sounds/.." step 9 finds a start of 7 and rejects the path.
    for (size_t i = 0; i <= length; ++i) {
        const char c = i < length ? path[i] : '\\';
        // The cast keeps bytes from 0x80 up, negative where char is signed, from counting as
        // control characters.
        if (i < length && (static_cast<unsigned char>(c) < 0x20 || c == ':')) return false;
        if (!IsSeparator(c)) continue;
        if (i - componentStart == 2 && path[componentStart] == '.' && path[componentStart + 1] == '.') return false;
        componentStart = i + 1;
    }
    return true;
}

const char* SoundArchiveName(SoundSource source, char* out, size_t outSize) {
    if (!out || outSize == 0) return nullptr;
    switch (source) {
    case kSoundSourceEffects:
        std::snprintf(out, outSize, "SoundFX.xcr");
        return out;
    case kSoundSourceGameSpeech:
        std::snprintf(out, outSize, "%sGameSpeech.xcr", gLanguageFolder);
        return out;
    case kSoundSourceCampaignSpeech:
        std::snprintf(out, outSize, "%sCampaignSpeech.xcr", gLanguageFolder);
        return out;
    default:
        return nullptr;
    }
}

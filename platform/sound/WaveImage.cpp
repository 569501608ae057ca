#include "platform/sound/WaveImage.h"

#include "platform/sound/Mixer.h"

#include <SDL.h>

#include <climits>
#include <cmath>
#include <cstring>

namespace {

// One sample of SDL's format at p as a signed 16-bit value.
int16_t ReadSample(const uint8_t* p, SDL_AudioFormat format) {
    const int bits = SDL_AUDIO_BITSIZE(format);
    const bool big = SDL_AUDIO_ISBIGENDIAN(format);
    if (bits == 8) {
        return SDL_AUDIO_ISSIGNED(format) ? static_cast<int16_t>(static_cast<int8_t>(p[0]) * 256)
                                          : static_cast<int16_t>((static_cast<int>(p[0]) - 128) * 256);
    }
    if (bits == 16) {
        const uint16_t raw = big ? static_cast<uint16_t>(p[0] << 8 | p[1]) : static_cast<uint16_t>(p[1] << 8 | p[0]);
        return SDL_AUDIO_ISSIGNED(format) ? static_cast<int16_t>(raw) : static_cast<int16_t>(raw - 32768);
    }
    const uint32_t raw = big ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                             : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
    if (SDL_AUDIO_ISFLOAT(format)) {
        float value;
        std::memcpy(&value, &raw, sizeof value);
        if (std::isnan(value)) return 0;
        const float scaled = value * 32768.0f;
        return static_cast<int16_t>(scaled >= 32767.0f ? 32767 : scaled <= -32768.0f ? -32768 : std::lrint(scaled));
    }
    return static_cast<int16_t>(static_cast<int32_t>(raw) >> 16);
}

}  // namespace

bool WaveImage::Decode(const void* image, size_t size, PcmClip* clip) {
    *clip = PcmClip{};
    if (!image || size == 0 || size > static_cast<size_t>(INT_MAX)) return false;
    SDL_RWops* source = SDL_RWFromConstMem(image, static_cast<int>(size));
    if (!source) return false;
    SDL_AudioSpec wave{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &wave, &buffer, &length)) return false;

    const int bytesPerSample = SDL_AUDIO_BITSIZE(wave.format) / 8;
    const bool usable = wave.channels >= 1 && wave.freq >= 1 && static_cast<uint32_t>(wave.freq) <= Mixer::kMaxSourceRate &&
                        (bytesPerSample == 1 || bytesPerSample == 2 || bytesPerSample == 4);
    if (!usable) {
        SDL_FreeWAV(buffer);
        return false;
    }
    const size_t frameBytes = static_cast<size_t>(bytesPerSample) * wave.channels;
    const size_t frames = length / frameBytes;
    const uint32_t kept = wave.channels >= 2 ? 2 : 1;
    clip->channels = kept;
    clip->rate = static_cast<uint32_t>(wave.freq);
    clip->samples.resize(frames * kept);
    for (size_t f = 0; f < frames; ++f) {
        const uint8_t* frame = buffer + f * frameBytes;
        for (uint32_t c = 0; c < kept; ++c) {
            clip->samples[f * kept + c] = ReadSample(frame + static_cast<size_t>(c) * bytesPerSample, wave.format);
        }
    }
    SDL_FreeWAV(buffer);
    return true;
}

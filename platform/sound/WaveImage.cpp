#include "platform/sound/WaveImage.h"

#include "platform/sound/Mixer.h"

#include <SDL.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>
#include <memory>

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

// Keeps the first `kept` samples of each frame. The layouts SDL gives for nearly every file
// (8-bit, and 16- or 32-bit integers in the host's byte order) get loops of their own: the
// music is decoded whole at start-up, and testing the format at every sample made that slow.
void ConvertFrames(const uint8_t* in, size_t frames, size_t frameBytes, uint32_t kept, SDL_AudioFormat format,
                   int16_t* out) {
    // No frames may come with no buffers at all, which memcpy must not be given.
    if (frames == 0) return;
    const size_t count = frames * kept;
    if (format == AUDIO_S16SYS) {
        if (frameBytes == kept * sizeof(int16_t)) {
            std::memcpy(out, in, count * sizeof(int16_t));
            return;
        }
        for (size_t f = 0; f < frames; ++f) std::memcpy(out + f * kept, in + f * frameBytes, kept * sizeof(int16_t));
        return;
    }
    if (format == AUDIO_U8) {
        for (size_t f = 0; f < frames; ++f) {
            const uint8_t* frame = in + f * frameBytes;
            for (uint32_t c = 0; c < kept; ++c) out[f * kept + c] = static_cast<int16_t>((frame[c] - 128) * 256);
        }
        return;
    }
    if (format == AUDIO_S32SYS) {
        for (size_t f = 0; f < frames; ++f) {
            const uint8_t* frame = in + f * frameBytes;
            for (uint32_t c = 0; c < kept; ++c) {
                int32_t value;
                std::memcpy(&value, frame + c * sizeof value, sizeof value);
                out[f * kept + c] = static_cast<int16_t>(value >> 16);
            }
        }
        return;
    }
    const int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    for (size_t f = 0; f < frames; ++f) {
        const uint8_t* frame = in + f * frameBytes;
        for (uint32_t c = 0; c < kept; ++c) {
            out[f * kept + c] = ReadSample(frame + static_cast<size_t>(c) * bytesPerSample, format);
        }
    }
}

uint32_t LoadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void StoreU32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// SDL allocates the length a chunk declares before reading it, so a short file claiming
// gigabytes would cost gigabytes. Cuts every declared length, the RIFF one included, to the bytes
// that follow it, walking the chunks as SDL does (an odd length is padded to even); writes the
// cuts into out when it is given. The number of lengths cut.
int CutChunkLengths(const uint8_t* image, size_t size, uint8_t* out) {
    // SDL also takes a file that starts with its WAVE form, without the RIFF chunk around it.
    const bool riff = size >= 12 && std::memcmp(image, "RIFF", 4) == 0;
    if (!riff && (size < 4 || std::memcmp(image, "WAVE", 4) != 0)) return 0;
    int cuts = 0;
    auto cut = [&](size_t at, uint64_t limit) {
        const uint32_t declared = LoadU32(image + at);
        if (declared <= limit) return static_cast<uint64_t>(declared);
        ++cuts;
        if (out) StoreU32(out + at, static_cast<uint32_t>(limit));
        return limit;
    };
    if (riff) (void)cut(4, size - 8);
    uint64_t at = riff ? 12 : 4;
    while (at + 8 <= size) {
        const uint64_t length = cut(static_cast<size_t>(at + 4), size - at - 8);
        at += 8 + length + (length & 1);
    }
    return cuts;
}

}  // namespace

bool WaveImage::Decode(const void* image, size_t size, PcmClip* clip) {
    *clip = PcmClip{};
    if (!image || size == 0 || size > static_cast<size_t>(INT_MAX)) return false;
    std::vector<uint8_t> cut;
    if (CutChunkLengths(static_cast<const uint8_t*>(image), size, nullptr) > 0) {
        cut.assign(static_cast<const uint8_t*>(image), static_cast<const uint8_t*>(image) + size);
        (void)CutChunkLengths(static_cast<const uint8_t*>(image), size, cut.data());
        image = cut.data();
    }
    SDL_RWops* source = SDL_RWFromConstMem(image, static_cast<int>(size));
    if (!source) return false;
    SDL_AudioSpec wave{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &wave, &buffer, &length)) return false;
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> samples(buffer, &SDL_FreeWAV);

    const int bytesPerSample = SDL_AUDIO_BITSIZE(wave.format) / 8;
    const bool usable = wave.channels >= 1 && wave.freq >= 1 && static_cast<uint32_t>(wave.freq) <= Mixer::kMaxSourceRate &&
                        (bytesPerSample == 1 || bytesPerSample == 2 || bytesPerSample == 4);
    if (!usable) return false;
    const size_t frameBytes = static_cast<size_t>(bytesPerSample) * wave.channels;
    const size_t frames = length / frameBytes;
    const uint32_t kept = wave.channels >= 2 ? 2 : 1;
    clip->channels = kept;
    clip->rate = static_cast<uint32_t>(wave.freq);
    clip->samples.resize(frames * kept);
    ConvertFrames(buffer, frames, frameBytes, kept, wave.format, clip->samples.data());
    return true;
}

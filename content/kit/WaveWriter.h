#pragma once
// Writes RIFF WAVE files: 16-bit PCM, the format every sound of the kit is stored in.

#include <cstddef>
#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct WaveFileHeader {
    char riff[4];            // "RIFF"
    uint32_t riffSize;       // file size - 8
    char wave[4];            // "WAVE"
    char fmt[4];             // "fmt "
    uint32_t fmtSize;        // 16
    uint16_t formatTag;      // 1 PCM
    uint16_t channels;
    uint32_t samplesPerSecond;
    uint32_t bytesPerSecond;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    char data[4];            // "data"
    uint32_t dataSize;
};
#pragma pack(pop)

static_assert(sizeof(WaveFileHeader) == 44);

// The file image of interleaved 16-bit samples (count samples in all channels), little-endian.
std::vector<uint8_t> EncodeWavePcm16(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate);

/*
 * Builds a complete WAVE file in memory by appending the header fields one after another in the
 * order of WaveFileHeader, followed by the samples.
 */
#include "content/kit/WaveWriter.h"

namespace {

// Takes a four-letter literal; its terminating zero makes the fifth char and is not written.
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

void Put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
}

}  // namespace

std::vector<uint8_t> EncodeWavePcm16(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate) {
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    const uint16_t blockAlign = static_cast<uint16_t>(channels * 2);
    std::vector<uint8_t> out;
    out.reserve(sizeof(WaveFileHeader) + dataSize);
    PutTag(out, "RIFF");
    // The size leaves out the first 8 bytes: 4 samples make 44 - 8 + 8 = 44.
    Put32(out, static_cast<uint32_t>(sizeof(WaveFileHeader)) - 8 + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * blockAlign);
    Put16(out, blockAlign);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataSize);
    // The cast keeps the bit pattern: -2 becomes 0xFFFE, stored as FE FF.
    for (int16_t sample : samples) Put16(out, static_cast<uint16_t>(sample));
    return out;
}

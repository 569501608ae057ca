/*
 * Scrambles blocks in place, with each choice drawn from a small generator seeded by a hash of the
 * key, and computes a table-driven CRC. The scrambles undo themselves because they XOR a
 * repeatable stream or swap disjoint pairs. The seeds, the generator and the order of draws are
 * part of the data format: a change to them leaves blocks scrambled earlier unreadable.
 */
#include "platform/cipher/BlockCipher.h"

#include <array>
#include <numeric>
#include <vector>

namespace {

// FNV-1a of the key, the seed every operation starts from.
uint32_t KeySeed(const char* key) {
    uint32_t hash = 2166136261u;
    for (const char* c = key != nullptr ? key : ""; *c != '\0'; ++c) {
        // The cast keeps a byte above 127 from being sign-extended where char is signed, so the
        // hash does not depend on the platform.
        hash ^= static_cast<uint8_t>(*c);
        hash *= 16777619u;
    }
    return hash;
}

// xorshift32; a zero state would stay zero.
class Stream {
public:
    explicit Stream(uint32_t seed) : mState(seed != 0 ? seed : 0x9E3779B9u) {}
    uint32_t Next() {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return mState;
    }

private:
    uint32_t mState;
};

// A Fisher-Yates shuffle of 0..count-1 drawn from the stream.
template <typename T>
void Shuffle(std::vector<T>& values, Stream& stream) {
    for (size_t i = values.size(); i > 1; --i) {
        const size_t j = stream.Next() % i;
        std::swap(values[i - 1], values[j]);
    }
}

const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> made{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // Entry 128 shows the steps: seven shifts bring it to 1, then the odd step leaves
            // 0xEDB88320.
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            made[n] = c;
        }
        return made;
    }();
    return table;
}

}  // namespace

void EncryptXORBlock(uint8_t* block, size_t length, const char* key) {
    const uint32_t seed = KeySeed(key);
    for (size_t i = 0; i < length; ++i) {
        // Each byte's own stream value, so the result does not depend on where a block starts.
        Stream stream(seed ^ static_cast<uint32_t>(i * 0x85EBCA6Bu));
        block[i] ^= static_cast<uint8_t>(stream.Next() >> 24);
    }
}

void EncryptSubstitutionBlock(uint8_t* block, size_t length, const char* key) {
    std::vector<uint8_t> order(256);
    std::iota(order.begin(), order.end(), 0);
    Stream stream(KeySeed(key) ^ 0x5BD1E995u);
    Shuffle(order, stream);
    std::array<uint8_t, 256> partner{};
    for (size_t k = 0; k < 256; k += 2) {
        // If order begins 7, 200, then 7 becomes 200 and 200 becomes 7. Filling the table both
        // ways is what makes a second pass restore the byte.
        partner[order[k]] = order[k + 1];
        partner[order[k + 1]] = order[k];
    }
    for (size_t i = 0; i < length; ++i) block[i] = partner[block[i]];
}

void EncryptTranspositionBlock(uint8_t* block, size_t length, const char* key) {
    if (length < 2) return;
    std::vector<uint32_t> order(length);
    std::iota(order.begin(), order.end(), 0u);
    Stream stream(KeySeed(key) ^ static_cast<uint32_t>(length * 0xC2B2AE35u));
    Shuffle(order, stream);
    // With an odd length the last entry of the shuffled order has no partner and its byte stays:
    // length 5 swaps two pairs.
    for (size_t k = 0; k + 1 < length; k += 2) std::swap(block[order[k]], block[order[k + 1]]);
}

uint32_t CRCBlock(const uint8_t* block, size_t length) {
    const std::array<uint32_t, 256>& table = CrcTable();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) crc = table[(crc ^ block[i]) & 0xFF] ^ (crc >> 8);
    // An empty block gives 0, as the two inversions cancel.
    return crc ^ 0xFFFFFFFFu;
}

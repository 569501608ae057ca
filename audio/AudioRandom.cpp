#include "audio/AudioRandom.h"

AudioRandom gAudioRandom;

void AudioRandom::Seed(uint32_t seed) {
    // xorshift never leaves the zero state, so zero is moved off it.
    mState = seed != 0 ? seed : 0x9E3779B9u;
}

uint16_t AudioRandom::Next() {
    uint32_t x = mState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    mState = x;
    return static_cast<uint16_t>(x >> 16);
}

int32_t AudioRandom::Roll(int16_t count, int16_t sides, int32_t bonus) {
    int32_t total = bonus;
    if (sides < 1) return total;
    for (int16_t i = 0; i < count; ++i) total += 1 + Next() % sides;
    return total;
}

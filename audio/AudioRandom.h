#pragma once
// The random draws of sound alone (reply variants, collapse sounds, music cues). They happen on
// one machine only, so they must not touch the shared game generator that keeps every machine of
// a network game in step.

#include <cstdint>

class AudioRandom {
public:
    explicit AudioRandom(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed);
    // The next value 0-65535.
    uint16_t Next();
    // The sum of count rolls of a sides-sided die (1 to sides each), plus bonus; sides below 1
    // roll nothing.
    int32_t Roll(int16_t count, int16_t sides, int32_t bonus);

private:
    uint32_t mState = 1;
};

extern AudioRandom gAudioRandom;

#pragma once
// The kit's sound synthesis: clicks, tones, chimes, noise, booms, footsteps, ambient drones and
// voiced phrases made of formant-filtered pulses. Every sound is a pure function of its
// generator, its parameters and two seeds, so the kit gives the same bytes on every run.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// "key=value" words separated by blanks; values are numbers.
class SoundParameters {
public:
    // False, with a problem, for a word that is not key=number.
    [[nodiscard]] bool Parse(std::string_view text, std::string& problem);
    double Get(const std::string& key, double fallback) const;
    const std::map<std::string, double>& Values() const { return mValues; }

private:
    std::map<std::string, double> mValues;
};

struct GeneratedSound {
    std::vector<int16_t> samples;  // mono
    uint32_t rate = 22050;
};

// The generators a sound table may name.
bool IsSoundGenerator(const std::string& generator);

// identitySeed gives a family of sounds its common character (one unit's voice); variantSeed
// makes each member differ. False, with a problem, for an unknown generator or a parameter out
// of range.
[[nodiscard]] bool GenerateSound(const std::string& generator, const SoundParameters& parameters,
                                 uint32_t identitySeed, uint32_t variantSeed, GeneratedSound& out,
                                 std::string& problem);

// FNV-1a of a text, the seeds' source.
uint32_t SoundSeed(std::string_view text);

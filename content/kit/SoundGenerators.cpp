/*
 * Turns a generator name, a set of numeric parameters and two seeds into 16-bit mono samples.
 * GenerateSound looks the name up in kGenerators, checks length and rate, and hands a zeroed
 * buffer of doubles to the chosen function through a Context. The generators write at whatever
 * level suits them, because the edges are faded and the peak is scaled to the wanted gain only
 * afterwards. Randomness comes from two separate streams in the Context; the order of draws from
 * each is part of the result, so adding, removing or reordering a draw changes the sounds existing
 * seeds give.
 */
#include "content/kit/SoundGenerators.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxLength = 20.0;  // seconds
constexpr uint32_t kMinRate = 8000;
constexpr uint32_t kMaxRate = 48000;

class NoiseSource {
public:
    // A zero state would stay zero through every shift and xor in NextBits, so a zero seed is
    // replaced by a fixed nonzero one.
    explicit NoiseSource(uint32_t seed) : mState(seed != 0 ? seed : 0x2545F491u) {}
    uint32_t NextBits() {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return mState;
    }
    // Uniform in [-1, 1).
    double Signed() { return static_cast<double>(NextBits() >> 8) / 8388608.0 - 1.0; }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(NextBits() >> 8) / 16777216.0; }

private:
    uint32_t mState;
};

// A two-pole resonator (constant peak gain band-pass).
class Resonator {
public:
    // Sets only the coefficients and keeps the two past outputs, so Voice can retune in the middle
    // of a vowel without a jump. A positive bandwidth keeps r below 1, which makes the ringing die
    // out: 90 Hz at a rate of 11025 gives r of about 0.975. Until the first call all coefficients
    // are zero and Step returns silence.
    void Tune(double frequency, double bandwidth, double rate) {
        const double r = std::exp(-kPi * bandwidth / rate);
        mA1 = 2.0 * r * std::cos(2.0 * kPi * frequency / rate);
        mA2 = -r * r;
        mGain = 1.0 - r;
    }
    double Step(double input) {
        const double output = mGain * input + mA1 * mY1 + mA2 * mY2;
        mY2 = mY1;
        mY1 = output;
        return output;
    }

private:
    double mA1 = 0, mA2 = 0, mGain = 0, mY1 = 0, mY2 = 0;
};

// Smoothing filter: each step moves the state a fixed fraction towards the input. Subtracting its
// output from the input gives a high-pass, which Noise and Voice rely on. Untuned, the coefficient
// of 1 passes the input through unchanged.
class OnePole {
public:
    void LowPass(double cutoff, double rate) { mCoefficient = 1.0 - std::exp(-2.0 * kPi * cutoff / rate); }
    double Step(double input) {
        mState += mCoefficient * (input - mState);
        return mState;
    }

private:
    double mCoefficient = 1.0;
    double mState = 0.0;
};

// What a generator works with for one sound. The parameters and the buffer are references and must
// outlive it; out already holds frames zeros, so generators may either assign or add. Drawing from
// variant never shifts identity, which keeps a family's character stable while its members differ.
struct Context {
    const SoundParameters& p;
    uint32_t rate;
    size_t frames;
    NoiseSource identity;
    NoiseSource variant;
    std::vector<double>& out;

    double Seconds(size_t i) const { return static_cast<double>(i) / rate; }
};

// Linear attack and release over the whole sound, so loops and one-shots start and end quietly.
void ApplyEdges(std::vector<double>& wave, uint32_t rate, double attack, double release) {
    // At a rate of 22050 an attack of 0.002 s covers 44 samples: the first is multiplied by 0, the
    // 23rd by 0.5. A time of zero skips its loop and so never divides by zero. In a sound shorter
    // than both ramps they overlap and multiply.
    const size_t a = static_cast<size_t>(attack * rate);
    const size_t r = static_cast<size_t>(release * rate);
    for (size_t i = 0; i < wave.size() && i < a; ++i) wave[i] *= static_cast<double>(i) / static_cast<double>(a);
    for (size_t i = 0; i < wave.size() && i < r; ++i) {
        wave[wave.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(r);
    }
}

void Click(Context& c) {
    const double frequency = c.p.Get("freq", 2500);
    // The lower bound keeps the division in the envelope away from zero; the other decaying
    // generators do the same.
    const double decay = std::max(0.001, c.p.Get("decay", 0.008));
    for (size_t i = 0; i < c.frames; ++i) {
        const double t = c.Seconds(i);
        const double envelope = std::exp(-t / decay);
        c.out[i] = envelope * (0.8 * std::sin(2 * kPi * frequency * t) + 0.2 * c.variant.Signed());
    }
}

void Tone(Context& c) {
    // Both ends of the glide are held at 1 Hz or more, so the ratio and its power below stay
    // defined.
    const double from = std::max(1.0, c.p.Get("freq", 440));
    const double to = std::max(1.0, c.p.Get("to", from));
    const int harmonics = std::clamp(static_cast<int>(c.p.Get("harmonics", 1)), 1, 12);
    const double vibrato = c.p.Get("vibrato", 0);
    const double depth = c.p.Get("depth", 0.01);
    const double decay = c.p.Get("decay", 0);
    double phase = 0;
    for (size_t i = 0; i < c.frames; ++i) {
        const double t = c.Seconds(i);
        const double position = static_cast<double>(i) / static_cast<double>(c.frames);
        // The glide is even in musical intervals, not in Hz: from 440 to 880 the midpoint is about
        // 622, half an octave up.
        double frequency = from * std::pow(to / from, position);
        if (vibrato > 0) frequency *= 1.0 + depth * std::sin(2 * kPi * vibrato * t);
        // Phase is summed in cycles sample by sample because the frequency changes; multiplying
        // the current frequency by t would bend the pitch away from the intended one.
        phase += frequency / c.rate;
        double value = 0;
        for (int h = 1; h <= harmonics; ++h) value += std::sin(2 * kPi * phase * h) / h;
        // A decay of zero, the default, means a steady tone rather than an instant end.
        c.out[i] = value * (decay > 0 ? std::exp(-t / decay) : 1.0);
    }
}

// Bell partials, optionally as a run of notes a fixed interval apart.
void Chime(Context& c) {
    constexpr std::array<double, 5> kRatios = {1.0, 2.0, 2.76, 4.07, 5.4};
    constexpr std::array<double, 5> kLevels = {1.0, 0.5, 0.35, 0.2, 0.12};
    const double base = c.p.Get("freq", 880);
    const double decay = std::max(0.001, c.p.Get("decay", 0.4));
    const int notes = std::clamp(static_cast<int>(c.p.Get("notes", 1)), 1, 8);
    const double interval = c.p.Get("interval", 4);
    const double spacing = c.p.Get("spacing", 0.12);
    for (int n = 0; n < notes; ++n) {
        // The interval counts semitones: with the defaults a second note sounds at 880 * 2^(4/12),
        // about 1109 Hz, and starts 0.12 s later. Notes are added into the buffer, so earlier ones
        // ring on under later ones; a note starting past the end is dropped.
        const double frequency = base * std::pow(2.0, interval * n / 12.0);
        const size_t start = static_cast<size_t>(spacing * n * c.rate);
        for (size_t i = start; i < c.frames; ++i) {
            const double t = c.Seconds(i - start);
            double value = 0;
            for (size_t k = 0; k < kRatios.size(); ++k) {
                // Partials above the rate's reach would fold back as noise.
                if (frequency * kRatios[k] >= 0.45 * c.rate) break;
                // Higher partials fade faster, the fifth five times as fast as the first. The
                // ratios must stay in rising order, since the check above leaves the loop at the
                // first partial that is too high.
                value += kLevels[k] * std::exp(-t * (1 + k) / decay) * std::sin(2 * kPi * frequency * kRatios[k] * t);
            }
            c.out[i] += value;
        }
    }
}

// Filtered noise with an optional tremolo and random crackles: wind, rain, fire, water.
void Noise(Context& c) {
    OnePole low;
    OnePole high;
    low.LowPass(c.p.Get("lowpass", 6000), c.rate);
    // This filter is tuned as a low-pass too; subtracting its output from the signal below removes
    // what lies under the "highpass" cutoff.
    high.LowPass(c.p.Get("highpass", 20), c.rate);
    const double tremolo = c.p.Get("tremolo", 0);
    const double depth = c.p.Get("tremolo_depth", 0.5);
    // Crackles per second become a chance per sample: 10 at a rate of 22050 is about 0.00045.
    const double crackle = c.p.Get("crackle", 0) / c.rate;
    double spark = 0;
    for (size_t i = 0; i < c.frames; ++i) {
        const double t = c.Seconds(i);
        double value = low.Step(c.variant.Signed());
        value -= high.Step(value);
        // The factor swings between 1 and 1 - depth, so the default depth of 0.5 dips to half
        // level.
        if (tremolo > 0) value *= 1.0 - depth * 0.5 * (1 + std::sin(2 * kPi * tremolo * t));
        if (crackle > 0 && c.variant.Unit() < crackle) spark = 1.0;
        // A spark loses half its strength in about 138 samples, whatever the rate; a new one
        // restarts it at 1 instead of adding up.
        spark *= 0.995;
        c.out[i] = value + spark * c.variant.Signed();
    }
}

void Boom(Context& c) {
    const double frequency = c.p.Get("freq", 55);
    const double decay = std::max(0.001, c.p.Get("decay", 0.35));
    const double noise = c.p.Get("noise", 0.5);
    OnePole low;
    low.LowPass(c.p.Get("lowpass", 900), c.rate);
    double phase = 0;
    for (size_t i = 0; i < c.frames; ++i) {
        const double t = c.Seconds(i);
        // The pitch starts at 2.5 times the base and drops quickly to it, 137.5 Hz down to 55 with
        // the default, which gives the blow its punch.
        phase += frequency * (1.0 + 1.5 * std::exp(-t / 0.05)) / c.rate;
        const double envelope = std::exp(-t / decay);
        c.out[i] = envelope * ((1 - noise) * std::sin(2 * kPi * phase) + noise * low.Step(c.variant.Signed()));
    }
}

// Footfalls, hoof beats, wing beats, wheels and rattles: a thump (and ring) repeated at a rate.
void Steps(Context& c) {
    // The clamp keeps the period finite and, with the limit on swing, every gap above zero, so the
    // loop over the beats ends.
    const double pace = std::clamp(c.p.Get("pace", 2), 0.1, 50.0);
    const double thump = c.p.Get("freq", 90);
    const double noise = c.p.Get("noise", 0.4);
    const double ring = c.p.Get("ring", 0);
    const double decay = std::max(0.001, c.p.Get("decay", 0.06));
    const double swing = std::clamp(c.p.Get("swing", 0), 0.0, 0.5);
    OnePole low;
    low.LowPass(c.p.Get("lowpass", 1800), c.rate);
    const double period = 1.0 / pace;
    double next = 0;
    int step = 0;
    while (next < c.Seconds(c.frames)) {
        const size_t start = static_cast<size_t>(next * c.rate);
        const double level = 0.8 + 0.2 * c.variant.Unit();
        // A beat is cut after six decay times, where the envelope is down to about 0.25 percent,
        // or after one period if that is shorter.
        const size_t length = static_cast<size_t>(std::min(period, decay * 6) * c.rate);
        for (size_t k = 0; k < length && start + k < c.frames; ++k) {
            const double t = static_cast<double>(k) / c.rate;
            const double envelope = level * std::exp(-t / decay);
            double value = (1 - noise) * std::sin(2 * kPi * thump * t) + noise * low.Step(c.variant.Signed());
            if (ring > 0) value += 0.4 * std::sin(2 * kPi * ring * t) * std::exp(-t / (decay * 2));
            // Added, not assigned: with swing a gap can be shorter than the beat before it, so two
            // beats may overlap.
            c.out[start + k] += envelope * value;
        }
        // Gaps alternate long and short while each pair keeps the average pace: pace 2 with swing
        // 0.2 starts beats at 0, 0.6, 1.0 and 1.6 s.
        next += period * (1 + ((step++ & 1) ? -swing : swing));
    }
}

// Slowly beating detuned partials with a little air: building and feature ambience.
void Drone(Context& c) {
    const double frequency = c.p.Get("freq", 110);
    const int voices = std::clamp(static_cast<int>(c.p.Get("voices", 3)), 1, 8);
    const double lfo = c.p.Get("lfo", 0.3);
    const double air = c.p.Get("noise", 0.15);
    OnePole low;
    low.LowPass(c.p.Get("lowpass", 1200), c.rate);
    std::vector<double> detune(voices);
    // Each voice is shifted by up to 1 percent from the identity stream, so sounds sharing that
    // seed beat alike and differ only in the air noise.
    for (double& d : detune) d = 1.0 + 0.01 * c.identity.Signed();
    for (size_t i = 0; i < c.frames; ++i) {
        const double t = c.Seconds(i);
        double value = 0;
        for (int v = 0; v < voices; ++v) value += std::sin(2 * kPi * frequency * (v + 1) * detune[v] * t) / (v + 1);
        // The slow swell moves the level between 0.4 and 1.0, never to silence.
        value *= 0.7 + 0.3 * std::sin(2 * kPi * lfo * t);
        c.out[i] = value + air * low.Step(c.variant.Signed());
    }
}

struct Vowel {
    double f1, f2, f3;
};

// Voice picks a row by a random number modulo the size, so reordering or adding rows changes the
// words existing seeds speak.
constexpr std::array<Vowel, 6> kVowels = {{
    {800, 1200, 2500},  // a
    {500, 1800, 2500},  // e
    {320, 2300, 3000},  // i
    {500, 900, 2400},   // o
    {350, 800, 2300},   // u
    {650, 1500, 2450},  // a-e
}};

// A short phrase: syllables of a consonant burst and a vowel, each vowel a pulse train through
// three formant resonators gliding from the last vowel. The identity seed fixes the speaker's
// pitch and vocal tract size; the variant seed the words.
void Voice(Context& c) {
    // Pitch is drawn before tract, and the order matters for a speaker's identity. The default of
    // 120 Hz ends up between 102 and 138.
    const double basePitch = c.p.Get("pitch", 120) * (1.0 + 0.15 * c.identity.Signed());
    const double tract = c.p.Get("formant", 1.0) * (1.0 + 0.08 * c.identity.Signed());
    const double rough = c.p.Get("rough", 0.05);
    const double rise = c.p.Get("rise", -0.15);
    int syllables = static_cast<int>(c.p.Get("syllables", 0));
    // Without a count the variant seed chooses one to four syllables. This uses up a draw, so
    // giving the same count explicitly still changes the vowels that follow.
    if (syllables <= 0) syllables = 1 + static_cast<int>(c.variant.NextBits() % 4);
    syllables = std::min(syllables, 8);

    const double total = c.Seconds(c.frames);
    const double slot = total / syllables;
    Resonator formants[3];
    OnePole hiss;
    hiss.LowPass(5000, c.rate);
    Vowel previous = kVowels[c.variant.NextBits() % kVowels.size()];
    double phase = 0;
    for (int s = 0; s < syllables; ++s) {
        const Vowel vowel = kVowels[c.variant.NextBits() % kVowels.size()];
        const double consonant = 0.02 + 0.04 * c.variant.Unit();
        const double voiced = slot * (0.6 + 0.2 * c.variant.Unit());
        const double stress = 0.7 + 0.3 * c.variant.Unit();
        const size_t start = static_cast<size_t>(s * slot * c.rate);
        const size_t consonantEnd = start + static_cast<size_t>(consonant * c.rate);
        // Consonant and vowel together can outlast the slot: with 0.2 s slots they take up to 0.22
        // s, and the rest mixes into the next syllable. Only the end of the buffer cuts them off;
        // if the consonant already reaches it, the vowel loop does not run.
        const size_t end = std::min(c.frames, consonantEnd + static_cast<size_t>(voiced * c.rate));
        for (size_t i = start; i < std::min(consonantEnd, c.frames); ++i) {
            c.out[i] += 0.25 * stress * hiss.Step(c.variant.Signed());
        }
        for (size_t i = consonantEnd; i < end; ++i) {
            const double local = static_cast<double>(i - consonantEnd) / static_cast<double>(end - consonantEnd);
            // Retuning every 32 samples saves the costly exp and cos calls. The first sample of a
            // vowel always retunes, so the filters are set before they are stepped. The glide is
            // complete after a quarter of the vowel.
            if (((i - consonantEnd) & 31) == 0) {
                const double glide = std::min(1.0, local * 4);
                const double f1 = (previous.f1 + (vowel.f1 - previous.f1) * glide) * tract;
                const double f2 = (previous.f2 + (vowel.f2 - previous.f2) * glide) * tract;
                const double f3 = (previous.f3 + (vowel.f3 - previous.f3) * glide) * tract;
                formants[0].Tune(f1, 90, c.rate);
                formants[1].Tune(f2, 110, c.rate);
                // A large "formant" value or a low rate could push the third formant past half the
                // rate, where it would fold back; at 8000 the cap is 3600 Hz.
                formants[2].Tune(std::min(f3, 0.45 * c.rate), 150, c.rate);
            }
            const double position = static_cast<double>(i) / static_cast<double>(c.frames);
            // The rise spans the whole phrase, not one syllable: the default of -0.15 lets the
            // pitch sink to 85 percent by the end.
            const double pitch = basePitch * (1.0 + rise * position) * (1.0 + rough * 0.05 * c.variant.Signed());
            phase += pitch / c.rate;
            // The pulse test below needs the phase within [0, 1).
            phase -= std::floor(phase);
            // A glottal pulse: a raised cosine opening then a sharp close, rich in harmonics.
            const double pulse = phase < 0.5 ? 0.5 * (1 - std::cos(2 * kPi * phase)) : 0.0;
            const double source = pulse + rough * c.variant.Signed();
            double value = formants[0].Step(source) + 0.6 * formants[1].Step(source) + 0.3 * formants[2].Step(source);
            // The vowel fades in over its first twelfth and out over its last sixth, so syllables
            // join without clicks.
            const double envelope = std::min(1.0, local * 12) * std::min(1.0, (1 - local) * 6);
            c.out[i] += stress * envelope * value;
        }
        previous = vowel;
    }
    // The pulse train carries a large constant part; the resonators pass little of it, the rest goes here.
    OnePole dc;
    // Subtracting the part below about 40 Hz centres the wave; an offset left in would take up
    // headroom when GenerateSound scales to the peak.
    dc.LowPass(40, c.rate);
    for (double& v : c.out) v -= dc.Step(v);
}

using Generator = void (*)(Context&);

struct NamedGenerator {
    const char* name;
    Generator run;
    double defaultLength;
    uint32_t defaultRate;
};

// The length in seconds and the rate apply when the parameters give none. A new generator needs a
// row here to be found by name.
constexpr NamedGenerator kGenerators[] = {
    {"click", Click, 0.04, 22050}, {"tone", Tone, 0.3, 22050},   {"chime", Chime, 0.8, 22050},
    {"noise", Noise, 1.0, 22050},  {"boom", Boom, 1.2, 22050},   {"steps", Steps, 1.0, 22050},
    {"drone", Drone, 2.0, 22050},  {"voice", Voice, 0.6, 11025},
};

const NamedGenerator* FindGenerator(const std::string& name) {
    for (const NamedGenerator& generator : kGenerators) {
        if (name == generator.name) return &generator;
    }
    return nullptr;
}

}  // namespace

// Replaces all earlier values. On failure the words before the bad one stay stored, so the result
// should be used only after true. Keys are not checked against any generator, and a repeated key
// keeps its last value.
bool SoundParameters::Parse(std::string_view text, std::string& problem) {
    mValues.clear();
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        if (end == i) break;
        const std::string word(text.substr(i, end - i));
        i = end;
        // A lone dash counts as no parameter, so a text of just "-" parses to an empty set.
        if (word == "-") continue;
        const size_t equals = word.find('=');
        if (equals == std::string::npos || equals == 0) {
            problem = "parameter \"" + word + "\" is not key=value";
            return false;
        }
        const std::string value = word.substr(equals + 1);
        char* stop = nullptr;
        const double number = std::strtod(value.c_str(), &stop);
        // The empty check is needed because strtod stops at the terminator for "freq=" as well.
        // "12ms" fails on the leftover "ms", and "inf" or "nan" parse but are not finite.
        if (value.empty() || *stop != '\0' || !std::isfinite(number)) {
            problem = "parameter \"" + word + "\" needs a number";
            return false;
        }
        mValues[word.substr(0, equals)] = number;
    }
    return true;
}

double SoundParameters::Get(const std::string& key, double fallback) const {
    const auto found = mValues.find(key);
    return found == mValues.end() ? fallback : found->second;
}

bool IsSoundGenerator(const std::string& generator) { return FindGenerator(generator) != nullptr; }

uint32_t SoundSeed(std::string_view text) {
    uint32_t hash = 2166136261u;
    // The cast gives bytes above 127 the same hash whether char is signed or not; the product
    // wraps at 32 bits by design.
    for (char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
}

// All checks come before the first write to out, so a false return leaves it untouched.
bool GenerateSound(const std::string& generator, const SoundParameters& parameters, uint32_t identitySeed,
                   uint32_t variantSeed, GeneratedSound& out, std::string& problem) {
    const NamedGenerator* found = FindGenerator(generator);
    if (!found) {
        problem = "unknown generator \"" + generator + "\"";
        return false;
    }
    const double length = parameters.Get("length", found->defaultLength);
    const double rate = parameters.Get("rate", found->defaultRate);
    if (!(length > 0 && length <= kMaxLength)) {
        problem = "length must lie between 0 and 20 seconds";
        return false;
    }
    if (rate < kMinRate || rate > kMaxRate) {
        problem = "rate must lie between 8000 and 48000";
        return false;
    }
    out.rate = static_cast<uint32_t>(rate);
    // At least one frame is made even for a tiny length, since generators divide by the frame
    // count. The rate has lost its fraction by now, so lengths match the rate that is stored.
    const size_t frames = std::max<size_t>(1, static_cast<size_t>(length * out.rate));
    std::vector<double> wave(frames, 0.0);
    // The xor keeps the two streams apart when a caller passes the same seed twice.
    Context context{parameters, out.rate, frames, NoiseSource(identitySeed), NoiseSource(variantSeed ^ 0x9E3779B9u),
                    wave};
    found->run(context);
    // Fading comes before the peak search, so the loudest sample that remains is the one scaled to
    // the gain.
    ApplyEdges(wave, out.rate, parameters.Get("attack", 0.002), parameters.Get("release", 0.01));

    double peak = 0;
    for (double v : wave) peak = std::max(peak, std::fabs(v));
    const double gain = std::clamp(parameters.Get("gain", 0.6), 0.0, 1.0);
    // The default gain of 0.6 puts the peak near 19660. A silent wave gets scale 0 instead of a
    // division by zero.
    const double scale = peak > 0 ? gain * 32767.0 / peak : 0.0;
    out.samples.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        out.samples[i] = static_cast<int16_t>(std::lrint(std::clamp(wave[i] * scale, -32767.0, 32767.0)));
    }
    return true;
}

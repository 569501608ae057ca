/*
 * Builds a piece by adding each note into one float buffer as long as the loop, then scaling the
 * sum to 16 bits. Render checks the piece, sizes the buffer and hands a Score, a Draw and the
 * theme's Style to Compose, which picks the notes. Score::Note turns beats into samples and calls
 * a generator for the voice, which writes through Add. The sequence in Draw and the noise state in
 * Score advance as notes are made, so the order of calls is part of the result.
 */
#include "content/kit/MusicSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

// A name added here also needs a branch in StyleOf, or it gets the fallback minor style with a
// melody density of 0. Compose looks at names too: a "motif" prefix makes a piece short, and among
// the short ones only "rise" and "motif_up" climb.
const char* const MusicSynth::kThemes[10] = {"ambient", "nocturne", "combat",   "victory", "defeat",
                                             "quest",   "rise",     "fall",     "motif_up", "motif_down"};

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr size_t kTableSize = 4096;

using Table = std::array<float, kTableSize + 1>;  // one extra sample for interpolation

// One cycle of a tone from its harmonic amplitudes.
Table MakeTable(std::initializer_list<float> harmonics) {
    Table table{};
    // The n-th amplitude scales the n-th harmonic, so {1.0, 0.5} would be a sine plus its octave
    // at half strength. Running to kTableSize inclusive fills the extra sample with the start of
    // the next cycle.
    for (size_t i = 0; i <= kTableSize; ++i) {
        double value = 0;
        int k = 1;
        for (float amplitude : harmonics) value += amplitude * std::sin(2 * kPi * k++ * static_cast<double>(i) / kTableSize);
        table[i] = static_cast<float>(value);
    }
    // Dividing by the peak brings each timbre to a height of 1, so a level means the same for all
    // of them. At least one amplitude must be non-zero, or this divides by zero.
    float peak = 0;
    for (float v : table) peak = std::max(peak, std::fabs(v));
    for (float& v : table) v /= peak;
    return table;
}

// Built on the first call and kept until the program ends, so the reference stays valid and later
// notes don't compute the sines again.
const Table& SineTable() {
    static const Table table = MakeTable({1.0f});
    return table;
}
const Table& PadTable() {
    static const Table table = MakeTable({1.0f, 0.5f, 0.33f, 0.2f, 0.12f, 0.08f});
    return table;
}
const Table& BassTable() {
    static const Table table = MakeTable({1.0f, 0.6f, 0.25f, 0.1f});
    return table;
}
const Table& BrassTable() {
    static const Table table = MakeTable({1.0f, 0.7f, 0.55f, 0.4f, 0.3f, 0.2f, 0.14f, 0.1f});
    return table;
}

// phase in [0, 1).
float Lookup(const Table& table, double phase) {
    const double position = phase * kTableSize;
    const auto whole = static_cast<size_t>(position);
    const float fraction = static_cast<float>(position - static_cast<double>(whole));
    // The mask holds i to 0-4095, so i + 1 goes no further than the extra sample at 4096.
    const size_t i = whole & (kTableSize - 1);
    return table[i] + (table[i + 1] - table[i]) * fraction;
}

// Keeps a phase in [0, 1) after a step of less than one cycle.
void Wrap(double& phase) {
    if (phase >= 1.0) phase -= 1.0;
}

// MIDI note 69 is 440 Hz and twelve semitones double or halve it: note 57 gives 220 Hz.
double Frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// The generator every draw of a piece comes from.
class Draw {
public:
    // Unsigned arithmetic wraps modulo 2^32, and the odd multiplier keeps different seeds on
    // different states; seed 0 starts at 1.
    explicit Draw(uint32_t seed) : mState(seed * 2654435761u + 1) {}
    uint32_t Next() {
        mState = mState * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short cycles, so the lowest eight are
        // dropped before Below takes a remainder.
        return mState >> 8;
    }
    // n must be above 0. Each call uses up one step of the sequence, so adding or removing a draw
    // anywhere changes the ones after it.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    uint32_t mState;
};

enum class Voice { Pad, Bass, Bell, Brass, Kick, Snare, Hat };

struct Style {
    const int* scale;           // seven semitone steps from the root
    std::vector<int> chords;    // scale degree of each bar's chord, cycled
    int bassPattern;            // 0 half notes, 1 eighths, 2 quarters, 3 whole notes
    int melodyDensity;          // percent of eighth-note places that get a note
    bool drums;
    bool brass;
    float padLevel;
};

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};

// The last return serves "fall", "motif_down" and whatever has no branch here, so an unknown name
// is not noticed; Render tests IsTheme first. The scale pointers refer to the constants above and
// outlive the returned copy.
Style StyleOf(const std::string& theme) {
    if (theme == "ambient") return {kMajor, {0, 5, 3, 4}, 0, 22, false, false, 0.30f};
    if (theme == "nocturne") return {kDorian, {0, 6, 5, 6}, 3, 18, false, false, 0.32f};
    if (theme == "combat") return {kMinor, {0, 5, 6, 0, 0, 3, 4, 4}, 1, 40, true, true, 0.18f};
    if (theme == "victory") return {kMajor, {0, 3, 4, 0}, 2, 35, true, true, 0.25f};
    if (theme == "defeat") return {kMinor, {0, 3, 5, 4}, 3, 20, false, false, 0.32f};
    if (theme == "quest") return {kMajor, {0, 4, 5, 3}, 2, 30, true, false, 0.26f};
    if (theme == "rise" || theme == "motif_up") return {kMajor, {0}, 3, 0, false, false, 0.22f};
    return {kMinor, {0}, 3, 0, false, false, 0.22f};
}

class Score {
public:
    // Keeps a reference, so out must outlive the Score, and it must not be empty because Add takes
    // a remainder by its size.
    Score(std::vector<float>& out, double beatSamples) : mOut(out), mBeat(beatSamples) {}

    // A note from beat onward for beats beats; level 0-1.
    void Note(Voice voice, double beat, double beats, int midi, float level) {
        // Positions are counted from the start of the piece, so rounding doesn't build up from
        // note to note. At tempo 120 a beat is 11025 samples, and beat 2.5 starts at 27562.
        const auto start = static_cast<int64_t>(beat * mBeat);
        const auto length = static_cast<int64_t>(beats * mBeat);
        switch (voice) {
        case Voice::Pad: Tone(PadTable(), start, length, midi, level, 0.35, 0.8, 0.004); break;
        case Voice::Bass: Tone(BassTable(), start, length, midi, level, 0.005, 0.12, 0.0); break;
        case Voice::Brass: Tone(BrassTable(), start, length, midi, level, 0.03, 0.1, 0.002); break;
        // The bell and the drums have fixed lengths and ignore beats; the drums ignore midi too,
        // so Compose passes them 0.
        case Voice::Bell: Bell(start, midi, level); break;
        case Voice::Kick: Kick(start, level); break;
        case Voice::Snare: Noise(start, 0.16, level, 180.0); break;
        case Voice::Hat: Noise(start, 0.04, level, 0.0); break;
        }
    }

private:
    // Adds value at sample index, wrapping round the end so tails fall into the loop's start.
    void Add(int64_t index, float value) {
        const auto n = static_cast<int64_t>(mOut.size());
        // The remainder copes with tails longer than the whole loop. One bar at tempo 240 is 22050
        // samples, while a bell runs for 35280 and so overlaps its own beginning.
        if (index >= n || index < 0) index = ((index % n) + n) % n;
        mOut[static_cast<size_t>(index)] += value;
    }

    // A held tone: attack, sustain for its length, release; detune > 0 adds a second voice.
    void Tone(const Table& table, int64_t start, int64_t length, int midi, float level, double attack, double release,
              double detune) {
        const double frequency = Frequency(midi) / MusicSynth::kRate;
        // The added sample keeps both divisors below above zero, even for an attack or release of
        // 0.
        const auto attackSamples = static_cast<int64_t>(attack * MusicSynth::kRate) + 1;
        const auto releaseSamples = static_cast<int64_t>(release * MusicSynth::kRate) + 1;
        double phaseA = 0;
        // Starting the second voice off phase keeps the two from peaking together at the first
        // sample. With a detune of 0.004 a 220 Hz note is paired with 220.88 Hz, which beats a
        // little slower than once a second.
        double phaseB = 0.37;
        for (int64_t i = 0; i < length + releaseSamples; ++i) {
            float envelope = 1.0f;
            if (i < attackSamples) envelope = static_cast<float>(i) / static_cast<float>(attackSamples);
            // Multiplying instead of assigning lets the release overlap an unfinished attack, so a
            // note shorter than its attack still fades without a jump.
            if (i >= length) envelope *= 1.0f - static_cast<float>(i - length) / static_cast<float>(releaseSamples);
            float value = Lookup(table, phaseA);
            if (detune > 0) value = 0.5f * (value + Lookup(table, phaseB));
            Add(start + i, value * envelope * level);
            phaseA += frequency;
            phaseB += frequency * (1.0 + detune);
            Wrap(phaseA);
            Wrap(phaseB);
        }
    }

    // Two-operator FM: a bright strike that mellows as the modulation decays. The decays are
    // kept as running products, which is what keeps the whole kit's music quick to make.
    void Bell(int64_t start, int midi, float level) {
        const double frequency = Frequency(midi) / MusicSynth::kRate;
        // After 1.6 seconds the level has fallen to exp(-4.16), about 1.6 percent, so the cut is
        // hard to hear.
        const auto length = static_cast<int64_t>(1.6 * MusicSynth::kRate);
        const double indexDecay = std::exp(-6.0 / MusicSynth::kRate);
        const double levelDecay = std::exp(-2.6 / MusicSynth::kRate);
        // The index is divided by 2 pi because phases here are in cycles, not radians: 2.2 radians
        // is about 0.35 of a cycle.
        double index = 2.2 / (2 * kPi);
        double envelope = level;
        double carrier = 0;
        double modulator = 0;
        for (int64_t i = 0; i < length; ++i) {
            // The modulation swings the phase by well under a cycle either way.
            double phase = carrier + index * Lookup(SineTable(), modulator) + 1.0;
            // The 1.0 added above keeps the phase positive, between about 0.65 and 2.35, so
            // cutting off the whole part leaves the [0, 1) that Lookup needs.
            phase -= static_cast<double>(static_cast<int>(phase));
            // A ramp of 40 samples, just under 2 ms, avoids a click at the strike.
            const float attack = std::min(1.0f, static_cast<float>(i) / 40.0f);
            Add(start + i, Lookup(SineTable(), phase) * static_cast<float>(envelope) * attack);
            index *= indexDecay;
            envelope *= levelDecay;
            carrier += frequency;
            modulator += frequency * 3.5;
            Wrap(carrier);
            Wrap(modulator);
        }
    }

    void Kick(int64_t start, float level) {
        const auto length = static_cast<int64_t>(0.25 * MusicSynth::kRate);
        const double sweepDecay = std::exp(-30.0 / MusicSynth::kRate);
        const double levelDecay = std::exp(-14.0 / MusicSynth::kRate);
        double sweep = 90.0;
        double envelope = level;
        double phase = 0;
        for (int64_t i = 0; i < length; ++i) {
            // The pitch drops from 135 Hz towards 45 Hz; after 0.1 seconds the sweep has shrunk
            // from 90 to about 4.5 Hz. The frequency changes at each sample, so the phase has to
            // be accumulated and can't be computed from i.
            phase += (45.0 + sweep) / MusicSynth::kRate;
            Wrap(phase);
            Add(start + i, Lookup(SineTable(), phase) * static_cast<float>(envelope));
            sweep *= sweepDecay;
            envelope *= levelDecay;
        }
    }

    // Noise with a falling envelope; tone > 0 adds a drum body under it.
    void Noise(int64_t start, double seconds, float level, double tone) {
        const auto length = static_cast<int64_t>(seconds * MusicSynth::kRate);
        // Dividing by seconds makes a hit of any length end at exp(-5) of its level, under one
        // percent.
        const double noiseDecay = std::exp(-5.0 / seconds / MusicSynth::kRate);
        const double bodyDecay = std::exp(-25.0 / MusicSynth::kRate);
        double noiseLevel = level;
        double bodyLevel = 0.6 * level;
        double phase = 0;
        float previous = 0;
        for (int64_t i = 0; i < length; ++i) {
            // The state carries on from hit to hit, so successive drums differ, yet it starts from
            // a fixed value in each Score and the piece stays repeatable.
            mNoise = mNoise * 1103515245u + 12345u;
            const float white = static_cast<float>((mNoise >> 9) & 0xFFFF) / 32768.0f - 1.0f;
            // A first difference thins the hiss of the hat towards the top.
            const float sample = tone > 0 ? white : white - previous;
            previous = white;
            float value = sample * static_cast<float>(noiseLevel);
            if (tone > 0) value += Lookup(SineTable(), phase) * static_cast<float>(bodyLevel);
            Add(start + i, value);
            noiseLevel *= noiseDecay;
            bodyLevel *= bodyDecay;
            phase += tone / MusicSynth::kRate;
            Wrap(phase);
        }
    }

    std::vector<float>& mOut;
    double mBeat;
    uint32_t mNoise = 22222;
};

// Semitones above the root of scale degree d (any integer; octaves follow).
int Degree(const int* scale, int d) {
    // Rounds the octave down for negative degrees, where plain division would round towards zero
    // and index before the scale. Degree -2 gives octave -1 and scale[5] - 12, which is -4 in
    // minor.
    const int octave = d >= 0 ? d / 7 : -((6 - d) / 7);
    return scale[d - octave * 7] + 12 * octave;
}

void Compose(Score& score, const MusicPiece& piece, const Style& style, Draw& draw) {
    const int beats = piece.bars * MusicSynth::kBeatsPerBar;
    // Short pieces return before the first draw, so their seed has no effect on the sound.
    const bool shortPiece = piece.theme == "rise" || piece.theme == "fall" || piece.theme.rfind("motif", 0) == 0;
    if (shortPiece) {
        // An arpeggio through the key's triad and octave, then the goal note held.
        const bool up = piece.theme == "rise" || piece.theme == "motif_up";
        const int steps[] = {0, 2, 4, 7, 9};
        const int count = piece.theme == "rise" || piece.theme == "fall" ? 8 : 4;
        // The notes are spread over all but the last beat, which is left for the held chord and
        // the ringing bells. In one bar, 8 notes are 0.375 beats apart and 4 are 0.75.
        const double spacing = static_cast<double>(beats - 1) / count;
        for (int i = 0; i < count; ++i) {
            // After five notes the pattern repeats an octave on. Eight rising notes take degrees
            // 0, 2, 4, 7, 9, 7, 9, 11; eight falling ones take 9, 7, 5, 2, 0, 2, 0, -2.
            const int step = up ? steps[i % 5] + 7 * (i / 5) : 9 - steps[i % 5] - 7 * (i / 5);
            score.Note(Voice::Bell, i * spacing, spacing, piece.root + 12 + Degree(style.scale, step), 0.55f);
        }
        score.Note(Voice::Pad, 0, beats - 0.5, piece.root + Degree(style.scale, up ? 4 : 0), style.padLevel);
        score.Note(Voice::Pad, 0, beats - 0.5, piece.root + Degree(style.scale, up ? 7 : 2), style.padLevel);
        score.Note(Voice::Bass, 0, beats - 0.5, piece.root - 12, 0.5f);
        return;
    }

    int melody = 7 + draw.Below(5);  // scale degree of the melody, around an octave up
    for (int bar = 0; bar < piece.bars; ++bar) {
        // The last measure leads home to the key's own chord, so the loop closes on it.
        const bool last = bar == piece.bars - 1;
        // Degree 4 replaces the style's own chord in the final bar, whatever the progression, and
        // in a one-bar piece it is the only chord. The progressions of the longer themes start on
        // degree 0, where the loop then returns.
        const int chord = last ? 4 : style.chords[static_cast<size_t>(bar) % style.chords.size()];
        const double at = bar * MusicSynth::kBeatsPerBar;
        for (int voice = 0; voice < 3; ++voice)
            score.Note(Voice::Pad, at, MusicSynth::kBeatsPerBar, piece.root + 12 + Degree(style.scale, chord + 2 * voice),
                       style.padLevel);
        const int bass = piece.root - 12 + Degree(style.scale, chord);
        // The patterns below, like the drums and melody, count out four beats by hand and don't
        // follow kBeatsPerBar.
        switch (style.bassPattern) {
        case 0:
            score.Note(Voice::Bass, at, 1.8, bass, 0.55f);
            // The 7 is in semitones, a fifth above the bass note, not a scale degree. This draw
            // comes before the bar's melody draws, so it shifts them.
            score.Note(Voice::Bass, at + 2, 1.8, bass + (draw.Chance(50) ? 7 : 0), 0.5f);
            break;
        case 1:
            for (int e = 0; e < 8; ++e) score.Note(Voice::Bass, at + e * 0.5, 0.4, bass + (e == 7 ? 7 : 0), e % 2 ? 0.42f : 0.55f);
            break;
        case 2:
            for (int q = 0; q < 4; ++q) score.Note(Voice::Bass, at + q, 0.85, bass + (q == 2 ? 7 : 0), 0.5f);
            break;
        default: score.Note(Voice::Bass, at, 3.8, bass, 0.5f); break;
        }
        if (style.drums) {
            for (int q = 0; q < 4; ++q) {
                if (q % 2 == 0) score.Note(Voice::Kick, at + q, 0.5, 0, 0.8f);
                if (q % 2 == 1) score.Note(Voice::Snare, at + q, 0.5, 0, piece.theme == "combat" ? 0.35f : 0.22f);
            }
            for (int e = 0; e < 8; ++e) score.Note(Voice::Hat, at + e * 0.5, 0.25, 0, e % 2 ? 0.12f : 0.2f);
        }
        // Only every second bar has brass, so a one-bar piece has none. It plays the pad's chord
        // an octave lower.
        if (style.brass && bar % 2 == 1) {
            for (int voice = 0; voice < 3; ++voice)
                score.Note(Voice::Brass, at + 2.5, 1.2, piece.root + Degree(style.scale, chord + 2 * voice), 0.18f);
        }
        for (int e = 0; e < 8; ++e) {
            const bool strong = e % 4 == 0;
            if (!strong && !draw.Chance(style.melodyDensity)) continue;
            // Beats one and three are three times as likely to sound as the other places, up to 95
            // percent: a density of 22 gives 66, and 40 is capped.
            if (strong && !draw.Chance(std::min(95, style.melodyDensity * 3))) continue;
            melody += draw.Below(5) - 2;
            // The line wanders by at most two degrees per sounding note and is held to 5-14. A
            // place that stays silent leaves melody as it was.
            melody = std::clamp(melody, 5, 14);
            // Strong places take the nearest chord tone, so the line follows the harmony.
            if (strong) {
                // Counts degrees above the chord's root within an octave; the second + 7 keeps it
                // from going negative when melody is below chord. The search moves only upwards,
                // by two steps at most: melody 8 over chord 5 is 3 above and becomes 9. It may
                // pass 14, and the next clamp brings it back.
                auto above = [&] { return ((melody - chord) % 7 + 7) % 7; };
                while (above() != 0 && above() != 2 && above() != 4) ++melody;
            }
            // Overrides the chord tone just found with the key's root an octave up, if the draw
            // let this place sound.
            if (last && e == 4) melody = 7;
            score.Note(Voice::Bell, at + e * 0.5, 0.5, piece.root + 12 + Degree(style.scale, melody), 0.38f);
        }
    }
}

}  // namespace

bool MusicSynth::IsTheme(const std::string& theme) {
    return std::any_of(std::begin(kThemes), std::end(kThemes), [&](const char* name) { return theme == name; });
}

uint32_t MusicSynth::Samples(const MusicPiece& piece) {
    // Also prevents a division by zero; Render takes the 0 as a piece it can't make.
    if (piece.tempo <= 0 || piece.bars <= 0) return 0;
    // The product is formed in 64 bits, since 32 would overflow from 812 bars. One bar at tempo
    // 120 gives 44100.
    return static_cast<uint32_t>(static_cast<uint64_t>(kRate) * 60 * kBeatsPerBar * static_cast<uint64_t>(piece.bars) /
                                 static_cast<uint64_t>(piece.tempo));
}

std::vector<int16_t> MusicSynth::Render(const MusicPiece& piece) {
    const uint32_t samples = Samples(piece);
    if (!IsTheme(piece.theme) || samples == 0) return {};
    std::vector<float> mix(samples, 0.0f);
    Score score(mix, static_cast<double>(kRate) * 60.0 / piece.tempo);
    Draw draw(piece.seed);
    Compose(score, piece, StyleOf(piece.theme), draw);

    float peak = 0;
    for (float v : mix) peak = std::max(peak, std::fabs(v));
    // Each piece that isn't silent peaks at about 22937, however many voices overlap, so the
    // levels in Compose set only the balance between them. A silent mix gets a scale of 0 instead
    // of a division by zero.
    const float scale = peak > 0 ? 0.7f * 32767.0f / peak : 0.0f;
    std::vector<int16_t> out(samples);
    for (size_t i = 0; i < samples; ++i) out[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * scale, -32767.0f, 32767.0f)));
    return out;
}

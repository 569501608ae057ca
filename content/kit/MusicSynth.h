#pragma once
// The kit's music synthesiser: short looping pieces in a key and tempo, built from a chord
// progression played by a pad, a bass, a bell melody drawn from a seeded generator and, for the
// livelier themes, drums. Notes that ring past the end wrap round to the start, so a piece
// queued after itself loops without a seam. Deterministic: the same piece gives the same samples.

#include <cstdint>
#include <string>
#include <vector>

struct MusicPiece {
    std::string theme;  // one of MusicSynth::kThemes
    int tempo = 120;    // beats per minute, four beats a measure
    int bars = 1;
    int root = 48;      // MIDI note of the key
    uint32_t seed = 1;
};

class MusicSynth {
public:
    static constexpr uint32_t kRate = 22050;
    static constexpr int kBeatsPerBar = 4;
    static const char* const kThemes[10];

    static bool IsTheme(const std::string& theme);
    // Length of the piece in samples: whole measures.
    static uint32_t Samples(const MusicPiece& piece);
    // Mono 16-bit samples at kRate; empty for an unknown theme.
    static std::vector<int16_t> Render(const MusicPiece& piece);
};

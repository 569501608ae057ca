#pragma once
// Makes the music of the "MUSIC\" folder from data/music/segments.tsv: every segment name gets a
// rendering by MusicSynth, written under the segment's own name as a WAV file (which the game's
// music player plays as it is), and a tempo file beside it.
//
// Columns (tab-separated, '#' lines and blank lines skipped): name (without ".sgt"), theme,
// tempo (40-240), bars (1-32), root (MIDI note 24-84), seed.

#include "content/kit/MusicSynth.h"

#include <string>
#include <string_view>
#include <vector>

class ContentBuild;

inline constexpr const char* kMusicTableSource = "data/music/segments.tsv";

struct MusicTableRow {
    std::string name;
    MusicPiece piece;
};

// False, with one message per bad row, when a row is malformed or repeats a name.
[[nodiscard]] bool ParseMusicTable(std::string_view text, std::vector<MusicTableRow>& rows, std::vector<std::string>& errors);

[[nodiscard]] bool WriteMusic(ContentBuild& build);

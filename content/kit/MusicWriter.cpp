/*
 * Reads the music table, checks it row by row, and writes each segment as a wave file with a small
 * text file giving its tempo. ParseMusicTable works on text alone and gathers messages for all bad
 * rows; WriteMusic reads the source, passes those messages to the build and renders only when the
 * whole table is good.
 */
#include "content/kit/MusicWriter.h"

#include "content/kit/ContentBuild.h"
#include "content/kit/SourceLines.h"
#include "content/kit/WaveWriter.h"

#include <charconv>
#include <set>

namespace {

bool ParseNumber(std::string_view text, long low, long high, long* value) {
    // Comparing end with the end of the text refuses trailing characters, so "120x" fails, as do
    // empty and overflowing fields. The value may be used only when the result is true.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc{} && end == text.data() + text.size() && *value >= low && *value <= high;
}

std::string TempoText(const MusicPiece& piece) {
    return "tempo " + std::to_string(piece.tempo) + "\nbeats " + std::to_string(MusicSynth::kBeatsPerBar) + "\n";
}

}  // namespace

bool ParseMusicTable(std::string_view text, std::vector<MusicTableRow>& rows, std::vector<std::string>& errors) {
    rows.clear();
    std::set<std::string> names;
    // The caller's list may already hold messages, so success is judged by whether this call added
    // more.
    const size_t errorsBefore = errors.size();
    SourceLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const size_t lineNumber = lines.Number();
        if (line.empty() || line.front() == '#') continue;
        const std::string where = std::string(kMusicTableSource) + ":" + std::to_string(lineNumber) + ": ";
        const std::vector<std::string_view> fields = SplitTabs(line);
        if (fields.size() != 6) {
            errors.push_back(where + "six tab-separated columns expected");
            continue;
        }
        MusicTableRow row;
        row.name = std::string(fields[0]);
        row.piece.theme = std::string(fields[1]);
        long tempo = 0;
        long bars = 0;
        long root = 0;
        long seed = 0;
        // The name becomes part of a file name under MUSIC, so separators and dots are refused.
        // The chain reports at most one error per row.
        if (row.name.empty() || row.name.find_first_of("\\/.") != std::string::npos) {
            errors.push_back(where + "bad segment name");
        } else if (!names.insert(row.name).second) {
            errors.push_back(where + "segment " + row.name + " listed twice");
        } else if (!MusicSynth::IsTheme(row.piece.theme)) {
            errors.push_back(where + "unknown theme " + row.piece.theme);
        } else if (!ParseNumber(fields[2], 40, 240, &tempo) || !ParseNumber(fields[3], 1, 32, &bars) ||
                   !ParseNumber(fields[4], 24, 84, &root) || !ParseNumber(fields[5], 0, 1000000, &seed)) {
            errors.push_back(where + "tempo, bars, root or seed out of range");
        } else {
            row.piece.tempo = static_cast<int>(tempo);
            row.piece.bars = static_cast<int>(bars);
            row.piece.root = static_cast<int>(root);
            row.piece.seed = static_cast<uint32_t>(seed);
            rows.push_back(std::move(row));
        }
    }
    // On failure rows still holds the good rows.
    return errors.size() == errorsBefore;
}

bool WriteMusic(ContentBuild& build) {
    std::string text;
    if (!build.ReadSource(kMusicTableSource, text)) return false;
    std::vector<MusicTableRow> rows;
    std::vector<std::string> errors;
    if (!ParseMusicTable(text, rows, errors)) {
        build.Fail(errors);
        return false;
    }
    for (const MusicTableRow& row : rows) {
        const std::vector<int16_t> samples = MusicSynth::Render(row.piece);
        const std::string base = "MUSIC\\" + row.name;
        const std::string tempo = TempoText(row.piece);
        // A failed wave file skips its text file and ends the run, with earlier segments already
        // written.
        if (!build.WriteGameFile(base + ".sgt", EncodeWavePcm16(samples, 1, MusicSynth::kRate)) ||
            !build.WriteGameFile(base + ".txt", std::vector<uint8_t>(tempo.begin(), tempo.end())))
            return false;
    }
    return true;
}

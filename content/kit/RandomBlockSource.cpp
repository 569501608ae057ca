/*
 * Turns the text of a block set or of a template list into the source structs, line by line. Both
 * parsers cut a line at '#', split it into words, skip it when nothing is left, and answer a bad
 * line with a message before going on to the next, so one run can report several problems. Success
 * means the error list did not grow, so a caller may pass one that already holds messages. Some
 * lines lean on earlier ones: a feature belongs to the block read last, a slot row to the template
 * opened last.
 */
#include "content/kit/RandomBlockSource.h"

#include "content/kit/SourceLines.h"

#include <charconv>

namespace {

// The words are views into the line, so they last only as long as the source text. Runs of blanks
// make no empty words: "edge  3<TAB>gssg" gives "edge", "3" and "gssg".
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        // Blanks at the end of a line bring both positions to its end; the test drops that empty
        // word.
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// The whole word must be the number, so "12x" and "+5" fail, and "-1" fails against a low of 0.
// The value may have been overwritten even when the result is false.
bool ParseInt(std::string_view text, int32_t low, int32_t high, int32_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

bool IsCode(std::string_view text) { return text.size() == 4; }

}  // namespace

bool ParseRandomBlockSet(std::string_view text, const std::string& sourceName, RandomBlockSetSource& set,
                         std::vector<std::string>& errors) {
    const size_t before = errors.size();
    // A set that is used again starts empty, so nothing of an earlier source stays in it.
    set = RandomBlockSetSource{};
    set.sourceName = sourceName;
    SourceLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        // The cut works anywhere in the line, so a note may follow the data, and '#' can't be part
        // of a code.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> w = SplitWords(line);
        if (w.empty()) continue;
        const std::string where = sourceName + " line " + std::to_string(lines.Number()) + ": ";
        const std::string_view key = w[0];
        int32_t value = 0;
        if (key == "set" && w.size() == 2) {
            set.prefix = std::string(w[1]);
        } else if ((key == "base" || key == "other") && w.size() == 2 && w[1].size() == 1) {
            (key == "base" ? set.base : set.other) = w[1][0];
        } else if (key == "edge" && w.size() == 3 && ParseInt(w[1], 0, 13, value) && w[2].size() == 4) {
            // The code fits 16 bits because ParseInt has just held it to 0-13. Edge order matters:
            // the first one read must be the plain edge.
            set.edges.push_back(RandomEdgeSource{static_cast<int16_t>(value), std::string(w[2])});
        } else if (key == "middle" && w.size() == 4 && w[2].size() == 4 && ParseInt(w[3], 0, 20, value)) {
            set.middles.push_back(RandomMiddleSource{std::string(w[1]), std::string(w[2]), value});
        } else if (key == "trees" && w.size() >= 2) {
            for (size_t i = 1; i < w.size(); ++i) {
                if (!IsCode(w[i])) errors.push_back(where + "a tree is a four-letter feature code");
                // A bad code is kept as well, but its message already makes the whole parse fail.
                set.trees.emplace_back(w[i]);
            }
        } else if (key == "unused" && w.size() >= 2) {
            for (size_t i = 1; i < w.size(); ++i) {
                if (!ParseInt(w[i], 0, 9999, value)) {
                    errors.push_back(where + "expected block numbers");
                    break;
                }
                set.unused.push_back(value);
            }
        } else if (key == "block" && w.size() == 16) {
            // The sixteen words are the key, the number at 1, the edges at 2-5, the pieces at 6-14
            // and the flags at 15. Once ok turns false the later loops do nothing.
            RandomHandBlockSource block;
            block.line = lines.Number();
            bool ok = ParseInt(w[1], 0, 9999, block.number);
            for (size_t i = 0; i < 4 && ok; ++i) {
                ok = ParseInt(w[2 + i], 0, 13, value);
                block.edges[i] = static_cast<int16_t>(value);
            }
            for (size_t i = 0; i < 9 && ok; ++i) {
                ok = IsCode(w[6 + i]);
                block.pieces[i] = std::string(w[6 + i]);
            }
            ok = ok && w[15].size() == 9 && w[15].find_first_not_of("01") == std::string_view::npos;
            for (size_t i = 0; i < 9 && ok; ++i) block.skip[i] = static_cast<int16_t>(w[15][i] - '0');
            if (!ok) {
                // A refused block is not added, so the feature lines that follow it normally find
                // another block last and are refused too.
                errors.push_back(where + "expected block, number, four edges 0-13, nine piece codes, nine skip flags");
                continue;
            }
            set.hand.push_back(block);
        } else if (key == "feature" && w.size() == 5) {
            int32_t number = 0;
            RandomFeatureSource feature;
            feature.code = std::string(w[2]);
            if (!ParseInt(w[1], 0, 9999, number) || !IsCode(w[2]) || !ParseInt(w[3], 0, 29, feature.tileX) ||
                !ParseInt(w[4], 0, 29, feature.tileY)) {
                errors.push_back(where + "expected feature, block number, code, tile x 0-29, tile y 0-29");
                continue;
            }
            // The empty test must come first, since back() needs a block. "feature 12 ..." is
            // taken only while block 12 is the last one read.
            if (set.hand.empty() || set.hand.back().number != number) {
                errors.push_back(where + "a feature follows the block line of its block");
                continue;
            }
            set.hand.back().features.push_back(feature);
        } else {
            errors.push_back(where + "unknown or malformed line '" + std::string(key) + "'");
        }
    }
    if (set.prefix.empty() || set.base == 0 || set.other == 0 || set.edges.empty() || set.middles.empty()) {
        errors.push_back(sourceName + ": set, base, other, an edge and a middle are needed");
    }
    return errors.size() == before;
}

bool ParseRandomTemplates(std::string_view text, const std::string& sourceName,
                          std::vector<RandomTemplateSource>& templates, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    templates.clear();
    SourceLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> w = SplitWords(line);
        if (w.empty()) continue;
        const std::string where = sourceName + " line " + std::to_string(lines.Number()) + ": ";
        if (w[0] == "template" && w.size() == 3) {
            RandomTemplateSource entry;
            entry.entry = std::string(w[1]);
            entry.scenarioSource = std::string(w[2]);
            entry.line = lines.Number();
            templates.push_back(entry);
        } else if (w.size() == 1 && !templates.empty() && w[0].find_first_not_of("f.") == std::string_view::npos) {
            // The row length is not checked here: the grid size comes from the scenario's map,
            // which WriteTemplates reads later.
            templates.back().slots.emplace_back(w[0]);
        } else {
            errors.push_back(where + "expected 'template ENTRY SOURCE' or a row of slots ('f' or '.')");
        }
    }
    return errors.size() == before;
}

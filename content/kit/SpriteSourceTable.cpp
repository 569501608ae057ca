/*
 * Turns the tab-separated sprite table into SpriteSource records, one line at a time. A data line
 * is split into fields and checked column by column; the first check that fails adds a message
 * with the line number and drops that line, and parsing goes on with the next. Records and
 * messages are appended to the caller's vectors, so what they already hold stays.
 */
#include "content/kit/SpriteSourceTable.h"

#include <charconv>
#include <sstream>

namespace {

// Empty fields are kept, so "a", tab, tab, "b" gives three fields and a trailing tab adds an empty
// one that counts against the eight columns.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// from_chars takes no leading space or plus sign, and the end check refuses leftovers, so "12a",
// an empty field and a number too big for int32_t all fail.
bool ParseInt(const std::string& text, int32_t& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// "-" means "the look's own set".
bool ParseCount(const std::string& text, int32_t& value) {
    if (text == "-") {
        value = -1;
        return true;
    }
    return ParseInt(text, value) && value >= 1 && value <= 64;
}

bool ParseSize(const std::string& text, int32_t& width, int32_t& height) {
    const size_t x = text.find('x');
    return x != std::string::npos && ParseInt(text.substr(0, x), width) && ParseInt(text.substr(x + 1), height) &&
           width >= 1 && height >= 1 && width <= 1024 && height <= 1024;
}

}  // namespace

bool ParseSpriteSources(const std::string& text, std::vector<SpriteSource>& sources,
                        std::vector<std::string>& problems) {
    std::istringstream input(text);
    std::string line;
    int32_t number = 0;
    bool header = true;
    // The list may already hold messages, so success is judged by its growth.
    const size_t problemsBefore = problems.size();
    while (std::getline(input, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // The first line that is neither blank nor a comment is dropped unread; a table without
        // column names would lose its first record.
        if (header) {
            header = false;   // the column names
            continue;
        }
        const std::vector<std::string> f = SplitTabs(line);
        auto fail = [&](const std::string& why) {
            problems.push_back("sprites.tsv line " + std::to_string(number) + ": " + why);
        };
        if (f.size() != 8) {
            fail("expected 8 columns");
            continue;
        }
        SpriteSource source;
        source.line = number;
        source.code = f[0];
        source.look = f[2];
        if (source.code.size() != 4) {
            fail("the code must have four characters");
            continue;
        }
        if (!ParseInt(f[1], source.category) || source.category < 0 || source.category > 6) {
            fail("category must be 0-6");
            continue;
        }
        if (!ParseSize(f[3], source.frameWidth, source.frameHeight)) {
            fail("bad frame size " + f[3]);
            continue;
        }
        if (!ParseCount(f[4], source.frames) || !ParseCount(f[5], source.facings)) {
            fail("frames and facings must be 1-64 or -");
            continue;
        }
        // With "-" the hue keeps its default, kStone.
        if (f[6] != "-" && !ParseSpriteRamp(f[6], source.hue)) {
            fail("unknown hue " + f[6]);
            continue;
        }
        if (f[7] != "generated") {
            if (f[7].rfind("sheets/", 0) != 0 || f[7].size() <= 7 || f[7].find("..") != std::string::npos) {
                fail("source must be 'generated' or 'sheets/<name>'");
                continue;
            }
            source.sheets = f[7];
        }
        sources.push_back(source);
    }
    return problems.size() == problemsBefore;
}

/*
 * Reads the numbered text source line by line into a table keyed by number. Bad lines are reported
 * and skipped, so one run lists the problems of the whole source, and the good lines are stored
 * even when the result is false. Texts are kept as the bytes they came in; their encoding is not
 * checked here.
 */
#include "content/kit/GameTextSource.h"

#include "content/kit/SourceLines.h"

namespace {

bool IsBlank(std::string_view line) {
    for (char c : line) {
        if (c != ' ' && c != '\t') return false;
    }
    return true;
}

}  // namespace

bool ParseGameTextSource(std::string_view source, const std::string& sourceName, GameTextTable& table,
                         std::vector<std::string>& errors) {
    const size_t errorsBefore = errors.size();
    // Below the lowest number, so that 0000 can come first.
    int32_t previous = -1;
    SourceLines lines(source);
    std::string_view line;
    while (lines.Next(line)) {
        const size_t lineNumber = lines.Number();
        if (line.empty() || line.front() == '#' || IsBlank(line)) continue;

        const std::string where = sourceName + ":" + std::to_string(lineNumber) + ": ";
        // Five characters at least, so that line[4] can be read when the digits pass.
        bool digits = line.size() >= 5;
        for (size_t i = 0; digits && i < 4; ++i) digits = line[i] >= '0' && line[i] <= '9';
        if (!digits || line[4] != '\t') {
            errors.push_back(where + "expected four digits and a tab before the text");
            continue;
        }
        const int32_t number = (line[0] - '0') * 1000 + (line[1] - '0') * 100 + (line[2] - '0') * 10 + (line[3] - '0');
        const std::string_view text = line.substr(5);
        if (number >= kGameTextEntryCount) {
            errors.push_back(where + "number " + std::to_string(number) + " is beyond the last game text " +
                             std::to_string(kGameTextEntryCount - 1));
            continue;
        }
        // previous stays as it was for a rejected number: after 0100, a stray 0012 is reported and
        // 0101 is still accepted.
        if (number <= previous) {
            errors.push_back(where + "number " + std::to_string(number) + (number == previous ? " is repeated" : " is out of order") +
                             " (keep the numbers ascending)");
            continue;
        }
        // Set before the text is checked, so a number with a bad text still counts for the order.
        previous = number;
        if (text.empty()) {
            errors.push_back(where + "game text " + std::to_string(number) + " is empty");
            continue;
        }
        bool clean = true;
        for (char c : text) {
            // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for
            // control characters without this cast.
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) clean = false;
        }
        if (!clean) {
            errors.push_back(where + "game text " + std::to_string(number) + " holds a tab or control character");
            continue;
        }
        table[number] = std::string(text);
    }
    return errors.size() == errorsBefore;
}

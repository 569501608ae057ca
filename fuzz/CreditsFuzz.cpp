// Arbitrary bytes as the credits source: whatever the reader accepts must build a credits file
// the roll can show, groups of eight lines of at most the roll's line length, with "END" only
// where the roll looks for it, last.

#include "content/kit/CreditsWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kSectionLines = 1 + kCreditsNamesPerSection;

bool IsEnd(const std::string& line) {
    return line.size() == 3 && (line[0] | 0x20) == 'e' && (line[1] | 0x20) == 'n' && (line[2] | 0x20) == 'd';
}

std::vector<std::string> Lines(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = start;
        while (end + 1 < bytes.size() && !(bytes[end] == '\r' && bytes[end + 1] == '\n')) ++end;
        // Every line, the last included, ends in CR LF.
        if (end + 1 >= bytes.size()) std::abort();
        lines.emplace_back(reinterpret_cast<const char*>(bytes.data()) + start, end - start);
        start = end + 2;
    }
    return lines;
}

// Sections pair into groups of eight lines. After an even count a line "END" follows the last
// group; an odd last section ends its group with an "END" section in the second half.
void CheckFile(const std::vector<CreditsSection>& sections, const std::vector<uint8_t>& bytes) {
    const std::vector<std::string> lines = Lines(bytes);
    const size_t endAt = sections.size() * kSectionLines;
    const size_t expected = endAt + (sections.size() % 2 == 0 ? 1 : kSectionLines);
    if (lines.size() != expected || lines[endAt] != "END") std::abort();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() > kMaxCreditsLineLength) std::abort();
        if (i != endAt && IsEnd(lines[i])) std::abort();
        if (i > endAt && !lines[i].empty()) std::abort();
        // A heading starts every section, so the roll never shows an empty one.
        if (i < endAt && i % kSectionLines == 0 && lines[i].empty()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    std::vector<CreditsSection> sections;
    std::vector<std::string> errors;
    if (!ParseCreditsSource(source, "Credits.txt", sections, errors)) {
        if (errors.empty()) std::abort();
        return 0;
    }
    if (!errors.empty() || sections.empty()) std::abort();
    for (const CreditsSection& section : sections) {
        if (section.heading.empty() || section.names.size() > kCreditsNamesPerSection) std::abort();
    }
    std::vector<uint8_t> bytes;
    errors.clear();
    if (!BuildCreditsFile(sections, bytes, errors)) {
        if (errors.empty()) std::abort();
        return 0;
    }
    CheckFile(sections, bytes);
    return 0;
}

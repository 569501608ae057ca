/*
 * Turns a plain-text list of credits into the fixed line layout that the credits roll reads.
 * WriteCredits drives it: the source text is parsed into sections, the sections are laid out as
 * bytes, and the game file is written only when both passes succeed. Both passes append to one
 * error list and compare its size with the size on entry, so each returns false only for problems
 * it found itself.
 */
#include "content/kit/CreditsWriter.h"

#include "content/kit/ContentBuild.h"
#include "content/kit/Cp1252.h"
#include "content/kit/SourceLines.h"

namespace {

constexpr const char* kSourcePath = "text/English/Credits.txt";
constexpr const char* kGamePath = "English\\Credits.txt";
constexpr const char* kEndMark = "END";

// Matches the mark in either letter case, so "End" and "end" count too. The whole line has to be
// three bytes long, so "THE END" is an ordinary line.
bool IsEndMark(std::string_view line) {
    if (line.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        const char c = (line[i] >= 'a' && line[i] <= 'z') ? static_cast<char>(line[i] - 'a' + 'A') : line[i];
        if (c != kEndMark[i]) return false;
    }
    return true;
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

bool ParseCreditsSource(std::string_view source, const std::string& sourceName, std::vector<CreditsSection>& sections,
                        std::vector<std::string>& errors) {
    const size_t errorsBefore = errors.size();
    bool inSection = false;
    SourceLines lines(source);
    std::string_view line;
    while (lines.Next(line)) {
        const size_t lineNumber = lines.Number();
        // Tested before the blank check and without touching inSection, so a comment between a
        // heading and its names does not split the section.
        if (!line.empty() && line.front() == '#') continue;
        if (IsBlank(line)) {
            // This only closes the section. The next text line opens a new one, so several blank
            // lines in a row produce no empty sections.
            inSection = false;
            continue;
        }
        const std::string where = sourceName + ":" + std::to_string(lineNumber) + ": ";
        if (IsEndMark(line)) {
            errors.push_back(where + "a credits line may not read \"END\": the roll would stop there");
            continue;
        }
        bool clean = true;
        for (char c : line) {
            // The cast matters: where char is signed, UTF-8 bytes from 0x80 up are negative and
            // would count as control characters.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) clean = false;
        }
        if (!clean) {
            errors.push_back(where + "tabs and control characters do not show in the credits");
            continue;
        }
        if (!inSection) {
            sections.push_back({std::string(line), {}});
            inSection = true;
            continue;
        }
        if (sections.back().names.size() == kCreditsNamesPerSection) {
            errors.push_back(where + "a section holds a heading and at most " + std::to_string(kCreditsNamesPerSection) +
                             " names; start a new section with a blank line");
            continue;
        }
        sections.back().names.emplace_back(line);
    }
    // Reported only when nothing else was, so a source whose lines were all rejected does not get
    // this message as well.
    if (sections.empty() && errors.size() == errorsBefore) errors.push_back(sourceName + ": no credits");
    return errors.size() == errorsBefore;
}

bool BuildCreditsFile(const std::vector<CreditsSection>& sections, std::vector<uint8_t>& bytes,
                      std::vector<std::string>& errors) {
    const size_t errorsBefore = errors.size();
    bytes.clear();
    auto line = [&](const std::string& utf8) {
        std::string text;
        std::string problem;
        if (!Utf8ToCp1252(utf8, text, problem)) {
            errors.push_back("credits line \"" + utf8 + "\": " + problem);
            return;
        }
        // Measured after the conversion, so a letter that takes two bytes in UTF-8 counts once.
        if (text.size() > kMaxCreditsLineLength) {
            errors.push_back("credits line \"" + utf8 + "\" is longer than " + std::to_string(kMaxCreditsLineLength) +
                             " characters");
            return;
        }
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    };
    auto section = [&](const CreditsSection& s) {
        line(s.heading);
        // Missing names are filled with empty strings, because the position of a line decides its
        // role. A heading with one name still takes four lines.
        for (size_t i = 0; i < kCreditsNamesPerSection; ++i) line(i < s.names.size() ? s.names[i] : std::string());
    };
    // Two sections give eight lines and then "END". Three give twelve lines, then "END" as the
    // fourth heading with three empty names, sixteen in all, and no further mark.
    for (size_t i = 0; i < sections.size(); i += 2) {
        section(sections[i]);
        if (i + 1 < sections.size()) {
            section(sections[i + 1]);
        } else {
            // The roll reads all eight lines of a group before it looks at the fifth.
            section({kEndMark, {}});
            return errors.size() == errorsBefore;
        }
    }
    line(kEndMark);
    return errors.size() == errorsBefore;
}

bool WriteCredits(ContentBuild& build) {
    std::string source;
    if (!build.ReadSource(kSourcePath, source)) return false;
    std::vector<CreditsSection> sections;
    std::vector<std::string> errors;
    std::vector<uint8_t> bytes;
    if (!ParseCreditsSource(source, kSourcePath, sections, errors) || !BuildCreditsFile(sections, bytes, errors)) {
        build.Fail(errors);
        return false;
    }
    return build.WriteGameFile(kGamePath, bytes);
}

/*
 * Turns each naming-set source into the bytes of a game file, or into a list of messages and no
 * file. BuildNamingSetFile reads the source line by line into rules and sections, then checks the
 * two lists against each other, and fills the bytes when it has added no message. Since reading
 * goes on after most problems, later checks can run on entries already refused. The build version
 * of WriteNamingSets feeds it from the source folder; the folder version wraps that one with its
 * own file system and build.
 */
#include "content/kit/NamingSetWriter.h"

#include "content/kit/ContentBuild.h"
#include "content/kit/ContentKit.h"
#include "content/kit/Cp1252.h"
#include "content/kit/SourceLines.h"
#include "platform/fs/PlatformFileSystem.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

// The position in this list is the set's number, so entries can't be sorted or moved:
// KnightlyMale.nam is 2 and Draconic.nam 14.
const char* const kNamingSetFiles[15] = {
    "Standard.nam",    "GenericEvil.nam",   "KnightlyMale.nam",  "KnightlyFemale.nam", "HumanMale.nam",
    "HumanFemale.nam", "ElvenMale.nam",     "ElvenFemale.nam",   "DwarvenMale.nam",    "DwarvenFemale.nam",
    "WizardMale.nam",  "WizardFemale.nam",  "BarbarianMale.nam", "BarbarianFemale.nam", "Draconic.nam",
};

namespace {

constexpr const char* kGameFolder = "NamingSets\\";
constexpr size_t kMaxRules = 10;
constexpr size_t kMaxRuleSections = 4;
// What the game reads: rule lines up to 78 characters, section names up to 31 with at least
// three between the brackets (shorter lines are skipped as rule lines), pieces and whole names
// up to 79.
constexpr size_t kMaxRuleLine = 78;
constexpr size_t kMaxSectionName = 31;
// Counts the two brackets, as kMaxSectionName does: "[abc]" is the shortest header that passes,
// and 31 leaves 29 characters between them.
constexpr size_t kMinSectionName = 5;
constexpr size_t kMaxPiece = 79;
constexpr size_t kMaxName = 79;

struct Rule {
    int threshold;
    std::vector<std::string> sections;
    // Kept because thresholds, section names and name lengths are checked after the whole source
    // is read, when the reader has moved on.
    size_t line;
};

struct Section {
    std::string header;
    std::vector<std::string> pieces;
    size_t line;
};

// Folds A-Z alone, byte by byte, so accented CP1252 letters stay as they are and two headers
// differing in the case of such a letter count as different sections.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Checks the shape alone, so "[]" passes here; the length limits are applied where sections are
// read.
bool IsSectionHeader(const std::string& text) {
    return text.size() >= 2 && text.front() == '[' && text.back() == ']' &&
           text.find_first_of(" \t", 0) == std::string::npos;
}

std::vector<std::string> SplitBlanks(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        if (end > i) words.push_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

bool ParseRule(const std::string& text, Rule& rule, std::string& problem) {
    const std::vector<std::string> words = SplitBlanks(text);
    if (words.size() < 2 || words.size() > 1 + kMaxRuleSections) {
        problem = "a rule is a percentage and one to four section names";
        return false;
    }
    const std::string& number = words[0];
    // Three digits at most keep std::stoi from throwing; 0 and 101-999 get through here and are
    // refused with the rising order in BuildNamingSetFile.
    if (number.empty() || number.size() > 3 || number.find_first_not_of("0123456789") != std::string::npos) {
        problem = "a rule starts with a percentage 1-100";
        return false;
    }
    rule.threshold = std::stoi(number);
    rule.sections.assign(words.begin() + 1, words.end());
    for (const std::string& section : rule.sections) {
        if (!IsSectionHeader(section)) {
            problem = "section names are written in square brackets: " + section;
            return false;
        }
    }
    return true;
}

}  // namespace

bool BuildNamingSetFile(std::string_view source, const std::string& sourceName, std::vector<uint8_t>& bytes,
                        std::vector<std::string>& errors) {
    const size_t errorsBefore = errors.size();
    bytes.clear();
    auto fail = [&](size_t line, const std::string& message) {
        errors.push_back(sourceName + ":" + std::to_string(line) + ": " + message);
    };

    bool seenRules = false;
    std::vector<Rule> rules;
    std::vector<Section> sections;
    SourceLines lines(source);
    std::string_view sourceLine;
    while (lines.Next(sourceLine)) {
        const size_t lineNumber = lines.Number();
        std::string utf8(sourceLine);
        if (utf8.empty() || utf8.front() == '#') continue;
        std::string text;
        std::string problem;
        // Converting first makes the length limits below count bytes of the game file: an accented
        // letter is two bytes in the source and one here.
        if (!Utf8ToCp1252(utf8, text, problem)) {
            fail(lineNumber, problem);
            continue;
        }
        if (text.find_first_not_of(" \t") == std::string::npos) continue;
        for (char c : text) {
            // The cast matters where char is signed: accented letters would be negative there and
            // pass for control characters.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') problem = "control characters are not allowed";
        }
        if (!problem.empty()) {
            fail(lineNumber, problem);
            continue;
        }

        if (!seenRules) {
            // Compared exactly, case included; without this line nothing after it can be placed,
            // so reading stops here.
            if (text != "[RULES]") {
                fail(lineNumber, "the file starts with [RULES]");
                return false;
            }
            seenRules = true;
            continue;
        }
        // Any line starting with a bracket is tried as a header, so no name piece can start with
        // one.
        if (text.front() == '[') {
            if (!IsSectionHeader(text)) {
                fail(lineNumber, "a line starting with [ is a section name such as [Start]");
                continue;
            }
            if (text.size() < kMinSectionName || text.size() > kMaxSectionName) {
                fail(lineNumber, "section names hold 3 to " + std::to_string(kMaxSectionName - 2) +
                                     " characters between the brackets");
            }
            // Added even when its length was refused, so that the pieces below it aren't taken for
            // rules or put into the section before.
            sections.push_back({text, {}, lineNumber});
            continue;
        }
        if (sections.empty()) {
            Rule rule;
            rule.line = lineNumber;
            if (text.size() > kMaxRuleLine) {
                fail(lineNumber, "rule lines hold at most " + std::to_string(kMaxRuleLine) + " characters");
            } else if (!ParseRule(text, rule, problem)) {
                fail(lineNumber, problem);
            } else {
                rules.push_back(rule);
            }
            continue;
        }
        if (text.size() > kMaxPiece) {
            fail(lineNumber, "name pieces hold at most " + std::to_string(kMaxPiece) + " characters");
        } else if (text.back() == ' ' || text.back() == '\t') {
            fail(lineNumber, "a piece may not end in a blank: editors drop it unseen; start the next piece with it");
        }
        // A refused piece is kept too, or its section could be reported as having no pieces as
        // well.
        sections.back().pieces.push_back(text);
    }

    if (!seenRules) {
        errors.push_back(sourceName + ": no [RULES] line");
        return false;
    }
    if (rules.empty()) errors.push_back(sourceName + ": no rules");
    if (rules.size() > kMaxRules) errors.push_back(sourceName + ": at most " + std::to_string(kMaxRules) + " rules");
    // Fewer than ten rules must be ended by a section line, or the game reads to the end and gives up.
    if (rules.size() < kMaxRules && sections.empty()) errors.push_back(sourceName + ": the rules need sections");

    std::map<std::string, const Section*> byName;
    for (const Section& section : sections) {
        const std::string key = Lower(section.header);
        if (key == "[rules]") fail(section.line, "[RULES] appears only once");
        if (byName.count(key) != 0) fail(section.line, "the game only ever finds the first " + section.header);
        if (section.pieces.empty()) fail(section.line, section.header + " has no pieces");
        // emplace leaves an existing key alone, so a repeated header keeps pointing to its first
        // section; the pointers hold because sections no longer grows.
        byName.emplace(key, &section);
    }
    std::set<std::string> used;
    int previous = 0;
    for (const Rule& rule : rules) {
        if (rule.threshold <= previous || rule.threshold > 100) {
            fail(rule.line, "percentages rise from rule to rule and stay within 1-100");
        }
        // Moves on even after a refused value, so each rule is compared with the one before it:
        // 50, 40, 60 reports 40 alone.
        previous = rule.threshold;
        size_t longest = 0;
        for (const std::string& name : rule.sections) {
            const auto found = byName.find(Lower(name));
            if (found == byName.end()) {
                fail(rule.line, "no section " + name);
                continue;
            }
            used.insert(found->first);
            // The worst case adds the longest piece of each named section: 30 + 30 + 20 makes 80,
            // one over the limit. A section named twice counts twice.
            size_t widest = 0;
            for (const std::string& piece : found->second->pieces) widest = std::max(widest, piece.size());
            longest += widest;
        }
        if (longest > kMaxName) {
            fail(rule.line, "names of this rule may reach " + std::to_string(longest) + " characters, more than " +
                                std::to_string(kMaxName));
        }
    }
    if (!rules.empty() && rules.back().threshold != 100) {
        fail(rules.back().line, "the last rule's percentage is 100 (the game takes it as 100 whatever it says)");
    }
    for (const Section& section : sections) {
        if (used.count(Lower(section.header)) == 0) fail(section.line, section.header + " is named by no rule");
    }
    // Compared with the count at the start, since the caller's list may already hold messages from
    // elsewhere.
    if (errors.size() != errorsBefore) return false;

    auto put = [&](const std::string& text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    };
    put("[RULES]");
    for (const Rule& rule : rules) {
        // Rebuilt from the parsed words, so runs of blanks shrink to one space and "050" becomes
        // "50"; the line can't outgrow the source line already measured.
        std::string line = std::to_string(rule.threshold);
        for (const std::string& name : rule.sections) line += " " + name;
        put(line);
    }
    for (const Section& section : sections) {
        put(section.header);
        for (const std::string& piece : section.pieces) put(piece);
    }
    return true;
}

bool WriteNamingSets(ContentBuild& build) {
    bool ok = true;
    // A set that fails is skipped and the rest still go through, so the messages cover all the
    // sets; the result is false if any failed.
    for (const char* file : kNamingSetFiles) {
        std::string source;
        const std::string relative = std::string(kNamingSetSourceFolder) + "/" + file;
        if (!build.ReadSource(relative, source)) {
            ok = false;
            continue;
        }
        std::vector<uint8_t> bytes;
        std::vector<std::string> errors;
        if (!BuildNamingSetFile(source, relative, bytes, errors)) {
            build.Fail(errors);
            ok = false;
            continue;
        }
        if (!build.WriteGameFile(std::string(kGameFolder) + file, bytes)) ok = false;
    }
    return ok;
}

bool WriteNamingSets(const std::string& outDir) {
    PlatformFileSystem files;
    PlatformFileRoots roots;
    roots.dataRoot = outDir;
    if (!files.Configure(roots)) {
        std::fprintf(stderr, "naming sets: %s is not a folder\n", outDir.c_str());
        return false;
    }
    // The build runs while the global points to the local file system. It must be put back before
    // returning, because files is destroyed with this function.
    PlatformFileSystem* const saved = gPlatformFiles;
    gPlatformFiles = &files;
    ContentBuild build(ContentSourceFolder());
    const bool ok = WriteNamingSets(build);
    gPlatformFiles = saved;
    for (const std::string& error : build.Errors()) std::fprintf(stderr, "naming sets: %s\n", error.c_str());
    return ok;
}

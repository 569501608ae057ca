/*
 * Checks the spell text source line by line against the keys the spell table reads, and builds the
 * bytes of the game's file from the lines that pass. KnownKeys supplies each key's limits and also
 * records which keys have turned up, so the missing ones can be named at the end. A refused line
 * adds one message and the loop moves on. WriteSpellsText writes the file only when no message was
 * added.
 */
#include "content/kit/SpellsTextWriter.h"

#include "content/kit/ContentBuild.h"
#include "content/kit/Cp1252.h"
#include "content/kit/SourceLines.h"
#include "engine/core/GameText.h"
#include "world/SpellTable.h"

#include <map>

namespace {

constexpr const char* kSourcePath = "text/English/Spells.txt";
constexpr const char* kGamePath = "English\\Spells.txt";

struct KnownKey {
    int capacity;
    bool numberFormat;
    // Set when the source names the key; it serves both to refuse a second line and to find the
    // keys left out.
    bool seen = false;
};

// Asks for keys from 0 upward until TextKey returns false. The transparent std::less<> lets find
// take a string_view without building a string, and the map's order makes the missing keys come
// out sorted.
std::map<std::string, KnownKey, std::less<>> KnownKeys() {
    std::map<std::string, KnownKey, std::less<>> keys;
    SpellTextKey key;
    for (int n = 0; SpellTable::TextKey(n, key); ++n) keys.emplace(key.key, KnownKey{key.capacity, key.numberFormat});
    return keys;
}

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

// A format gets one integer: exactly one "%d", and '%' otherwise only doubled.
bool IsOneNumberFormat(std::string_view text) {
    int numbers = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        // A doubled '%' is skipped as a pair, so "%%d" holds no number and is refused, while
        // "%d%%" passes. A width such as "%5d" or a '%' at the very end fails.
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
        } else if (i + 1 < text.size() && text[i + 1] == 'd') {
            ++numbers;
            ++i;
        } else {
            return false;
        }
    }
    return numbers == 1;
}

}  // namespace

bool BuildSpellsTextFile(std::string_view source, const std::string& sourceName, std::vector<uint8_t>& bytes,
                         std::vector<std::string>& errors) {
    // The caller's list may already hold messages, so success is judged by whether this call added
    // any. The bytes, in contrast, start afresh.
    const size_t errorsBefore = errors.size();
    bytes.clear();
    auto keys = KnownKeys();
    SourceLines lines(source);
    std::string_view line;
    while (lines.Next(line)) {
        const size_t lineNumber = lines.Number();
        if (line.empty() || line.front() == '#') continue;
        const std::string where = sourceName + ":" + std::to_string(lineNumber) + ": ";

        size_t keyEnd = 0;
        while (keyEnd < line.size() && !IsSeparator(line[keyEnd])) ++keyEnd;
        const std::string_view keyText = line.substr(0, keyEnd);
        size_t valueStart = keyEnd;
        while (valueStart < line.size() && IsSeparator(line[valueStart])) ++valueStart;
        const std::string_view value = line.substr(valueStart);

        const auto known = keys.find(keyText);
        // A line that begins with a blank or tab has an empty key and is refused here.
        if (keyText.empty() || known == keys.end()) {
            errors.push_back(where + "\"" + std::string(keyText) + "\" is not a key the spell table reads");
            continue;
        }
        if (known->second.seen) {
            errors.push_back(where + std::string(keyText) + " is given twice; the game would only read the first");
            continue;
        }
        // Marked before the value is checked, so a key whose text is refused below is not also
        // reported as missing.
        known->second.seen = true;
        if (value.empty()) {
            errors.push_back(where + std::string(keyText) + " has no text");
            continue;
        }
        if (IsSeparator(value.back())) {
            errors.push_back(where + std::string(keyText) + " ends in blanks, which the game would keep");
            continue;
        }
        bool clean = true;
        for (char c : value) {
            // Without the cast, the bytes of non-ASCII letters would be negative where char is
            // signed and would count as control characters.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) clean = false;
        }
        if (!clean) {
            errors.push_back(where + std::string(keyText) + ": tabs and control characters do not show in the game");
            continue;
        }
        std::string text;
        std::string problem;
        if (!Utf8ToCp1252(value, text, problem)) {
            errors.push_back(where + std::string(keyText) + ": " + problem);
            continue;
        }
        // Measured after conversion, when each character is one byte: "é" takes two bytes in the
        // source but counts as one here. A text of exactly the capacity is accepted.
        if (text.size() > static_cast<size_t>(known->second.capacity)) {
            errors.push_back(where + std::string(keyText) + " is longer than " +
                             std::to_string(known->second.capacity) + " characters");
            continue;
        }
        const bool isFormat = known->second.numberFormat;
        if (isFormat && !IsOneNumberFormat(text)) {
            errors.push_back(where + std::string(keyText) + " must hold one \"%d\" and no other '%' but \"%%\"");
            continue;
        }
        if (!isFormat && text.find('%') != std::string::npos) {
            errors.push_back(where + std::string(keyText) + " is not a format; it may not hold '%'");
            continue;
        }
        // Whatever run of blanks and tabs followed the key in the source, one space is stored.
        std::string stored = std::string(keyText) + " " + text;
        // The game reads a line of at most this many characters, its line end included.
        if (stored.size() + 2 > static_cast<size_t>(kTabbedLineLength)) {
            errors.push_back(where + std::string(keyText) + ": the line is longer than the game reads");
            continue;
        }
        bytes.insert(bytes.end(), stored.begin(), stored.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    for (const auto& [key, known] : keys) {
        if (!known.seen) errors.push_back(sourceName + ": " + key + " is missing");
    }
    return errors.size() == errorsBefore;
}

bool WriteSpellsText(ContentBuild& build) {
    std::string source;
    if (!build.ReadSource(kSourcePath, source)) return false;
    std::vector<uint8_t> bytes;
    std::vector<std::string> errors;
    if (!BuildSpellsTextFile(source, kSourcePath, bytes, errors)) {
        build.Fail(errors);
        return false;
    }
    return build.WriteGameFile(kGamePath, bytes);
}

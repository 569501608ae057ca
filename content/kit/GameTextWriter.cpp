/*
 * Turns the readable text source into the bytes of the game's text file. WriteGameText reads and
 * parses the source, and BuildGameTextFile converts the texts, checks them and lays out the lines;
 * the file is written after all of that has succeeded.
 */
#include "content/kit/GameTextWriter.h"

#include "content/kit/ContentBuild.h"
#include "content/kit/Cp1252.h"
#include "content/kit/GameTextRules.h"

#include <cstdio>
#include <utility>

namespace {

constexpr const char* kSourcePath = "text/English/GameText.txt";
constexpr const char* kGamePath = "English\\GAME.TXT";

void Append(std::vector<uint8_t>& bytes, const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

}  // namespace

bool BuildGameTextFile(const GameTextTable& table, std::vector<uint8_t>& bytes, std::vector<std::string>& errors) {
    const size_t errorsBefore = errors.size();
    GameTextTable encoded;
    for (const auto& [n, text] : table) {
        std::string cp1252;
        std::string problem;
        if (!Utf8ToCp1252(text, cp1252, problem)) {
            errors.push_back("game text " + std::to_string(n) + ": " + problem);
            continue;
        }
        encoded[n] = std::move(cp1252);
    }
    // Stops here because the rules count CP1252 bytes, and a text that failed to convert would
    // also be reported as missing.
    if (errors.size() != errorsBefore) return false;
    if (!CheckGameTextTable(encoded, errors)) return false;

    // Nothing has touched bytes up to this point, so a failed build leaves the caller's buffer
    // unchanged.
    bytes.clear();
    Append(bytes, std::to_string(kGameTextEntryCount) + "\r\n");
    // Runs over the numbers, not the table, so gaps get the placeholder and the lines match the
    // count announced above.
    for (int32_t n = 0; n < kGameTextEntryCount; ++n) {
        char head[16];
        // Seven characters, such as "[0042] "; kMaxGameTextLength subtracts the same seven.
        std::snprintf(head, sizeof head, "[%04d] ", static_cast<int>(n));
        const auto found = encoded.find(n);
        Append(bytes, head);
        Append(bytes, found != encoded.end() ? found->second : std::string(kGameTextPlaceholder));
        Append(bytes, "\r\n");
    }
    return true;
}

bool WriteGameText(ContentBuild& build) {
    std::string source;
    if (!build.ReadSource(kSourcePath, source)) return false;
    GameTextTable table;
    std::vector<std::string> errors;
    std::vector<uint8_t> bytes;
    if (!ParseGameTextSource(source, kSourcePath, table, errors) || !BuildGameTextFile(table, bytes, errors)) {
        build.Fail(errors);
        return false;
    }
    return build.WriteGameFile(kGamePath, bytes);
}

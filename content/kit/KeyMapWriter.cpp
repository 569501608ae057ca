#include "content/kit/KeyMapWriter.h"

#include "content/kit/ContentBuild.h"
#include "content/kit/SourceLines.h"

namespace {

constexpr const char* kSourcePath = "text/English/KeyMap.txt";
constexpr const char* kGamePath = "English\\KeyMap.txt";

}  // namespace

bool BuildKeyMapFile(std::string_view source, const std::string& sourceName, std::vector<uint8_t>& bytes,
                     std::vector<std::string>& errors) {
    const size_t errorsBefore = errors.size();
    bytes.clear();
    SourceLines lines(source);
    std::string_view line;
    size_t count = 0;
    while (lines.Next(line)) {
        ++count;
        const std::string where = sourceName + ":" + std::to_string(lines.Number()) + ": ";
        // An empty line would bind the line feed; the source says each key by name instead.
        if (line.empty()) errors.push_back(where + "an empty line binds no usable key");
        if (line.size() > kKeyMapFileLineLength) {
            errors.push_back(where + "longer than " + std::to_string(kKeyMapFileLineLength) + " characters");
        }
        for (char c : line) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                errors.push_back(where + "tabs and control characters are no keys");
                break;
            }
        }
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    if (count != kKeyMapFileLines) {
        errors.push_back(sourceName + ": " + std::to_string(count) + " lines; the key map has " +
                         std::to_string(kKeyMapFileLines));
    }
    return errors.size() == errorsBefore;
}

bool WriteKeyMap(ContentBuild& build) {
    std::string source;
    if (!build.ReadSource(kSourcePath, source)) return false;
    std::vector<std::string> errors;
    std::vector<uint8_t> bytes;
    if (!BuildKeyMapFile(source, kSourcePath, bytes, errors)) {
        build.Fail(errors);
        return false;
    }
    return build.WriteGameFile(kGamePath, bytes);
}

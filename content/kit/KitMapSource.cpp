#include "content/kit/KitMapSource.h"

#include "content/kit/ContentBuild.h"
#include "content/kit/SourceLines.h"

#include <charconv>

namespace {

bool ParseInt(std::string_view text, int32_t& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool IsMapSize(int32_t tiles) { return tiles == 64 || tiles == 128 || tiles == 192 || tiles == 256; }

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(' ', start);
        const std::string_view word = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!word.empty()) words.emplace_back(word);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return words;
}

}  // namespace

bool ParseKitMapSource(std::string_view text, const std::string& sourceName, KitMapSource& map,
                       std::vector<std::string>& errors) {
    const size_t before = errors.size();
    map = KitMapSource{};
    map.sourceName = sourceName;
    SourceLines lines(text);
    std::string_view line;
    std::vector<std::string>* grid = nullptr;   // the grid whose rows follow
    auto where = [&] { return sourceName + " line " + std::to_string(lines.Number()) + ": "; };
    while (lines.Next(line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line == "corners" || line == "forest") {
            grid = line == "corners" ? &map.corners : &map.forest;
            grid->clear();
            continue;
        }
        const std::vector<std::string_view> fields = SplitTabs(line);
        if (fields.size() == 1) {
            if (grid == nullptr) errors.push_back(where() + "a grid row before 'corners' or 'forest'");
            else grid->emplace_back(line);
            continue;
        }
        grid = nullptr;
        const std::string_view key = fields[0];
        if (key == "name" && fields.size() == 2) {
            map.title = fields[1];
        } else if (key == "file" && fields.size() == 2) {
            map.gamePath = fields[1];
        } else if (key == "description" && fields.size() == 2) {
            map.description = fields[1];
        } else if (key == "size" && fields.size() == 3) {
            if (!ParseInt(fields[1], map.width) || !ParseInt(fields[2], map.height) || !IsMapSize(map.width) ||
                !IsMapSize(map.height)) {
                errors.push_back(where() + "a map is 64, 128, 192 or 256 tiles each way");
            }
        } else if (key == "trees" && fields.size() == 2) {
            map.trees = SplitWords(fields[1]);
        } else if ((key == "place" || key == "overlay") && fields.size() == 4) {
            KitMapPlacement placement;
            placement.code = fields[1];
            placement.overlay = key == "overlay";
            placement.line = lines.Number();
            if (!ParseInt(fields[2], placement.blockX) || !ParseInt(fields[3], placement.blockY) ||
                placement.blockX < 0 || placement.blockY < 0) {
                errors.push_back(where() + "expected " + std::string(key) + ", code, block x, block y");
                continue;
            }
            map.placements.push_back(placement);
        } else {
            errors.push_back(where() + "unknown line '" + std::string(key) + "'");
        }
    }
    if (map.width == 0 || map.gamePath.empty() || map.title.empty()) {
        errors.push_back(sourceName + ": name, file and size are needed");
        return false;
    }
    if (map.title.size() > 31 || map.description.size() > 199) {
        errors.push_back(sourceName + ": the name holds 31 characters, the description 199");
    }
    const size_t columns = static_cast<size_t>(map.Columns());
    const size_t rows = static_cast<size_t>(map.Rows());
    bool cornersOk = map.corners.size() == rows + 1;
    for (const std::string& row : map.corners) cornersOk = cornersOk && row.size() == columns + 1;
    if (!cornersOk) {
        errors.push_back(sourceName + ": corners needs " + std::to_string(rows + 1) + " rows of " +
                         std::to_string(columns + 1) + " letters");
    }
    bool forestOk = map.forest.size() == rows;
    for (const std::string& row : map.forest) {
        forestOk = forestOk && row.size() == columns;
        for (char c : row) forestOk = forestOk && (c == '.' || (c >= '1' && c <= '9'));
    }
    if (!forestOk) {
        errors.push_back(sourceName + ": forest needs " + std::to_string(rows) + " rows of " +
                         std::to_string(columns) + " characters, '.' or 1-9");
    }
    return errors.size() == before;
}

bool LoadKitMapSources(ContentBuild& build, std::vector<KitMapSource>& maps) {
    maps.clear();
    std::vector<std::string> errors;
    for (const char* path : kKitMapSources) {
        std::string text;
        if (!build.ReadSource(path, text)) return false;
        std::string name(path);
        KitMapSource map;
        if (ParseKitMapSource(text, name.substr(name.rfind('/') + 1), map, errors)) maps.push_back(map);
    }
    if (!errors.empty()) {
        build.Fail(errors);
        return false;
    }
    return true;
}

#include "content/kit/KitMapSource.h"

#include "content/kit/ContentBuild.h"
#include "content/kit/SourceLines.h"

#include <algorithm>
#include <charconv>

namespace {

bool ParseInt(std::string_view text, int32_t& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

constexpr int32_t kLastSide = 6;
constexpr int32_t kLastPlayerSide = 5;
constexpr int32_t kLastRace = 8;
constexpr int32_t kLastColour = 7;
constexpr int32_t kMaxPileItems = 4;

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
        } else if (key == "heroes" && fields.size() == 2 && (fields[1] == "0" || fields[1] == "1")) {
            map.heroes = fields[1] == "1";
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
        } else if (key == "side" && fields.size() == 6) {
            KitMapSide side;
            side.line = lines.Number();
            if (!ParseInt(fields[1], side.side) || !ParseInt(fields[2], side.race) || !ParseInt(fields[3], side.colour) ||
                !ParseInt(fields[4], side.startX) || !ParseInt(fields[5], side.startY) || side.side < 0 ||
                side.side > kLastPlayerSide || side.race < 0 || side.race > kLastRace || side.colour < 0 ||
                side.colour > kLastColour) {
                errors.push_back(where() + "expected side 0-5, race 0-8, colour 0-7, start x, start y");
                continue;
            }
            const bool twice = std::any_of(map.sides.begin(), map.sides.end(),
                                           [&](const KitMapSide& other) { return other.side == side.side; });
            if (twice) errors.push_back(where() + "side " + std::to_string(side.side) + " is given twice");
            map.sides.push_back(side);
        } else if ((key == "building" || key == "unit") && fields.size() == 5) {
            KitMapObject object;
            object.kind = key == "building" ? KitObjectKind::kBuilding : KitObjectKind::kUnit;
            object.code = fields[1];
            object.line = lines.Number();
            if (object.code.size() != 4 || !ParseInt(fields[2], object.owner) || !ParseInt(fields[3], object.tileX) ||
                !ParseInt(fields[4], object.tileY) || object.owner < 0 || object.owner > kLastSide) {
                errors.push_back(where() + "expected " + std::string(key) + ", code, owner 0-6, tile x, tile y");
                continue;
            }
            map.objects.push_back(object);
        } else if (key == "feature" && fields.size() == 4) {
            KitMapObject object;
            object.kind = KitObjectKind::kFeature;
            object.code = fields[1];
            object.line = lines.Number();
            if (object.code.size() != 4 || !ParseInt(fields[2], object.tileX) || !ParseInt(fields[3], object.tileY)) {
                errors.push_back(where() + "expected feature, code, tile x, tile y");
                continue;
            }
            map.objects.push_back(object);
        } else if (key == "items" && fields.size() == 4) {
            KitMapObject object;
            object.kind = KitObjectKind::kItems;
            object.line = lines.Number();
            if (!ParseInt(fields[1], object.count) || !ParseInt(fields[2], object.tileX) ||
                !ParseInt(fields[3], object.tileY) || object.count < 1 || object.count > kMaxPileItems) {
                errors.push_back(where() + "expected items, count 1-4, tile x, tile y");
                continue;
            }
            map.objects.push_back(object);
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
    auto onMap = [&](int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < map.width && y < map.height; };
    for (const KitMapSide& side : map.sides) {
        if (!onMap(side.startX, side.startY)) {
            errors.push_back(sourceName + " line " + std::to_string(side.line) + ": the start cell is off the map");
        }
    }
    for (const KitMapObject& object : map.objects) {
        if (!onMap(object.tileX, object.tileY)) {
            errors.push_back(sourceName + " line " + std::to_string(object.line) + ": the tile is off the map");
        }
        const bool sideTakesPart =
            object.owner == kLastSide || std::any_of(map.sides.begin(), map.sides.end(), [&](const KitMapSide& side) {
                return side.side == object.owner;
            });
        if (!sideTakesPart) {
            errors.push_back(sourceName + " line " + std::to_string(object.line) + ": side " +
                             std::to_string(object.owner) + " takes no part");
        }
    }
    return errors.size() == before;
}

namespace {

template <size_t N>
bool LoadSources(ContentBuild& build, const std::array<const char*, N>& paths, std::vector<KitMapSource>& maps) {
    maps.clear();
    std::vector<std::string> errors;
    for (const char* path : paths) {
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

}  // namespace

bool LoadKitMapSources(ContentBuild& build, std::vector<KitMapSource>& maps) {
    return LoadSources(build, kKitMapSources, maps);
}

bool LoadKitScenarioSources(ContentBuild& build, std::vector<KitMapSource>& maps) {
    return LoadSources(build, kKitScenarioSources, maps);
}

#pragma once
// The kit maps as written in content/data/terrain/maps: a readable file per map with its size,
// titles, the material at every block corner (one letter per corner, rows from the top), a
// density of trees per block, and the pieces placed by hand (two-block and two-by-two pieces,
// overlays). See KitMap64.txt for the format.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ContentBuild;

// The maps the kit writes; later issues add their objects to the same files.
inline constexpr std::array<const char*, 3> kKitMapSources = {
    "data/terrain/maps/KitMap64.txt",
    "data/terrain/maps/KitMap128x64.txt",
    "data/terrain/maps/KitMap256.txt",
};

struct KitMapPlacement {
    std::string code;
    int32_t blockX = 0;
    int32_t blockY = 0;
    bool overlay = false;
    size_t line = 0;
};

struct KitMapSource {
    std::string sourceName;   // for messages
    std::string gamePath;     // where the data folder holds it, "SCENARIO\KitMap64.SCN"
    std::string title;
    std::string description;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<std::string> corners;   // (rows + 1) lines of (columns + 1) letters
    std::vector<std::string> forest;    // rows lines of columns characters: '.' or 1-9
    std::vector<std::string> trees;     // feature codes the forests are made of
    std::vector<KitMapPlacement> placements;

    // Blocks of the map: (tiles - 1) / 10 + 1 each way.
    int32_t Columns() const { return (width - 1) / 10 + 1; }
    int32_t Rows() const { return (height - 1) / 10 + 1; }
};

// False with one message per problem: a size the game refuses, grids of the wrong shape, unknown
// keys. Letters and codes are checked when the map is laid out.
[[nodiscard]] bool ParseKitMapSource(std::string_view text, const std::string& sourceName, KitMapSource& map,
                                     std::vector<std::string>& errors);
[[nodiscard]] bool LoadKitMapSources(ContentBuild& build, std::vector<KitMapSource>& maps);

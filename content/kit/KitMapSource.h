#pragma once
// The kit maps as written in content/data/terrain/maps: a readable file per map with its size,
// titles, the material at every block corner (one letter per corner, rows from the top), a
// density of trees per block, and the pieces placed by hand (two-block and two-by-two pieces,
// overlays). See KitMap64.txt for the format. Scenario sources add the sides and the objects placed
// on the map, and "heroes 1" when the sides get their heroes at the start (KitScenario64.txt).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ContentBuild;

// The maps of terrain and trees alone that the world tests walk on.
inline constexpr std::array<const char*, 3> kKitMapSources = {
    "data/terrain/maps/KitMap64.txt",
    "data/terrain/maps/KitMap128x64.txt",
    "data/terrain/maps/KitMap256.txt",
};

// The scenarios the kit writes over maps of their own: sides and objects as well as terrain.
inline constexpr std::array<const char*, 3> kKitScenarioSources = {
    "data/terrain/maps/KitScenario64.txt",
    "data/terrain/maps/KitScenario256.txt",
    "data/terrain/maps/KitTemplate192.txt",
};

struct KitMapPlacement {
    std::string code;
    int32_t blockX = 0;
    int32_t blockY = 0;
    bool overlay = false;
    size_t line = 0;
};

// A side that takes part: its race, team colour and start cell.
struct KitMapSide {
    int32_t side = 0;
    int32_t race = 0;
    int32_t colour = 0;
    int32_t startX = 0;
    int32_t startY = 0;
    size_t line = 0;
};

enum class KitObjectKind { kBuilding, kUnit, kFeature, kItems };

// An object standing on a tile: a building's anchor is the top middle of its footprint, as the
// game places it. Features and item piles belong to the neutral side; count is a pile's number
// of random items (1-4).
struct KitMapObject {
    KitObjectKind kind = KitObjectKind::kUnit;
    std::string code;
    int32_t owner = 6;
    int32_t tileX = 0;
    int32_t tileY = 0;
    int32_t count = 0;
    size_t line = 0;
};

struct KitMapSource {
    std::string sourceName;   // for messages
    std::string gamePath;     // where the data folder holds it, "SCENARIO\KitMap64.SCN"
    std::string title;
    std::string description;
    // "heroes 1": every side gets its hero (and its starting army) at the start of play.
    bool heroes = false;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<std::string> corners;   // (rows + 1) lines of (columns + 1) letters
    std::vector<std::string> forest;    // rows lines of columns characters: '.' or 1-9
    std::vector<std::string> trees;     // feature codes the forests are made of
    std::vector<KitMapPlacement> placements;
    std::vector<KitMapSide> sides;       // in side order, each at most once
    std::vector<KitMapObject> objects;   // in source order

    // Blocks of the map: (tiles - 1) / 10 + 1 each way.
    int32_t Columns() const { return (width - 1) / 10 + 1; }
    int32_t Rows() const { return (height - 1) / 10 + 1; }
};

// False with one message per problem: a size the game refuses, grids of the wrong shape, unknown
// keys. Letters and codes are checked when the map is laid out.
[[nodiscard]] bool ParseKitMapSource(std::string_view text, const std::string& sourceName, KitMapSource& map,
                                     std::vector<std::string>& errors);
[[nodiscard]] bool LoadKitMapSources(ContentBuild& build, std::vector<KitMapSource>& maps);
[[nodiscard]] bool LoadKitScenarioSources(ContentBuild& build, std::vector<KitMapSource>& maps);

#pragma once
// The readable sources of "RandomData.xcr" in content/data/terrain/random: one file per block set
// (Grass.txt, Hills.txt, Sand.txt, Dirt.txt) and Templates.txt. A block set names its edges by the
// four corner materials along them and its middles by the four inner corners; the kit makes one
// block of every combination of edges, then more with plain right and bottom edges, so the set
// joins every way and stays mostly open. See Grass.txt for the format.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ContentBuild;

inline constexpr std::array<const char*, 4> kRandomBlockSources = {
    "data/terrain/random/Grass.txt",
    "data/terrain/random/Hills.txt",
    "data/terrain/random/Sand.txt",
    "data/terrain/random/Dirt.txt",
};
inline constexpr const char* kRandomTemplateSource = "data/terrain/random/Templates.txt";

// An edge code and the corner letters along the edge, left to right or top to bottom.
struct RandomEdgeSource {
    int16_t code = 0;
    std::string corners;
};

// The four inner corners of a block (NW, NE, SW, SE) and how many trees it carries.
struct RandomMiddleSource {
    std::string name;
    std::string corners;
    int32_t trees = 0;
};

// A block made by hand: its number, 3 x 3 piece codes in rows, skip flags, edges (top, right,
// bottom, left) and features at tiles of the block.
struct RandomFeatureSource {
    std::string code;
    int32_t tileX = 0;
    int32_t tileY = 0;
};

struct RandomHandBlockSource {
    int32_t number = 0;
    std::array<std::string, 9> pieces;
    std::array<int16_t, 9> skip = {};
    std::array<int16_t, 4> edges = {};
    std::vector<RandomFeatureSource> features;
    size_t line = 0;
};

struct RandomBlockSetSource {
    std::string sourceName;
    std::string prefix;
    char base = 0;    // the set's plain material; the first edge is all of it
    char other = 0;   // the one material its blocks bring in
    std::vector<RandomEdgeSource> edges;
    std::vector<RandomMiddleSource> middles;
    std::vector<std::string> trees;   // feature codes
    std::vector<int32_t> unused;      // numbers written with the magic of a block not to use
    std::vector<RandomHandBlockSource> hand;
};

// A template: its entry base name ("Large10"), the kit scenario it is made of and its slot grid,
// one row of characters per block row: 'f' a slot the generator fills, '.' kept as drawn.
struct RandomTemplateSource {
    std::string entry;
    std::string scenarioSource;
    std::vector<std::string> slots;
    size_t line = 0;
};

// False with one message per problem.
[[nodiscard]] bool ParseRandomBlockSet(std::string_view text, const std::string& sourceName, RandomBlockSetSource& set,
                                       std::vector<std::string>& errors);
[[nodiscard]] bool ParseRandomTemplates(std::string_view text, const std::string& sourceName,
                                        std::vector<RandomTemplateSource>& templates, std::vector<std::string>& errors);

#pragma once
// The readable tables that drive the unit and building drawings, in content/data/sprites:
//   races.tsv      per race: stature, skin, hair, ears, face, cloth, metal and the race's accent
//   unit-art.tsv   per unit code: race, body plan and species, size, headgear, weapon, shield,
//                  armour, cloak and extras
//   building-art.tsv  per building code: kind, level, wall and roof materials, accent and props
// A later artist changes a type by editing its row; the generators know the words only.

#include "content/kit/SpritePalette.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class ContentBuild;

inline constexpr const char* kRaceArtSource = "data/sprites/races.tsv";
inline constexpr const char* kUnitArtSource = "data/sprites/unit-art.tsv";
inline constexpr const char* kBuildingArtSource = "data/sprites/building-art.tsv";

struct RaceArt {
    int32_t race = 0;
    std::string name;
    int32_t height = 100;   // percent of a human's stature
    int32_t build = 100;    // percent of a human's girth
    int32_t legs = 100;     // percent of a human's leg length, as a share of the stature
    int32_t headSize = 100; // percent of a human's head
    SpriteRamp skin = SpriteRamp::kSkin;
    SpriteRamp hair = SpriteRamp::kLeather;
    std::string hairStyle;  // none short long topknot braids
    std::string beard;      // none short long
    std::string ears;       // round pointed long bull none
    std::string face;       // plain skull tusks bull
    SpriteRamp cloth = SpriteRamp::kLinen;
    SpriteRamp trim = SpriteRamp::kLeather;
    SpriteRamp metal = SpriteRamp::kIron;
    SpriteRamp accent = SpriteRamp::kOrange;
    std::string eyes;       // dark glow
};

struct UnitArt {
    std::string code;
    int32_t race = -1;      // -1: a creature or machine of no race
    std::string body;       // figure rider flier beast ship engine elemental
    std::string species;
    int32_t height = 100;
    int32_t build = 100;
    std::string head;
    std::string weapon;
    std::string offhand;
    std::string armour;
    std::string cloak;
    bool hasCloth = false;  // cloth overrides the race's
    SpriteRamp cloth = SpriteRamp::kLinen;
    std::set<std::string> extras;
    int32_t line = 0;

    bool Has(const std::string& extra) const { return extras.count(extra) != 0; }
};

struct BuildingArt {
    std::string code;
    std::string kind;
    int32_t level = 0;
    SpriteRamp wall = SpriteRamp::kStone;
    SpriteRamp roof = SpriteRamp::kTerracotta;
    bool hasRoof = true;
    SpriteRamp accent = SpriteRamp::kOrange;
    std::set<std::string> props;
    int32_t line = 0;

    bool Has(const std::string& prop) const { return props.count(prop) != 0; }
};

struct SpriteArtBook {
    std::vector<RaceArt> races;                 // by race number 0-8
    std::map<std::string, UnitArt> units;       // by code
    std::map<std::string, BuildingArt> buildings;

    const RaceArt* Race(int32_t race) const;
    const UnitArt* Unit(const std::string& code) const;
    const BuildingArt* Building(const std::string& code) const;
};

// The ramps a race may take as its accent: none of them reads like a team colour.
bool IsRaceAccentRamp(SpriteRamp ramp);

// The words each column knows; a table row with any other word is refused.
const std::vector<std::string>& KnownUnitWords(const std::string& column);
const std::vector<std::string>& KnownBuildingKinds();

// Parses the three tables' texts; one message per problem, false when there was any.
[[nodiscard]] bool ParseSpriteArtTables(const std::string& races, const std::string& units,
                                        const std::string& buildings, SpriteArtBook& book,
                                        std::vector<std::string>& errors);
// Reads them from the build's source folder.
[[nodiscard]] bool ReadSpriteArtTables(ContentBuild& build, SpriteArtBook& book, std::vector<std::string>& errors);

#pragma once
// Makes "GameData.xcr" (every unit, hero, building and feature type record the game loads) from
// the readable tables in data/types/, and "English\Names.txt" from text/English/Names.tsv.
//
// The tables are tab-separated with a header row naming the columns; blank lines and lines
// starting with '#' are skipped. Each code of the game's fixed lists needs exactly one row; the
// kit writes the records in list order, checksummed, so every run gives the same bytes.

#include "rules/BuildingType.h"
#include "rules/FeatureType.h"
#include "rules/UnitType.h"

#include <string>
#include <string_view>
#include <vector>

class ContentBuild;

inline constexpr const char* kUnitTableSource = "data/types/units.tsv";
inline constexpr const char* kBuildingTableSource = "data/types/buildings.tsv";
inline constexpr const char* kFeatureTableSource = "data/types/features.tsv";
inline constexpr const char* kNamesSource = "text/English/Names.tsv";

// All records in table order: the 86 standard unit types then the 8 heroes; 80 buildings; 119
// features.
struct GameDataRecords {
    std::vector<UnitType> units;
    std::vector<BuildingType> buildings;
    std::vector<FeatureType> features;
};

// Each false return adds one message per problem to errors.
[[nodiscard]] bool ParseUnitTable(std::string_view text, const std::string& sourceName,
                                  std::vector<UnitType>& units, std::vector<std::string>& errors);
[[nodiscard]] bool ParseBuildingTable(std::string_view text, const std::string& sourceName,
                                      std::vector<BuildingType>& buildings, std::vector<std::string>& errors);
[[nodiscard]] bool ParseFeatureTable(std::string_view text, const std::string& sourceName,
                                     std::vector<FeatureType>& features, std::vector<std::string>& errors);
// Checks what the game relies on across tables: every produced code is a standard unit type with
// a build time and a race mask.
[[nodiscard]] bool CheckGameDataRecords(const GameDataRecords& records, std::vector<std::string>& errors);

// The bytes of Names.txt: one line per unit, hero, building and feature slot, "<code>.<kind> "
// then the name and '>', CR LF, CP1252.
[[nodiscard]] bool BuildNamesFile(std::string_view text, const std::string& sourceName, std::vector<uint8_t>& bytes,
                                  std::vector<std::string>& errors);

// Adds the records to "GameData.xcr" of the build and writes "English\Names.txt".
[[nodiscard]] bool WriteGameData(ContentBuild& build);

#pragma once
// The sound tables of data/sounds/: one row per sound, or per family of sounds whose name holds
// patterns expanded over the game's types.
//
// Columns (tab-separated, a header row first, '#' lines and blank lines skipped):
//   name        the entry or file name, ending in ".wav"; may hold the patterns below
//   archive     the archive's game path ("SoundFX.xcr"), or "-" for a loose file whose name is
//               its game path
//   generator   one of the generators of SoundGenerators.h
//   parameters  key=value words for the generator, or "-"
//
// Patterns (at most one type pattern and one number pattern per name):
//   {unit}              every unit and hero type code
//   {hero}              the hero type codes
//   {converter}         unit types that convert (third letter 'G')
//   {building}          building codes with a level digit written 'X', except walls ('W' second)
//   {building_ambient}  buildings that loop an ambient sound, level digit always 'X'
//   {feature_ambient}   features that loop an ambient sound
//   {reply}             1 to the reply count of the unit the name's type pattern gives
//   {a-b} and {a-b:w}   the numbers a to b, the second written with at least w digits

#include "rules/BuildingType.h"
#include "rules/FeatureType.h"
#include "rules/UnitType.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct SoundTableRow {
    std::string name;
    std::string archive;
    std::string generator;
    std::string parameters;
    size_t line = 0;
};

// False, with one message per bad row, when a row lacks a column.
[[nodiscard]] bool ParseSoundTable(std::string_view text, const std::string& sourceName,
                                   std::vector<SoundTableRow>& rows, std::vector<std::string>& errors);

// The codes and counts the patterns expand over.
struct SoundTypeCodes {
    struct Unit {
        std::string code;
        int replies = 0;
    };
    std::vector<Unit> units;
    std::vector<Unit> heroes;
    std::vector<Unit> converters;
    std::vector<std::string> buildings;
    std::vector<std::string> buildingAmbience;
    std::vector<std::string> featureAmbience;
};

SoundTypeCodes CollectSoundTypeCodes(const std::vector<UnitType>& units, const std::vector<BuildingType>& buildings,
                                     const std::vector<FeatureType>& features);

struct ExpandedSoundName {
    std::string name;
    // The type code the name was made for (its sounds share one voice), else the name itself.
    std::string identity;
};

// The names a pattern stands for, in type order then number order.
[[nodiscard]] bool ExpandSoundName(const std::string& pattern, const SoundTypeCodes& codes,
                                   std::vector<ExpandedSoundName>& out, std::string& problem);

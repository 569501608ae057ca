#pragma once
// The description tables: each unit, building and power code's three game text lines, the word
// of the local race its third line fills in, and a second line some races see instead.

#include <cstdint>
#include <span>

enum DescriptionWord : uint8_t {
    kNoRaceWord,
    kRaceGroupWord,  // the group of three races the local race belongs to
    kRaceNameWord,
    kAlignmentWord,
};

struct TypeDescriptionEntry {
    const char* code;
    int16_t lines[3];
    uint8_t word;
    // Replaces lines[1] for the races whose bit is set in raceMask; 0 for none.
    int16_t raceLine = 0;
    uint16_t raceMask = 0;
};

extern const std::span<const TypeDescriptionEntry> kUnitDescriptions;
extern const std::span<const TypeDescriptionEntry> kBuildingDescriptions;
extern const std::span<const TypeDescriptionEntry> kPowerDescriptions;

// The race words by race 0-8.
extern const int16_t kRaceGroupLines[9];
extern const int16_t kRaceNameLines[9];
extern const int16_t kAlignmentLines[9];

#pragma once
// Each side's done research and its research rule flags. Only what the statistics rules read so
// far; the research rules own and extend these blocks.

#include "world/SideRecord.h"

#include <cstdint>

inline constexpr int kResearchDoneSlots = 50;
inline constexpr int kResearchFlagCount = 10;

// Rows of gResearchFlags, one byte per side each.
enum ResearchFlag : int {
    kResearchFlagPPAL = 0,
    kResearchFlagPGRA = 1,
    kResearchFlagPZOM = 2,
    kResearchFlagPTOR = 3,
    kResearchFlagPFAL = 4,
    kResearchFlagPDKL = 5,
    kResearchFlagPNOP = 6,
    kResearchFlagPCOW = 7,
    kResearchFlagPRAB = 8,
    kResearchFlagPHUN = 9,
};

// Number of codes in each side's done list, 0-50.
extern int16_t gResearchCounts[kSideCount];
// Each side's done research codes in the order they were done.
extern uint32_t gResearchDone[kSideCount][kResearchDoneSlots];
extern uint8_t gResearchFlags[kResearchFlagCount][kSideCount];

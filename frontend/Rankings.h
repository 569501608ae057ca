#pragma once
// The ranking setting of a hero, from "GlobalRankings.txt" in the working folder: the hero's own
// section "[<name>]", else the "[System Default]" section, else all zero.

inline constexpr const char* kRankingsFile = "GlobalRankings.txt";
inline constexpr const char* kRankingsDefaultHeader = "[System Default]";

// Fills gRankingSettings for the hero of that name.
void LoadRankingSettings(const char* heroName);

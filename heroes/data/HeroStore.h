#pragma once
// What the hero store gives a game started by a lobby: the hero last chosen to play.

#include "heroes/data/HeroRecord.h"

inline constexpr const char* kPreselectedHeroFile = "PreselectedHero.txt";
// The longest name the file's first line gives; the rest of the line is ignored.
inline constexpr int kPreselectedNameLength = 79;

// Loads the hero list and copies to out the hero named by the first line of
// "PreselectedHero.txt" (ignoring case and trailing blanks), or the first hero when the line is
// empty, the file is missing or no hero has that name; frees the list again. When the store holds
// no hero, out is all zero and the result is false.
bool LoadPreselectedHero(HeroRecord& out);

#pragma once
// Reads the credits file a group at a time: eight lines, two headings of three names each; the
// line "END" in place of a group ends the roll, and in place of the second heading it ends the
// roll after a group shown half.

#include <array>
#include <cstdio>
#include <string>

inline constexpr int kCreditsGroupLines = 8;
inline constexpr int kCreditsLineLength = 259;
inline constexpr const char* kCreditsEnd = "END";

enum class CreditsGroupKind {
    kEnd,         // no group: the roll ends
    kGroup,       // a whole group, more may follow
    kLastGroup,   // the first half of a group, and the roll ends after it
};

// Removes the line end the line reader leaves; a last line without one keeps its text.
void StripLineEnd(char* line);

// The next group from the file; missing lines at the end of the file read as empty, and a file
// that ends where a group would begin ends the roll.
CreditsGroupKind ReadCreditsGroup(FILE* file, std::array<std::string, kCreditsGroupLines>& lines);

#pragma once
// Makes "English\Credits.txt" from text/English/Credits.txt. The credits roll shows groups of
// eight lines (a heading, three names, a second heading, three names) and stops at a line "END".
// The source lists sections, a heading line followed by up to three name lines, separated by
// blank lines; the kit pairs them into groups.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ContentBuild;

struct CreditsSection {
    std::string heading;
    std::vector<std::string> names;
};

inline constexpr size_t kCreditsNamesPerSection = 3;
// The roll reads at most 259 characters of a line, line end included.
inline constexpr size_t kMaxCreditsLineLength = 259 - 2;

// Reads the sections of a source (UTF-8). False with one message per problem.
[[nodiscard]] bool ParseCreditsSource(std::string_view source, const std::string& sourceName,
                                      std::vector<CreditsSection>& sections, std::vector<std::string>& errors);

// The bytes of Credits.txt (CP1252, CR LF). An odd last section ends its group with "END" in the
// place of the second heading; otherwise a line "END" follows the last group.
[[nodiscard]] bool BuildCreditsFile(const std::vector<CreditsSection>& sections, std::vector<uint8_t>& bytes,
                                    std::vector<std::string>& errors);

[[nodiscard]] bool WriteCredits(ContentBuild& build);

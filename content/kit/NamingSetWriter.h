#pragma once
// Makes the fifteen naming-set files "NamingSets\<set>.nam" from data/namingsets/<set>.nam.
// A source is the game file itself in UTF-8: "[RULES]", up to ten lines "<percent> [Section]..."
// with rising percentages ending at 100, then each "[Section]" followed by its name pieces.
// Lines starting with "#" are notes and blank lines are dropped. The kit refuses anything the
// game would read differently from what the source means.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ContentBuild;

inline constexpr const char* kNamingSetSourceFolder = "data/namingsets";
// The set files by naming-set number, as the game opens them.
extern const char* const kNamingSetFiles[15];

// The bytes of one naming-set file (CP1252, CR LF). False with one message per problem.
[[nodiscard]] bool BuildNamingSetFile(std::string_view source, const std::string& sourceName,
                                      std::vector<uint8_t>& bytes, std::vector<std::string>& errors);

// Writes every set into the build's data folder.
[[nodiscard]] bool WriteNamingSets(ContentBuild& build);
// Writes every set into outDir, an existing native folder, from the kit's own sources; prints
// the problems to stderr.
[[nodiscard]] bool WriteNamingSets(const std::string& outDir);

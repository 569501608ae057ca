#pragma once
// The content kit: builds a complete game data folder from the readable sources in content/ with
// the game's own writers, the same bytes on every run.

#include <string>

// The sources shipped with the kit (content/ of the source tree).
std::string ContentSourceFolder();

// Builds the data folder into outDir, an existing native folder, from the sources in
// sourceFolder. Returns 0 on success; otherwise 1 after printing every problem to stderr.
int BuildContent(const std::string& outDir, const std::string& sourceFolder = ContentSourceFolder());

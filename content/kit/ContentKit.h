#pragma once
#include <string>
// Builds the complete game data folder into outDir. Returns 0 on success.
int BuildContent(const std::string& outDir);

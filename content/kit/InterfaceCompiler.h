#pragma once
// Turns the interface sources (InterfaceSource.h) into "Vel4Int.xci" and its strings file with
// the game's own record encoders (engine/ui/XciFormat.h), checking everything the game would
// trip over: unknown or repeated numbers, controls without templates, texts that do not fit,
// partners that are not there.

#include "content/kit/InterfaceSource.h"

#include <cstdint>
#include <string>
#include <vector>

class ContentBuild;

// The least the game's screens need, whatever the sources declare: dialogs 0-304, screens 0-6,
// string lists 0-237. Numbers the sources leave out are empty records.
inline constexpr int32_t kMinimumDialogs = 305;
inline constexpr int32_t kMinimumScreens = 7;
inline constexpr int32_t kMinimumStringLists = 238;

struct InterfaceFiles {
    std::vector<uint8_t> definition;   // "Vel4Int.xci"
    std::vector<uint8_t> strings;      // "XCIStrings.txt", CP1252 with CR LF line ends
};

// False with one message per problem; the files are then unspecified.
[[nodiscard]] bool CompileInterface(const InterfaceSourceSet& sources, InterfaceFiles& files,
                                    std::vector<std::string>& errors);

// Parses every "*.txt" of folder (a native path), in name order, and compiles them.
[[nodiscard]] bool CompileInterfaceFolder(const std::string& folder, InterfaceFiles& files,
                                          std::vector<std::string>& errors);

// The kit's step: interface/ of the source folder to "Vel4Int.xci" and "English\XCIStrings.txt".
[[nodiscard]] bool WriteInterface(ContentBuild& build);

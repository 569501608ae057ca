#pragma once
// Makes the entries "<site>.qst" of "English\Quest.xcr" from data/quests/<site>.txt, one for each
// quest site the kit's maps place. A source is a list of quests, each opened by a line "quest"
// and given as tab-separated "key<TAB>value..." lines (title, times, texts by panel mode, the
// goal, the rewards, the race chances); lines starting with "#" are notes. Every field is checked
// against the room the record keeps for it and the ranges the game reads, so a quest the game
// would read differently from its source is refused.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ContentBuild;

inline constexpr const char* kQuestSourceFolder = "data/quests";
inline constexpr const char* kQuestArchivePath = "English\\Quest.xcr";
// The four-letter codes of the quest sites on the kit's maps.
inline constexpr std::array<const char*, 2> kKitQuestSites = {"BZMA", "BZPY"};

// The 411,008 bytes of one quest file for a UTF-8 source. False, with one message per problem.
[[nodiscard]] bool BuildQuestFile(std::string_view source, const std::string& sourceName,
                                  std::vector<uint8_t>& bytes, std::vector<std::string>& errors);

// Adds every site's quest file to "English\Quest.xcr", which the start-up archives declare.
[[nodiscard]] bool WriteQuestArchive(ContentBuild& build);

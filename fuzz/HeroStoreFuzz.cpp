// Feeds arbitrary bytes to the hero store's readers: the roster index and hero entries of a
// well-formed archive (so their checksums pass and the contents are what is tried), the
// preselected hero's name and the rankings file.

#include "engine/archive/ArchiveBuilder.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/archive/XcrFormat.h"
#include "frontend/FrontendGlobals.h"
#include "frontend/Rankings.h"
#include "fuzz/FuzzFiles.h"
#include "heroes/data/HeroRecord.h"
#include "heroes/data/HeroRoster.h"
#include "heroes/data/HeroStore.h"
#include "scenario/GameMode.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The input in four parts split at "\n--\n": index, hero entry, preselected name, rankings.
std::vector<std::string> SplitInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() < 3) {
        const size_t at = text.find("\n--\n", start);
        if (at == std::string::npos) break;
        parts.push_back(text.substr(start, at - start));
        start = at + 4;
    }
    parts.push_back(text.substr(start));
    parts.resize(4);
    return parts;
}

std::vector<uint8_t> Bytes(const std::string& text, size_t minimum) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    if (bytes.size() < minimum) bytes.resize(minimum, 0);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)FreshFuzzFiles();
    static ArchiveManager* archives = [] {
        auto* made = new ArchiveManager();
        if (!made->Init()) std::abort();
        return made;
    }();
    gArchives = archives;
    gGameMode = 0;
    const std::vector<std::string> parts = SplitInput(data, size);

    // The index as given, padded to its size half of the time so its lines are read too. A
    // padded index is stored scrambled for half of those inputs only: unscrambling 64 KiB is the
    // archive target's business, and here it would cost most of the run.
    ArchiveBuilder builder;
    const bool padded = parts[0].size() % 2 == 0;
    std::vector<uint8_t> index = Bytes(parts[0], padded ? kHeroRosterIndexSize : 0);
    const bool scrambled = !padded || parts[1].size() % 2 == 0;
    builder.AddEntry(kHeroRosterIndexEntry, "HERODATA\\data.dat", index, kXcrKindData, true, scrambled);
    builder.AddEntry("A.hro", "HERODATA\\A.hro", Bytes(parts[1], 0), kXcrKindData, true, true);
    if (!builder.WriteTo(kHeroArchive)) return 0;
    WriteFuzzFile(kPreselectedHeroFile, reinterpret_cast<const uint8_t*>(parts[2].data()), parts[2].size());
    WriteFuzzFile(kRankingsFile, reinterpret_cast<const uint8_t*>(parts[3].data()), parts[3].size());

    // Loads the roster and its heroes, looks the name up and frees the list again.
    HeroRecord hero{};
    (void)LoadPreselectedHero(hero);
    if (std::memchr(hero.name, 0, sizeof hero.name) == nullptr) std::abort();
    if (gHeroList != nullptr) std::abort();
    LoadRankingSettings(hero.name);
    const RankingSettings settings = GetRankingSettings();
    if (std::memchr(settings.firstText, 0, sizeof settings.firstText) == nullptr) std::abort();
    if (std::memchr(settings.secondText, 0, sizeof settings.secondText) == nullptr) std::abort();
    return 0;
}

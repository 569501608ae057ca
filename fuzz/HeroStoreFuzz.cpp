// Feeds arbitrary bytes to the hero store's readers: the roster index and hero entries of a
// well-formed archive (so their checksums pass and the contents are what is tried), the
// preselected hero's name and the rankings file.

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

// An entry stored as the game stores its own: checksummed, scrambled when asked. The text is
// zero-padded to size bytes; scrambled padding is made as the substitution makes it, without
// running 64 KiB of zeros through it, and zeros are added after the checksum, which they leave
// as it is.
XcrImageEntry StoredEntry(const char* name, const char* path, const std::string& text, size_t size, bool scrambled) {
    static const XcrSubstitution kTables = BuildXcrSubstitution();
    XcrImageEntry entry;
    entry.data.assign(text.begin(), text.end());
    if (scrambled) {
        XcrSubstitute(kTables.forward, entry.data.data(), entry.data.size());
        if (entry.data.size() < size) entry.data.resize(size, kTables.forward[0]);
    }
    if (!MakeXcrRecord(name, path, entry.data, kXcrKindData, true, scrambled, entry.record)) std::abort();
    if (entry.data.size() < size) entry.data.resize(size, 0);
    return entry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzFileScope fileScope;
    static ArchiveManager* archives = [] {
        auto* made = new ArchiveManager();
        if (!made->Init()) std::abort();
        return made;
    }();
    gArchives = archives;
    gGameMode = 0;
    const std::vector<std::string> parts = SplitInput(data, size);

    // The index as given, padded to its size half of the time so its lines are read too. The
    // game stores it scrambled, but a padded index is stored so for one input in eight only (an
    // index of a length divisible by 8): unscrambling 64 KiB costs more than the rest of the run,
    // the reader gets the same bytes back either way, and the hero entry takes the scrambled path
    // on every input. The choice rests on the index alone, as most inputs hold no hero entry.
    const bool padded = parts[0].size() % 2 == 0;
    const bool scrambled = !padded || parts[0].size() % 8 == 0;
    std::vector<XcrImageEntry> entries;
    entries.push_back(StoredEntry(kHeroRosterIndexEntry, "HERODATA\\data.dat", parts[0],
                                  padded ? kHeroRosterIndexSize : 0, scrambled));
    entries.push_back(StoredEntry("A.hro", "HERODATA\\A.hro", parts[1], 0, true));
    std::vector<uint8_t> archive;
    if (!LayOutXcrImage(MakeXcrHeader(), entries, archive)) return 0;
    WriteFuzzFile(kHeroArchive, archive.data(), archive.size());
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

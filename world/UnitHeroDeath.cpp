// What becomes of the local player's hero when it falls, by the game's hero rule: stored again
// with the points of its level (rule 2), or deleted with its roster line and saved games (rule 3).
// Both act on the current hero record and the hero store in "HeroData.xcr".

#include "world/Unit.h"

#include "engine/archive/ArchiveManager.h"
#include "engine/core/HeroNames.h"
#include "heroes/data/HeroRecord.h"
#include "heroes/data/HeroRoster.h"
#include "heroes/data/HeroStore.h"
#include "heroes/data/HeroTables.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

bool EqualIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
        if (*a == '\0') return true;
    }
}

bool ArchiveHolds(const char* archive, const char* entry) {
    if (gArchives == nullptr || gArchives->OpenArchive(archive, false, false) < 0) return false;
    const bool held = gArchives->HasEntry(archive, entry);
    gArchives->CloseArchive(archive);
    return held;
}

// The roster index of the archive, read whole and checked: false when it is missing, short, fails
// its checksum or counts more lines than it has.
bool ReadRosterIndex(const char* archive, HeroRosterIndex& index) {
    if (gArchives == nullptr || gArchives->OpenArchive(archive, false, false) < 0) return false;
    bool good = false;
    if (gArchives->HasEntry(archive, kHeroRosterIndexEntry)) {
        const int32_t handle = gArchives->OpenEntry(archive, kHeroRosterIndexEntry);
        if (handle >= 0) {
            std::vector<uint8_t> image(kHeroRosterIndexSize);
            good = gArchives->GetEntrySize(handle) == kHeroRosterIndexSize && gArchives->VerifyEntry(handle) &&
                   gArchives->ReadEntry(handle, image.data(), kHeroRosterIndexSize) == kHeroRosterIndexSize;
            gArchives->CloseEntry(handle);
            if (good) {
                HeroRosterIndex::Decode(image.data(), index);
                good = index.count >= 0 && index.count <= kHeroRosterLineCount;
            }
        }
    }
    gArchives->CloseArchive(archive);
    return good;
}

}  // namespace

void Unit::SaveHeroAfterDefeat() {
    HeroRecord& hero = gCurrentHero;
    hero.unspentPoints = HeroLevelPoints(hero.level);
    hero.gamesPlayed = std::max({hero.gamesPlayed, int32_t{1}, hero.gamesWon});

    char entry[kHeroNameSize + 8];
    HeroStore::EntryName(hero, entry, sizeof entry);
    // The staged file takes the file-safe name, and the archive files an entry under its file's
    // name: a name that is not file-safe could not come back as its own entry, so its stored
    // record is left as it was rather than filed under another hero's name.
    const std::string name(hero.name, strnlen(hero.name, kHeroNameSize - 1));
    std::string safe = name;
    SanitiseFileName(safe);
    if (safe != name || !ArchiveHolds(kHeroArchive, entry)) return;

    uint8_t image[kHeroRecordSize];
    hero.Encode(image);
    (void)HeroStore::PutStagedEntry(kHeroArchive, entry, image, sizeof image, true);
}

bool Unit::DeleteHeroAfterDeath() {
    char entry[kHeroNameSize + 8];
    HeroStore::EntryName(gCurrentHero, entry, sizeof entry);
    if (ArchiveHolds(kHeroArchive, entry)) (void)gArchives->DeleteEntry(kHeroArchive, entry);

    auto index = std::make_unique<HeroRosterIndex>();
    if (!ReadRosterIndex(kHeroArchive, *index)) return false;
    for (int32_t line = 0; line < index->count; ++line) {
        char text[kHeroRosterLineSize + 1] = {};
        std::memcpy(text, index->lines[line], kHeroRosterLineSize);
        if (!EqualIgnoringCase(text, entry)) continue;
        for (int32_t i = line; i + 1 < index->count; ++i) {
            std::memcpy(index->lines[i], index->lines[i + 1], kHeroRosterLineSize);
        }
        std::memset(index->lines[index->count - 1], 0, kHeroRosterLineSize);
        --index->count;
        std::vector<uint8_t> image(kHeroRosterIndexSize);
        index->Encode(image.data());
        (void)HeroStore::PutStagedEntry(kHeroArchive, kHeroRosterIndexEntry, image.data(), image.size(), true);
        break;
    }
    HeroStore::DeleteSavedGames(gCurrentHero.name);
    return true;
}

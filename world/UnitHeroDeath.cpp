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
#include <cstring>
#include <memory>
#include <string>

namespace {

bool ArchiveHolds(const char* archive, const char* entry) {
    if (gArchives == nullptr || gArchives->OpenArchive(archive, false, false) < 0) return false;
    const bool held = gArchives->HasEntry(archive, entry);
    gArchives->CloseArchive(archive);
    return held;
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

    // A damaged index stops the deletion here; an absent one means there is nothing more to do.
    auto index = std::make_unique<HeroRosterIndex>();
    bool present = false;
    if (!HeroStore::ReadRosterIndex(kHeroArchive, *index, present)) return false;
    (void)HeroStore::RemoveRosterLine(kHeroArchive, *index, entry);
    HeroStore::DeleteSavedGames(gCurrentHero.name);
    return true;
}

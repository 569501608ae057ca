/*
 * Keeps heroes as entries of an archive together with an index that lists them. Writes go through
 * PutStagedEntry, which makes a loose file, puts it into the archive and deletes it again; the
 * hero record and the index both take this path. The index is read whole, changed in memory and
 * written back whole, so each change is a ReadRosterIndex followed by WriteIndex. The functions
 * share gArchives, gGameMode, gCurrentHero and gHeroList. Archives opened here for a look are
 * closed again before an entry is put or deleted.
 */
#include "heroes/data/HeroStore.h"

#include "engine/archive/ArchiveBuilder.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/GameState.h"
#include "engine/core/HeroNames.h"
#include "engine/gfx/GraphicsDevice.h"
#include "heroes/data/HeroRoster.h"
#include "heroes/data/HeroTables.h"
#include "platform/fs/PlatformFileSystem.h"
#include "scenario/GameMode.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

uint8_t gHeroProgressCredited = 1;
GAME_STATE(gHeroProgressCredited);

namespace {

constexpr int32_t kEntryKindData = 0;
constexpr int32_t kBusyCursor = 5;
constexpr int32_t kNormalCursor = 1;
constexpr const char* kSavedGameKinds[] = {"CAMPAIGN", "MULTIPLAYER", "SINGLEPLAYER"};

// The end test follows the comparison, so it is reached only when both characters are equal: "ab"
// against "abc" already fails at the third pair, zero against 'c'. The casts matter because
// tolower is undefined for negative char values.
bool EqualIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
        if (*a == '\0') return true;
    }
}

// A hero name as a C string: a field without its terminator reads as its 19 characters.
std::string HeroName(const HeroRecord& hero) { return std::string(hero.name, strnlen(hero.name, kHeroNameSize - 1)); }

// Shows the busy cursor for the length of a scope, so every early return of the caller restores
// the normal one. The destructor sets the normal shape, not the one shown before, so an inner
// object would end the busy cursor of an outer one. Copying is barred because a copy's destructor
// would do the same.
class BusyCursor {
public:
    BusyCursor() {
        if (gGraphics != nullptr) gGraphics->SetCursorShape(kBusyCursor);
    }
    ~BusyCursor() {
        if (gGraphics != nullptr) gGraphics->SetCursorShape(kNormalCursor);
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

bool WriteIndex(const char* archive, const HeroRosterIndex& index, bool deleteOld) {
    std::vector<uint8_t> image(kHeroRosterIndexSize);
    index.Encode(image.data());
    return HeroStore::PutStagedEntry(archive, kHeroRosterIndexEntry, image.data(), image.size(), deleteOld);
}

// The line listing entry among the index's first count lines, ignoring case; -1 when none does.
int32_t FindLine(const HeroRosterIndex& index, const char* entry) {
    for (int32_t i = 0; i < index.count; ++i) {
        char line[kHeroRosterLineSize + 1] = {};
        // A line may fill all 256 bytes without a terminator; the zeroed extra byte of the buffer
        // ends the string in that case.
        std::memcpy(line, index.lines[i], kHeroRosterLineSize);
        if (EqualIgnoringCase(line, entry)) return i;
    }
    return -1;
}

void RemoveLine(HeroRosterIndex& index, int32_t line) {
    for (int32_t i = line; i + 1 < index.count; ++i) std::memcpy(index.lines[i], index.lines[i + 1], kHeroRosterLineSize);
    if (index.count > 0) std::memset(index.lines[index.count - 1], 0, kHeroRosterLineSize);
    --index.count;
}

// A hero archive the player removed is made again, empty, so new heroes can still be stored.
bool EnsureArchive(const char* archive) {
    if (PlatformFileExists(archive)) return true;
    return ArchiveBuilder().WriteTo(archive);
}

// False covers an absent entry as well as a failed open or deletion, so the result alone does not
// tell them apart.
bool DeleteEntryIfPresent(const char* archive, const char* entry) {
    if (gArchives == nullptr) return false;
    if (gArchives->OpenArchive(archive, false, false) < 0) return false;
    const bool present = gArchives->HasEntry(archive, entry);
    gArchives->CloseArchive(archive);
    return present && gArchives->DeleteEntry(archive, entry);
}

}  // namespace

bool IsHeroProgressCredited() { return gHeroProgressCredited != 0; }
void SetHeroProgressCredited(uint8_t flag) { gHeroProgressCredited = flag; }

const char* HeroStore::ModeArchive() { return gGameMode == kGameModeCampaign ? kCampaignHeroArchive : kHeroArchive; }

void HeroStore::EntryName(const HeroRecord& hero, char* out, size_t outSize) {
    std::snprintf(out, outSize, "%s%s", HeroName(hero).c_str(), kHeroEntrySuffix);
}

void HeroStore::SavedGamesFolder(const char* heroName, char* out, size_t outSize) {
    // An empty out is the sign for "no folder", and callers test out[0] before they touch the
    // disk.
    if (outSize == 0) return;
    out[0] = '\0';
    std::string name = heroName != nullptr ? std::string(heroName, strnlen(heroName, kHeroNameSize - 1)) : "";
    SanitiseFileName(name);
    // An empty name would stand for the folder of every hero's saved games.
    if (name.empty()) return;
    std::snprintf(out, outSize, "%s\\%s", kSavedGamesFolder, name.c_str());
}

bool HeroStore::PutStagedEntry(const char* archive, const char* entry, const uint8_t* bytes, size_t size,
                               bool deleteOld) {
    if (gArchives == nullptr) return false;
    (void)PlatformCreateFolder(kHeroStagingFolder);
    const std::string staged = std::string(kHeroStagingFolder) + "\\" + entry;
    FILE* file = PlatformFopen(staged.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes, 1, size, file) == size;
    // Buffered bytes may reach the disk only at the close, so a full disk can show up here
    // although fwrite succeeded.
    const bool closed = std::fclose(file) == 0;
    bool stored = false;
    if (written && closed) {
        // The old entry goes only once the staged file is complete; a failed stage leaves the
        // archive as it was.
        if (deleteOld) (void)DeleteEntryIfPresent(archive, entry);
        // The file was opened by its relative path, but the archive is given the path with the
        // game root in front.
        const std::string source = std::string(kGameRoot) + "\\" + staged;
        stored = gArchives->PutEntry(archive, source.c_str(), kEntryKindData, true, true);
    }
    (void)PlatformDeleteFile(staged.c_str());
    return stored;
}

HeroStoreResult HeroStore::WriteNewHero(const HeroRecord& hero) {
    const char* archive = ModeArchive();
    if (!EnsureArchive(archive)) return HeroStoreResult::kWriteFailed;
    // Room for 19 name characters, the four of the suffix and the terminator.
    char entry[kHeroNameSize + 8];
    EntryName(hero, entry, sizeof entry);

    auto index = std::make_unique<HeroRosterIndex>();
    bool present = false;
    if (!ReadRosterIndex(archive, *index, present)) {
        // An absent index starts as an empty list, but a damaged one stops the store: writing a
        // fresh index over it would drop the lines of all other heroes.
        if (present) return HeroStoreResult::kIndexDamaged;
        std::memset(index.get(), 0, sizeof *index);
    }
    const int32_t line = FindLine(*index, entry);
    // A full list refuses only a new name. A hero whose entry is already listed needs no further
    // line and is stored even at 256.
    if (line < 0 && index->count >= kHeroRosterLineCount) return HeroStoreResult::kListFull;

    uint8_t image[kHeroRecordSize];
    hero.Encode(image);
    if (!PutStagedEntry(archive, entry, image, sizeof image, true)) return HeroStoreResult::kWriteFailed;
    // The line is already there, so the index stays untouched and the hero keeps its position.
    if (line >= 0) return HeroStoreResult::kStored;
    // Lines count from 0, so with count 3 the new name goes to lines[3] and count becomes 4.
    std::snprintf(index->lines[index->count], kHeroRosterLineSize, "%s", entry);
    ++index->count;
    return WriteIndex(archive, *index, present) ? HeroStoreResult::kStored : HeroStoreResult::kWriteFailed;
}

// Looks for the entry itself and not for its index line. The entry name stays the same, so the
// index needs no change.
bool HeroStore::ReplaceHero(const HeroRecord& hero) {
    const char* archive = ModeArchive();
    char entry[kHeroNameSize + 8];
    EntryName(hero, entry, sizeof entry);
    if (gArchives == nullptr || gArchives->OpenArchive(archive, false, false) < 0) return false;
    const bool stored = gArchives->HasEntry(archive, entry);
    gArchives->CloseArchive(archive);
    if (!stored) return false;
    uint8_t image[kHeroRecordSize];
    hero.Encode(image);
    return PutStagedEntry(archive, entry, image, sizeof image, true);
}

void HeroStore::SaveCurrentHero() {
    BusyCursor busy;
    HeroRecord& hero = gCurrentHero;
    // Keeps the table lookup in range: level -2 reads row 0 and level 60 reads row 50. The hero's
    // own level is not changed.
    const int32_t level = hero.level < 0 ? 0 : (hero.level > kHeroMaxLevel ? kHeroMaxLevel : hero.level);
    // Sets the experience at which the level begins, so a level 5 hero goes back to 80. The table
    // ends at 15000, which fits the 16-bit field.
    hero.experience = static_cast<int16_t>(gHeroLevelExperience[static_cast<size_t>(level)]);
    if (hero.gamesPlayed == 0) hero.gamesPlayed = 1;
    // Games played never stay below games won: 0 played and 3 won becomes 1 by the line above,
    // then 3 here.
    if (hero.gamesPlayed < hero.gamesWon) hero.gamesPlayed = hero.gamesWon;
    char entry[kHeroNameSize + 8];
    EntryName(hero, entry, sizeof entry);
    // Names the archive directly, whatever the game mode. The changes to gCurrentHero above remain
    // even when nothing is stored.
    if (gArchives == nullptr || gArchives->OpenArchive(kHeroArchive, false, false) < 0) return;
    const bool stored = gArchives->HasEntry(kHeroArchive, entry);
    gArchives->CloseArchive(kHeroArchive);
    if (!stored) return;
    uint8_t image[kHeroRecordSize];
    hero.Encode(image);
    (void)PutStagedEntry(kHeroArchive, entry, image, sizeof image, true);
}

void HeroStore::DeleteCurrentHero() {
    BusyCursor busy;
    char entry[kHeroNameSize + 8];
    EntryName(gCurrentHero, entry, sizeof entry);
    (void)DeleteEntryIfPresent(kHeroArchive, entry);
    auto index = std::make_unique<HeroRosterIndex>();
    bool present = false;
    // The saved games go last: if the index cannot be read, or no line names the hero or the index
    // cannot be stored, they are left in place.
    if (!ReadRosterIndex(kHeroArchive, *index, present)) return;
    if (!RemoveRosterLine(kHeroArchive, *index, entry)) return;
    DeleteSavedGames(gCurrentHero.name);
}

bool HeroStore::ReadRosterIndex(const char* archive, HeroRosterIndex& index, bool& present) {
    present = false;
    if (gArchives == nullptr || gArchives->OpenArchive(archive, false, false) < 0) return false;
    // Set before the content is checked, which lets the caller tell a damaged index from an absent
    // one. An archive that cannot be opened counts as absent.
    present = gArchives->HasEntry(archive, kHeroRosterIndexEntry);
    bool good = false;
    if (present) {
        const int32_t handle = gArchives->OpenEntry(archive, kHeroRosterIndexEntry);
        if (handle >= 0) {
            std::vector<uint8_t> image(kHeroRosterIndexSize);
            // The size is compared first, so the read into the fixed buffer happens only for an
            // entry of exactly that size with a good checksum.
            good = gArchives->GetEntrySize(handle) == kHeroRosterIndexSize && gArchives->VerifyEntry(handle) &&
                   gArchives->ReadEntry(handle, image.data(), kHeroRosterIndexSize) == kHeroRosterIndexSize;
            gArchives->CloseEntry(handle);
            if (good) {
                HeroRosterIndex::Decode(image.data(), index);
                // FindLine and RemoveLine use count as their loop bound, so it must be checked
                // here. The caller's index is already overwritten when this test fails.
                good = index.count >= 0 && index.count <= kHeroRosterLineCount;
            }
        }
    }
    gArchives->CloseArchive(archive);
    return good;
}

bool HeroStore::RemoveRosterLine(const char* archive, HeroRosterIndex& index, const char* entry) {
    const int32_t line = FindLine(index, entry);
    if (line < 0) return false;
    // The caller's index loses the line even when the write that follows fails.
    RemoveLine(index, line);
    return WriteIndex(archive, index, true);
}

void HeroStore::DeleteSavedGames(const char* heroName) {
    char folder[64];
    SavedGamesFolder(heroName, folder, sizeof folder);
    if (folder[0] == '\0' || gPlatformFiles == nullptr) return;
    for (const char* kind : kSavedGameKinds) {
        const std::string sub = std::string(folder) + "\\" + kind;
        // The search gives bare file names, so the folder is put in front again for the deletion.
        // Folders are removed from the inside out, the hero's own last.
        for (const std::string& name : gPlatformFiles->FindFiles((sub + "\\*.KSV").c_str())) {
            (void)PlatformDeleteFile((sub + "\\" + name).c_str());
        }
        (void)gPlatformFiles->RemoveFolder(sub.c_str());
    }
    (void)gPlatformFiles->RemoveFolder(folder);
}

void WritePreselectedHero(const char* name) {
    const char* path = gGameMode == kGameModeCampaign ? kCampaignHeroFile : kPreselectedHeroFile;
    FILE* file = PlatformFopen(path, "wb");
    if (file == nullptr) return;
    // Opening has already emptied the file, so a null name leaves it empty, which reads back as no
    // choice.
    if (name != nullptr) std::fputs(name, file);
    std::fclose(file);
}

bool CheckSavedGamesFolder(const char* name) {
    if (name == nullptr) return true;
    std::string wanted(name, strnlen(name, kHeroNameSize - 1));
    std::string wantedSafe = wanted;
    SanitiseFileName(wantedSafe);
    // Relies on gHeroList being loaded; an empty list finds no duplicates. The second comparison
    // catches different names that sanitise to the same folder.
    for (const HeroListNode* node = gHeroList; node != nullptr; node = node->next) {
        std::string listed = HeroName(node->hero);
        if (EqualIgnoringCase(listed.c_str(), wanted.c_str())) return true;
        SanitiseFileName(listed);
        if (EqualIgnoringCase(listed.c_str(), wantedSafe.c_str())) return true;
    }
    char folder[64];
    HeroStore::SavedGamesFolder(name, folder, sizeof folder);
    if (folder[0] == '\0' || gPlatformFiles == nullptr) return true;
    // A folder left behind by an earlier hero of that name is no reason to refuse it.
    if (gPlatformFiles->IsFolder(folder)) return false;
    (void)gPlatformFiles->CreateFolder(kSavedGamesFolder);
    // A trial run: the folder is made only to learn whether it can be, then removed again.
    if (!gPlatformFiles->CreateFolder(folder)) return true;
    (void)gPlatformFiles->RemoveFolder(folder);
    return false;
}

namespace {

// The name of the first line, without its trailing tabs, line ends and spaces; empty when the
// file cannot be read.
void ReadPreselectedName(char (&name)[kPreselectedNameLength + 1]) {
    name[0] = 0;
    FILE* file = PlatformFopen(kPreselectedHeroFile, "r");
    if (!file) return;
    // The buffer size limits the read to 79 characters. After a failed read the content is not
    // dependable, so it is reset.
    if (!std::fgets(name, sizeof name, file)) name[0] = 0;
    std::fclose(file);
    size_t length = std::strlen(name);
    // "Anna \r\n" becomes "Anna", and a line of blanks becomes empty. Leading blanks stay.
    while (length > 0) {
        const char last = name[length - 1];
        if (last != '\t' && last != '\n' && last != '\r' && last != ' ') break;
        name[--length] = 0;
    }
}

}  // namespace

bool LoadPreselectedHero(HeroRecord& out) {
    char name[kPreselectedNameLength + 1];
    ReadPreselectedName(name);

    out = HeroRecord{};
    // Replaces the global list and frees it below, so node pointers taken before this call must
    // not be used afterwards.
    HeroRoster::LoadHeroList();
    const bool found = gHeroList != nullptr;
    if (found) {
        // An empty line names no hero, not a hero stored without a name.
        if (name[0] == 0) {
            out = gHeroList->hero;
        } else {
            // The result can be ignored: FindHeroByName copies the first hero before it searches,
            // so an unknown name leaves that hero in out.
            FindHeroByName(name, out);
        }
    }
    HeroRoster::FreeHeroList();
    return found;
}

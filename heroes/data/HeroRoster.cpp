/*
 * Keeps the list of stored heroes that the player can choose from, as a linked list built from the
 * roster index of the current mode's archive. LoadHeroList reads the index, then one record per
 * line, and in a campaign also the progress, whose chapter snapshot replaces the stored hero. The
 * lookups walk that list, so they find nothing until it is loaded, and positions count its nodes
 * rather than index lines. DeleteHero changes the archive and leaves the list's nodes as they are;
 * loading again brings the list up to date.
 */
#include "heroes/data/HeroRoster.h"

#include "engine/archive/ArchiveManager.h"
#include "heroes/data/CampaignDefinition.h"
#include "heroes/data/CampaignProgress.h"
#include "heroes/data/HeroStore.h"
#include "platform/fs/PlatformFileSystem.h"
#include "scenario/GameMode.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

// The list owns its nodes and their progress; FreeHeroList releases both, so pointers from NodeAt
// end with it.
HeroListNode* gHeroList = nullptr;

namespace {

HeroRosterIndex gRosterIndex = {};
// Can be below the index's count, since lines without a readable hero are skipped: five lines with
// one empty give 4.
int32_t gListLength = 0;

// Compares at most limit characters, so fields without a terminator can be passed as long as limit
// fits them.
bool NamesEqualIgnoringCase(const char* a, const char* b, size_t limit) {
    for (size_t i = 0; i < limit; ++i) {
        // tolower takes only unsigned char values or EOF; a plain char above 127 could arrive
        // negative.
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        if (std::tolower(ca) != std::tolower(cb)) return false;
        // The characters matched, so both strings end here.
        if (ca == 0) return true;
    }
    return true;
}

// Reads and checks the open archive's "data.dat" into gRosterIndex. The index comes from a file:
// a failed checksum, a short entry or a count outside 0-256 reject it whole.
bool ReadRosterIndex(const char* archive) {
    if (!gArchives->HasEntry(archive, kHeroRosterIndexEntry)) return false;
    const int32_t handle = gArchives->OpenEntry(archive, kHeroRosterIndexEntry);
    if (handle < 0) return false;
    // A failed check skips the read but still reaches CloseEntry.
    bool good = gArchives->VerifyEntry(handle);
    std::vector<uint8_t> image(kHeroRosterIndexSize);
    if (good) good = gArchives->ReadEntry(handle, image.data(), kHeroRosterIndexSize) == kHeroRosterIndexSize;
    gArchives->CloseEntry(handle);
    if (!good) return false;
    HeroRosterIndex::Decode(image.data(), gRosterIndex);
    if (gRosterIndex.count < 0 || gRosterIndex.count > kHeroRosterLineCount) {
        // The index has already been overwritten at this point, so the count is zeroed to stop
        // anyone from walking the rejected lines.
        gRosterIndex.count = 0;
        return false;
    }
    return true;
}

// A hero entry shorter than a record is treated like a missing one.
HeroListNode* ReadHeroNode(const char* archive, const char* entryName) {
    const int32_t handle = gArchives->OpenEntry(archive, entryName);
    if (handle < 0) return nullptr;
    uint8_t image[kHeroRecordSize];
    const bool read = gArchives->ReadEntry(handle, image, kHeroRecordSize) == kHeroRecordSize;
    gArchives->CloseEntry(handle);
    if (!read) return nullptr;
    // Value-initialised, so next is null and the node can end the list as it is.
    HeroListNode* node = new (std::nothrow) HeroListNode{};
    if (!node) return nullptr;
    node->hero = HeroRecord::Decode(image);
    node->progress = nullptr;
    // Readers treat the name as a C string.
    node->hero.name[kHeroNameSize - 1] = 0;
    return node;
}

}  // namespace

void HeroRosterIndex::Encode(uint8_t out[kHeroRosterIndexSize]) const {
    // The count goes out lowest byte first, so 256 is stored as 00 01 00 00; the lines follow as
    // raw text.
    const uint32_t bits = static_cast<uint32_t>(count);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * i));
    std::memcpy(out + 4, lines, sizeof lines);
}

void HeroRosterIndex::Decode(const uint8_t in[kHeroRosterIndexSize], HeroRosterIndex& out) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(in[i]) << (8 * i);
    out.count = static_cast<int32_t>(bits);
    std::memcpy(out.lines, in + 4, sizeof out.lines);
}

namespace {

// The hero's campaign progress entry "<name>RazurAdErov.chd"; null when it is missing or short.
CampaignProgress* ReadProgress(const char* archive, const HeroRecord& hero) {
    // Room for 19 name characters, the campaign name and the suffix.
    char entry[kHeroNameSize + 32];
    std::snprintf(entry, sizeof entry, "%.*s%s%s", kHeroNameSize - 1, hero.name, kCampaignName,
                  kCampaignProgressSuffix);
    if (!gArchives->HasEntry(archive, entry)) return nullptr;
    const int32_t handle = gArchives->OpenEntry(archive, entry);
    if (handle < 0) return nullptr;
    std::vector<uint8_t> image(kCampaignProgressSize);
    const bool read = gArchives->ReadEntry(handle, image.data(), kCampaignProgressSize) == kCampaignProgressSize;
    gArchives->CloseEntry(handle);
    // The caller treats null as no progress and keeps the hero from its own entry.
    if (!read) return nullptr;
    auto* progress = new (std::nothrow) CampaignProgress(CampaignProgress::Decode(image.data()));
    if (progress != nullptr) {
        // A snapshot may take the place of the node's hero, so its name needs the same forced
        // terminator.
        for (CampaignChapterProgress& chapter : progress->chapters) chapter.snapshot.name[kHeroNameSize - 1] = 0;
    }
    return progress;
}

}  // namespace

namespace HeroRoster {

void LoadHeroList() {
    // Loading again replaces the list rather than appending a second copy of every hero.
    FreeHeroList();
    // The early returns below then leave an empty index beside the empty list.
    std::memset(&gRosterIndex, 0, sizeof gRosterIndex);
    if (!gArchives) return;

    const bool campaign = gGameMode == kGameModeCampaign;
    if (campaign && !LoadCampaignDefinition()) return;
    const char* archive = campaign ? kCampaignHeroArchive : kHeroArchive;
    if (gArchives->OpenArchive(archive, false, false) < 0) return;

    if (ReadRosterIndex(archive)) {
        // Points at the link to fill next, first the head and then the last node's next, so heroes
        // keep the index's order without a special case for the first.
        HeroListNode** tail = &gHeroList;
        for (int32_t i = 0; i < gRosterIndex.count; ++i) {
            const char* line = gRosterIndex.lines[i];
            // A line must end within its own field before it can be used as an entry name;
            // unterminated and empty ones are passed over.
            if (std::memchr(line, 0, kHeroRosterLineSize) == nullptr || *line == 0) continue;
            HeroListNode* node = ReadHeroNode(archive, line);
            if (!node) continue;
            if (campaign) {
                node->progress = ReadProgress(archive, node->hero);
                // A chapter outside the six (a finished campaign or a damaged entry) keeps the
                // stored hero.
                if (node->progress != nullptr && node->progress->ValidChapter() >= 0) {
                    // Copied by value, so the node's hero doesn't depend on the progress
                    // afterwards. With currentChapter 2, the hero shown is the one that began the
                    // third chapter.
                    node->hero = node->progress->chapters[node->progress->ValidChapter()].snapshot;
                }
            }
            *tail = node;
            tail = &node->next;
            ++gListLength;
        }
    }
    gArchives->CloseArchive(archive);
}

void FreeHeroList() {
    while (gHeroList) {
        // Saved first, because the node that holds the link is deleted before the step.
        HeroListNode* next = gHeroList->next;
        delete gHeroList->progress;
        delete gHeroList;
        gHeroList = next;
    }
    gListLength = 0;
}

const HeroRosterIndex& Index() { return gRosterIndex; }

int32_t ListLength() { return gListLength; }

// Counts from 0 and gives null for a negative index, an empty list or a position past the end.
HeroListNode* NodeAt(int32_t index) {
    if (index < 0) return nullptr;
    HeroListNode* node = gHeroList;
    for (int32_t i = 0; node != nullptr && i < index; ++i) node = node->next;
    return node;
}

// Gathers what exists while the archive is open, closes it, and only then deletes entries and the
// roster line. Failed deletions are ignored and don't stop the later steps.
void DeleteHero(const HeroRecord& hero) {
    if (gArchives == nullptr) return;
    const bool campaign = gGameMode == kGameModeCampaign;
    const char* archive = HeroStore::ModeArchive();
    char entry[kHeroNameSize + 8];
    HeroStore::EntryName(hero, entry, sizeof entry);
    char progressEntry[kHeroNameSize + 32];
    std::snprintf(progressEntry, sizeof progressEntry, "%.*s%s%s", kHeroNameSize - 1, hero.name, kCampaignName,
                  kCampaignProgressSuffix);

    if (gArchives->OpenArchive(archive, false, false) < 0) return;
    const bool hasHero = gArchives->HasEntry(archive, entry);
    const bool hasProgress = campaign && gArchives->HasEntry(archive, progressEntry);
    std::unique_ptr<HeroRosterIndex> index;
    // ReadRosterIndex fills the shared gRosterIndex, so the removal below works on a separate
    // copy. The copy is on the heap, as the index holds 256 lines.
    if (ReadRosterIndex(archive)) index = std::make_unique<HeroRosterIndex>(gRosterIndex);
    gArchives->CloseArchive(archive);

    if (hasHero) (void)gArchives->DeleteEntry(archive, entry);
    if (hasProgress) (void)gArchives->DeleteEntry(archive, progressEntry);
    // With no readable index there is no line to remove, and the saved games are kept too.
    if (!index) return;
    // The line naming the hero's entry goes, not the line at its place in the list: lines the
    // list skipped would make the two differ.
    (void)HeroStore::RemoveRosterLine(archive, *index, entry);
    HeroStore::DeleteSavedGames(hero.name);
}

// Returns a position for NodeAt. A result of 0 means either the first hero or no usable match, so
// the caller can't tell the two apart.
int32_t SelectPreselectedHero() {
    const bool campaign = gGameMode == kGameModeCampaign;
    FILE* file = PlatformFopen(campaign ? kCampaignHeroFile : kPreselectedHeroFile, "r");
    if (file == nullptr) return 0;
    char name[kPreselectedNameLength + 1] = {};
    // An empty file or a failed read becomes an empty name, which ends in position 0 below.
    if (!std::fgets(name, sizeof name, file)) name[0] = 0;
    std::fclose(file);
    // Cuts at the first line ending of either kind; without one, strcspn gives the full length and
    // the name is unchanged.
    name[std::strcspn(name, "\r\n")] = 0;
    if (name[0] == 0) return 0;
    int32_t position = 0;
    for (const HeroListNode* node = gHeroList; node != nullptr; node = node->next, ++position) {
        // In a campaign the name is matched against the first chapter's snapshot, not the current
        // chapter's that the node shows.
        const HeroRecord& hero =
            campaign && node->progress != nullptr ? node->progress->chapters[0].snapshot : node->hero;
        if (NamesEqualIgnoringCase(hero.name, name, kHeroNameSize)) return position;
    }
    return 0;
}

}  // namespace HeroRoster

// Ignores case and takes the first match in list order.
bool FindHeroByName(const char* name, HeroRecord& out) {
    if (!gHeroList) return false;
    // The first hero serves as a fallback: when the name is null or unknown, out holds it although
    // the result is false. With an empty list out is untouched.
    out = gHeroList->hero;
    if (!name) return false;
    for (const HeroListNode* node = gHeroList; node; node = node->next) {
        if (NamesEqualIgnoringCase(node->hero.name, name, kHeroNameSize)) {
            out = node->hero;
            return true;
        }
    }
    return false;
}

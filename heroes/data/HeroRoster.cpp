#include "heroes/data/HeroRoster.h"

#include "engine/archive/ArchiveManager.h"
#include "scenario/GameMode.h"

#include <cctype>
#include <cstring>
#include <new>
#include <vector>

HeroListNode* gHeroList = nullptr;

namespace {


HeroRosterIndex gRosterIndex = {};
int32_t gListLength = 0;

bool NamesEqualIgnoringCase(const char* a, const char* b, size_t limit) {
    for (size_t i = 0; i < limit; ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        if (std::tolower(ca) != std::tolower(cb)) return false;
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
    bool good = gArchives->VerifyEntry(handle);
    std::vector<uint8_t> image(kHeroRosterIndexSize);
    if (good) good = gArchives->ReadEntry(handle, image.data(), kHeroRosterIndexSize) == kHeroRosterIndexSize;
    gArchives->CloseEntry(handle);
    if (!good) return false;
    HeroRosterIndex::Decode(image.data(), gRosterIndex);
    if (gRosterIndex.count < 0 || gRosterIndex.count > kHeroRosterLineCount) {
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
    HeroListNode* node = new (std::nothrow) HeroListNode{};
    if (!node) return nullptr;
    node->hero = HeroRecord::Decode(image);
    // Readers treat the name as a C string.
    node->hero.name[kHeroNameSize - 1] = 0;
    return node;
}

}  // namespace

void HeroRosterIndex::Encode(uint8_t out[kHeroRosterIndexSize]) const {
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

void HeroRoster::LoadHeroList() {
    // Loading again replaces the list rather than appending a second copy of every hero.
    FreeHeroList();
    std::memset(&gRosterIndex, 0, sizeof gRosterIndex);
    if (!gArchives) return;

    const char* archive = gGameMode == kGameModeCampaign ? kCampaignHeroArchive : kHeroArchive;
    if (gArchives->OpenArchive(archive, false, false) < 0) return;

    if (ReadRosterIndex(archive)) {
        HeroListNode** tail = &gHeroList;
        for (int32_t i = 0; i < gRosterIndex.count; ++i) {
            const char* line = gRosterIndex.lines[i];
            if (std::memchr(line, 0, kHeroRosterLineSize) == nullptr || *line == 0) continue;
            HeroListNode* node = ReadHeroNode(archive, line);
            if (!node) continue;
            *tail = node;
            tail = &node->next;
            ++gListLength;
        }
    }
    gArchives->CloseArchive(archive);
}

void HeroRoster::FreeHeroList() {
    while (gHeroList) {
        HeroListNode* next = gHeroList->next;
        delete gHeroList;
        gHeroList = next;
    }
    gListLength = 0;
}

const HeroRosterIndex& HeroRoster::Index() { return gRosterIndex; }

int32_t HeroRoster::ListLength() { return gListLength; }

bool FindHeroByName(const char* name, HeroRecord& out) {
    if (!gHeroList) return false;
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

/*
 * Turns a campaign hero's progress into a fixed little-endian image and back, and moves that image
 * to and from the campaign hero archive. Encode and Decode share one set of offsets, so a field
 * has to move in both at once. Reading goes through gArchives directly, while writing hands a
 * finished image to HeroStore. The chapter and scenario indices are separate globals, which
 * reading or storing progress leaves alone.
 */
#include "heroes/data/CampaignProgress.h"

#include "engine/archive/ArchiveManager.h"
#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
#include "heroes/data/CampaignDefinition.h"
#include "heroes/data/HeroRoster.h"
#include "heroes/data/HeroStore.h"

#include <cstdio>
#include <cstring>
#include <vector>

CampaignProgress gCampaignProgress = {};
PROGRAM_STATE(gCampaignProgress);

namespace {

int32_t gChapterIndex = 0;
int32_t gScenarioIndex = 0;

// The image is a 4-byte head, six chapter blocks, then the current chapter: 4 + 6 * 5228 = 31372.
// Within a block the finished byte and the 12 scenario flags end at 13, so the 16-bit counters
// start at the even offset 14 and end at 38; the snapshot follows at 40.
constexpr int kChapterOffset = 4;
constexpr int kCurrentChapterOffset = 31372;
constexpr int kScenarioFlagsOffset = 1;
constexpr int kCountersOffset = 14;
constexpr int kSnapshotOffset = 40;

static_assert(kChapterOffset + kCampaignChapterCount * kCampaignChapterProgressSize == kCurrentChapterOffset);
static_assert(kSnapshotOffset + kHeroRecordSize == kCampaignChapterProgressSize);

}  // namespace

void CampaignProgress::Encode(uint8_t out[kCampaignProgressSize]) const {
    // Clearing first gives the gaps a fixed value: bytes 1-3 of the head, bytes 13, 38 and 39 of
    // each block and the last two of the image are not written below.
    std::memset(out, 0, kCampaignProgressSize);
    out[0] = campaignFinished;
    for (int c = 0; c < kCampaignChapterCount; ++c) {
        uint8_t* at = out + kChapterOffset + c * kCampaignChapterProgressSize;
        const CampaignChapterProgress& chapter = chapters[c];
        at[0] = chapter.finished;
        std::memcpy(at + kScenarioFlagsOffset, chapter.scenarioFinished, kCampaignScenarioSlots);
        for (int s = 0; s < kCampaignScenarioSlots; ++s) StoreI16(at + kCountersOffset + 2 * s, chapter.playCounters[s]);
        chapter.snapshot.Encode(at + kSnapshotOffset);
    }
    StoreI16(out + kCurrentChapterOffset, currentChapter);
}

CampaignProgress CampaignProgress::Decode(const uint8_t in[kCampaignProgressSize]) {
    CampaignProgress progress = {};
    progress.campaignFinished = in[0];
    for (int c = 0; c < kCampaignChapterCount; ++c) {
        const uint8_t* at = in + kChapterOffset + c * kCampaignChapterProgressSize;
        CampaignChapterProgress& chapter = progress.chapters[c];
        chapter.finished = at[0];
        std::memcpy(chapter.scenarioFinished, at + kScenarioFlagsOffset, kCampaignScenarioSlots);
        for (int s = 0; s < kCampaignScenarioSlots; ++s) chapter.playCounters[s] = LoadI16(at + kCountersOffset + 2 * s);
        chapter.snapshot = HeroRecord::Decode(at + kSnapshotOffset);
    }
    // Taken as stored, in range or not; ValidChapter does the checking when the value is used.
    progress.currentChapter = LoadI16(in + kCurrentChapterOffset);
    return progress;
}

CampaignProgress CampaignProgress::New(const HeroRecord& hero) {
    CampaignProgress progress = {};
    // With the hero in all six, the snapshot of a chapter not yet reached is still a full record.
    for (CampaignChapterProgress& chapter : progress.chapters) chapter.snapshot = hero;
    progress.currentChapter = 0;
    return progress;
}

int32_t CampaignProgress::ValidChapter() const {
    return currentChapter >= 0 && currentChapter < kCampaignChapterCount ? currentChapter : -1;
}

// Stops at the first unfinished slot and ignores later ones: flags 1, 1, 0, 1 give 2.
int32_t CampaignProgress::LeadingFinishedScenarios(int32_t chapter) const {
    if (chapter < 0 || chapter >= kCampaignChapterCount) return 0;
    int32_t count = 0;
    while (count < kCampaignScenarioSlots && chapters[chapter].scenarioFinished[count] != 0) ++count;
    return count;
}

void SetCampaignProgress(const CampaignProgress& progress) { gCampaignProgress = progress; }
int32_t GetCampaignChapterIndex() { return gChapterIndex; }
int32_t GetCampaignScenarioIndex() { return gScenarioIndex; }
void SetCampaignChapterIndex(int32_t index) { gChapterIndex = index; }
void SetCampaignScenarioIndex(int32_t index) { gScenarioIndex = index; }

void CampaignProgressEntryName(const HeroRecord& hero, char* out, size_t outSize) {
    // The precision caps the name at 19 characters, so a name that fills its field without a
    // terminator is not read past the end.
    std::snprintf(out, outSize, "%.*s%s%s", kHeroNameSize - 1, hero.name, kCampaignName, kCampaignProgressSuffix);
}

bool ReadCampaignProgress(const HeroRecord& hero, CampaignProgress& out) {
    if (gArchives == nullptr || gArchives->OpenArchive(kCampaignHeroArchive, false, false) < 0) return false;
    char entry[kHeroNameSize + 32];
    CampaignProgressEntryName(hero, entry, sizeof entry);
    bool read = false;
    if (gArchives->HasEntry(kCampaignHeroArchive, entry)) {
        const int32_t handle = gArchives->OpenEntry(kCampaignHeroArchive, entry);
        if (handle >= 0) {
            std::vector<uint8_t> image(kCampaignProgressSize);
            // Only a full-length read counts; after a shorter one, out keeps what the caller had
            // in it.
            read = gArchives->ReadEntry(handle, image.data(), kCampaignProgressSize) == kCampaignProgressSize;
            gArchives->CloseEntry(handle);
            if (read) out = CampaignProgress::Decode(image.data());
        }
    }
    // Reached whether or not the entry was found, to balance the open above.
    gArchives->CloseArchive(kCampaignHeroArchive);
    return read;
}

bool WriteCampaignProgress(const HeroRecord& hero, const CampaignProgress& progress) {
    char entry[kHeroNameSize + 32];
    CampaignProgressEntryName(hero, entry, sizeof entry);
    std::vector<uint8_t> image(kCampaignProgressSize);
    progress.Encode(image.data());
    return HeroStore::PutStagedEntry(kCampaignHeroArchive, entry, image.data(), image.size(), true);
}

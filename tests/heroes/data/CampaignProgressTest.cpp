// Campaign progress: its stored image, a new progress, and the roster's campaign list, which
// shows each hero as its current chapter's snapshot.

#include "engine/core/ShellState.h"
#include "heroes/data/CampaignDefinition.h"
#include "heroes/data/CampaignProgress.h"
#include "heroes/data/HeroTables.h"

#include "tests/heroes/data/HeroStoreFixture.h"

namespace {

using CampaignProgressTest = HeroStoreFixture;

// Encode gets only a bare pointer, so the buffer must already have the full stored size before the
// call.
std::vector<uint8_t> ProgressImage(const CampaignProgress& progress) {
    std::vector<uint8_t> image(kCampaignProgressSize);
    progress.Encode(image.data());
    return image;
}

}  // namespace

TEST_F(CampaignProgressTest, ImageKeepsEveryFieldAtItsOffset) {
    CampaignProgress progress = CampaignProgress::New(MakeHero("Wren", 2));
    progress.campaignFinished = 1;
    // -1 stands for no valid chapter. Stored little-endian it is all 0xFF bytes, which is what the
    // check at offset 31372 looks for: 4 + 6 * 5228, just behind the six chapters.
    progress.currentChapter = -1;
    progress.chapters[5].finished = 1;
    progress.chapters[5].scenarioFinished[11] = 1;
    progress.chapters[3].playCounters[2] = 0x0102;
    const std::vector<uint8_t> image = ProgressImage(progress);
    EXPECT_EQ(image[0], 1);
    EXPECT_EQ(image[4 + 5 * 5228], 1);
    EXPECT_EQ(image[4 + 5 * 5228 + 1 + 11], 1);
    // A chapter's counters start at its byte 14 and take two bytes each, so counter 2 lies at 14 +
    // 4. Its low byte comes first, so 0x0102 shows 0x02 here.
    EXPECT_EQ(image[4 + 3 * 5228 + 14 + 4], 0x02);
    EXPECT_EQ(image[31372], 0xFF);
    // Chapter 2 was never touched above, so the name in its snapshot can only come from New. The
    // snapshot starts at byte 40 of the chapter and the name at byte 8 of the hero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[4 + 2 * 5228 + 40 + 8])), "Wren");
    const CampaignProgress back = CampaignProgress::Decode(image.data());
    // Encoding the decoded progress again compares the whole image, including the fields without a
    // check of their own.
    EXPECT_EQ(ProgressImage(back), image);
    EXPECT_EQ(back.ValidChapter(), -1);
    // Every chapter of a new progress holds the same hero.
    for (const CampaignChapterProgress& chapter : CampaignProgress::New(MakeHero("Yara")).chapters) {
        EXPECT_STREQ(chapter.snapshot.name, "Yara");
    }
    progress.currentChapter = 2;
    progress.chapters[2].scenarioFinished[0] = progress.chapters[2].scenarioFinished[1] = 1;
    progress.chapters[2].scenarioFinished[3] = 1;
    // Scenarios 0, 1 and 3 are finished, but the count stops at the gap at 2, so the answer is 2
    // and not 3. Chapter 7 does not exist and counts 0.
    EXPECT_EQ(progress.LeadingFinishedScenarios(2), 2);
    EXPECT_EQ(progress.LeadingFinishedScenarios(7), 0);
}

TEST_F(CampaignProgressTest, TheCampaignListShowsTheHeroOfItsCurrentChapter) {
    std::vector<uint8_t> definition(kCampaignDefinitionSize, 0);
    definition[58846] = 5;
    mFolder.Write(std::string(gLanguageFolder) + kCampaignDefinitionFile,
                  std::string(definition.begin(), definition.end()));

    HeroRecord wren = MakeHero("Wren", 1);
    HeroRecord later = wren;
    later.level = 7;
    CampaignProgress progress = CampaignProgress::New(wren);
    // Only this snapshot has level 7. The stored hero and the other chapters keep level 1, so a
    // listed level of 7 proves that the current chapter was used.
    progress.chapters[1].snapshot = later;
    progress.currentChapter = 1;
    CampaignProgress damaged = CampaignProgress::New(MakeHero("Yara", 4));
    damaged.currentChapter = 9;

    ArchiveBuilder builder;
    AddStoreEntry(builder, "Wren.hro", HeroImage(wren));
    AddStoreEntry(builder, "WrenRazurAdErov.chd", ProgressImage(progress));
    AddStoreEntry(builder, "Yara.hro", HeroImage(MakeHero("Yara", 4)));
    AddStoreEntry(builder, "YaraRazurAdErov.chd", ProgressImage(damaged));
    AddStoreEntry(builder, "Zed.hro", HeroImage(MakeHero("Zed", 6)));
    AddStoreEntry(builder, kHeroRosterIndexEntry, IndexImage({"Wren.hro", "Yara.hro", "Zed.hro"}));
    ASSERT_TRUE(builder.WriteTo(kCampaignHeroArchive));

    // The mode must be set before the load, because it decides which archive the list is read
    // from.
    gGameMode = kGameModeCampaign;
    HeroRoster::LoadHeroList();
    ASSERT_EQ(ListedNames(), (std::vector<std::string>{"Wren", "Yara", "Zed"}));
    EXPECT_EQ(HeroRoster::NodeAt(0)->hero.level, 7);
    ASSERT_NE(HeroRoster::NodeAt(0)->progress, nullptr);
    // A chapter outside the six keeps the stored hero; a hero without progress has none.
    EXPECT_EQ(HeroRoster::NodeAt(1)->hero.gamesWon, 4);
    EXPECT_EQ(HeroRoster::NodeAt(2)->progress, nullptr);
    EXPECT_EQ(gCampaignDefinition.HeroRace(), 5);

    // Without the definition the campaign list stays empty.
    std::remove(mFolder.Native(std::string(gLanguageFolder) + kCampaignDefinitionFile).c_str());
    // The archive is still in place, so only the removed definition can empty the list, and the
    // nodes of the first load must go as well.
    HeroRoster::LoadHeroList();
    EXPECT_EQ(gHeroList, nullptr);
}

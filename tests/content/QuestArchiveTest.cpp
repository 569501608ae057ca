/*
 * Builds quest files from the kit's text sources and checks them through the game's own QuestFile
 * parser, at raw byte offsets, and by what the builder refuses. The shipped sources are read from
 * the content folder, while the other builder tests start from one small valid quest held as text.
 * That quest is extended to test where fields are stored, and altered in one place at a time to
 * test refusals. The archive test covers only the number of entries written.
 */
#include "content/kit/ContentBuild.h"
#include "content/kit/ContentKit.h"
#include "content/kit/QuestArchiveWriter.h"
#include "content/kit/StartupArchives.h"
#include "rules/SideRecord.h"
#include "rules/TechTree.h"
#include "world/QuestFile.h"
#include "world/QuestRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Reads and encodes the source of one site. Failures are recorded without stopping, so the bytes
// may come back empty or incomplete; the caller must check their size before parsing them.
std::vector<uint8_t> BuildShipped(const char* site) {
    ContentBuild build(ContentSourceFolder());
    std::string source;
    const std::string relative = std::string(kQuestSourceFolder) + "/" + site + ".txt";
    EXPECT_TRUE(build.ReadSource(relative, source)) << relative;
    std::vector<uint8_t> bytes;
    std::vector<std::string> errors;
    EXPECT_TRUE(BuildQuestFile(source, relative, bytes, errors)) << (errors.empty() ? "" : errors[0]);
    return bytes;
}

// The field is a fixed buffer that text may fill to its last byte, so the length is bounded by the
// buffer size instead of relying on a terminating zero.
bool HasName(const char* field, size_t size) {
    return std::string(field, strnlen(field, size)).find("~NAME~") != std::string::npos;
}

// A valid quest with the parts its resource goal requires. It ends with a line break so that
// further lines can be appended to it. The refusal test looks for pieces of this text by exact
// match, such as "G\t50" or "rest\t90\n", so a change here must be carried over to those cases.
constexpr const char* kMinimalQuest =
    "quest\n"
    "title\tThe Toll of ~NAME~\n"
    "time\t60\n"
    "rest\t90\n"
    "naming\t0\n"
    "text\toffer\tPay ~NAME~.\n"
    "text\tprogress\tStill.\n"
    "text\tmet\tDone.\n"
    "text\tat-once\tAt once.\n"
    "text\treminder\tPay.\n"
    "goal\tresource\tG\t50\n"
    "give\tresources\t1\t2\t3\t4\n"
    "races\t100\n";

// Expects the build to fail and returns the errors, so that the caller can also require that a
// reason was given.
std::vector<std::string> Refusals(const std::string& source) {
    std::vector<uint8_t> bytes;
    std::vector<std::string> errors;
    EXPECT_FALSE(BuildQuestFile(source, "q.txt", bytes, errors));
    return errors;
}

}  // namespace

// Every shipped file is a whole quest file the game accepts, with the goal and reward kinds the
// sites are meant to offer, a resource goal first (the tutorial's quick quest) and the giver's
// name in every quest.
TEST(QuestArchiveTest, ShippedFilesHoldTheQuestKindsTheSitesOffer) {
    // FindTechEntry is used below for build goals, so the tech tree has to be built first.
    ASSERT_TRUE(BuildTechTree());
    for (const char* site : kKitQuestSites) {
        SCOPED_TRACE(site);
        const std::vector<uint8_t> bytes = BuildShipped(site);
        ASSERT_EQ(bytes.size(), static_cast<size_t>(kQuestFileSize));
        QuestFile file;
        ASSERT_EQ(file.Parse(bytes.data(), bytes.size()), QuestFileStatus::kOk);
        ASSERT_GE(file.Count(), 3);
        ASSERT_LE(file.Count(), 4);
        std::set<int> goals;
        // Gathered over all quests of one site: each reward kind must occur somewhere in the file,
        // not in every quest.
        bool resources = false, units = false, named = false, research = false, item = false;
        for (int i = 0; i < file.Count(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(file.IsEnabled(i));
            const QuestRecord q = file.Record(i);
            goals.insert(q.goalType);
            // The giver's name may stand in the title or in any one of the texts.
            bool name = HasName(q.title, sizeof q.title);
            for (const auto& text : q.texts) name = name || HasName(text, sizeof text);
            EXPECT_TRUE(name);
            // 100 is the highest chance the builder accepts, so every shipped quest is open in
            // full to each race.
            for (int16_t chance : q.raceChance) EXPECT_EQ(chance, 100);
            EXPECT_GE(q.timeLimit, 30);
            EXPECT_LE(q.timeLimit, 120);
            EXPECT_GE(q.restTime, 30);
            EXPECT_LE(q.restTime, 120);
            EXPECT_EQ(q.namingSet, 0);
            resources = resources || q.giveResources != 0;
            // The flag alone is not enough, since a unit reward with a count of 0 would give
            // nothing.
            units = units || (q.giveUnits != 0 && q.unitCount > 0);
            named = named || q.giveNamedUnit != 0;
            research = research || q.giveResearch != 0;
            if (q.giveItem != 0) {
                item = true;
                EXPECT_LT(q.itemClass, kQuestItemClassCount);
                for (int16_t p : q.itemProperties) EXPECT_LT(p, kQuestItemPropertySelectorCount);
            }
            // The quest is open to every race, so the building it asks for must be in the tree of
            // each one. A race without it could never meet the goal.
            if (q.goalType == kQuestGoalBuildCode) {
                const TechEntry* entry = FindTechEntry(QuestRecord::CodeOf(q.goalCode));
                ASSERT_NE(entry, nullptr);
                for (int race = 0; race < kRaceCount; ++race) EXPECT_NE(entry->inTree[race], 0) << race;
            }
        }
        // Equality allows no other goal kind. As a file holds at most four quests, covering these
        // four kinds takes exactly four quests, one of each.
        EXPECT_EQ(goals, (std::set<int>{kQuestGoalResource, kQuestGoalKillUnits, kQuestGoalAnswer,
                                        kQuestGoalBuildCode}));
        EXPECT_TRUE(resources && units && named && research && item);
        const QuestRecord first = file.Record(0);
        EXPECT_EQ(first.goalType, kQuestGoalResource);
        EXPECT_EQ(first.goalCode[0], 'G');
        EXPECT_LE(first.goalAmount, 100);
        EXPECT_EQ(first.giveResearch, 0) << "a research reward could make the tutorial's quest unavailable";
    }
}

// Compares the number of entries with the number of sites. What the entries should hold is tested
// above, on files built straight from the sources.
TEST(QuestArchiveTest, EveryPlacedSiteGetsItsEntry) {
    ContentBuild build(ContentSourceFolder());
    DeclareStartupArchives(build.Archives());
    ASSERT_TRUE(WriteQuestArchive(build));
    const ArchiveBuilder* archive = build.Archives().Find(kQuestArchivePath);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->EntryCount(), kKitQuestSites.size());
}

// Encodes two quests. The first is checked at raw offsets, so that writer and parser cannot agree
// on a wrong place, and both are then read through QuestFile. The second is disabled, uses the
// other reward kinds and has no at-once text, which its build goal does not need. Its item has
// class 10, property 12 and levels -5 and 5, the upper limits just below the values refused in the
// next test. Its nine race chances all differ, so an exchanged pair would show.
TEST(QuestArchiveTest, WritesTheFieldsWhereTheGameReadsThem) {
    const std::string source = std::string(kMinimalQuest) +
                               "quest\n"
                               "disabled\n"
                               "title\tT\n"
                               "time\t30\n"
                               "rest\t30\n"
                               "text\toffer\to\n"
                               "text\tprogress\tp\n"
                               "text\tmet\tm\n"
                               "text\treminder\tr\n"
                               "goal\tbuild\tBAE0\t2\n"
                               "give\tunits\tAHIX\t3\t7\t4\n"
                               "give\tnamed\tAHDX\t100\n"
                               "give\tresearch\tPMR0\n"
                               "give\titem\t10\t12\t1\t0\t-5\t5\t0\n"
                               "races\t1\t2\t3\t4\t5\t6\t7\t8\t9\n";
    std::vector<uint8_t> bytes;
    std::vector<std::string> errors;
    ASSERT_TRUE(BuildQuestFile(source, "q.txt", bytes, errors)) << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kQuestFileSize));
    // The quest count is 16 bits wide with the low byte first. From byte 8 on stands one enabled
    // flag per quest: 1 for the first and 0 for the disabled second.
    EXPECT_EQ(bytes[6] | bytes[7] << 8, 2);
    EXPECT_EQ(bytes[8], 1);
    EXPECT_EQ(bytes[9], 0);
    // Little-endian at the record's own offsets, whatever the host.
    const uint8_t* first = bytes.data() + kQuestFileRecordOffset;
    EXPECT_EQ(first[160] | first[161] << 8, 60);
    EXPECT_EQ(first[162] | first[163] << 8, 90);
    // The goal amount stands directly before the goal code in the record, at 1964 and 1966.
    EXPECT_EQ(first[1964] | first[1965] << 8, 50);
    EXPECT_EQ(first[1966], 'G');

    QuestFile file;
    ASSERT_EQ(file.Parse(bytes.data(), bytes.size()), QuestFileStatus::kOk);
    const QuestRecord a = file.Record(0);
    EXPECT_STREQ(a.title, "The Toll of ~NAME~");
    EXPECT_STREQ(a.texts[kQuestModeCompletesAtOnce], "At once.");
    // The quest gives five texts, yet entry 4 stays empty: texts are stored by their kind and not
    // packed in the order of the source.
    EXPECT_STREQ(a.texts[4], "");
    EXPECT_EQ(a.giveResources, 1);
    EXPECT_EQ(a.resourceGift[0], 1);
    EXPECT_EQ(a.resourceGift[3], 4);
    // The four flags are joined by OR, so the result is 0 only when each of them is 0.
    EXPECT_EQ(a.giveUnits | a.giveNamedUnit | a.giveResearch | a.giveItem, 0);

    const QuestRecord b = file.Record(1);
    EXPECT_EQ(b.goalType, kQuestGoalBuildCode);
    EXPECT_EQ(b.goalAmount, 2);
    // The codes are compared by their four characters with an explicit length, so no terminating
    // zero is needed after them.
    EXPECT_EQ(std::string(b.goalCode, 4), "BAE0");
    EXPECT_EQ(std::string(b.unitCode, 4), "AHIX");
    EXPECT_EQ(b.unitCount, 3);
    EXPECT_EQ(b.unitExperience, 7);
    // This flag has no field of its own in the source; it goes with the naming set 4 that ends the
    // "give units" line.
    EXPECT_EQ(b.unitsNamed, 1);
    EXPECT_EQ(b.unitNamingSet, 4);
    EXPECT_EQ(std::string(b.namedUnitCode, 4), "AHDX");
    EXPECT_EQ(b.namedUnitExperience, 100);
    EXPECT_EQ(std::string(b.researchCode, 4), "PMR0");
    EXPECT_EQ(b.itemClass, 10);
    EXPECT_EQ(b.itemProperties[0], 12);
    EXPECT_EQ(b.itemProperties[1], 1);
    EXPECT_EQ(b.itemValues[0], -5);
    EXPECT_EQ(b.itemValues[1], 5);
    // Races by number land in the grid entry the game reads for them.
    for (int race = 0; race < kQuestRaceCount; ++race) EXPECT_EQ(b.raceChance[QuestRaceEntry(race)], race + 1);
}

// Each case spoils a valid source in one respect. Only the refusal and the presence of an error
// are checked, not its wording, so a case with a second mistake would pass for the wrong reason.
TEST(QuestArchiveTest, RefusesWhatTheGameWouldReadDifferently) {
    const std::string base(kMinimalQuest);
    // The line lands in the single quest of the base, after its races. Several "give" lines are
    // allowed in one quest, so the item and unit cases fail by their values and not by being a
    // second reward.
    auto with = [&](const std::string& line) { return base + line + "\n"; };
    // Changes the first match only. When the text is not found, replace throws std::out_of_range,
    // so a case that no longer fits the base quest cannot pass unnoticed.
    auto replacing = [&](const std::string& from, const std::string& to) {
        std::string text = base;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The limits are tested one step beyond: 80 characters for a title of at most 79, 256 for a
    // text of at most 255, 16 for an answer of at most 15. The case with a field before any quest
    // still has the whole base after it, so it is not refused for lack of quests.
    const struct {
        const char* what;
        std::string source;
    } kCases[] = {
        {"no quests", "# nothing\n"},
        {"a field before any quest", "title\tX\n" + base},
        {"a title past 79 characters", replacing("The Toll of ~NAME~", std::string(80, 'x'))},
        {"a text past 255 characters", replacing("Pay ~NAME~.", std::string(256, 'x'))},
        {"an unknown key", with("colour\tred")},
        {"an unknown resource", replacing("G\t50", "X\t50")},
        {"a second goal", with("goal\tkill\t3")},
        {"an item class past 10", with("give\titem\t11\t0\t0\t0\t0\t0\t0")},
        {"an item property past 12", with("give\titem\t0\t13\t0\t0\t0\t0\t0")},
        {"an item level past 5", with("give\titem\t0\t1\t0\t0\t6\t0\t0")},
        {"a race chance past 100", replacing("races\t100", "races\t101")},
        {"eight race chances", replacing("races\t100", "races\t1\t1\t1\t1\t1\t1\t1\t1")},
        {"a short unit code", with("give\tunits\tAHI\t2\t0")},
        {"an answer past 15 characters", replacing("goal\tresource\tG\t50", "goal\tanswer\t" + std::string(16, 'a'))},
        {"a time of 0", replacing("time\t60", "time\t0")},
        {"no rest", replacing("rest\t90\n", "")},
        {"no at-once text for a resource goal", replacing("text\tat-once\tAt once.\n", "")},
        {"no reward", replacing("give\tresources\t1\t2\t3\t4\n", "")},
        {"no goal", replacing("goal\tresource\tG\t50\n", "")},
        {"a naming set past 14", replacing("naming\t0", "naming\t15")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Refusals(c.source).empty());
    }

    // Every copy is valid, so one quest more than the capacity leaves the number of quests as the
    // only ground for refusal.
    std::string many;
    for (int i = 0; i < kQuestFileCapacity + 1; ++i) many += base;
    EXPECT_FALSE(Refusals(many).empty());
}

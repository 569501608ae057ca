// Quests: the file reader's refusals, the bounded name replacement, goal counting and goal tests
// as tables, availability, completion through the host with its rewards and the other holders'
// slots, and a site's draw of a quest on seeded dice.

#include "engine/archive/ArchiveBuilder.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/GameClock.h"
#include "engine/core/LittleEndian.h"
#include "net/QuestCompletionMessage.h"
#include "net/ResourceChangeMessage.h"
#include "rules/Alliances.h"
#include "scenario/GameMode.h"
#include "tests/support/TestSupport.h"
#include "tests/world/UnitTestWorld.h"
#include "world/Quest.h"
#include "world/QuestFile.h"
#include "world/QuestSlot.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using unittest::Code;

// Decoding an all-zero image gives a record whose fields all start from zero bytes, so a test sets
// just what it needs. The copy stops one byte short of goalCode's size, which leaves the last byte
// zero as the terminator. The time limit and rest are in seconds: Accept turns the 60 into 60000
// on the game clock.
QuestRecord MakeQuest(int16_t goalType, int16_t goalAmount, const char* goalCode) {
    static const uint8_t kZero[kQuestRecordSize] = {};
    QuestRecord quest = QuestRecord::Decode(kZero);
    quest.goalType = goalType;
    quest.goalAmount = goalAmount;
    std::strncpy(quest.goalCode, goalCode, sizeof quest.goalCode - 1);
    quest.timeLimit = 60;
    quest.restTime = 30;
    return quest;
}

// The offsets are the file format, so they are written as plain numbers rather than taken from the
// struct. The array elements are two bytes each: raceChance[8] at 2052 puts raceChance[0] at 2036,
// right behind itemValues[2] at 2034. The negative chance checks that the sign survives.
TEST(QuestRecordTest, RoundTripKeepsEveryFieldAtItsOffset) {
    QuestRecord quest = MakeQuest(6, 3, "AUSK");
    quest.resourceGift[2] = 123;
    quest.raceChance[8] = -7;
    quest.itemValues[2] = 4;
    uint8_t bytes[kQuestRecordSize];
    quest.Encode(bytes);
    EXPECT_EQ(LoadI16(bytes + 1962), 6);
    EXPECT_EQ(LoadI16(bytes + 1964), 3);
    EXPECT_EQ(LoadI16(bytes + 1992), 123);
    EXPECT_EQ(LoadI16(bytes + 2052), -7);
    EXPECT_EQ(LoadI16(bytes + 2034), 4);
    const QuestRecord back = QuestRecord::Decode(bytes);
    // Comparing the whole record also catches a change in a field that the offset checks above do
    // not name.
    EXPECT_EQ(0, std::memcmp(&back, &quest, sizeof quest));
}

// One full-size buffer serves every case; only the size handed to Parse varies. The limits are
// tested from both sides: 200 quests pass and 201 do not, and a file one byte short is refused
// even though its count of 3 would be fine.
TEST(QuestFileTest, RefusesShortFilesAndCountsPastTwoHundred) {
    std::vector<uint8_t> file(kQuestFileSize, 0);
    QuestFile parsed;
    struct Case {
        size_t size;
        int16_t count;
        QuestFileStatus status;
    };
    const Case cases[] = {
        {kQuestFileSize, 0, QuestFileStatus::kOk},
        {kQuestFileSize, 200, QuestFileStatus::kOk},
        {kQuestFileSize, 201, QuestFileStatus::kBadCount},
        {kQuestFileSize, -1, QuestFileStatus::kBadCount},
        {kQuestFileSize - 1, 3, QuestFileStatus::kShort},
        {0, 0, QuestFileStatus::kShort},
    };
    for (const Case& c : cases) {
        StoreI16(file.data() + kQuestFileCountOffset, c.count);
        EXPECT_EQ(parsed.Parse(file.data(), c.size), c.status) << c.size << " " << c.count;
    }
    // Two quests, of which only the second is enabled and has a goal type. Its record begins one
    // record size after the first, so reading back 8 shows that the index steps by whole records.
    // Index 2 equals the count and is therefore already out of range: not enabled, and no bytes.
    StoreI16(file.data() + kQuestFileCountOffset, 2);
    file[kQuestFileEnabledOffset + 1] = 1;
    StoreI16(file.data() + kQuestFileRecordOffset + kQuestRecordSize + 1962, 8);
    ASSERT_EQ(parsed.Parse(file.data(), file.size()), QuestFileStatus::kOk);
    EXPECT_FALSE(parsed.IsEnabled(0));
    EXPECT_TRUE(parsed.IsEnabled(1));
    EXPECT_FALSE(parsed.IsEnabled(2));
    EXPECT_EQ(parsed.Record(1).goalType, 8);
    EXPECT_EQ(parsed.RecordBytes(2), nullptr);
}

// A refused entry is named on the log, once, whatever the log is; with no log it is refused the
// same way and named nowhere.
TEST(QuestFileTest, RefusalsGoToTheLogSetAndNowhereWithoutOne) {
    TempFolder folder;
    ScopedFileRoots roots{folder.Path()};
    ArchiveManager archives;
    ASSERT_TRUE(archives.Init());
    // The global is pointed at a local manager, so the old pointer must be put back before the
    // test returns or it would be left dangling.
    ArchiveManager* const savedArchives = gArchives;
    gArchives = &archives;
    std::vector<uint8_t> shortImage(kQuestFileSize - 1, 0);
    std::vector<uint8_t> badCount(kQuestFileSize, 0);
    StoreI16(badCount.data() + kQuestFileCountOffset, 201);
    ArchiveBuilder builder;
    builder.AddEntry("BZMA.qst", "quests\\BZMA.qst", shortImage, 0, true, false);
    builder.AddEntry("BZMB.qst", "quests\\BZMB.qst", badCount, 0, true, false);
    ASSERT_TRUE(builder.WriteTo(kQuestArchive));
    ASSERT_GE(archives.OpenArchive(kQuestArchive, false, true), 0);
    // A code keeps its first letter in the lowest byte, so these two values spell BZMA and BZMB,
    // the names of the entries added above.
    const uint32_t shortSite = 'B' | 'Z' << 8 | 'M' << 16 | 'A' << 24;
    const uint32_t badSite = 'B' | 'Z' << 8 | 'M' << 16 | 'B' << 24;

    FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    SetQuestFileRefusalLog(log);
    QuestFile file;
    EXPECT_EQ(file.Load(shortSite), QuestFileStatus::kShort);
    EXPECT_EQ(file.Load(badSite), QuestFileStatus::kBadCount);
    // The position after both refusals is the length of the text. The rewind is also what allows a
    // stream that was just written to be read.
    const long logged = std::ftell(log);
    std::rewind(log);
    std::string text(static_cast<size_t>(logged), '\0');
    ASSERT_EQ(std::fread(text.data(), 1, text.size(), log), text.size());
    EXPECT_EQ(text,
              "quest file BZMA.qst refused: 411007 bytes, a quest file holds 411008\n"
              "quest file BZMB.qst refused: 201 quests, at most 200 fit\n");

    // Reading the text back left the stream at its end, at position logged. If either refusal
    // below still wrote to this stream, the position would move on and the last comparison would
    // fail. The count of 0 shows that the 201 from the refused file was not kept.
    SetQuestFileRefusalLog(nullptr);
    EXPECT_EQ(file.Load(shortSite), QuestFileStatus::kShort);
    EXPECT_EQ(file.Load(badSite), QuestFileStatus::kBadCount);
    EXPECT_EQ(file.Count(), 0);
    EXPECT_EQ(std::ftell(log), logged);
    // The log setting outlives this test, so it must stop naming the temporary stream before that
    // stream is closed.
    SetQuestFileRefusalLog(stderr);
    std::fclose(log);
    archives.CloseArchive(kQuestArchive);
    gArchives = savedArchives;
}

TEST(QuestFileTest, NameReplacementStaysInsideItsField) {
    char title[16];
    // The text fills all 16 bytes. The second marker has no closing tilde before the field ends,
    // so it is not a marker: one replacement is counted, and a search that ran past the field
    // could have found another.
    std::memcpy(title, "~NAME~ and ~NAME", 16);  // no terminator in the field
    EXPECT_EQ(ReplaceNameInField(title, sizeof title, "Bo"), 1);
    EXPECT_STREQ(title, "Bo and ~NAME");
    // The field holds 11 characters and a terminator. After "x " there is room for 9 letters of
    // the 12-letter name, so the name is cut there and the " y" behind it is dropped.
    char text[12] = "x ~NAME~ y";
    EXPECT_EQ(ReplaceNameInField(text, sizeof text, "Aldebrandine"), 1);
    EXPECT_STREQ(text, "x Aldebrand");
}

// Fixture for the quest rules: a site of owner 6 gives the quests, and a tap on the session
// records every outgoing message so that tests can count them by type. The slots and alliances are
// globals, so they are cleared both before and after each test.
class QuestTest : public unittest::UnitWorldTest {
protected:
    void SetUp() override {
        UnitWorldTest::SetUp();
        ClearQuestSlots();
        std::memset(gAlliances, 0, sizeof gAlliances);
        gSides[2].active = 1;
        mSite = AddBuilding(6, "BZMA");
        mSession->SetOutgoingTap(&QuestTest::Tap, this);
    }
    void TearDown() override {
        // The tap holds a pointer to this fixture and has to go before the fixture does.
        mSession->SetOutgoingTap(nullptr, nullptr);
        ClearQuestSlots();
        std::memset(gAlliances, 0, sizeof gAlliances);
        UnitWorldTest::TearDown();
    }
    static void Tap(void* context, const GameMessage& message) {
        static_cast<QuestTest*>(context)->mSentTypes.push_back(message.header.type);
        static_cast<QuestTest*>(context)->mSent.push_back(message);
    }
    // Fills a player's slot directly, without Accept, so the site's own offer state stays as it
    // was. The giver is stored as owner and id, the same pair a completion request carries.
    // Progress goes back to 0, so a test that wants another value must set it after this call.
    void Hold(int16_t player, const QuestRecord& quest) {
        QuestSlot& slot = gQuestSlots[player];
        slot.used = 1;
        slot.progress = 0;
        slot.giverOwner = mSite->GetOwner();
        slot.giverId = mSite->GetId();
        slot.deadline = 1000000;
        slot.quest = quest;
    }
    // Counts from mSentTypes, so a test that clears that list starts its count afresh.
    int Count(uint16_t type) const {
        int n = 0;
        for (uint16_t t : mSentTypes) n += t == type ? 1 : 0;
        return n;
    }

    objecttest::TestBuilding* mSite = nullptr;
    std::vector<uint16_t> mSentTypes;
    std::vector<GameMessage> mSent;
};

TEST_F(QuestTest, KillsCountOnlyForHostileOwners) {
    // Only this direction is set; player 0's own entry for player 1 stays zero.
    gAlliances[1][0] = 1;  // player 1 counts player 0 as an ally
    Unit* enemy = Make(2, "AUSK");
    Unit* ally = Make(1, "AUSK");
    Unit* own = Make(0, "AUSK");
    Unit* neutral = Make(6, "AUSK");
    Unit* enemyHero = MakeHero(2);
    struct Case {
        int16_t goalType;
        const char* code;
        Unit* victim;
        int16_t expected;
    };
    const Case cases[] = {
        {kQuestGoalKillUnits, "", enemy, 1},     {kQuestGoalKillUnits, "", ally, 0},
        {kQuestGoalKillUnits, "", own, 0},       {kQuestGoalKillUnits, "", neutral, 0},
        {kQuestGoalKillUnitsOfCode, "AUSK", enemy, 1}, {kQuestGoalKillUnitsOfCode, "AHSW", enemy, 0},
        {kQuestGoalKillUnitsOfCode, "AUSK", ally, 0},  {kQuestGoalKillHeroes, "", enemyHero, 1},
        {kQuestGoalKillHeroes, "", enemy, 0},    {kQuestGoalDestroyBuildings, "", enemy, 0},
    };
    // Nobody really dies: the event is reported with a living unit as the victim. Holding a fresh
    // quest for each case resets the progress, so every expected value stands alone.
    for (const Case& c : cases) {
        Hold(0, MakeQuest(c.goalType, 1, c.code));
        Quest::CheckGoal(kQuestEventUnitKilled, 0, c.victim);
        EXPECT_EQ(gQuestSlots[0].progress, c.expected) << c.goalType << " " << c.code;
    }
    gQuestSlots[0].used = 0;
    Quest::CheckGoal(kQuestEventUnitKilled, 0, enemy);
    EXPECT_EQ(gQuestSlots[0].progress, 0);
}

// A resource goal compares the player's stock: with 50 in entry 1, an amount of 50 is met and 51
// is not, the letter counts in either case, and an unknown letter is never met. Kill goals compare
// the slot's progress instead. An answer goal and the unknown type 10 stay unmet even with
// progress above the amount.
TEST_F(QuestTest, GoalMetByResourceProgressAndNeverByAnswer) {
    gSides[0].resources[1] = 50;
    struct Case {
        QuestRecord quest;
        int16_t progress;
        bool met;
    };
    const Case cases[] = {
        {MakeQuest(kQuestGoalResource, 50, "m"), 0, true},
        {MakeQuest(kQuestGoalResource, 51, "M"), 0, false},
        {MakeQuest(kQuestGoalResource, 1, "X"), 0, false},
        {MakeQuest(kQuestGoalKillUnits, 2, ""), 2, true},
        {MakeQuest(kQuestGoalKillUnits, 2, ""), 1, false},
        {MakeQuest(kQuestGoalAnswer, 0, "secret"), 5, false},
        {MakeQuest(10, 0, ""), 5, false},
    };
    for (const Case& c : cases) {
        Hold(0, c.quest);
        gQuestSlots[0].progress = c.progress;
        EXPECT_EQ(Quest::IsGoalMet(0, c.quest), c.met) << c.quest.goalType << " " << c.quest.goalAmount;
    }
}

// The needed number is 8 tenths of the amount for any units and 9 tenths for units of one code,
// rounded down. Player 0's own unit must not count: at amount 7 the need is 56 / 10 = 5, which the
// 4 foreign units miss but 5 units would reach.
TEST_F(QuestTest, AvailabilityCountsOnlyOtherPlayersUnits) {
    for (int i = 0; i < 4; ++i) Make(2, "AUSK");
    Make(0, "AUSK");
    EXPECT_TRUE(Quest::IsAvailable(0, MakeQuest(kQuestGoalKillUnits, 5, "")));   // 4 >= 8 * 5 / 10
    EXPECT_TRUE(Quest::IsAvailable(0, MakeQuest(kQuestGoalKillUnits, 6, "")));   // 48 / 10 truncates to 4
    EXPECT_FALSE(Quest::IsAvailable(0, MakeQuest(kQuestGoalKillUnits, 7, "")));
    EXPECT_TRUE(Quest::IsAvailable(0, MakeQuest(kQuestGoalKillUnitsOfCode, 4, "AUSK")));
    EXPECT_TRUE(Quest::IsAvailable(0, MakeQuest(kQuestGoalKillUnitsOfCode, 5, "AUSK")));   // 45 / 10 = 4
    EXPECT_FALSE(Quest::IsAvailable(0, MakeQuest(kQuestGoalKillUnitsOfCode, 6, "AUSK")));
    // Here 9 * 1 / 10 rounds down to 0, so the share alone would be satisfied; with no unit of
    // that code in the world the quest is still unavailable.
    EXPECT_FALSE(Quest::IsAvailable(0, MakeQuest(kQuestGoalKillUnitsOfCode, 1, "AHSW")));
    EXPECT_TRUE(Quest::IsAvailable(0, MakeQuest(kQuestGoalAnswer, 99, "")));
}

TEST_F(QuestTest, AcceptTakesTheQuestOnceAndRestartsTheOffer) {
    Unit* hero = MakeHero(0);
    SetGameTime(5000);
    const QuestRecord quest = MakeQuest(kQuestGoalKillUnits, 1, "");
    EXPECT_TRUE(Quest::Accept(hero, mSite, quest, false));
    EXPECT_EQ(gQuestSlots[0].used, 1);
    EXPECT_EQ(gQuestSlots[0].deadline, 5000 + 60000);
    EXPECT_EQ(gQuestSlots[0].giverId, mSite->GetId());
    EXPECT_TRUE(mSite->IsQuestPresent());
    EXPECT_EQ(mSite->GetQuestTime(), 5000 + 240000 + 20000);  // the site holds no record of its own
    // The 7 is a marker. Taking another quest while the slot is in use must change nothing, so
    // both the marker and the first quest's goal type have to survive.
    gQuestSlots[0].progress = 7;
    hero->TakeQuest(MakeQuest(kQuestGoalKillHeroes, 1, ""), mSite);
    EXPECT_EQ(gQuestSlots[0].progress, 7);
    EXPECT_EQ(gQuestSlots[0].quest.goalType, kQuestGoalKillUnits);
}

// The session is the host here, so completion is decided and paid out at once, with no request
// sent. The resource goal is itself charged, hence one spend message besides the gift.
TEST_F(QuestTest, CompletionAloneSendsEveryRewardAndRestsTheSite) {
    Unit* hero = MakeHero(0);
    QuestRecord quest = MakeQuest(kQuestGoalResource, 20, "G");
    quest.giveResources = 1;
    quest.resourceGift[3] = 40;
    quest.giveUnits = 1;
    quest.unitCount = 2;
    std::memcpy(quest.unitCode, "AHSW", 4);
    quest.giveNamedUnit = 1;
    std::memcpy(quest.namedUnitCode, "AHSW", 4);
    Hold(0, quest);
    Quest::Complete(hero);
    EXPECT_EQ(Count(kQuestCompletionGrantMessage), 1);
    EXPECT_EQ(Count(kResourceSpendMessage), 1);
    EXPECT_EQ(Count(kResourceGiftMessage), 1);
    // One message for each unit given: 2 from unitCount and 1 for the named unit.
    EXPECT_EQ(Count(250), 3);
    EXPECT_EQ(gQuestSlots[0].used, 0);
    EXPECT_TRUE(mSite->IsQuestTaken());
    EXPECT_FALSE(mSite->IsQuestPresent());
}

TEST_F(QuestTest, NoUnitsForACountOfZeroOrLess) {
    Unit* hero = MakeHero(0);
    for (const int16_t count : {int16_t{0}, int16_t{-3}}) {
        QuestRecord quest = MakeQuest(kQuestGoalKillUnits, 0, "");
        quest.giveUnits = 1;
        quest.unitCount = count;
        std::memcpy(quest.unitCode, "AHSW", 4);
        Hold(0, quest);
        // Without this the second round would also count what the first one sent.
        mSentTypes.clear();
        Quest::Complete(hero);
        EXPECT_EQ(Count(250), 0) << count;
        // Completing puts the site to rest, so the rest is ended before the next round completes a
        // quest from the same giver.
        mSite->ExpireQuest(true);
    }
}

// Both players hold the quest of one giver. Granting player 1's request empties player 0's slot
// and puts the site to rest, which is why the repeated request is refused and player 0's own later
// attempt sends nothing.
TEST_F(QuestTest, TwoHoldersThroughTheHostAreRewardedOnce) {
    Unit* hero0 = MakeHero(0);
    Unit* hero1 = MakeHero(1);
    QuestRecord quest = MakeQuest(kQuestGoalKillUnits, 0, "");
    quest.giveResources = 1;
    quest.resourceGift[0] = 10;
    Hold(0, quest);
    Hold(1, quest);
    // Player 1 plays on another machine: its request reaches this host and is granted.
    QuestCompletionRecord request{1, mSite->GetOwner(), mSite->GetId(), hero1->GetId(), 1};
    EXPECT_TRUE(Quest::DecideCompletion(request));
    EXPECT_EQ(gQuestSlots[0].used, 0);  // the local holder lost it (text 602)
    EXPECT_EQ(Count(kResourceGiftMessage), 0);  // the rewards are the other machine's to send
    EXPECT_TRUE(mSite->IsQuestTaken());
    // A second request for the same giver, crossing the first, is refused.
    EXPECT_FALSE(Quest::DecideCompletion(request));
    mSentTypes.clear();
    Quest::Complete(hero0);
    EXPECT_TRUE(mSentTypes.empty());
}

// A client sends only the request. Its slot stays in use, because the quest is not finished until
// the host grants it.
TEST_F(QuestTest, ClientAsksTheHostAndWaits) {
    Unit* hero = MakeHero(0);
    Hold(0, MakeQuest(kQuestGoalKillUnits, 0, ""));
    mSession->SetHost(false);
    Quest::Complete(hero);
    // The host role is put back right after the call, so the checks and the teardown run as they
    // do in the other tests.
    mSession->SetHost(true);
    EXPECT_EQ(Count(kQuestCompletionRequestMessage), 1);
    EXPECT_EQ(Count(kQuestCompletionGrantMessage), 0);
    EXPECT_EQ(gQuestSlots[0].used, 1);
}

// Walks the site through its cycle: offered, resting, free again. Each change is tested one tick
// before its moment and at the moment itself. A holder blocks the first change, so the slot is
// released before the offer can run out.
TEST_F(QuestTest, OfferedSiteExpiresToRestAndBack) {
    SetGameTime(1000);
    mSite->MarkQuestOffered(false);
    const int32_t offeredUntil = mSite->GetQuestTime();
    Hold(0, MakeQuest(kQuestGoalKillUnits, 1, ""));
    EXPECT_FALSE(mSite->UpdateQuestTimers(offeredUntil));  // held: the offer stands
    gQuestSlots[0].used = 0;
    EXPECT_FALSE(mSite->UpdateQuestTimers(offeredUntil - 1));
    // The clock is moved to the moment handed to the timer, so that the rest, which is checked to
    // last 240000, starts from the end of the offer.
    SetGameTime(offeredUntil);
    EXPECT_TRUE(mSite->UpdateQuestTimers(offeredUntil));
    EXPECT_TRUE(mSite->IsQuestTaken());
    const int32_t restUntil = mSite->GetQuestTime();
    EXPECT_EQ(restUntil, offeredUntil + 240000);
    // The result is already true while the site rests, so it does not mean that the rest is over;
    // IsQuestTaken tells the two apart.
    EXPECT_TRUE(mSite->UpdateQuestTimers(restUntil - 1));
    EXPECT_TRUE(mSite->IsQuestTaken());
    EXPECT_TRUE(mSite->UpdateQuestTimers(restUntil));
    EXPECT_FALSE(mSite->IsQuestTaken());
}

// The site's draw on a quest file of its own in "Quest.xcr", on seeded dice: one roll per enabled
// quest against its chance for the player's race, one for the pick among the candidates, eight for
// the other races' chances. The test replays the same seed itself to know the candidates, the
// pick and the redrawn chances, and that the generator stands exactly that many draws on.
class QuestDrawTest : public QuestTest {
protected:
    // Race 2 reads chance entry 6.
    static constexpr int16_t kRace = 2;
    // A side's race number is not its index into the chances. SetUp checks this pair against
    // QuestRaceEntry before anything relies on it.
    static constexpr int kEntry = 6;

    struct FileQuest {
        bool enabled;
        int16_t chance;   // for kEntry
        bool available;
    };
    // Quest 1 is disabled, 2 never passes its roll, 4 is never available (no other player has
    // units to kill), 0 is always a candidate and 3 and 5 sometimes.
    static constexpr std::array<FileQuest, 6> kQuests = {{
        {true, 100, true}, {false, 100, true}, {true, 0, true}, {true, 60, true}, {true, 100, false}, {true, 30, true},
    }};
    // The other races' chances before the redraw (kEntry's place holds each quest's own).
    static constexpr int16_t kOtherChances[kQuestRaceCount] = {0, 100, 50, 25, 75, 10, 0, 90, 1};

    void SetUp() override {
        QuestTest::SetUp();
        mSavedArchives = gArchives;
        ASSERT_TRUE(mArchives.Init());
        gArchives = &mArchives;
        gGameMode = 0;
        gRandomUnseeded = 0;
        gSides[0].race = kRace;
        ASSERT_EQ(QuestRaceEntry(kRace), kEntry);

        std::vector<uint8_t> image(kQuestFileSize, 0);
        StoreI16(image.data() + kQuestFileCountOffset, static_cast<int16_t>(kQuests.size()));
        for (size_t i = 0; i < kQuests.size(); ++i) {
            // Availability is steered through the goal type. An answer goal needs no units, while
            // 50 kills would need 8 * 50 / 10 = 40 units of other players, and there are none. The
            // title carries the index, which is how the test recognises the quest that was drawn.
            QuestRecord quest = MakeQuest(kQuests[i].available ? kQuestGoalAnswer : kQuestGoalKillUnits, 50, "");
            std::snprintf(quest.title, sizeof quest.title, "quest %zu", i);
            // Past the last naming set: the giver's name comes without dice of its own.
            quest.namingSet = 255;
            for (int r = 0; r < kQuestRaceCount; ++r) {
                quest.raceChance[r] = r == kEntry ? kQuests[i].chance : kOtherChances[r];
            }
            // Records lie one after another, while the enabled flags form a table of their own
            // with one byte per quest.
            quest.Encode(image.data() + kQuestFileRecordOffset + i * kQuestRecordSize);
            image[kQuestFileEnabledOffset + i] = kQuests[i].enabled ? 1 : 0;
        }
        ArchiveBuilder builder;
        // The entry bears the code of the fixture's site, since a quest file is looked up by its
        // giver's code.
        builder.AddEntry("BZMA.qst", "quests\\BZMA.qst", image, 0, true, false);
        ASSERT_TRUE(builder.WriteTo(kQuestArchive));
        ASSERT_GE(mArchives.OpenArchive(kQuestArchive, false, true), 0);
    }
    void TearDown() override {
        mArchives.CloseArchive(kQuestArchive);
        gArchives = mSavedArchives;
        QuestTest::TearDown();
    }

    // The order of these members matters: the roots are built from the folder's path, and
    // destruction runs backwards, so the archives go first and the folder last.
    TempFolder mFolder;
    ScopedFileRoots mRoots{mFolder.Path()};
    ArchiveManager mArchives;
    ArchiveManager* mSavedArchives = nullptr;
};

// Each seed is run twice, first by hand with the dice and then by CreateQuest. Equal results need
// the same rolls in the same order, so a roll added, dropped or moved in CreateQuest must be
// matched here.
TEST_F(QuestDrawTest, CreateQuestRollsOncePerEnabledQuestOnceForThePickAndEightTimesForTheRaces) {
    std::set<int> picks;
    std::set<size_t> candidateCounts;
    for (int32_t seed : {1, 2, 3, 7, 42, 99, 1000, 4242, 31337, 65535}) {
        SCOPED_TRACE(seed);
        SeedRandom(seed);
        std::vector<int> candidates;
        int draws = 0;
        for (size_t i = 0; i < kQuests.size(); ++i) {
            if (!kQuests[i].enabled) continue;
            // The roll is counted before availability is looked at: quest 4 spends one although it
            // can never be picked, while the disabled quest 1 spends none. That makes 5 rolls for
            // 6 quests.
            ++draws;
            const bool passed = RollDice(1, 100, 0) <= kQuests[i].chance;
            if (passed && kQuests[i].available) candidates.push_back(static_cast<int>(i));
        }
        // The pick below indexes the list, so an empty list has to stop the test first.
        ASSERT_FALSE(candidates.empty()) << "quest 0 always passes";
        ++draws;
        // The modifier of -1 turns a roll of 1 to n into an index from 0 to n - 1; with quests 0,
        // 3 and 5 as candidates, a roll of 2 picks quest 3.
        const int expected = candidates[static_cast<size_t>(RollDice(1, static_cast<int16_t>(candidates.size()), -1))];
        int16_t expectedChances[kQuestRaceCount];
        // Every chance ends as 100 or 0. The player's own entry becomes 100 without a roll, which
        // leaves 8 rolls for the 9 entries. The entries of 0 and 100 keep their values but still
        // use up a roll.
        for (int r = 0; r < kQuestRaceCount; ++r) {
            if (r == kEntry) {
                expectedChances[r] = 100;
                continue;
            }
            ++draws;
            expectedChances[r] = RollDice(1, 100, 0) <= kOtherChances[r] ? 100 : 0;
        }
        EXPECT_EQ(draws, 5 + 1 + 8);
        // The state must be saved before the generator is seeded again for the real call.
        const int32_t after = gRandomSeed;

        SeedRandom(seed);
        ASSERT_TRUE(mSite->CreateQuest(0));
        EXPECT_EQ(gRandomSeed, after) << "the draws CreateQuest made";
        QuestRecord quest{};
        ASSERT_TRUE(mSite->GetQuest(quest));
        EXPECT_EQ(std::string(quest.title), "quest " + std::to_string(expected));
        for (int r = 0; r < kQuestRaceCount; ++r) {
            const int16_t chance = quest.raceChance[r];
            EXPECT_EQ(chance, expectedChances[r]) << "race entry " << r;
        }
        picks.insert(expected);
        candidateCounts.insert(candidates.size());
    }
    EXPECT_EQ(picks, (std::set<int>{0, 3, 5})) << "the seeds reach every pickable quest";
    // The lists differ in length between seeds, so the pick is tested with dice of more than one
    // size.
    EXPECT_GT(candidateCounts.size(), 1u);
}

}  // namespace

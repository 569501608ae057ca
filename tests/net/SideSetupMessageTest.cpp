// Messages 300, 599 and 540: a side's set-up record travels whole into another machine's player
// record and hero skill slots, a player's name reaches the name table only when it is safe, and a
// player who gives up is out, named in its box, and announced only when an enemy remains.

#include "engine/core/GameText.h"
#include "engine/core/LittleEndian.h"
#include "map/Scene.h"
#include "map/WorldEffects.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/PlayerNames.h"
#include "net/PlayerState.h"
#include "net/SideSetupMessage.h"
#include "rules/Alliances.h"
#include "rules/SideRecord.h"
#include "world/HeroSkillTable.h"
#include "tests/support/ScopedGameState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class AnnouncementLog : public Scene {
public:
    AnnouncementLog() : Scene(1) {}
    bool PlayAnnouncement(int16_t type) override {
        played.push_back(type);
        return true;
    }
    std::vector<int16_t> played;
};

// Every test starts from sides 0 to 3 active, each allied only with itself, and player 0 local, so
// players 1 to 3 begin as enemies. The tests change the global tables directly and then send or
// deliver a message.
class SideSetupMessageTest : public ::testing::Test {
    // First of the members: made before SetUp, gone after every other member.
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        ResetGameState();
        ResetPlayerState();
        // Both tables are cleared here because the loop below writes only the diagonal of
        // gAlliances; a leftover pair would turn an enemy into an ally.
        std::memset(gAlliances, 0, sizeof gAlliances);
        std::memset(gPlayerNames, 0, sizeof gPlayerNames);
        for (int i = 0; i < kSideCount; ++i) {
            gSides[i].active = i < 4 ? 1 : 0;
            // The colour is never equal to the side number (side 6 has colour 8), so a check on
            // the colour cannot pass on the number itself.
            gSides[i].colour = static_cast<int16_t>(i + 2);
            gAlliances[i][i] = 1;
        }
        gLocalPlayer = 0;
        ResetDroppedMessageCount();
        mSavedText = gGameText;
        mSavedTextCount = gGameTextCount;
        // The table is just long enough for kPlayerOutText to be its last valid index; the other
        // entries stay null because these tests need no other line.
        mText.assign(kPlayerOutText + 1, nullptr);
        mText[kPlayerOutText] = mOutLine.data();
        gGameText = mText.data();
        gGameTextCount = static_cast<int32_t>(mText.size());
        mEffects = std::make_unique<WorldEffects>();
        // gWorldEffects and gScene point at members of this fixture, so TearDown must clear them
        // before the members are destroyed.
        gWorldEffects = mEffects.get();
        gScene = &mScene;
    }
    void TearDown() override {
        gScene = nullptr;
        gWorldEffects = nullptr;
        gGameText = mSavedText;
        gGameTextCount = mSavedTextCount;
        std::memset(gAlliances, 0, sizeof gAlliances);
        std::memset(gPlayerNames, 0, sizeof gPlayerNames);
        ResetPlayerState();
        ResetDroppedMessageCount();
    }

    // Runs the handler directly on a message built here, so bytes that no sender would make can be
    // tried. The message starts zeroed, so what follows the size bytes in the payload is zero. The
    // size must not exceed the payload.
    static void Deliver(uint16_t type, const uint8_t* bytes, int size) {
        GameMessage message = {};
        message.header.type = type;
        std::memcpy(message.payload, bytes, static_cast<size_t>(size));
        ExecuteGameMessage(&message);
    }
    // Works for any record type that names its message in kType and its encoded size in
    // Layout::kSize; the bytes then go through the raw overload above.
    template <typename Record>
    static void Deliver(const Record& record) {
        uint8_t bytes[Record::Layout::kSize];
        EncodeRecord(record, bytes);
        Deliver(Record::kType, bytes, Record::Layout::kSize);
    }

    // The table has one entry for each direction, so both are set to make the alliance mutual.
    static void Ally(int a, int b) { gAlliances[a][b] = gAlliances[b][a] = 1; }

    // A player record whose every set-up field holds a value of its own.
    static PlayerHeroState Filled() {
        PlayerHeroState state = {};
        std::strcpy(state.name, "Ingrith");
        state.gamesCount = 17;
        state.secondValue = -3;
        // The four bytes all differ, so a wrong byte order or a lost half shows in the comparison.
        state.thirdValue = 0x12345678;
        state.noHero = 1;
        // Walks from attribute0 over the adjacent 16-bit fields up to commandRadius, which gets
        // 110 as the eleventh. The fields must keep this order without gaps, because the test
        // compares them as one run.
        int16_t* words = &state.attribute0;
        for (int i = 0; i < kSideSetupWordCount; ++i) words[i] = static_cast<int16_t>(100 + i);
        for (int i = 0; i < kHeroSchoolSkillCount; ++i) state.schoolSkills[i] = static_cast<int16_t>(200 + i);
        state.maxMana = 450;
        state.mana = 321;
        state.experience = 987654;
        state.level = 7;
        // Too large for 16 bits and negative, so both a narrowed field and a lost sign would be
        // noticed.
        state.rankValue = -70000;
        std::strcpy(state.rankTitle, "Warden");
        state.reserved105 = 41;
        state.heroClass = 2;
        // The highest profession the handler accepts: 16 is among the refused cases below.
        state.profession = 15;
        state.reserved111 = -9;
        return state;
    }

    AnnouncementLog mScene;
    std::unique_ptr<WorldEffects> mEffects;
    std::string mOutLine = "%s has been eliminated.";
    std::vector<char*> mText;
    char** mSavedText = nullptr;
    int32_t mSavedTextCount = 0;
};

// The values go from a player record into wire bytes, then from those same bytes into an emptied
// side 3, so both directions are checked against one source.
TEST_F(SideSetupMessageTest, ASideSetupSentFromOneRecordFillsEveryFieldOfTheSide) {
    const PlayerHeroState source = Filled();
    for (int slot = 0; slot < kHeroSkillSlotsPerSide; ++slot) {
        // Slots 0, 3 and 6 are held and the rows run from 30 to 37, so flags and rows follow
        // different patterns and cannot be mistaken for each other.
        SetHeroSkillSlot(3, slot, slot % 3 == 0, static_cast<int16_t>(30 + slot));
    }
    // The bytes at their places, as another machine reads them.
    const SideSetupRecord record = MakeSideSetupRecord(source, 3);
    uint8_t bytes[kSideSetupRecordSize];
    EncodeRecord(record, bytes);
    // The offsets are written out as numbers on purpose: if a field moved, encoding and decoding
    // could still agree with each other, but these checks would fail.
    EXPECT_EQ(LoadI16(bytes + 0), 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 2), "Ingrith");
    EXPECT_EQ(LoadI16(bytes + 22), 17);
    EXPECT_EQ(LoadI16(bytes + 24), -3);
    EXPECT_EQ(LoadI32(bytes + 26), 0x12345678);
    // This flag takes one byte, so the words after it sit at odd offsets. There is no padding:
    // word i is at 31 + 2 * i, which puts the eleventh at 51.
    EXPECT_EQ(bytes[30], 1);
    EXPECT_EQ(LoadI16(bytes + 31), 100);
    EXPECT_EQ(LoadI16(bytes + 51), 110);
    EXPECT_EQ(LoadI16(bytes + 53), 200);
    EXPECT_EQ(LoadI16(bytes + 69), 208);
    EXPECT_EQ(LoadI16(bytes + 71), 450);
    EXPECT_EQ(LoadI16(bytes + 73), 321);
    EXPECT_EQ(LoadI32(bytes + 75), 987654);
    EXPECT_EQ(LoadI16(bytes + 79), 7);
    EXPECT_EQ(LoadI32(bytes + 81), -70000);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 85), "Warden");
    EXPECT_EQ(LoadI16(bytes + 105), 41);
    EXPECT_EQ(LoadI16(bytes + 107), 2);
    EXPECT_EQ(LoadI16(bytes + 109), 15);
    EXPECT_EQ(LoadI16(bytes + 111), -9);
    // The 132 bytes between the last tail word and the held flags must go out as zero, not as
    // leftover memory.
    for (int i = 113; i < 245; ++i) EXPECT_EQ(bytes[i], 0) << i;
    // One flag byte per slot starts at 245 and the 16-bit rows follow at 253, so slot 7 has its
    // row at 253 + 14 = 267.
    EXPECT_EQ(bytes[245], 1);
    EXPECT_EQ(bytes[246], 0);
    EXPECT_EQ(LoadI16(bytes + 253), 30);
    EXPECT_EQ(LoadI16(bytes + 267), 37);

    // Another machine: nothing of side 3 known yet, its items and spells untouched.
    for (int slot = 0; slot < kHeroSkillSlotsPerSide; ++slot) SetHeroSkillSlot(3, slot, false, 0);
    gPlayerHeroStates[3] = PlayerHeroState{};
    // The message carries neither spells nor items. The handler has to set the fields it received
    // one by one, since replacing the whole player record would wipe these two.
    gPlayerHeroStates[3].commonSpells = 5;
    gPlayerHeroStates[3].items[9].type = 4;
    Deliver(kSideSetupMessage, bytes, kSideSetupRecordSize);
    const PlayerHeroState& got = gPlayerHeroStates[3];
    EXPECT_STREQ(got.name, "Ingrith");
    EXPECT_EQ(got.gamesCount, 17);
    EXPECT_EQ(got.secondValue, -3);
    EXPECT_EQ(got.thirdValue, 0x12345678);
    EXPECT_EQ(got.noHero, 1);
    EXPECT_EQ(std::memcmp(&got.attribute0, &source.attribute0, kSideSetupWordCount * sizeof(int16_t)), 0);
    EXPECT_EQ(got.commandRadius, 110);
    EXPECT_EQ(std::memcmp(got.schoolSkills, source.schoolSkills, sizeof got.schoolSkills), 0);
    EXPECT_EQ(got.maxMana, 450);
    EXPECT_EQ(got.mana, 321);
    EXPECT_EQ(got.experience, 987654);
    EXPECT_EQ(got.level, 7);
    EXPECT_EQ(got.rankValue, -70000);
    EXPECT_STREQ(got.rankTitle, "Warden");
    EXPECT_EQ(got.reserved105, 41);
    EXPECT_EQ(got.heroClass, 2);
    EXPECT_EQ(got.profession, 15);
    EXPECT_EQ(got.reserved111, -9);
    EXPECT_EQ(got.commonSpells, 5);
    EXPECT_EQ(got.items[9].type, 4);
    for (int slot = 0; slot < kHeroSkillSlotsPerSide; ++slot) {
        EXPECT_EQ(IsHeroSkillSlotHeld(3, slot), slot % 3 == 0) << slot;
        // The row is expected in slots that are not held too, so it travels independently of the
        // held flag.
        EXPECT_EQ(HeroSkillSlotRow(3, slot), 30 + slot) << slot;
    }
    // No other side changed.
    EXPECT_EQ(gPlayerHeroStates[2].name[0], '\0');
    // Slot 0 is held on side 3, so a write to the neighbouring side would show here.
    EXPECT_FALSE(IsHeroSkillSlotHeld(2, 0));
    EXPECT_EQ(DroppedMessageCount(), 0);

    // The sender runs its own message too: sending writes the same values back.
    SendSideSetup(source, 5);
    // Side 5 is inactive in this fixture, and its set-up is accepted all the same.
    EXPECT_STREQ(gPlayerHeroStates[5].name, "Ingrith");
    EXPECT_EQ(gPlayerHeroStates[5].rankValue, -70000);
}

TEST_F(SideSetupMessageTest, BadSideSetupsChangeNothing) {
    // Each entry breaks one rule of an otherwise good record, so a drop can be traced to that
    // rule.
    const struct {
        const char* what;
        void (*spoil)(SideSetupRecord&);
    } cases[] = {
        {"side 7", [](SideSetupRecord& r) { r.side = 7; }},
        {"side -1", [](SideSetupRecord& r) { r.side = -1; }},
        {"a name without its end", [](SideSetupRecord& r) { std::memset(r.name, 'a', sizeof r.name); }},
        {"a title without its end", [](SideSetupRecord& r) { std::memset(r.rankTitle, 'b', sizeof r.rankTitle); }},
        {"a name going up", [](SideSetupRecord& r) { std::strcpy(r.name, ".."); }},
        {"a name with a folder", [](SideSetupRecord& r) { std::strcpy(r.name, "a/b"); }},
        {"hero class 4", [](SideSetupRecord& r) { r.tailWords[1] = 4; }},
        {"profession 16", [](SideSetupRecord& r) { r.tailWords[2] = 16; }},
        {"profession -2", [](SideSetupRecord& r) { r.tailWords[2] = -2; }},
        {"held flag 2", [](SideSetupRecord& r) { r.skillHeld[4] = 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDroppedMessageCount();
        SideSetupRecord record = MakeSideSetupRecord(Filled(), 2);
        // Without a held slot in the record, the last check of the loop would pass even if the
        // slots had been written.
        record.skillHeld[0] = 1;
        c.spoil(record);
        Deliver(record);
        EXPECT_EQ(DroppedMessageCount(), 1);
        // Every player is checked, not just side 2, because a bad side number could land in
        // another record. Filled gives level 7, so a level of 0 means nothing was copied.
        for (const PlayerHeroState& state : gPlayerHeroStates) {
            EXPECT_EQ(state.name[0], '\0');
            EXPECT_EQ(state.level, 0);
        }
        EXPECT_FALSE(IsHeroSkillSlotHeld(2, 0));
    }
}

TEST_F(SideSetupMessageTest, APlayerNameIsStoredWithItsGamesCountOnlyWhenSafe) {
    SendPlayerName(4, "Thorvald", 12);
    EXPECT_STREQ(gPlayerNames[4], "Thorvald");
    EXPECT_EQ(gPlayerHeroStates[4].gamesCount, 12);
    // A long name is cut so that it ends within its bytes.
    SendPlayerName(1, "Abcdefghijklmnopqrstuvwxyz", -2);
    // The 19 letters and the ending zero fill 20 bytes.
    EXPECT_EQ(std::string(gPlayerNames[1]), "Abcdefghijklmnopqrs");
    EXPECT_EQ(gPlayerHeroStates[1].gamesCount, -2);
    EXPECT_EQ(DroppedMessageCount(), 0);

    // A null name stands for the unterminated case, which cannot be written as a string literal.
    const struct {
        const char* what;
        const char* name;
        int16_t side;
    } cases[] = {
        {"side 7", "Bera", 7},        {"side -1", "Bera", -1},        {"going up", "..", 2},
        {"inside a name", "a..b", 2}, {"a folder", "a/b", 2},         {"a back slash", "a\\b", 2},
        {"a drive", "c:", 2},         {"unterminated", nullptr, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDroppedMessageCount();
        PlayerNameRecord record;
        if (c.name != nullptr) {
            std::strcpy(record.name, c.name);
        } else {
            std::memset(record.name, 'z', sizeof record.name);
        }
        record.side = c.side;
        // No other step here uses 99, so finding it in any player's record means a refused message
        // still stored its count.
        record.gamesCount = 99;
        Deliver(record);
        EXPECT_EQ(DroppedMessageCount(), 1);
        EXPECT_EQ(gPlayerNames[2][0], '\0');
        for (const PlayerHeroState& state : gPlayerHeroStates) EXPECT_NE(state.gamesCount, 99);
    }
    // A single dot is a name like any other.
    PlayerNameRecord dotted;
    std::strcpy(dotted.name, "J. Smith");
    dotted.side = 2;
    Deliver(dotted);
    EXPECT_STREQ(gPlayerNames[2], "J. Smith");
}

TEST_F(SideSetupMessageTest, AnEnemyGivingUpIsOutNamedInItsBoxAndAnnouncedWhileAnotherEnemyRemains) {
    std::strcpy(gPlayerNames[2], "Hakon");
    SendPlayerGivesUp(2);
    EXPECT_EQ(gPlayerOut[2], 1);
    EXPECT_STREQ(mEffects->MessageText(2), "Hakon has been eliminated.");
    EXPECT_TRUE(mEffects->IsMessageBoxShown(2));
    // The box time is given in units and counted down in frames, so the two constants are
    // multiplied.
    EXPECT_EQ(mEffects->MessageFramesLeft(2), kGivesUpBoxUnits * kMessageBoxFramesPerUnit);
    // Players 1 and 3 remain.
    EXPECT_EQ(mScene.played, (std::vector<int16_t>{kEnemyGivesUpAnnouncement}));
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(SideSetupMessageTest, TheAnnouncementWaitsForAnEnemyThatIsNeitherTheLocalPlayerNorAnAlly) {
    const struct {
        const char* what;
        int16_t player;
        // Plain function pointers, so the lambdas capture nothing and can only change the global
        // tables. They run after the reset and before the message is sent.
        void (*arrange)();
        bool plays;
    } cases[] = {
        {"the local player", 0, [] {}, false},
        {"an ally", 1, [] { Ally(0, 1); }, false},
        {"the last enemy", 3, [] { gPlayerOut[1] = gPlayerOut[2] = 1; }, false},
        {"the others allied", 3, [] { Ally(0, 1); Ally(0, 2); }, false},
        {"the other enemy inactive", 3, [] { gSides[1].active = 0; Ally(0, 2); }, false},
        {"an enemy of an inactive ally", 3, [] { Ally(0, 1); gSides[1].active = 0; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases leave players out, sides inactive and alliances made; all of it has to be
        // undone or the next case would count the wrong enemies.
        ResetPlayerState();
        for (int i = 0; i < kSideCount; ++i) {
            gSides[i].active = i < 4 ? 1 : 0;
            for (int j = 0; j < kSideCount; ++j) gAlliances[i][j] = i == j ? 1 : 0;
        }
        mScene.played.clear();
        std::strcpy(gPlayerNames[c.player], "Sigrun");
        c.arrange();
        SendPlayerGivesUp(c.player);
        EXPECT_EQ(gPlayerOut[c.player], 1);
        EXPECT_STREQ(mEffects->MessageText(c.player), "Sigrun has been eliminated.");
        // The box text and the out flag are expected in every case; only the announcement depends
        // on who remains. In the last case the inactive ally 1 does not count, but player 2 is
        // still an enemy, so it plays.
        EXPECT_EQ(mScene.played.empty(), !c.plays);
    }
}

TEST_F(SideSetupMessageTest, AGivingUpOfNoPlayerIsDroppedAndAStrayFormatIsText) {
    for (const int16_t player : {7, -1, 300}) {
        SendPlayerGivesUp(player);
    }
    // The counter is not reset between the three sends, so each one has to be dropped exactly
    // once.
    EXPECT_EQ(DroppedMessageCount(), 3);
    for (int i = 0; i < kPlayerCount; ++i) EXPECT_EQ(gPlayerOut[i], 0);
    EXPECT_TRUE(mScene.played.empty());
    // The text file's line asks for more than the name: only the first %s is filled.
    mOutLine = "%d%% %s %s %n";
    // The assignment may have moved the string's buffer, so the table entry is pointed at it
    // again.
    mText[kPlayerOutText] = mOutLine.data();
    std::strcpy(gPlayerNames[6], "Neutral");
    SendPlayerGivesUp(6);
    // The line is never used as a real format: %d, the second %s and %n stay as text, %% becomes a
    // single %, and the name replaces the first %s. Player 6's line appears in the main box.
    EXPECT_STREQ(mEffects->MessageText(kMainMessageBox), "%d% Neutral %s %n");
    EXPECT_EQ(mEffects->MainBoxColour(), gSides[6].colour);
}

}  // namespace

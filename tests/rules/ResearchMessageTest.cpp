// kResearchDoneMessage, research done: the record, the checks that keep a peer's side, code and spell
// inside the tables, the sender's random choices, and the spell the research grants.

#include "engine/core/GameText.h"
#include "rules/ResearchMessage.h"
#include "rules/ResearchState.h"
#include "rules/Side.h"
#include "tests/rules/TechTreeTestWorld.h"
#include "world/SpellTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Follows the research-done message from the sender's choices to the state it leaves behind. The
// fixture installs an executor that keeps a copy of what is sent and then applies it, so a test
// can read the bytes, look at the result and replay the copy as a second machine would. Tests of
// the receiving checks build their messages by hand and call the handler directly. The executor is
// a free function that cannot see the fixture, so it reaches the list of sent messages through
// this global pointer, which must be set before anything is sent.
inline std::vector<GameMessage>* gSentResearch = nullptr;

// The copy is taken before applying, because the handler gets a mutable pointer and the tests
// replay the message as it was sent.
void CaptureAndApply(GameMessage* message) {
    gSentResearch->push_back(*message);
    ApplyResearchDone(message);
}

// The message starts zeroed, so payload bytes after the record are 0. Passing another type gives a
// message whose content is valid but whose type is not.
GameMessage MessageOf(const ResearchDoneRecord& record, uint16_t type = kResearchDoneMessage) {
    GameMessage message{};
    message.header.type = type;
    record.Encode(message.payload);
    return message;
}

// Looks at the code counts, sight bonuses and granted spells of all sides. Research flags and unit
// upgrades are not part of the check.
bool NothingChanged() {
    for (int side = 0; side < kSideCount; ++side) {
        if (gResearchCounts[side] != 0 || gSightBonus[side] != 0) return false;
        for (int16_t granted : gGrantedSpells[side]) {
            if (granted != 0) return false;
        }
    }
    return true;
}

}  // namespace

class ResearchMessageTest : public TechTreeTestWorld {
protected:
    void SetUp() override {
        TechTreeTestWorld::SetUp();
        gSentResearch = &mSent;
        // Installed after gSentResearch is set, since the executor dereferences that pointer.
        gResearchMessageExecutor = CaptureAndApply;
        // Each name carries its own slot number, so an expected text such as "Spell12" also proves
        // which slot was granted.
        for (int i = 0; i < kSpellCount; ++i) std::snprintf(gSpellTable[i].name, kSpellTextSize, "Spell%d", i);
        // Entries 237 to 239 are filled with texts that are easy to tell apart, and the rest stay
        // null. The table holds plain char pointers, hence the casts; the literals behind them
        // must not be written to.
        mTexts.assign(240, nullptr);
        mTexts[237] = const_cast<char*>("Barred %s: %s");
        mTexts[238] = const_cast<char*>("Learnt %s: %s");
        mTexts[239] = const_cast<char*>("No hero to learn it");
        gGameText = mTexts.data();
        gGameTextCount = static_cast<int32_t>(mTexts.size());
    }
    // The text table and the list of sent messages belong to the fixture, so the globals pointing
    // at them are cleared before it goes. The normal executor returns before gSentResearch becomes
    // null, so CaptureAndApply is no longer installed by then.
    void TearDown() override {
        gGameText = nullptr;
        gGameTextCount = 0;
        gResearchMessageExecutor = ApplyResearchDone;
        gSentResearch = nullptr;
        std::memset(gSpellTable, 0, sizeof gSpellTable);
        TechTreeTestWorld::TearDown();
    }

    std::vector<GameMessage> mSent;
    std::vector<char*> mTexts;
};

TEST_F(ResearchMessageTest, TheRecordIsTwelveLittleEndianBytes) {
    const ResearchDoneRecord record{3, C("PSPR"), 17, 0xBEEF};
    uint8_t bytes[kResearchDoneRecordSize];
    record.Encode(bytes);
    // Side takes four bytes, the code four in reading order, then spell and seed two each: 4 + 4 +
    // 2 + 2 = 12. The seed 0xBEEF is stored low byte first, as EF BE.
    const uint8_t expected[kResearchDoneRecordSize] = {3, 0, 0, 0, 'P', 'S', 'P', 'R', 17, 0, 0xEF, 0xBE};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
    const ResearchDoneRecord back = ResearchDoneRecord::Decode(bytes);
    EXPECT_EQ(back.side, 3);
    EXPECT_EQ(back.code, C("PSPR"));
    EXPECT_EQ(back.spell, 17);
    EXPECT_EQ(back.seed, 0xBEEF);
}

TEST_F(ResearchMessageTest, AValidMessageIsApplied) {
    GameMessage message = MessageOf({0, C("PRA0"), kNoResearchSpell, 0});
    ApplyResearchDone(&message);
    EXPECT_EQ(gSightBonus[0], 2);
    EXPECT_EQ(gResearchCounts[0], 1);
    EXPECT_EQ(mScene.announcements, std::vector<int16_t>{8});
}

TEST_F(ResearchMessageTest, MessagesWithBadSidesCodesOrSpellsAreDropped) {
    // A spell is granted only to a side with a living hero. Without this one the spell records
    // below would change nothing even if the checks let them through.
    AddHero(2, {});
    // Sides run from 0 to 6, so -1 and 7 are the nearest bad values. Spell research must name a
    // slot of its own pool: PSPR refuses advanced slot 10 and PARR refuses basic slot 3. Slot 83
    // is one past the last granted slot, 82, although the pool tables have 84 entries.
    const std::vector<ResearchDoneRecord> bad = {
        {-1, C("PRA0"), kNoResearchSpell, 0},
        {7, C("PRA0"), kNoResearchSpell, 0},
        {1000, C("PRA0"), kNoResearchSpell, 0},
        {INT_MIN, C("PRA0"), kNoResearchSpell, 0},
        {2, 0, kNoResearchSpell, 0},                 // finds the first free slot, which is no research
        {2, C("ZZZZ"), kNoResearchSpell, 0},
        {2, C("PIBX"), kNoResearchSpell, 0},         // a family, not a research
        {2, C("AHBX"), kNoResearchSpell, 0},
        {2, C("BKP0"), kNoResearchSpell, 0},
        {2, C("PSPR"), kNoResearchSpell, 0},
        {2, C("PSPR"), 83, 0},
        {2, C("PSPR"), 10, 0},                       // an advanced spell
        {2, C("PARR"), 3, 0},                        // a basic spell
        {2, C("PARR"), -300, 0},
    };
    // State is not cleared between records, so one that got through would make the later ones fail
    // too; the first failure names the cause.
    for (const ResearchDoneRecord& record : bad) {
        GameMessage message = MessageOf(record);
        ApplyResearchDone(&message);
        EXPECT_TRUE(NothingChanged()) << record.side << " " << FourCharCodeText(record.code).c_str() << " "
                                      << record.spell;
        EXPECT_FALSE(IsValidResearchRecord(record));
    }
    // Side 2 and PRA0 are valid here, so the type is the one reason left for dropping the message.
    GameMessage wrongType = MessageOf({2, C("PRA0"), kNoResearchSpell, 0}, 250);
    ApplyResearchDone(&wrongType);
    ApplyResearchDone(nullptr);
    EXPECT_TRUE(NothingChanged());
    EXPECT_TRUE(mScene.announcements.empty());

    // The sender checks side and code as well: it returns false and hands nothing to the executor.
    EXPECT_FALSE(SendResearchDone(7, C("PRA0")));
    EXPECT_FALSE(SendResearchDone(0, C("AHBX")));
    EXPECT_TRUE(mSent.empty());
}

TEST_F(ResearchMessageTest, EveryMachineGrantsTheSpellTheSenderDrew) {
    AddHero(0, {});
    SeedRandom(4242);
    // Sending also applies the message here through the executor, so side 0 has its spell when the
    // call returns.
    ASSERT_TRUE(SendResearchDone(0, C("PSPR")));
    ASSERT_EQ(mSent.size(), 1u);
    const ResearchDoneRecord sent = ResearchDoneRecord::Decode(mSent[0].payload);
    ASSERT_GE(sent.spell, 0);
    ASSERT_LT(sent.spell, kGrantedSpellSlots);
    EXPECT_EQ(gSpellResearchPool[static_cast<size_t>(sent.spell)], 1);
    // One grant adds 10 to the slot.
    EXPECT_EQ(gGrantedSpells[0][sent.spell], 10);

    // Another machine, whose shared generator stands elsewhere, applies the same message.
    int16_t here[kGrantedSpellSlots];
    std::memcpy(here, gGrantedSpells[0], sizeof here);
    // Clears the granted spells but leaves the hero in place, so the replayed message can grant
    // again.
    ClearResearchGains();
    // A different seed shows that the handler takes the slot from the record. A draw made on
    // arrival would depend on this machine's generator and could differ between players.
    SeedRandom(99);
    GameMessage copy = mSent[0];
    ApplyResearchDone(&copy);
    EXPECT_EQ(std::memcmp(here, gGrantedSpells[0], sizeof here), 0);

    // Spell research is never recorded, so each message grants again.
    ApplyResearchDone(&copy);
    EXPECT_EQ(gGrantedSpells[0][sent.spell], 20);
    EXPECT_EQ(gResearchCounts[0], 0);
}

TEST_F(ResearchMessageTest, OnlyTheResearchThatNeedsAChoiceDrawsOne) {
    // Makes side 1 a computer player. PTHA draws for it but not for side 0, so the same code
    // appears twice in the cases.
    gComputerPlayer[1] = 1;
    struct Case {
        int16_t side;
        const char* code;
        bool draws;
    };
    const std::vector<Case> cases = {
        {0, "PRA0", false}, {0, "PTHA", false}, {1, "PTHA", true}, {0, "PSPR", true}, {1, "PARR", true},
    };
    for (const Case& c : cases) {
        SeedRandom(777);
        const ResearchRandomChoice choice = ChooseResearchRandom(c.side, C(c.code));
        // The generator starts at 777, so a changed seed is the sign that a number was drawn. An
        // unneeded draw would move the shared generator.
        EXPECT_EQ(gRandomSeed != 777, c.draws) << c.code;
        if (std::string(c.code) == "PARR") {
            EXPECT_EQ(gAdvancedSpellResearchPool[static_cast<size_t>(choice.spell)], 1);
        } else if (std::string(c.code) != "PSPR") {
            // PTHA for the computer side draws a number yet names no spell, so a draw alone does
            // not mean that a slot was chosen.
            EXPECT_EQ(choice.spell, kNoResearchSpell) << c.code;
        }
    }
    // Tries 286 starting seeds, 0 to 1995 in steps of 7. The advanced draw continues from where
    // the basic one left the generator.
    for (int32_t seed = 0; seed < 2000; seed += 7) {
        SeedRandom(seed);
        const int16_t basic = DrawResearchSpell(false);
        const int16_t advanced = DrawResearchSpell(true);
        ASSERT_EQ(gSpellResearchPool[static_cast<size_t>(basic)], 1) << basic;
        ASSERT_EQ(gAdvancedSpellResearchPool[static_cast<size_t>(advanced)], 1) << advanced;
    }
}

TEST_F(ResearchMessageTest, TheGrantIsToldToTheLocalPlayer) {
    // Without a living hero nothing is granted and the player is told so.
    Side::GrantRandomSpell(0, false, 4);
    EXPECT_EQ(mScene.announcements, std::vector<int16_t>{9});
    EXPECT_STREQ(mWorldEffects.MessageText(), "No hero to learn it");
    EXPECT_TRUE(mWorldEffects.IsMessageBoxShown());
    EXPECT_EQ(gGrantedSpells[0][4], 0);

    Unit* hero = AddHero(0, {}, 0);
    Side::GrantRandomSpell(0, false, 4);
    EXPECT_EQ(gGrantedSpells[0][4], 0) << "a hero without hit points learns nothing";

    hero->Stats().hitPoints = 20;
    // The byte decides the wording: with it set, slot 4 is reported as learnt, while slots 12 and
    // 2, granted later, are reported as barred.
    gCurrentHero.spellFlags[4 - 3] = 1;   // slot 4 reads the hero's byte 1
    Side::GrantRandomSpell(0, false, 4);
    EXPECT_EQ(gGrantedSpells[0][4], 10);
    EXPECT_STREQ(mWorldEffects.MessageText(), "Learnt Healing Spell: Spell4");
    Side::GrantRandomSpell(0, true, 12);
    EXPECT_STREQ(mWorldEffects.MessageText(), "Barred Healing Spell: Spell12");
    Side::GrantRandomSpell(0, false, 2);
    EXPECT_STREQ(mWorldEffects.MessageText(), "Barred Common Spell: Spell2");

    // Another side learns in silence.
    AddHero(3, {});
    mScene.announcements.clear();
    Side::GrantRandomSpell(3, true, 80);
    EXPECT_EQ(gGrantedSpells[3][80], 10);
    EXPECT_TRUE(mScene.announcements.empty());
    // The box still shows the text of the last grant to side 0, so side 3's grant did not touch
    // it.
    EXPECT_STREQ(mWorldEffects.MessageText(), "Barred Common Spell: Spell2");
}

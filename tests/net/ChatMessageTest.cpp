// The chat line and message 290: what a line accepts, when the chat words take effect instead of
// being sent, to whom a line goes, and how a received line is shown or refused.

#include "map/WorldEffects.h"
#include "net/ChatMessage.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/NetSession.h"
#include "net/PlayerNames.h"
#include "net/PlayerState.h"
#include "net/PlayersTable.h"
#include "rules/Alliances.h"
#include "rules/SideRecord.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/GameWorldState.h"
#include "tests/support/ScopedGameState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keys typed through ChatKey and lines submitted through SubmitChatLine act on one WorldEffects,
// which gWorldEffects also points to; what leaves through the session lands in mSent. The tests
// compare those two with the cheat, alliance and player globals, so SetUp puts the globals into a
// known state first.
class ChatTest : public ::testing::Test {
    // First of the members: made before SetUp, gone after every other member.
    ScopedGameState mGameState;

protected:
    void SetUp() override {
        ResetGameState();
        std::memset(gAlliances, 0, sizeof gAlliances);
        std::memset(gPlayerNames, 0, sizeof gPlayerNames);
        std::memset(gGameOptions, 0, sizeof gGameOptions);
        std::memset(gPlayerNetSlot, 0, sizeof gPlayerNetSlot);
        // Sides 0 to 3 are in the game and the rest are not. Colour is index plus one, so local
        // player 0 has colour 1, which the main box check relies on.
        for (int i = 0; i < kSideCount; ++i) {
            gSides[i].active = i < 4 ? 1 : 0;
            gSides[i].colour = static_cast<int16_t>(i + 1);
        }
        gLocalPlayer = 0;
        gFreeSpellsCheat = gInvulnerableCheat = gCheatsUsed = 0;
        gGameOver = 0;
        ResetDroppedMessageCount();
        // One test calls SetUp again for each case. The assignment then destroys the earlier
        // object, so gWorldEffects has to be pointed at the new one straight after.
        mEffects = std::make_unique<WorldEffects>();
        gWorldEffects = mEffects.get();
    }
    void TearDown() override {
        // mSession is destroyed after TearDown, so a global still pointing at it would dangle. A
        // pointer to some other session is left alone.
        if (gNetSession == &*mSession) gNetSession = nullptr;
        gWorldEffects = nullptr;
        std::memset(gAlliances, 0, sizeof gAlliances);
        std::memset(gPlayerNames, 0, sizeof gPlayerNames);
        ResetPlayerState();
        gFreeSpellsCheat = gInvulnerableCheat = gCheatsUsed = 0;
        gGameOver = 0;
    }

    // An offline session of this machine's one player, whose sends are recorded.
    void Host() {
        // ASSERT_TRUE returns from this helper, not from the test. If opening or hosting fails,
        // Tap is not reached and gNetSession stays as it was.
        NetConnectionRecord connection{};
        ASSERT_TRUE(mSession->OpenConnection(connection, true));
        ASSERT_TRUE(mSession->HostSession("me", 6, ExecuteGameMessage));
        Tap();
    }
    // Records what this machine sends through the session.
    void Tap() {
        gNetSession = &*mSession;
        // The lambda captures nothing and gets the fixture back through the self pointer. It
        // stores a copy of each message, so mSent stays valid after the send.
        mSession->SetOutgoingTap([](void* self, const GameMessage& m) { static_cast<ChatTest*>(self)->mSent.push_back(m); },
                                 this);
    }
    void Type(const std::string& text) {
        // The cast keeps letters above 127 positive. Where char is signed, the byte 0xC4 would
        // otherwise arrive as -60 instead of 196.
        for (const char c : text) mEffects->ChatKey(static_cast<uint8_t>(c));
    }
    // Received: a 290 whose payload is given whole.
    static GameMessage Received(const uint8_t (&payload)[kChatMessageRecordSize]) {
        // The parameter is a reference to an array, so sizeof payload below is the whole record
        // and not the size of a pointer.
        GameMessage m{};
        m.header.type = kChatMessage;
        std::memcpy(m.payload, payload, sizeof payload);
        return m;
    }

    // Made with the fixture and not in SetUp, so calling SetUp again keeps the current session. A
    // test that needs a fresh one replaces it itself.
    std::unique_ptr<NetSession> mSession = std::make_unique<NetSession>(kSkarnholdApplicationGuid);
    std::unique_ptr<WorldEffects> mEffects;
    std::vector<GameMessage> mSent;
};

TEST_F(ChatTest, TheLineTakesPrintableAsciiAndTheTwentyLettersUpToTwentyEight) {
    const int32_t letters[] = {196, 214, 220, 223, 224, 226, 228, 231, 232, 233,
                               234, 235, 238, 239, 241, 244, 246, 249, 251, 252};
    int accepted = 0;
    // The range runs past one byte to catch a check that truncates: 296 cut to eight bits would be
    // 40, a printable character, yet it must be refused.
    for (int32_t key = 1; key < 400; ++key) {
        // Backspace edits the line instead of adding to it, so it is left out of the character
        // rule.
        if (key == 8) continue;
        const bool expected = (key >= 32 && key <= 126) || std::find(std::begin(letters), std::end(letters), key) != std::end(letters);
        EXPECT_EQ(WorldEffects::IsChatCharacter(key), expected) << key;
        accepted += expected ? 1 : 0;
    }
    // This counts the expected keys, so it guards the table above: a letter listed twice, or one
    // already within 32 to 126, would bring the total below 115.
    EXPECT_EQ(accepted, 95 + 20);

    mEffects->ChatKey(13);
    mEffects->ChatKey(255);
    mEffects->ChatKey(-65);
    EXPECT_EQ(mEffects->ChatLength(), 0) << "other keys are ignored";
    mEffects->ChatKey(196);
    EXPECT_EQ(static_cast<uint8_t>(mEffects->ChatLine()[0]), 196);
    Type(std::string(29, 'a'));
    EXPECT_EQ(mEffects->ChatLength(), 28) << "30 keys, 28 kept";
    // The limit drops the latest keys, not the earliest: letter 196 stays in front, 27 of the 29
    // typed letters follow, and the last two are lost.
    EXPECT_EQ(std::string(mEffects->ChatLine()), "\xC4" + std::string(27, 'a'));
    EXPECT_STREQ(mEffects->MessageText(), mEffects->ChatLine());
    EXPECT_TRUE(mEffects->IsMessageBoxShown());
    EXPECT_EQ(mEffects->MainBoxPosition(), 1);
    EXPECT_EQ(mEffects->MainBoxColour(), 1) << "the local player's colour";
    EXPECT_EQ(mEffects->MessageFramesLeft(), -1);
}

TEST_F(ChatTest, BackspaceShortensTheLineAndDoesNothingOnAnEmptyOne) {
    mEffects->ChatKey(8);
    EXPECT_EQ(mEffects->ChatLength(), 0);
    EXPECT_FALSE(mEffects->IsMessageBoxShown()) << "backspace never shows the box";
    Type("ab");
    // Hidden by hand, so the checks below can tell that backspace updates the text without
    // bringing the box back.
    mEffects->HideMessageBox(kMainMessageBox);
    mEffects->ChatKey(8);
    EXPECT_STREQ(mEffects->ChatLine(), "a");
    EXPECT_STREQ(mEffects->MessageText(), "a");
    EXPECT_FALSE(mEffects->IsMessageBoxShown());
    // One letter is left, so the first of these two empties the line and the second meets an empty
    // one.
    mEffects->ChatKey(8);
    mEffects->ChatKey(8);
    EXPECT_EQ(mEffects->ChatLength(), 0);
    mEffects->ChatKey(0);
    EXPECT_TRUE(mEffects->IsMessageBoxShown()) << "key 0 opens the line";
    EXPECT_STREQ(mEffects->MessageText(), "");
}

TEST_F(ChatTest, EmptyAndOneSpaceLinesAreNotSentAndStayTyped) {
    Host();
    mEffects->SubmitChatLine(0);
    Type(" ");
    mEffects->SubmitChatLine(0);
    EXPECT_TRUE(mSent.empty());
    EXPECT_STREQ(mEffects->ChatLine(), " ");
    EXPECT_FALSE(mEffects->IsMessageBoxShown()) << "submitting always hides the main box";
    // The refused space is still in the line, so this one makes it two.
    Type(" ");
    mEffects->SubmitChatLine(0);
    ASSERT_EQ(mSent.size(), 1u) << "two spaces are a line";
    EXPECT_EQ(mEffects->ChatLength(), 0);
}

TEST_F(ChatTest, TheWordsTakeEffectOnlyAloneAndWithoutTheOption) {
    struct Case {
        const char* name;
        const char* line;
        bool hosted;       // offline session of one player, else a session without players yet
        uint8_t option;    // byte 6 of the game options
        bool applies;
        uint8_t* flag;     // what the word sets, null for the banners
    };
    // Letter case and leading blanks do not matter, but a single trailing blank or extra letter
    // turns the word into an ordinary line that is sent.
    const Case cases[] = {
        {"the second word in lower case after two spaces", "  zebuvictor", true, 0, true, nullptr},
        {"defeat", "ZebuFalls", true, 0, true, nullptr},
        {"free spells", "ZEBUSTORMCALL", true, 0, true, &gFreeSpellsCheat},
        {"invulnerable", " zeburock", true, 0, true, &gInvulnerableCheat},
        {"the reveal", "zebusage", true, 0, true, nullptr},
        {"barred by the option", "zebuvictor", true, 1, false, nullptr},
        {"not alone", "zebuvictor", false, 0, false, nullptr},
        {"a trailing blank is another line", "zebuvictor ", true, 0, false, nullptr},
        {"a longer word", "zebuvictory", true, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the last case left; otherwise gCheatsUsed would still be 1 when a barred
        // word expects 0. SetUp also zeroes the game options, so the case's option must be written
        // after it. It does not touch mSent.
        SetUp();
        mSent.clear();
        mSession = std::make_unique<NetSession>(kSkarnholdApplicationGuid);
        if (c.hosted) {
            Host();
        } else {
            Tap();
        }
        gGameOptions[kGameOptionNoChatWords] = c.option;
        Type(c.line);
        mEffects->SubmitChatLine(0);
        EXPECT_EQ(gCheatsUsed, c.applies ? 1 : 0);
        EXPECT_EQ(mSent.empty(), c.applies) << "a word is not sent; anything else is";
        if (c.flag != nullptr) {
            EXPECT_EQ(*c.flag, 1);
        }
        // The defeat word does not contain "victor", so that case is found by name. "zebuvictory"
        // does match here, but its applies is false and the game must go on.
        const bool banner = std::string(c.name) == "defeat" || std::string(c.line).find("victor") != std::string::npos;
        EXPECT_EQ(gGameOver, c.applies && banner ? 1 : 0);
        // The next case destroys this session when it assigns a new one, so the global must let go
        // of it first.
        gNetSession = nullptr;
    }
}

TEST_F(ChatTest, AlliesAndEnemiesGetOneMessageEachAndTheSenderIsAlwaysAmongThem) {
    Host();
    gLocalPlayer = 1;
    gPlayerNetSlot[1] = 0;
    struct Case {
        const char* name;
        int32_t recipients;
        std::vector<int> allies;   // of player 1
        // The sender's own copy is included. With allies 2 and 3 that is 2 + 1 = 3; for enemies
        // with ally 2, players 0 and 3 plus the sender also make 3; ally 5 is out of the game,
        // which leaves the sender's copy alone.
        size_t messages;
    };
    // Players 0-3 are in the game; 4-6 are not.
    const Case cases[] = {
        {"everyone", 0, {}, 1},
        {"allies, none", 1, {}, 1},
        {"allies 2 and 3", 1, {2, 3}, 3},
        {"an ally out of the game", 1, {5}, 1},
        {"enemies, no allies", 2, {}, 4},
        {"enemies besides ally 2", 2, {2}, 3},
        {"no such choice", 3, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(gAlliances, 0, sizeof gAlliances);
        for (const int ally : c.allies) gAlliances[1][ally] = 1;
        mSent.clear();
        Type("hi");
        mEffects->SubmitChatLine(c.recipients);
        ASSERT_EQ(mSent.size(), c.messages);
        for (const GameMessage& m : mSent) {
            EXPECT_EQ(m.header.type, kChatMessage);
            // Directed messages all carry the one offline id, so the target cannot tell the
            // recipients apart; the number of messages does that.
            EXPECT_EQ(m.header.target, c.recipients == 0 ? kGameMessageToAll : NetSession::kOfflinePlayerDpid);
            EXPECT_STREQ(reinterpret_cast<const char*>(m.payload), "hi");
            EXPECT_EQ(m.payload[50] | (m.payload[51] << 8), 1) << "sender";
        }
    }
}

TEST_F(ChatTest, ALineGoesOutTerminatedWithNothingAfterIt) {
    // What the typing buffer held after the terminator, or past the 49th letter, stays here.
    ChatMessage record{};
    // The filler stands in for old buffer contents. After "hello" and its terminator the q's
    // remain, and the encoder must write zeros in their place.
    std::memset(record.text, 'q', sizeof record.text);
    std::strcpy(record.text, "hello");
    // Two different bytes make the order visible: the low byte 0x03 goes to offset 50 and the high
    // byte 0x02 to 51.
    record.sender = 0x0203;
    uint8_t bytes[kChatMessageRecordSize];
    EncodeChatMessage(record, bytes);
    uint8_t expected[kChatMessageRecordSize] = {'h', 'e', 'l', 'l', 'o'};
    expected[50] = 0x03;
    expected[51] = 0x02;
    EXPECT_EQ(0, std::memcmp(bytes, expected, sizeof bytes));

    // Now the field has no terminator at all. The encoder keeps 49 letters and puts a zero at
    // offset 49.
    std::memset(record.text, 'z', sizeof record.text);
    record.sender = 1;
    EncodeChatMessage(record, bytes);
    std::memset(expected, 'z', 49);
    expected[49] = 0;
    expected[50] = 1;
    expected[51] = 0;
    EXPECT_EQ(0, std::memcmp(bytes, expected, sizeof bytes));
    ChatMessage back{};
    ASSERT_TRUE(DecodeChatMessage(bytes, back));
    EXPECT_EQ(std::string(back.text), std::string(49, 'z'));
    EXPECT_EQ(back.sender, 1);
}

TEST_F(ChatTest, AReceivedLineShowsInTheSendersSmallBoxCutToFortyNine) {
    std::strcpy(gPlayerNames[3], "Thyra of the Fens");
    // Differs from both the player index and the colour from SetUp, so the checks on box 3 show
    // that the box follows the sender and not the colour.
    gSides[3].colour = 6;
    ChatMessage record{};
    std::strcpy(record.text, "the bridge at the mill is ours");
    record.sender = 3;
    uint8_t bytes[kChatMessageRecordSize];
    EncodeChatMessage(record, bytes);
    GameMessage m = Received(bytes);
    ExecuteGameMessage(&m);
    const std::string full = "Thyra of the Fens: the bridge at the mill is ours";
    // The name's 17 letters, the separator's 2 and the text's 30 come to 49, so this line just
    // fills the box's limit.
    EXPECT_EQ(std::string(mEffects->MessageText(3)), full.substr(0, 49));
    EXPECT_TRUE(mEffects->IsMessageBoxShown(3));
    EXPECT_EQ(mEffects->MessageFramesLeft(3), 90);
    EXPECT_FALSE(mEffects->IsMessageBoxShown(kMainMessageBox));
    int32_t x = 0, y = 0;
    WorldEffects::SmallBoxPlace(3, x, y);
    EXPECT_EQ(y, 140);
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(ChatTest, BadSendersAreDroppedAndAnUnterminatedTextIsCut) {
    struct Case {
        const char* name;
        int16_t sender;
    };
    // Player 5 is a valid index but inactive since SetUp, so a range check alone would let it
    // through.
    const Case bad[] = {{"negative", -1}, {"the neutral side", 6}, {"far out", 0x7FFF}, {"not in the game", 5}};
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        uint8_t bytes[kChatMessageRecordSize] = {'x', 0};
        // The sender is written by hand, low byte first: -1 becomes 0xFF, 0xFF.
        bytes[50] = static_cast<uint8_t>(c.sender & 0xFF);
        bytes[51] = static_cast<uint8_t>((c.sender >> 8) & 0xFF);
        ResetDroppedMessageCount();
        GameMessage m = Received(bytes);
        ExecuteGameMessage(&m);
        EXPECT_EQ(DroppedMessageCount(), 1);
        for (int16_t box = 0; box < kSmallMessageBoxCount; ++box) EXPECT_FALSE(mEffects->IsMessageBoxShown(box));
    }

    // Fifty letters and no terminator: read within the text field, never into the sender.
    std::strcpy(gPlayerNames[2], "Bo");
    uint8_t bytes[kChatMessageRecordSize];
    std::memset(bytes, 'z', 50);
    // The sender directly follows the text, so a read that ran past the field would pick up this 2
    // as a further character.
    bytes[50] = 2;
    bytes[51] = 0;
    GameMessage m = Received(bytes);
    ExecuteGameMessage(&m);
    // Decoding keeps 49 of the 50 letters. "Bo: " then takes four of the box's 49 places, which
    // leaves room for 45.
    EXPECT_EQ(std::string(mEffects->MessageText(2)), "Bo: " + std::string(45, 'z'));
    ChatMessage decoded{};
    ASSERT_TRUE(DecodeChatMessage(bytes, decoded));
    EXPECT_EQ(std::strlen(decoded.text), 49u);
}

}  // namespace

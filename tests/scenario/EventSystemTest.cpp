// The event system: the stored event record and the table's record 0, the event clock and its
// evaluation schedule, the switches, the "SEVC" chunk and the values it refuses, the standard
// victory check of record 0 with message 450.

#include "engine/core/GameClock.h"
#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "map/MapPopup.h"
#include "map/Scene.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/NetSession.h"
#include "net/PlayerState.h"
#include "rules/Alliances.h"
#include "rules/SideRecord.h"
#include "scenario/EventSystem.h"
#include "scenario/GameMode.h"
#include "scenario/GameSessionFlags.h"
#include "scenario/ScenarioFile.h"
#include "scenario/ScriptedSequence.h"
#include "tests/support/ScopedGameState.h"
#include "world/GameObject.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Counts the passes the clock starts, per player.
class CountingEvents : public EventSystem {
public:
    // Replaces the real pass, so a Tick in these tests evaluates no condition and the recorded
    // order is purely that of the clock's own calls.
    void CheckPlayerEvents(int16_t player) override { passes.push_back(player); }
    std::vector<int16_t> passes;
};

class EventSystemTest : public ::testing::Test {
protected:
    // Starts every test from reset state at time zero with sides 0, 1 and 2 active. The sides are
    // written after the reset, so whatever it leaves in gSides does not matter.
    void SetUp() override {
        ResetGameState();
        SetGameTime(0);
        for (int p = 0; p < kSideCount; ++p) gSides[p].active = p < 3 ? 1 : 0;
    }
    ScopedGameState mState;
};

// Compares the encoder with bytes laid out by hand, then sends those bytes through the decoder.
// Once the encoder is known to match, a difference in the second comparison points to the decoder.
TEST_F(EventSystemTest, AnEventRecordKeepsEveryFieldAtItsOffset) {
    EventRecord record;
    record.condition = {3, 12, 300, 0, -1, 0x0005, 5};
    // An action in the middle of the array also tests the stride. The actions start at 16, and the
    // 1136 bytes up to the victory mark at 1152 are four times 284, the end of an action's y.
    EventAction& action = record.actions[2];
    action.inUse = 1;
    action.targetSelector = 2;
    action.player = 4;
    action.actionKind = 7;
    action.amount = 9;
    action.radius = 1;
    // Four different bytes, so a wrong byte order or a shortened field changes the result.
    action.option = 0x01020304;
    std::strcpy(action.text, "Horn");
    action.x = 17;
    action.y = -18;
    record.victoryMark = kEventVictoryMark;
    record.firedCount = 2;
    record.fireLimit = 3;
    record.conditionDriven = 1;
    std::strcpy(record.name, "Dawn raid");
    record.time = 600;
    record.areaX = 40;
    record.areaY = -1;
    record.done = 1;
    record.inUse = 1;

    // The buffer starts as zeros and just the used fields are stored, so every gap and unused
    // action is expected to be encoded as zero.
    std::vector<uint8_t> golden(kEventRecordSize, 0);
    uint8_t* g = golden.data();
    StoreI16(g + 0, 3);
    StoreI16(g + 2, 12);
    StoreI16(g + 4, 300);
    // The step from 4 to 8 leaves bytes 6 and 7 zero, in line with the fourth value of the
    // condition above.
    StoreI32(g + 8, -1);
    StoreI16(g + 12, 5);
    StoreI16(g + 14, 5);
    uint8_t* a = g + 16 + 2 * kEventActionSize;
    a[0] = 1;
    StoreI16(a + 2, 2);
    StoreI16(a + 4, 4);
    StoreI16(a + 6, 7);
    StoreI16(a + 8, 9);
    StoreI16(a + 10, 1);
    StoreI32(a + 12, 0x01020304);
    // Four letters are copied without a terminator because the zeros already there end the text.
    // The encoder has to write the rest of the text field as zeros too.
    std::memcpy(a + 16, "Horn", 4);
    StoreI32(a + 276, 17);
    StoreI32(a + 280, -18);
    StoreI32(g + 1152, -10);
    StoreI16(g + 1156, 2);
    StoreI16(g + 1158, 3);
    g[1160] = 1;
    std::memcpy(g + 1161, "Dawn raid", 9);
    StoreI16(g + 1182, 600);
    StoreI32(g + 1184, 40);
    StoreI32(g + 1188, -1);
    g[1192] = 1;
    g[1193] = 1;

    // The 0xAA fill makes a gap that the encoder skips visible; in a zeroed buffer it would pass
    // unnoticed.
    std::vector<uint8_t> bytes(kEventRecordSize, 0xAA);
    record.Encode(bytes.data());
    EXPECT_EQ(bytes, golden);
    std::vector<uint8_t> again(kEventRecordSize, 0);
    EventRecord::Decode(golden.data()).Encode(again.data());
    EXPECT_EQ(again, golden);
}

// Record 0 is not an ordinary free row: an empty table has a count of 1, with the victory check in
// that row. Scenario events therefore begin at row 1.
TEST_F(EventSystemTest, AnEmptyTableHoldsTheStandardVictoryCheckAlone) {
    const EventCondition head = MakeDefaultEventCondition();
    EXPECT_EQ(head.player, 6);
    EXPECT_EQ(head.conditionKind, 10);
    EXPECT_EQ(head.value, 0);
    EXPECT_EQ(head.parameter, 0);
    EXPECT_EQ(head.switchMask, 0);
    EXPECT_EQ(head.areaSize, 1);
    // A new game starts from the empty table, and so does a cleared one.
    for (int round = 0; round < 2; ++round) {
        // Round one checks the state the fixture's reset leaves. The end of the round spoils row
        // 0, row 1 and the count, then clears, so round two proves that ClearEventTable restores
        // all three.
        EXPECT_EQ(gEventCount, 1);
        const EventRecord& zero = gEventTable[0];
        EXPECT_EQ(zero.condition.conditionKind, 10);
        EXPECT_EQ(zero.areaX, -1);
        EXPECT_EQ(zero.areaY, -1);
        EXPECT_EQ(zero.firedCount, 1);
        EXPECT_EQ(zero.fireLimit, 1);
        EXPECT_EQ(zero.inUse, 1);
        EXPECT_EQ(zero.done, 0);
        for (const EventAction& action : zero.actions) EXPECT_EQ(action.inUse, 0);
        EXPECT_EQ(gEventTable[1].inUse, 0);
        gEventTable[1].inUse = 1;
        gEventTable[0].condition.conditionKind = 3;
        gEventCount = 2;
        ClearEventTable();
    }
}

// The clock starts at 2, so the first call evaluates; then every third. Only the host evaluates,
// and only for active sides still in the game; the clock runs everywhere.
TEST_F(EventSystemTest, TheClockEvaluatesOnEveryThirdTickForTheSidesInTheGame) {
    // The disabled Tick below must not move the counter. Had it done so, the first enabled call
    // would not be the one that evaluates.
    CountingEvents events;
    events.Tick();
    EXPECT_TRUE(events.passes.empty()) << "disabled";
    ASSERT_TRUE(events.Enable());
    // Side 1 is active but out of the game, so each evaluation should reach sides 0 and 2 alone.
    gPlayerOut[1] = 1;
    SetGameTime(65432);
    gEventClockBase = 5;
    std::vector<int> evaluatedAt;
    for (int call = 1; call <= 7; ++call) {
        const size_t before = events.passes.size();
        events.Tick();
        if (events.passes.size() != before) evaluatedAt.push_back(call);
    }
    // The counter goes from 2 to 0 with a pass on call 1, then 1, 2, and back to 0 with a pass on
    // call 4; call 7 follows the same way and leaves it at 0.
    EXPECT_EQ(evaluatedAt, (std::vector<int>{1, 4, 7}));
    EXPECT_EQ(events.passes, (std::vector<int16_t>{0, 2, 0, 2, 0, 2}));
    // Game time is in milliseconds: 65432 becomes 65 whole seconds, less the base of 5, so 60.
    EXPECT_EQ(events.Elapsed(), 65 - 5);
    EXPECT_EQ(events.TickCounter(), 0);

    NetSession session(NetGuid{});
    session.SetHost(false);
    gNetSession = &session;
    events.passes.clear();
    SetGameTime(90000);
    // Three calls contain one that is due, so the missing passes come from the host check and not
    // from the schedule.
    for (int call = 0; call < 3; ++call) events.Tick();
    // The session is a local object, so the global pointer is taken back before the next part runs
    // without a session.
    gNetSession = nullptr;
    EXPECT_TRUE(events.passes.empty()) << "a machine that does not host only keeps the clock";
    EXPECT_EQ(events.Elapsed(), 90 - 5);

    // Nine hours on, the clock holds at its last second instead of wrapping.
    SetGameTime(40000 * 1000);
    // 40000 seconds less the base of 5 is 39995, above the 32767 a signed 16-bit clock can hold.
    for (int call = 0; call < 3; ++call) events.Tick();
    EXPECT_EQ(events.Elapsed(), INT16_MAX);
    EXPECT_TRUE(events.Disable());
    // The second call has nothing left to switch off and reports that with false.
    EXPECT_FALSE(events.Disable());
}

// SetClockBase makes the present second the new zero, 12 here, but a disabled system ignores it
// and keeps the base at 0.
TEST_F(EventSystemTest, TheClockBaseIsTakenOnlyWhileEnabled) {
    EventSystem events;
    SetGameTime(12000);
    ASSERT_TRUE(events.Enable());
    events.Tick();
    ASSERT_EQ(events.Elapsed(), 12);
    ASSERT_TRUE(events.Disable());
    events.SetClockBase();
    EXPECT_EQ(gEventClockBase, 0);
    ASSERT_TRUE(events.Enable());
    events.SetClockBase();
    EXPECT_EQ(gEventClockBase, 12);
}

// Switches are the bits of one 16-bit word, and numbers outside 0 to 15 are ignored, apart from
// -1, which acts on the whole word.
TEST_F(EventSystemTest, SwitchesTurnOnAndOffOneByOneOrAllAtOnce) {
    EventSystem events;
    // The steps run on one object, so each expected value builds on the row before. After 16 and
    // -2 change nothing, -1 on replaces 0x8000 with 0x0001 rather than adding to it, and -1 off
    // clears the word.
    const struct {
        int16_t number;
        bool on;
        int16_t after;
    } kSteps[] = {
        {3, true, 0x0008},
        {3, true, 0x0008},
        {15, true, static_cast<int16_t>(0x8008)},
        {0, false, static_cast<int16_t>(0x8008)},
        {3, false, static_cast<int16_t>(0x8000)},
        {16, true, static_cast<int16_t>(0x8000)},
        {-2, true, static_cast<int16_t>(0x8000)},
        {-1, true, 0x0001},
        {7, true, 0x0081},
        {-1, false, 0x0000},
    };
    for (const auto& step : kSteps) {
        events.SetSwitch(step.number, step.on);
        EXPECT_EQ(events.Switches(), step.after) << step.number << (step.on ? " on" : " off");
    }
}

// Just one button event is eligible at a time: the lowest row that is in use, not done and has its
// switches on. A press that does not match its icon is not handed on to later rows.
TEST_F(EventSystemTest, OnlyTheFirstReadyButtonEventListens) {
    ClearEventTable();
    // Appends behind the standard record, so the five events below take rows 1 to 5. It returns a
    // reference to the row itself, which lets the test mark it done later and have the event
    // system see it.
    const auto add = [](int16_t kind, int32_t icon) -> EventRecord& {
        EventRecord& record = gEventTable[gEventCount++];
        record = EventRecord{};
        record.condition.conditionKind = kind;
        record.condition.parameter = icon;
        record.conditionDriven = 1;
        record.inUse = 1;
        return record;
    };
    add(5, 7);                                     // another kind
    add(32, 7).done = 1;                           // done
    add(32, 7).condition.switchMask = 0x0004;      // waits for switch 2
    EventRecord& first = add(32, 9);
    add(32, 7);
    EventSystem events;
    // Row 5 wants icon 7 too, but row 4 is the first ready one and wants 9. The press is still
    // remembered as the last button.
    events.OnCommandButton(7);
    EXPECT_EQ(events.LastCommandButton(), 7);
    EXPECT_EQ(events.AnsweredButtonEvent(), -1) << "record 4 listens, and for icon 9";
    events.OnCommandButton(9);
    EXPECT_EQ(events.AnsweredButtonEvent(), 4);
    // With row 4 done, row 5 becomes the first ready record and the same press now succeeds.
    first.done = 1;
    events.OnCommandButton(7);
    EXPECT_EQ(events.AnsweredButtonEvent(), 5);
    events.SetSwitch(2, true);
    events.OnCommandButton(7);
    EXPECT_EQ(events.AnsweredButtonEvent(), 3) << "the switch readies the earlier record";
}

// Puts the bytes into a temporary file, positioned at its start for reading. An empty vector gives
// an empty file to write to. The result may be null, and the caller closes it, which also deletes
// it.
FILE* MemoryFile(std::vector<uint8_t>& bytes) {
    FILE* file = std::tmpfile();
    if (file != nullptr && !bytes.empty()) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
    }
    return file;
}

// The rewind comes first because the stream stands at its end after a save, and because the C
// library requires repositioning between writing and reading.
std::vector<uint8_t> FileBytes(FILE* file) {
    std::vector<uint8_t> bytes;
    std::rewind(file);
    // An int, so that a byte of 0xFF stays distinct from EOF.
    int c = 0;
    while ((c = std::fgetc(file)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    return bytes;
}

TEST_F(EventSystemTest, TheSavedChunkRestoresTheClockAndSwitches) {
    EventSystem events;
    ASSERT_TRUE(events.Enable());
    SetGameTime(301000);
    // Two calls take the counter from its initial 2 to 0 and then 1, so the saved value differs
    // from the one a new system starts with.
    events.Tick();
    events.Tick();
    events.SetSwitch(2, true);
    events.SetSwitch(15, true);
    std::vector<uint8_t> none;
    FILE* file = MemoryFile(none);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(events.Save(file));
    const std::vector<uint8_t> saved = FileBytes(file);
    std::fclose(file);
    // The size of 16 counts the eight header bytes as well as the eight of the body. The body
    // holds the enabled flag and a zero byte, 301 as 0x2D 0x01, the counter 1, and the switches 2
    // and 15 as 0x8004.
    const std::vector<uint8_t> golden = {'S', 'E', 'V', 'C', 16, 0, 0, 0, 1, 0, 0x2D, 0x01, 1, 0, 0x04, 0x80};
    EXPECT_EQ(saved, golden);

    EventSystem loaded;
    // Load expects the stream at the body, so the tag and size are cut off first.
    std::vector<uint8_t> body(saved.begin() + 8, saved.end());
    file = MemoryFile(body);
    ASSERT_TRUE(loaded.Load(file));
    std::fclose(file);
    EXPECT_TRUE(loaded.IsEnabled());
    EXPECT_EQ(loaded.Elapsed(), 301);
    EXPECT_EQ(loaded.TickCounter(), 1);
    EXPECT_TRUE(loaded.IsSwitchOn(2));
    EXPECT_TRUE(loaded.IsSwitchOn(15));
    EXPECT_FALSE(loaded.IsSwitchOn(3));
}

// A counter above 2 would keep the events silent until it wrapped; such a chunk, like a short one,
// is refused and changes nothing.
TEST_F(EventSystemTest, ABodyWithACounterTheClockNeverHoldsIsRefused) {
    // In a body the flag is byte 0, the clock bytes 2 and 3, the counter bytes 4 and 5 and the
    // switches bytes 6 and 7. The pair 0x40, 0x1F is 0x1F40, or 8000.
    const struct {
        std::vector<uint8_t> body;
        bool accepted;
        const char* what;
    } kCases[] = {
        {{1, 0, 10, 0, 2, 0, 0, 0}, true, "counter 2"},
        {{0, 9, 10, 0, 0, 0, 0, 0}, true, "counter 0, a stray byte of no meaning"},
        {{1, 0, 10, 0, 3, 0, 0, 0}, false, "counter 3"},
        {{1, 0, 10, 0, 0x40, 0x1F, 0, 0}, false, "counter 8000"},
        {{1, 0, 10, 0, 0xFF, 0xFF, 0, 0}, false, "counter -1"},
        {{2, 0, 10, 0, 0, 0, 0, 0}, false, "enabled 2"},
        {{1, 0, 10, 0, 0, 0, 0}, false, "seven bytes"},
    };
    for (const auto& c : kCases) {
        EventSystem events;
        // Gives the system a state that differs from the body's empty switch word, so a load that
        // stored some fields before refusing would show.
        events.SetSwitch(4, true);
        std::vector<uint8_t> body = c.body;
        FILE* file = MemoryFile(body);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(events.Load(file), c.accepted) << c.what;
        std::fclose(file);
        if (!c.accepted) {
            EXPECT_EQ(events.TickCounter(), 2) << c.what;
            EXPECT_EQ(events.Switches(), 0x10) << c.what;
            EXPECT_FALSE(events.IsEnabled()) << c.what;
        }
    }
}

// An object that counts as standing for the victory check.
class StandingObject : public GameObject {
public:
    explicit StandingObject(int16_t player) : GameObject(player, nullptr, 100 + player) {}
    bool IsTargetable(int16_t) const override { return true; }
};

// Prepares a skirmish with the local player as side 0 and the event system enabled. Which sides
// have anything standing is left to each test, through Place.
class VictoryCheckTest : public EventSystemTest {
protected:
    void SetUp() override {
        // The base version runs first, since its reset would otherwise come after the settings
        // made here.
        EventSystemTest::SetUp();
        gObjects = &mObjects;
        gLocalPlayer = 0;
        gGameMode = kGameModeSkirmish;
        gGameScenarioHeader.victoryFlag = 1;
        ASSERT_TRUE(mEvents.Enable());
    }
    void TearDown() override {
        // The player lists hold plain pointers to objects owned by mPlaced, so each is unlisted
        // while both the object and the manager still exist.
        for (auto& object : mPlaced) mObjects.RemoveFromPlayerList(object.get());
        gObjects = nullptr;
    }
    // The vector owns the object and the manager gets its address. That address stays valid when
    // the vector grows, because the vector moves the pointers and not the objects.
    void Place(int16_t player) {
        mPlaced.push_back(std::make_unique<StandingObject>(player));
        ASSERT_TRUE(mObjects.AddToPlayerList(mPlaced.back().get()));
    }
    ObjectManager mObjects;
    std::vector<std::unique_ptr<StandingObject>> mPlaced;
    EventSystem mEvents;
};

TEST_F(VictoryCheckTest, TheLocalPlayerWinsWhenOnlyAlliesStandBesideIt) {
    Place(0);
    Place(1);
    Place(2);
    gAlliances[0][1] = 1;
    mEvents.CheckCondition(0, 0, nullptr);
    EXPECT_EQ(gLocalPlayerWon, 0) << "side 2 is an enemy still standing";
    // The object of side 2 stays in its list; being marked out of the game is enough for it to
    // stop counting as a standing enemy.
    gPlayerOut[2] = 1;
    mEvents.CheckCondition(0, 0, nullptr);
    EXPECT_EQ(gLocalPlayerWon, 1);
    EXPECT_EQ(gLocalPlayerLost, 0);
    EXPECT_EQ(gGameOver, 0) << "the flag alone; message 450 ends the game";
    // The pass turns the flag into message 450, whose handler ends the game here.
    mEvents.CheckPlayerEvents(0);
    EXPECT_EQ(gGameOver, 1);
}

// A local defeat sets the game-over flag within the check itself, whereas a local win sets its own
// flag and leaves the ending to the message.
TEST_F(VictoryCheckTest, ALocalPlayerWithNothingStandingLosesAndTheGameIsOver) {
    Place(1);
    mEvents.CheckCondition(0, 0, nullptr);
    EXPECT_EQ(gLocalPlayerLost, 1);
    EXPECT_EQ(gGameOver, 1);
}

// The local player has nothing standing, so an open check would set the loss flag, as the previous
// test shows. Each gate changes one thing that must prevent it.
TEST_F(VictoryCheckTest, TheGatesOfTheCheckHoldItBack) {
    Place(1);
    const struct {
        const char* what;
        void (*set)(EventSystem&);
    } kGates[] = {
        {"disabled", [](EventSystem& e) { (void)e.Disable(); }},
        {"game over", [](EventSystem&) { gGameOver = 1; }},
        {"done", [](EventSystem&) { gEventTable[0].done = 1; }},
        {"a switch off", [](EventSystem&) { gEventTable[0].condition.switchMask = 0x0002; }},
        {"another player's record", [](EventSystem&) { gEventTable[0].condition.player = 3; }},
    };
    for (const auto& gate : kGates) {
        // The table, the flag and the enabled state are restored before each gate, so one gate
        // cannot hide the effect of the next.
        ClearEventTable();
        gGameOver = 0;
        (void)mEvents.Enable();
        gate.set(mEvents);
        gLocalPlayerLost = 0;
        mEvents.CheckCondition(0, 0, nullptr);
        EXPECT_EQ(gLocalPlayerLost, 0) << gate.what;
    }
    (void)mEvents.Enable();
    // A multiplayer game goes on being checked after it is over here; a switch that is on lets
    // the record through.
    ClearEventTable();
    gGameOver = 1;
    gGameMode = kGameModeMultiplayer;
    // Mask 0x0002 is switch 1, the same mask that held the check back above while the switch was
    // off.
    gEventTable[0].condition.switchMask = 0x0002;
    mEvents.SetSwitch(1, true);
    mEvents.CheckCondition(0, 0, nullptr);
    EXPECT_EQ(gLocalPlayerLost, 1);
    // Indexes outside the table and players outside 0-6 are refused.
    gLocalPlayerLost = 0;
    // The capacity is the first index past the table, -1 the one before it, and 7 the first player
    // past the range.
    mEvents.CheckCondition(0, kEventTableCapacity, nullptr);
    mEvents.CheckCondition(0, -1, nullptr);
    mEvents.CheckCondition(7, 0, nullptr);
    EXPECT_EQ(gLocalPlayerLost, 0);
}

TEST_F(VictoryCheckTest, AnotherPlayersVictoryEndsTheGameHereAndItsDefeatDoesNot) {
    Place(0);
    // Side 2 has nothing: it loses, which ends nothing here.
    mEvents.CheckCondition(2, 0, nullptr);
    EXPECT_EQ(gGameOver, 0);
    // Side 1 with the local player out of the game stands alone: it wins, and the game is over.
    Place(1);
    // Sides 0 and 2 are marked out, so side 1 wins even though the object of side 0 is still in
    // its list.
    gPlayerOut[0] = 1;
    gPlayerOut[2] = 1;
    mEvents.CheckCondition(1, 0, nullptr);
    EXPECT_EQ(gGameOver, 1);
}

// The local player has nothing standing, so a pass that reached the check would end the game. The
// final call, with both obstacles gone, does so and proves that the earlier zeros came from the
// obstacles.
TEST_F(VictoryCheckTest, WithoutTheHeadersVictoryFlagThePassChecksNothing) {
    gGameScenarioHeader.victoryFlag = 0;
    mEvents.CheckPlayerEvents(0);
    EXPECT_EQ(gGameOver, 0);
    gGameScenarioHeader.victoryFlag = 1;
    NisPlayer sequence;
    // The pointer being set is what marks a running sequence; the player object itself is not
    // started.
    gNisPlayer = &sequence;
    mEvents.CheckPlayerEvents(0);
    gNisPlayer = nullptr;
    EXPECT_EQ(gGameOver, 0) << "not during a scripted sequence";
    mEvents.CheckPlayerEvents(0);
    EXPECT_EQ(gGameOver, 1);
}

TEST_F(EventSystemTest, OutcomesOutsideThePlayersAreDropped) {
    gLocalPlayer = 0;
    ResetDroppedMessageCount();
    const struct {
        int16_t player;
        uint8_t won;
        bool over;
    } kCases[] = {{7, 1, false}, {-1, 0, false}, {0, 2, false}, {3, 0, false}, {3, 1, true}, {0, 0, true}};
    // Players 7 and -1 and the outcome 2 are dropped and counted. The defeat of player 3 is a
    // valid message that ends nothing, so it does not add to the three.
    for (const auto& c : kCases) {
        gGameOver = 0;
        GameMessage message{};
        message.header.type = kEventOutcomeMessage;
        // The payload is the player as a little-endian 16-bit number, followed by one byte for the
        // outcome.
        StoreI16(message.payload, c.player);
        message.payload[2] = c.won;
        FindGameMessageHandler(kEventOutcomeMessage)(&message);
        EXPECT_EQ(gGameOver, c.over ? 1 : 0) << c.player << " " << int(c.won);
    }
    EXPECT_EQ(DroppedMessageCount(), 3);
}

// The screens' side of a banner, recorded.
class BannerHooks : public InterfaceHooks {
public:
    // Draws nothing and remembers which banner was asked for, so the test can recognise it in the
    // map's popup and read the outcome.
    class Banner : public MapPopup {
    public:
        explicit Banner(bool victory) : victory(victory) {}
        void Draw(int32_t, int32_t, int32_t, int32_t) override {}
        bool victory;
    };
    void CancelDragSelect() override { ++dragsCancelled; }
    MapPopup* CreateResultBannerPanel(bool victory) override { return new Banner(victory); }
    int dragsCancelled = 0;
};

class AnnouncingScene : public Scene {
public:
    AnnouncingScene() : Scene(64) {}
    // Records the announcement and reports success without playing anything.
    bool PlayAnnouncement(int16_t type) override {
        played.push_back(type);
        return true;
    }
    std::vector<int16_t> played;
};

// Message 450 ends the game here with the banner that fits the local player: its own outcome, or
// another player's victory (won for its allies, lost for the rest).
TEST_F(EventSystemTest, AnOutcomeShowsTheBannerThatFitsTheLocalPlayer) {
    BannerHooks hooks;
    SetInterfaceHooks(&hooks);
    Map map(0, 0, 800, 600, 0, 0, 800, 450, 64, 64);
    gMap = &map;
    gLocalPlayer = 0;
    // Side 2 is an ally of the local player and side 1 is not, which is why the same victory
    // message shows a winning banner for 2 and a losing one for 1.
    gAlliances[0][2] = 1;
    const struct {
        int16_t player;
        uint8_t won;
        bool banner;
        bool victory;
    } kCases[] = {
        {0, 1, true, true}, {0, 0, true, false}, {2, 1, true, true}, {1, 1, true, false}, {1, 0, false, false},
    };
    for (const auto& c : kCases) {
        // A new scene for each case keeps the list of announcements to that case alone.
        AnnouncingScene scene;
        gScene = &scene;
        gGameOver = 0;
        // Removes the previous case's banner; otherwise the last case, which expects none, would
        // still find one.
        map.ClosePopup();
        hooks.dragsCancelled = 0;
        GameMessage message{};
        message.header.type = kEventOutcomeMessage;
        StoreI16(message.payload, c.player);
        message.payload[2] = c.won;
        ApplyEventOutcome(&message);
        gScene = nullptr;
        const auto* banner = dynamic_cast<const BannerHooks::Banner*>(map.Popup());
        EXPECT_EQ(banner != nullptr, c.banner) << c.player << " " << int(c.won);
        EXPECT_EQ(gGameOver, c.banner ? 1 : 0) << c.player << " " << int(c.won);
        // Without a banner the pointer is null, so the checks that read through it are skipped.
        if (!c.banner) continue;
        EXPECT_EQ(banner->victory, c.victory) << c.player << " " << int(c.won);
        // Announcement 12 goes with a victory and 13 with a defeat.
        EXPECT_EQ(scene.played, (std::vector<int16_t>{static_cast<int16_t>(c.victory ? 12 : 13)}));
        EXPECT_EQ(hooks.dragsCancelled, 1);
    }
    // The map and the hooks are local, so the popup is closed and both globals are reset before
    // they go out of scope.
    map.ClosePopup();
    gMap = nullptr;
    SetInterfaceHooks(nullptr);
}

}  // namespace

// The executor's table and lookup: each type reaches the handler named after its message, a
// type without one reaches nothing, every record this program sends has the size its row gives,
// and the executor hands a payload handler exactly those bytes.

#include "net/AttackStartMessage.h"
#include "net/BoardTransportMessage.h"
#include "net/BuildingBySpellMessage.h"
#include "net/BuildingCreationMessage.h"
#include "net/BuildingOwnerSyncMessage.h"
#include "net/BuildingRetypeMessage.h"
#include "net/BuildingSiteMessage.h"
#include "net/BuildingTimerMessage.h"
#include "net/BuildingWorkMessage.h"
#include "net/CastOrderMessage.h"
#include "net/ChatMessage.h"
#include "net/ClearSideItemsMessage.h"
#include "net/ClearTimedEffectsMessage.h"
#include "net/ConditionsMessage.h"
#include "net/ConversionNoticeMessage.h"
#include "net/ConvertedListMessage.h"
#include "net/EffectAtPointMessage.h"
#include "net/EmpowerListMessage.h"
#include "net/EventDawnDuskMessage.h"
#include "net/EventWeatherMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/GroupMorphMessage.h"
#include "net/HitPointsMessage.h"
#include "net/ItemRecordMessage.h"
#include "net/MapItemAmountMessage.h"
#include "net/MapItemCreateMessage.h"
#include "net/MapItemDropMessage.h"
#include "net/MapItemOwnerMessage.h"
#include "net/MapItemVisibilityMessage.h"
#include "net/MorphMessage.h"
#include "net/MorphReplaceMessage.h"
#include "net/ObjectStateMessage.h"
#include "net/OrderFinishedMessage.h"
#include "net/PetrifyListMessage.h"
#include "net/QuestCompletionMessage.h"
#include "net/ResourceChangeMessage.h"
#include "net/ResourceStockMessage.h"
#include "net/ResourceTransferMessage.h"
#include "net/SideSetupMessage.h"
#include "net/ScreenMessageHooks.h"
#include "net/SpecialAnimationMessage.h"
#include "net/SpellEffectMessage.h"
#include "net/UngarrisonMessage.h"
#include "net/UnitCreationMessage.h"
#include "net/UnitListFlagMessage.h"
#include "net/UnitManaMessage.h"
#include "net/UnitStepMessage.h"
#include "net/UnloadPassengerMessage.h"
#include "net/UnloadTransportMessage.h"
#include "rules/ResearchMessage.h"
#include "rules/ResourceAmounts.h"
#include "rules/Resources.h"
#include "rules/SideRecord.h"
#include "net/PlayerState.h"
#include "scenario/GameMode.h"
#include "scenario/GameRunState.h"
#include "tests/support/ScopedGameState.h"
#include "net/HitPointUpdateMessage.h"
#include "net/LeaveGarrisonMessage.h"
#include "net/PaidRepairMessage.h"
#include "net/RemoveUnitMessage.h"
#include "net/TimedBoostMessage.h"
#include "net/UnitAtBuildingMessage.h"
#include "net/UnitSpawnMessage.h"
#include "net/UnitStatusMessage.h"
#include "net/WeatherMessage.h"
#include "rules/ResourceFlow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Checks the table that maps a message type to its size, its way of passing data and its handler,
// then the executor that acts on it. The first tests only look rows up and compare them with
// constants. Those on ExecutorTest run whole messages through ExecuteGameMessage and watch the
// result through screen hooks, the side records and the count of dropped messages. A new message
// needs a row whose size equals its record's encoded size, or its handler would be given the wrong
// number of bytes.
TEST(GameMessageDispatchTest, EachTypeFindsItsOwnHandler) {
    // Names are no sure guide to the pairing: kGroupMorphMessage goes to ApplyMorphWithRecord and
    // kPlayerGivesUpMessage to ApplyAnnouncement, so each pair is written out.
    const struct {
        uint16_t type;
        GameMessageExecutor handler;
    } kCases[] = {
        {kUnitSpawnMessage, ApplyUnitSpawn},          // the lowest game message
        {kPaidRepairMessage, ApplyPaidRepair},
        {kWorkCrewMessage, ApplyWorkCrew},
        {kHitPointUpdateMessage, ApplyHitPointUpdate},
        {kRemoveUnitMessage, ApplyRemoveUnit},
        {kUnitStatusMessage, ApplyUnitStatus},
        {kWeatherStateMessage, ApplyWeatherState},
        {kTimedBoostMessage, ApplyTimedBoost},
        {kGarrisonMessage, ApplyGarrison},
        {kMorphReplaceMessage, ApplyMorphReplace},
        {kGroupMorphMessage, ApplyMorphWithRecord},
        {kUnitListFlagMessage, ApplyUnitListFlag},
        {kUnitManaMessage, ApplyUnitMana},
        {kSideSetupMessage, ApplySideSetup},
        {kPlayerGivesUpMessage, ApplyAnnouncement},
        {kResourceFlowMessage, ApplyResourceFlow},
        {kPlayerNameMessage, ApplyPlayerName},  // the highest game message
    };
    // Compares function addresses. The type is printed on failure because an address alone would
    // not tell which row is wrong.
    for (const auto& c : kCases) EXPECT_EQ(FindGameMessageHandler(c.type), c.handler) << c.type;
}

// A null handler has two possible reasons, and the caller cannot tell them apart: the type has no
// row, or it has a row without a handler, as 3009 does. The list also tries both ends of the
// 16-bit range, 0 and 65535, where a search could run past the table.
TEST(GameMessageDispatchTest, TypesWithoutAHandlerFindNothing) {
    for (const uint16_t type : {0, 1, 3, 5, 249, 321, 400, 455, 999, 3009, 65535}) {
        EXPECT_EQ(FindGameMessageHandler(type), nullptr) << type;
    }
}

TEST(GameMessageDispatchTest, EverySentRecordHasTheSizeOfItsRow) {
    // The sizes come from the record types, not from the table, so the two sources check each
    // other. Messages that share a record share its constant: kWorkCrewMessage and
    // kGarrisonMessage both use kUnitAtBuildingRecordSize, and the gift and spend messages both
    // use kResourceChangeRecordSize. Changing such a record means changing every row that uses it.
    const struct {
        uint16_t type;
        int size;
    } kCases[] = {
        {kUnitSpawnMessage, kUnitSpawnRecordSize},
        {kResearchDoneMessage, kResearchDoneRecordSize},
        {kBuildingRetypeMessage, kBuildingRetypeRecordSize},
        {kUnitCreationMessage, kUnitCreationRecordSize},
        {kConvertedListMessage, kConvertedListRecordSize},
        {kSpecialAnimationMessage, kSpecialAnimationRecordSize},
        {kBuildingSiteMessage, kBuildingSiteRecordSize},
        {kBuildingCreationMessage, kBuildingCreationRecordSize},
        {kBuildingWorkMessage, kBuildingWorkRecordSize},
        {kBuildingTimerMessage, kBuildingTimerRecordSize},
        {kPaidRepairMessage, kPaidRepairRecordSize},
        {kWorkCrewMessage, kUnitAtBuildingRecordSize},
        {kCastOrderMessage, kCastOrderRecordSize},
        {kChatMessage, kChatMessageRecordSize},
        {kResourceTransferMessage, kResourceTransferRecordSize},
        {kUnitStepMessage, kUnitStepRecordSize},
        {kAttackStartMessage, kAttackStartRecordSize},
        {kHitPointsMessage, kHitPointsRecordSize},
        {kObjectStateMessage, kObjectStateRecordSize},
        {kBuildingOwnerSyncMessage, kBuildingOwnerSyncRecordSize},
        {kMapItemCreateMessage, kMapItemCreateRecordSize},
        {kItemRecordMessage, kItemRecordMessageSize},
        {kMapItemVisibilityMessage, kMapItemVisibilityRecordSize},
        {kMapItemOwnerMessage, kMapItemOwnerRecordSize},
        {kMapItemAmountMessage, kMapItemAmountRecordSize},
        {kMapItemDropMessage, kMapItemDropRecordSize},
        {kClearSideItemsMessage, kClearSideItemsRecordSize},
        {kEventWeatherMessage, kEventWeatherRecordSize},
        {kEventStopWeatherMessage, kEventStopWeatherRecordSize},
        {kEventDawnDuskMessage, kEventDawnDuskRecordSize},
        {kMorphMessage, kMorphRecordSize},
        {kMorphReplaceMessage, kMorphReplaceRecordSize},
        {kGroupMorphMessage, kGroupMorphRecordSize},
        {kUnitListFlagMessage, kUnitListRecordSize},
        {kUnitManaMessage, kUnitManaRecordSize},
        {kSpellEffectMessage, kSpellEffectRecordSize},
        {kClearTimedEffectsMessage, kClearTimedEffectsRecordSize},
        {kBuildingBySpellMessage, kBuildingBySpellRecordSize},
        {kHitPointUpdateMessage, kHitPointUpdateRecordSize},
        {kRemoveUnitMessage, kRemoveUnitRecordSize},
        {kUnitStatusMessage, kUnitStatusRecordSize},
        {kResourceGiftMessage, kResourceChangeRecordSize},
        {kResourceSpendMessage, kResourceChangeRecordSize},
        {kWeatherStateMessage, kWeatherStateRecordSize},
        {kEmpowerListMessage, kUnitListRecordSize},
        {kTimedBoostMessage, kTimedBoostRecordSize},
        {kConditionsMessage, kConditionsRecordSize},
        {kBoardTransportMessage, kBoardTransportRecordSize},
        {kUnloadTransportMessage, kUnloadTransportRecordSize},
        {kUnloadPassengerMessage, kUnloadPassengerRecordSize},
        {kGarrisonMessage, kUnitAtBuildingRecordSize},
        {kUngarrisonMessage, kUngarrisonRecordSize},
        {kLeaveGarrisonMessage, kLeaveGarrisonRecordSize},
        {kOrderFinishedMessage, kOrderFinishedRecordSize},
        {kPetrifyListMessage, kPetrifyListRecordSize},
        {kEffectAtPointMessage, kEffectAtPointRecordSize},
        {kResourceStockMessage, kResourceStockRecordSize},
        {kConversionNoticeMessage, kConversionNoticeRecordSize},
        {kQuestCompletionRequestMessage, kQuestCompletionRecordSize},
        {kQuestCompletionGrantMessage, kQuestCompletionRecordSize},
        {kResourceFlowMessage, kResourceFlowRecordSize},
        {kSideSetupMessage, kSideSetupRecordSize},
        {kPlayerNameMessage, kPlayerNameRecordSize},
        {kPlayerGivesUpMessage, kPlayerGivesUpRecordSize},
    };
    for (const auto& c : kCases) {
        const GameMessageRow* row = FindGameMessageRow(c.type);
        // ASSERT, because the next lines read through the pointer; a missing row therefore ends
        // the test and leaves the later types unchecked.
        ASSERT_NE(row, nullptr) << c.type;
        EXPECT_EQ(row->size, c.size) << c.type;
        EXPECT_NE(row->handler, nullptr) << c.type;
    }
}

TEST(GameMessageDispatchTest, RowsWhoseHandlersAreToComeKeepTheirSizeAndPassing) {
    // Plain numbers stand here for the types and sizes. The passing tells what a handler is called
    // with: kMessage gives it the whole message with its header, kPayload only the payload. The
    // size of 3009 is the marker kAnyPayloadSize, not a length to compare with a record. Handlers
    // are not looked at in this test.
    const struct {
        uint16_t type;
        int16_t size;
        MessagePassing passing;
    } kCases[] = {
        {8, 0, MessagePassing::kMessage},       {254, 142, MessagePassing::kPayload},
        {275, 141, MessagePassing::kPayload},   {320, 5, MessagePassing::kPayload},
        {300, 269, MessagePassing::kPayload},
        {464, 6, MessagePassing::kMessage},
        {599, 24, MessagePassing::kMessage},    {3000, 68, MessagePassing::kMessage},
        {3009, kAnyPayloadSize, MessagePassing::kMessage},
        {3021, 480, MessagePassing::kMessage},  {3044, 4, MessagePassing::kPayload},
        {4001, 4, MessagePassing::kMessage},    {5001, 44, MessagePassing::kMessage},
    };
    for (const auto& c : kCases) {
        const GameMessageRow* row = FindGameMessageRow(c.type);
        ASSERT_NE(row, nullptr) << c.type;
        EXPECT_EQ(row->size, c.size) << c.type;
        EXPECT_EQ(row->passing, c.passing) << c.type;
    }
}

class ExecutorTest : public ::testing::Test {
    ScopedGameState mGameState;

protected:
    // The hooks are global and would otherwise go on recording into gSeen and gSeed when later
    // tests execute messages.
    void TearDown() override { gScreenMessageHooks = ScreenMessageHooks{}; }

    // Everything but the type is zero, including the sender and the payload, so a test sets only
    // the bytes it is about.
    static GameMessage Message(uint16_t type) {
        GameMessage message = {};
        message.header.type = type;
        return message;
    }
};

// The hook lambdas capture nothing and so need globals to write to. They keep their contents
// between tests, which is why a test clears them before it starts.
std::vector<GameMessage> gSeen;
int32_t gSeed = 0;

TEST_F(ExecutorTest, EachHandlerIsGivenWhatItsRowSays) {
    gSeen.clear();
    gSeed = 0;
    // Stores a copy, so the checks can read the message as the hook received it.
    gScreenMessageHooks.lobbyMessage = [](GameMessage* m) { gSeen.push_back(*m); };
    gScreenMessageHooks.setGameSeed = [](int32_t seed) { gSeed = seed; };
    gScreenMessageHooks.startGame = [](GameMessage* m) { gSeen.push_back(*m); };
    // A message handler sees the whole message, header and bytes past its size.
    GameMessage chat = Message(3012);
    chat.header.sender = 3;
    chat.payload[150] = 7;
    ExecuteGameMessage(&chat);
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].header.sender, 3);
    EXPECT_EQ(gSeen[0].payload[150], 7);
    // The seed is a payload of four bytes.
    GameMessage seed = Message(3044);
    // The number is little-endian: 0x78 comes first, then 0x56, and the two upper bytes stay zero
    // from Message. Together they make 0x00005678.
    seed.payload[0] = 0x78;
    seed.payload[1] = 0x56;
    ExecuteGameMessage(&seed);
    EXPECT_EQ(gSeed, 0x5678);
    // The start of a game is ignored in the campaign, the tutorial and the editor.
    for (const int16_t mode : {kGameModeSkirmish, kGameModeMultiplayer, kGameModeCampaign, kGameModeTutorial,
                               kGameModeEditor}) {
        // Cleared for each mode, so the size tells whether this one message got through.
        gSeen.clear();
        // Set before the message is executed, because the same message type is let through or
        // ignored depending on the current mode.
        gGameMode = mode;
        GameMessage start = Message(3014);
        ExecuteGameMessage(&start);
        // Relies on the order of the mode constants: skirmish and multiplayer must not be above
        // kGameModeMultiplayer, and the other three must be. A new mode placed among them changes
        // what is expected here.
        EXPECT_EQ(gSeen.size(), mode <= kGameModeMultiplayer ? 1u : 0u) << mode;
    }
}

TEST_F(ExecutorTest, UnknownAndIgnoredTypesLeaveNoTrace) {
    gSeen.clear();
    gScreenMessageHooks.lobbyMessage = [](GameMessage* m) { gSeen.push_back(*m); };
    ResetDroppedMessageCount();
    // Repeats several types without a handler from the lookup test and adds 3010, this time
    // executing them, so the executor has to cope with a missing row or handler by doing nothing.
    for (const uint16_t type : {0, 3, 5, 455, 999, 3009, 3010, 65535}) {
        GameMessage message = Message(type);
        message.payload[0] = 1;
        ExecuteGameMessage(&message);
    }
    EXPECT_TRUE(gSeen.empty());
    // An unknown type is not a dropped message: the count is for records whose handler looked at
    // them and refused their contents.
    EXPECT_EQ(DroppedMessageCount(), 0);
}

TEST_F(ExecutorTest, AResourceTransferAddsOnlyOnTheRecipientsMachine) {
    gGameRunState = kGameRunRunning;
    // The holdings are expected to rise from 100 to 150, so no limit left by another test may cap
    // them.
    ResetResourceLimits();
    // The kind in the message is not quite the index of the resource: 0 and 1 match, but kind 2
    // adds to index 3 and kind 3 to index 2. The added amounts are listed by index, so the case
    // for kind 2 has its 50 in the last place.
    struct Case {
        const char* name;
        uint16_t kind;
        int16_t recipient;
        ResourceAmounts added;
        // True only for a record that makes no sense. A transfer to side 3 is valid and merely
        // does not concern this machine, so it adds nothing and is not counted.
        bool dropped;
    } kCases[] = {
        {"kind 0", 0, 2, {{50, 0, 0, 0}}, false},
        {"kind 1", 1, 2, {{0, 50, 0, 0}}, false},
        {"kind 2 is the fourth", 2, 2, {{0, 0, 0, 50}}, false},
        {"kind 3 is the third", 3, 2, {{0, 0, 50, 0}}, false},
        {"another recipient", 2, 3, {{0, 0, 0, 0}}, false},
        {"an unknown kind", 4, 2, {{0, 0, 0, 0}}, true},
        {"a recipient past the sides", 0, 7, {{0, 0, 0, 0}}, true},
        {"a negative recipient", 0, -1, {{0, 0, 0, 0}}, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        gLocalPlayer = 2;
        // Every side goes back to 100 for each case; otherwise the 50 of one case would still be
        // there in the next.
        for (SideRecord& side : gSides) {
            for (int16_t& held : side.resources) held = 100;
        }
        ResetDroppedMessageCount();
        GameMessage message = Message(kResourceTransferMessage);
        // The fields are kind, amount and recipient. The amount is 50 throughout, so only the kind
        // and the recipient decide what happens.
        const ResourceTransferRecord record{c.kind, 50, c.recipient};
        ResourceTransferRecord::Layout::Encode(record, message.payload);
        ExecuteGameMessage(&message);
        for (int r = 0; r < kResourceCount; ++r) {
            // All four resources are compared, so an amount that lands on the wrong one fails
            // twice: once where it is missing and once where it turned up.
            EXPECT_EQ(gSides[2].resources[r], 100 + c.added.amounts[r]) << r;
            // Side 3 must stay at 100 even when it is the recipient, because the local player is 2
            // and this machine books only its own player's gains.
            EXPECT_EQ(gSides[3].resources[r], 100) << r;
        }
        EXPECT_EQ(DroppedMessageCount(), c.dropped ? 1 : 0);
    }
}

}  // namespace

/*
 * Connects message types to the functions that carry them out, and gives the rest of the game its
 * way to send. A send goes to the network session when there is one; otherwise the message is
 * built here and executed at once, so the same handlers serve both cases. Execution looks the type
 * up in a sorted table fixed at compile time. Handlers that refuse a message report it through the
 * drop counter kept here.
 */
#include "net/GameMessageDispatch.h"

#include "engine/core/GameState.h"
#include "net/AttackStartMessage.h"
#include "net/BoardTransportMessage.h"
#include "net/BuildingBySpellMessage.h"
#include "net/BuildingCreationMessage.h"
#include "net/BuildingOwnerSyncMessage.h"
#include "net/BuildingRetypeMessage.h"
#include "net/BuildingSiteMessage.h"
#include "net/BuildingStateMessage.h"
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
#include "net/GameMessage.h"
#include "net/HitPointUpdateMessage.h"
#include "net/HitPointsMessage.h"
#include "net/ItemRecordMessage.h"
#include "net/LeaveGarrisonMessage.h"
#include "net/MapItemAmountMessage.h"
#include "net/MapItemCreateMessage.h"
#include "net/MapItemDropMessage.h"
#include "net/MapItemOwnerMessage.h"
#include "net/MapItemVisibilityMessage.h"
#include "net/MorphMessage.h"
#include "net/ObjectQueryMessage.h"
#include "net/ObjectStateMessage.h"
#include "net/OrderFinishedMessage.h"
#include "net/PaidRepairMessage.h"
#include "net/PetrifyListMessage.h"
#include "net/QuestCompletionMessage.h"
#include "net/RemoveUnitMessage.h"
#include "net/ResourceChangeMessage.h"
#include "net/ResourceStockMessage.h"
#include "net/SpecialAnimationMessage.h"
#include "net/SpellEffectMessage.h"
#include "net/TimedBoostMessage.h"
#include "net/UngarrisonMessage.h"
#include "net/UnitAtBuildingMessage.h"
#include "net/UnitCreationMessage.h"
#include "net/UnitSpawnMessage.h"
#include "net/UnitStateMessage.h"
#include "net/UnitStatusMessage.h"
#include "net/UnitStepMessage.h"
#include "net/UnloadPassengerMessage.h"
#include "net/UnloadTransportMessage.h"
#include "net/WeatherMessage.h"
#include "rules/ResearchMessage.h"
#include "rules/ResourceFlow.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// One row of the dispatch table. A new message needs its row at the place its number demands, not
// at the end.
struct HandlerEntry {
    uint16_t type;
    GameMessageExecutor handler;
};

// In type order, so a lookup can halve its way to the entry.
constexpr std::array kHandlers = {
    HandlerEntry{kUnitSpawnMessage, ApplyUnitSpawn},
    HandlerEntry{kResearchDoneMessage, ApplyResearchDone},
    HandlerEntry{kBuildingRetypeMessage, ApplyBuildingRetype},
    HandlerEntry{kUnitCreationMessage, ApplyUnitCreation},
    HandlerEntry{kUnitStateMessage, RestoreUnitFromHost},
    HandlerEntry{kConvertedListMessage, ApplyConvertedList},
    HandlerEntry{kSpecialAnimationMessage, ApplySpecialAnimation},
    HandlerEntry{kBuildingSiteMessage, ApplyBuildingSite},
    HandlerEntry{kBuildingCreationMessage, ApplyBuildingCreation},
    HandlerEntry{kBuildingWorkMessage, ApplyBuildingWork},
    HandlerEntry{kBuildingTimerMessage, ApplyBuildingTimer},
    HandlerEntry{kPaidRepairMessage, ApplyPaidRepair},
    HandlerEntry{kBuildingStateMessage, RestoreBuildingFromHost},
    HandlerEntry{kWorkCrewMessage, ApplyWorkCrew},
    HandlerEntry{kCastOrderMessage, ApplyCastOrder},
    HandlerEntry{kChatMessage, ApplyChat},
    HandlerEntry{kUnitStepMessage, ApplyUnitStep},
    HandlerEntry{kAttackStartMessage, ApplyAttackStart},
    HandlerEntry{kHitPointsMessage, ApplyHitPoints},
    HandlerEntry{kObjectQueryMessage, AnswerObjectQuery},
    HandlerEntry{kObjectStateMessage, ApplyObjectState},
    HandlerEntry{kBuildingOwnerSyncMessage, ApplyBuildingOwnerSync},
    HandlerEntry{kMapItemCreateMessage, ApplyMapItemCreate},
    HandlerEntry{kItemRecordMessage, ApplyItemRecord},
    HandlerEntry{kMapItemVisibilityMessage, ApplyMapItemVisibility},
    HandlerEntry{kMapItemOwnerMessage, ApplyMapItemOwner},
    HandlerEntry{kMapItemAmountMessage, ApplyMapItemAmount},
    HandlerEntry{kMapItemDropMessage, ApplyMapItemDrop},
    HandlerEntry{kClearSideItemsMessage, ApplyClearSideItems},
    HandlerEntry{kEventWeatherMessage, ApplyEventWeather},
    HandlerEntry{kEventStopWeatherMessage, ApplyEventStopWeather},
    HandlerEntry{kEventDawnDuskMessage, ApplyEventDawnDusk},
    HandlerEntry{kMorphMessage, ApplyMorph},
    HandlerEntry{kSpellEffectMessage, ApplySpellEffect},
    HandlerEntry{kClearTimedEffectsMessage, ApplyClearTimedEffects},
    HandlerEntry{kBuildingBySpellMessage, ApplyBuildingBySpell},
    HandlerEntry{kHitPointUpdateMessage, ApplyHitPointUpdate},
    HandlerEntry{kRemoveUnitMessage, ApplyRemoveUnit},
    HandlerEntry{kUnitStatusMessage, ApplyUnitStatus},
    HandlerEntry{kResourceGiftMessage, ApplyResourceGift},
    HandlerEntry{kResourceSpendMessage, ApplyResourceSpend},
    HandlerEntry{kWeatherStateMessage, ApplyWeatherState},
    HandlerEntry{kEmpowerListMessage, ApplyEmpowerList},
    HandlerEntry{kTimedBoostMessage, ApplyTimedBoost},
    HandlerEntry{kConditionsMessage, ApplyConditions},
    HandlerEntry{kBoardTransportMessage, ApplyBoardTransport},
    HandlerEntry{kUnloadTransportMessage, ApplyUnloadTransport},
    HandlerEntry{kUnloadPassengerMessage, ApplyUnloadPassenger},
    HandlerEntry{kGarrisonMessage, ApplyGarrison},
    HandlerEntry{kUngarrisonMessage, ApplyUngarrison},
    HandlerEntry{kLeaveGarrisonMessage, ApplyLeaveGarrison},
    HandlerEntry{kOrderFinishedMessage, ApplyOrderFinished},
    HandlerEntry{kPetrifyListMessage, ApplyPetrifyList},
    HandlerEntry{kEffectAtPointMessage, ApplyEffectAtPoint},
    HandlerEntry{kResourceStockMessage, ApplyResourceStock},
    HandlerEntry{kConversionNoticeMessage, ApplyConversionNotice},
    HandlerEntry{kQuestCompletionRequestMessage, ApplyQuestCompletionRequest},
    HandlerEntry{kQuestCompletionGrantMessage, ApplyQuestCompletionGrant},
    HandlerEntry{kResourceFlowMessage, ApplyResourceFlow},
};

// Compares each entry with the one before it, so an empty or one-entry table passes.
constexpr bool StrictlyAscending(const auto& entries) {
    for (std::size_t i = 1; i < entries.size(); ++i) {
        // Equal types fail as well: 456 followed by 457 passes, 456 followed by 456 does not. A
        // second handler for a type could never be reached by the lookup.
        if (entries[i - 1].type >= entries[i].type) return false;
    }
    return true;
}
// The binary search below relies on this order, so a misplaced row stops the build instead of
// making some messages unfindable at run time.
static_assert(StrictlyAscending(kHandlers), "handlers sorted by type, one handler per type");

// Counts messages that handlers refused, not those without a handler.
int32_t gDroppedMessages = 0;
GAME_STATE(gDroppedMessages);

}  // namespace

GameMessageExecutor FindGameMessageHandler(uint16_t type) {
    // Finds the first entry whose type is not below the one sought. For a type that is not in the
    // table this is the next higher entry, or the end when none is higher.
    const auto entry = std::lower_bound(kHandlers.begin(), kHandlers.end(), type,
                                        [](const HandlerEntry& e, uint16_t t) { return e.type < t; });
    // The end test must come first, because the end iterator may not be read. The second test
    // rejects the neighbour found for an unlisted type.
    if (entry == kHandlers.end() || entry->type != type) return nullptr;
    return entry->handler;
}

// Runs the handler on the caller's message without copying it, and returns once the handler has
// finished. The live session and the deferred replay both go through here.
void ExecuteGameMessage(GameMessage* message) {
    if (message == nullptr) return;
    const GameMessageExecutor handler = FindGameMessageHandler(message->header.type);
    // A type without a handler is ignored silently and does not raise the drop count.
    if (handler != nullptr) handler(message);
}

namespace {

constexpr int32_t kGameMessageToHost = 1;

// Shared path of both public senders. It reports nothing back, so a caller cannot tell whether the
// message went out.
void SendGameMessageTo(int32_t target, uint16_t type, const void* payload, int32_t length, bool urgent) {
    // The session is handed ExecuteGameMessage as its executor, which leads messages back to the
    // table above.
    if (gNetSession != nullptr) {
        (void)gNetSession->SendGameMessage(target, type, payload, length, ExecuteGameMessage, urgent);
        // Without this return the local path would run the handler in addition to whatever the
        // session does.
        return;
    }
    // The limit here is the 500-byte payload area, not the smaller packet limit, since nothing is
    // put in a packet. A null payload is accepted only with length 0.
    if (length < 0 || length > kGameMessagePayloadSize || (length > 0 && payload == nullptr)) return;
    // Zeroing matters because handlers may read the whole payload area: a 3-byte record leaves
    // bytes 3 to 499 at zero. Sender, sequence and target also stay 0, whatever target was asked
    // for.
    GameMessage message = {};
    message.header.type = type;
    const auto* bytes = static_cast<const uint8_t*>(payload);
    for (int32_t i = 0; i < length; ++i) message.payload[i] = bytes[i];
    // The handler finishes before the send returns, so a caller must be ready for the world to
    // have changed. Nothing on this path asks DeferGameMessage, so the message runs even while
    // deferring is on. A handler that sends again nests here with a message of its own.
    ExecuteGameMessage(&message);
}

}  // namespace

// The urgent flag matters only to a session; the local path ignores it.
void SendGameMessageToAll(uint16_t type, const void* payload, int32_t length, bool urgent) {
    SendGameMessageTo(kGameMessageToAll, type, payload, length, urgent);
}

// Without a session the request runs on this machine, just as a send to everyone does.
void SendGameMessageToHost(uint16_t type, const void* payload, int32_t length, bool urgent) {
    SendGameMessageTo(kGameMessageToHost, type, payload, length, urgent);
}

// Handlers call this once for a message they refuse, then return without applying it. A list
// handler that merely skips some ids does not call it.
void CountDroppedMessage() { ++gDroppedMessages; }

int32_t DroppedMessageCount() { return gDroppedMessages; }

// Clears only the count; messages already refused are not kept anywhere and cannot be run again.
void ResetDroppedMessageCount() { gDroppedMessages = 0; }

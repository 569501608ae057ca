#include "net/GameMessageDispatch.h"

#include "engine/core/GameState.h"
#include "net/ConvertedListMessage.h"
#include "net/GameMessage.h"
#include "net/AttackStartMessage.h"
#include "net/BoardTransportMessage.h"
#include "net/BuildingBySpellMessage.h"
#include "net/BuildingCreationMessage.h"
#include "net/BuildingRetypeMessage.h"
#include "net/BuildingSiteMessage.h"
#include "net/BuildingTimerMessage.h"
#include "net/BuildingWorkMessage.h"
#include "net/CastOrderMessage.h"
#include "net/ChatMessage.h"
#include "net/ClearTimedEffectsMessage.h"
#include "net/ConditionsMessage.h"
#include "net/BuildingOwnerSyncMessage.h"
#include "net/ConversionNoticeMessage.h"
#include "net/EffectAtPointMessage.h"
#include "net/EmpowerListMessage.h"
#include "net/EventDawnDuskMessage.h"
#include "net/EventWeatherMessage.h"
#include "net/HitPointUpdateMessage.h"
#include "net/HitPointsMessage.h"
#include "net/LeaveGarrisonMessage.h"
#include "net/ObjectStateMessage.h"
#include "net/OrderFinishedMessage.h"
#include "net/PaidRepairMessage.h"
#include "net/PetrifyListMessage.h"
#include "net/QuestCompletionMessage.h"
#include "net/ResourceChangeMessage.h"
#include "net/TimedBoostMessage.h"
#include "net/UngarrisonMessage.h"
#include "net/UnitAtBuildingMessage.h"
#include "net/ClearSideItemsMessage.h"
#include "net/ItemRecordMessage.h"
#include "net/MapItemAmountMessage.h"
#include "net/MapItemCreateMessage.h"
#include "net/MapItemDropMessage.h"
#include "net/MapItemOwnerMessage.h"
#include "net/MapItemVisibilityMessage.h"
#include "net/MorphMessage.h"
#include "net/RemoveUnitMessage.h"
#include "net/ResourceStockMessage.h"
#include "net/SpecialAnimationMessage.h"
#include "net/SpellEffectMessage.h"
#include "net/UnitCreationMessage.h"
#include "net/UnitSpawnMessage.h"
#include "net/UnitStatusMessage.h"
#include "net/UnitStepMessage.h"
#include "net/UnloadPassengerMessage.h"
#include "net/UnloadTransportMessage.h"
#include "net/WeatherMessage.h"
#include "rules/ResearchMessage.h"
#include "rules/ResourceFlow.h"

namespace {

struct HandlerEntry {
    uint16_t type;
    GameMessageExecutor handler;
};

// In type order.
constexpr HandlerEntry kHandlers[] = {
    {kUnitSpawnMessage, ApplyUnitSpawn},
    {kResearchDoneMessage, HandleResearchMessage},
    {kBuildingRetypeMessage, ApplyUnitRetype},
    {kUnitCreationMessage, ApplyUnitCreation},
    {kConvertedListMessage, ApplyConvertedList},
    {kSpecialAnimationMessage, ApplySpecialAnimation},
    {kBuildingSiteMessage, ApplyBuildingPlacement},
    {kBuildingCreationMessage, ApplyBuildingCreation},
    {kBuildingWorkMessage, ApplyRepairStart},
    {kBuildingTimerMessage, ApplyBuildingTimer},
    {kPaidRepairMessage, ApplyProductionStart},
    {kWorkCrewMessage, ApplyJoinWorkCrew},
    {kCastOrderMessage, ApplyCastSpellOrder},
    {kChatMessage, ApplyChatMessage},
    {kResourceFlowMessage, ApplySideStatistics},
    {kUnitStepMessage, ApplyUnitStep},
    {kAttackStartMessage, ApplyAttackStart},
    {kHitPointsMessage, ApplyHitPoints},
    {kObjectStateMessage, ApplyObjectState},
    {kBuildingOwnerSyncMessage, ApplyBuildingOwnerSync},
    {kMorphMessage, ApplyMorph},
    {kSpellEffectMessage, ApplySpellEffect},
    {kClearTimedEffectsMessage, ApplyClearTimedEffects},
    {kBuildingBySpellMessage, ApplyBuildingBySpell},
    {kHitPointUpdateMessage, ApplyHitPointSequence},
    {kMapItemCreateMessage, ApplyMapItemCreate},
    {kItemRecordMessage, ApplyItemRecord},
    {kMapItemVisibilityMessage, ApplyMapItemVisibility},
    {kMapItemOwnerMessage, ApplyMapItemOwner},
    {kMapItemAmountMessage, ApplyMapItemAmount},
    {kMapItemDropMessage, ApplyMapItemDrop},
    {kClearSideItemsMessage, ApplyClearSideItems},
    {kEventDawnDuskMessage, ApplyEventDawnDusk},
    {kRemoveUnitMessage, ApplyUnitDestroy},
    {kUnitStatusMessage, ApplyUnitStatus},
    {kResourceGiftMessage, ApplyResourceGift},
    {kResourceSpendMessage, ApplyResourceSpend},
    {kEmpowerListMessage, ApplyEmpowerList},
    {kTimedBoostMessage, ApplyTimedBoostList},
    {kConditionsMessage, ApplyUnitStatusRecord},
    {kBoardTransportMessage, ApplyBoardTransport},
    {kUnloadTransportMessage, ApplyUnloadTransport},
    {kUnloadPassengerMessage, ApplyUnloadPassenger},
    {kGarrisonMessage, ApplyGarrison},
    {kUngarrisonMessage, ApplyUngarrison},
    {kLeaveGarrisonMessage, ApplyLeaveGarrison},
    {kOrderFinishedMessage, ApplyOrderFinished},
    {kPetrifyListMessage, ApplyPetrifyList},
    {kEffectAtPointMessage, ApplyEffectAtPoint},
    {kResourceStockMessage, ApplyResourceStock},
    {kConversionNoticeMessage, ApplyConversionNotice},
    {kQuestCompletionRequestMessage, ApplyQuestCompletionRequest},
    {kQuestCompletionGrantMessage, ApplyQuestCompletionGrant},
    {kWeatherStateMessage, ApplyWeatherState},
    {kEventWeatherMessage, ApplyEventWeather},
    {kEventStopWeatherMessage, ApplyEventStopWeather},
};

int32_t gDroppedMessages = 0;
GAME_STATE(gDroppedMessages);

}  // namespace

GameMessageExecutor FindGameMessageHandler(uint16_t type) {
    for (const HandlerEntry& entry : kHandlers) {
        if (entry.type == type) return entry.handler;
    }
    return nullptr;
}

void ExecuteGameMessage(GameMessage* message) {
    if (message == nullptr) return;
    const GameMessageExecutor handler = FindGameMessageHandler(message->header.type);
    if (handler != nullptr) handler(message);
}

namespace {

constexpr int32_t kGameMessageToHost = 1;

void SendGameMessageTo(int32_t target, uint16_t type, const void* payload, int32_t length, bool urgent) {
    if (gNetSession != nullptr) {
        (void)gNetSession->SendGameMessage(target, type, payload, length, ExecuteGameMessage, urgent);
        return;
    }
    if (length < 0 || length > kGameMessagePayloadSize || (length > 0 && payload == nullptr)) return;
    GameMessage message = {};
    message.header.type = type;
    const auto* bytes = static_cast<const uint8_t*>(payload);
    for (int32_t i = 0; i < length; ++i) message.payload[i] = bytes[i];
    ExecuteGameMessage(&message);
}

}  // namespace

void SendGameMessageToAll(uint16_t type, const void* payload, int32_t length, bool urgent) {
    SendGameMessageTo(kGameMessageToAll, type, payload, length, urgent);
}

void SendGameMessageToHost(uint16_t type, const void* payload, int32_t length, bool urgent) {
    SendGameMessageTo(kGameMessageToHost, type, payload, length, urgent);
}

void CountDroppedMessage() { ++gDroppedMessages; }

int32_t DroppedMessageCount() { return gDroppedMessages; }

void ResetDroppedMessageCount() { gDroppedMessages = 0; }

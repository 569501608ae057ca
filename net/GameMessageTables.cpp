// The executor's table: every message type a machine may receive, the payload size its senders
// use, whether its handler takes the payload or the whole message, and the handler. Types whose
// handlers are still to come keep their row and size, so their messages are checked and ignored.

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
#include "net/GameMessageDispatch.h"
#include "net/GroupMorphMessage.h"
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
#include "net/MorphReplaceMessage.h"
#include "net/ObjectQueryMessage.h"
#include "net/ObjectStateMessage.h"
#include "net/OrderFinishedMessage.h"
#include "net/PaidRepairMessage.h"
#include "net/PetrifyListMessage.h"
#include "net/QuestCompletionMessage.h"
#include "net/RemoveUnitMessage.h"
#include "net/ResourceChangeMessage.h"
#include "net/ResourceStockMessage.h"
#include "net/ResourceTransferMessage.h"
#include "net/ScreenMessageHooks.h"
#include "net/SideSetupMessage.h"
#include "net/SpecialAnimationMessage.h"
#include "net/SpellEffectMessage.h"
#include "net/TimedBoostMessage.h"
#include "net/UngarrisonMessage.h"
#include "net/UnitAtBuildingMessage.h"
#include "net/UnitCreationMessage.h"
#include "net/UnitListFlagMessage.h"
#include "net/UnitManaMessage.h"
#include "net/UnitSpawnMessage.h"
#include "net/UnitStateMessage.h"
#include "net/UnitStatusMessage.h"
#include "net/UnitStepMessage.h"
#include "net/UnloadPassengerMessage.h"
#include "net/UnloadTransportMessage.h"
#include "net/WeatherMessage.h"
#include "rules/ResearchMessage.h"
#include "rules/ResourceFlow.h"
#include "scenario/EventSystem.h"

#include <array>
#include <cstddef>

namespace {

// Rows are plain constants, so the two checks below can read them while compiling, and the array
// takes its length from the list. Position says nothing about type: numbers are skipped, such as
// 321 between 320 and 322, and a type without a row is different from a row with a null handler.
// Sizes count payload bytes without the header; where one is a bare number it must be changed
// together with the record's layout. Row 502, for example, has 32 + 32 bytes of ids, 1 of player
// and count, 4 of code, 32 of tiles and 8 of costs, 109 in all.
constexpr std::array kRows = {
    GameMessageRow{8, 0, MessagePassing::kMessage, HandleHostMovedMessage},
    GameMessageRow{250, 57, MessagePassing::kPayload, ApplyUnitSpawn},
    GameMessageRow{251, kResearchDoneRecordSize, MessagePassing::kPayload, ApplyResearchDone},
    GameMessageRow{252, 12, MessagePassing::kPayload, ApplyBuildingRetype},
    GameMessageRow{253, 137, MessagePassing::kPayload, ApplyUnitCreation},
    GameMessageRow{254, 142, MessagePassing::kPayload, RestoreUnitFromHost},
    GameMessageRow{260, 18, MessagePassing::kPayload, ApplyConvertedList},
    GameMessageRow{261, 4, MessagePassing::kPayload, ApplySpecialAnimation},
    GameMessageRow{270, 25, MessagePassing::kPayload, ApplyBuildingSite},
    GameMessageRow{271, 136, MessagePassing::kPayload, ApplyBuildingCreation},
    GameMessageRow{272, 26, MessagePassing::kPayload, ApplyBuildingWork},
    GameMessageRow{273, 14, MessagePassing::kPayload, ApplyBuildingTimer},
    GameMessageRow{274, 20, MessagePassing::kPayload, ApplyPaidRepair},
    GameMessageRow{275, 141, MessagePassing::kPayload, RestoreBuildingFromHost},
    GameMessageRow{276, 4, MessagePassing::kPayload, ApplyWorkCrew},
    GameMessageRow{280, 28, MessagePassing::kPayload, ApplyCastOrder},
    GameMessageRow{290, 52, MessagePassing::kMessage, ApplyChat},
    GameMessageRow{291, 6, MessagePassing::kPayload, ApplyResourceTransfer},
    GameMessageRow{300, 269, MessagePassing::kPayload, ApplySideSetup},
    GameMessageRow{310, 5, MessagePassing::kPayload, ApplyUnitStep},
    GameMessageRow{311, 16, MessagePassing::kPayload, ApplyAttackStart},
    GameMessageRow{312, 15, MessagePassing::kPayload, ApplyHitPoints},
    GameMessageRow{320, 5, MessagePassing::kPayload, AnswerObjectQuery},
    GameMessageRow{322, 10, MessagePassing::kPayload, ApplyObjectState},
    GameMessageRow{323, 10, MessagePassing::kPayload, ApplyBuildingOwnerSync},
    GameMessageRow{400, 41, MessagePassing::kPayload, nullptr},
    GameMessageRow{401, 30, MessagePassing::kPayload, ApplyMapItemCreate},
    GameMessageRow{402, 19, MessagePassing::kPayload, nullptr},
    GameMessageRow{403, 184, MessagePassing::kPayload, ApplyItemRecord},
    GameMessageRow{404, 11, MessagePassing::kPayload, nullptr},
    GameMessageRow{405, 7, MessagePassing::kPayload, ApplyMapItemVisibility},
    GameMessageRow{406, 5, MessagePassing::kPayload, ApplyMapItemOwner},
    GameMessageRow{407, 6, MessagePassing::kPayload, ApplyMapItemAmount},
    GameMessageRow{408, 10, MessagePassing::kPayload, ApplyMapItemDrop},
    GameMessageRow{409, 2, MessagePassing::kPayload, ApplyClearSideItems},
    GameMessageRow{450, 3, MessagePassing::kPayload, ApplyEventOutcome},
    GameMessageRow{451, 10, MessagePassing::kPayload, nullptr},
    GameMessageRow{453, 6, MessagePassing::kPayload, nullptr},
    GameMessageRow{454, 10, MessagePassing::kPayload, nullptr},
    GameMessageRow{456, 3, MessagePassing::kPayload, ApplyEventWeather},
    GameMessageRow{457, 1, MessagePassing::kPayload, ApplyEventStopWeather},
    GameMessageRow{458, 3, MessagePassing::kPayload, ApplyEventDawnDusk},
    GameMessageRow{459, 45, MessagePassing::kPayload, nullptr},
    GameMessageRow{460, 8, MessagePassing::kPayload, nullptr},
    GameMessageRow{461, 11, MessagePassing::kPayload, nullptr},
    GameMessageRow{462, 14, MessagePassing::kPayload, nullptr},
    GameMessageRow{463, 7, MessagePassing::kPayload, nullptr},
    GameMessageRow{464, 6, MessagePassing::kMessage, nullptr},
    GameMessageRow{500, 19, MessagePassing::kPayload, ApplyMorph},
    GameMessageRow{501, 19, MessagePassing::kPayload, ApplyMorphReplace},
    GameMessageRow{502, 109, MessagePassing::kPayload, ApplyMorphWithRecord},
    GameMessageRow{503, 321, MessagePassing::kPayload, ApplySpellEffect},
    GameMessageRow{504, 3, MessagePassing::kPayload, ApplyClearTimedEffects},
    GameMessageRow{505, 36, MessagePassing::kPayload, ApplyBuildingBySpell},
    GameMessageRow{506, 8, MessagePassing::kPayload, ApplyHitPointUpdate},
    GameMessageRow{507, 3, MessagePassing::kPayload, ApplyRemoveUnit},
    GameMessageRow{508, 12, MessagePassing::kPayload, ApplyUnitStatus},
    GameMessageRow{509, 10, MessagePassing::kPayload, ApplyResourceGift},
    GameMessageRow{510, 10, MessagePassing::kPayload, ApplyResourceSpend},
    GameMessageRow{511, 2, MessagePassing::kPayload, ApplyWeatherState},
    GameMessageRow{512, 2, MessagePassing::kPayload, nullptr},
    GameMessageRow{513, 1, MessagePassing::kPayload, nullptr},
    GameMessageRow{514, 194, MessagePassing::kPayload, ApplyEmpowerList},
    GameMessageRow{515, 194, MessagePassing::kPayload, ApplyUnitListFlag},
    GameMessageRow{516, 195, MessagePassing::kPayload, ApplyTimedBoost},
    GameMessageRow{517, 8, MessagePassing::kPayload, ApplyUnitMana},
    GameMessageRow{518, 20, MessagePassing::kPayload, ApplyConditions},
    GameMessageRow{519, 6, MessagePassing::kPayload, ApplyBoardTransport},
    GameMessageRow{520, 33, MessagePassing::kPayload, ApplyUnloadTransport},
    GameMessageRow{521, 10, MessagePassing::kPayload, ApplyUnloadPassenger},
    GameMessageRow{522, 4, MessagePassing::kPayload, ApplyGarrison},
    GameMessageRow{523, 13, MessagePassing::kPayload, ApplyUngarrison},
    GameMessageRow{524, 6, MessagePassing::kPayload, ApplyLeaveGarrison},
    GameMessageRow{525, 4, MessagePassing::kPayload, ApplyOrderFinished},
    GameMessageRow{526, 200, MessagePassing::kPayload, ApplyPetrifyList},
    GameMessageRow{527, 8, MessagePassing::kPayload, ApplyEffectAtPoint},
    GameMessageRow{528, 7, MessagePassing::kPayload, nullptr},
    GameMessageRow{529, 4, MessagePassing::kPayload, nullptr},
    GameMessageRow{530, 9, MessagePassing::kPayload, nullptr},
    GameMessageRow{531, 17, MessagePassing::kPayload, ApplyResourceStock},
    GameMessageRow{540, 2, MessagePassing::kPayload, ApplyAnnouncement},
    GameMessageRow{541, 2, MessagePassing::kPayload, ApplyConversionNotice},
    GameMessageRow{542, 14, MessagePassing::kPayload, ApplyQuestCompletionRequest},
    GameMessageRow{543, 14, MessagePassing::kPayload, ApplyQuestCompletionGrant},
    GameMessageRow{598, 12, MessagePassing::kMessage, ApplyResourceFlow},
    GameMessageRow{599, 24, MessagePassing::kMessage, ApplyPlayerName},
    GameMessageRow{3000, 68, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3002, 2, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3003, 22, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3004, 2, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3005, 52, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3006, 4, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3007, 2, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3008, 84, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3009, kAnyPayloadSize, MessagePassing::kMessage, nullptr},
    GameMessageRow{3010, kAnyPayloadSize, MessagePassing::kMessage, nullptr},
    GameMessageRow{3011, 8, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3012, 100, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3013, 0, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3014, 0, MessagePassing::kMessage, HandleStartGameMessage},
    GameMessageRow{3015, 124, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3016, 124, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3017, 2, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3018, 2, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3019, 2, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3020, 0, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3021, 480, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3022, 124, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3023, 4, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3024, 2, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3025, 0, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3026, 0, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3027, 4, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3028, 16, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3030, 2, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3031, 2, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3032, 2, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3033, 32, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3034, 12, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3035, 108, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3036, 60, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3037, 12, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3039, 4, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3040, 2, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3041, 0, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3042, 0, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3043, 8, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{3044, 4, MessagePassing::kPayload, HandleGameSeedMessage},
    GameMessageRow{3045, 8, MessagePassing::kMessage, HandleLobbyMessage},
    GameMessageRow{4000, 4, MessagePassing::kMessage, HandleLoadingProgressMessage},
    GameMessageRow{4001, 4, MessagePassing::kMessage, HandlePlayerLoadedMessage},
    GameMessageRow{5000, 4, MessagePassing::kMessage, HandleSynchronizeMessage},
    GameMessageRow{5001, 44, MessagePassing::kMessage, HandleSynchronizeMessage},
    GameMessageRow{5002, 4, MessagePassing::kMessage, HandleSynchronizeMessage},
};

// Comparing neighbours is enough to prove the whole order, because each type being greater than
// the one before makes it greater than all earlier ones. The same pass also proves that no type
// occurs twice, since two equal types in a sorted list would stand next to each other. The
// parameter is a template, so the function takes the array with whatever length it currently has.
constexpr bool StrictlyAscending(const auto& rows) {
    // Starts at the second row because each step looks back at i - 1; from 0 the unsigned index
    // would wrap around to a huge value. A table of no rows or one row skips the loop and counts
    // as sorted.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // The comparison is >= and not > so that a repeated type fails as well as a misplaced one.
        // The pair 320, 322 passes; 322, 320 fails because 322 is greater, and 322, 322 fails
        // because the two are equal.
        if (rows[i - 1].type >= rows[i].type) return false;
    }
    // Reached once no neighbouring pair was out of order.
    return true;
}
// A row inserted in the wrong place, or a second row for a type already listed, stops the build
// here instead of showing up as a message that goes to the wrong handler or to none. The header
// promises sorted rows to callers, so a new type belongs between its numeric neighbours even when
// it is related to a group elsewhere in the table.
static_assert(StrictlyAscending(kRows), "rows sorted by type, one row per type");

// Keeps the size column within what one message can carry, so a row cannot ask for more payload
// than kGameMessageMaxPayload. The largest size in the table at present is 480, for type 3021, so
// the limit cannot be lowered below that without this check failing.
constexpr bool SizesFitAPacket(const auto& rows) {
    for (const GameMessageRow& row : rows) {
        // A payload that fills the packet exactly is allowed; one byte more is not. Rows with
        // kAnyPayloadSize hold -1, which is below the limit and passes, so for 3009 and 3010 this
        // check says nothing about how long their messages may be.
        if (row.size > kGameMessageMaxPayload) return false;
    }
    // Rows of size 0, such as 3013 and 3014, pass like the others: their messages consist of the
    // header alone.
    return true;
}
// Evaluated by the compiler like the order check, so it costs nothing when the game runs. When a
// record grows past the limit, the build breaks as soon as its row is updated, before any machine
// tries to send it.
static_assert(SizesFitAPacket(kRows), "every payload fits a packet");

}  // namespace

// The array is private to this source file, and this view is how other code reads it. Nothing is
// copied: the span points at constant data that lasts as long as the program, so a pointer to a
// row may be kept, and the elements are const, so callers cannot alter a row. The span carries the
// length too, which lets the table grow without a change to its users.
std::span<const GameMessageRow> GameMessageRows() { return kRows; }

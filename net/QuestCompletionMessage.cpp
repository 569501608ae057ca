/*
 * Carries a quest completion from request to grant. A request travels to the host, where Quest
 * decides on it, and a grant travels to every machine, where Quest applies it. One record layout
 * serves both messages, and both handlers validate it through DecodeValid first.
 */
#include "net/QuestCompletionMessage.h"

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/NetSession.h"
#include "rules/SideRecord.h"
#include "world/Quest.h"

namespace {

bool DecodeValid(GameMessage* message, QuestCompletionRecord& record) {
    if (message == nullptr) return false;
    record = QuestCompletionRecord::Layout::Decode(message->payload);
    if (record.IsValid()) return true;
    // Only an invalid record is counted as dropped; a null message returns false uncounted.
    CountDroppedMessage();
    return false;
}

}  // namespace

bool QuestCompletionRecord::IsValid() const {
    return IsValidSide(player) && IsValidSide(giverOwner) && IsValidSide(requester);
}

void SendQuestCompletionRequest(const QuestCompletionRecord& record) {
    SendToHost(SharedRecordMessage<QuestCompletionRecord, kQuestCompletionRequestMessage, true>{record});
}

void SendQuestCompletionGrant(const QuestCompletionRecord& record) {
    SendToAll(SharedRecordMessage<QuestCompletionRecord, kQuestCompletionGrantMessage, true>{record});
}

void ApplyQuestCompletionRequest(GameMessage* message) {
    if (!IsHostMachine()) return;
    QuestCompletionRecord record;
    if (!DecodeValid(message, record)) return;
    // A request the host turns down is counted like a malformed one, and no reply is sent from
    // here.
    if (!Quest::DecideCompletion(record)) CountDroppedMessage();
}

void ApplyQuestCompletionGrant(GameMessage* message) {
    QuestCompletionRecord record;
    if (DecodeValid(message, record)) Quest::ApplyCompletion(record);
}

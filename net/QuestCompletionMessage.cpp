#include "net/QuestCompletionMessage.h"

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/NetSession.h"
#include "rules/SideRecord.h"
#include "world/Quest.h"

namespace {

bool DecodeValid(GameMessage* message, QuestCompletionRecord& record) {
    if (message == nullptr) return false;
    record = QuestCompletionRecord::Layout::Decode(message->payload);
    if (record.IsValid()) return true;
    CountDroppedMessage();
    return false;
}

void Send(uint16_t type, const QuestCompletionRecord& record, bool toHost) {
    uint8_t payload[kQuestCompletionRecordSize];
    QuestCompletionRecord::Layout::Encode(record, payload);
    if (toHost) SendGameMessageToHost(type, payload, kQuestCompletionRecordSize, true);
    else SendGameMessageToAll(type, payload, kQuestCompletionRecordSize, true);
}

}  // namespace

bool QuestCompletionRecord::IsValid() const {
    return IsValidSide(player) && IsValidSide(giverOwner) && IsValidSide(requester);
}

void SendQuestCompletionRequest(const QuestCompletionRecord& record) { Send(kQuestCompletionRequestMessage, record, true); }

void SendQuestCompletionGrant(const QuestCompletionRecord& record) { Send(kQuestCompletionGrantMessage, record, false); }

void ApplyQuestCompletionRequest(GameMessage* message) {
    if (!IsHostMachine()) return;
    QuestCompletionRecord record;
    if (!DecodeValid(message, record)) return;
    if (!Quest::DecideCompletion(record)) CountDroppedMessage();
}

void ApplyQuestCompletionGrant(GameMessage* message) {
    QuestCompletionRecord record;
    if (DecodeValid(message, record)) Quest::ApplyCompletion(record);
}

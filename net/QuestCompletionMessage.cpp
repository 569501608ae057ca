#include "net/QuestCompletionMessage.h"

#include "engine/core/LittleEndian.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/NetSession.h"
#include "rules/SideRecord.h"
#include "world/Quest.h"

namespace {

bool DecodeValid(GameMessage* message, QuestCompletionRecord& record) {
    if (message == nullptr) return false;
    record = QuestCompletionRecord::Decode(message->payload);
    if (record.IsValid()) return true;
    CountDroppedMessage();
    return false;
}

void Send(uint16_t type, const QuestCompletionRecord& record, bool toHost) {
    uint8_t payload[kQuestCompletionRecordSize];
    record.Encode(payload);
    if (toHost) SendGameMessageToHost(type, payload, kQuestCompletionRecordSize, true);
    else SendGameMessageToAll(type, payload, kQuestCompletionRecordSize, true);
}

}  // namespace

void QuestCompletionRecord::Encode(uint8_t out[kQuestCompletionRecordSize]) const {
    StoreI16(out + 0, player);
    StoreI16(out + 2, giverOwner);
    StoreI32(out + 4, giverId);
    StoreI32(out + 8, heroId);
    StoreI16(out + 12, requester);
}

QuestCompletionRecord QuestCompletionRecord::Decode(const uint8_t in[kQuestCompletionRecordSize]) {
    QuestCompletionRecord record;
    record.player = LoadI16(in + 0);
    record.giverOwner = LoadI16(in + 2);
    record.giverId = LoadI32(in + 4);
    record.heroId = LoadI32(in + 8);
    record.requester = LoadI16(in + 12);
    return record;
}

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

#pragma once
// The host's arbitration of quest completion, so that no two machines reward the same quest.
// 542, to the host: a machine asks to complete the quest its player holds; 543, to everyone: the
// host grants it. Both urgent, with one record: the quest holder's player, the giver and the hero,
// and the requesting machine's player. The host grants the first request for a giver that is not
// resting and drops the rest; every machine then clears its holders of that giver and rests the
// site, and only the requesting machine sends the rewards.

#include "engine/core/RecordLayout.h"

#include <cstdint>

struct GameMessage;

inline constexpr uint16_t kQuestCompletionRequestMessage = 542;
inline constexpr uint16_t kQuestCompletionGrantMessage = 543;
inline constexpr int kQuestCompletionRecordSize = 14;

struct QuestCompletionRecord {
    int16_t player = 0;
    int16_t giverOwner = 0;
    int32_t giverId = -1;
    int32_t heroId = -1;
    int16_t requester = 0;

    using Layout = RecordLayout<QuestCompletionRecord, kQuestCompletionRecordSize,
                                Field<&QuestCompletionRecord::player, 0>, Field<&QuestCompletionRecord::giverOwner, 2>,
                                Field<&QuestCompletionRecord::giverId, 4>, Field<&QuestCompletionRecord::heroId, 8>,
                                Field<&QuestCompletionRecord::requester, 12>>;
    void Encode(uint8_t out[kQuestCompletionRecordSize]) const { Layout::Encode(*this, out); }
    static QuestCompletionRecord Decode(const uint8_t in[kQuestCompletionRecordSize]) { return Layout::Decode(in); }
    // Player, giver owner and requester 0-6; the ids are looked up, never indexed.
    [[nodiscard]] bool IsValid() const;
};

void SendQuestCompletionRequest(const QuestCompletionRecord& record);
void SendQuestCompletionGrant(const QuestCompletionRecord& record);

// Handler of 542: only the host acts (Quest::DecideCompletion).
void ApplyQuestCompletionRequest(GameMessage* message);
// Handler of 543: Quest::ApplyCompletion on every machine.
void ApplyQuestCompletionGrant(GameMessage* message);

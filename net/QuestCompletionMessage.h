#pragma once
// The host's arbitration of quest completion, so that no two machines reward the same quest.
// 542, to the host: a machine asks to complete the quest its player holds; 543, to everyone: the
// host grants it. Both 14 bytes {i16 player; i16 giver owner; i32 giver id; i32 hero id; i16
// requesting machine's player}. The host grants the first request for a giver that is not
// resting and drops the rest; every machine then clears its holders of that giver and rests the
// site, and only the requesting machine sends the rewards.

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

    void Encode(uint8_t out[kQuestCompletionRecordSize]) const;
    static QuestCompletionRecord Decode(const uint8_t in[kQuestCompletionRecordSize]);
    // Player, giver owner and requester 0-6; the ids are looked up, never indexed.
    [[nodiscard]] bool IsValid() const;
};

void SendQuestCompletionRequest(const QuestCompletionRecord& record);
void SendQuestCompletionGrant(const QuestCompletionRecord& record);

// Handler of 542: only the host acts (Quest::DecideCompletion).
void ApplyQuestCompletionRequest(GameMessage* message);
// Handler of 543: Quest::ApplyCompletion on every machine.
void ApplyQuestCompletionGrant(GameMessage* message);

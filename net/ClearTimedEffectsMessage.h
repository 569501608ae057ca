#pragma once
// Game message 504, clear a unit's timed effects. Sent when a unit that the revive effect kept
// alive comes back; every machine empties its effect list and shows the revival.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kClearTimedEffectsMessage = 504;
inline constexpr int kClearTimedEffectsRecordSize = 3;

struct ClearTimedEffectsRecord {
    static constexpr uint16_t kType = kClearTimedEffectsMessage;
    static constexpr bool kUrgent = false;

    int16_t id = 0;
    uint8_t player = 0;

    using Layout = RecordLayout<ClearTimedEffectsRecord, kClearTimedEffectsRecordSize,
                                Field<&ClearTimedEffectsRecord::id, 0>, Field<&ClearTimedEffectsRecord::player, 2>>;
    void Encode(uint8_t out[kClearTimedEffectsRecordSize]) const { Layout::Encode(*this, out); }
    static ClearTimedEffectsRecord Decode(const uint8_t in[kClearTimedEffectsRecordSize]) { return Layout::Decode(in); }
};

void SendClearTimedEffects(int16_t id, int16_t player);
// Handler of 504: a player that is no side or an id that names no unit drops the message.
void ApplyClearTimedEffects(GameMessage* message);

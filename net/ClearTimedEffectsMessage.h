#pragma once
// Game message 504, clear a unit's timed effects: 3 bytes {i16 unit id; u8 player}. Sent when a
// unit that the revive effect kept alive comes back; every machine empties its effect list and
// shows the revival.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kClearTimedEffectsMessage = 504;
inline constexpr int kClearTimedEffectsRecordSize = 3;

struct ClearTimedEffectsRecord {
    int16_t id = 0;
    uint8_t player = 0;

    void Encode(uint8_t out[kClearTimedEffectsRecordSize]) const;
    static ClearTimedEffectsRecord Decode(const uint8_t in[kClearTimedEffectsRecordSize]);
};

// Sends 504 to every player, not urgent.
void SendClearTimedEffects(int16_t id, int16_t player);
// Handler of 504: a player that is no side or an id that names no unit drops the message.
void ApplyClearTimedEffects(GameMessage* message);

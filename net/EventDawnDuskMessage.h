#pragma once
// Game message 458, a scenario event's dawn or dusk: 3 bytes {u8 dusk (1 dusk, 0 dawn); i16 speed,
// the transition's length in units of 18 frames}. Sent to everyone when the event runs; every
// machine starts the same transition.

#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kEventDawnDuskMessage = 458;
inline constexpr int kEventDawnDuskRecordSize = 3;

struct EventDawnDuskRecord {
    uint8_t dusk = 0;
    int16_t speed = 0;

    void Encode(uint8_t out[kEventDawnDuskRecordSize]) const;
    static EventDawnDuskRecord Decode(const uint8_t in[kEventDawnDuskRecordSize]);
};

// Sends 458 to everyone, not urgent; nothing without the world effects.
void SendEventDawnDusk(bool dusk, int16_t speed);
// Handler of 458: a speed below 1 (no step length) or a dusk byte other than 0 or 1 drops the
// message, as does a game without world effects.
void ApplyEventDawnDusk(GameMessage* message);

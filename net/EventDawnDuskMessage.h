#pragma once
// Game message 458, a scenario event's dawn or dusk. Sent to everyone when the event runs; every
// machine starts the same transition.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kEventDawnDuskMessage = 458;
inline constexpr int kEventDawnDuskRecordSize = 3;

struct EventDawnDuskRecord {
    static constexpr uint16_t kType = kEventDawnDuskMessage;
    static constexpr bool kUrgent = false;

    uint8_t dusk = 0;    // 1 dusk, 0 dawn
    int16_t speed = 0;   // the transition's length in units of 18 frames

    using Layout = RecordLayout<EventDawnDuskRecord, kEventDawnDuskRecordSize, Field<&EventDawnDuskRecord::dusk, 0>,
                                Field<&EventDawnDuskRecord::speed, 1>>;
    void Encode(uint8_t out[kEventDawnDuskRecordSize]) const { Layout::Encode(*this, out); }
    static EventDawnDuskRecord Decode(const uint8_t in[kEventDawnDuskRecordSize]) { return Layout::Decode(in); }
};

// Sends 458 to everyone, not urgent; nothing without the world effects.
void SendEventDawnDusk(bool dusk, int16_t speed);
// Handler of 458: a speed below 1 (no step length) or a dusk byte other than 0 or 1 drops the
// message, as does a game without world effects.
void ApplyEventDawnDusk(GameMessage* message);

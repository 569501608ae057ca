#pragma once
// Game message 518, a unit's conditions as the host decided them, stamped with the sender's
// system clock in ms. To everyone, urgent; every machine but the host takes them, unless it
// already holds a record as new. The conditions part is Unit::GetConditions' bytes: disease
// ticks, disease penalty, diseased, disease immune, poisoned, poison immune, aura countdown, an
// unused byte and the u16 aura flags.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kConditionsMessage = 518;
inline constexpr int kConditionsRecordSize = 20;
inline constexpr int kConditionsPartSize = 10;

struct ConditionsRecord {
    static constexpr uint16_t kType = kConditionsMessage;
    static constexpr bool kUrgent = true;

    int16_t id = 0;
    int32_t owner = 0;
    uint8_t conditions[kConditionsPartSize] = {};
    int32_t time = 0;

    using Layout = RecordLayout<ConditionsRecord, kConditionsRecordSize, Field<&ConditionsRecord::id, 0>,
                                Field<&ConditionsRecord::owner, 2>, Field<&ConditionsRecord::conditions, 6>,
                                Field<&ConditionsRecord::time, 16>>;
    void Encode(uint8_t out[kConditionsRecordSize]) const { Layout::Encode(*this, out); }
    static ConditionsRecord Decode(const uint8_t in[kConditionsRecordSize]) { return Layout::Decode(in); }
};

// Handler of 518: ignored on the host; an owner that is no side, a flag byte other than 0 or 1, or
// an id that names no unit drops the message.
void ApplyConditions(GameMessage* message);

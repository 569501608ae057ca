#pragma once
// Game message 508, a unit's status, to every player, urgent: its player (the high half of that
// word is the conditions word, 0: none), hit points and a sequence, the sender's system time in
// ms. A killer that eats the livestock it killed heals and is cured of poison and disease everywhere.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"

#include <cstdint>

inline constexpr uint16_t kUnitStatusMessage = 508;
inline constexpr int kUnitStatusRecordSize = 12;

struct UnitStatusRecord {
    static constexpr uint16_t kType = kUnitStatusMessage;
    static constexpr bool kUrgent = true;

    int16_t id = 0;
    int32_t player = 0;
    int16_t hitPoints = 0;
    int32_t sequence = 0;

    using Layout = RecordLayout<UnitStatusRecord, kUnitStatusRecordSize, Field<&UnitStatusRecord::id, 0>,
                                Field<&UnitStatusRecord::player, 2>, Field<&UnitStatusRecord::hitPoints, 6>,
                                Field<&UnitStatusRecord::sequence, 8>>;
    void Encode(uint8_t out[kUnitStatusRecordSize]) const { Layout::Encode(*this, out); }
    static UnitStatusRecord Decode(const uint8_t in[kUnitStatusRecordSize]) { return Layout::Decode(in); }
};

// Handler of 508: a newer sequence sets the hit points (within 0 .. the maximum) and tells the
// panel; poison and disease are cured in every case. A player outside 0-6, an id that is not a
// unit of that player, or negative hit points drop the message.
void ApplyUnitStatus(GameMessage* message);

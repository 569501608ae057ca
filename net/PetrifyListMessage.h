#pragma once
// Game message 526, petrify a list of units: to every player, urgent. Every machine turns each
// listed unit it has to stone, the attacker (when it still exists) counting as its killer; a
// non-zero reward then goes to the attacker's player as resource 3.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"
#include "net/UnitListRecord.h"

#include <cstdint>

inline constexpr uint16_t kPetrifyListMessage = 526;
inline constexpr int kPetrifyListRecordSize = kUnitListRecordSize + 6;
static_assert(kPetrifyListRecordSize == 200);

struct PetrifyListRecord {
    static constexpr uint16_t kType = kPetrifyListMessage;
    static constexpr bool kUrgent = true;

    UnitListRecord units;
    int16_t attackerPlayer = 0;
    int16_t attackerId = -1;
    int16_t reward = 0;

    using Layout = RecordLayout<PetrifyListRecord, kPetrifyListRecordSize,
                                NestedField<&PetrifyListRecord::units, 0, UnitListRecord::Layout>,
                                Field<&PetrifyListRecord::attackerPlayer, kUnitListRecordSize>,
                                Field<&PetrifyListRecord::attackerId, kUnitListRecordSize + 2>,
                                Field<&PetrifyListRecord::reward, kUnitListRecordSize + 4>>;
    void Encode(uint8_t out[kPetrifyListRecordSize]) const { Layout::Encode(*this, out); }
    static PetrifyListRecord Decode(const uint8_t in[kPetrifyListRecordSize]) { return Layout::Decode(in); }
};

// Handler of 526: a bad list, an attacker's player that is no side or a negative reward drops the
// message; units not here are skipped.
void ApplyPetrifyList(GameMessage* message);

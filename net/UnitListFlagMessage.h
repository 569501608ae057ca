#pragma once
// Game message 515, set the list flag of a list of units ("PTHA" on "AMIX" units): the unit list
// alone (194 bytes), to every player, urgent. Every machine sets the flag on each listed unit it
// has.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"
#include "net/UnitListRecord.h"

#include <cstdint>

inline constexpr uint16_t kUnitListFlagMessage = 515;

struct UnitListFlagRecord {
    static constexpr uint16_t kType = kUnitListFlagMessage;
    static constexpr bool kUrgent = true;

    UnitListRecord units;

    using Layout = RecordLayout<UnitListFlagRecord, kUnitListRecordSize,
                                NestedField<&UnitListFlagRecord::units, 0, UnitListRecord::Layout>>;
};

// Sends 515 to every player, urgent.
void SendUnitListFlag(const UnitListRecord& units);
// Handler of 515: a bad list drops the message; units not here are skipped.
void ApplyUnitListFlag(GameMessage* message);

#pragma once
// Game message 514, empower a list of units: the unit list alone (194 bytes). Every machine
// empowers each listed unit it has; the units' own checks (able to, the owner's stock) decide.

#include "engine/core/RecordLayout.h"
#include "net/NetSession.h"
#include "net/UnitListRecord.h"

#include <cstdint>

inline constexpr uint16_t kEmpowerListMessage = 514;

struct EmpowerListRecord {
    static constexpr uint16_t kType = kEmpowerListMessage;
    static constexpr bool kUrgent = true;

    UnitListRecord units;

    using Layout = RecordLayout<EmpowerListRecord, kUnitListRecordSize,
                                NestedField<&EmpowerListRecord::units, 0, UnitListRecord::Layout>>;
};

// Sends 514 to every player, urgent.
void SendEmpowerList(const UnitListRecord& units);
// Handler of 514: a bad list drops the message; units not here are skipped.
void ApplyEmpowerList(GameMessage* message);

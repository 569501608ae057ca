/*
 * Takes a unit's conditions and their time from a message on machines other than the host, which
 * returns before decoding and counts nothing.
 */
#include "net/ConditionsMessage.h"

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/ObjectCreation.h"
#include "rules/SideRecord.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

namespace {

// Offsets within the conditions part of the bytes that are flags.
constexpr int kFlagBytes[] = {2, 3, 4, 5};

}  // namespace

void ApplyConditions(GameMessage* message) {
    if (IsHostMachine()) return;
    const ConditionsRecord record = ConditionsRecord::Decode(message->payload);
    bool wellFormed = IsValidSide(record.owner);
    // One bad flag refuses the whole record: a 2 at offset 4 clears wellFormed, the lookup is
    // skipped and the message is dropped.
    for (int offset : kFlagBytes) wellFormed = wellFormed && record.conditions[offset] <= 1;
    Unit* unit = wellFormed && ValidateObjectId(record.id) ? gObjects->FindUnit(record.id, record.owner) : nullptr;
    if (unit == nullptr) {
        CountDroppedMessage();
        return;
    }
    unit->ApplyConditions(record.conditions, record.time);
}

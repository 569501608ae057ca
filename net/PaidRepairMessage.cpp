/*
 * Charges a player for a building's repair and starts it as a timed repair, once the record's
 * ranges and the building's owner check out.
 */
#include "net/PaidRepairMessage.h"

#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "rules/Resources.h"
#include "world/Building.h"
#include "world/ObjectManager.h"

bool PaidRepairRecord::IsValid() const {
    // An amount of 0 passes, but a duration of 0 does not.
    if (owner < 0 || owner >= kSideCount || option < 0 || option > 1 || amount < 0 || seconds <= 0) return false;
    for (int16_t cost : costs) {
        if (cost < 0) return false;
    }
    return true;
}

void ApplyPaidRepair(GameMessage* message) {
    const auto record = ReadRecord<PaidRepairRecord>(message);
    Building* building =
        record.IsValid() && gObjects != nullptr ? gObjects->FindBuilding(record.buildingId, record.owner) : nullptr;
    if (building == nullptr) {
        CountDroppedMessage();
        return;
    }
    ResourceAmounts costs = {};
    bool any = false;
    for (int r = 0; r < kResourceCount; ++r) {
        costs.amounts[r] = record.costs[r];
        any = any || record.costs[r] != 0;
    }
    // Runs only after the owner's building was found, so a dropped message costs nothing; a record
    // with all costs 0 skips the spending and still starts the repair.
    if (any) SpendResources(record.owner, costs);
    building->StartTimedRepair(record.option, record.amount, record.seconds);
}

/*
 * Applies a received status in two parts: hit points, guarded by the sequence stored on the unit,
 * and the cure, which needs no guard because repeating it changes nothing.
 */
#include "net/UnitStatusMessage.h"

#include "map/MapSprite.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/ObjectCreation.h"
#include "rules/SideRecord.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

#include <algorithm>

void ApplyUnitStatus(GameMessage* message) {
    const auto record = ReadRecord<UnitStatusRecord>(message);
    if (!IsValidSide(record.player) || record.hitPoints < 0 || !ValidateObjectId(record.id)) {
        CountDroppedMessage();
        return;
    }
    Unit* unit = gObjects->FindUnit(record.id, record.player);
    if (unit == nullptr) {
        CountDroppedMessage();
        return;
    }
    // Strictly greater, so a repeated or late message cannot bring back old hit points: with 5000
    // stored, 4900 and 5000 are ignored and 5001 is taken.
    if (record.sequence > unit->GetHitPointSequence()) {
        unit->SetHitPointsSequence(record.sequence);
        // Capped by the maximum known here: 120 sent to a unit with a maximum of 100 gives 100.
        unit->Stats().hitPoints = std::min<int16_t>(record.hitPoints, unit->GetMaxHitPoints(kCurrentValue));
        if (MapSprite* sprite = unit->GetSprite()) sprite->Invalidate();
        gInterfaceHooks->ObjectChanged(PanelEvent::Changed, unit->GetOwner(), unit->GetId());
    }
    unit->SetPoisoned(false);
    unit->SetDiseased(false);
}

/*
 * Packs a unit and a cell into one word, and on arrival takes the unit out of its garrison near
 * that cell, ends its orders and leaves it idle.
 */
#include "net/OrderFinishedMessage.h"

#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/ObjectCreation.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

namespace {

constexpr uint32_t kIdMask = 0x3FFF;

}  // namespace

void OrderFinishedRecord::Encode(uint8_t out[kOrderFinishedRecordSize]) const {
    // Unit 5 at cell (3, 2) gives 5 + 49152 + 8388608 = 8437765. The mask keeps a negative id from
    // spilling into the cell bits.
    StoreU32(out, (static_cast<uint32_t>(unitId) & kIdMask) | (static_cast<uint32_t>(x) << 14) |
                      (static_cast<uint32_t>(y) << 22));
}

OrderFinishedRecord OrderFinishedRecord::Decode(const uint8_t in[kOrderFinishedRecordSize]) {
    const uint32_t word = LoadU32(in);
    OrderFinishedRecord record;
    record.unitId = static_cast<int16_t>(word & kIdMask);
    record.x = static_cast<uint8_t>((word >> 14) & 0xFF);
    record.y = static_cast<uint8_t>((word >> 22) & 0xFF);
    return record;
}

void SendOrderFinished(const OrderFinishedRecord& record) {
    SendToAll(record);
}

void ApplyOrderFinished(GameMessage* message) {
    const OrderFinishedRecord r = OrderFinishedRecord::Decode(message->payload);
    const bool onMap = gMap != nullptr && r.x < gMap->WidthInTiles() && r.y < gMap->HeightInTiles();
    // The cell is tested first, so a message with a cell off the map never starts the id repair in
    // ValidateObjectId.
    if (!onMap || gObjects == nullptr || !ValidateObjectId(r.unitId)) {
        CountDroppedMessage();
        return;
    }
    Unit* unit = gObjects->FindUnit(r.unitId);
    // A repeated message ends here, since the first one cleared the garrison flag.
    if (unit == nullptr || !unit->IsGarrisoned()) {
        CountDroppedMessage();
        return;
    }
    // The unit stood in a tower that falls: it is out of the garrison now, though the tower's list
    // is left to the tower's removal.
    unit->SetGarrisoned(false);
    unit->LeaveContainer(r.x, r.y);
    if (unit->GetSprite() != nullptr) unit->GetSprite()->Invalidate();
    // Only the head order goes through FinishOrder; whatever is queued behind it is discarded by
    // the Clear that follows.
    if (OrderNode* head = unit->Orders().Head()) (void)unit->FinishOrder(head);
    unit->Orders().Clear();
    unit->SetState(kObjectStateIdle);
    // Comes last, so the interface is told once the unit is outside and idle.
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, unit->GetOwner(), unit->GetId());
}

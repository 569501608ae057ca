/*
 * Packs the request that garrisoned units leave a tower and, on the host, turns it into one
 * outgoing message per unit. ApplyUngarrison moves nobody itself: it tests the request against the
 * map, the tower and its garrison list, looks for an exit cell for each unit and sends the result.
 * Other machines return before they decode the payload.
 */
#include "net/UngarrisonMessage.h"

#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/LeaveGarrisonMessage.h"
#include "net/ObjectCreation.h"
#include "net/OrderFinishedMessage.h"
#include "rules/SideRecord.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

namespace {

constexpr uint32_t kIdMask = 0x3FFF;
constexpr int32_t kExitMovementClass = 0;
constexpr int32_t kExitSize = 2;

// The crew count says how many garrison slots are in use; the second bound ends the scan at the
// capacity whatever that count says. A crew of zero or less holds nobody.
bool HoldsUnit(const Building& tower, int16_t id) {
    for (int i = 0; i < tower.GetCrew() && i < kGarrisonCapacity; ++i) {
        if (tower.Garrison()[i] == id) return true;
    }
    return false;
}

}  // namespace

void UngarrisonRecord::Encode(uint8_t out[kUngarrisonRecordSize]) const {
    // Tower 5 at cell (10, 20), not falling, packs as 5 + 10 * 16384 + 20 * 4194304 = 84049925.
    // The mask keeps a negative id from spilling into the cell bits.
    const uint32_t head = (static_cast<uint32_t>(towerId) & kIdMask) | (static_cast<uint32_t>(x) << 14) |
                          (static_cast<uint32_t>(y) << 22) | (static_cast<uint32_t>(falling & 1) << 30);
    StoreU32(out, head);
    out[4] = static_cast<uint8_t>((owner & 0x7) | ((count & 0x7) << 3));
    for (int i = 0; i < kUngarrisonMaxUnits; ++i) StoreI16(out + 5 + 2 * i, unitIds[i]);
}

UngarrisonRecord UngarrisonRecord::Decode(const uint8_t in[kUngarrisonRecordSize]) {
    const uint32_t head = LoadU32(in);
    UngarrisonRecord record;
    record.towerId = static_cast<int16_t>(head & kIdMask);
    record.x = static_cast<uint8_t>((head >> 14) & 0xFF);
    record.y = static_cast<uint8_t>((head >> 22) & 0xFF);
    record.falling = static_cast<uint8_t>((head >> 30) & 1);
    record.owner = static_cast<uint8_t>(in[4] & 0x7);
    // Three bits can carry 0-7 although the table has four ids, so the count must be checked
    // before it is used as a loop bound.
    record.count = static_cast<uint8_t>((in[4] >> 3) & 0x7);
    for (int i = 0; i < kUngarrisonMaxUnits; ++i) record.unitIds[i] = LoadI16(in + 5 + 2 * i);
    return record;
}

void SendUngarrison(const UngarrisonRecord& record) {
    SendToAll(record);
}

void ApplyUngarrison(GameMessage* message) {
    if (!IsHostMachine()) return;
    const UngarrisonRecord r = UngarrisonRecord::Decode(message->payload);
    const bool onMap = gMap != nullptr && r.x < gMap->WidthInTiles() && r.y < gMap->HeightInTiles();
    if (!IsValidSide(r.owner) || r.count == 0 || r.count > kUngarrisonMaxUnits || !onMap || gObjects == nullptr ||
        !ValidateObjectId(r.towerId)) {
        CountDroppedMessage();
        return;
    }
    const Building* tower = gObjects->FindBuilding(r.towerId, r.owner);
    if (tower == nullptr) {
        CountDroppedMessage();
        return;
    }
    // Every id is checked before any unit is let out, so a damaged list moves nobody.
    for (int i = 0; i < r.count; ++i) {
        if (!HoldsUnit(*tower, r.unitIds[i])) {
            CountDroppedMessage();
            return;
        }
    }
    for (int i = 0; i < r.count; ++i) {
        const FreeCell cell = gObjects->FindFreeCell(r.x, r.y, kExitMovementClass, nullptr, 0, 0, nullptr, kExitSize);
        // A negative coordinate means no free cell was found; the unit is then sent to the
        // requested cell.
        const uint8_t cx = cell.x >= 0 ? static_cast<uint8_t>(cell.x) : r.x;
        const uint8_t cy = cell.y >= 0 ? static_cast<uint8_t>(cell.y) : r.y;
        if (r.falling != 0) {
            OrderFinishedRecord out;
            out.unitId = r.unitIds[i];
            out.x = cx;
            out.y = cy;
            SendOrderFinished(out);
        } else {
            LeaveGarrisonRecord out;
            out.towerId = r.towerId;
            out.owner = r.owner;
            out.unitId = r.unitIds[i];
            out.x = cx;
            out.y = cy;
            SendLeaveGarrison(out);
        }
    }
}

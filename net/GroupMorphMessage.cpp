/*
 * Turns a selection of units into another type in three steps. SendGroupMorph collects what the
 * player can pay for and sends requests to the host; on the host ApplyMorphWithRecord passes a
 * request to SendGroupMorphWithNewIds, which drops units that are gone, assigns ids and sends the
 * result to all players. The same handler then receives that completed record and morphs the units
 * one by one through ApplyMorph. The first new id decides which of the two roles a record has.
 */
#include "net/GroupMorphMessage.h"

#include "engine/core/FourCharCode.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "net/GameMessage.h"
#include "net/GameMessageDispatch.h"
#include "net/MessageRecord.h"
#include "net/MorphMessage.h"
#include "net/ObjectCreation.h"
#include "net/PlayerState.h"
#include "rules/Resources.h"
#include "rules/SideRecord.h"
#include "rules/TypeLookup.h"
#include "world/InterfaceHooks.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

namespace {

// The listed unit of the record's player while it is in play, null for anything else.
Unit* FindListedUnit(int16_t id, int16_t player) {
    if (gObjects == nullptr || !ValidateObjectId(id)) return nullptr;
    Unit* unit = gObjects->FindUnit(id, player);
    return unit != nullptr && unit->GetState() != kObjectStateDead ? unit : nullptr;
}

// The records store tiles in single bytes, so a position outside 0 to 255 is refused here before
// the callers narrow it.
bool TileOf(const Unit& unit, int32_t& x, int32_t& y) {
    const MapSprite* sprite = unit.GetSprite();
    if (sprite == nullptr) return false;
    x = sprite->GetTileColumn();
    y = sprite->GetTileRow();
    return x >= 0 && y >= 0 && x <= UINT8_MAX && y <= UINT8_MAX;
}

// Whether the side holds times x cost of every resource.
bool CanPay(int16_t player, const ResourceAmounts& cost, int32_t times) {
    for (int r = 0; r < kResourceCount; ++r) {
        if (gSides[player].resources[r] < times * int32_t{cost.amounts[r]}) return false;
    }
    return true;
}

// Capped at 32767 because the record's costs are 16 bits: 3000 x 16 = 48000 would otherwise wrap
// to a negative cost, which IsValid refuses.
int16_t TimesCost(int16_t cost, int count) {
    const int32_t total = int32_t{cost} * count;
    return static_cast<int16_t>(total > INT16_MAX ? INT16_MAX : total);
}

// A unit the panel's group morph takes: the player's, on the map, of the source type.
bool IsMorphCandidate(const GameObject* object, int16_t player, uint32_t sourceCode) {
    const Unit* unit = ObjectCast<Unit>(object);
    return unit != nullptr && unit->GetOwner() == player && !unit->IsHidden() && unit->GetCode() == sourceCode &&
           unit->GetState() != kObjectStateDead;
}

void SendSingleMorph(int16_t player, uint32_t newCode, const ResourceAmounts& cost) {
    const Unit* unit = ObjectCast<Unit>(gObjects->GetFirstSelected());
    if (unit == nullptr || unit->GetOwner() != player || unit->IsHidden() || !CanPay(player, cost, 1)) return;
    int32_t x = 0;
    int32_t y = 0;
    if (!TileOf(*unit, x, y)) return;
    MorphRecord record;
    record.oldId = static_cast<int16_t>(unit->GetId());
    record.newId = -1;
    record.player = static_cast<uint8_t>(player);
    record.sound = true;
    record.code = newCode;
    record.tileX = static_cast<uint8_t>(x);
    record.tileY = static_cast<uint8_t>(y);
    for (int r = 0; r < kResourceCount; ++r) record.costs[r] = cost.amounts[r];
    SendToHost(record);
}

}  // namespace

void GroupMorphRecord::SetPlayerAndCount(int16_t player, int count) {
    // Player 2 with 5 units gives 2 | 5 << 3 = 42.
    playerAndCount =
        static_cast<uint8_t>((player & kGroupMorphPlayerMask) | ((count & 0x1F) << kGroupMorphCountShift));
}

bool GroupMorphRecord::Add(int16_t oldId, int32_t x, int32_t y) {
    const int count = Count();
    if (count >= kGroupMorphCapacity) return false;
    oldIds[count] = oldId;
    newIds[count] = -1;
    tileX[count] = static_cast<uint8_t>(x);
    tileY[count] = static_cast<uint8_t>(y);
    SetPlayerAndCount(Player(), count + 1);
    return true;
}

bool GroupMorphRecord::IsValid() const {
    const int16_t player = Player();
    const int count = Count();
    // The count must be checked before the loops below, which use it to index arrays of 16.
    if (!IsValidSide(player) || count < 1 || count > kGroupMorphCapacity || FindUnitType(code) == nullptr) {
        return false;
    }
    for (int16_t cost : costs) {
        if (cost < 0) return false;
    }
    for (int i = 0; i < count; ++i) {
        if (gMap != nullptr && (tileX[i] >= gMap->WidthInTiles() || tileY[i] >= gMap->HeightInTiles())) return false;
    }
    // A request has no ids yet, so the id checks apply only to the host's answer.
    if (IsRequest()) return true;
    for (int i = 0; i < count; ++i) {
        // The sign is tested first because a small negative id divides to 0 and would pass as
        // player 0's.
        if (newIds[i] < 0 || newIds[i] / kIdsPerPlayer != player) return false;
        for (int j = 0; j < i; ++j) {
            if (newIds[j] == newIds[i]) return false;
        }
    }
    return true;
}

void SendGroupMorphWithNewIds(const GroupMorphRecord& record) {
    if (!record.IsValid() || gObjects == nullptr) return;
    const int16_t player = record.Player();
    const int asked = record.Count();
    // The copy supplies the code; the lists are then packed. With the second of three units gone,
    // the third moves to index 1.
    GroupMorphRecord kept = record;
    int count = 0;
    for (int i = 0; i < asked; ++i) {
        if (FindListedUnit(record.oldIds[i], player) == nullptr) continue;
        const int32_t id = gObjects->AllocateId(player);
        if (id < 0) return;
        kept.oldIds[count] = record.oldIds[i];
        kept.newIds[count] = static_cast<int16_t>(id);
        kept.tileX[count] = record.tileX[i];
        kept.tileY[count] = record.tileY[i];
        ++count;
    }
    if (count == 0) return;
    // Clears the places freed by packing, which still hold the request's entries.
    for (int i = count; i < kGroupMorphCapacity; ++i) {
        kept.oldIds[i] = 0;
        kept.newIds[i] = 0;
        kept.tileX[i] = 0;
        kept.tileY[i] = 0;
    }
    // The requester priced the whole group; the units that are gone are not paid for.
    for (int r = 0; r < kResourceCount; ++r) {
        // 800 asked for 16 units becomes 800 x 12 / 16 = 600 when 12 remain, rounded down. The
        // product is taken in 32 bits, and asked is at least 1 after IsValid.
        kept.costs[r] = static_cast<int16_t>(int32_t{record.costs[r]} * count / asked);
    }
    kept.SetPlayerAndCount(player, count);
    SendToAll(kept);
}

void ApplyMorphWithRecord(GameMessage* message) {
    const GroupMorphRecord record = ReadRecord<GroupMorphRecord>(message);
    if (!record.IsValid() || gObjects == nullptr) {
        CountDroppedMessage();
        return;
    }
    if (record.IsRequest()) {
        // Other machines ignore a request and wait for the host's record with ids.
        if (IsHostMachine()) SendGroupMorphWithNewIds(record);
        return;
    }
    const int16_t player = record.Player();
    bool first = true;
    for (int i = 0; i < record.Count(); ++i) {
        // A unit that died since the host listed it is skipped; the others still morph.
        if (FindListedUnit(record.oldIds[i], player) == nullptr) continue;
        MorphRecord one;
        one.oldId = record.oldIds[i];
        one.newId = record.newIds[i];
        one.player = static_cast<uint8_t>(player);
        // One sound for the group: the flag is cleared after the first unit that really morphs, so
        // a skipped unit does not use it up.
        one.sound = first;
        one.code = record.code;
        one.tileX = record.tileX[i];
        one.tileY = record.tileY[i];
        // Each unit is wrapped as a message 500 with the original header, and its handler is
        // called directly, without sending anything.
        GameMessage made = {};
        made.header = message->header;
        made.header.type = kMorphMessage;
        one.Encode(made.payload);
        ApplyMorph(&made);
        first = false;
    }
    ResourceAmounts costs = {};
    for (int r = 0; r < kResourceCount; ++r) costs.amounts[r] = record.costs[r];
    // The amount comes from the record, not from the units morphed here, so each machine deducts
    // the same.
    SpendResources(player, costs);
}

uint32_t GroupMorphSourceCode(uint32_t newCode) {
    struct Row {
        uint32_t made;
        uint32_t source;
    };
    static constexpr Row kRows[] = {
        {MakeFourCharCode("AEAX"), MakeFourCharCode("AEBX")}, {MakeFourCharCode("AUJX"), MakeFourCharCode("AUIX")},
        {MakeFourCharCode("AUKX"), MakeFourCharCode("AUIX")}, {MakeFourCharCode("AULX"), MakeFourCharCode("AUJX")},
        {MakeFourCharCode("AUMX"), MakeFourCharCode("AUJX")}, {MakeFourCharCode("AUXX"), MakeFourCharCode("AUKX")},
    };
    for (const Row& row : kRows) {
        if (row.made == newCode) return row.source;
    }
    // Any other code comes from AUIX, the start of the chains AUIX to AUJX to AULX or AUMX, and
    // AUIX to AUKX to AUXX.
    return MakeFourCharCode("AUIX");
}

void SendGroupMorph(int16_t player, uint32_t newCode, const ResourceAmounts& cost) {
    if (!IsValidSide(player) || gObjects == nullptr) return;
    for (int16_t amount : cost.amounts) {
        if (amount < 0) return;
    }
    if (gObjects->GetSelectionCount() < 2) {
        SendSingleMorph(player, newCode, cost);
    } else {
        const uint32_t sourceCode = GroupMorphSourceCode(newCode);
        GroupMorphRecord records[2];
        for (GroupMorphRecord& record : records) {
            record.SetPlayerAndCount(player, 0);
            record.code = newCode;
        }
        int taken = 0;
        int current = 0;
        for (GameObject* object = gObjects->GetFirstSelected(); object != nullptr && current < 2;
             object = object->GetNextSelected()) {
            if (!IsMorphCandidate(object, player, sourceCode)) continue;
            // Tests the price of all units so far plus this one: with 250 in stock at 100 each,
            // the third needs 300 and ends the search.
            if (!CanPay(player, cost, taken + 1)) break;
            int32_t x = 0;
            int32_t y = 0;
            if (!TileOf(*static_cast<Unit*>(object), x, y)) continue;
            // The 17th unit finds the first record full and goes into the second; when that is
            // full too, the search ends at 32 units.
            if (!records[current].Add(static_cast<int16_t>(object->GetId()), x, y)) {
                if (++current == 2) break;
                (void)records[current].Add(static_cast<int16_t>(object->GetId()), x, y);
            }
            ++taken;
        }
        for (GroupMorphRecord& record : records) {
            if (record.Count() == 0) continue;
            // Each record is priced for its own units, so 20 units pay as 16 and 4.
            for (int r = 0; r < kResourceCount; ++r) record.costs[r] = TimesCost(cost.amounts[r], record.Count());
            SendToHost(record);
        }
    }
    if (player == gLocalPlayer) gInterfaceHooks->RefreshPanel(0);
}

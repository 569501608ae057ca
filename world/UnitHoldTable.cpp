/*
 * Keeps ten slots, each tying one converter to the buildings it holds, and turns them to and from
 * the bytes of a saved game. A slot filled by Store lasts until CheckHolders finds its holder idle
 * or gone, Release names that holder, or Clear or a load replaces the table's state. CheckHolders
 * and Release also lift the held flag from the buildings, while Clear touches only the slots.
 * Objects are kept as id and owner and looked up at each use, so one that has vanished is simply
 * not found.
 */
#include "world/UnitHoldTable.h"

#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
#include "engine/core/RecordLayout.h"
#include "map/MapSprite.h"
#include "rules/SideRecord.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/Unit.h"

#include <algorithm>
#include <cstring>

namespace {

// Held buildings (at most 8 stored) and holders are checked against the sides and the id
// table; the cells against the largest map.
constexpr int32_t kLargestMapTiles = 256;

UnitHoldSlot gUnitHolds[kUnitHoldSlots];
GAME_STATE(gUnitHolds);

// Limits the count to the 16 entries of the arrays, because Store takes a record's count
// unchecked.
int32_t HeldCount(const UnitHoldSlot& slot) { return std::clamp<int32_t>(slot.count, 0, kUnitHoldBuildings); }

GameObject* FindHeld(const UnitHoldSlot& slot, int32_t index) {
    if (gObjects == nullptr) return nullptr;
    return gObjects->FindById(slot.buildingIds[index], slot.buildingOwners[index]);
}

// Only the in-use flag is cleared; count and ids stay readable for the loop and are overwritten by
// the next Store. The sprite is redrawn only if the building was really held.
void ReleaseSlot(UnitHoldSlot& slot) {
    slot.inUse = 0;
    for (int32_t i = 0; i < HeldCount(slot); ++i) {
        Building* building = ObjectCast<Building>(FindHeld(slot, i));
        if (building == nullptr) continue;
        if (building->IsHeld() && building->GetSprite() != nullptr) building->GetSprite()->Invalidate();
        building->SetHeld(false);
    }
}

// Whether the holder still runs the conversion its slot belongs to.
bool IsHolderConverting(const UnitHoldSlot& slot) {
    // Without an object table no holder can be found, so the slot counts as abandoned.
    if (gObjects == nullptr) return false;
    const GameObject* holder = gObjects->FindById(slot.holderId, slot.holderOwner);
    if (const Unit* unit = ObjectCast<Unit>(holder)) return unit->GetConversionProgress() != 0;
    if (const Building* building = ObjectCast<Building>(holder)) return building->GetConversionPercent() != 0;
    return false;
}

using SlotLayout =
    RecordLayout<UnitHoldSlot, kUnitHoldSlotSize, Field<&UnitHoldSlot::inUse, 0>, Field<&UnitHoldSlot::reserved, 1>,
                 Field<&UnitHoldSlot::count, 2>, Field<&UnitHoldSlot::buildingIds, 4>,
                 Field<&UnitHoldSlot::buildingOwners, 68>, Field<&UnitHoldSlot::holderId, 100>,
                 Field<&UnitHoldSlot::holderOwner, 104>, Field<&UnitHoldSlot::holderX, 106>,
                 Field<&UnitHoldSlot::holderY, 108>, Field<&UnitHoldSlot::radius, 110>>;

bool IsStoredId(int32_t id) { return id >= 0 && id < kObjectIdCount; }
bool IsStoredCell(int32_t value) { return value >= 0 && value < kLargestMapTiles; }

// A free slot's bytes are never read, so only slots in use are checked beyond their flag.
bool IsValidSlot(const UnitHoldSlot& slot) {
    if (slot.inUse > 1) return false;
    if (slot.inUse == 0) return true;
    // Stricter than HeldCount: a stored count of 9 would fit the arrays but is refused, as a
    // converter stores at most 8.
    if (slot.count < 0 || slot.count > kUnitHoldStoredBuildings) return false;
    for (int32_t i = 0; i < slot.count; ++i) {
        if (!IsStoredId(slot.buildingIds[i]) || !IsValidSide(slot.buildingOwners[i])) return false;
    }
    return IsStoredId(slot.holderId) && IsValidSide(slot.holderOwner) && IsStoredCell(slot.holderX) &&
           IsStoredCell(slot.holderY) && IsStoredCell(slot.radius);
}

}  // namespace

void UnitHoldTable::Clear() {
    for (UnitHoldSlot& slot : gUnitHolds) slot.inUse = 0;
}

bool UnitHoldTable::Store(const UnitHoldSlot& record) {
    for (UnitHoldSlot& slot : gUnitHolds) {
        if (slot.inUse != 0) continue;
        // The copy brings the record's own flag along, so the slot is marked in use afterwards.
        slot = record;
        slot.inUse = 1;
        return true;
    }
    return false;
}

void UnitHoldTable::CheckHolders() {
    for (UnitHoldSlot& slot : gUnitHolds) {
        if (slot.inUse != 0 && !IsHolderConverting(slot)) ReleaseSlot(slot);
    }
}

void UnitHoldTable::Release(int32_t holderId, int16_t holderOwner) {
    for (UnitHoldSlot& slot : gUnitHolds) {
        if (slot.inUse != 0 && slot.holderId == holderId && slot.holderOwner == holderOwner) ReleaseSlot(slot);
    }
}

bool UnitHoldTable::IsTypeHeld(uint32_t code) {
    for (const UnitHoldSlot& slot : gUnitHolds) {
        if (slot.inUse == 0) continue;
        for (int32_t i = 0; i < HeldCount(slot); ++i) {
            const GameObject* object = FindHeld(slot, i);
            if (object != nullptr && object->GetSprite() != nullptr && object->GetSprite()->GetCode() == code) {
                return true;
            }
        }
    }
    return false;
}

const UnitHoldSlot& UnitHoldTable::Slot(int index) { return gUnitHolds[index]; }

void UnitHoldTable::EncodeBody(uint8_t (&body)[kUnitHoldChunkBodySize]) {
    // Free slots are written as well, which keeps each slot at a fixed place: slot 3 starts at
    // byte 336.
    for (int i = 0; i < kUnitHoldSlots; ++i) SlotLayout::Encode(gUnitHolds[i], body + i * kUnitHoldSlotSize);
}

bool UnitHoldTable::Save(FILE* file) {
    uint8_t head[8] = {'S', 'G', 'C', 'L', 0, 0, 0, 0};
    // The length counts the head itself: 1120 + 8 = 1128.
    StoreU32(head + 4, kUnitHoldChunkLength);
    uint8_t body[kUnitHoldChunkBodySize];
    EncodeBody(body);
    if (std::fwrite(head, 1, sizeof head, file) != sizeof head) return false;
    return std::fwrite(body, 1, sizeof body, file) == sizeof body;
}

// Expects the file to stand just past the 8-byte head, which the caller has to read first.
bool UnitHoldTable::Load(FILE* file) {
    uint8_t body[kUnitHoldChunkBodySize];
    if (std::fread(body, 1, sizeof body, file) != sizeof body) return false;
    return LoadBody(body, sizeof body);
}

bool UnitHoldTable::LoadBody(const uint8_t* body, size_t size) {
    if (body == nullptr || size != kUnitHoldChunkBodySize) return false;
    // All ten slots are decoded and checked here before the shared table is touched, so a bad last
    // slot cannot leave it half replaced.
    UnitHoldSlot read[kUnitHoldSlots];
    for (int i = 0; i < kUnitHoldSlots; ++i) {
        read[i] = SlotLayout::Decode(body + i * kUnitHoldSlotSize);
        if (!IsValidSlot(read[i])) return false;
    }
    std::copy(read, read + kUnitHoldSlots, gUnitHolds);
    return true;
}

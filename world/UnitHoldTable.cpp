#include "world/UnitHoldTable.h"

#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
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

int32_t HeldCount(const UnitHoldSlot& slot) { return std::clamp<int32_t>(slot.count, 0, kUnitHoldBuildings); }

GameObject* FindHeld(const UnitHoldSlot& slot, int32_t index) {
    if (gObjects == nullptr) return nullptr;
    return gObjects->FindById(slot.buildingIds[index], slot.buildingOwners[index]);
}

void ReleaseSlot(UnitHoldSlot& slot) {
    slot.inUse = 0;
    for (int32_t i = 0; i < HeldCount(slot); ++i) {
        GameObject* object = FindHeld(slot, i);
        if (object == nullptr || object->GetKind() != kObjectKindBuilding) continue;
        auto* building = static_cast<Building*>(object);
        if (building->IsHeld() && building->GetSprite() != nullptr) building->GetSprite()->Invalidate();
        building->SetHeld(false);
    }
}

// Whether the holder still runs the conversion its slot belongs to.
bool IsHolderConverting(const UnitHoldSlot& slot) {
    if (gObjects == nullptr) return false;
    const GameObject* holder = gObjects->FindById(slot.holderId, slot.holderOwner);
    if (holder == nullptr) return false;
    if (holder->GetKind() == kObjectKindUnit) return static_cast<const Unit*>(holder)->GetConversionProgress() != 0;
    if (holder->GetKind() == kObjectKindBuilding) {
        return static_cast<const Building*>(holder)->GetConversionPercent() != 0;
    }
    return false;
}

void EncodeSlot(const UnitHoldSlot& slot, uint8_t* out) {
    out[0] = slot.inUse;
    out[1] = slot.reserved;
    StoreI16(out + 2, slot.count);
    for (int i = 0; i < kUnitHoldBuildings; ++i) {
        StoreI32(out + 4 + 4 * i, slot.buildingIds[i]);
        StoreI16(out + 68 + 2 * i, slot.buildingOwners[i]);
    }
    StoreI32(out + 100, slot.holderId);
    StoreI16(out + 104, slot.holderOwner);
    StoreI16(out + 106, slot.holderX);
    StoreI16(out + 108, slot.holderY);
    StoreI16(out + 110, slot.radius);
}

UnitHoldSlot DecodeSlot(const uint8_t* in) {
    UnitHoldSlot slot;
    slot.inUse = in[0];
    slot.reserved = in[1];
    slot.count = LoadI16(in + 2);
    for (int i = 0; i < kUnitHoldBuildings; ++i) {
        slot.buildingIds[i] = LoadI32(in + 4 + 4 * i);
        slot.buildingOwners[i] = LoadI16(in + 68 + 2 * i);
    }
    slot.holderId = LoadI32(in + 100);
    slot.holderOwner = LoadI16(in + 104);
    slot.holderX = LoadI16(in + 106);
    slot.holderY = LoadI16(in + 108);
    slot.radius = LoadI16(in + 110);
    return slot;
}

bool IsStoredId(int32_t id) { return id >= 0 && id < kObjectIdCount; }
bool IsStoredCell(int32_t value) { return value >= 0 && value < kLargestMapTiles; }

// A free slot's bytes are never read, so only slots in use are checked beyond their flag.
bool IsValidSlot(const UnitHoldSlot& slot) {
    if (slot.inUse > 1) return false;
    if (slot.inUse == 0) return true;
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
    for (int i = 0; i < kUnitHoldSlots; ++i) EncodeSlot(gUnitHolds[i], body + i * kUnitHoldSlotSize);
}

bool UnitHoldTable::Save(FILE* file) {
    uint8_t head[8] = {'S', 'G', 'C', 'L', 0, 0, 0, 0};
    StoreU32(head + 4, kUnitHoldChunkLength);
    uint8_t body[kUnitHoldChunkBodySize];
    EncodeBody(body);
    if (std::fwrite(head, 1, sizeof head, file) != sizeof head) return false;
    return std::fwrite(body, 1, sizeof body, file) == sizeof body;
}

bool UnitHoldTable::Load(FILE* file) {
    uint8_t body[kUnitHoldChunkBodySize];
    if (std::fread(body, 1, sizeof body, file) != sizeof body) return false;
    return LoadBody(body, sizeof body);
}

bool UnitHoldTable::LoadBody(const uint8_t* body, size_t size) {
    if (body == nullptr || size != kUnitHoldChunkBodySize) return false;
    UnitHoldSlot read[kUnitHoldSlots];
    for (int i = 0; i < kUnitHoldSlots; ++i) {
        read[i] = DecodeSlot(body + i * kUnitHoldSlotSize);
        if (!IsValidSlot(read[i])) return false;
    }
    std::copy(read, read + kUnitHoldSlots, gUnitHolds);
    return true;
}

#pragma once
// Which buildings a converter (a unit or a keep) holds while its conversion runs. The saved game
// stores the whole table raw, so a slot keeps its stored 112-byte layout; Store and Clear are
// complete, while the check of the holders and their release come with unit conversion.

#include <cstddef>
#include <cstdint>

inline constexpr int kUnitHoldSlots = 10;
inline constexpr int kUnitHoldSlotSize = 112;
// A slot has room for 16 buildings; a converter stores at most 8.
inline constexpr int kUnitHoldBuildings = 16;

// One slot, in the order of its stored bytes.
struct UnitHoldSlot {
    uint8_t inUse = 0;
    uint8_t reserved = 0;
    int16_t count = 0;
    int32_t buildingIds[kUnitHoldBuildings] = {};
    int16_t buildingOwners[kUnitHoldBuildings] = {};
    int32_t holderId = -1;
    int16_t holderOwner = 0;
    int16_t holderX = 0;
    int16_t holderY = 0;
    int16_t radius = 0;
};
static_assert(sizeof(UnitHoldSlot) == kUnitHoldSlotSize, "a hold slot is stored as 112 raw bytes");
static_assert(offsetof(UnitHoldSlot, buildingOwners) == 68 && offsetof(UnitHoldSlot, holderId) == 100 &&
                  offsetof(UnitHoldSlot, radius) == 110,
              "the slot's fields lie where the saved table has them");

class UnitHoldTable {
public:
    // Frees every slot: a game starts, restarts or is loaded.
    static void Clear();
    // Copies the record into the first free slot and marks it in use; with all slots in use the
    // conversion runs without a hold. False when nothing was stored.
    static bool Store(const UnitHoldSlot& record);
    // Slot 0-9 as it stands; callers keep the index in range.
    static const UnitHoldSlot& Slot(int index);
    static void CheckHolders() {}
};

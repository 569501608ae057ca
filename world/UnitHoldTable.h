#pragma once
// Which buildings a converter (a unit or a keep) holds while its conversion runs. The saved game
// stores the whole table raw as chunk "SGCL", so a slot keeps its stored 112-byte layout.

#include <cstddef>
#include <cstdint>
#include <cstdio>

inline constexpr int kUnitHoldSlots = 10;
inline constexpr int kUnitHoldSlotSize = 112;
// A slot has room for 16 buildings; a converter stores at most 8.
inline constexpr int kUnitHoldBuildings = 16;
inline constexpr int kUnitHoldStoredBuildings = 8;
// "SGCL": the 8-byte head (its length counts the head) and the 1120 bytes of the table.
inline constexpr size_t kUnitHoldChunkBodySize = static_cast<size_t>(kUnitHoldSlots) * kUnitHoldSlotSize;
inline constexpr uint32_t kUnitHoldChunkLength = static_cast<uint32_t>(kUnitHoldChunkBodySize) + 8;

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
    // The once-a-second pass: a slot whose holder is gone, or no longer converting, is released.
    static void CheckHolders();
    // Frees every slot of the holder (id and owner) and clears the held flag of each of its
    // buildings that still exists under its stored owner.
    static void Release(int32_t holderId, int16_t holderOwner);
    // Whether an existing held building of a slot in use has a sprite of the code.
    static bool IsTypeHeld(uint32_t code);
    // Slot 0-9 as it stands; callers keep the index in range.
    static const UnitHoldSlot& Slot(int index);

    // The "SGCL" chunk: head and the table's 1120 bytes, little-endian field by field.
    [[nodiscard]] static bool Save(FILE* file);
    static void EncodeBody(uint8_t (&body)[kUnitHoldChunkBodySize]);
    // Reads the body after the head. A short read or a damaged slot (in-use byte not 0 or 1, a
    // held count outside 0-8, an id outside the id table, an owner outside the sides, a cell off
    // the largest map) fails the load and leaves the table as it was.
    [[nodiscard]] static bool Load(FILE* file);
    [[nodiscard]] static bool LoadBody(const uint8_t* body, size_t size);
};

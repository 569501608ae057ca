/*
 * Holds the global technology table and fills it in one of two ways: BuildTechTree from the
 * constant race lists, or DecodeTechTable from stored bytes. FindTechEntry is the lookup by code,
 * and the build itself depends on it.
 */
#include "rules/TechTree.h"

#include "engine/core/GameState.h"
#include "rules/TechTreeTables.h"

#include <cstring>

TechEntry gTechTable[kTechSlotCount] = {};
GAME_STATE(gTechTable);

void ClearTechTree() {
    for (int i = 0; i < kTechSlotCount; ++i) {
        TechEntry& entry = gTechTable[i];
        entry.code = 0;
        entry.slot = static_cast<int16_t>(i);
        // Slots past the fixed ones become free through code 0, but their in-tree flags are left
        // as they were.
        if (i < kFixedTechSlotCount) {
            std::memset(entry.inTree, 0, sizeof entry.inTree);
            entry.code = kTechSlotCodes[static_cast<size_t>(i)];
        }
        std::memset(entry.owned, 0, sizeof entry.owned);
    }
}

bool BuildTechTree() {
    // Must run first: it writes the codes that FindTechEntry searches for below.
    ClearTechTree();
    for (int race = 0; race < kRaceCount; ++race) {
        const TechRaceItems& list = kTechRaceItems[static_cast<size_t>(race)];
        for (int i = 0; i < list.count; ++i) {
            const TechTreeItem& item = list.items[i];
            TechEntry* entry = FindTechEntry(item.code);
            // The table stays partly filled on failure, with the earlier items already written.
            if (entry == nullptr) return false;
            // Copies the empty slots too, which wipes requirements left by an earlier build, since
            // ClearTechTree keeps them.
            for (int slot = 0; slot < kTechRequirementSlots; ++slot) {
                entry->requirements[race][slot] = item.requirements[slot];
            }
            entry->inTree[race] = 1;
            entry->priority[race] = item.priority;
        }
    }
    return true;
}

TechEntry* FindTechEntry(uint32_t code) {
    for (TechEntry& entry : gTechTable) {
        // Some codes fill two fixed slots, such as PRG0 in 172 and 262. The lower slot is always
        // found, so the build never fills the higher one.
        if (entry.code == code) return &entry;
    }
    return nullptr;
}

TechEntry DecodeTechEntry(const uint8_t* bytes) {
    TechEntry entry{};
    for (int race = 0; race < kRaceCount; ++race) {
        for (int slot = 0; slot < kTechRequirementSlots; ++slot) {
            // Each race takes four 4-byte codes, 16 bytes in all. Race 8, slot 3 is at 128 + 12 =
            // 140 and ends at 144, where inTree begins.
            entry.requirements[race][slot] = LoadU32(bytes + 16 * race + 4 * slot);
        }
    }
    std::memcpy(entry.inTree, bytes + offsetof(TechEntry, inTree), sizeof entry.inTree);
    std::memcpy(entry.owned, bytes + offsetof(TechEntry, owned), sizeof entry.owned);
    entry.code = LoadU32(bytes + offsetof(TechEntry, code));
    entry.slot = LoadI16(bytes + offsetof(TechEntry, slot));
    std::memcpy(entry.priority, bytes + offsetof(TechEntry, priority), sizeof entry.priority);
    entry.reserved175 = bytes[offsetof(TechEntry, reserved175)];
    return entry;
}

void EncodeTechEntry(const TechEntry& entry, uint8_t* bytes) {
    for (int race = 0; race < kRaceCount; ++race) {
        for (int slot = 0; slot < kTechRequirementSlots; ++slot) {
            StoreU32(bytes + 16 * race + 4 * slot, entry.requirements[race][slot]);
        }
    }
    std::memcpy(bytes + offsetof(TechEntry, inTree), entry.inTree, sizeof entry.inTree);
    std::memcpy(bytes + offsetof(TechEntry, owned), entry.owned, sizeof entry.owned);
    StoreU32(bytes + offsetof(TechEntry, code), entry.code);
    StoreI16(bytes + offsetof(TechEntry, slot), entry.slot);
    std::memcpy(bytes + offsetof(TechEntry, priority), entry.priority, sizeof entry.priority);
    // Carried through unchanged, so that decoding and encoding again gives the same byte.
    bytes[offsetof(TechEntry, reserved175)] = entry.reserved175;
}

void EncodeTechTable(uint8_t* bytes) {
    for (int i = 0; i < kTechSlotCount; ++i) EncodeTechEntry(gTechTable[i], bytes + kTechEntrySize * i);
}

void DecodeTechTable(const uint8_t* bytes) {
    // Replaces whole entries, so codes and slot numbers come from the bytes and not from
    // kTechSlotCodes.
    for (int i = 0; i < kTechSlotCount; ++i) gTechTable[i] = DecodeTechEntry(bytes + kTechEntrySize * i);
}

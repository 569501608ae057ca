#pragma once
// The technology tree: one entry per four-character code with, per race, the codes a side must
// own before it may have that code, the race's in-tree flag and its computer players' research
// priority, and per side how many of the code the side owns. The table lies in the game data a
// saved game stores raw, so its layout is a stored format. Main thread only.

#include "engine/core/LittleEndian.h"
#include "rules/SideRecord.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kTechEntrySize = 176;
inline constexpr int kTechSlotCount = 340;
inline constexpr int kTechTableSize = kTechEntrySize * kTechSlotCount;
inline constexpr int kTechRequirementSlots = 4;

#pragma pack(push, 1)
struct TechEntry {
    // Race r's requirement codes; 0 is an empty slot and the first empty slot ends the list.
    uint32_t requirements[kRaceCount][kTechRequirementSlots];
    uint8_t inTree[kRaceCount];
    uint8_t owned[kSideCount];
    uint32_t code;                   // 0 in a free slot
    int16_t slot;                    // the entry's own slot number
    uint8_t priority[kRaceCount];    // 0-100, read by the computer players
    uint8_t reserved175;
};
#pragma pack(pop)

static_assert(sizeof(TechEntry) == kTechEntrySize);
static_assert(offsetof(TechEntry, inTree) == 144);
static_assert(offsetof(TechEntry, owned) == 153);
static_assert(offsetof(TechEntry, code) == 160);
static_assert(offsetof(TechEntry, slot) == 164);
static_assert(offsetof(TechEntry, priority) == 166);
static_assert(offsetof(TechEntry, reserved175) == 175);

// Zero at program start; built for every game world and restored raw from saved games.
extern TechEntry gTechTable[kTechSlotCount];

// Resets the slot numbers, codes, in-tree flags and owned counts; requirements and priorities
// stay until the next build writes them again.
void ClearTechTree();
// ClearTechTree, then the requirement data of all nine races. False when a listed code has no
// entry, which ends the build at once.
bool BuildTechTree();

// The first entry of that code in slot order, or null. Code 0 finds the first free slot.
TechEntry* FindTechEntry(uint32_t code);

// bytes holds kTechEntrySize bytes.
TechEntry DecodeTechEntry(const uint8_t* bytes);
void EncodeTechEntry(const TechEntry& entry, uint8_t* bytes);
// The whole table as the saved game stores it; bytes holds kTechTableSize bytes.
void EncodeTechTable(uint8_t* bytes);
void DecodeTechTable(const uint8_t* bytes);

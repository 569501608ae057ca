#pragma once
// The byte budgets of the three picture caches (interface images, map bitmaps, sprite sheets),
// sized once at start-up from the installed memory.

#include <cstdint>

struct MemoryBudgets {
    int32_t imageOutsideGame = 0;   // the graphics device's image budget outside a game
    int32_t imageInGame = 0;        // the same while a game world exists
    int32_t mapBitmaps = 0;         // the map's terrain piece and fog mask bitmaps
    int32_t sprites = 0;            // the sprite set's sheets; negative on very small machines
};

inline constexpr int32_t kImageBudgetOutsideGame = 14000000;
inline constexpr int32_t kImageBudgetInGame = 7000000;
// What the program keeps for itself before the map and sprite caches are sized.
inline constexpr int32_t kMemoryReserve = 18000000;

// Written only by ComputeMemoryBudgets.
extern MemoryBudgets gMemoryBudgets;

// The budgets for a machine with that much physical memory.
MemoryBudgets BudgetsForInstalledMemory(uint64_t installedBytes);
// The map bitmap budget for M megabytes left after the reserve.
int32_t MapBitmapBudgetFor(int32_t megabytes);
// Sets gMemoryBudgets from the platform's installed memory.
void ComputeMemoryBudgets();
